#pragma once
// A failed property stops the fuzzer like a crash, with the input saved as an artifact.
#include <QString>
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzzFailure(const char* what, const QString& detail, const char* file, int line) {
    std::fprintf(stderr, "\nPROPERTY FAILED at %s:%d: %s\n%s\n", file, line, what, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(cond, detail) \
    do { \
        if (!(cond)) fuzzFailure(#cond, (detail), __FILE__, __LINE__); \
    } while (0)

// Printable form of a text for failure messages: control characters escaped.
inline QString shown(const QString& s) {
    QString out;
    for (QChar c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) out += QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
        else out += c;
    }
    return '"' + out + '"';
}
