#include "data/Regional.h"

#include <QLocale>
#include <cmath>

namespace regional {

int toInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok) throw ConversionError(QString("'%1' is not a valid integer value").arg(text));
    return v;
}

double toFloat(const QString& text) {
    QString t = text.trimmed();
    bool ok = !t.isEmpty() && !t.contains(u' ');
    double v = 0;
    if (ok) {
        t.replace(kDecimalSeparator, u'.');
        v = t.toDouble(&ok);
        if (ok && !std::isfinite(v)) ok = false;
    }
    if (!ok) throw ConversionError(QString("'%1' is not a valid floating point value").arg(text));
    return v;
}

Money toMoney(const QString& text) { return Money::fromDouble(toFloat(text)); }

QString floatText(double value) {
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e')) s = QString::number(value, 'f', 4);  // no exponent for amounts
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s == "-0") s = "0";
    return s.replace(u'.', kDecimalSeparator);
}

QString moneyText(Money value) {
    const qint64 u = value.units();
    const quint64 a = u < 0 ? 0 - quint64(u) : quint64(u);  // the most negative amount has no positive
    QString s = QString::number(a / 10000);
    QString frac = QString::number(a % 10000).rightJustified(4, u'0');
    while (frac.endsWith(u'0')) frac.chop(1);
    if (!frac.isEmpty()) s += kDecimalSeparator + frac;
    return (u < 0 ? "-" : "") + s;
}

QString currencyText(Money value) {
    const qint64 cents = std::llround(double(value.units()) / 100.0);
    const qint64 a = cents < 0 ? -cents : cents;
    QString whole = QString::number(a / 100);
    for (int i = int(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, u'.');
    return QString("%1R$ %2,%3").arg(cents < 0 ? "-" : "", whole, QString::number(a % 100).rightJustified(2, u'0'));
}

QString dateText(const QDate& d) { return d.toString("dd/MM/yyyy"); }
QString dateTimeText(const QDateTime& d) { return d.toString("dd/MM/yyyy HH:mm:ss"); }

}  // namespace regional
