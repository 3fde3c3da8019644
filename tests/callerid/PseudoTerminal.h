#pragma once
// A pseudo-terminal standing in for a serial caller-ID device: the test writes the device's
// lines on the master side, the reader opens the slave as its device.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QTest>

namespace testsupport {

// The master side of a pseudo-terminal; the reader opens its slave as the device.
struct PseudoTerminal {
    int master = -1;
    QString path;

    PseudoTerminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        path = QString::fromLocal8Bit(ptsname(master));
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() { unplug(); }
    void write(const QByteArray& data) const {
        for (qsizetype done = 0; done < data.size();) {
            const ssize_t n = ::write(master, data.constData() + done, size_t(data.size() - done));
            if (n > 0)
                done += n;
            else
                QTest::qWait(1);  // the terminal's buffer is full until the reader drains it
        }
    }
    QByteArray read() const {
        char buffer[256];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        return n > 0 ? QByteArray(buffer, n) : QByteArray();
    }
    void unplug() {
        if (master >= 0) ::close(master);
        master = -1;
    }
};

}  // namespace testsupport
