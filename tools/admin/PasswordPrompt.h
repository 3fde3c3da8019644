#pragma once
#include <QString>

// Reads a new password: from the terminal without echo, typed twice, or as the first line of
// standard input when that is not a terminal. Throws std::runtime_error when it is empty,
// the two entries differ or nothing can be read.
QString readNewPassword();
