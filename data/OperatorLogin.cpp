/*
 * Keeps one operator's name and password in a static of the process and copies them into
 * connection settings on request. When the settings ask for operator logins on a server, set has
 * to come before applied.
 */
#include "data/OperatorLogin.h"

#include "data/Errors.h"

namespace operatorlogin {
namespace {

struct Credentials {
    QString name, password;
};

Credentials& current() {
    static Credentials c;
    return c;
}

}  // namespace

void set(const QString& name, const QString& password) { current() = {name, password}; }

void clear() { current() = {}; }

// An empty name counts as no login, which is the state clear leaves.
bool isSet() { return !current().name.isEmpty(); }

ConnectionSettings applied(ConnectionSettings s) {
    if (!s.operatorLogins || s.isEmbedded()) return s;
    if (!isSet())
        throw DatabaseError(DatabaseFailure::LoginRefused,
                            QStringLiteral("OperatorLogins=True: no operator has logged in yet"));
    s.userName = current().name;
    s.password = current().password;
    return s;
}

bool requested(const QString& settingsFile) {
    try {
        const ConnectionSettings s = ConnectionSettings::fromFile(settingsFile);
        return s.operatorLogins && !s.isEmbedded();
    } catch (const DatabaseError&) {
        return false;
    }
}

}  // namespace operatorlogin
