#pragma once
// What a line from a caller-ID modem or "bina" device means: a modem's caller-ID block
// ("RING", "DATE = 0321", "TIME = 1405", "NMBR = 7133331234", "NAME = ..."), a device that
// sends the bare digits followed by its terminator, or one that puts them on its RING line
// ("RING 1190019893").
#include <QByteArray>
#include <QString>

namespace callerid {

struct SerialLine {
    enum Kind {
        Number,    // number holds the digits as sent
        Withheld,  // a caller-ID block without a number ("NMBR = P", "NMBR = O")
        Known,     // RING, a line of the block or the modem's own: nothing needed
        Blank,
        Garbage,
    };
    Kind kind = Blank;
    QString number;
};

SerialLine parseSerialLine(const QByteArray& line);

}  // namespace callerid
