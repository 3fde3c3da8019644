/*
 * Keeps one manager connection going, with state_ deciding what is accepted at each moment. Bytes
 * pass from the socket through lines_ into message_, and a blank line hands the finished message
 * to onMessage(). Responses drive the login from challenge to Ready; other messages go to calls_
 * and leave as call signals, but only once Ready. Errors, timeouts and refusals meet in lost(),
 * which arms retry_ to run connectNow() again.
 */
#include "callerid/ExchangeClient.h"

#include <QCryptographicHash>
#include <utility>

namespace callerid {

namespace {

// Sent as ActionID so that onResponse() can tell the answers apart. The ping's answer is not
// looked up: whatever bytes arrive clear pinged_.
const QString kChallengeId = QStringLiteral("zelvora-challenge");
const QString kLoginId = QStringLiteral("zelvora-login");
const QString kPingId = QStringLiteral("zelvora-ping");

// Rounds up, so a short wait is not shown as 0: 1 ms gives 1, 1000 gives 1 and 1001 gives 2.
QString seconds(int ms) {
    return QString::number((ms + 999) / 1000);
}

}  // namespace

// calls_ reads settings_ rather than the parameter, which has been moved from by then; this needs
// settings_ to be declared before calls_.
ExchangeClient::ExchangeClient(ExchangeSettings settings, QObject* parent)
    : CallerIdSource(parent),
      settings_(std::move(settings)),
      calls_(settings_.channelPrefix, settings_.queue) {
    retry_.setSingleShot(true);
    connectTimeout_.setSingleShot(true);
    connectTimeout_.setInterval(10000);
    // Not single-shot, unlike the other two: the second timeout, which gives the connection up,
    // comes without a restart.
    silence_.setInterval(30000);
    connect(&retry_, &QTimer::timeout, this, &ExchangeClient::connectNow);
    connect(&connectTimeout_, &QTimer::timeout, this,
            [this] { lost(QStringLiteral("a central não respondeu a tempo")); });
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
    backoff_.setRange(firstRetry, maxRetry);
    connectTimeout_.setInterval(connectTimeout);
    silence_.setInterval(keepAlive);
}

QString ExchangeClient::where() const {
    return settings_.host + u':' + QString::number(settings_.port);
}

void ExchangeClient::start() {
    connectNow();
}

// Does nothing unless Down, so a second start() cannot disturb a running connection. The parsing
// state is cleared because half a line or message left by the last connection would be joined to
// the first bytes of this one.
void ExchangeClient::connectNow() {
    if (state_ != State::Down) return;
    state_ = State::Connecting;
    lines_.reset();
    message_.clear();
    firstLine_ = true;
    badMessage_ = false;
    emit status(QStringLiteral("Central telefônica: conectando a %1…").arg(where()));
    // Runs on through challenge and login and is stopped only at Ready, so an exchange that
    // accepts the connection but never answers is given up too.
    connectTimeout_.start();
    socket_.connectToHost(settings_.host, settings_.port);
}

void ExchangeClient::onConnected() {
    if (state_ != State::Connecting) return;
    state_ = State::Challenged;
    send({{QStringLiteral("Action"), QStringLiteral("Challenge")},
          {QStringLiteral("ActionID"), kChallengeId},
          {QStringLiteral("AuthType"), QStringLiteral("MD5")}});
}

void ExchangeClient::onReadyRead() {
    pinged_ = false;
    // Started only at Ready; before that connectTimeout_ does the watching. Restarting it measures
    // the silence from the last bytes received.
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
    const bool first = std::exchange(firstLine_, false);
    // One bad line spoils its whole message: the remaining fields are still collected, but the
    // blank line throws them away instead of delivering a message with a gap.
    if (line.overlong) {
        badMessage_ = true;
        emit status(QStringLiteral("Central telefônica: linha longa demais ignorada"));
        return;
    }
    // Without this, a greeting that has no colon would be marked invalid below and spoil the
    // message that follows it.
    if (first && line.text.startsWith("Asterisk Call Manager")) return;  // the greeting
    if (line.text.isEmpty()) {
        if (!message_.isEmpty() && !badMessage_) onMessage(message_);
        message_.clear();
        badMessage_ = false;
        return;
    }
    const qsizetype colon = line.text.indexOf(':');
    if (colon <= 0) {
        badMessage_ = true;
        emit status(QStringLiteral("Central telefônica: linha inválida ignorada"));
        return;
    }
    // Beyond 256 different names further lines are ignored, and the message is still delivered
    // with the fields it has.
    if (message_.size() >= kMaxFields) return;
    // Only the first colon separates, so a value may hold more of them: "Channel: SIP/a:b" gives
    // "channel" and "SIP/a:b". A name that repeats keeps its last value.
    const QString key = QString::fromUtf8(line.text.left(colon)).trimmed().toLower();
    message_.insert(key, QString::fromUtf8(line.text.mid(colon + 1)).trimmed());
}

void ExchangeClient::onMessage(const AmiMessage& message) {
    if (message.contains(QStringLiteral("response"))) {
        onResponse(message);
        return;
    }
    if (state_ != State::Ready) return;
    for (const CallEvent& event : calls_.take(message)) emit call(event);
}

void ExchangeClient::onResponse(const AmiMessage& message) {
    const QString id = message.value(QStringLiteral("actionid"));
    const bool success =
        message.value(QStringLiteral("response")).compare(QStringLiteral("Success"), Qt::CaseInsensitive) ==
        0;
    // State and id must both match, so a late or repeated answer cannot move the login on.
    if (state_ == State::Challenged && id == kChallengeId) {
        const QString challenge = message.value(QStringLiteral("challenge"));
        if (!success || challenge.isEmpty()) {
            lost(QStringLiteral("a central não aceitou o login por desafio MD5"));
            return;
        }
        // The hash covers the challenge followed by the secret, in that order, and is sent as
        // hexadecimal text.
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
        // Reset after the login and not on connecting, so an exchange that keeps refusing the user
        // does not start the delays over each time.
        backoff_.reset();
        silence_.start();
        emit status(QStringLiteral("Central telefônica conectada (%1)").arg(where()));
    }
}

void ExchangeClient::onSilence() {
    // A connection whose far end vanished without closing it says nothing: ask, then give up.
    if (pinged_) {
        lost(QStringLiteral("a central parou de responder"));
        return;
    }
    // With the 30000 ms interval, bytes last seen at 0 s mean a ping at 30 s and a lost connection
    // at 60 s, unless something arrives in between.
    pinged_ = true;
    send({{QStringLiteral("Action"), QStringLiteral("Ping")}, {QStringLiteral("ActionID"), kPingId}});
}

// Each field ends in CR LF, and the extra CR LF makes the blank line that ends the action.
void ExchangeClient::send(const QList<std::pair<QString, QString>>& fields) {
    QByteArray text;
    for (const auto& [key, value] : fields) text += key.toUtf8() + ": " + value.toUtf8() + "\r\n";
    socket_.write(text + "\r\n");
}

// Several signals may report the same failure; the first sets Down and the others return here, so
// one failure takes one back-off step and starts one retry.
void ExchangeClient::lost(const QString& reason) {
    if (state_ == State::Down) return;
    state_ = State::Down;
    connectTimeout_.stop();
    silence_.stop();
    pinged_ = false;
    const int delay = backoff_.next();
    retry_.start(delay);
    emit status(QStringLiteral("Central telefônica desconectada: %1. Nova tentativa em %2 s")
                    .arg(reason, seconds(delay)));
    socket_.abort();  // its disconnected signal finds the client already down
}

}  // namespace callerid
