#pragma once
// Password verifiers kept in usuario.senha: Argon2id strings of libsodium, salted per user.
// Passwords are hashed upper-cased (letters a to z only), so login ignores their case.
#include <QString>

// Upper-cases the ASCII letters a to z and leaves every other character as typed.
QString upperAsciiLetters(const QString& text);

// The verifier text of an already upper-cased password. Throws std::runtime_error when
// libsodium cannot start or runs out of memory.
QString hashPassword(const QString& upperCasedPassword);

// Whether an upper-cased password matches a verifier made by hashPassword; false for any
// malformed or empty verifier.
bool verifyPassword(const QString& hash, const QString& upperCasedPassword);
