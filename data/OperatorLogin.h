#pragma once
// Operators' own server logins (OperatorLogins=True in [MSSQLConnection]): the name and password
// typed in the login dialog are the server login's, kept for the run in this process only and
// put into the settings each time the connection opens. The server checks the password; no
// hash is read by the client.
#include <QString>

#include "data/Connection.h"

namespace operatorlogin {

// The name as the dialog hands it over (already upper-cased as every login name) and the
// password as typed, upper-cased the same way (logins ignore the case of the letters a to z).
void set(const QString& name, const QString& password);
void clear();
bool isSet();

// The settings with the operator's own login in them when they ask for it; as they are
// otherwise. Throws DatabaseError (LoginRefused) when they ask for it and nobody logged in yet.
ConnectionSettings applied(ConnectionSettings settings);

// Whether the settings file asks for operators' own logins; false when it cannot be read (the
// connection tells why when it opens).
bool requested(const QString& settingsFile);

}  // namespace operatorlogin
