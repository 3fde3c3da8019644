/*
 * Plays the far end of a manager connection inside the test's own event loop. Incoming bytes are
 * gathered until a blank line ends an action, which is then recorded and answered straight away.
 * Replies and scripted events leave through the same send(), which reaches only the current
 * client. Nothing moves unless the test lets events run, so a result must be waited for after each
 * step. Switches such as refuseLogins() or muteReplies() affect actions read after they are set.
 */
#pragma once
// A telephone exchange on 127.0.0.1 that speaks enough of the Asterisk Manager Interface for the
// caller-ID client: the greeting, the MD5 challenge and login, Ping, the list of calls in
// progress (CoreShowChannels), and scripted events. One client at a time; it closes when destroyed.
#include <QCryptographicHash>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVector>

namespace testsupport {

class FakeExchange {
  public:
    using Fields = QList<std::pair<QString, QString>>;

    // Port 0 lets the system pick a free port, so tests can run side by side; the client must be
    // given port().
    explicit FakeExchange(QString user = QStringLiteral("mototaxi"),
                          QString secret = QStringLiteral("s3gr3d0"))
        : user_(std::move(user)), secret_(std::move(secret)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    }
    // The client is cut here, while all the members its signals may reach still exist.
    ~FakeExchange() { dropClient(); }

    quint16 port() const { return server_.serverPort(); }
    // client_ becomes null by itself once its socket is deleted, so a lost connection does not
    // count as logged in.
    bool loggedIn() const { return client_ && loggedIn_; }
    int connections() const { return connections_; }
    // Every action received, its fields by lower-cased name.
    const QVector<QHash<QString, QString>>& actions() const { return actions_; }
    // Everything the client sent, as sent.
    const QByteArray& received() const { return received_; }
    void refuseLogins(bool refuse) { refuse_ = refuse; }
    // Reads but answers nothing, as a far end that is gone.
    void muteReplies(bool mute) { mute_ = mute; }
    // An action answered "Permission denied", as for a manager user without the right to it.
    void refuseAction(const QString& name) { refused_ << name.toLower(); }
    // An action read and never answered.
    void ignoreAction(const QString& name) { ignored_ << name.toLower(); }
    // The calls in progress that CoreShowChannels lists: channel(), one per call.
    void setChannels(QVector<Fields> channels) { channels_ = std::move(channels); }
    // A ringing call carries state 4, "Ring", and an answered one state 6, "Up". Uniqueid and
    // Linkedid are equal, so each entry stands as a call of its own.
    static Fields channel(const QString& uniqueid, const QString& number, bool up = false,
                          const QString& name = QStringLiteral("PJSIP/tronco-0001")) {
        return {{"Channel", name},
                {"ChannelState", up ? "6" : "4"},
                {"ChannelStateDesc", up ? "Up" : "Ring"},
                {"CallerIDNum", number},
                {"Uniqueid", uniqueid},
                {"Linkedid", uniqueid},
                {"Application", up ? "Dial" : "AppDial"},
                {"Duration", "00:01:10"}};
    }
    // Each comparison adds 1 or 0. Actions that were refused, ignored or muted count too, because
    // they are recorded before they are answered, and so do those of earlier connections.
    int asked(const QString& name) const {
        int count = 0;
        for (const auto& action : actions_)
            count += action.value("action").compare(name, Qt::CaseInsensitive) == 0;
        return count;
    }

    // Without a client the bytes are dropped, not kept for the next one.
    void send(const QByteArray& raw) {
        if (client_) client_->write(raw);
    }
    // Writes one "Key: value" line for each field, in the order given, and an empty line to end
    // the message.
    void sendEvent(const Fields& fields) {
        QByteArray text;
        for (const auto& [key, value] : fields) text += key.toUtf8() + ": " + value.toUtf8() + "\r\n";
        send(text + "\r\n");
    }
    // The switchboard line rings (Newchannel), and the caller hangs up (Hangup).
    void ring(const QString& uniqueid, const QString& number,
              const QString& channel = QStringLiteral("PJSIP/tronco-0001")) {
        sendEvent({{"Event", "Newchannel"},
                   {"Privilege", "call,all"},
                   {"Channel", channel},
                   {"ChannelState", "4"},
                   {"ChannelStateDesc", "Ring"},
                   {"CallerIDNum", number},
                   {"CallerIDName", "<unknown>"},
                   {"Context", "from-trunk"},
                   {"Exten", "s"},
                   {"Uniqueid", uniqueid},
                   {"Linkedid", uniqueid}});
    }
    // The id must be the one given to ring(), since it is all that ties this event to the call.
    void hangUp(const QString& uniqueid) {
        sendEvent(
            {{"Event", "Hangup"}, {"Uniqueid", uniqueid}, {"Cause", "16"}, {"Cause-txt", "Normal Clearing"}});
    }
    // abort() closes at once and throws away unsent data, so the client sees a sudden loss, not an
    // orderly goodbye.
    void dropClient() {
        if (client_) client_->abort();
        loggedIn_ = false;
    }

  private:
    // A new connection replaces the old one and has to log in again. The recorded actions and
    // received bytes are kept, so a test can look back across a reconnection.
    void accept() {
        QTcpSocket* next = server_.nextPendingConnection();
        if (client_) client_->abort();
        client_ = next;
        loggedIn_ = false;
        // Half an action left by the old client must not be joined to the first bytes of the new
        // one.
        buffer_.clear();
        ++connections_;
        QObject::connect(next, &QTcpSocket::readyRead, next, [this, next] { read(next); });
        QObject::connect(next, &QTcpSocket::disconnected, next, &QObject::deleteLater);
        next->write("Asterisk Call Manager/5.0.1\r\n");
    }
    void read(QTcpSocket* socket) {
        // A replaced socket may still deliver data; it must not mix with the current client's.
        if (socket != client_) return;
        const QByteArray data = socket->readAll();
        received_ += data;
        buffer_ += data;
        // TCP may split or join actions. From "Action: Ping\r\n\r\nAct" this takes one action and
        // leaves "Act" in the buffer until the rest arrives.
        for (qsizetype end; (end = buffer_.indexOf("\r\n\r\n")) >= 0;) {
            QHash<QString, QString> action;
            for (const QByteArray& line : buffer_.left(end).split('\n')) {
                // Only the first colon separates, so a value may itself contain colons. Splitting
                // at '\n' leaves a '\r' at the end of each line, which trimmed() removes.
                const qsizetype colon = line.indexOf(':');
                if (colon > 0)
                    action.insert(QString::fromUtf8(line.left(colon)).trimmed().toLower(),
                                  QString::fromUtf8(line.mid(colon + 1)).trimmed());
            }
            buffer_.remove(0, end + 4);
            actions_ << action;
            answer(action);
        }
    }
    void answer(const QHash<QString, QString>& action) {
        const QString name = action.value("action").toLower();
        // Silence comes before refusal: an action both ignored and refused gets no answer.
        if (mute_ || ignored_.contains(name)) return;
        // The client's ActionID is sent back so that it can match each reply to its request.
        const QByteArray id = "ActionID: " + action.value("actionid").toUtf8() + "\r\n";
        if (refused_.contains(name)) {
            send("Response: Error\r\n" + id + "Message: Permission denied\r\n\r\n");
        } else if (name == "challenge") {
            send("Response: Success\r\n" + id + "Challenge: " + challenge_.toUtf8() + "\r\n\r\n");
        } else if (name == "login") {
            // The expected key is the MD5 of the challenge followed directly by the secret, in
            // lower-case hex; the comparison is exact, so capitals would be refused.
            const QByteArray expected =
                QCryptographicHash::hash((challenge_ + secret_).toUtf8(), QCryptographicHash::Md5).toHex();
            loggedIn_ =
                !refuse_ && action.value("username") == user_ && action.value("key").toUtf8() == expected;
            send(loggedIn_ ? "Response: Success\r\n" + id + "Message: Authentication accepted\r\n\r\n"
                           : "Response: Error\r\n" + id + "Message: Authentication failed\r\n\r\n");
            if (loggedIn_)
                sendEvent(
                    {{"Event", "FullyBooted"}, {"Privilege", "system,all"}, {"Status", "Fully Booted"}});
        } else if (name == "ping") {
            send("Response: Success\r\n" + id + "Ping: Pong\r\n\r\n");
        } else if (name == "coreshowchannels") {
            const QString actionId = action.value("actionid");
            send("Response: Success\r\n" + id + "EventList: start\r\nMessage: Channels will follow\r\n\r\n");
            // Each call is copied, so the stored list stays unchanged for the next request.
            // ActionID is put in front first and Event after it, which leaves Event as the first
            // line.
            for (Fields fields : channels_) {
                fields.prepend({"ActionID", actionId});
                fields.prepend({"Event", "CoreShowChannel"});
                sendEvent(fields);
            }
            // Sent for an empty list as well, with ListItems 0, so the client can tell that no
            // calls are in progress.
            sendEvent({{"Event", "CoreShowChannelsComplete"},
                       {"ActionID", actionId},
                       {"EventList", "Complete"},
                       {"ListItems", QString::number(channels_.size())}});
        }
    }

    QString user_, secret_;
    QString challenge_ = QStringLiteral("840415273");
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray buffer_, received_;
    QVector<QHash<QString, QString>> actions_;
    QVector<Fields> channels_;
    QSet<QString> refused_, ignored_;
    bool loggedIn_ = false;
    bool refuse_ = false;
    bool mute_ = false;
    int connections_ = 0;
};

}  // namespace testsupport
