#pragma once
// The callers waiting while the operator takes another call, oldest first: number, name if
// registered, time waiting. A caller who hung up before being taken stays, marked, for calling
// back; one answered at another seat stays, marked and no longer counting, until the call ends.
#include <QAbstractListModel>
#include <QDateTime>
#include <QVector>

#include "callerid/CallerNumber.h"

namespace callerid {

enum class CallState {
    Waiting,
    Answered,  // by someone, maybe at another seat: nobody else should take it
    HungUp,    // before being taken: for calling back
    Dropped,   // ended while the exchange was out of reach: maybe for calling back
    Unknown,   // the exchange, back, could not say whether it goes on
};

struct WaitingCall {
    QString id;
    CallerNumber number;
    bool typable = false;  // a customer key the telephone box takes
    QString name;          // the registered customer's
    QString note;          // shown when there is no name: why it is not typed, or "não cadastrado"
    QDateTime arrived;
    CallState state = CallState::Waiting;
    QDateTime since;  // when it stopped waiting; its waiting time ends there
    bool ended() const { return state == CallState::HungUp || state == CallState::Dropped; }
};

class CallQueueModel : public QAbstractListModel {
    Q_OBJECT
  public:
    // HungUpRole: the caller is no longer on the line (hung up or dropped). StateRole: CallState.
    enum Role { NumberRole = Qt::UserRole + 1, NameRole, HungUpRole, WaitingSecondsRole, StateRole };
    // Beyond it the oldest answered call goes, else the oldest ended one, else the oldest.
    static constexpr int kMaxCalls = 50;

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const WaitingCall& at(int row) const { return calls_.at(row); }
    int indexOf(const QString& id) const;  // -1 when absent
    // The caller to take when none is chosen: the oldest nobody answered; -1 when none.
    int nextToTake() const;
    void add(const WaitingCall& call);
    WaitingCall takeAt(int row);
    void setState(int row, CallState state, const QDateTime& since);
    // The waiting times move on: the views repaint.
    void refreshTimes();

  private:
    QVector<WaitingCall> calls_;
};

// "0:42", "12:05", "1:02:09".
QString waitingText(qint64 seconds);

}  // namespace callerid
