#pragma once
// The callers waiting while the operator takes another call, oldest first: number, name if
// registered, time waiting. A caller who hung up before being taken stays, marked, for calling
// back.
#include <QAbstractListModel>
#include <QDateTime>
#include <QVector>

#include "callerid/CallerNumber.h"

namespace callerid {

struct WaitingCall {
    QString id;
    CallerNumber number;
    bool typable = false;  // a customer key the telephone box takes
    QString name;          // the registered customer's
    QString note;          // shown when there is no name: why it is not typed, or "não cadastrado"
    QDateTime arrived;
    QDateTime hungUp;  // null while the caller waits
    bool answered = false;
};

class CallQueueModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Role { NumberRole = Qt::UserRole + 1, NameRole, HungUpRole, WaitingSecondsRole };
    static constexpr int kMaxCalls = 50;  // beyond it the oldest hung-up call goes, else the oldest

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const WaitingCall& at(int row) const { return calls_.at(row); }
    int indexOf(const QString& id) const;  // -1 when absent
    void add(const WaitingCall& call);
    WaitingCall takeAt(int row);
    void markAnswered(int row);
    void markHungUp(int row, const QDateTime& when);
    // The waiting times move on: the views repaint.
    void refreshTimes();

  private:
    QVector<WaitingCall> calls_;
};

// "0:42", "12:05", "1:02:09".
QString waitingText(qint64 seconds);

}  // namespace callerid
