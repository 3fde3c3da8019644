// The exchange client against a fake exchange on 127.0.0.1: the login, the calls of the
// switchboard's lines and queue, bad lines and noise, connections that close or go silent, and
// the calls in progress asked for after a reconnection.
#include <QSignalSpy>
#include <QTest>

#include "callerid/ExchangeClient.h"
#include "tests/callerid/FakeExchange.h"
#include "tests/support/TestRegistry.h"

using namespace callerid;
using testsupport::FakeExchange;

namespace {

// A client on the fake exchange, retrying within milliseconds.
struct Line {
    // Declared before the client and so destroyed after it: the far end of the connection lasts as
    // long as the client does.
    FakeExchange exchange;
    QStringList statuses;
    std::unique_ptr<ExchangeClient> client;
    std::unique_ptr<QSignalSpy> calls;

    // An empty queue follows the switchboard's lines. The default secret is the one the fake
    // exchange accepts; another one makes it refuse the login.
    explicit Line(const QString& queue = {}, const QString& secret = QStringLiteral("s3gr3d0")) {
        ExchangeSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = exchange.port();
        s.user = QStringLiteral("mototaxi");
        s.secret = secret;
        s.channelPrefix = QStringLiteral("PJSIP/tronco-");
        s.queue = queue;
        client = std::make_unique<ExchangeClient>(s);
        client->setTimings(20, 80, 2000, 5000);
        // The spy and the status connection are made before start(), so the first status and the
        // first call cannot be missed.
        calls = std::make_unique<QSignalSpy>(client.get(), &ExchangeClient::call);
        QObject::connect(client.get(), &ExchangeClient::status, client.get(),
                         [this](const QString& text) { statuses << text; });
        client->start();
    }
    // The i-th call must have arrived already, so the tests wait for the count before they read
    // one.
    CallEvent event(int i) const { return calls->at(i).at(0).value<CallEvent>(); }
    // "kind id" of every event from the first-th on.
    QStringList events(int first = 0) const {
        // Indexed by the event's kind, so the words must stand in the order of CallEvent's values:
        // a kind added there needs its word here, in the same place.
        static const char* const kinds[] = {"ringing", "answered", "ended", "gone", "unknown"};
        QStringList out;
        for (int i = first; i < calls->count(); ++i)
            out << QString::fromLatin1(kinds[event(i).kind]) + u' ' + event(i).id;
        return out;
    }
    // The connection is lost and made again.
    void reconnect() {
        // Counted before the drop. The client may still count as logged in just after it, so a new
        // login is recognised only together with one more connection.
        const int before = exchange.connections();
        exchange.dropClient();
        QTRY_VERIFY_WITH_TIMEOUT(client->isLoggedIn() && exchange.connections() == before + 1, 2000);
    }
};

}  // namespace

class ExchangeClientTest : public QObject {
    Q_OBJECT
  private slots:
    // The secret answers the exchange's challenge: it is neither sent nor shown.
    void logsInWithoutShowingTheSecret() {
        Line line;
        QTRY_VERIFY_WITH_TIMEOUT(line.client->isLoggedIn(), 2000);
        QVERIFY(line.exchange.loggedIn());
        // The order is part of the login: the challenge has to be asked for first, since the login
        // that follows is computed from it.
        QCOMPARE(line.exchange.actions().first().value("action"), QString("Challenge"));
        QCOMPARE(line.exchange.actions().at(1).value("username"), QString("mototaxi"));
        // Looks through everything the client sent, not just the login's own fields.
        QVERIFY(!line.exchange.received().contains("s3gr3d0"));
        QVERIFY(line.statuses.last().startsWith("Central telefônica conectada"));
        for (const QString& status : line.statuses) QVERIFY(!status.contains("s3gr3d0"));
    }

    void refusedLoginIsAStatusAndRetried() {
        Line line({}, QStringLiteral("errada"));
        // The first attempt and two retries: a refusal does not make the client give up.
        QTRY_VERIFY_WITH_TIMEOUT(line.exchange.connections() >= 3, 2000);
        QVERIFY(!line.client->isLoggedIn());
        // The status names the user, which helps in finding a wrong setting, and leaves out the
        // secret that was tried.
        QVERIFY(line.statuses.join('\n').contains("a central recusou o usuário mototaxi"));
        for (const QString& status : line.statuses) QVERIFY(!status.contains("errada"));
    }

    void callsOfTheSwitchboardsLines() {
        Line line;
        QTRY_VERIFY_WITH_TIMEOUT(line.client->isLoggedIn(), 2000);
        line.exchange.ring("1700000000.1", "200", "PJSIP/ramal-200-0001");  // an extension: not ours
        // The channel is on one of our lines, but it begins in state 0, "Down", and not ringing;
        // that tells a call going out from one coming in.
        line.exchange.sendEvent({{"Event", "Newchannel"},
                                 {"Channel", "PJSIP/tronco-0002"},
                                 {"ChannelState", "0"},
                                 {"ChannelStateDesc", "Down"},
                                 {"CallerIDNum", ""},
                                 {"Uniqueid", "1700000000.3"}});
        line.exchange.hangUp("1700000000.3");  // the switchboard calling out on its line: not a caller
        line.exchange.ring("1700000000.2", "+5571987654321");
        // The packet has no Channel field: the call is recognised by the Uniqueid remembered from
        // its ring.
        line.exchange.sendEvent({{"Event", "Newstate"},
                                 {"Uniqueid", "1700000000.2"},
                                 {"ChannelState", "6"},
                                 {"ChannelStateDesc", "Up"}});
        line.exchange.hangUp("1700000000.2");
        line.exchange.hangUp("1700000000.1");
        QTRY_COMPARE_WITH_TIMEOUT(line.calls->count(), 3, 2000);
        // The first event belongs to the third channel, so neither the extension nor the outgoing
        // call, with its hang-up, gave one.
        QCOMPARE(line.event(0).kind, CallEvent::Ringing);
        QCOMPARE(line.event(0).id, QString("1700000000.2"));
        // The number is passed on as received; taking off the country and area codes is left to
        // the controller.
        QCOMPARE(line.event(0).number, QString("+5571987654321"));
        QCOMPARE(line.event(1).kind, CallEvent::Answered);
        QCOMPARE(line.event(2).kind, CallEvent::Ended);
    }

    // A number set by the dialplan after the channel rang announces the call again.
    void numberKnownLater() {
        Line line;
        QTRY_VERIFY_WITH_TIMEOUT(line.client->isLoggedIn(), 2000);
        line.exchange.ring("9.1", "");
        line.exchange.sendEvent({{"Event", "NewCallerid"}, {"Uniqueid", "9.1"}, {"CallerIDNum", "33331234"}});
        // Both announcements have the same id, the first with an empty number. That lets the
        // receiver correct the earlier one instead of counting a second caller.
        QTRY_COMPARE_WITH_TIMEOUT(line.calls->count(), 2, 2000);
        QCOMPARE(line.event(1).id, QString("9.1"));
        QCOMPARE(line.event(1).number, QString("33331234"));
    }

    void callsOfTheQueue() {
        Line line(QStringLiteral("atendimento"));
        QTRY_VERIFY_WITH_TIMEOUT(line.client->isLoggedIn(), 2000);
        line.exchange.ring("5.1", "33331234");  // channels are not followed in queue mode
        line.exchange.sendEvent({{"Event", "QueueCallerJoin"},
                                 {"Queue", "vendas"},
                                 {"Uniqueid", "5.2"},
                                 {"CallerIDNum", "33335555"}});
        line.exchange.sendEvent({{"Event", "QueueCallerJoin"},
                                 {"Queue", "atendimento"},
                                 {"Position", "1"},
                                 {"Uniqueid", "5.3"},
                                 {"CallerIDNum", "7133331234"},
                                 {"CallerIDName", "MARIA"}});
        // The older event and field names, Join and CallerID, are understood too, and the queue's
        // name matches although it is written with a capital letter.
        line.exchange.sendEvent({{"Event", "Join"},
                                 {"Queue", "Atendimento"},
                                 {"Uniqueid", "5.4"},
                                 {"CallerID", "33337777"}});  // Asterisk 1.4
        line.exchange.sendEvent({{"Event", "AgentConnect"}, {"Queue", "atendimento"}, {"Uniqueid", "5.4"}});
        // In queue mode a caller who gives up is reported by this event, and it becomes the same
        // Ended as a hang-up on a line.
        line.exchange.sendEvent(
            {{"Event", "QueueCallerAbandon"}, {"Queue", "atendimento"}, {"Uniqueid", "5.3"}});
        // Two joins, one answer and one abandon. The channel 5.1 and the caller of the other queue
        // add nothing.
        QTRY_COMPARE_WITH_TIMEOUT(line.calls->count(), 4, 2000);
        QCOMPARE(line.event(0).number, QString("7133331234"));
        QCOMPARE(line.event(0).name, QString("MARIA"));
        QCOMPARE(line.event(1).number, QString("33337777"));
        QCOMPARE(line.event(2).kind, CallEvent::Answered);
        QCOMPARE(line.event(2).id, QString("5.4"));
        QCOMPARE(line.event(3).kind, CallEvent::Ended);
        QCOMPARE(line.event(3).id, QString("5.3"));
    }

    // Lines without a field, 10,000 characters, bytes of noise: each a status, and the next
    // event still comes through.
    void badLinesAreStatusesOnly() {
        Line line;
        QTRY_VERIFY_WITH_TIMEOUT(line.client->isLoggedIn(), 2000);
        line.exchange.send("this is no field\r\n\r\n");
        // A packet that looks like a call until its last field, which is far too long: no call 7.0
        // may come out of it.
        line.exchange.send("Event: Newchannel\r\nChannel: PJSIP/tronco-9\r\nUniqueid: 7.0\r\nCallerIDNum: " +
                           QByteArray(10000, '7') + "\r\n\r\n");
        // The length is given because the first byte is zero, where a plain C string would end.
        line.exchange.send(QByteArray("\x00\x01\xff\xfe: \x80\r\n\r\n", 11));
        // No line end comes with these bytes, so the client has to give up on the line while it is
        // still arriving; the end follows in the next send.
        line.exchange.send(QByteArray(200000, 'x'));
        line.exchange.send("\r\n\r\n");
        line.exchange.ring("7.1", "33331234");
        QTRY_COMPARE_WITH_TIMEOUT(line.calls->count(), 1, 2000);
        QCOMPARE(line.event(0).id, QString("7.1"));
        QVERIFY(line.client->isLoggedIn());
        // Searched for among all the statuses, since the several bad lines are reported one after
        // the other.
        QVERIFY(line.statuses.contains("Central telefônica: linha inválida ignorada"));
        QVERIFY(line.statuses.contains("Central telefônica: linha longa demais ignorada"));
    }

    // Noise right before a packet costs the noise only: the packet after it is read.
    void noiseBeforeAPacket_data() {
        QTest::addColumn<QByteArray>("noise");
        QTest::newRow("a line without a field") << QByteArray("this is no field\r\n");
        QTest::newRow("a line beginning with a colon") << QByteArray(": nada\r\n");
        QTest::newRow("bytes without an end") << QByteArray("\x01\x02 garbage", 10);
        // Without a line end the noise runs into the first line of the packet after it, and the
        // call must be read all the same.
        QTest::newRow("a word without an end") << QByteArray("xyz");
        QTest::newRow("200,000 bytes without an end") << QByteArray(200000, 'x');
        // No blank line closes this packet, so the next one begins where more of its fields were
        // expected. The client has to start afresh there and not mix the fields of the two.
        QTest::newRow("a packet cut short") << QByteArray("Event: Newchannel\r\nChannel: PJSIP/tronco-9\r\n");
        QTest::newRow("a packet cut short, then noise")
            << QByteArray("Event: Hangup\r\nUniqueid: 7.1\r\n\x7f\x7f\r\n");
    }
    void noiseBeforeAPacket() {
        QFETCH(QByteArray, noise);
        Line line;
        QTRY_VERIFY_WITH_TIMEOUT(line.client->isLoggedIn(), 2000);
        line.exchange.send(noise);
        line.exchange.ring("7.1", "33331234");
        line.exchange.hangUp("7.1");
        // Compares the whole list: the ring and the hang-up must both come through, once each,
        // with nothing made out of the noise.
        QTRY_COMPARE_WITH_TIMEOUT(line.events(), QStringList({"ringing 7.1", "ended 7.1"}), 2000);
        QCOMPARE(line.event(0).number, QString("33331234"));
        QVERIFY(line.client->isLoggedIn());
    }

    // Reconnected, the client asks which calls go on: those the exchange no longer has ended
    // unseen, one now Up was answered meanwhile; a call that rang while it asked is not judged.
    void asksWhichCallsGoOnAfterReconnecting() {
        Line line;
        QTRY_VERIFY_WITH_TIMEOUT(line.client->isLoggedIn(), 2000);
        QCOMPARE(line.exchange.asked("CoreShowChannels"), 0);  // nothing followed yet: nothing to ask
        for (const char* id : {"4.1", "4.2", "4.3"}) line.exchange.ring(id, "33331234");
        QTRY_COMPARE_WITH_TIMEOUT(line.calls->count(), 3, 2000);
        // Set before the reconnection, or the fake exchange would answer at once and leave no time
        // for a call to ring in between.
        line.exchange.ignoreAction("CoreShowChannels");  // the test answers it by hand
        line.reconnect();
        QTRY_COMPARE_WITH_TIMEOUT(line.exchange.asked("CoreShowChannels"), 1, 2000);
        // Read once the request has arrived, while it is still the last action. The client's own
        // id has to be on every part of the answer.
        const QString id = line.exchange.actions().last().value("actionid");
        // Rings between the question and its answer. The list below does not name 4.4, and that
        // must not be taken as its end.
        line.exchange.ring("4.4", "33335678");
        line.exchange.send("Response: Success\r\nActionID: " + id.toUtf8() +
                           "\r\nEventList: start\r\nMessage: Channels will follow\r\n\r\n");
        // 4.2 still rings, 4.3 is Up, and 9.9 is an extension the client does not follow. 4.1 is
        // left out, which is how its end becomes known.
        for (const auto& channel :
             {FakeExchange::channel("4.2", "33331234"), FakeExchange::channel("4.3", "33331234", true),
              FakeExchange::channel("9.9", "200", true, "PJSIP/ramal-200-0009")}) {
            FakeExchange::Fields fields = channel;
            // The two fields are put in front in reverse order, so that Event ends up first and
            // ActionID second.
            fields.prepend({"ActionID", id});
            fields.prepend({"Event", "CoreShowChannel"});
            line.exchange.sendEvent(fields);
        }
        line.exchange.sendEvent({{"Event", "CoreShowChannelsComplete"},
                                 {"ActionID", id},
                                 {"EventList", "Complete"},
                                 {"ListItems", "3"}});
        // The three rings from before are skipped. 4.2 was ringing and still is, so it gives no
        // event; 4.1 is gone and 4.3 was answered.
        QTRY_COMPARE_WITH_TIMEOUT(line.events(3), QStringList({"ringing 4.4", "gone 4.1", "answered 4.3"}),
                                  2000);
        // The calls still followed end as usual; the one that went is not followed any more.
        line.exchange.hangUp("4.1");
        // The hang-up of 4.1 was sent first and gives nothing, so the next event is the end of
        // 4.2.
        line.exchange.hangUp("4.2");
        QTRY_COMPARE_WITH_TIMEOUT(line.events(6), QStringList{"ended 4.2"}, 2000);
    }

    // An exchange that refuses the list (a manager user without the right) or never sends it:
    // the calls of before are unknown, and still followed.
    void callsOfBeforeAreUnknownWhenTheExchangeCannotSay_data() {
        QTest::addColumn<bool>("refuses");
        QTest::newRow("refused") << true;
        QTest::newRow("never answered") << false;
    }
    void callsOfBeforeAreUnknownWhenTheExchangeCannotSay() {
        QFETCH(bool, refuses);
        Line line;
        // The third time is lowered from 2000 to 300, so that a list that does not come is given
        // up well within the 2000 ms waited below.
        line.client->setTimings(20, 80, 300, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(line.client->isLoggedIn(), 2000);
        line.exchange.ring("6.1", "33331234");
        line.exchange.ring("6.2", "33335678");
        // Both calls must be followed before the connection is lost: with none, the client would
        // have nothing to ask.
        QTRY_COMPARE_WITH_TIMEOUT(line.calls->count(), 2, 2000);
        if (refuses)
            line.exchange.refuseAction("CoreShowChannels");
        else
            line.exchange.ignoreAction("CoreShowChannels");
        line.reconnect();
        QTRY_COMPARE_WITH_TIMEOUT(line.events(2), QStringList({"unknown 6.1", "unknown 6.2"}), 2000);
        QVERIFY(line.statuses.last().startsWith("Central telefônica conectada (127.0.0.1:"));
        // The connected status stays and the reason is added to it, the exchange's own words or
        // the lack of an answer: the connection is good even if the list is not.
        QVERIFY(line.statuses.last().contains(refuses ? "Permission denied" : "sem resposta"));
        QVERIFY(line.client->isLoggedIn());
        // Unknown does not mean forgotten: the hang-up of 6.2 still arrives as its end.
        line.exchange.hangUp("6.2");
        QTRY_COMPARE_WITH_TIMEOUT(line.events(4), QStringList{"ended 6.2"}, 2000);
    }

    void reconnectsWhenTheExchangeCloses() {
        Line line;
        QTRY_VERIFY_WITH_TIMEOUT(line.client->isLoggedIn(), 2000);
        line.exchange.dropClient();
        QTRY_VERIFY_WITH_TIMEOUT(line.statuses.join('\n').contains("Nova tentativa"), 2000);
        // Exactly two connections: the first retry is enough when the exchange is there.
        QTRY_VERIFY_WITH_TIMEOUT(line.client->isLoggedIn() && line.exchange.connections() == 2, 2000);
        line.exchange.ring("8.1", "33331234");
        QTRY_COMPARE_WITH_TIMEOUT(line.calls->count(), 1, 2000);
    }

    void retriesAnExchangeThatIsNotThere() {
        quint16 port = 0;
        {
            // Port 0 lets the system choose a free port. The probe closes at the end of this
            // block, which leaves a port number with nobody listening.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
        }
        ExchangeSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = port;
        s.user = QStringLiteral("mototaxi");
        s.channelPrefix = QStringLiteral("PJSIP/");
        ExchangeClient client(s);
        client.setTimings(20, 40, 2000, 5000);
        QSignalSpy statuses(&client, &ExchangeClient::status);
        client.start();
        // Connecting, lost, connecting again, lost again.
        QTRY_VERIFY_WITH_TIMEOUT(statuses.count() >= 4, 2000);
        // The first status says that the client is connecting; the second must report the failure
        // and its reason.
        QVERIFY(statuses.at(1).at(0).toString().startsWith("Central telefônica desconectada: "));
    }

    // A far end that vanished without closing: a Ping goes unanswered and the client reconnects.
    void reconnectsWhenTheExchangeGoesSilent() {
        Line line;
        // The last time is lowered from 5000 to 50 so that the client soon checks a quiet line,
        // and the third to 300 so that it does not wait long for the reply.
        line.client->setTimings(20, 80, 300, 50);
        QTRY_VERIFY_WITH_TIMEOUT(line.client->isLoggedIn(), 2000);
        // The connection stays open, so no socket error reports the loss: only the reply that does
        // not come shows it.
        line.exchange.muteReplies(true);
        QTRY_VERIFY_WITH_TIMEOUT(line.statuses.join('\n').contains("a central parou de responder"), 2000);
        // Replies must be back for the new login to succeed. Attempts made while they were off may
        // have failed, so two or more connections are accepted.
        line.exchange.muteReplies(false);
        QTRY_VERIFY_WITH_TIMEOUT(line.client->isLoggedIn() && line.exchange.connections() >= 2, 2000);
    }
};
MOTOTAXI_TEST(ExchangeClientTest)

#include "test_exchange.moc"
