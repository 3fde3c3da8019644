#include "finance/AmountInWords.h"

#include <array>
#include <cmath>

#include "data/Regional.h"

namespace {

struct Word {
    int value;
    const char16_t* text;
};

// Walked from the top down: hundreds, tens, then 19 to 1.
constexpr std::array<Word, 36> kWords{{
    {900, u"NOVECENTOS"}, {800, u"OITOCENTOS"},   {700, u"SETECENTOS"}, {600, u"SEISCENTOS"},
    {500, u"QUINHENTOS"}, {400, u"QUATROCENTOS"}, {300, u"TREZENTOS"},  {200, u"DUZENTOS"},
    {100, u"CENTO"},      {90, u"NOVENTA"},       {80, u"OITENTA"},     {70, u"SETENTA"},
    {60, u"SESSENTA"},    {50, u"CINQÜENTA"},     {40, u"QUARENTA"},    {30, u"TRINTA"},
    {20, u"VINTE"},       {19, u"DEZENOVE"},      {18, u"DEZOITO"},     {17, u"DEZESSETE"},
    {16, u"DEZESSEIS"},   {15, u"QUINZE"},        {14, u"QUATORZE"},    {13, u"TREZE"},
    {12, u"DOZE"},        {11, u"ONZE"},          {10, u"DEZ"},         {9, u"NOVE"},
    {8, u"OITO"},         {7, u"SETE"},           {6, u"SEIS"},         {5, u"CINCO"},
    {4, u"QUATRO"},       {3, u"TRÊS"},           {2, u"DOIS"},         {1, u"UM"},
}};

struct GroupName {
    const char16_t* singular;
    const char16_t* plural;
};

// Trillions, billions, millions, thousands, reais, cents.
constexpr std::array<GroupName, 6> kGroupNames{{
    {u"TRILHÃO", u"TRILHÕES"},
    {u"BILHÃO", u"BILHÕES"},
    {u"MILHÃO", u"MILHÕES"},
    {u"MIL", u"MIL"},
    {u"REAL", u"REAIS"},
    {u"CENTAVO", u"CENTAVOS"},
}};

constexpr int kThousands = 3;  // index of the thousands group
constexpr int kReais = 4;
constexpr int kCents = 5;

QString outOfRangeMessage(bool negative) {
    return negative ? QStringLiteral("Valor negativo não tem extenso.")
                    : QStringLiteral("Valor grande demais para o extenso: o maior é 999.999.999.999.999,99.");
}

}  // namespace

QString GroupInWords(int value) {
    if (value < 1 || value > 999) throw AppError(QStringLiteral("Grupo fora de 1 a 999: %1.").arg(value));
    QString words;
    int v = value;
    // What a word covers is subtracted before going on: 123 takes CENTO and leaves 23, takes VINTE
    // and leaves 3, takes TRÊS. This works only while kWords stays in falling order.
    for (const Word& w : kWords) {
        if (w.value <= v && v < 2 * w.value) {
            words += QString::fromUtf16(w.text) + QStringLiteral(" E ");
            v -= w.value;
        }
    }
    // Drops the last " E "; the range check above guarantees that at least one word was added.
    words.chop(3);
    return words;
}

QString AmountInWords(qint64 cents) {
    if (cents < 0) throw AmountOutOfRange(outOfRangeMessage(true));
    if (cents > kLargestWordedCents) throw AmountOutOfRange(outOfRangeMessage(false));

    const qint64 reais = cents / 100;
    // Seventeen digits, padded with zeros, put each group at a fixed place: 1.500,00 is 150000
    // cents and splits into 000 000 000 001 500 and 00.
    const QString digits = QString::number(cents).rightJustified(17, u'0');
    std::array<int, 6> values{};
    std::array<QString, 6> words;
    std::array<bool, 6> plural{};
    int count = 0;
    for (int g = 0; g < 6; ++g) {
        values[g] = g < kCents ? digits.mid(g * 3, 3).toInt() : digits.right(2).toInt();
        if (values[g] > 0) {
            words[g] = GroupInWords(values[g]);
            plural[g] = values[g] > 1;
            if (g < kCents) ++count;
        }
    }
    // Whole reais with an empty units group still need the word REAIS.
    if (reais > 0 && values[kReais] == 0) {
        // The blank keeps this group from being skipped as empty; the doubled blanks it causes are
        // collapsed at the end.
        words[kReais] = QStringLiteral(" ");
        plural[kReais] = true;
    }
    // The noun agrees with the whole amount, not with its last group: 1.001 ends in E UM REAIS.
    if (reais > 1) plural[kReais] = true;

    QString text;
    for (int g = 0; g < 6; ++g) {
        if (words[g].isEmpty()) continue;
        int n = g + 1;
        while (n < 6 && words[n].isEmpty()) ++n;
        const bool hasNext = n < 6;

        // CEM is for exactly 100; a longer group such as CENTO E UM does not compare equal.
        const QString groupWords = words[g] == u"CENTO" ? QStringLiteral("CEM") : words[g];
        text += groupWords + u' ' +
                QString::fromUtf16(plural[g] ? kGroupNames[g].plural : kGroupNames[g].singular) + u' ';
        if (g < kCents && hasNext && words[n] != u" ") {
            // 1.500 gives UM MIL E QUINHENTOS, 1.234 gives UM MIL, DUZENTOS E TRINTA E QUATRO.
            const bool roundNext = values[n] <= 100 || values[n] % 100 == 0;
            text +=
                ((count == 2 || g == kThousands) && roundNext) ? QStringLiteral("E ") : QStringLiteral(", ");
        }
        if (count == 1 && reais > 0 && g < kThousands) text += QStringLiteral(" DE ");
        if (g == kReais && !words[kCents].isEmpty() && reais > 0) {
            // Both separators above are two characters long, so this removes whichever was added.
            text.chop(2);
            text += QStringLiteral(" E ");
        }
    }
    while (text.contains(QStringLiteral("  "))) text.replace(QStringLiteral("  "), QStringLiteral(" "));
    text.replace(QStringLiteral(" ,"), QStringLiteral(","));
    return text;
}

QString AmountInWords(Money amount) {
    // Tested before the cut to cents, which would turn -0,0010 into an acceptable zero.
    if (amount < Money()) throw AmountOutOfRange(outOfRangeMessage(true));
    return AmountInWords(amount.wholeCents());
}

qint64 typedCents(const QString& typed) {
    // The platform decides what is a number, and says so in its own words when it is not.
    const regional::NumberText n = regional::readNumber(typed);
    if (!n.exponent.isEmpty()) {
        const double value = regional::toFloat(typed);
        if (value < 0 || value >= 1e15) throw AmountOutOfRange(outOfRangeMessage(value < 0));
        // Rounded to four decimals first, as money is kept, then the cents cut.
        return qint64(std::trunc(std::round(value * 10000.0) / 100.0));
    }
    // The cents come from the digits, so nothing is lost to rounding.
    QString whole = n.whole;
    while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
    // All digits zero: "-0,00" passes as zero in spite of its sign.
    const bool zero = QString(whole + n.fraction).count(u'0') == whole.size() + n.fraction.size();
    if (n.negative && !zero) throw AmountOutOfRange(outOfRangeMessage(true));
    // 16 digits of reais already make 18 digits of cents.
    if (whole.size() > 15) throw AmountOutOfRange(outOfRangeMessage(false));
    // The added zeros pad a short fraction: "5" is 50 cents, no fraction is 00, and "999" is cut
    // to 99.
    return whole.toLongLong() * 100 + (n.fraction + QStringLiteral("00")).left(2).toLongLong();
}

QString AmountInWords(const QString& typed) {
    return AmountInWords(typedCents(typed));
}

bool canBecomeAmount(const QString& typed) {
    // An unfinished amount lacks at most three digits: the rest of a group of thousands ("1.5"),
    // a digit after a sign, a lone decimal separator or an exponent letter. Anything else wrong
    // stays wrong whatever follows.
    for (const QString& rest : {QString(), QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("000")}) {
        try {
            regional::readNumber(typed + rest);
            return true;
        } catch (const ConversionError&) {
        }
    }
    return false;
}
