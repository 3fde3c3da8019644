/*
 * Measures time, turns collected samples into percentiles and prints the results, and also
 * prepares what a benchmark needs before it starts. Durations stay in integer nanoseconds until a
 * percentile is taken, which converts them to milliseconds; a table row scales those to
 * microseconds. Failures in the arguments or the settings file end the program with status 2.
 * Environment variables choose the stopwatch's clock, the quick mode and the screen.
 */
#include "bench/support/Bench.h"

#include <time.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

qint64 Stopwatch::now() {
    // Chosen at the first call and kept, so a start and a later reading come from the same clock;
    // changing BENCH_CLOCK afterwards has no effect.
    static const clockid_t clock = qEnvironmentVariable("BENCH_CLOCK") == QLatin1String("cpu")
                                       ? CLOCK_THREAD_CPUTIME_ID
                                       : CLOCK_MONOTONIC;
    timespec t{};
    clock_gettime(clock, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

qint64 WallAndCpu::processCpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void WallAndCpu::restart() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    wall_ = qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    cpu_ = processCpuNow();
}

qint64 WallAndCpu::wallNs() const {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec - wall_;
}

qint64 WallAndCpu::cpuNs() const {
    return processCpuNow() - cpu_;
}

double Samples::percentileMs(double p) const {
    if (ns_.isEmpty()) return 0;
    if (!sorted_) {
        // Sorts the samples themselves, so after a percentile at(i) gives the i-th smallest, not
        // the i-th added. The next add() clears the flag.
        std::sort(ns_.begin(), ns_.end());
        sorted_ = true;
    }
    // Truncates to an index without interpolating: 4 samples at 0.5 give index 2, the third
    // smallest. At 1.0 the index would be 4, one past the end, so it is capped at 3.
    const qsizetype i = std::min<qsizetype>(ns_.size() - 1, qsizetype(p * double(ns_.size())));
    return double(ns_[i]) / 1e6;
}

void printRow(const char* what, const Samples& s) {
    std::printf("%-40s p50 %8.1f us   p99 %8.1f us   max %8.1f us   (%lld)\n", what, s.medianMs() * 1000,
                s.percentileMs(0.99) * 1000, s.maxMs() * 1000, static_cast<long long>(s.size()));
}

void figure(const char* name, double value, const char* unit) {
    std::printf("figure %s %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

void figureWithCpu(const char* name, double wallMs, double cpuMs) {
    figure((QByteArray(name) + "_ms").constData(), wallMs, "ms");
    figure((QByteArray(name) + "_cpu_ms").constData(), cpuMs, "ms");
}

bool quick() {
    return qEnvironmentVariableIntValue("BENCH_QUICK") != 0;
}

int repetitions(int normal, int quickCount) {
    return quick() ? quickCount : normal;
}

QString settingsFor(const QString& database, const QTemporaryDir& dir) {
    const QString file = QFileInfo(database).absoluteFilePath();
    if (!QFileInfo(file).isFile()) {
        std::fprintf(stderr, "no database %s\n", qPrintable(database));
        std::exit(2);
    }
    const QString ini = dir.filePath(QStringLiteral("mototaxi.ini"));
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(ini));
        std::exit(2);
    }
    // The temporary stream writes its text out when it is destroyed at the end of this statement,
    // while f is still open.
    QTextStream(&f) << "[MSSQLConnection]\nDriverName=SQLite\nDataBase=" << file << "\n";
    return ini;
}

QString databaseArgument(int argc, char** argv, const char* usage) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s %s\n", argv[0], usage);
        std::exit(2);
    }
    return QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
}

qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

void useOperatorScreen() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") return;
    // Static because a QTemporaryFile deletes its file when destroyed, and the QApplication reads
    // it after this function has returned.
    static QTemporaryFile config(QDir::tempPath() + QStringLiteral("/bench-screen-XXXXXX.json"));
    if (!config.open()) return;  // offscreen's own screen then
    config.write(R"({"screens": [{"name": "operator", "x": 0, "y": 0, "width": 1366, "height": 768,
 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
}

}  // namespace bench
