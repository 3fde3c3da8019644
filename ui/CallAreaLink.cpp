/*
 * Holds the registered link in one function-local static, which setter and getter share by
 * reference.
 */
#include "ui/CallAreaLink.h"

namespace ui {
namespace {
CallAreaLink*& current() {
    static CallAreaLink* link = nullptr;
    return link;
}
}  // namespace

CallAreaLink* callArea() { return current(); }
void setCallArea(CallAreaLink* link) { current() = link; }

}  // namespace ui
