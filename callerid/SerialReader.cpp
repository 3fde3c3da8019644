/*
 * Owns the port's descriptor and its notifier: fd_ is -1 whenever the device is closed. open()
 * prepares the terminal, readAvailable() passes bytes through lines_ to onLine(), and that emits a
 * Ringing event for each new call; no answer or end is reported from here. Failures go to lost(),
 * which closes the port and arms retry_ to call open() again.
 */
#include "callerid/SerialReader.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

namespace callerid {

namespace {

// A speed that is not listed, 1200 included, gives B1200.
speed_t termiosSpeed(int speed) {
    switch (speed) {
        case 300:
            return B300;
        case 600:
            return B600;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            return B1200;
    }
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A burst bigger than this is read over several turns of the event loop.
constexpr int kReadPerTurn = 65536;

}  // namespace

SerialReader::SerialReader(SerialSettings settings, QObject* parent)
    : CallerIdSource(parent), settings_(std::move(settings)), lines_(kMaxLine, settings_.terminator) {
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &SerialReader::open);
}

SerialReader::~SerialReader() {
    close();
}

void SerialReader::start() {
    open();
}

void SerialReader::open() {
    if (fd_ >= 0) return;
    const QByteArray path = settings_.device.toLocal8Bit();
    // O_NOCTTY keeps the port from becoming the program's controlling terminal, O_NONBLOCK keeps
    // opening and reading from stalling the event loop, and O_CLOEXEC keeps the descriptor out of
    // programs started later.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        lost(systemError());
        return;
    }
    termios tio{};
    // Fails for a path that opens but is no terminal, such as an ordinary file.
    if (::tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        lost(QStringLiteral("não é uma porta serial"));
        return;
    }
    ::cfmakeraw(&tio);
    // CLOCAL ignores the modem's carrier line, so a modem with no call connected does not count as
    // hung up; CREAD turns the receiver on.
    tio.c_cflag |= CLOCAL | CREAD;
    // With at least one byte to wait for, a non-blocking read says EAGAIN when there is nothing
    // and 0 only when the device hung up.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, termiosSpeed(settings_.speed));
    ::cfsetospeed(&tio, termiosSpeed(settings_.speed));
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        // Taken before the descriptor is closed, since closing may change errno.
        const QString reason = systemError();
        ::close(fd);
        lost(reason);
        return;
    }
    // Set only once the terminal is prepared. The failures above close the local descriptor
    // themselves; from here on lost() does it through close().
    fd_ = fd;
    lines_.reset();
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SerialReader::readAvailable);
    if (!settings_.init.isEmpty()) {
        const QByteArray command = settings_.init + '\r';
        // A few bytes into an empty output buffer; a device that takes none is noticed on reading.
        if (::write(fd_, command.constData(), size_t(command.size())) < 0 && errno != EAGAIN) {
            lost(systemError());
            return;
        }
    }
    backoff_.reset();
    emit status(QStringLiteral("Identificador de chamadas pronto (%1)").arg(settings_.device));
}

// The notifier goes before the descriptor, so it never watches a number that is closed or already
// reused. Calling this with nothing open does no harm.
void SerialReader::close() {
    if (notifier_) {
        notifier_->setEnabled(false);
        delete notifier_;
        notifier_ = nullptr;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Reads until the device has no more or the limit is reached, which is 16 full buffers of 4096
// bytes. What is left then makes the notifier fire again.
void SerialReader::readAvailable() {
    char buffer[4096];
    for (int total = 0; fd_ >= 0 && total < kReadPerTurn;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            total += int(n);
            for (const LineSplitter::Line& line : lines_.feed(QByteArrayView(buffer, n))) onLine(line);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // A result of 0 sets no errno, so it gets a text of its own.
        lost(n == 0 ? QStringLiteral("o dispositivo foi fechado") : systemError());
        return;
    }
}

void SerialReader::onLine(const LineSplitter::Line& line) {
    if (line.overlong) {
        emit status(QStringLiteral("Identificador de chamadas: linha longa demais ignorada"));
        return;
    }
    const SerialLine parsed = parseSerialLine(line.text);
    switch (parsed.kind) {
        case SerialLine::Number:
        case SerialLine::Withheld: {
            const bool sameCall = parsed.kind == SerialLine::Number && parsed.number == lastNumber_ &&
                                  sinceLastNumber_.isValid() && sinceLastNumber_.elapsed() < kSameCallMs;
            // Restarted by repeats too, so the window slides: the same number at 0, 6 and 12 s is
            // one call although 12 s is past the limit. A withheld call stores an empty number, so
            // the next number counts as new.
            sinceLastNumber_.start();
            lastNumber_ = parsed.number;
            if (sameCall) return;
            emit call({CallEvent::Ringing, QStringLiteral("serial-%1").arg(++calls_), parsed.number, {}});
            return;
        }
        case SerialLine::Garbage:
            emit status(QStringLiteral("Identificador de chamadas: linha não reconhecida ignorada"));
            return;
        case SerialLine::Known:
        case SerialLine::Blank:
            return;
    }
}

// The port is closed first because open() returns at once while fd_ is still set.
void SerialReader::lost(const QString& reason) {
    close();
    const int delay = backoff_.next();
    retry_.start(delay);
    emit status(QStringLiteral("Identificador de chamadas indisponível (%1: %2). Nova tentativa em %3 s")
                    .arg(settings_.device, reason, QString::number((delay + 999) / 1000)));
}

}  // namespace callerid
