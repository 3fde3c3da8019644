// Amounts written out in words for receipts.
#include <QTest>

#include "data/Errors.h"
#include "finance/AmountInWords.h"
#include "tests/support/TestRegistry.h"

namespace {
// "1.234,56" -> 123456
qint64 centsOf(const QString& amount) {
    // The text must carry exactly two decimals, because the separators are only struck out: "1,50"
    // becomes 150, but "1,5" would become 15. A text toLongLong cannot read gives 0, so a mistyped
    // row would be compared with the words for nothing.
    QString digits = amount;
    digits.remove(u'.').remove(u',');
    return digits.toLongLong();
}
}  // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. The tests go from
// one group of three digits to whole amounts, then to typed texts that are refused and to texts
// still being typed.
class TestAmountInWords : public QObject {
    Q_OBJECT
  private slots:
    // A bare 100 is CENTO here, while the whole amount 100,00 further down is CEM REAIS: the short
    // form belongs to AmountInWords, not to the group.
    void groups_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("words");
        QTest::newRow("123") << 123 << "CENTO E VINTE E TRÊS";
        QTest::newRow("100") << 100 << "CENTO";
        QTest::newRow("15") << 15 << "QUINZE";
        QTest::newRow("45") << 45 << "QUARENTA E CINCO";
        QTest::newRow("999") << 999 << "NOVECENTOS E NOVENTA E NOVE";
        QTest::newRow("1") << 1 << "UM";
    }
    void groups() {
        QFETCH(int, value);
        QFETCH(QString, words);
        QCOMPARE(GroupInWords(value), words);
    }

    // 0 and 1000 are the nearest values on either side of the accepted range, so an error of one
    // in either bound shows here.
    void groupOutsideOneToNineHundredNinetyNine() {
        QVERIFY_THROWS_EXCEPTION(AppError, GroupInWords(0));
        QVERIFY_THROWS_EXCEPTION(AppError, GroupInWords(1000));
    }

    // Every amount is checked from its cents and from the text an operator would type.
    void amounts_data() {
        // Rows here need both decimals written out, since centsOf reads them too; shorter forms
        // such as "1,5" belong in typedAmounts_data.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("0,01") << "0,01"
                              << "UM CENTAVO";
        QTest::newRow("1,00") << "1,00"
                              << "UM REAL";
        QTest::newRow("1,50") << "1,50"
                              << "UM REAL E CINQÜENTA CENTAVOS";
        QTest::newRow("100,00") << "100,00"
                                << "CEM REAIS";
        QTest::newRow("123,45") << "123,45"
                                << "CENTO E VINTE E TRÊS REAIS E QUARENTA E CINCO CENTAVOS";
        QTest::newRow("1.000,00") << "1.000,00"
                                  << "UM MIL REAIS";
        QTest::newRow("1.001,00") << "1.001,00"
                                  << "UM MIL E UM REAIS";
        // The last group is joined with E when it is below one hundred or a round hundred (1, 100,
        // 500), and with a comma otherwise, as 234 in the next row.
        QTest::newRow("1.100,00") << "1.100,00"
                                  << "UM MIL E CEM REAIS";
        QTest::newRow("1.234,56") << "1.234,56"
                                  << "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQÜENTA E SEIS CENTAVOS";
        QTest::newRow("3.500,00") << "3.500,00"
                                  << "TRÊS MIL E QUINHENTOS REAIS";
        QTest::newRow("100.000,00") << "100.000,00"
                                    << "CEM MIL REAIS";
        // DE stands before REAIS only when nothing follows the millions: 1.000.000 takes it,
        // 1.001.000 does not. Cents do not count as something following, as the next row shows.
        QTest::newRow("1.000.000,00") << "1.000.000,00"
                                      << "UM MILHÃO DE REAIS";
        QTest::newRow("1.000.000,50") << "1.000.000,50"
                                      << "UM MILHÃO DE REAIS E CINQÜENTA CENTAVOS";
        QTest::newRow("1.001.000,00") << "1.001.000,00"
                                      << "UM MILHÃO E UM MIL REAIS";
        QTest::newRow("1.234.567,89") << "1.234.567,89"
                                      << "UM MILHÃO, DUZENTOS E TRINTA E QUATRO MIL, QUINHENTOS E SESSENTA E "
                                         "SETE REAIS E OITENTA E NOVE CENTAVOS";
        QTest::newRow("20.000.000,00") << "20.000.000,00"
                                       << "VINTE MILHÕES DE REAIS";
        // Cents are exact, not lost to binary fractions.
        QTest::newRow("0,29") << "0,29"
                              << "VINTE E NOVE CENTAVOS";
        QTest::newRow("0,53") << "0,53"
                              << "CINQÜENTA E TRÊS CENTAVOS";
        QTest::newRow("150,00") << "150,00"
                                << "CENTO E CINQÜENTA REAIS";
        // After the thousands a round group takes "E" whatever comes before.
        QTest::newRow("1.001.100,00") << "1.001.100,00"
                                      << "UM MILHÃO, UM MIL E CEM REAIS";
        // This is 99999999999999999 cents, 17 digits, which still fits a qint64. One cent more is
        // the "18 digits" row of amountsWithoutWording_data, which must be refused.
        QTest::newRow("largest")
            << "999.999.999.999.999,99"
            << "NOVECENTOS E NOVENTA E NOVE TRILHÕES, NOVECENTOS E NOVENTA E NOVE BILHÕES, "
               "NOVECENTOS E NOVENTA E NOVE MILHÕES, NOVECENTOS E NOVENTA E NOVE MIL, "
               "NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA E NOVE CENTAVOS";
    }
    void amounts() {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        // The words for an amount end in one blank, which the rows leave out and which is added
        // here.
        const QString expected = words + u' ';
        // The cents come from centsOf, not from the parser under test, so a parsing error cannot
        // hide by spoiling both sides of the comparison.
        QCOMPARE(AmountInWords(centsOf(amount)), expected);
        // Typed with the thousands grouped, as printed, and without.
        QCOMPARE(AmountInWords(amount), expected);
        // remove() changes the string it is called on, so it works on a copy of the fetched
        // amount.
        QCOMPARE(AmountInWords(QString(amount).remove(u'.')), expected);
    }

    // '.' groups thousands in a typed amount: a receipt for "1.500" is one of fifteen hundred.
    void typedAmounts_data() {
        // These rows stay out of amounts_data because centsOf would misread them: "1.500" would
        // become 1500 cents, fifteen reais instead of fifteen hundred.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("words");
        QTest::newRow("1.500") << "1.500"
                               << "UM MIL E QUINHENTOS REAIS";
        QTest::newRow("1500") << "1500"
                              << "UM MIL E QUINHENTOS REAIS";
        QTest::newRow("1.500,50") << "1.500,50"
                                  << "UM MIL E QUINHENTOS REAIS E CINQÜENTA CENTAVOS";
        // A single decimal counts tenths: 5 is fifty cents, not five.
        QTest::newRow("1,5") << "1,5"
                             << "UM REAL E CINQÜENTA CENTAVOS";
        QTest::newRow("12.345.678,90") << "12.345.678,90"
                                       << "DOZE MILHÕES, TREZENTOS E QUARENTA E CINCO MIL, SEISCENTOS E "
                                          "SETENTA E OITO REAIS E NOVENTA CENTAVOS";
        QTest::newRow("blanks around") << " 2.000 "
                                       << "DOIS MIL REAIS";
    }
    void typedAmounts() {
        QFETCH(QString, typed);
        QFETCH(QString, words);
        QCOMPARE(AmountInWords(typed), words + u' ');
    }

    // Badly grouped texts are not decimals: the platform's conversion error, never words.
    void badlyGroupedIsNotANumber_data() {
        QTest::addColumn<QString>("typed");
        // Each text breaks the grouping in its own way: too few or too many digits after a point,
        // a group led by zero, more than three digits before the first point, a point after the
        // comma, or a second comma.
        for (const char* typed : {"1.5", "1.50", "1..5", "1.5000", "1.500.5", "0.500", "1234.567", ".500",
                                  "1.500.", "1,500.00", "1.500,5,0"})
            QTest::newRow(typed) << QString::fromLatin1(typed);
    }
    void badlyGroupedIsNotANumber() {
        QFETCH(QString, typed);
        try {
            AmountInWords(typed);
            QFAIL("words for a badly grouped amount");
        } catch (const ConversionError& e) {
            // The message must quote the text as typed, points included, not a form already
            // stripped of its separators.
            QCOMPARE(e.message(), QString("'%1' is not a valid floating point value").arg(typed));
        }
    }

    void zeroIsEmpty() {
        // Zero gives no words in all three overloads, and not even the closing blank that other
        // amounts carry.
        QCOMPARE(AmountInWords(qint64(0)), QString());
        QCOMPARE(AmountInWords(QStringLiteral("0")), QString());
        QCOMPARE(AmountInWords(Money()), QString());
    }

    void decimalsPastTheCentsAreDropped() {
        // Rounding would give thirty cents here; cutting gives 29.
        QCOMPARE(AmountInWords(QStringLiteral("0,299")), QStringLiteral("VINTE E NOVE CENTAVOS "));
        // Money units are ten-thousandths: 12999 is 1,2999, cut to 1,29.
        QCOMPARE(AmountInWords(Money::fromUnits(12999)), QStringLiteral("UM REAL E VINTE E NOVE CENTAVOS "));
        QCOMPARE(AmountInWords(QStringLiteral("2,5")), QStringLiteral("DOIS REAIS E CINQÜENTA CENTAVOS "));
        // Rounding would also carry into the reais and give 1.001,00.
        QCOMPARE(AmountInWords(QStringLiteral("1.000,999")),
                 QStringLiteral("UM MIL REAIS E NOVENTA E NOVE CENTAVOS "));
    }

    void amountsWithoutWording_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("negative") << "-0,01";
        QTest::newRow("18 digits") << "1000000000000000,00";
        QTest::newRow("18 digits, grouped") << "1.000.000.000.000.000,00";
        // Thirty digits exceed a 64-bit integer, yet the text is a well-formed number, so it must
        // end as AmountOutOfRange and not as a ConversionError or a wrapped value.
        QTest::newRow("far too many digits") << "123456789012345678901234567890";
    }
    void amountsWithoutWording() {
        QFETCH(QString, typed);
        try {
            AmountInWords(typed);
            QFAIL("no error for an amount without wording");
        } catch (const AmountOutOfRange& e) {
            QVERIFY(!e.message().isEmpty());
        }
    }

    void centsOutsideTheWordedRange() {
        QVERIFY_THROWS_EXCEPTION(AmountOutOfRange, AmountInWords(qint64(-1)));
        // The sum cannot overflow, as the limit lies far below the largest qint64.
        QVERIFY_THROWS_EXCEPTION(AmountOutOfRange, AmountInWords(kLargestWordedCents + 1));
        QVERIFY_THROWS_EXCEPTION(AmountOutOfRange, AmountInWords(-Money::fromCents(5)));
    }

    // While an amount is being typed its beginnings are not wrong; a text past mending is.
    void canBecomeAmount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("can");
        // True means only that more typing could mend the text: "1.50" passes because a further 0
        // makes 1.500, though AmountInWords refuses it as it stands. "1.50," fails because the
        // comma closes a group of two digits.
        const std::pair<const char*, bool> cases[] = {
            {"", true},          {"1", true},          {"1.", true},        {"1.5", true},
            {"1.50", true},      {"1.500", true},      {"1.500,", true},    {"1.500,5", true},
            {"1.500,50", true},  {"12.345.", true},    {",", true},         {",5", true},
            {"-", true},         {" ", true},          {"2 ", true},        {"1,5E", true},
            {"1,5E-", true},     {"1.5x", false},      {"1..", false},      {"1.5000", false},
            {"1.50,", false},    {"0.", false},        {"1234.", false},    {"1,5,", false},
            {"1,5.", false},     {"abc", false},       {"1 2", false},      {"R$ 10", false},
            {"1.500,50x", false}, {"--1", false},     {".5", false},
        };
        // A text that begins with its terminator has no characters to serve as a row name, so it
        // is given one.
        for (const auto& [typed, can] : cases) QTest::newRow(typed[0] ? typed : "empty") << QString(typed) << can;
    }
    void canBecomeAmount() {
        QFETCH(QString, typed);
        QFETCH(bool, can);
        // The leading :: is needed: inside the class the plain name finds this slot, which takes
        // no argument, and hides the function under test.
        QCOMPARE(::canBecomeAmount(typed), can);
    }

    void textThatIsNotANumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "12a";
        QTest::newRow("two separators") << "1,2,3";
    }
    void textThatIsNotANumber() {
        QFETCH(QString, typed);
        // The type matters: a text that is no number raises ConversionError, while a number too
        // large or negative raises AmountOutOfRange.
        QVERIFY_THROWS_EXCEPTION(ConversionError, AmountInWords(typed));
    }
};

MOTOTAXI_TEST(TestAmountInWords)
#include "test_amount_in_words.moc"
