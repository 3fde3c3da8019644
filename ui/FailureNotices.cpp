#include "ui/FailureNotices.h"

#include <QCoreApplication>
#include <QTimer>

#include "ui/Messages.h"

namespace ui {

bool FailureNotices::stands(const QString& text) const {
    for (auto it = standing_.cbegin(); it != standing_.cend(); ++it)
        if (it.value() == text) return true;
    return false;
}

void FailureNotices::failed(int work, const QString& text, When when) {
    if (standing_.value(work) == text) return;
    const bool told = stands(text);  // by another work failing the same way
    standing_.insert(work, text);
    if (told) return;
    if (when == When::Now) {
        tell(text);
        return;
    }
    QTimer::singleShot(0, this, [this, text] { tell(text); });
}

void FailureNotices::succeeded(int work) {
    const QString was = standing_.take(work);
    if (was.isEmpty()) return;
    // A failure the others shared is over for them too: the same database answered.
    for (auto it = standing_.begin(); it != standing_.end();)
        it = it.value() == was ? standing_.erase(it) : std::next(it);
}

void FailureNotices::tell(const QString& text) {
    // Keys typed while the failing work ran go to their boxes before the box takes the keyboard;
    // one of them may find the failure over.
    QCoreApplication::processEvents();
    if (stands(text)) messages().error(text);
}

}  // namespace ui
