/*
 * Keeps the calls in one vector sorted by arrival and presents each as a row: text, tooltip,
 * colour and font are worked out from the call's state whenever a view asks. Rows come in through
 * add, change state through setState and leave through takeAt, and each of these tells the
 * attached views. Nothing here runs a clock: waiting times move on screen only when refreshTimes
 * is called. Rows shift as calls come and go, so a row number holds only until the next add or
 * takeAt; the id, through indexOf, finds the call again.
 */
#include "callerid/CallQueueModel.h"

#include <QColor>
#include <QFont>

#include "data/Clock.h"

namespace callerid {

// Negative waits count as zero, as when the clock is set back. Hours appear only from 3600 seconds
// on: 3729 gives 3729 / 3600 = 1, 62 % 60 = 2 and 3729 % 60 = 9, so "1:02:09".
QString waitingText(qint64 seconds) {
    seconds = qMax<qint64>(0, seconds);
    const QChar zero(u'0');
    if (seconds < 3600) return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, zero);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, zero)
        .arg(seconds % 60, 2, 10, zero);
}

// A list has no rows below its rows, hence 0 for any valid parent.
int CallQueueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(calls_.size());
}

namespace {

QString hhmm(const QDateTime& when) {
    return when.toString(QStringLiteral("HH:mm"));
}

// Where the waiting time stands on the list: how long, or what became of the call.
QString whenText(const WaitingCall& call, qint64 waited) {
    switch (call.state) {
        case CallState::Waiting:
            return waitingText(waited);
        case CallState::Answered:
            return QStringLiteral("atendida %1").arg(hhmm(call.since));
        case CallState::HungUp:
            return QStringLiteral("desligou %1").arg(hhmm(call.since));
        case CallState::Dropped:
            return QStringLiteral("encerrada");
        case CallState::Unknown:
            return QStringLiteral("situação desconhecida");
    }
    return {};
}

QString toolTip(const WaitingCall& call) {
    const QString rang =
        QStringLiteral("Chamou às %1").arg(call.arrived.toString(QStringLiteral("HH:mm:ss")));
    const QString since = call.since.toString(QStringLiteral("HH:mm:ss"));
    switch (call.state) {
        case CallState::Waiting:
            return rang;
        case CallState::Answered:
            return rang + QStringLiteral("; atendida às %1").arg(since);
        case CallState::HungUp:
            return rang + QStringLiteral("; desligou às %1").arg(since);
        case CallState::Dropped:
            return rang + QStringLiteral("; encerrada enquanto a central estava desconectada");
        case CallState::Unknown:
            return rang + QStringLiteral("; a central não informou se a chamada continua");
    }
    return rang;
}

}  // namespace

QVariant CallQueueModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= calls_.size()) return {};
    const WaitingCall& call = calls_.at(index.row());
    // A waiting call is measured up to now, any other up to the moment its state changed, so its
    // time stands still: arrived 10:00:00 and since 10:00:42 gives 42 however late it is asked.
    const qint64 waited =
        call.arrived.secsTo(call.state == CallState::Waiting ? appclock::now() : call.since);
    switch (role) {
        case Qt::DisplayRole: {
            // The note fills the second line only when there is no name; with neither, the row is
            // a single line.
            const QString second = call.name.isEmpty() ? call.note : call.name;
            return call.number.display + QStringLiteral("   ") + whenText(call, waited) +
                   (second.isEmpty() ? QString() : u'\n' + second);
        }
        case Qt::ToolTipRole:
            return toolTip(call);
        case Qt::ForegroundRole:
            if (call.ended()) return QColor(0x8b, 0, 0);
            if (call.state == CallState::Answered) return QColor(0x80, 0x80, 0x80);
            return {};
        case Qt::FontRole:
            if (call.ended()) {
                QFont font;
                font.setItalic(true);
                return font;
            }
            return {};
        case NumberRole:
            return call.number.display;
        case NameRole:
            return call.name;
        case HungUpRole:
            return call.ended();
        case WaitingSecondsRole:
            return waited;
        case StateRole:
            return int(call.state);
        default:
            return {};
    }
}

int CallQueueModel::indexOf(const QString& id) const {
    for (int row = 0; row < calls_.size(); ++row)
        if (calls_[row].id == id) return row;
    return -1;
}

// Only answered calls are passed over. Ended ones still count, since they may be called back: with
// Answered, HungUp, Waiting the result is row 1.
int CallQueueModel::nextToTake() const {
    for (int row = 0; row < calls_.size(); ++row)
        if (calls_[row].state != CallState::Answered) return row;
    return -1;
}

// A full list loses one row before the new one goes in, so it never exceeds kMaxCalls. Waiting and
// Unknown calls match neither search and go only by the fallback to row 0, the oldest because of
// the sorting.
void CallQueueModel::add(const WaitingCall& call) {
    if (calls_.size() >= kMaxCalls) {
        // What nobody needs goes first: answered, then ended (only a call back is left of those).
        auto oldest = [this](auto test) {
            for (int row = 0; row < calls_.size(); ++row)
                if (test(calls_[row])) return row;
            return -1;
        };
        int drop = oldest([](const WaitingCall& c) { return c.state == CallState::Answered; });
        if (drop < 0) drop = oldest([](const WaitingCall& c) { return c.ended(); });
        takeAt(qMax(drop, 0));
    }
    // Oldest first: a call announced again keeps its place by its arrival.
    int row = int(calls_.size());
    while (row > 0 && calls_[row - 1].arrived > call.arrived) --row;
    // The row is final only here, after any drop. Equal arrivals keep their order of insertion:
    // 10:02 added to 10:00, 10:02, 10:05 passes 10:05 alone and lands in row 2.
    beginInsertRows({}, row, row);
    calls_.insert(row, call);
    endInsertRows();
}

// The row must exist; it is not checked. The call is returned by value, so it outlives its row.
WaitingCall CallQueueModel::takeAt(int row) {
    beginRemoveRows({}, row, row);
    WaitingCall call = calls_.takeAt(row);
    endRemoveRows();
    return call;
}

void CallQueueModel::setState(int row, CallState state, const QDateTime& since) {
    calls_[row].state = state;
    calls_[row].since = since;
    // No roles are named, which tells views that all may have changed: text, tooltip, colour and
    // font depend on the state. The arrival is untouched, so the order holds.
    emit dataChanged(index(row), index(row));
}

void CallQueueModel::refreshTimes() {
    // With no calls the last index would be row -1, which is not valid.
    if (calls_.isEmpty()) return;
    emit dataChanged(index(0), index(int(calls_.size()) - 1), {Qt::DisplayRole, WaitingSecondsRole});
}

}  // namespace callerid
