/*
 * Turns the exception being handled into text and an error box. guarded catches, showCurrentError
 * shows, and currentErrorText sorts by type.
 */
#include "ui/ErrorHandler.h"

#include "data/Errors.h"
#include "db/Error.h"
#include "ui/Messages.h"

namespace ui {

QString currentErrorText() {
    try {
        // Rethrown only to reach the typed handlers below; called with no exception in flight,
        // this ends the program.
        throw;
    } catch (const AppError& e) {
        return e.message();
    } catch (const db::Error& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro inesperado.");
    }
}

void showCurrentError() {
    const QString text = currentErrorText();
    try {
        messages().error(text);
    } catch (...) {
        // The error box itself failed: nothing more can be said.
    }
}

bool guarded(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        showCurrentError();
        return false;
    }
}

}  // namespace ui
