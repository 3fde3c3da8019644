#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// An error raised by the database engine or a stand-in procedure; carries the engine's own text
// and, for the engine's errors, SQLite's extended result code (0 for a procedure's own refusal).
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text, int code = 0) : std::runtime_error(text.toStdString()), text_(text), code_(code) {}
    const QString& text() const { return text_; }
    int code() const { return code_; }

private:
    QString text_;
    int code_;
};

}  // namespace db
