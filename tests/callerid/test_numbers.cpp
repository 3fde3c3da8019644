// Numbers as exchanges and caller-ID devices send them, reduced to the customers' keys, and the
// [CallerID] settings that say how.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "callerid/CallerIdSettings.h"
#include "tests/support/TestRegistry.h"

using namespace callerid;

// Needed for the NumberKind column of normalise_data, and placed outside any namespace as the
// macro requires.
Q_DECLARE_METATYPE(callerid::NumberKind)

class CallerNumberTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row gives a number as received, the area code and comma-separated carrier codes in
    // force, then the expected kind, digits and display. Blanks in the digits column are only for
    // reading, as normalise() removes them; the display column is compared exactly.
    void normalise_data() {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("areaCode");
        QTest::addColumn<QString>("carriers");
        QTest::addColumn<NumberKind>("kind");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("display");
        const auto local = NumberKind::Local;
        QTest::newRow("landline") << "33331234"
                                  << "71"
                                  << "" << local << "33331234"
                                  << "33331234";
        QTest::newRow("mobile") << "987654321"
                                << "71"
                                << "" << local << "987654321"
                                << "987654321";
        QTest::newRow("older mobile, in today's form") << "71 99001-9893"
                                                       << "71"
                                                       << "" << local << "990019893"
                                                       << "990019893";
        // Eight digits of an older mobile gain a leading 9, so 90019893 becomes 990019893, the
        // same key as in the row above. The landline 33331234 must stay at eight digits.
        QTest::newRow("older mobile's 8 digits") << "90019893"
                                                 << "71"
                                                 << "" << local << "990019893"
                                                 << "990019893";
        // The area code has to go before the ninth digit is added: 7188887777 becomes 88887777,
        // then 988887777.
        QTest::newRow("older mobile's 8 digits with the area code") << "71 8888-7777"
                                                                    << "71"
                                                                    << "" << local << "988887777"
                                                                    << "988887777";
        QTest::newRow("area code") << "71 3333-1234"
                                   << "71"
                                   << "" << local << "33331234"
                                   << "33331234";
        QTest::newRow("trunk zero") << "071 3333-1234"
                                    << "71"
                                    << "" << local << "33331234"
                                    << "33331234";
        // Prefixes come off from the outside in: 5571987654321 loses 55, then 71, and leaves
        // 987654321.
        QTest::newRow("country code") << "+55 71 98765-4321"
                                      << "71"
                                      << "" << local << "987654321"
                                      << "987654321";
        QTest::newRow("international zeros") << "005571987654321"
                                             << "71"
                                             << "" << local << "987654321"
                                             << "987654321";
        // After the trunk zero comes a configured carrier code: 0, 21 and 71 are dropped in turn
        // and 33331234 is left.
        QTest::newRow("carrier code") << "0 21 71 3333 1234"
                                      << "71"
                                      << "21,15" << local << "33331234"
                                      << "33331234";
        QTest::newRow("carrier code, mobile") << "015 71 98765 4321"
                                              << "71"
                                              << "21,15" << local << "987654321"
                                              << "987654321";
        // The same call as two rows up, but with no carrier codes 21 cannot be told from an area
        // code. All 13 digits are then kept and shown, with none cut off on a guess.
        QTest::newRow("carrier not configured") << "0 21 71 3333 1234"
                                                << "71"
                                                << "" << NumberKind::Unusable << "02171 33331234"
                                                << "0217133331234";
        // A number from another area keeps its area code in the digits, so it cannot be mistaken
        // for a local customer's key. The display puts the area in parentheses and a hyphen before
        // the last four digits.
        QTest::newRow("other area mobile") << "11 98765-4321"
                                           << "71"
                                           << "" << NumberKind::OtherArea << "11987654321"
                                           << "(11) 98765-4321";
        QTest::newRow("other area, country code") << "+55 11 3333-1234"
                                                  << "71"
                                                  << "" << NumberKind::OtherArea << "1133331234"
                                                  << "(11) 3333-1234";
        // Without a configured area code, a number that carries one cannot be matched as local,
        // even 71.
        QTest::newRow("no area configured") << "7133331234"
                                            << ""
                                            << "" << NumberKind::OtherArea << "7133331234"
                                            << "(71) 3333-1234";
        // Here 55 is both the country and the area code. Ten digits hold it once and the twelve of
        // the next row twice; both must end as 32221234.
        QTest::newRow("area 55 is not the country") << "55 3222 1234"
                                                    << "55"
                                                    << "" << local << "32221234"
                                                    << "32221234";
        QTest::newRow("area 55 with country") << "5555 3222 1234"
                                              << "55"
                                              << "" << local << "32221234"
                                              << "32221234";
        // Withheld numbers have no digits and a fixed text to show. Words, the modem's single
        // letter and plain blanks all lead to it.
        QTest::newRow("unknown") << "<unknown>"
                                 << "71"
                                 << "" << NumberKind::Withheld << ""
                                 << "Número restrito";
        QTest::newRow("anonymous") << "Anonymous"
                                   << "71"
                                   << "" << NumberKind::Withheld << ""
                                   << "Número restrito";
        QTest::newRow("modem private") << "P"
                                       << "71"
                                       << "" << NumberKind::Withheld << ""
                                       << "Número restrito";
        QTest::newRow("nothing") << "  "
                                 << "71"
                                 << "" << NumberKind::Withheld << ""
                                 << "Número restrito";
        // A nine-digit number must start with 9 to be a mobile; this one starts with 8 and is kept
        // as received, but Unusable.
        QTest::newRow("9 digits not a mobile") << "876543210"
                                               << "71"
                                               << "" << NumberKind::Unusable << "876543210"
                                               << "876543210";
        QTest::newRow("too short") << "1234"
                                   << "71"
                                   << "" << NumberKind::Unusable << "1234"
                                   << "1234";
        // The digits alone would pass as a landline. The letters around them make the number
        // Unusable, though its digits are still reported.
        QTest::newRow("letters and digits") << "sip:33331234@x"
                                            << "71"
                                            << "" << NumberKind::Unusable << "33331234"
                                            << "33331234";
        // Digits and display are both cut at 20 characters, so a faulty sender cannot fill the
        // screen with 40.
        QTest::newRow("too long") << QString(40, u'7') << "71"
                                  << "" << NumberKind::Unusable << QString(20, u'7') << QString(20, u'7');
    }
    // Sets no country code, so the rows with 55 in front rely on the default.
    void normalise() {
        QFETCH(QString, received);
        QFETCH(QString, areaCode);
        QFETCH(QString, carriers);
        QFETCH(NumberKind, kind);
        QFETCH(QString, digits);
        QFETCH(QString, display);
        NumberRules rules;
        rules.areaCode = areaCode;
        // An empty column must give an empty list; without SkipEmptyParts it would give one empty
        // carrier code.
        rules.carrierCodes = carriers.split(u',', Qt::SkipEmptyParts);
        // The qualifier is needed because this slot has the same name and hides the function under
        // test.
        const CallerNumber n = callerid::normalise(received, rules);
        QCOMPARE(n.kind, kind);
        QCOMPARE(n.digits, QString(digits).remove(u' '));
        QCOMPARE(n.display, display);
    }
};
MOTOTAXI_TEST(CallerNumberTest)

class CallerIdSettingsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Writes the settings file anew and returns its path. Truncate removes the section of the
    // previous test, and the QFile closes as the function returns, so the text is on disk before
    // fromFile opens it. The database section in front makes it a file with other settings but no
    // caller ID when text is empty.
    QString write(const QByteArray& text) {
        const QString file = dir_.filePath(QStringLiteral("mototaxi.ini"));
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("[MSSQLConnection]\nDriverName=SQLite\nDataBase=x.db\n\n" + text);
        return file;
    }

  private slots:
    // A missing section and a missing file both give an empty result, not a result with a problem:
    // caller ID was simply not asked for.
    void withoutTheSectionNothingStarts() {
        QVERIFY(!CallerIdSettings::fromFile(write("")));
        QVERIFY(!CallerIdSettings::fromFile(dir_.filePath(QStringLiteral("absent.ini"))));
    }

    void exchange() {
        const auto s = CallerIdSettings::fromFile(
            write("[CallerID]\nSource=AMI\nHostName=192.0.2.20\nUser_Name=mototaxi\nSecret=a, b,c\n"
                  "Channel=PJSIP/tronco-\nAreaCode=71\nCarrierCodes=21, 15\n"));
        // QVERIFY leaves the test when the result is empty, so the lines below may dereference it.
        QVERIFY(s);
        QCOMPARE(s->problem, QString());
        QCOMPARE(s->source, CallerIdSettings::Source::Exchange);
        QCOMPARE(s->exchange.host, QString("192.0.2.20"));
        // No Port is written above, so this is the default; the country code 55 below is one too.
        QCOMPARE(s->exchange.port, quint16(5038));
        QCOMPARE(s->exchange.user, QString("mototaxi"));
        // Without quotes the blank after the first comma is lost: "a, b,c" is read as "a,b,c".
        QCOMPARE(s->exchange.secret, QString("a,b,c"));  // a comma does not cut it
        QCOMPARE(s->exchange.channelPrefix, QString("PJSIP/tronco-"));
        QCOMPARE(s->numbers.countryCode, QString("55"));
        QCOMPARE(s->numbers.areaCode, QString("71"));
        // Blanks around the codes must go, or " 15" would never match a dialled 15.
        QCOMPARE(s->numbers.carrierCodes, QStringList({"21", "15"}));
    }

    // A secret with the INI's comment sign is written in quotes.
    void quotedSecret() {
        // Queue stands here without Channel: either one is enough.
        const auto s =
            CallerIdSettings::fromFile(write("[CallerID]\nSource=AMI\nHostName=h\nUser_Name=u\n"
                                             "Queue=q\nSecret=\"a;b, c\"\n"));
        QVERIFY(s);
        // Inside quotes the semicolon and the blank after the comma both survive.
        QCOMPARE(s->exchange.secret, QString("a;b, c"));
    }

    void serial() {
        const auto s = CallerIdSettings::fromFile(write(
            "[CallerID]\nSource=Serial\nDevice=/dev/ttyUSB0\nSpeed=9600\nInit=AT+VCID=1\nTerminator=0x03\n"));
        QVERIFY(s);
        QCOMPARE(s->problem, QString());
        QCOMPARE(s->source, CallerIdSettings::Source::Serial);
        QCOMPARE(s->serial.device, QString("/dev/ttyUSB0"));
        QCOMPARE(s->serial.speed, 9600);
        // Only the first = separates key from value, so the one inside the command stays.
        QCOMPARE(s->serial.init, QByteArray("AT+VCID=1"));
        // The 0x form is turned into a single character, for terminators that cannot be typed in a
        // text file.
        QCOMPARE(s->serial.terminator, '\x03');
    }

    // Only the first problem found is reported, so a row may have others behind it.
    void problemsAreSaidNotStarted_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QString>("problem");
        QTest::newRow("source") << QByteArray("Source=ISDN\n") << "Source deve ser AMI ou Serial";
        QTest::newRow("host") << QByteArray("Source=AMI\nUser_Name=u\nChannel=SIP/\n") << "falta HostName";
        QTest::newRow("lines") << QByteArray("Source=AMI\nHostName=h\nUser_Name=u\n")
                               << "informe Channel ou Queue";
        // 70000 is a number but above 65535, the highest port; it must be refused, not wrapped to
        // 4464.
        QTest::newRow("port") << QByteArray("Source=AMI\nHostName=h\nPort=70000\nUser_Name=u\nQueue=q\n")
                              << "Port inválida";
        // HostName is missing too, so this row also fixes the order: the area code is checked
        // before the host.
        QTest::newRow("area") << QByteArray("Source=AMI\nAreaCode=7\n") << "AreaCode deve ter 2 dígitos";
        QTest::newRow("device") << QByteArray("Source=Serial\n") << "falta Device";
        // 1234 reads as a number, but is not an accepted line speed.
        QTest::newRow("speed") << QByteArray("Source=Serial\nDevice=/dev/ttyS0\nSpeed=1234\n")
                               << "Speed inválida";
        QTest::newRow("terminator") << QByteArray("Source=Serial\nDevice=/dev/ttyS0\nTerminator=ab\n")
                                    << "Terminator: um caractere ou 0xNN";
    }
    // Unlike a missing section, a faulty one gives a result whose problem field holds the whole
    // message. For the device row it is "Identificador de chamadas desligado: falta Device em
    // [CallerID]".
    void problemsAreSaidNotStarted() {
        QFETCH(QByteArray, section);
        QFETCH(QString, problem);
        const auto s = CallerIdSettings::fromFile(write("[CallerID]\n" + section));
        QVERIFY(s);
        QCOMPARE(s->problem, "Identificador de chamadas desligado: " + problem + " em [CallerID]");
    }
};
MOTOTAXI_TEST(CallerIdSettingsTest)

#include "test_numbers.moc"
