/*
 * Keeps the calls in one vector sorted by arrival and serves them to Qt views. Calls come in
 * through add, leave through takeAt and are changed in place by the two mark methods. Those that
 * take a row index the vector without a check, so the caller gets the row from indexOf and tests
 * for -1 first. Texts are built on request in data, so a shown time moves only when a view asks
 * again.
 */
#include "callerid/CallQueueModel.h"

#include <QColor>
#include <QFont>

#include "data/Clock.h"

namespace callerid {

// A negative span, as after the clock is set back, counts as 0. For 3729 seconds, 3729 / 3600 = 1,
// 62 % 60 = 2 and 3729 % 60 = 9 give "1:02:09".
QString waitingText(qint64 seconds) {
    seconds = qMax<qint64>(0, seconds);
    const QChar zero(u'0');
    if (seconds < 3600) return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, zero);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, zero)
        .arg(seconds % 60, 2, 10, zero);
}

int CallQueueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(calls_.size());
}

QVariant CallQueueModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= calls_.size()) return {};
    const WaitingCall& call = calls_.at(index.row());
    // The wait stops growing at the hang-up; until then it is measured up to now at every request.
    const qint64 waited = call.arrived.secsTo(call.hungUp.isNull() ? appclock::now() : call.hungUp);
    switch (role) {
        case Qt::DisplayRole: {
            const QString when =
                call.hungUp.isNull()
                    ? waitingText(waited)
                    : QStringLiteral("desligou %1").arg(call.hungUp.toString(QStringLiteral("HH:mm")));
            const QString second = call.name.isEmpty() ? call.note : call.name;
            return call.number.display + QStringLiteral("   ") + when +
                   (second.isEmpty() ? QString() : u'\n' + second);
        }
        case Qt::ToolTipRole:
            return QStringLiteral("Chamou às %1").arg(call.arrived.toString(QStringLiteral("HH:mm:ss")));
        case Qt::ForegroundRole:
            if (!call.hungUp.isNull()) return QColor(0x8b, 0, 0);
            return {};
        case Qt::FontRole:
            if (!call.hungUp.isNull()) {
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
            return !call.hungUp.isNull();
        case WaitingSecondsRole:
            return waited;
        default:
            return {};
    }
}

int CallQueueModel::indexOf(const QString& id) const {
    for (int row = 0; row < calls_.size(); ++row)
        if (calls_[row].id == id) return row;
    return -1;
}

void CallQueueModel::add(const WaitingCall& call) {
    if (calls_.size() >= kMaxCalls) {
        // Row 0 stands when nobody has hung up. The rows are sorted, so the first hung-up one
        // found is the oldest.
        int drop = 0;
        for (int row = 0; row < calls_.size(); ++row)
            if (!calls_[row].hungUp.isNull()) {
                drop = row;
                break;
            }
        takeAt(drop);
    }
    // Oldest first: a call announced again keeps its place by its arrival.
    int row = int(calls_.size());
    while (row > 0 && calls_[row - 1].arrived > call.arrived) --row;
    // The walk back from the end stops at an equal arrival, so calls of the same instant stay in
    // the order they were added.
    beginInsertRows({}, row, row);
    calls_.insert(row, call);
    endInsertRows();
}

WaitingCall CallQueueModel::takeAt(int row) {
    beginRemoveRows({}, row, row);
    WaitingCall call = calls_.takeAt(row);
    endRemoveRows();
    return call;
}

void CallQueueModel::markAnswered(int row) {
    // No dataChanged is needed: data shows nothing of this flag.
    calls_[row].answered = true;
}

void CallQueueModel::markHungUp(int row, const QDateTime& when) {
    // A second end for the same call keeps the first hang-up time.
    if (!calls_[row].hungUp.isNull()) return;
    calls_[row].hungUp = when;
    emit dataChanged(index(row), index(row));
}

void CallQueueModel::refreshTimes() {
    // With no rows the last index below would be row -1.
    if (calls_.isEmpty()) return;
    emit dataChanged(index(0), index(int(calls_.size()) - 1), {Qt::DisplayRole, WaitingSecondsRole});
}

}  // namespace callerid
