#pragma once
// A SQL Server stand-in on 127.0.0.1 that speaks just enough TDS to turn every login away as
// SQL Server does (error 18456), so that the real ODBC and FreeTDS stack reports it to the program.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <atomic>
#include <thread>

class RefusingTdsServer {
  public:
    RefusingTdsServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&at), size) == 0 && ::listen(listener_, 4) == 0 &&
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) == 0)
            port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~RefusingTdsServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    RefusingTdsServer(const RefusingTdsServer&) = delete;
    RefusingTdsServer& operator=(const RefusingTdsServer&) = delete;

    int port() const { return port_; }
    int loginsRefused() const { return refused_; }
    static QString message() { return QStringLiteral("Login failed for user 'mototaxi'."); }

  private:
    void serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            answer(client);
            ::close(client);
        }
    }

    // PRELOGIN answered without encryption, then LOGIN7 answered with the error and a DONE.
    void answer(int client) {
        if (readPacket(client) != 0x12) return;
        const QByteArray options[] = {QByteArray::fromHex("0f0007d00000"), QByteArray::fromHex("02"),
                                      QByteArray::fromHex("00"), QByteArray(), QByteArray::fromHex("00")};
        QByteArray head, data;
        const int start = int(std::size(options)) * 5 + 1;
        for (int token = 0; token < int(std::size(options)); ++token) {
            head += char(token);
            appendBig16(head, start + data.size());
            appendBig16(head, options[token].size());
            data += options[token];
        }
        sendPacket(client, head + char(0xff) + data);
        if (readPacket(client) != 0x10) return;

        const QString text = message(), server = QStringLiteral("ZELVORA");
        QByteArray error;
        appendLittle(error, qint32(18456));
        error += char(1);   // state
        error += char(14);  // class
        appendLittle(error, quint16(text.size()));
        error += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        error += char(server.size());
        error += QByteArray(reinterpret_cast<const char*>(server.utf16()), server.size() * 2);
        error += char(0);  // no procedure
        appendLittle(error, qint32(1));
        QByteArray reply(1, char(0xaa));
        appendLittle(reply, quint16(error.size()));
        reply += error;
        reply += char(0xfd);  // DONE with its error bit
        appendLittle(reply, quint16(2));
        appendLittle(reply, quint16(0));
        appendLittle(reply, quint64(0));
        ++refused_;  // before the reply: the client may read the count as soon as it has it
        sendPacket(client, reply);
        readPacket(client);  // until the client hangs up
    }

    static void appendBig16(QByteArray& to, int v) {
        to += char((v >> 8) & 0xff);
        to += char(v & 0xff);
    }
    template <typename T>
    static void appendLittle(QByteArray& to, T v) {
        const T little = qToLittleEndian(v);
        to += QByteArray(reinterpret_cast<const char*>(&little), sizeof little);
    }
    static void sendPacket(int client, const QByteArray& payload) {
        QByteArray packet;
        packet += char(0x04);  // tabular result
        packet += char(0x01);  // end of message
        appendBig16(packet, int(payload.size()) + 8);
        packet += QByteArray(4, '\0');
        packet[6] = 1;
        packet += payload;
        (void)!::write(client, packet.constData(), size_t(packet.size()));
    }
    // The packet's type; -1 when the client hung up or said nothing for a while.
    static int readPacket(int client) {
        QByteArray got;
        int length = 8;
        while (got.size() < length) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) return -1;
            char buffer[4096];
            const ssize_t n =
                ::read(client, buffer, size_t(std::min<qsizetype>(sizeof buffer, length - got.size())));
            if (n <= 0) return -1;
            got += QByteArray(buffer, int(n));
            if (got.size() >= 4) length = (uchar(got[2]) << 8) | uchar(got[3]);
        }
        return uchar(got[0]);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> refused_{0};
    std::thread thread_;
};
