#pragma once
// What a window does once its write has committed: refreshing a list, emptying its boxes (whose
// change handlers query again). A failure there is not the write's, and must not read as one, or
// the operator books the same cash twice.
#include <QString>
#include <functional>

namespace ui {

inline constexpr const char* kRecordedNotRefreshed =
    "A operação foi registrada, mas a lista não pôde ser atualizada.";

// Runs refresh. When it fails, or an error box is asked for while it runs (a change handler
// that failed), the operator is told once, in a warning box, what was recorded (recorded: by
// default that the operation was and the list could not be refreshed), followed by the error's
// own text; other boxes pass on.
void afterCommit(const std::function<void()>& refresh,
                 const QString& recorded = QString::fromUtf8(kRecordedNotRefreshed));

}  // namespace ui
