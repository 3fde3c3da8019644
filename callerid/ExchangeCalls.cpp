/*
 * Turns manager messages into call events and remembers the calls still followed, keyed by their
 * Uniqueid. The take method handles hangups itself and passes other events to the queue's rules or
 * the lines' rules, depending on whether a queue is configured. Every change to the followed calls
 * goes through track, answer and forget, which keep calls_ and order_ in step and return the event
 * to report. After a lost connection, reconcile or unknown settles the calls that were followed
 * before it.
 */
#include "callerid/ExchangeCalls.h"

namespace callerid {

namespace {

QString callerNumber(const AmiMessage& m) {
    // Asterisk 1.4's Join says CallerID; later versions CallerIDNum.
    const QString num = m.value(QStringLiteral("calleridnum"));
    return num.isEmpty() ? m.value(QStringLiteral("callerid")) : num;
}

QString callerName(const AmiMessage& m) {
    const QString name = m.value(QStringLiteral("calleridname"));
    return name.compare(QStringLiteral("<unknown>"), Qt::CaseInsensitive) == 0 ? QString() : name;
}

// Accepts the state as a number or as its description; either one is enough.
bool isUp(const AmiMessage& m) {
    return m.value(QStringLiteral("channelstate")) == QLatin1String("6") ||
           m.value(QStringLiteral("channelstatedesc")).compare(QStringLiteral("Up"), Qt::CaseInsensitive) ==
               0;
}

// A call coming in: its channel is created ringing ("Ring"); a call the switchboard makes on the
// same line (calling a customer back) starts "Down".
bool isIncoming(const AmiMessage& m) {
    const QString state = m.value(QStringLiteral("channelstate"));
    const QString desc = m.value(QStringLiteral("channelstatedesc"), m.value(QStringLiteral("state")));
    // A message that gives no state at all counts as an incoming call, so that it is not missed.
    if (state.isEmpty() && desc.isEmpty()) return true;
    return state == QLatin1String("4") || desc.compare(QStringLiteral("Ring"), Qt::CaseInsensitive) == 0;
}

}  // namespace

ExchangeCalls::ExchangeCalls(QString channelPrefix, QString queue)
    : channelPrefix_(std::move(channelPrefix)), queue_(std::move(queue)) {}

QVector<CallEvent> ExchangeCalls::take(const AmiMessage& message) {
    const QString event = message.value(QStringLiteral("event")).toLower();
    const QString id = message.value(QStringLiteral("uniqueid"));
    if (event.isEmpty() || id.isEmpty()) return {};
    // Handled ahead of the queue and line rules, because fromQueue drops a message that does not
    // name the queue. A hangup of a call not followed gives no event.
    if (event == QLatin1String("hangup")) {
        if (!calls_.contains(id)) return {};
        return {forget(id)};
    }
    return queue_.isEmpty() ? fromChannel(event, id, message) : fromQueue(event, id, message);
}

QVector<CallEvent> ExchangeCalls::fromQueue(const QString& event, const QString& id, const AmiMessage& m) {
    if (m.value(QStringLiteral("queue")).compare(queue_, Qt::CaseInsensitive) != 0) return {};
    if (event == QLatin1String("queuecallerjoin") || event == QLatin1String("join")) return {track(id, m)};
    if (!calls_.contains(id)) return {};
    // The answered flag lets a second agentconnect for the same caller pass without another event.
    if (event == QLatin1String("agentconnect") && !calls_[id].answered) return {answer(id)};
    // The call is forgotten here, so the hangup that follows finds no id and does not report the
    // end twice.
    if (event == QLatin1String("queuecallerabandon")) return {forget(id)};
    return {};
}

QVector<CallEvent> ExchangeCalls::fromChannel(const QString& event, const QString& id, const AmiMessage& m) {
    if (event == QLatin1String("newchannel")) {
        const QString channel = m.value(QStringLiteral("channel"));
        // With neither a queue nor a prefix configured, no channel matches and no call is
        // followed.
        if (channelPrefix_.isEmpty() || !channel.startsWith(channelPrefix_, Qt::CaseInsensitive)) return {};
        if (!isIncoming(m)) return {};
        return {track(id, m)};
    }
    if (!calls_.contains(id)) return {};
    if (event == QLatin1String("newcallerid")) {
        // The dialplan may set the number after the channel rang: the call is announced again.
        if (callerNumber(m).isEmpty() || callerNumber(m) == calls_[id].number) return {};
        return {track(id, m)};
    }
    if (event == QLatin1String("newstate") && !calls_[id].answered && isUp(m)) return {answer(id)};
    return {};
}

QVector<CallEvent> ExchangeCalls::reconcile(const QStringList& asked,
                                            const QHash<QString, AmiMessage>& inProgress) {
    // Forgetting a call changes the tracked ids, so the list passed as asked must be a copy and
    // not the one trackedIds returns by reference.
    QVector<CallEvent> events;
    for (const QString& id : asked) {
        if (!calls_.contains(id)) continue;  // ended while the list came
        const auto channel = inProgress.constFind(id);
        if (channel == inProgress.constEnd()) {
            // The Ended event that forget returns is dropped on purpose: the call is reported as
            // Gone, since its end was not seen.
            forget(id);
            events.push_back({CallEvent::Gone, id, {}, {}});
        } else if (queue_.isEmpty() && !calls_[id].answered && isUp(*channel)) {
            events.push_back(answer(id));
        }
    }
    return events;
}

QVector<CallEvent> ExchangeCalls::unknown(const QStringList& asked) const {
    QVector<CallEvent> events;
    for (const QString& id : asked)
        if (calls_.contains(id)) events.push_back({CallEvent::Unknown, id, {}, {}});
    return events;
}

// A call already followed keeps its answered flag and its place in the order; only the number is
// replaced. A new one arriving when 512 are held pushes out the oldest, for which no event is
// reported.
CallEvent ExchangeCalls::track(const QString& id, const AmiMessage& m) {
    if (!calls_.contains(id)) {
        if (order_.size() >= kMaxTracked) calls_.remove(order_.takeFirst());
        order_.push_back(id);
    }
    Call& call = calls_[id];
    call.number = callerNumber(m);
    return {CallEvent::Ringing, id, call.number, callerName(m)};
}

CallEvent ExchangeCalls::forget(const QString& id) {
    calls_.remove(id);
    order_.removeOne(id);
    return {CallEvent::Ended, id, {}, {}};
}

// The id must already be followed: indexing calls_ with an unknown one would add an entry that
// order_ does not have.
CallEvent ExchangeCalls::answer(const QString& id) {
    calls_[id].answered = true;
    return {CallEvent::Answered, id, {}, {}};
}

}  // namespace callerid
