#pragma once
// A caller-ID modem or "bina" device on a serial port, read with the POSIX terminal interface
// and a socket notifier on the event loop: the device is opened non-blocking in raw mode, its
// lines are parsed as they come, and a device that fails or goes away is opened again with
// back-off.
#include <QElapsedTimer>
#include <QTimer>

#include "callerid/CallerIdSettings.h"
#include "callerid/CallerIdSource.h"
#include "callerid/LineSplitter.h"
#include "callerid/SerialLines.h"

class QSocketNotifier;

namespace callerid {

class SerialReader : public CallerIdSource {
    Q_OBJECT
  public:
    explicit SerialReader(SerialSettings settings, QObject* parent = nullptr);
    ~SerialReader() override;
    void start() override;
    bool isOpen() const { return fd_ >= 0; }
    void setRetryDelays(int firstMs, int maxMs) { backoff_.setRange(firstMs, maxMs); }

    static constexpr int kMaxLine = 256;
    // A number sent again this soon (a device that repeats it at each ring) is the same call.
    static constexpr int kSameCallMs = 10000;

  private:
    void open();
    void close();
    void readAvailable();
    void onLine(const LineSplitter::Line& line);
    void lost(const QString& reason);

    SerialSettings settings_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    LineSplitter lines_;
    Backoff backoff_{1000, 30000};
    QTimer retry_;
    int calls_ = 0;
    QString lastNumber_;
    QElapsedTimer sinceLastNumber_;
};

}  // namespace callerid
