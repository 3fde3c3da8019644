#pragma once
// The [CallerID] section of the settings file: which source gives the ringing numbers (the
// office's exchange or a caller-ID device on a serial port) and how numbers are reduced to the
// customers' keys. Without the section the program has no caller ID.
#include <QByteArray>
#include <QString>
#include <optional>

#include "callerid/CallerNumber.h"

namespace callerid {

struct ExchangeSettings {
    QString host;
    quint16 port = 5038;
    QString user;
    QString secret;         // never shown nor written anywhere
    QString channelPrefix;  // the switchboard's lines: channels whose name begins with it
    QString queue;          // or the switchboard's queue
};

struct SerialSettings {
    QString device;
    int speed = 1200;
    QByteArray init;      // sent to the device on opening (a modem's caller-ID command), CR added
    char terminator = 0;  // a device's own end-of-number byte, besides CR and LF
};

struct CallerIdSettings {
    enum class Source { Exchange, Serial };
    Source source = Source::Exchange;
    ExchangeSettings exchange;
    SerialSettings serial;
    NumberRules numbers;
    // Why the section cannot be used, in the operator's words; empty when it can.
    QString problem;

    // nullopt when the file has no [CallerID] section (or there is no file).
    static std::optional<CallerIdSettings> fromFile(const QString& iniFile);
};

// The settings file the program runs with: the connection's, or where it is looked for.
QString settingsFileInUse();

}  // namespace callerid
