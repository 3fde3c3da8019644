/*
 * Collects the names of required fields whose text is empty and refuses them together in one
 * message. The mark and the name travel as dynamic properties on the edit boxes;
 * checkRequiredBoxes turns them into plain fields, and checkRequired throws when the message is
 * not empty.
 */
#include "ui/RequiredFields.h"

#include <QLineEdit>

#include "data/Errors.h"

namespace ui {

QString missingFieldsMessage(const QVector<RequiredField>& fields, const QString& lineBreak) {
    QString names;
    // The break follows each name, so empty fields A and B give heading, break, A, break, B,
    // break.
    for (const RequiredField& f : fields)
        if (f.text.isEmpty()) names += f.displayName + lineBreak;
    if (names.isEmpty()) return {};
    return QString::fromUtf8(kRequiredHeading) + lineBreak + names;
}

void checkRequired(const QVector<RequiredField>& fields, const QString& lineBreak) {
    const QString message = missingFieldsMessage(fields, lineBreak);
    if (!message.isEmpty()) throw AppError(message);
}

void markRequired(QLineEdit* box, const QString& displayName) {
    box->setProperty("required", true);
    box->setProperty("displayName", displayName);
}

bool isRequired(const QLineEdit* box) {
    const QVariant mark = box->property("required");
    // A property never set gives an invalid variant and means not required; a value that is not a
    // bool must convert to exactly 1.
    return mark.isValid() && (mark.typeId() == QMetaType::Bool ? mark.toBool() : mark.toInt() == 1);
}

QVector<QLineEdit*> requiredBoxes(QWidget* window) {
    QVector<QLineEdit*> boxes;
    // findChildren walks depth first in creation order, as the window's components are listed.
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (isRequired(box)) boxes << box;
    return boxes;
}

void checkRequiredBoxes(QWidget* window, const QString& lineBreak) {
    QVector<RequiredField> fields;
    for (QLineEdit* box : requiredBoxes(window))
        fields.push_back({box->text(), box->property("displayName").toString()});
    checkRequired(fields, lineBreak);
}

}  // namespace ui
