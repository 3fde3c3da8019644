/*
 * Reads a password from standard input, with prompts and hidden typing only when that is a
 * terminal. An EchoOff object switches the echo off and its destructor puts the saved terminal
 * state back.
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
            // active_ is set only if the change succeeded, so the destructor restores nothing it
            // did not alter.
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
    // Input with CRLF line ends would otherwise leave a carriage return in the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string promptHidden(const char* prompt) {
    // Prompts go to stderr, so they do not mix with output redirected from stdout.
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    std::string line;
    {
        EchoOff off;
        line = readLine();
    }
    std::fputs("\n", stderr);
    return line;
}

}  // namespace

QString readNewPassword() {
    std::string password;
    if (isatty(STDIN_FILENO)) {
        password = promptHidden("New password: ");
        if (promptHidden("Repeat it: ") != password) throw std::runtime_error("the two passwords differ");
    } else {
        password = readLine();
    }
    if (password.empty()) throw std::runtime_error("the password is empty");
    return QString::fromStdString(password);
}
