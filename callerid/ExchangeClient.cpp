/*
 * Keeps a logged-in connection to the telephone exchange and reports its calls. The state moves
 * from Down through Connecting, Challenged and LoggingIn to Ready, and any failure goes through
 * lost, which returns it to Down and sets the retry timer. Received bytes are split into lines,
 * gathered into packets in onLine and passed to onMessage, which separates responses from events.
 * Only in Ready do events reach calls_. Since calls_ outlives a lost connection, the next login
 * asks the exchange which of those calls are still in progress.
 */
#include "callerid/ExchangeClient.h"

#include <QCryptographicHash>
#include <utility>

namespace callerid {

namespace {

const QString kChallengeId = QStringLiteral("zelvora-challenge");
const QString kLoginId = QStringLiteral("zelvora-login");
const QString kPingId = QStringLiteral("zelvora-ping");
const QString kChannelsId = QStringLiteral("zelvora-channels");

// "Key: value", the key of printable ASCII without blanks.
bool isField(const QByteArray& line) {
    // A line without a colon gives an empty key here, because the -1 from indexOf is raised to 0,
    // and so it is no field.
    const QByteArray key = line.left(qMax<qsizetype>(0, line.indexOf(':'))).trimmed();
    if (key.isEmpty()) return false;
    for (char c : key)
        if (uchar(c) < 0x21 || uchar(c) > 0x7e) return false;
    return true;
}

// Every packet from the exchange begins with one of these.
bool startsPacket(const QByteArray& line) {
    if (!isField(line)) return false;
    const QByteArray key = line.left(line.indexOf(':')).trimmed().toLower();
    return key == "event" || key == "response";
}

// Where in a line of noise a packet's first line begins, -1 when nowhere.
qsizetype packetStartIn(const QByteArray& line) {
    const QByteArray lower = line.toLower();
    // The last match is used, so noise that itself contains an earlier "event:" is skipped; two
    // misses leave -1.
    return qMax(lower.lastIndexOf("event:"), lower.lastIndexOf("response:"));
}

QString seconds(int ms) {
    // Rounded up, so a wait of 1500 ms is shown as 2 s and a very short one never as 0.
    return QString::number((ms + 999) / 1000);
}

}  // namespace

ExchangeClient::ExchangeClient(ExchangeSettings settings, QObject* parent)
    : CallerIdSource(parent),
      settings_(std::move(settings)),
      calls_(settings_.channelPrefix, settings_.queue) {
    retry_.setSingleShot(true);
    // Started in connectNow and stopped only when the login is accepted, so one limit covers the
    // connection, the challenge and the login together.
    connectTimeout_.setSingleShot(true);
    connectTimeout_.setInterval(10000);
    listTimeout_.setSingleShot(true);
    listTimeout_.setInterval(10000);
    // Repeats while the client is Ready: the first 30 s without data send a ping, and a second 30
    // s without data give the connection up.
    silence_.setInterval(30000);
    connect(&retry_, &QTimer::timeout, this, &ExchangeClient::connectNow);
    connect(&connectTimeout_, &QTimer::timeout, this,
            [this] { lost(QStringLiteral("a central não respondeu a tempo")); });
    connect(&listTimeout_, &QTimer::timeout, this,
            [this] { callsInProgressUnknown(QStringLiteral("sem resposta")); });
    connect(&silence_, &QTimer::timeout, this, &ExchangeClient::onSilence);
    connect(&socket_, &QTcpSocket::connected, this, &ExchangeClient::onConnected);
    connect(&socket_, &QTcpSocket::readyRead, this, &ExchangeClient::onReadyRead);
    connect(&socket_, &QTcpSocket::disconnected, this,
            [this] { lost(QStringLiteral("a central encerrou a conexão")); });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] { lost(socket_.errorString()); });
}

ExchangeClient::~ExchangeClient() {
    // The socket closes after the timers are gone: nothing may answer its last signals.
    disconnect(&socket_, nullptr, this, nullptr);
}

void ExchangeClient::setTimings(int firstRetry, int maxRetry, int connectTimeout, int keepAlive) {
    // Also restarts the waits from the first one: with 1000 and 5000 they run 1000, 2000, 4000,
    // then 5000 ms each time.
    backoff_.setRange(firstRetry, maxRetry);
    connectTimeout_.setInterval(connectTimeout);
    listTimeout_.setInterval(connectTimeout);
    silence_.setInterval(keepAlive);
}

QString ExchangeClient::where() const {
    return settings_.host + u':' + QString::number(settings_.port);
}

void ExchangeClient::start() {
    connectNow();
}

void ExchangeClient::connectNow() {
    // Leaves a connection already under way or established untouched.
    if (state_ != State::Down) return;
    state_ = State::Connecting;
    // A connection may have been cut in the middle of a line or a packet; what was left of it must
    // not run into the first lines of the new one.
    lines_.reset();
    message_.clear();
    firstLine_ = true;
    inPacket_ = false;
    badMessage_ = false;
    emit status(QStringLiteral("Central telefônica: conectando a %1…").arg(where()));
    connectTimeout_.start();
    socket_.connectToHost(settings_.host, settings_.port);
}

void ExchangeClient::onConnected() {
    // A late signal from an attempt already given up must not start a login.
    if (state_ != State::Connecting) return;
    state_ = State::Challenged;
    send({{QStringLiteral("Action"), QStringLiteral("Challenge")},
          {QStringLiteral("ActionID"), kChallengeId},
          {QStringLiteral("AuthType"), QStringLiteral("MD5")}});
}

void ExchangeClient::onReadyRead() {
    // Any data proves the far end is alive, not just the answer to the ping, so the wait for
    // silence begins again.
    pinged_ = false;
    if (silence_.isActive()) silence_.start();
    while (state_ != State::Down && socket_.bytesAvailable() > 0) {
        const QByteArray chunk = socket_.read(16384);
        for (const LineSplitter::Line& line : lines_.feed(chunk)) {
            onLine(line);
            if (state_ == State::Down) return;  // the login was refused: the rest is not read
        }
    }
}

void ExchangeClient::onLine(const LineSplitter::Line& line) {
    // The greeting is accepted only as the very first line of a connection; later the same text is
    // treated as noise.
    const bool first = std::exchange(firstLine_, false);
    if (line.overlong) {
        emit status(QStringLiteral("Central telefônica: linha longa demais ignorada"));
    } else if (first && line.text.startsWith("Asterisk Call Manager")) {
        return;  // the greeting
    } else if (line.text.isEmpty()) {
        // A blank line ends the packet. One with a bad line inside is dropped whole, since a field
        // may be missing or damaged; blank lines between packets do nothing.
        if (inPacket_ && !badMessage_) onMessage(message_);
        message_.clear();
        inPacket_ = badMessage_ = false;
        return;
    } else if (startsPacket(line.text)) {
        beginPacket(line.text);
        return;
    } else if (inPacket_ && isField(line.text)) {
        addField(line.text);
        return;
    } else {
        emit status(QStringLiteral("Central telefônica: linha inválida ignorada"));
    }
    // Noise, or a packet's first line with noise run into it (an overlong line keeps its end).
    if (const qsizetype start = packetStartIn(line.text); start >= 0)
        beginPacket(line.text.mid(start));
    else if (inPacket_)
        badMessage_ = true;
}

void ExchangeClient::beginPacket(const QByteArray& firstLine) {
    // The packet being read never ended: its blank line was lost, it may be cut short.
    if (inPacket_) emit status(QStringLiteral("Central telefônica: pacote incompleto ignorado"));
    message_.clear();
    inPacket_ = true;
    badMessage_ = false;
    addField(firstLine);
}

void ExchangeClient::addField(const QByteArray& text) {
    // Fields beyond the limit are ignored, which bounds the memory one packet can use; the packet
    // itself is still handled.
    if (message_.size() >= kMaxFields) return;
    const qsizetype colon = text.indexOf(':');
    const QString key = QString::fromUtf8(text.left(colon)).trimmed().toLower();
    // Only the first colon separates key from value, so a value may contain colons itself. A
    // repeated key keeps its last value.
    message_.insert(key, QString::fromUtf8(text.mid(colon + 1)).trimmed());
}

void ExchangeClient::onMessage(const AmiMessage& message) {
    if (message.contains(QStringLiteral("response"))) {
        onResponse(message);
        return;
    }
    // Events that arrive before the login is accepted are not calls to follow yet.
    if (state_ != State::Ready) return;
    // The ActionID tells the answers to the channel list from the exchange's ordinary events,
    // which go on being handled while the list comes.
    if (listing_ && message.value(QStringLiteral("actionid")) == kChannelsId) {
        onCallList(message);
        return;
    }
    for (const CallEvent& event : calls_.take(message)) emit call(event);
}

void ExchangeClient::onResponse(const AmiMessage& message) {
    const QString id = message.value(QStringLiteral("actionid"));
    const bool success =
        message.value(QStringLiteral("response")).compare(QStringLiteral("Success"), Qt::CaseInsensitive) ==
        0;
    // Both the state and the ActionID must match, so a stray or repeated response cannot move the
    // login forward.
    if (state_ == State::Challenged && id == kChallengeId) {
        const QString challenge = message.value(QStringLiteral("challenge"));
        if (!success || challenge.isEmpty()) {
            lost(QStringLiteral("a central não aceitou o login por desafio MD5"));
            return;
        }
        // The answer is the hex MD5 of the challenge followed by the secret; the secret itself is
        // not sent.
        const QByteArray key =
            QCryptographicHash::hash((challenge + settings_.secret).toUtf8(), QCryptographicHash::Md5)
                .toHex();
        state_ = State::LoggingIn;
        send({{QStringLiteral("Action"), QStringLiteral("Login")},
              {QStringLiteral("ActionID"), kLoginId},
              {QStringLiteral("AuthType"), QStringLiteral("MD5")},
              {QStringLiteral("Username"), settings_.user},
              {QStringLiteral("Key"), QString::fromLatin1(key)},
              {QStringLiteral("Events"), QStringLiteral("call,agent")}});
    } else if (state_ == State::LoggingIn && id == kLoginId) {
        if (!success) {
            lost(QStringLiteral("a central recusou o usuário %1").arg(settings_.user));
            return;
        }
        state_ = State::Ready;
        connectTimeout_.stop();
        // The waits shorten again only after an accepted login. An exchange that takes the
        // connection but refuses the user is therefore retried at growing intervals.
        backoff_.reset();
        silence_.start();
        emit status(QStringLiteral("Central telefônica conectada (%1)").arg(where()));
        // Nothing is followed at the first login, so the list is asked for only after a
        // reconnection with calls left over.
        if (calls_.tracked() > 0) askForCallsInProgress();
    } else if (state_ == State::Ready && id == kChannelsId && listing_ && !success) {
        callsInProgressUnknown(message.value(QStringLiteral("message"), QStringLiteral("recusado")));
    }
}

void ExchangeClient::askForCallsInProgress() {
    // The calls followed before the connection was lost may have ended meanwhile, unseen. Only
    // those are judged: a call that rings while the list comes is not in it.
    asked_ = calls_.trackedIds();
    inProgress_.clear();
    listing_ = true;
    listTimeout_.start();
    send({{QStringLiteral("Action"), QStringLiteral("CoreShowChannels")},
          {QStringLiteral("ActionID"), kChannelsId}});
}

void ExchangeClient::onCallList(const AmiMessage& message) {
    const QString event = message.value(QStringLiteral("event")).toLower();
    if (event == QLatin1String("coreshowchannel")) {
        // Only the calls asked about are kept: a busy exchange lists every channel it has.
        const QString id = message.value(QStringLiteral("uniqueid"));
        if (asked_.contains(id)) inProgress_.insert(id, message);
    } else if (event == QLatin1String("coreshowchannelscomplete")) {
        // The listing is closed before any call is emitted, so neither the timeout nor a late
        // refusal can also mark these calls Unknown.
        listing_ = false;
        listTimeout_.stop();
        const QVector<CallEvent> events = calls_.reconcile(asked_, inProgress_);
        inProgress_.clear();
        for (const CallEvent& e : events) emit call(e);
    }
}

void ExchangeClient::callsInProgressUnknown(const QString& reason) {
    // Reached by timeout or by refusal; whichever comes second finds the listing closed and does
    // nothing.
    if (!listing_) return;
    listing_ = false;
    listTimeout_.stop();
    inProgress_.clear();
    emit status(QStringLiteral("Central telefônica conectada (%1), sem a lista das chamadas em curso: %2")
                    .arg(where(), reason));
    // The calls stay followed, so a later hangup or answer still corrects what is shown.
    for (const CallEvent& e : calls_.unknown(asked_)) emit call(e);
}

void ExchangeClient::onSilence() {
    // A connection whose far end vanished without closing it says nothing: ask, then give up.
    if (pinged_) {
        lost(QStringLiteral("a central parou de responder"));
        return;
    }
    // Cleared by the next data received; if it is still set when the timer fires again, the
    // connection is taken as lost.
    pinged_ = true;
    send({{QStringLiteral("Action"), QStringLiteral("Ping")}, {QStringLiteral("ActionID"), kPingId}});
}

void ExchangeClient::send(const QList<std::pair<QString, QString>>& fields) {
    QByteArray text;
    for (const auto& [key, value] : fields) text += key.toUtf8() + ": " + value.toUtf8() + "\r\n";
    // The extra line end makes the blank line that closes a packet.
    socket_.write(text + "\r\n");
}

void ExchangeClient::lost(const QString& reason) {
    // One failure can raise several signals, such as an error and then a disconnection; only the
    // first sets a retry and uses up a step of the growing wait.
    if (state_ == State::Down) return;
    state_ = State::Down;
    connectTimeout_.stop();
    silence_.stop();
    pinged_ = false;
    listing_ = false;  // asked again after the next login
    listTimeout_.stop();
    const int delay = backoff_.next();
    retry_.start(delay);
    emit status(QStringLiteral("Central telefônica desconectada: %1. Nova tentativa em %2 s")
                    .arg(reason, seconds(delay)));
    socket_.abort();  // its disconnected signal finds the client already down
}

}  // namespace callerid
