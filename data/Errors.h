#pragma once
// The two kinds of failure an operation can end with; the standard error handler shows both.
#include <QString>
#include <stdexcept>

// A refusal by the program itself (validation, rule), with its Portuguese message.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A text that is not a number where a number is needed (the platform's conversion message).
class ConversionError : public AppError {
public:
    using AppError::AppError;
};

// An error of the driver or the server, carrying its own text.
class DatabaseError : public AppError {
public:
    using AppError::AppError;
};
