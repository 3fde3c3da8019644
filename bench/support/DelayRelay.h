#pragma once
// A network between a seat and its server, for the remote benchmarks: a TCP relay on 127.0.0.1
// that holds every byte a set time each way before passing it on, as a link of that round trip
// would. It runs on a thread of its own, so a seat waiting on its socket on the window's thread
// still gets its answer.
#include <QtGlobal>
#include <atomic>
#include <thread>

namespace bench {

class DelayRelay {
  public:
    // Listens on 127.0.0.1 (a port of the system's choosing) in front of upstreamPort; exits
    // the program when it cannot.
    DelayRelay(quint16 upstreamPort, int roundTripMicros);
    ~DelayRelay();
    DelayRelay(const DelayRelay&) = delete;
    DelayRelay& operator=(const DelayRelay&) = delete;

    quint16 port() const { return port_; }
    void setRoundTrip(int micros) { oneWayMicros_ = micros / 2; }
    int roundTripMicros() const { return 2 * oneWayMicros_; }
    // Turns of the conversation: how many times a seat spoke again after hearing its server,
    // each one round trip it waited for at least.
    qint64 turns() const { return turns_; }

  private:
    void run();
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    quint16 port_ = 0;
    quint16 upstream_ = 0;
    std::atomic<int> oneWayMicros_;
    std::atomic<qint64> turns_{0};
    std::thread thread_;
};

}  // namespace bench
