#pragma once
// Where ringing numbers come from: the office's telephone exchange or a caller-ID device on a
// serial port. A source works on the event loop, never waits, and retries by itself.
#include <QObject>
#include <QString>

namespace callerid {

struct CallEvent {
    // Gone: the call ended while the source was not listening (when, and whether someone had
    // answered it, is not known). Unknown: the source can no longer tell whether it goes on.
    enum Kind { Ringing, Answered, Ended, Gone, Unknown };
    Kind kind = Ringing;
    QString id;      // the same for every event of one call
    QString number;  // Ringing: as received (may be empty or a "withheld" marker)
    QString name;    // Ringing: the name the network gave, if any
};

class CallerIdSource : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    virtual void start() = 0;

  signals:
    // A call rang, was answered somewhere, ended, went unseen or became unknown. Ringing may
    // come again for the same call when its number becomes known later.
    void call(const callerid::CallEvent& event);
    // The source's condition in the operator's words (connected, lost, retrying, a bad line).
    void status(const QString& text);
};

// Waits between attempts that double from first to at most max.
class Backoff {
  public:
    Backoff(int firstMs, int maxMs) : first_(firstMs), max_(maxMs), next_(firstMs) {}
    int next() {
        const int delay = next_;
        next_ = qMin(next_ * 2, max_);
        return delay;
    }
    void reset() { next_ = first_; }
    void setRange(int firstMs, int maxMs) {
        first_ = next_ = firstMs;
        max_ = maxMs;
    }

  private:
    int first_, max_, next_;
};

}  // namespace callerid
