// Lines as the exchange and the serial devices end them, with a bound on their length, and
// what a caller-ID device's line means.
#include <QTest>

#include "callerid/LineSplitter.h"
#include "callerid/SerialLines.h"
#include "tests/support/TestRegistry.h"

using namespace callerid;

namespace {

// Reduces each line to its bytes so that one QCOMPARE can check a whole list. An overlong line
// becomes a fixed marker whatever text it kept, so a test that cares about that text must look at
// the Line itself.
QByteArrayList texts(const QVector<LineSplitter::Line>& lines) {
    QByteArrayList out;
    for (const auto& line : lines) out << (line.overlong ? QByteArray("<overlong>") : line.text);
    return out;
}

}  // namespace

// The test table stores its cells by meta-type, so Kind is declared at global scope, ahead of the
// addColumn that uses it.
Q_DECLARE_METATYPE(callerid::SerialLine::Kind)

class LineSplitterTest : public QObject {
    Q_OBJECT
  private slots:
    // Each input goes in with a single feed. Empty lines must stay in the result: the last CRLF of
    // the first row follows another one and gives "", not nothing.
    void terminators_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::newRow("crlf") << QByteArray("A: 1\r\nB: 2\r\n\r\n") << QByteArrayList{"A: 1", "B: 2", ""};
        QTest::newRow("lf") << QByteArray("RING\n\nNMBR = 1\n") << QByteArrayList{"RING", "", "NMBR = 1"};
        QTest::newRow("cr") << QByteArray("33331234\r98765432\r") << QByteArrayList{"33331234", "98765432"};
        QTest::newRow("device terminator")
            << QByteArray("33331234#98765432#") << QByteArrayList{"33331234", "98765432"};
        // "B:" has no terminator yet, so it is held back rather than returned as a line.
        QTest::newRow("unfinished") << QByteArray("A: 1\r\nB:") << QByteArrayList{"A: 1"};
    }
    void terminators() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArrayList, lines);
        // The bound of 100 is longer than any input here, so no row meets it. The '#' is set for
        // every row, which shows that CR and LF still end lines beside it.
        LineSplitter splitter(100, '#');
        QCOMPARE(texts(splitter.feed(input)), lines);
    }

    // A CR at the end of one read and its LF at the start of the next are one terminator.
    void splitAcrossReads() {
        // The splitter must remember a CR from one feed to the next. The third piece starts with
        // the LF of "Event: Hangup\r"; taken as a new terminator it would add an empty line. The
        // only "" expected comes from the CR in the fourth piece.
        LineSplitter splitter(100);
        QByteArrayList got;
        for (const QByteArray& piece : {QByteArray("Event: Ha"), QByteArray("ngup\r"),
                                        QByteArray("\nUniqueid: 1\r"), QByteArray("\n\r"), QByteArray("\n")})
            got += texts(splitter.feed(piece));
        QCOMPARE(got, QByteArrayList({"Event: Hangup", "Uniqueid: 1", ""}));
    }

    // 10,000 characters without an end, or with one: reported once, never held beyond the bound.
    void overlongLines() {
        LineSplitter splitter(256);
        const QByteArray junk(10000, 'x');
        QVERIFY(splitter.feed(junk).isEmpty());
        QVERIFY(splitter.buffered() <= 256);
        for (int i = 0; i < 100; ++i) splitter.feed(junk);
        QVERIFY(splitter.buffered() <= 256);
        // "yyy" still belongs to the junk, so its CRLF ends one overlong line. The line after it
        // must come out whole, which fails if the overlong state is not cleared.
        QCOMPARE(texts(splitter.feed("yyy\r\nNMBR = 33331234\r\n")),
                 QByteArrayList({"<overlong>", "NMBR = 33331234"}));
        // The bound is inclusive: exactly 256 characters are an ordinary line.
        QCOMPARE(texts(splitter.feed(QByteArray(256, 'z') + "\n")), QByteArrayList({QByteArray(256, 'z')}));
    }

    // An overlong line keeps its last part, where the start of what follows the noise may be.
    void overlongLineKeepsItsEnd() {
        LineSplitter splitter(256);
        const QVector<LineSplitter::Line> lines =
            splitter.feed(QByteArray(10000, 'x') + "Event: Newchannel\r\n");
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].overlong);
        // The x before "Event" shows that the kept part is one unbroken tail of the input.
        QVERIFY(lines[0].text.endsWith("xEvent: Newchannel"));
        QVERIFY(lines[0].text.size() <= 256);
    }
};
MOTOTAXI_TEST(LineSplitterTest)

class SerialLineTest : public QObject {
    Q_OBJECT
  private slots:
    // The number column is filled for Number rows only; the other kinds must leave it empty.
    void parse_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<SerialLine::Kind>("kind");
        QTest::addColumn<QString>("number");
        QTest::newRow("modem number")
            << QByteArray("NMBR = 7133331234") << SerialLine::Number << "7133331234";
        QTest::newRow("no blanks") << QByteArray("NMBR=33331234") << SerialLine::Number << "33331234";
        QTest::newRow("lower case") << QByteArray("nmbr = 33331234") << SerialLine::Number << "33331234";
        QTest::newRow("private") << QByteArray("NMBR = P") << SerialLine::Withheld << "";
        QTest::newRow("out of area") << QByteArray("NMBR = O") << SerialLine::Withheld << "";
        // Only the outer blanks go. Inner blanks and hyphens stay, since reducing a number to its
        // digits is the work of normalise.
        QTest::newRow("bare digits") << QByteArray(" 71 3333-1234 ") << SerialLine::Number << "71 3333-1234";
        QTest::newRow("ring") << QByteArray("RING") << SerialLine::Known << "";
        QTest::newRow("ring with the number")
            << QByteArray("RING 1190019893") << SerialLine::Number << "1190019893";
        QTest::newRow("ring, colon, number")
            << QByteArray("RING: 71 3333-1234") << SerialLine::Number << "71 3333-1234";
        QTest::newRow("ring, number run on")
            << QByteArray("ring1190019893") << SerialLine::Number << "1190019893";
        // Text after RING must be a number as a whole; the leading 12 is not picked out of "12ab".
        QTest::newRow("ring with noise") << QByteArray("RING 12ab") << SerialLine::Garbage << "";
        QTest::newRow("ringing") << QByteArray("RINGING") << SerialLine::Garbage << "";
        // Digits in a known field other than NMBR must not be reported as a caller.
        QTest::newRow("date") << QByteArray("DATE = 0321") << SerialLine::Known << "";
        QTest::newRow("time") << QByteArray("TIME = 1405") << SerialLine::Known << "";
        QTest::newRow("name") << QByteArray("NAME = MARIA DA SILVA") << SerialLine::Known << "";
        QTest::newRow("modem answer") << QByteArray("OK") << SerialLine::Known << "";
        QTest::newRow("echo") << QByteArray("AT+VCID=1") << SerialLine::Known << "";
        QTest::newRow("blank") << QByteArray("   ") << SerialLine::Blank << "";
        QTest::newRow("noise") << QByteArray("\x01\xff\x7f%%") << SerialLine::Garbage << "";
        QTest::newRow("unknown field") << QByteArray("FOO = 1") << SerialLine::Garbage << "";
        // Digits alone are not enough: 30 are too many and, in the next row, 3 too few. The Number
        // rows hold 8 or 10.
        QTest::newRow("too many digits") << QByteArray(30, '5') << SerialLine::Garbage << "";
        QTest::newRow("few digits") << QByteArray("123") << SerialLine::Garbage << "";
    }
    void parse() {
        QFETCH(QByteArray, line);
        QFETCH(SerialLine::Kind, kind);
        QFETCH(QString, number);
        const SerialLine parsed = parseSerialLine(line);
        QCOMPARE(parsed.kind, kind);
        QCOMPARE(parsed.number, number);
    }
};
MOTOTAXI_TEST(SerialLineTest)

#include "test_lines.moc"
