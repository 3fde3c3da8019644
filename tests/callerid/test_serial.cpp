// The caller-ID device reader on a pseudo-terminal standing in for the serial port: a modem's
// caller-ID block, a device that sends bare digits and its terminator or the number on its RING
// line, noise, and a device that goes away.
#include <QSignalSpy>
#include <QTest>

#include "callerid/SerialReader.h"
#include "tests/callerid/PseudoTerminal.h"
#include "tests/support/TestRegistry.h"

using namespace callerid;

namespace {

// Runs a SerialReader against a pseudo-terminal: the tests play the device by writing bytes to it
// and then wait for the reader's signals, and the last one points a bare reader at /dev/null
// instead. Reader wires everything up before start(): calls records the call signal and statuses
// collects the texts of the status signal. The tests wait with the QTRY macros because the bytes
// arrive through the event loop. The reader is declared after the device and the statuses, so it
// is destroyed before both and its lambda cannot write to a dead list.
struct Reader {
    testsupport::PseudoTerminal device;
    QStringList statuses;
    std::unique_ptr<SerialReader> reader;
    std::unique_ptr<QSignalSpy> calls;

    explicit Reader(QByteArray init = {}, char terminator = 0) {
        SerialSettings s;
        s.device = device.path;
        s.init = std::move(init);
        s.terminator = terminator;
        reader = std::make_unique<SerialReader>(s);
        reader->setRetryDelays(20, 40);
        calls = std::make_unique<QSignalSpy>(reader.get(), &SerialReader::call);
        QObject::connect(reader.get(), &SerialReader::status, reader.get(),
                         [this](const QString& text) { statuses << text; });
        // Started last: start() can already emit a status, which would be lost if nothing were
        // connected yet.
        reader->start();
    }
    CallEvent event(int i) const { return calls->at(i).at(0).value<CallEvent>(); }
};

}  // namespace

class SerialReaderTest : public QObject {
    Q_OBJECT
  private slots:
    void modemBlock() {
        Reader r(QByteArrayLiteral("AT+VCID=1"));
        QVERIFY(r.reader->isOpen());
        QByteArray sent;
        // The macro evaluates this expression again on each try, so partial reads add up in sent
        // until the whole command is there. The reader adds the carriage return; init holds none.
        QTRY_COMPARE_WITH_TIMEOUT(sent += r.device.read(), QByteArray("AT+VCID=1\r"), 1000);
        r.device.write(
            "OK\r\nRING\r\n\r\nDATE = 0321\r\nTIME = 1405\r\nNMBR = 7133331234\r\nNAME = "
            "MARIA\r\n\r\nRING\r\n");
        // The RING before the block and the one after it must not add calls of their own.
        QTRY_COMPARE_WITH_TIMEOUT(r.calls->count(), 1, 1000);
        QCOMPARE(r.event(0).kind, CallEvent::Ringing);
        QCOMPARE(r.event(0).number, QString("7133331234"));
        r.device.write("RING\r\n\r\nNMBR = P\r\n\r\n");  // another call, the number withheld
        QTRY_COMPARE_WITH_TIMEOUT(r.calls->count(), 2, 1000);
        QCOMPARE(r.event(1).number, QString());
        QVERIFY(r.event(1).id != r.event(0).id);
        QCOMPARE(r.statuses.join(" / "), "Identificador de chamadas pronto (" + r.device.path + ")");
    }

    // Several callers one after another; a device repeating a number at each ring is one call.
    void bareDigitsWithTerminator() {
        Reader r({}, '#');
        r.device.write("33331234#33331234#987654321#");
        // Three numbers go in and two calls come out: the second 33331234 repeats the first.
        QTRY_COMPARE_WITH_TIMEOUT(r.calls->count(), 2, 1000);
        QCOMPARE(r.event(0).number, QString("33331234"));
        QCOMPARE(r.event(1).number, QString("987654321"));
    }

    // A device that puts the number on the RING line itself, once per ring: one call; the
    // modem's block still works after it.
    void ringWithTheNumberOnItsLine() {
        Reader r;
        r.device.write("RING 1190019893\r\nRING 1190019893\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(r.calls->count(), 1, 1000);
        QCOMPARE(r.event(0).number, QString("1190019893"));
        r.device.write("RING\r\n\r\nNMBR = 33331234\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(r.calls->count(), 2, 1000);
        QCOMPARE(r.event(1).number, QString("33331234"));
        QVERIFY(r.statuses.filter("não reconhecida").isEmpty());
    }

    void noiseAndLongLinesAreStatusesOnly() {
        Reader r;
        r.device.write(QByteArray("\x01\x02\xff garbage\r\n", 14));
        r.device.write(QByteArray(10000, '9') + "\r\n");
        r.device.write(QByteArray(100000, 'x'));
        // The leading line break ends the run of x, so NMBR starts a line of its own and must
        // still be read.
        r.device.write("\r\nNMBR = 33331234\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(r.calls->count(), 1, 2000);
        QCOMPARE(r.event(0).number, QString("33331234"));
        QVERIFY(r.statuses.contains("Identificador de chamadas: linha não reconhecida ignorada"));
        QVERIFY(r.statuses.contains("Identificador de chamadas: linha longa demais ignorada"));
        QVERIFY(r.reader->isOpen());
    }

    void deviceThatGoesAwayIsRetried() {
        Reader r;
        QVERIFY(r.reader->isOpen());
        r.device.unplug();
        QTRY_VERIFY_WITH_TIMEOUT(!r.reader->isOpen(), 1000);
        // Gone for good: every attempt says so again.
        QTRY_VERIFY_WITH_TIMEOUT(r.statuses.filter("Nova tentativa").size() >= 2, 1000);
        QVERIFY(r.statuses.last().startsWith("Identificador de chamadas indisponível (" + r.device.path));
    }

    void notASerialPort() {
        SerialSettings s;
        s.device = QStringLiteral("/dev/null");
        SerialReader reader(s);
        QSignalSpy statuses(&reader, &SerialReader::status);
        reader.start();
        // No wait here: start() itself must fail and emit the status before it returns.
        QVERIFY(!reader.isOpen());
        QVERIFY(statuses.at(0).at(0).toString().contains("não é uma porta serial"));
    }
};
MOTOTAXI_TEST(SerialReaderTest)

#include "test_serial.moc"
