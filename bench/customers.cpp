// Times the customer list. First its dataset (proc_consulta_DadosCliente, every customer with his
// count of calls) as the first "&Filtra" opens it, the filter then applied to the rows in memory,
// and the dataset closed again as a pick in the list closes it. Then through the window, as the
// operator has it: TfrmCliente open and painted, "NOME" chosen and "MARIA" typed, from "&Filtra"
// pressed to the grid painted with the rows that pass, the list closed before (a pick closes it)
// and open (a second filter); beside the same list read by sqlite3 alone in the same run.
// Usage: bench_customers DATABASE
// Goals: the dataset under 100 ms, and the window under 100 ms from "&Filtra" to the painted
// grid, at 100,000 customers and 1,000,000 orders.
// A database: mototaxi-admin demo F --customers 100000 --orders 1000000
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "app/Startup.h"
#include "bench/support/Bench.h"
#include "bench/support/MainWindowSession.h"
#include "data/DataSet.h"
#include "data/Errors.h"
#include "data/modules/DataModules.h"
#include "data/modules/UDMBUSCA.h"
#include "registry/ufrmCliente.h"

namespace {

// The customer list as sqlite3 alone reads it: the statement the list's rows are made as, every
// value of every row read.
class RawCustomerList {
  public:
    explicit RawCustomerList(const QString& database) {
        if (sqlite3_open_v2(database.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) !=
                SQLITE_OK ||
            sqlite3_prepare_v2(db_, kSql, -1, &st_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db_));
            std::exit(2);
        }
        sqlite3_exec(db_, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    }
    ~RawCustomerList() {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }
    int read() {
        int rows = 0;
        while (sqlite3_step(st_) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st_); ++c) sink += sqlite3_column_bytes(st_, c);
            ++rows;
        }
        sqlite3_reset(st_);
        return rows;
    }
    qint64 sink = 0;

  private:
    static constexpr const char* kSql =
        "SELECT c.DATACAD, c.TELEFONE, c.NOME, l.LOGRADOURO, trim(coalesce(rtrim(l.NOME_LOGRADOURO), '') "
        "|| coalesce(', ' || nullif(rtrim(c.NUMERO), ''), '')), c.COMPLEMENTO, c.ANTIGA, b.BAIRRO, "
        "cd.cidade, c.CEP, ct.categoria_telefone, u.usuario, c.REFERENCIA, t.telefone, "
        "coalesce(t.chamadas, 0), b.PONTO, c.UF FROM cliente c "
        "LEFT JOIN logradouro l ON l.ID_LOGRADOURO = c.ID_LOGRADOURO "
        "LEFT JOIN bairro b ON b.ID_BAIRRO = c.ID_BAIRRO LEFT JOIN cidade cd ON cd.id_cidade = c.ID_CIDADE "
        "LEFT JOIN categoria_telefone ct ON ct.id_categoria = c.ID_CATEGORIA "
        "LEFT JOIN usuario u ON u.id_usuario = c.ID_USUARIO "
        "LEFT JOIN tb_chamadas_telefone t ON t.telefone = c.TELEFONE ORDER BY c.NOME, c.TELEFONE";
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

void datasetAlone(CommandDataSet& customers) {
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
}

// "&Filtra" pressed in the window, to the grid painted. closedBefore: the list closed first, as a
// pick in it leaves it, so the press reads every customer.
struct WindowTiming {
    bench::Samples wall, cpu;
};

void throughTheWindow(CommandDataSet& customers, RawCustomerList& raw) {
    WindowTiming first, again;
    bench::Samples sqlite;
    int shown = 0;
    for (int run = 0; run <= bench::repetitions(7, 2); ++run) {
        customers.close();
        TfrmCliente window;
        window.show();
        bench::MainWindowSession::settle();
        auto* criterion = window.findChild<QComboBox*>(QStringLiteral("cbbMotoqueiro"));
        auto* value = window.findChild<QLineEdit*>(QStringLiteral("edtvalor"));
        auto* filtra = window.findChild<QPushButton*>(QStringLiteral("btnFiltra"));
        criterion->setCurrentIndex(criterion->findText(QStringLiteral("NOME")));
        value->setFocus();
        QTest::keyClicks(value, QStringLiteral("MARIA"));
        bench::MainWindowSession::settle();
        for (WindowTiming* timing : {&first, &again}) {
            bench::WallAndCpu t;
            QTest::mouseClick(filtra, Qt::LeftButton);
            bench::MainWindowSession::settle();
            if (run == 0) continue;  // the first run warms the caches and is not counted
            timing->wall.add(t.wallNs());
            timing->cpu.add(t.cpuNs());
        }
        shown = customers.recordCount();
        bench::Stopwatch s;
        raw.read();
        if (run > 0) sqlite.add(s.nsecsElapsed());
        customers.close();
    }
    std::printf(
        "\nThrough TfrmCliente, \"&Filtra\" to the painted grid (NOME beginning with MARIA: %d rows)\n",
        shown);
    bench::printRow("the list closed before (every customer read)", first.wall);
    bench::printRow("  its processor time", first.cpu);
    bench::printRow("the list open (the filter alone)", again.wall);
    bench::printRow("raw sqlite3, every customer read", sqlite);
    bench::figureWithCpu("customer_list_window", first.wall.medianMs(), first.cpu.medianMs());
    bench::figureWithCpu("customer_refilter_window", again.wall.medianMs(), again.cpu.medianMs());
    bench::figure("customer_list_raw_ms", sqlite.medianMs(), "ms");
    bench::figure("customer_list_window_ratio", first.wall.medianMs() / sqlite.medianMs(), "x");
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOperatorScreen();
    setUpProcess();  // as the program does at start
    QApplication app(argc, argv);
    const QString file = bench::databaseArgument(argc, argv, "DATABASE");
    QTemporaryDir dir;
    try {
        DataModules modules(bench::settingsFor(file, dir));
        CommandDataSet& customers = *TDMBUSCA::get().cdsConsultaDadosCliente;
        datasetAlone(customers);
        RawCustomerList raw(file);
        throughTheWindow(customers, raw);
        std::printf("(checksum %lld)\n", static_cast<long long>(raw.sink));
        return 0;
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    }
    return 1;
}
