#pragma once
// The standard error handler: a handler that throws shows the error box with the error's own
// text and leaves the window as it was at that point. No exception reaches Qt's event loop.
#include <QObject>
#include <functional>

namespace ui {

// Runs fn; any exception is shown in an error box. Returns false when fn threw.
bool guarded(const std::function<void()>& fn);

// Inside a catch block: the text the operator sees for the exception being handled.
QString currentErrorText();
// Inside a catch block: shows the exception being handled in the error box.
void showCurrentError();

// Connects a signal to a handler that runs guarded.
template <typename Sender, typename Signal, typename Fn>
QMetaObject::Connection onSignal(Sender* sender, Signal signal, QObject* context, Fn fn) {
    return QObject::connect(sender, signal, context, [fn](auto&&... args) {
        guarded([&] { fn(std::forward<decltype(args)>(args)...); });
    });
}

}  // namespace ui
