// Times the main window's pick lists read again, as every registry opened from the menu does
// when it closes: streets, neighbourhoods, routes with their fares and the couriers on duty.
// Usage: bench_reload_lists DATABASE [times]
// Goal: well under the blink of a window closing (p99 under 50 ms on the demonstration company).
#include <QApplication>
#include <cstdio>

#include "app/ufrmPrincipal.h"
#include "bench/support/Bench.h"
#include "bench/support/MainWindowSession.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_reload_lists DATABASE [times]\n");
        return 2;
    }
    const int times = argc > 2 ? std::atoi(argv[2]) : 50;
    bench::MainWindowSession session(QString::fromLocal8Bit(argv[1]));
    bench::Samples reloads;
    for (int i = 0; i < times; ++i) {
        bench::Stopwatch t;
        session.window().ReloadWorkingLists();
        bench::MainWindowSession::settle();
        reloads.add(t.nsecsElapsed());
    }
    bench::printRow("reload pick lists", reloads);
    bench::figure("reload_lists_p99_ms", reloads.percentileMs(0.99), "ms");
    return 0;
}
