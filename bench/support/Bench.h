#pragma once
// What every benchmark shares: timings and their percentiles, the settings file of a database,
// the quick mode of scripts/bench.sh and the "figure" lines it collects.
#include <QString>
#include <QVector>

class QTemporaryDir;

namespace bench {

// A stopwatch on the wall clock, or with BENCH_CLOCK=cpu on this thread's processor time, which a
// machine busy with other work disturbs far less (for comparing two builds, not for figures).
class Stopwatch {
  public:
    Stopwatch() { restart(); }
    void restart() { start_ = now(); }
    qint64 nsecsElapsed() const { return now() - start_; }
    static qint64 now();

  private:
    qint64 start_ = 0;
};

// Wall clock and this process's processor time (every thread) from the same start: the second
// holds on a machine busy with other work. Each timed figure is printed with both.
class WallAndCpu {
  public:
    WallAndCpu() { restart(); }
    void restart();
    qint64 wallNs() const;
    qint64 cpuNs() const;
    static qint64 processCpuNow();

  private:
    qint64 wall_ = 0, cpu_ = 0;
};

// Durations in nanoseconds; percentiles and the like in milliseconds.
class Samples {
  public:
    void add(qint64 ns) {
        ns_.push_back(ns);
        sorted_ = false;
    }
    qsizetype size() const { return ns_.size(); }
    qint64 at(qsizetype i) const { return ns_.at(i); }
    double percentileMs(double p) const;  // p in [0, 1]
    double medianMs() const { return percentileMs(0.5); }
    double maxMs() const { return percentileMs(1.0); }

  private:
    mutable QVector<qint64> ns_;
    mutable bool sorted_ = false;
};

// One table row: p50, p99 and max in microseconds, and the count.
void printRow(const char* what, const Samples& s);

// A line scripts/bench.sh collects: "figure <name> <value> <unit>".
void figure(const char* name, double value, const char* unit);

// The figure and its processor time: "<name>_ms" and "<name>_cpu_ms".
void figureWithCpu(const char* name, double wallMs, double cpuMs);

// BENCH_QUICK=1: fewer repetitions, so the whole run can be checked in a minute.
bool quick();
int repetitions(int normal, int quickCount);

// An [MSSQLConnection] settings file in dir for the embedded database file; the file's
// absolute path, or the program exits when the database does not exist.
QString settingsFor(const QString& database, const QTemporaryDir& dir);

// The database argument every benchmark takes first, or exits with the usage text.
QString databaseArgument(int argc, char** argv, const char* usage);

// Before the QApplication: no platform chosen, or the bare offscreen one, becomes an offscreen
// screen of 1366x768, the size the main window's layout is made for (offscreen's own 800x600 is
// smaller than any operator's screen and scrolls the grid sideways). Child processes inherit it.
void useOperatorScreen();

// Resident memory of this process, in KiB.
qint64 residentKiB();

}  // namespace bench
