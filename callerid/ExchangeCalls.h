#pragma once
// Which Asterisk Manager events are calls to the switchboard, and what they say about them: a
// call rings on one of the switchboard's lines (a channel whose name begins with the configured
// prefix) or joins its queue, is answered, is abandoned or hung up.
#include <QHash>
#include <QStringList>
#include <QVector>

#include "callerid/CallerIdSource.h"

namespace callerid {

// One manager message: its fields by lower-cased name.
using AmiMessage = QHash<QString, QString>;

class ExchangeCalls {
  public:
    // queue not empty: the queue's events are followed and channels are not.
    ExchangeCalls(QString channelPrefix, QString queue);

    QVector<CallEvent> take(const AmiMessage& message);
    int tracked() const { return int(order_.size()); }
    const QStringList& trackedIds() const { return order_; }

    // After a reconnection, the calls asked about against the exchange's calls in progress (its
    // CoreShowChannel events by Uniqueid): one it no longer has is Gone and forgotten; on the
    // lines, one now Up was answered meanwhile (a queue's caller is Up while it waits).
    QVector<CallEvent> reconcile(const QStringList& asked, const QHash<QString, AmiMessage>& inProgress);
    // The exchange could not say: the calls asked about are Unknown, and still followed.
    QVector<CallEvent> unknown(const QStringList& asked) const;

    static constexpr int kMaxTracked = 512;  // calls whose end never came are forgotten, oldest first

  private:
    struct Call {
        QString number;
        bool answered = false;
    };
    QVector<CallEvent> fromQueue(const QString& event, const QString& id, const AmiMessage& m);
    QVector<CallEvent> fromChannel(const QString& event, const QString& id, const AmiMessage& m);
    CallEvent track(const QString& id, const AmiMessage& m);
    CallEvent forget(const QString& id);
    CallEvent answer(const QString& id);

    QString channelPrefix_;
    QString queue_;
    QHash<QString, Call> calls_;
    QStringList order_;  // ids, oldest first
};

}  // namespace callerid
