#pragma once
// The office's telephone exchange through the Asterisk Manager Interface: logs in (the secret
// goes as an MD5 answer to the exchange's challenge, never in the clear), follows the calls of
// the switchboard's lines or queue, notices a silent or dropped connection and reconnects with
// back-off, then asks which of the calls it followed are still in progress. Noise on the line
// costs only itself: reading starts again at the next packet. Everything runs on the event loop.
#include <QTcpSocket>
#include <QTimer>

#include "callerid/CallerIdSettings.h"
#include "callerid/CallerIdSource.h"
#include "callerid/ExchangeCalls.h"
#include "callerid/LineSplitter.h"

namespace callerid {

class ExchangeClient : public CallerIdSource {
    Q_OBJECT
  public:
    explicit ExchangeClient(ExchangeSettings settings, QObject* parent = nullptr);
    ~ExchangeClient() override;
    void start() override;
    bool isLoggedIn() const { return state_ == State::Ready; }

    // Waits, in milliseconds: between attempts (doubling), for a connection and its login (and
    // for the list of calls in progress), and of silence before a Ping (twice that without an
    // answer counts as a lost connection).
    void setTimings(int firstRetry, int maxRetry, int connectTimeout, int keepAlive);

    static constexpr int kMaxLine = 4096;
    static constexpr int kMaxFields = 256;

  private:
    enum class State { Down, Connecting, Challenged, LoggingIn, Ready };

    void connectNow();
    void onConnected();
    void onReadyRead();
    void onLine(const LineSplitter::Line& line);
    void beginPacket(const QByteArray& firstLine);
    void addField(const QByteArray& text);
    void onMessage(const AmiMessage& message);
    void onResponse(const AmiMessage& message);
    void askForCallsInProgress();
    void onCallList(const AmiMessage& message);
    void callsInProgressUnknown(const QString& reason);
    void onSilence();
    void send(const QList<std::pair<QString, QString>>& fields);
    void lost(const QString& reason);
    QString where() const;

    ExchangeSettings settings_;
    QTcpSocket socket_;
    LineSplitter lines_{kMaxLine};
    ExchangeCalls calls_;
    AmiMessage message_;
    bool firstLine_ = true;
    bool inPacket_ = false;    // between a packet's first line and the blank line that ends it
    bool badMessage_ = false;  // the packet being read holds a bad line: it is not used
    QStringList asked_;        // the calls followed when the exchange was asked which go on
    QHash<QString, AmiMessage> inProgress_;
    bool listing_ = false;
    bool pinged_ = false;
    State state_ = State::Down;
    Backoff backoff_{1000, 30000};
    QTimer retry_;
    QTimer connectTimeout_;
    QTimer listTimeout_;
    QTimer silence_;
};

}  // namespace callerid
