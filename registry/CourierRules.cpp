/*
 * Converts between the text of the date boxes and QDate, and builds a courier's standing from the
 * leaving date and reason.
 */
#include "registry/CourierRules.h"

#include "data/Errors.h"

namespace courierregistry {

bool hasDate(const QString& text) {
    for (QChar c : text)
        if (c.isDigit()) return true;
    return false;
}

QDate typedDate(const QString& text, const QString& displayName) {
    // A box holding only separators gives a null date, whereas 12/  /     has digits, makes no
    // date and raises the error, as does 31/02/2024.
    if (!hasDate(text)) return {};
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        throw AppError(QString::fromUtf8("%1: %2 não é uma data válida !").arg(displayName, text.trimmed()));
    return date;
}

QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString situacao(const QDateTime& saida, const QString& motivo) {
    // The missing leaving date alone decides: a reason without a date is ignored.
    if (!saida.isValid()) return QStringLiteral("TRABALHANDO");
    const QString quando = QStringLiteral("SAIU EM ") + dateText(saida.date());
    return motivo.trimmed().isEmpty() ? quando : quando + QStringLiteral(": ") + motivo.trimmed();
}

}  // namespace courierregistry
