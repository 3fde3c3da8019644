// Times the caller lookup of every keystroke through the data layer alone (no window): the
// customer view and, for a found caller, the five-order grid. Once through the program's own
// datasets, and once with sqlite3 prepared statements on the same file, over the same keystrokes.
// Usage: bench_lookup DATABASE [calls]   (bench_window times the same through the main window)
// A database: mototaxi-admin demo F --customers 100000 --orders 1000000
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "app/Startup.h"
#include "bench/support/Bench.h"
#include "bench/support/LayerLookup.h"
#include "bench/support/RawLookup.h"
#include "data/modules/DataModules.h"

int main(int argc, char** argv) {
    setUpProcess();  // as the program does at start
    QCoreApplication app(argc, argv);
    const QString file = bench::databaseArgument(argc, argv, "DATABASE [calls]");
    const int calls = argc > 2 ? std::atoi(argv[2]) : bench::repetitions(3000, 200);
    QTemporaryDir dir;
    DataModules modules(bench::settingsFor(file, dir));
    bench::LayerLookup layer;
    bench::RawLookup raw(file);
    const QStringList telephones = bench::sampleTelephones(file, calls, true);

    bench::Samples layerAll, rawAll, layerFound, rawFound;
    for (int pass = 0; pass < 2; ++pass) {  // the first pass warms the caches and is not counted
        for (const QString& telephone : telephones) {
            for (int digits = 1; digits <= telephone.size(); ++digits) {
                const QString typed = telephone.left(digits);
                const qint64 a = layer.keystroke(typed);
                const qint64 b = raw.keystroke(typed.toLatin1());
                if (pass == 0) continue;
                layerAll.add(a);
                rawAll.add(b);
                if (digits == telephone.size()) {
                    layerFound.add(a);
                    rawFound.add(b);
                }
            }
        }
    }
    std::printf("Caller lookup per keystroke through the data layer (%d numbers)\n", calls);
    bench::printRow("data layer, every keystroke", layerAll);
    bench::printRow("raw sqlite3, every keystroke", rawAll);
    bench::printRow("data layer, complete number", layerFound);
    bench::printRow("raw sqlite3, complete number", rawFound);
    std::printf("ratio data layer / raw: p50 %.2f, p99 %.2f (complete number p99 %.2f)\n",
                layerAll.medianMs() / rawAll.medianMs(),
                layerAll.percentileMs(0.99) / rawAll.percentileMs(0.99),
                layerFound.percentileMs(0.99) / rawFound.percentileMs(0.99));
    std::printf("(checksums %lld %lld)\n", static_cast<long long>(layer.sink_),
                static_cast<long long>(raw.sink));
    bench::figure("layer_lookup_p99_ms", layerAll.percentileMs(0.99), "ms");
    bench::figure("layer_lookup_ratio_p99", layerAll.percentileMs(0.99) / rawAll.percentileMs(0.99), "x");
    return 0;
}
