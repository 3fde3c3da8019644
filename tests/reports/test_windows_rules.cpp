// The rules behind the statistics and count windows: colour thresholds, start-date presets,
// shift periods and the month parameter.
#include <QPalette>
#include <QTest>

#include "reports/StatisticsRules.h"
#include "tests/support/TestRegistry.h"

using reports::RowShade;

// Calls the rule functions of the reports namespace directly, with fixed inputs, and compares the
// shade, date, period or number that comes back; no window and no database is created here. Each
// _data slot fills a table, and Qt Test runs the slot of the same name without the suffix once per
// row, which fetches the columns by name and type. The enums are declared as metatypes because
// table columns of these types need it. The slots share no state, so their order does not matter.
Q_DECLARE_METATYPE(reports::RowShade)
Q_DECLARE_METATYPE(reports::StartPreset)
Q_DECLARE_METATYPE(reports::Shift)

class WindowRulesTest : public QObject {
    Q_OBJECT

  private slots:
    // The rows sit on both sides of each limit, and the limits themselves count as normal: a month
    // is plain at 5999 and 6000, a day from 150 to 250. Changing a comparison from < to <= would
    // break one of these rows.
    void colourThresholds_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<qint64>("value");  // orders, or cents received
        QTest::addColumn<RowShade>("shade");
        QTest::newRow("month 5998") << "month" << qint64(5998) << RowShade::InfoBackground;
        QTest::newRow("month 5999") << "month" << qint64(5999) << RowShade::Default;
        QTest::newRow("month 6000") << "month" << qint64(6000) << RowShade::Default;
        QTest::newRow("month 6001") << "month" << qint64(6001) << RowShade::InactiveCaptionText;
        // Zero gets no special treatment for a month: it is simply below the lower limit. Zero
        // receipts, in the last row, stay plain because low receipts are not marked.
        QTest::newRow("month 0") << "month" << qint64(0) << RowShade::InfoBackground;
        QTest::newRow("day 149") << "day" << qint64(149) << RowShade::Red;
        QTest::newRow("day 150") << "day" << qint64(150) << RowShade::Default;
        QTest::newRow("day 250") << "day" << qint64(250) << RowShade::Default;
        QTest::newRow("day 251") << "day" << qint64(251) << RowShade::Highlight;
        QTest::newRow("received 324,00") << "receipts" << qint64(32400) << RowShade::Default;
        QTest::newRow("received 324,01") << "receipts" << qint64(32401) << RowShade::InactiveCaptionText;
        QTest::newRow("received nothing") << "receipts" << qint64(0) << RowShade::Default;
    }
    void colourThresholds() {
        QFETCH(QString, rule);
        QFETCH(qint64, value);
        QFETCH(RowShade, shade);
        // Every rule name other than "month" and "day" ends up at receiptsShade, so a new rule
        // needs a branch of its own here. The amount is built from whole cents, which keeps 324,00
        // and 324,01 exactly one cent apart.
        const RowShade got = rule == "month" ? reports::monthShade(value)
                             : rule == "day" ? reports::dayShade(value)
                                             : reports::receiptsShade(Money::fromCents(value));
        QCOMPARE(got, shade);
    }

    // Each shade is a colour of its own, and the default look is no colour at all.
    void shadesAreDistinctColours() {
        const QPalette palette;
        QVERIFY(!reports::shadeColor(RowShade::Default, palette).isValid());
        QSet<QRgb> seen;
        for (RowShade s :
             {RowShade::InactiveCaptionText, RowShade::InfoBackground, RowShade::Red, RowShade::Highlight}) {
            const QColor c = reports::shadeColor(s, palette);
            QVERIFY(c.isValid());
            // rgb() leaves out transparency, so two shades that differed only in alpha would
            // collapse into one entry and the count of four would fail.
            seen.insert(c.rgb());
        }
        QCOMPARE(seen.size(), 4);
        QCOMPARE(reports::shadeColor(RowShade::Red, palette), QColor(Qt::red));
        // The Active group is named on purpose: without it the expected colour would follow
        // whichever group the palette currently has set.
        QCOMPARE(reports::shadeColor(RowShade::Highlight, palette),
                 palette.color(QPalette::Active, QPalette::Highlight));
    }

    void startDatePresets_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<reports::StartPreset>("item");
        QTest::addColumn<QDate>("start");
        // 4 March 2009 is a Wednesday, so its week starts two days earlier, on Monday the 2nd. The
        // second date stands for the start already chosen in the window.
        const QDate wednesday(2009, 3, 4), current(2008, 7, 9);
        QTest::newRow("Dia") << wednesday << reports::StartPreset::Dia << wednesday;
        QTest::newRow("Semana") << wednesday << reports::StartPreset::Semana << QDate(2009, 3, 2);
        QTest::newRow("Semana on a Monday")
            << QDate(2009, 3, 2) << reports::StartPreset::Semana << QDate(2009, 3, 2);
        // Sunday closes the week instead of opening the next one: from the 8th the start goes back
        // six days to the 2nd.
        QTest::newRow("Semana on a Sunday")
            << QDate(2009, 3, 8) << reports::StartPreset::Semana << QDate(2009, 3, 2);
        QTest::newRow("Semana across months")
            << QDate(2009, 4, 1) << reports::StartPreset::Semana << QDate(2009, 3, 30);
        QTest::newRow("Mês") << wednesday << reports::StartPreset::Mes << QDate(2009, 3, 1);
        QTest::newRow("Ano") << wednesday << reports::StartPreset::Ano << QDate(2009, 1, 1);
        QTest::newRow("Todos keeps the start") << wednesday << reports::StartPreset::Todos << current;
    }
    void startDatePresets() {
        QFETCH(QDate, today);
        QFETCH(reports::StartPreset, item);
        QFETCH(QDate, start);
        QCOMPARE(reports::presetStart(item, today, QDate(2008, 7, 9)), start);
    }

    // The expected texts are written year/day/month, so "2009/02/03" is 2 March 2009. The day
    // shift runs from 07:00:00 to 18:59:59; the night shift belongs to the date on which it ends,
    // so the night of 2 March starts at 19:00:00 on the 1st.
    void shiftPeriods_data() {
        QTest::addColumn<reports::Shift>("shift");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("dataI");
        QTest::addColumn<QString>("dataF");
        const QDate day(2009, 3, 2);
        QTest::newRow("Dia, one day") << reports::Shift::Dia << day << day << "2009/02/03 07:00:00"
                                      << "2009/02/03 18:59:59";
        QTest::newRow("Noite, one day") << reports::Shift::Noite << day << day << "2009/01/03 19:00:00"
                                        << "2009/02/03 06:59:59";
        // Only the start moves back a day: nights 1 to 3 January begin on 31 December 2008 and end
        // on the morning of the 3rd.
        QTest::newRow("Noite across a year")
            << reports::Shift::Noite << QDate(2009, 1, 1) << QDate(2009, 1, 3) << "2008/31/12 19:00:00"
            << "2009/03/01 06:59:59";
        // Several days give one unbroken span from the first start to the last end, here 2 to 8
        // March, with the nights in between inside it.
        QTest::newRow("Dia, a week") << reports::Shift::Dia << day << day.addDays(6) << "2009/02/03 07:00:00"
                                     << "2009/08/03 18:59:59";
    }
    void shiftPeriods() {
        QFETCH(reports::Shift, shift);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, dataI);
        QFETCH(QString, dataF);
        const datetexts::Period p = reports::shiftPeriod(shift, first, last);
        QCOMPARE(p.first, dataI);
        QCOMPARE(p.last, dataF);
    }

    void monthParameterIsThePositionPlusOne() {
        QCOMPARE(reports::monthParameter(0), 1);    // JANEIRO
        QCOMPARE(reports::monthParameter(11), 12);  // DEZEMBRO
        // No selection is position -1, and the same plus one turns it into 0, which is no month's
        // number.
        QCOMPARE(reports::monthParameter(-1), 0);   // nothing selected
    }
};

MOTOTAXI_TEST(WindowRulesTest)
#include "test_windows_rules.moc"
