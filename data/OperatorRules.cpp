/*
 * Stateless checks and conversions: a caller shows a refusal's text if it isn't empty, and
 * otherwise stores what loginName, storedLevel and verifier return.
 */
#include "data/OperatorRules.h"

#include "data/Passwords.h"

namespace operators {

QString loginName(const QString& typed) {
    return upperAsciiLetters(typed.trimmed());
}

QString nameRefusal(const QString& loginName) {
    // Expects loginName's result: untrimmed blanks would pass as a name.
    if (loginName.isEmpty()) return QStringLiteral("Informe o nome do operador !");
    if (loginName.size() > kNameWidth)
        return QString::fromUtf8("O nome do operador deve ter até %1 caracteres !").arg(kNameWidth);
    return {};
}

int storedLevel(int typed) {
    if (typed == kAdministrator) return kAdministrator;
    if (typed == 1 || typed == 2) return kOperator;
    return 0;
}

QString levelRefusal(int typed) {
    // A typed 2 passes, being stored as 1; 0 or 4 is refused.
    if (storedLevel(typed)) return {};
    return QString::fromUtf8("O nível de acesso deve ser 1 (operador) ou 3 (administrador) !");
}

QString passwordRefusal(const QString& password, const QString& repeated) {
    if (password.isEmpty()) return QStringLiteral("Informe a senha !");
    // Compared as typed, so "abc" and "ABC" differ here although verifier capitalises both alike.
    if (password != repeated) return QString::fromUtf8("As senhas digitadas não conferem !");
    return {};
}

QString verifier(const QString& password) {
    return hashPassword(upperAsciiLetters(password));
}

QString inactiveRefusal() {
    return QString::fromUtf8("Operador desativado: procure o administrador do sistema !");
}

}  // namespace operators
