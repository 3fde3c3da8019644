/*
 * Keeps one process-wide user record, which holds default values until setSessionUser overwrites
 * it.
 */
#include "data/SessionUser.h"

namespace {
SessionUserData& current() {
    static SessionUserData user;
    return user;
}
}  // namespace

const SessionUserData& SessionUser() { return current(); }
void setSessionUser(const SessionUserData& user) { current() = user; }
