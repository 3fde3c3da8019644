/*
 * Relays TCP connections through one thread that polls the sockets, stamps what it reads with a
 * due time and sends it on once that time has come. The constructor opens the listener and the
 * wake pipe before it starts the thread, and the destructor stops the thread through that pipe.
 * Connections and their held bytes belong to run() alone; the delay and the turn count are atomic
 * because other threads use them too.
 */
#include "bench/support/DelayRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <list>
#include <vector>

namespace bench {
namespace {

qint64 nowMicros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(2);
}

sockaddr_in loopback(quint16 port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Bytes read from one side, each chunk due on the other at its time.
struct Chunk {
    qint64 due;
    QByteArray bytes;
};

struct Direction {
    int from = -1, to = -1;
    // Sent strictly from the front, so bytes keep their order even when the delay is shortened and
    // a later chunk falls due earlier.
    std::deque<Chunk> held;
    bool closed = false;  // `from` ended: `to` is shut once the held bytes are out
};

struct Pair {
    Direction up, down;  // seat to server, server to seat
    // Set by bytes from the server and cleared by bytes from the seat, so a request arriving in
    // several chunks counts as one turn.
    bool seatHeardLast = false;
};

void sendAll(int fd, const QByteArray& bytes) {
    for (qsizetype sent = 0; sent < bytes.size();) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the benchmark. A partial send continues from where it stopped.
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) return;  // the other side went away: its reader sees it
        sent += n;
    }
}

}  // namespace

DelayRelay::DelayRelay(quint16 upstreamPort, int roundTripMicros)
    : upstream_(upstreamPort), oneWayMicros_(roundTripMicros / 2) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) fail("relay socket");
    const int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    sockaddr_in a = loopback(0);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 16) != 0)
        fail("relay listen");
    socklen_t size = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
    if (::pipe(wake_) != 0) fail("relay pipe");
    thread_ = std::thread([this] { run(); });
}

DelayRelay::~DelayRelay() {
    const char stop = 's';
    if (::write(wake_[1], &stop, 1) != 1) std::perror("relay stop");
    // The descriptors are closed after the join because run() polls them until it ends.
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void DelayRelay::run() {
    std::list<Pair> pairs;
    for (;;) {
        // Wait for a byte to read or the next chunk due, whichever comes first.
        qint64 next = -1;
        for (const Pair& p : pairs)
            for (const Direction* d : {&p.up, &p.down})
                if (!d->held.empty() && (next < 0 || d->held.front().due < next)) next = d->held.front().due;
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Pair& p : pairs) {
            // poll skips negative descriptors. An ended socket would otherwise report readable on
            // every turn and keep the loop spinning, while leaving its entry out would shift the
            // indexes used below.
            fds.push_back({p.up.closed ? -1 : p.up.from, POLLIN, 0});
            fds.push_back({p.down.closed ? -1 : p.down.from, POLLIN, 0});
        }
        // Rounded up to whole milliseconds: a chunk due in 1500 us waits 2 ms. Rounding down would
        // give a zero timeout in the last millisecond and spin. With nothing held, -1 waits for a
        // socket.
        const int timeout = next < 0 ? -1 : int(std::max<qint64>(0, (next - nowMicros() + 999) / 1000));
        if (::poll(fds.data(), nfds_t(fds.size()), timeout) < 0) continue;
        if (fds[0].revents) break;
        if (fds[1].revents & POLLIN) {
            const int seat = ::accept(listener_, nullptr, nullptr);
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a = loopback(upstream_);
            if (seat >= 0 && server >= 0 &&
                ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                const int on = 1;
                // Without this, small writes could be held back by the system, adding a delay
                // beyond the one set.
                setsockopt(seat, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                Pair& p = pairs.emplace_back();
                p.up.from = p.down.to = seat;
                p.up.to = p.down.from = server;
            } else {
                if (seat >= 0) ::close(seat);
                if (server >= 0) ::close(server);
            }
        }
        // Walks fds in the order it was filled: two fixed entries, then up and down of each pair.
        size_t i = 2;
        const qint64 now = nowMicros();
        for (Pair& p : pairs) {
            // A pair accepted just now was not polled: its sockets are read from the next turn on
            // (read now, a blocking recv would hold the relay until the seat spoke).
            if (i >= fds.size()) break;
            for (Direction* d : {&p.up, &p.down}) {
                if (fds[i++].revents & (POLLIN | POLLHUP | POLLERR)) {
                    char buffer[65536];
                    const ssize_t n = ::recv(d->from, buffer, sizeof buffer, 0);
                    if (n <= 0) {
                        d->closed = true;
                    } else {
                        if (d == &p.up && p.seatHeardLast) ++turns_;
                        p.seatHeardLast = d == &p.down;
                        // The delay is fixed as the chunk is read, so setRoundTrip() affects later
                        // chunks and not those already held.
                        d->held.push_back({now + oneWayMicros_, QByteArray(buffer, n)});
                    }
                }
            }
        }
        const qint64 after = nowMicros();
        for (auto p = pairs.begin(); p != pairs.end();) {
            for (Direction* d : {&p->up, &p->down}) {
                while (!d->held.empty() && d->held.front().due <= after) {
                    sendAll(d->to, d->held.front().bytes);
                    d->held.pop_front();
                }
                // Shuts one direction only, so a side that has finished sending can still receive
                // the rest of its answer.
                if (d->closed && d->held.empty()) ::shutdown(d->to, SHUT_WR);
            }
            // Both directions share the same two sockets, so these are closed once, through up,
            // when neither direction has anything left to read or send.
            if (p->up.closed && p->down.closed && p->up.held.empty() && p->down.held.empty()) {
                ::close(p->up.from);
                ::close(p->up.to);
                p = pairs.erase(p);
            } else {
                ++p;
            }
        }
    }
    for (Pair& p : pairs) {
        ::close(p.up.from);
        ::close(p.up.to);
    }
}

}  // namespace bench
