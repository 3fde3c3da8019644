#include "data/SessionUser.h"

#include "db/Functions.h"

namespace {
SessionUserData& current() {
    static SessionUserData user;
    return user;
}
}  // namespace

const SessionUserData& SessionUser() { return current(); }
void setSessionUser(const SessionUserData& user) {
    current() = user;
    db::setSessionOperator(user.id);  // the embedded file's triggers name him in the history
}
