#pragma once
// The small list of waiting callers beside the radio list, with the caller-ID status under it.
// Enter on the list or a double-click takes a caller (with none chosen, Enter takes the oldest
// that nobody answered); Delete removes one already dealt with.
#include <QWidget>

class QLabel;
class QListView;
class QTimer;

namespace callerid {

class CallQueueModel;

class CallQueueWidget : public QWidget {
    Q_OBJECT
  public:
    explicit CallQueueWidget(CallQueueModel* model, QWidget* parent = nullptr);
    QListView* list() const { return list_; }
    QLabel* statusLabel() const { return status_; }
    void setStatus(const QString& text);
    // The waiting times on the list move on once a second while someone waits.
    QTimer* clock() const { return clock_; }

  signals:
    void takeRequested(int row);  // the current caller, or the oldest not answered when none is chosen
    void removeRequested(int row);

  private:
    int chosenRow() const;
    CallQueueModel* model_;
    QListView* list_;
    QLabel* status_;
    QTimer* clock_;
};

}  // namespace callerid
