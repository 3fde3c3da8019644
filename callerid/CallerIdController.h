#pragma once
// Decides what a ringing number does: between calls it is typed into the telephone box, so the
// caller's lookup runs at once; while the operator is on another call it waits in the list
// beside the radio list, with the registered name; a number the lookup cannot use (another area,
// withheld, longer than the box) is only shown. Taking a waiting caller types the number. A
// waiting caller answered somewhere, gone or of unknown fate is marked as such.
#include <QObject>
#include <QStringList>
#include <memory>

#include "callerid/CallQueueModel.h"
#include "callerid/CallerIdSettings.h"
#include "callerid/CallerIdSource.h"

class QBoxLayout;
class QWidget;

namespace callerid {

class CallDesk;
class CallQueueWidget;

class CallerIdController : public QObject {
    Q_OBJECT
  public:
    // Starts the source the settings name, unless they have a problem (then it is the status).
    CallerIdController(const CallerIdSettings& settings, CallDesk& desk, QObject* parent = nullptr);
    // With a source of the caller's own (tests); started at once.
    CallerIdController(std::unique_ptr<CallerIdSource> source, NumberRules rules, CallDesk& desk,
                       QObject* parent = nullptr);
    ~CallerIdController() override;

    CallQueueModel& queue() { return queue_; }
    CallerIdSource* source() const { return source_.get(); }
    const QString& status() const { return status_; }
    // The waiting list shows the queue and the status, and asks for calls to be taken.
    void attach(CallQueueWidget* widget);

    // Takes a waiting caller: a usable number is typed, any other only leaves the list.
    void take(int row);
    void remove(int row);

  signals:
    void statusChanged(const QString& text);

  private:
    void begin();
    void onCall(const callerid::CallEvent& event);
    void ring(const CallEvent& event);
    void answered(const QString& id);
    void end(const QString& id, CallState how);
    bool fits(const CallerNumber& number) const;
    QString nameOf(const QString& telephone);
    void type(const QString& id, const QString& telephone);
    void setStatus(const QString& text);

    std::unique_ptr<CallerIdSource> source_;
    NumberRules rules_;
    CallDesk& desk_;
    CallQueueModel queue_;
    QStringList typed_;  // calls already in the telephone box, newest last
    QString status_;
};

// Caller ID for the main window when its settings file has a [CallerID] section: the waiting
// list goes into `beside` and the controller lives as long as the window. nullptr without it.
CallerIdController* startCallerId(QWidget& window, CallDesk& desk, QBoxLayout* beside,
                                  const QString& settingsFile = settingsFileInUse());

}  // namespace callerid
