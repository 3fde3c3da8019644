// Amounts in words: any amount gives well-formed words or the declared refusal.
// The input is an amount as typed; its first bytes also make whole-cent amounts.
// Typed amounts are read as the money boxes read them: ',' decimals, '.' thousands.
#include <QRegularExpression>
#include <QSet>
#include <cstring>
#include <limits>

#include "data/Errors.h"
#include "data/Regional.h"
#include "finance/AmountInWords.h"
#include "fuzz/FuzzCheck.h"

namespace {

const QSet<QString>& numberWords() {
    static const QSet<QString> w = {
        "UM", "DOIS", "TRÊS", "QUATRO", "CINCO", "SEIS", "SETE", "OITO", "NOVE", "DEZ", "ONZE", "DOZE", "TREZE",
        "QUATORZE", "QUINZE", "DEZESSEIS", "DEZESSETE", "DEZOITO", "DEZENOVE", "VINTE", "TRINTA", "QUARENTA",
        "CINQÜENTA", "SESSENTA", "SETENTA", "OITENTA", "NOVENTA", "CEM", "CENTO", "DUZENTOS", "TREZENTOS",
        "QUATROCENTOS", "QUINHENTOS", "SEISCENTOS", "SETECENTOS", "OITOCENTOS", "NOVECENTOS"};
    return w;
}

const QSet<QString>& groupWords() {
    static const QSet<QString> w = {"MIL", "MILHÃO", "MILHÕES", "BILHÃO", "BILHÕES", "TRILHÃO", "TRILHÕES",
                                    "REAL", "REAIS", "CENTAVO", "CENTAVOS"};
    return w;
}

bool isConnector(const QString& t) { return t == u"E" || t == u"DE"; }

void checkWords(qint64 cents, const QString& words) {
    const QString at = QString::number(cents) + " cents: " + shown(words);
    FUZZ_CHECK(words.isEmpty() == (cents == 0), at);
    if (words.isEmpty()) return;
    FUZZ_CHECK(words.endsWith(u' ') && !words.startsWith(u' ') && !words.contains(u"  "), at);
    for (QChar ch : words) FUZZ_CHECK(ch == u' ' || ch == u',' || (ch.isLetter() && ch.isUpper()), at);

    const QStringList tokens = words.chopped(1).split(u' ');
    int reais = 0, real = 0, centavos = 0, centavo = 0;
    for (int i = 0; i < tokens.size(); ++i) {
        QString t = tokens[i];
        const bool comma = t.endsWith(u',');
        if (comma) t.chop(1);
        FUZZ_CHECK(!t.contains(u',') && (numberWords().contains(t) || groupWords().contains(t) || isConnector(t)), at);
        FUZZ_CHECK(!comma || (i + 1 < tokens.size() && !isConnector(t)), at);
        if (isConnector(t)) {
            // A connector joins two words: never first, last, doubled or after a comma.
            FUZZ_CHECK(i > 0 && i + 1 < tokens.size() && !isConnector(tokens[i + 1]) && !tokens[i - 1].endsWith(u','), at);
            if (t == u"DE") FUZZ_CHECK(tokens[i + 1] == u"REAIS", at);
        }
        reais += t == u"REAIS";
        real += t == u"REAL";
        centavos += t == u"CENTAVOS";
        centavo += t == u"CENTAVO";
    }
    const qint64 whole = cents / 100, fraction = cents % 100;
    FUZZ_CHECK(real == (whole == 1) && reais == (whole > 1), at);
    FUZZ_CHECK(centavo == (fraction == 1) && centavos == (fraction > 1), at);
    FUZZ_CHECK(!numberWords().contains(tokens.last()) && !isConnector(tokens.last()), at);
}

QString typedText(qint64 cents) {
    return QString("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QChar('0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quint64 bits = 0;
    std::memcpy(&bits, data, qMin(size, sizeof bits));

    // Whole cents in range: the three forms of the amount agree.
    const qint64 inRange = qint64(bits % quint64(kLargestWordedCents + 1));
    const QString words = AmountInWords(inRange);
    checkWords(inRange, words);
    if (inRange <= std::numeric_limits<qint64>::max() / 100)  // what money can hold
        FUZZ_CHECK(AmountInWords(Money::fromCents(inRange)) == words, typedText(inRange));
    FUZZ_CHECK(AmountInWords(typedText(inRange)) == words, typedText(inRange));

    // Any 64-bit count of cents: words, or the declared refusal exactly outside the range.
    const qint64 raw = qint64(bits);
    const bool outside = raw < 0 || raw > kLargestWordedCents;
    try {
        checkWords(raw, AmountInWords(raw));
        FUZZ_CHECK(!outside, QString::number(raw));
    } catch (const AmountOutOfRange&) {
        FUZZ_CHECK(outside, QString::number(raw));
    }
    try {
        const Money m = Money::fromUnits(raw);
        FUZZ_CHECK(AmountInWords(m) == AmountInWords(m.wholeCents()), QString::number(raw));
    } catch (const AmountOutOfRange&) {
        FUZZ_CHECK(raw < 0, QString::number(raw));
    }

    // One group of three digits.
    const int group = int(bits % 999) + 1;
    const QString g = GroupInWords(group);
    FUZZ_CHECK(!g.isEmpty() && !g.endsWith(u' '), QString::number(group));
    for (const QString& t : g.split(u' ')) FUZZ_CHECK(numberWords().contains(t) || t == u"E", g);

    // The amount as typed: words, a refusal, or the platform's conversion message.
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QString w = AmountInWords(typed);
        FUZZ_CHECK(w.isEmpty() || w.endsWith(u' '), shown(typed) + " -> " + shown(w));
        for (QChar ch : w) FUZZ_CHECK(ch == u' ' || ch == u',' || (ch.isLetter() && ch.isUpper()), shown(w));
        // A decimal text, plain or with its thousands grouped, is read digit by digit.
        static const QRegularExpression decimal(
            R"(^(\d{1,15}|[1-9]\d{0,2}(?:\.\d{3}){1,4})(?:,(\d{0,4}))?$)");
        const auto m = decimal.match(typed);
        if (m.hasMatch()) {
            const QString whole = QString(m.captured(1)).remove(u'.');
            const qint64 cents = whole.toLongLong() * 100 + (m.captured(2) + "00").left(2).toLongLong();
            checkWords(cents, w);
            FUZZ_CHECK(w == AmountInWords(cents), shown(typed));
            // The money a box holds (up to 14 digits of reais) states the same amount as the words.
            if (whole.size() <= 14) FUZZ_CHECK(w == AmountInWords(regional::toMoney(typed)), shown(typed));
        }
        // '.' groups thousands: never a decimal point.
        static const QRegularExpression badlyGrouped(R"(^\d+\.(\d{0,2}|\d{4,})$)");
        FUZZ_CHECK(!badlyGrouped.match(typed).hasMatch(), shown(typed) + " -> " + shown(w));
    } catch (const AmountOutOfRange&) {
    } catch (const ConversionError&) {
    }
    return 0;
}
