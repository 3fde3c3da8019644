#pragma once
// The operators' rules, one place for the back-office window and `mototaxi-admin user`: how a
// login name is written, which levels there are, what a new password must be and how it is kept.
// The servers refuse the same in the same words (proc_cad_usuario and the others).
//
// The verifier is made here, on the client, and only it travels to the server. When operators
// become server logins, setting one's password moves to the server's own password change; the
// callers of verifier() are the places that change.
#include <QString>

namespace operators {

constexpr int kNameWidth = 20;    // usuario char(20)
constexpr int kAdministrator = 3;  // the only level with a meaning of its own
constexpr int kOperator = 1;

// The name as stored and as the login looks it up: blanks trimmed, the letters a to z in
// capitals (the login ignores their case), other characters as typed.
QString loginName(const QString& typed);
// Why that login name cannot be given to an operator; empty when it can.
QString nameRefusal(const QString& loginName);

// The level kept for a typed level: 3 stays 3, 1 and 2 are both the operator's level 1 (only 3
// opens anything more); 0 for a level that is none of these.
int storedLevel(int typed);
QString levelRefusal(int typed);

// Why a new password typed twice cannot be taken; empty when it can.
QString passwordRefusal(const QString& password, const QString& repeated);
// The verifier kept in usuario.senha for a password as typed (its letters a to z in capitals
// first, as the login compares them).
QString verifier(const QString& password);

// The login's refusal of an operator who was deactivated.
QString inactiveRefusal();

}  // namespace operators
