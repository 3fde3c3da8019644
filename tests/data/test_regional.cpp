// Amounts as the money boxes read them: ',' for the decimals, '.' grouping thousands, and the
// platform's conversion error for anything else.
#include <QTest>
#include <functional>

#include "data/Errors.h"
#include "data/Regional.h"
#include "tests/support/TestRegistry.h"

// Drives the regional conversions in both directions, mostly from tables: Qt Test runs a slot once
// for each row its _data twin adds. Typed text goes through toMoney, compared as whole
// ten-thousandths, and through toFloat, compared as a double, so one table holds both to the same
// reading. Malformed text must raise ConversionError from both with the text quoted in the
// message, while well-formed text too large for Money must raise AppError from toMoney. The
// printing tests start from units or cents, and the short form is read back through toMoney.
class RegionalTest : public QObject {
    Q_OBJECT
  private slots:
    void amountsAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("units");  // ten-thousandths
        QTest::addColumn<double>("number");
        // Three digits after a dot form a group, so this is fifteen hundred, not one and a half:
        // 1500 x 10,000 = 15,000,000 units.
        QTest::newRow("1.500") << "1.500" << qint64(15'000'000) << 1500.0;
        QTest::newRow("1500") << "1500" << qint64(15'000'000) << 1500.0;
        QTest::newRow("1.500,50") << "1.500,50" << qint64(15'005'000) << 1500.5;
        QTest::newRow("1,5") << "1,5" << qint64(15'000) << 1.5;
        QTest::newRow("12.345.678,90") << "12.345.678,90" << qint64(123'456'789'000) << 12345678.9;
        QTest::newRow("negative grouped") << "-1.000,01" << qint64(-10'000'100) << -1000.01;
        QTest::newRow("no whole part") << ",25" << qint64(2'500) << 0.25;
        QTest::newRow("separator last") << "7," << qint64(70'000) << 7.0;
        QTest::newRow("blank left by the return window") << "0 " << qint64(0) << 0.0;
        QTest::newRow("leading zeros") << "007,5" << qint64(75'000) << 7.5;
        QTest::newRow("exponent") << "1,5E3" << qint64(15'000'000) << 1500.0;
        // Past four decimals the amount is rounded, half away from zero, from the digits.
        QTest::newRow("fifth decimal rounds up") << "0,00005" << qint64(1) << 0.00005;
        // This is -20,000.4 units, so the money drops the fifth decimal while toFloat still keeps
        // it.
        QTest::newRow("fifth decimal rounds down") << "-2,00004" << qint64(-20'000) << -2.00004;
        QTest::newRow("tenths exact") << "20,3" << qint64(203'000) << 20.3;
        QTest::newRow("largest money")
            << "922.337.203.685.477,5807" << qint64(9'223'372'036'854'775'807) << 922337203685477.5807;
    }
    void amountsAsTyped() {
        QFETCH(QString, typed);
        QFETCH(qint64, units);
        QFETCH(double, number);
        QCOMPARE(regional::toMoney(typed).units(), units);
        // QCOMPARE gives doubles a small relative tolerance; around 0.0 that leaves no slack, so
        // an expected zero must be exact.
        QCOMPARE(regional::toFloat(typed), number);
    }

    void notAmounts_data() {
        QTest::addColumn<QString>("typed");
        // The dotted entries break the grouping: a group not of three digits, a first group that
        // is empty, a lone 0 or too long, or a dot after the comma. A sign or comma without any
        // digit is refused too, as is 1e999, which no double can hold.
        for (const char* typed :
             {"1.5",      "1.50",  "1..5",      "1.5000", "1.500.5", "1.500.", ".500", "0.500", "1234.567",
              "1,500.00", "1,2,3", "1.500,5,0", "",       " ",       "-",      ",",    "1 500", "12a",
              "1e",       "e5",    "inf",       "nan",    "1e999",   "0x10",   "١٢"})
            QTest::newRow(typed) << QString::fromUtf8(typed);
    }
    void notAmounts() {
        QFETCH(QString, typed);
        const QString message = QString("'%1' is not a valid floating point value").arg(typed);
        // The two lambdas have different types; std::function gives them a common one so that a
        // single loop can run both.
        for (const auto& convert : {std::function<void()>([&] { regional::toMoney(typed); }),
                                    std::function<void()>([&] { regional::toFloat(typed); })}) {
            try {
                convert();
                QFAIL("an amount read from a text that is none");
            } catch (const ConversionError& e) {
                QCOMPARE(e.message(), message);
            }
        }
    }

    // A number too large for money is refused, not wrapped round to another amount.
    void outsideTheMoneyRange_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("past the largest by one") << "922.337.203.685.477,5808";
        // 10^15 x 10,000 is 10^19 units, above the qint64 limit of about 9.22 x 10^18.
        QTest::newRow("sixteen digits") << "1000000000000000";
        QTest::newRow("exponent") << "1E16";
    }
    void outsideTheMoneyRange() {
        QFETCH(QString, typed);
        QVERIFY_THROWS_EXCEPTION(AppError, regional::toMoney(typed));
    }

    void printedAmounts_data() {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("shortest");
        QTest::addColumn<QString>("currency");
        QTest::newRow("fifteen hundred") << qint64(15'000'000) << "1500"
                                         << "R$ 1.500,00";
        QTest::newRow("and a half") << qint64(15'005'000) << "1500,5"
                                    << "R$ 1.500,50";
        QTest::newRow("millions") << qint64(123'456'789'000) << "12345678,9"
                                  << "R$ 12.345.678,90";
        // -50 units are -0.005: the short text keeps all three decimals, the currency text rounds
        // to -0,01 with the minus before the symbol.
        QTest::newRow("half a cent rounds away from zero") << qint64(-50) << "-0,005"
                                                           << "-R$ 0,01";
        QTest::newRow("below half a cent") << qint64(49) << "0,0049"
                                           << "R$ 0,00";
    }
    // What the boxes show reads back as the same amount; grids and reports group the thousands.
    void printedAmounts() {
        QFETCH(qint64, units);
        QFETCH(QString, shortest);
        QFETCH(QString, currency);
        const Money m = Money::fromUnits(units);
        QCOMPARE(regional::moneyText(m), shortest);
        QCOMPARE(regional::toMoney(shortest), m);
        QCOMPARE(regional::currencyText(m), currency);
    }

    void centsAsPrinted() {
        QCOMPARE(regional::centsText(150'000), QStringLiteral("1.500,00"));
        // Seventeen nines need integer arithmetic: a double would round them to 10^17, and as
        // Money units (x 100) they would overflow qint64.
        QCOMPARE(regional::centsText(99'999'999'999'999'999), QStringLiteral("999.999.999.999.999,99"));
        // Integer division of -1 by 100 gives 0, so the sign cannot come from the whole part.
        QCOMPARE(regional::centsText(-1), QStringLiteral("-0,01"));
        QCOMPARE(regional::centsText(0), QStringLiteral("0,00"));
    }
};

MOTOTAXI_TEST(RegionalTest)
#include "test_regional.moc"
