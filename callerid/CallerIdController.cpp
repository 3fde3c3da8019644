/*
 * Routes the calls a source reports to the desk's telephone box or to the queue of waiting
 * callers. Events come in through onCall: a ringing call is decided in ring, while the later
 * events look up its queued row by call id and change or remove it. The ids in typed_ keep a call
 * that was already typed from being listed as well. The list widget sends row numbers back to take
 * and remove. The latest status text is kept, so that a widget attached later can still show it.
 */
#include "callerid/CallerIdController.h"

#include <QBoxLayout>
#include <QWidget>

#include "callerid/CallDesk.h"
#include "callerid/CallQueueWidget.h"
#include "callerid/ExchangeClient.h"
#include "callerid/SerialReader.h"
#include "data/Clock.h"
#include "ui/ErrorHandler.h"

namespace callerid {

namespace {

// Pushing the 65th id drops the oldest; if that call were announced again, it would be handled as
// a new one.
constexpr int kTypedRemembered = 64;

std::unique_ptr<CallerIdSource> sourceFor(const CallerIdSettings& settings) {
    if (!settings.problem.isEmpty()) return nullptr;
    if (settings.source == CallerIdSettings::Source::Serial)
        return std::make_unique<SerialReader>(settings.serial);
    return std::make_unique<ExchangeClient>(settings.exchange);
}

// For a local number the note depends on the box: a 9-digit mobile where the box holds 8 gets the
// "9 dígitos" note, while one that fits is noted as not registered.
QString noteFor(const CallerNumber& number, bool typable) {
    switch (number.kind) {
        case NumberKind::Local:
            return typable ? QStringLiteral("não cadastrado") : QStringLiteral("celular: 9 dígitos");
        case NumberKind::OtherArea:
            return QStringLiteral("outra área");
        case NumberKind::Unusable:
            return QStringLiteral("número não reconhecido");
        case NumberKind::Withheld:
            return {};
    }
    return {};
}

}  // namespace

CallerIdController::CallerIdController(const CallerIdSettings& settings, CallDesk& desk, QObject* parent)
    : QObject(parent), source_(sourceFor(settings)), rules_(settings.numbers), desk_(desk) {
    // With no source there is nothing to connect or start: the settings' problem becomes the
    // status and the queue stays empty.
    if (!source_) {
        setStatus(settings.problem);
        return;
    }
    begin();
}

CallerIdController::CallerIdController(std::unique_ptr<CallerIdSource> source, NumberRules rules,
                                       CallDesk& desk, QObject* parent)
    : QObject(parent), source_(std::move(source)), rules_(std::move(rules)), desk_(desk) {
    begin();
}

CallerIdController::~CallerIdController() = default;

void CallerIdController::begin() {
    // Both signals are connected before start, because a source may report its status while it is
    // starting, as ExchangeClient does.
    connect(source_.get(), &CallerIdSource::status, this, &CallerIdController::setStatus);
    // Queued: the typed number may open windows, which must not run inside the source's reading.
    connect(source_.get(), &CallerIdSource::call, this, &CallerIdController::onCall, Qt::QueuedConnection);
    source_->start();
}

void CallerIdController::attach(CallQueueWidget* widget) {
    // A status set during construction was emitted before any widget could be connected, so the
    // kept text is copied over first.
    widget->setStatus(status_);
    connect(this, &CallerIdController::statusChanged, widget, &CallQueueWidget::setStatus);
    connect(widget, &CallQueueWidget::takeRequested, this, &CallerIdController::take);
    connect(widget, &CallQueueWidget::removeRequested, this, &CallerIdController::remove);
}

void CallerIdController::onCall(const CallEvent& event) {
    switch (event.kind) {
        case CallEvent::Ringing:
            ring(event);
            return;
        case CallEvent::Answered:
            answered(event.id);
            return;
        case CallEvent::Ended:
            end(event.id, CallState::HungUp);
            return;
        case CallEvent::Gone:
            end(event.id, CallState::Dropped);
            return;
        case CallEvent::Unknown:
            // Only a row still Waiting becomes Unknown; one already answered or ended keeps what
            // is known about it.
            if (const int row = queue_.indexOf(event.id);
                row >= 0 && queue_.at(row).state == CallState::Waiting)
                queue_.setState(row, CallState::Unknown, appclock::now());
            return;
    }
}

void CallerIdController::ring(const CallEvent& event) {
    // The number is already in the telephone box, so a repeated announcement must neither type it
    // again nor put it in the list.
    if (typed_.contains(event.id)) return;
    WaitingCall call;
    call.arrived = appclock::now();
    // Announced again with its number now known: decided anew, in its place, keeping what
    // became of it.
    if (const int row = queue_.indexOf(event.id); row >= 0) call = queue_.takeAt(row);

    const CallerNumber number = normalise(event.number, rules_);
    const bool typable = fits(number);
    // Typing without being asked needs a call still Waiting. One announced again after being
    // marked answered or ended goes back to the list with that state, even when the desk is idle.
    if (typable && desk_.isIdle() && call.state == CallState::Waiting) {
        type(event.id, number.digits);
        return;
    }
    call.id = event.id;
    call.number = number;
    call.typable = typable;
    // The name is looked up for any local number, even one too long for the box, since the list
    // can still show who is calling.
    call.name = number.kind == NumberKind::Local ? nameOf(number.digits) : QString();
    call.note = noteFor(number, typable);
    queue_.add(call);
}

void CallerIdController::answered(const QString& id) {
    // Whoever answered (maybe a colleague) has the caller: marked, so that nobody else takes
    // it by mistake; still typed when chosen, this seat may be the one that answered.
    const int row = queue_.indexOf(id);
    if (row < 0) return;
    const CallState state = queue_.at(row).state;
    if (state == CallState::Waiting || state == CallState::Unknown)
        queue_.setState(row, CallState::Answered, appclock::now());
}

// Records how a call finished. A caller nobody is known to have answered stays in the list with
// the new state, and the first ending recorded stands: a row already HungUp does not turn into
// Dropped.
void CallerIdController::end(const QString& id, CallState how) {
    const int row = queue_.indexOf(id);
    if (row < 0) return;
    switch (queue_.at(row).state) {
        case CallState::Answered:  // answered and finished: nobody to call back
            queue_.takeAt(row);
            return;
        case CallState::Waiting:
        case CallState::Unknown:
            queue_.setState(row, how, appclock::now());
            return;
        case CallState::HungUp:
        case CallState::Dropped:
            return;
    }
}

void CallerIdController::take(int row) {
    if (row < 0 || row >= queue_.rowCount()) return;
    // The call is taken out of the queue before anything is typed, because the row number holds
    // only while the queue is unchanged.
    const WaitingCall call = queue_.takeAt(row);
    if (call.typable && fits(call.number)) type(call.id, call.number.digits);
}

void CallerIdController::remove(int row) {
    if (row >= 0 && row < queue_.rowCount()) queue_.takeAt(row);
}

// Checks the length against the desk's current capacity, so take asks again instead of relying
// only on the typable flag stored when the call rang.
bool CallerIdController::fits(const CallerNumber& number) const {
    return number.kind == NumberKind::Local && number.digits.size() <= desk_.telephoneCapacity();
}

QString CallerIdController::nameOf(const QString& telephone) {
    try {
        return desk_.lookupName(telephone);
    } catch (...) {
        // The caller still waits in the list; the database's trouble shows when the number is typed.
        setStatus(QStringLiteral("Nome do chamador não consultado: ") + ui::currentErrorText());
        return {};
    }
}

void CallerIdController::type(const QString& id, const QString& telephone) {
    // Remembered before typing starts, so that the same call ringing again while typing has
    // windows open is recognised by ring.
    typed_.push_back(id);
    if (typed_.size() > kTypedRemembered) typed_.removeFirst();
    ui::guarded([&] { desk_.typeTelephone(telephone); });
}

void CallerIdController::setStatus(const QString& text) {
    // The time is put in front here, once, so the kept status and the emitted one are the same
    // text.
    status_ = appclock::now().toString(QStringLiteral("HH:mm ")) + text;
    emit statusChanged(status_);
}

CallerIdController* startCallerId(QWidget& window, CallDesk& desk, QBoxLayout* beside,
                                  const QString& settingsFile) {
    const std::optional<CallerIdSettings> settings = CallerIdSettings::fromFile(settingsFile);
    if (!settings) return nullptr;
    // The controller comes first because the widget is built on its queue; both are given the
    // window as parent.
    auto* controller = new CallerIdController(*settings, desk, &window);
    auto* widget = new CallQueueWidget(&controller->queue(), &window);
    beside->addWidget(widget);
    controller->attach(widget);
    return controller;
}

}  // namespace callerid
