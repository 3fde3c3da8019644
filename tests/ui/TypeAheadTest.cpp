/*
 * Checks that typing in a box selects the right entry of a list beside it, and that the selection
 * can be traced back to a database row. The search is tried first by itself, as a plain function
 * and as a prepared index that must agree with it. The rest drives a box and a list joined by one
 * type-ahead: entries are filled in, text is typed or an entry is chosen by key or name, and the
 * selection is read back. A search that finds nothing must leave the earlier selection standing.
 */
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTest>

#include "data/Connection.h"
#include "data/DataSet.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "ui/TypeAhead.h"

// In the widget tests the box and the list are declared before the type-ahead that receives their
// addresses, so they are destroyed after it.
class TypeAheadTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row gives the entries, the typed text, the index selected before and the index wanted
    // after; -1 stands for no selection.
    void choosesEntry_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("expected");
        const QStringList streets{"RUA AURORA", "RUA AMAZONAS", "AVENIDA BRASIL", "RUA AURELIANO"};
        // Entries 0 and 3 both begin with "rua au". Index 0 is tried last, so 3 is chosen.
        QTest::newRow("later entry wins over the first") << streets << "rua au" << -1 << 3;
        // Entries 0, 1 and 3 match here; with 0 put off to the end, 1 is the nearest to the top.
        QTest::newRow("nearest the top after the first") << streets << "RUA A" << -1 << 1;
        QTest::newRow("first entry only when no other matches") << streets << "rua auro" << 2 << 0;
        // Without a match the result is the index passed in as current, here 2, and -1 in the row
        // below.
        QTest::newRow("no match keeps the selection") << streets << "RUX" << 2 << 2;
        QTest::newRow("no match and nothing selected") << streets << "Q" << -1 << -1;
        QTest::newRow("empty text keeps the selection") << streets << "" << 1 << 1;
        const QStringList accented{"SAO JOSE", "SÃO PAULO", "ÉDEN"};
        QTest::newRow("accented letters ignore case") << accented << "são" << -1 << 1;
        // "SAO JOSE" fails at the P and "SÃO PAULO" at the Ã, so the current 0 comes back
        // unchanged.
        QTest::newRow("accents are not ignored") << accented << "sao p" << 0 << 0;
        QTest::newRow("lower accented capital") << accented << "éd" << -1 << 2;
        const QStringList couriers{"10", "12", "7"};
        // Both "10" and "12" begin with 1, and "10" stands at index 0, so "12" is taken; the full
        // "10" in the next row still reaches index 0.
        QTest::newRow("courier 1 picks 12") << couriers << "1" << -1 << 1;
        QTest::newRow("courier 10") << couriers << "10" << 1 << 0;
        QTest::newRow("courier 7") << couriers << "7" << -1 << 2;
        QTest::newRow("single entry") << QStringList{"CENTRO"} << "c" << -1 << 0;
        QTest::newRow("empty list") << QStringList{} << "c" << -1 << -1;
    }
    void choosesEntry() {
        QFETCH(QStringList, entries);
        QFETCH(QString, text);
        QFETCH(int, current);
        QFETCH(int, expected);
        QCOMPARE(ui::typeAheadIndex(entries, text, current), expected);
        QCOMPARE(ui::TypeAheadIndex(entries).find(text, current), expected);
    }

    // The prepared index must choose exactly as the plain search, duplicates and case variants included.
    void indexAgreesWithPlainSearch() {
        // The fixed seed gives the same words on every run, so a disagreement can be reproduced.
        QRandomGenerator random(20090302);
        // So few letters, in both cases and with a blank, make equal words and words differing
        // just in case frequent among the 3000 entries.
        const QString letters = QStringLiteral("abAB ãÃ");
        auto word = [&](int maxLength) {
            QString w;
            // Lengths run from 1 to maxLength, so an empty prefix does not occur here; the table
            // above covers it.
            const int length = 1 + random.bounded(maxLength);
            for (int i = 0; i < length; ++i) w += letters.at(random.bounded(int(letters.size())));
            return w;
        };
        QStringList entries;
        for (int i = 0; i < 3000; ++i) entries << word(6);
        const ui::TypeAheadIndex index(entries);
        for (int i = 0; i < 2000; ++i) {
            const QString prefix = word(4);
            // The upper bound is excluded: current runs from -1, nothing selected, to 19.
            const int current = random.bounded(-1, 20);
            QCOMPARE(index.find(prefix, current), ui::typeAheadIndex(entries, prefix, current));
        }
    }

    void keystrokeIsFastOnLargeList() {
        QStringList entries;
        // The number after RUA repeats every 997 entries, so many entries share a long beginning
        // and the search has to tell them apart late in the text.
        for (int i = 0; i < 50000; ++i) entries << QStringLiteral("RUA %1 NUMERO %2").arg(i % 997).arg(i);
        QLineEdit box;
        QListWidget list;
        ui::TypeAhead typeAhead(&box, &list);
        typeAhead.setEntries(entries);
        const QString typed = QStringLiteral("rua 512 numero 4");
        QElapsedTimer clock;
        // Filling the list is done before the clock starts. The span covers 20 rounds of 16
        // characters, 320 strokes, and the clearing of the box between rounds, which is not
        // counted as a stroke.
        clock.start();
        int strokes = 0;
        for (int round = 0; round < 20; ++round) {
            box.clear();
            for (QChar c : typed) {
                box.insert(QString(c));
                ++strokes;
            }
        }
        const double msPerStroke = double(clock.nsecsElapsed()) / 1e6 / strokes;
        QVERIFY2(msPerStroke < 1.0, qPrintable(QString::number(msPerStroke) + " ms per keystroke"));
        // Entries with 512 are 512, 1509, 2506, 3503 and 4500 (4500 = 4 * 997 + 512); the last of
        // these is the first whose number begins with 4.
        QCOMPARE(typeAhead.selectedText(), QStringLiteral("RUA 512 NUMERO 4500"));
    }

    // A long list is prepared apart while the window goes on; searching at once must wait for it.
    void longListAnswersRightAfterFilling() {
        QStringList entries, keys;
        for (int i = 0; i < 20000; ++i) {
            entries << QStringLiteral("RUA %1").arg(i % 5000);  // each name four times
            keys << QString::number(100000 + i);
        }
        QLineEdit box;
        QListWidget list;
        ui::TypeAhead typeAhead(&box, &list);
        typeAhead.setEntries(entries, keys);
        // "RUA 1" stands at 1, 5001, 10001 and 15001, so finding 15001 shows that the key decides
        // and not the name.
        QVERIFY(typeAhead.selectKey(QStringLiteral("115001")));
        QCOMPARE(typeAhead.selectedIndex(), 15001);
        box.setText(QStringLiteral("rua 4999"));
        QCOMPARE(typeAhead.selectedIndex(), 4999);

        box.clear();
        typeAhead.setEntries(entries.mid(0, 3000), keys.mid(0, 3000));  // replaced before any search
        typeAhead.setEntries(entries.mid(1), keys.mid(1));
        QCOMPARE(typeAhead.selectedIndex(), -1);
        // Key 100000 was in the 3000 entries just replaced but is not in the final list; finding
        // it would mean an index of the earlier filling had survived.
        QVERIFY(!typeAhead.selectKey(QStringLiteral("100000")));
        QVERIFY(typeAhead.selectKey(QStringLiteral("100001")));
        QCOMPARE(typeAhead.selectedText(), QStringLiteral("RUA 1"));
        box.setText(QStringLiteral("RUA 0"));  // index 0 is now "RUA 1": the next "RUA 0" is at 4999
        QCOMPARE(typeAhead.selectedIndex(), 4999);
    }

    void listFollowsTheBox() {
        QLineEdit box;
        QListWidget list;
        ui::TypeAhead typeAhead(&box, &list);
        typeAhead.setEntries({"7", "12", "10"}, true);
        // The order is that of text, not of numbers: "10" and "12" come before "7".
        QCOMPARE(typeAhead.entries(), QStringList({"10", "12", "7"}));
        QVERIFY(list.isHidden());
        QCOMPARE(typeAhead.selectedText(), QString());

        QTest::keyClicks(&box, "1");
        QVERIFY(!list.isHidden());
        QCOMPARE(typeAhead.selectedText(), QStringLiteral("12"));
        QTest::keyClicks(&box, "9");  // "19" matches nothing: 12 stays
        QCOMPARE(typeAhead.selectedText(), QStringLiteral("12"));
        // Emptying the box hides the list but does not drop the selection.
        box.clear();
        QVERIFY(list.isHidden());
        QCOMPARE(typeAhead.selectedText(), QStringLiteral("12"));
    }

    // Sorting carries each entry's key along.
    void keysFollowTheirEntries() {
        QLineEdit box;
        QListWidget list;
        ui::TypeAhead typeAhead(&box, &list);
        typeAhead.setEntries({"7", "12", "10"}, {"SETE", "DOZE", "DEZ"}, true);
        QCOMPARE(typeAhead.keys(), QStringList({"DEZ", "DOZE", "SETE"}));
        QTest::keyClicks(&box, "1");
        QCOMPARE(typeAhead.selectedKey(), QStringLiteral("DOZE"));
        // Selecting by key or by text reports whether the entry exists; a false result must leave
        // the selection where it was, which the line after each refusal checks.
        QVERIFY(typeAhead.selectKey("SETE"));
        QCOMPARE(typeAhead.selectedText(), QStringLiteral("7"));
        QVERIFY(!typeAhead.selectKey("ONZE"));
        QCOMPARE(typeAhead.selectedText(), QStringLiteral("7"));
        QVERIFY(typeAhead.selectText("10"));
        QCOMPARE(typeAhead.selectedKey(), QStringLiteral("DEZ"));
        // Typing "1" picked "12" above, but selectText wants the whole name and refuses a mere
        // beginning.
        QVERIFY(!typeAhead.selectText("1"));
        QCOMPARE(typeAhead.selectedKey(), QStringLiteral("DEZ"));
    }

    // A name read from a fixed-width column (a server's char(50)) comes padded with blanks: it is
    // still the entry of that name.
    void selectTextIgnoresThePadding() {
        QLineEdit box;
        QListWidget list;
        ui::TypeAhead typeAhead(&box, &list);
        typeAhead.setEntries({"BARRA     ", "NÃO INFORMADO     ", "ONDINA"});
        QVERIFY(typeAhead.selectText(QStringLiteral("Não Informado")));
        QCOMPARE(typeAhead.selectedIndex(), 1);
        // Just the trailing blanks are forgiven: "Não" begins entry 1 but is not its name.
        QVERIFY(!typeAhead.selectText(QStringLiteral("Não")));
        QCOMPARE(typeAhead.selectedIndex(), 1);
    }

    // Leaving takes the selected entry's own row, found by its key even after the rows were
    // read again in another arrangement; a row that is gone resolves nothing.
    void resolvesTheSelectedRowByItsKey() {
        TempDatabase tdb;
        tdb.sql("create table rua (id integer primary key, nome varchar(70))");
        tdb.sql(
            "insert into rua values (2, 'RUA DAS FLORES'), (3, 'AVENIDA'), (5, 'RUA DAS FLORES DO CAMPO')");
        Connection connection(tdb.settingsFile());
        // Descending ids give the rows 5, 3, 2. The typed name begins both row 0 and row 2, and
        // row 0 is tried last, so id 2 is selected.
        CommandDataSet rows(connection, "rows", "select * from rua order by id desc");
        rows.open();
        QLineEdit box;
        QListWidget list;
        ui::TypeAhead typeAhead(&box, &list);
        typeAhead.setEntries(rows, "nome", "id");
        QTest::keyClicks(&box, "rua das flores");
        QCOMPARE(typeAhead.selectedText(), QStringLiteral("RUA DAS FLORES"));
        QVERIFY(typeAhead.goToSelectedRow(rows, "id"));
        QCOMPARE(rows.text("id"), QStringLiteral("2"));

        tdb.sql("delete from rua where id = 3");
        // Closing and opening runs the query again, so the deletion made through the other handle
        // is seen.
        rows.close();
        rows.open();
        QVERIFY(typeAhead.goToSelectedRow(rows, "id"));
        // The selected entry is still at index 2 of the list, while its row has moved up to 1;
        // going by position would miss it.
        QCOMPARE(rows.currentRow(), 1);
        QCOMPARE(rows.text("nome"), QStringLiteral("RUA DAS FLORES"));

        tdb.sql("delete from rua where id = 2");
        rows.close();
        rows.open();
        QVERIFY(!typeAhead.goToSelectedRow(rows, "id"));
        typeAhead.clearSelection();
        QVERIFY(!typeAhead.goToSelectedRow(rows, "id"));
    }

    // A resolved name put back in the box leaves the selection alone, even where typing that
    // name would select another entry (the first entry is compared last).
    void resolvedTextKeepsTheSelection() {
        QLineEdit box;
        QListWidget list;
        ui::TypeAhead typeAhead(&box, &list);
        typeAhead.setEntries({"RUA DAS FLORES", "RUA DAS FLORES DO CAMPO"}, {"2", "5"});
        QVERIFY(typeAhead.selectKey("2"));
        typeAhead.showResolved("RUA DAS FLORES");
        QCOMPARE(box.text(), QStringLiteral("RUA DAS FLORES"));
        QCOMPARE(typeAhead.selectedKey(), QStringLiteral("2"));
        // The box now reads "RUA DAS FLORE", which begins both entries, so the second one, key 5,
        // wins.
        QTest::keyClick(&box, Qt::Key_Backspace);  // typing: the type-ahead follows as ever
        QCOMPARE(typeAhead.selectedKey(), QStringLiteral("5"));
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output must be included after the class.
MOTOTAXI_TEST(TypeAheadTest)
#include "TypeAheadTest.moc"
