#pragma once
#include <QString>

// A new password as read: typed twice on a terminal, or once as the first line of standard
// input when that is not a terminal (then repeated is the same line).
struct TypedPassword {
    QString password;
    QString repeated;
};

// Reads a new password: from the terminal without echo, typed twice, or from standard input.
// Throws std::runtime_error when nothing can be read; whether it may be taken is the operators'
// rule (operators::passwordRefusal).
TypedPassword readNewPassword();
