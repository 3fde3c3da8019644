// Times the customer list's dataset (proc_consulta_DadosCliente, every customer with his count
// of calls) as the first "&Filtra" opens it, the filter then applied to the rows in memory, and
// the dataset closed again as a pick in the list closes it.
// Usage: bench_customers DATABASE
// Goal: under 100 ms at 100,000 customers and 1,000,000 orders.
// A database: mototaxi-admin demo F --customers 100000 --orders 1000000
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "app/Startup.h"
#include "bench/support/Bench.h"
#include "data/DataSet.h"
#include "data/Errors.h"
#include "data/modules/DataModules.h"
#include "data/modules/UDMBUSCA.h"

int main(int argc, char** argv) {
    setUpProcess();  // as the program does at start
    QCoreApplication app(argc, argv);
    const QString file = bench::databaseArgument(argc, argv, "DATABASE");
    QTemporaryDir dir;
    try {
        DataModules modules(bench::settingsFor(file, dir));
        CommandDataSet& customers = *TDMBUSCA::get().cdsConsultaDadosCliente;
        bench::Samples open, filter, close;
        const qint64 residentBefore = bench::residentKiB();
        qint64 residentOpen = 0;
        for (int run = 0; run <= bench::repetitions(7, 2); ++run) {
            bench::Stopwatch t;
            customers.close();  // as a pick in the list closes it
            const qint64 closed = t.nsecsElapsed();
            t.restart();
            customers.open();
            const qint64 opened = t.nsecsElapsed();
            residentOpen = std::max(residentOpen, bench::residentKiB());
            t.restart();
            customers.setFilter(QStringLiteral("NOME"), QStringLiteral("MARIA"));
            const qint64 filtered = t.nsecsElapsed();
            customers.clearFilter();
            if (run == 0) continue;  // the first run warms the caches and is not counted
            open.add(opened);
            filter.add(filtered);
            close.add(closed);
        }
        const int listed = customers.recordCount();
        customers.close();
        const qint64 residentClosed = bench::residentKiB();
        std::printf("Customer list over %d customers\n", listed);
        bench::printRow("proc_consulta_DadosCliente, opened", open);
        bench::printRow("filter NOME beginning with MARIA", filter);
        bench::printRow("closed (its rows freed)", close);
        std::printf("%-40s %7lld KiB while open, %lld KiB once closed (before the first open: %lld)\n",
                    "resident memory", static_cast<long long>(residentOpen),
                    static_cast<long long>(residentClosed), static_cast<long long>(residentBefore));
        bench::figure("customer_list_ms", open.medianMs(), "ms");
        return 0;
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    }
    return 1;
}
