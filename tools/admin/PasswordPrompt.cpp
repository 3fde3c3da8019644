/*
 * Reads a new password from standard input, asking twice without echo on a terminal and taking a
 * single line otherwise. Each hidden prompt holds a scoped object that turns echo off and puts the
 * saved terminal settings back when it is destroyed, which also happens when reading throws.
 */
#include "tools/admin/PasswordPrompt.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

// Echo stays off only while the line is read, also when reading fails.
class EchoOff {
  public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &saved_) == 0) {
            termios quiet = saved_;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH also discards input typed but not yet read, so keys pressed before echo
            // went off are not taken as part of the password.
            active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~EchoOff() {
        if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

  private:
    termios saved_{};
    bool active_ = false;
};

std::string readLine() {
    std::string line;
    if (!std::getline(std::cin, line)) throw std::runtime_error("no password given on standard input");
    // Piped text with CRLF line ends would otherwise leave a carriage return in the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string promptHidden(const char* prompt) {
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    std::string line;
    {
        EchoOff off;
        line = readLine();
    }
    // With echo off the Enter key does not move the cursor, so the line break is written here.
    std::fputs("\n", stderr);
    return line;
}

}  // namespace

TypedPassword readNewPassword() {
    if (isatty(STDIN_FILENO)) {
        const std::string password = promptHidden("New password: ");
        const std::string repeated = promptHidden("Repeat it: ");
        return {QString::fromStdString(password), QString::fromStdString(repeated)};
    }
    const QString line = QString::fromStdString(readLine());
    return {line, line};
}
