#pragma once
// What windows opened over the main window may do to its call area: read the telephone, hand
// a number back (which runs the caller lookup) and put the focus on the requester box.
#include <QString>

namespace ui {

class CallAreaLink {
public:
    virtual ~CallAreaLink() = default;
    virtual QString telephoneText() const = 0;
    // Clears the telephone box and sets it again, so the lookup runs even for the same number.
    virtual void handBackTelephone(const QString& telephone) = 0;
    virtual void focusRequester() = 0;
};

// The main window registers itself; nullptr while there is none.
CallAreaLink* callArea();
void setCallArea(CallAreaLink* link);

}  // namespace ui
