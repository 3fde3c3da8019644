#pragma once
// The operator who logged in, fixed for the whole run.
#include <QString>

struct SessionUserData {
    int id = 0;        // id_usuario
    QString name;      // usuario, as stored
    int level = 0;     // acesso, read as an integer; only 3 has a meaning
    bool isAdministrator() const { return level == 3; }
};

const SessionUserData& SessionUser();
void setSessionUser(const SessionUserData& user);
