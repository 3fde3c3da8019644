#pragma once
// The required-field check: boxes marked required (dynamic property "required" true or 1) and
// carrying a display name (property "displayName") must not be empty. Blanks count as content.
#include <QString>
#include <QVector>

class QLineEdit;
class QWidget;

namespace ui {

inline constexpr const char* kRequiredHeading =
    "Os Seguintes campos são requeridos para conclusão do pedido : ";

struct RequiredField {
    QString text;
    QString displayName;
};

// The refusal text for the empty fields, in the order given; empty when every field is filled.
QString missingFieldsMessage(const QVector<RequiredField>& fields,
                             const QString& lineBreak = QStringLiteral("\r"));
// Throws AppError with that text when a field is empty.
void checkRequired(const QVector<RequiredField>& fields, const QString& lineBreak = QStringLiteral("\r"));

void markRequired(QLineEdit* box, const QString& displayName);
bool isRequired(const QLineEdit* box);
// The window's required edit boxes, in component (creation) order.
QVector<QLineEdit*> requiredBoxes(QWidget* window);
// Checks the window's required boxes; throws AppError naming the empty ones.
void checkRequiredBoxes(QWidget* window, const QString& lineBreak = QStringLiteral("\r"));

}  // namespace ui
