// Times the eleven summaries of the statistics window through the program's data modules, as the
// window runs them (close, bind the period, open), for the busiest month and for a year, each
// against the yardstick of its period measured in the same run: the index scan that reads the
// period's orders and the column the summary groups by, with sqlite3 alone. The order counts by
// day and month follow, without a goal. Last, each summary of the year and of every order through
// the statistics window as the operator runs it: its choice clicked, "Consulta" pressed, to the
// grid painted.
// Usage: bench_statistics DATABASE [YEAR MONTH]
//   YEAR MONTH  the month to time (default: the busiest month of the orders). The year is the
//               365 days ending on the day of the latest order.
// BENCH_DUMP=FILE writes every summary's rows of both periods to FILE, to compare a change's
// results with those before it.
// Goals: each summary under 100 ms for the month and under 500 ms for the year at 1,000,000
// orders, each within 1.5 times its index scan; through the window, the year's worst under 200 ms
// (at ten years, 18,000,000 orders: the year under 300 ms, every order under 1 s).
// A database: mototaxi-admin demo F --customers 100000 --orders 1000000
#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "app/Startup.h"
#include "bench/support/Bench.h"
#include "bench/support/MainWindowSession.h"
#include "data/DataSet.h"
#include "data/DateTexts.h"
#include "data/Errors.h"
#include "data/modules/DataModules.h"
#include "data/modules/UDMRELATORIO.h"
#include "db/EmbeddedServer.h"
#include "reports/ufrmRelestatisticas.h"

namespace {

struct Timing {
    double median = 0, worst = 0;
    int rows = 0;
};

Timing timeIt(const std::function<int()>& run) {
    bench::Samples s;
    Timing t;
    run();  // the first run warms the caches and is not counted
    for (int i = 0; i < bench::repetitions(5, 2); ++i) {
        bench::Stopwatch clock;
        t.rows = run();
        s.add(clock.nsecsElapsed());
    }
    t.median = s.medianMs();
    t.worst = s.maxMs();
    return t;
}

int reopen(CommandDataSet* ds, const QVector<QVariant>& params) {
    ds->close();
    for (int i = 0; i < params.size(); ++i) ds->setParam(i, params[i]);
    ds->open();

    return ds->recordCount();
}

// The stored form of a period's bounds, as the summaries compare them.
struct StoredPeriod {
    QByteArray first, last;
};

StoredPeriod stored(const QDate& from, const QDate& to) {
    return {from.toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toLatin1(),
            to.toString(QStringLiteral("yyyy-MM-dd 23:59:59")).toLatin1()};
}

// The period's orders read from the statistics index, key column and fare, with nothing added up:
// each order handed to an aggregate function inside SQLite's loop, the cheapest way the engine
// passes an order's values out, as the summaries read them.
class IndexScan {
  public:
    explicit IndexScan(const QString& database) {
        if (sqlite3_open_v2(database.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db_));
            std::exit(2);
        }
        // The same page cache as the embedded server's connections.
        sqlite3_exec(db_, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(db_, "bench_read", 2, SQLITE_UTF8, this, nullptr, read, counted, nullptr);
    }
    ~IndexScan() { sqlite3_close(db_); }
    int scan(const char* keyColumn, const StoredPeriod& p) {
        const QByteArray sql = QByteArray("SELECT bench_read(") + keyColumn +
                               ", VALOR) FROM pedido INDEXED BY ix_pedido_estatistica "
                               "WHERE datacad BETWEEN ?1 AND ?2";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db_));
            std::exit(2);
        }
        sqlite3_bind_text(st, 1, p.first.constData(), int(p.first.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, p.last.constData(), int(p.last.size()), SQLITE_STATIC);
        rows_ = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_finalize(st);
        return rows_;
    }
    qint64 sink = 0;

  private:
    static void read(sqlite3_context* ctx, int, sqlite3_value** v) {
        auto* self = static_cast<IndexScan*>(sqlite3_user_data(ctx));
        self->sink += sqlite3_value_int64(v[0]) + qint64(sqlite3_value_double(v[1]));
        ++self->rows_;
    }
    static void counted(sqlite3_context* ctx) { sqlite3_result_null(ctx); }
    sqlite3* db_ = nullptr;
    int rows_ = 0;
};

// A value exactly as held: its type, and numbers to the last digit, so that two dumps are
// equal only when the rows are.
QString exactly(const QVariant& v) {
    if (!v.isValid()) return QStringLiteral("-");
    QString shown;
    switch (v.typeId()) {
        case QMetaType::Double:
            shown = QString::number(v.toDouble(), 'g', 17);
            break;
        case QMetaType::QDateTime:
            shown = v.toDateTime().toString(Qt::ISODateWithMs);
            break;
        default:
            shown = v.toString();
    }
    return QString::fromLatin1(v.typeName()) + (v.isNull() ? QStringLiteral(" null ") : QStringLiteral(" ")) +
           shown;
}

// Every row of ds, one line a row, after a line naming it.
void dump(QFile& out, const char* name, const char* period, CommandDataSet* ds) {
    out.write(QByteArray(name) + ' ' + period + '\n');
    for (int r = 0; r < ds->recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < ds->columns().size(); ++c) cells << exactly(ds->valueAt(r, c));
        out.write(cells.join(QLatin1Char('\t')).toUtf8() + '\n');
    }
}

struct Summary {
    const char* name;
    CommandDataSet* ds;
    const char* groupedBy;  // the order column its index scan reads
    const char* choice;     // its radio button in the statistics window
};

struct Period {
    const char* name;
    datetexts::Period texts;
    StoredPeriod stored;
};

// Each summary of the period through the window: its choice clicked, "Consulta" pressed, to the
// grid painted with its rows; the worst median beside the period's index scan.
template <size_t N>
void throughTheWindow(const Summary (&summaries)[N], const QString& only, const char* figureName,
                      const char* periodName, const QDate& from, const QDate& to, IndexScan& raw,
                      const StoredPeriod& stored) {
    TfrmRelestatisticas window;
    window.show();
    bench::MainWindowSession::settle();
    window.findChild<QDateEdit*>(QStringLiteral("dtpInicio"))->setDate(from);
    window.findChild<QDateEdit*>(QStringLiteral("dtpFim"))->setDate(to);
    auto* consulta = window.findChild<QPushButton*>(QStringLiteral("btnConsulta"));
    std::printf("\nthrough the window, %s, \"Consulta\" to the painted grid (ms):\n", periodName);
    std::printf("%-28s %9s %9s %9s %9s %6s\n", "", "median", "cpu", "handler", "scan", "rows");
    double worst = 0, worstCpu = 0, worstScan = 0;
    for (const Summary& s : summaries) {
        if (!only.isEmpty() && only != QLatin1String(s.name)) continue;
        QTest::mouseClick(window.findChild<QRadioButton*>(QLatin1String(s.choice)), Qt::LeftButton);
        bench::MainWindowSession::settle();
        bench::Samples wall, cpu, handler;
        // Ten years of orders: a few runs are enough to see seconds.
        const int runs = qEnvironmentVariable("BENCH_SIZE") == QLatin1String("huge") ? 2 : bench::repetitions(5, 2);
        for (int i = 0; i <= runs; ++i) {
            bench::WallAndCpu t;
            QTest::mouseClick(consulta, Qt::LeftButton);
            const qint64 handled = t.wallNs();
            bench::MainWindowSession::settle();
            if (i == 0) continue;  // the first run warms the caches and is not counted
            wall.add(t.wallNs());
            cpu.add(t.cpuNs());
            handler.add(handled);
        }
        const Timing scan = timeIt([&] { return raw.scan(s.groupedBy, stored); });
        std::printf("%-28s %9.1f %9.1f %9.1f %9.1f %6d\n", s.name, wall.medianMs(), cpu.medianMs(),
                    handler.medianMs(), scan.median, s.ds->recordCount());
        if (wall.medianMs() > worst) worst = wall.medianMs(), worstCpu = cpu.medianMs(), worstScan = scan.median;
    }
    bench::figureWithCpu(figureName, worst, worstCpu);
    bench::figure((QByteArray(figureName) + "_ratio").constData(), worstScan > 0 ? worst / worstScan : 0, "x");
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOperatorScreen();
    setUpProcess();  // as the program does at start
    QApplication app(argc, argv);
    const QString file = bench::databaseArgument(argc, argv, "DATABASE [YEAR MONTH]");
    QTemporaryDir dir;
    const QString ini = bench::settingsFor(file, dir);

    try {
        db::EmbeddedServer::open(file);  // the schema and its indexes up to date, outside the timings
        DataModules modules(ini);

        FreeQuery q(TDMPRINCIPAL::get().sqlconnection, QStringLiteral("busiest"));
        q.setSql(QStringLiteral(
            "select substr(datacad, 1, 7) as m, count(*) as n from pedido group by m order by n desc"));
        q.open();
        int year = q.text(QStringLiteral("m")).left(4).toInt(),
            month = q.text(QStringLiteral("m")).mid(5, 2).toInt();
        if (argc >= 4)
            year = QString::fromLatin1(argv[2]).toInt(), month = QString::fromLatin1(argv[3]).toInt();
        q.setSql(QStringLiteral("select max(datacad) as last from pedido"));
        q.open();
        const QDate lastDay =
            QDate::fromString(q.text(QStringLiteral("last")).left(10), QStringLiteral("yyyy-MM-dd"));
        const QDate first(year, month, 1), monthEnd = first.addMonths(1).addDays(-1);
        const Period periods[] = {
            {"month", datetexts::wholeDays(first, monthEnd), stored(first, monthEnd)},
            {"year", datetexts::wholeDays(lastDay.addDays(-364), lastDay),
             stored(lastDay.addDays(-364), lastDay)},
        };
        std::printf("Statistics summaries: month %02d/%d, year %s to %s; median of %d runs, ms\n\n", month,
                    year, qPrintable(lastDay.addDays(-364).toString(Qt::ISODate)),
                    qPrintable(lastDay.toString(Qt::ISODate)), bench::repetitions(5, 2));

        auto& rel = TDMRELATORIO::get();
        const Summary summaries[] = {
            {"PROC_CHAMAS_BAIRRO", rel.cdsChamadasBairro, "id_bairro", "rbBairro"},
            {"PRS_REL_MOTOQUEIRO", rel.cdsRelmotoqueiro, "ID_MOTOQUEIRO", "rbMotoqueiro"},
            {"PRS_REL_LOGRADOURO", rel.cdsRelLogradouro, "id_logradouro", "rbRua"},
            {"PRC_CORRIDA_SETOR", rel.cdsRelSetor, "id_bairro", "rbSetor"},
            {"PRS_REL_CATEGORIA_TELEFONE", rel.cdsReltelefone, "ID_CATEGORIA", "rbTelefone"},
            {"PROC_RELTELEFONE_PUBLICO", rel.cdsReltP, "telefone", "rbOrelhao"},
            {"PRS_REL_CLIENTE_PEDIDO", rel.cdsRelClienteFixo, "telefone", "rbCliente"},
            {"PROC_CHAMADAS_USUARIO", rel.cdsRelUsuario, "ID_USUARIO", "rbAtendente"},
            // These three read rentals and the cash book, not orders: the order scan of the
            // period stays their yardstick.
            {"Prc_Extrato_Motoqueiro", rel.cdsRelExtratoMotoqueiro, "ID_MOTOQUEIRO", "rbRecebimentoMoto"},
            {"PRS_LOCACAO_TURNO", rel.cdsRelLocacaoTurno, "ID_MOTOQUEIRO", "rbRelLocacoes"},
            {"proc_saida_motoqueiro", rel.cdsSaidaMotoqueiro, "ID_MOTOQUEIRO", "rbSaidaMoto"},
        };

        // BENCH_SUMMARY=NAME times that summary alone.
        const QString only = qEnvironmentVariable("BENCH_SUMMARY");
        IndexScan raw(file);
        QFile dumpFile(qEnvironmentVariable("BENCH_DUMP"));
        if (!dumpFile.fileName().isEmpty() && !dumpFile.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(dumpFile.fileName()));
            return 2;
        }
        std::printf("%-28s %9s %9s %7s %6s | %9s %9s %7s %6s\n", "", "month", "scan", "ratio", "rows", "year",
                    "scan", "ratio", "rows");
        double worst[2] = {0, 0}, worstRatio = 0;
        for (const Summary& s : summaries) {
            if (!only.isEmpty() && only != QLatin1String(s.name)) continue;
            std::printf("%-28s", s.name);
            for (int p = 0; p < 2; ++p) {
                const Period& period = periods[p];
                const Timing t = timeIt([&] {
                    return reopen(s.ds, {period.texts.first, period.texts.last});
                });
                if (dumpFile.isOpen()) dump(dumpFile, s.name, period.name, s.ds);
                const Timing scan = timeIt([&] { return raw.scan(s.groupedBy, period.stored); });
                const double ratio = t.median / scan.median;
                std::printf(" %9.1f %9.1f %7.2f %6d %s", t.median, scan.median, ratio, t.rows,
                            p == 0 ? "|" : "");
                worst[p] = std::max(worst[p], t.median);
                worstRatio = std::max(worstRatio, ratio);
            }
            std::printf("\n");
        }

        std::printf("\norder counts:\n");
        const Timing days = timeIt([&] { return reopen(rel.cdsRelPedidoMes, {month, year}); });
        const Timing months = timeIt([&] { return reopen(rel.cdsPedidoMensal, {lastDay.year()}); });
        std::printf("%-28s %9.1f (%d days)\n", "proc_Conta_pedido", days.median, days.rows);
        std::printf("%-28s %9.1f (%d months)\n", "proc_Conta_pedido_mes", months.median, months.rows);
        std::printf("(checksum %lld)\n", static_cast<long long>(raw.sink));

        throughTheWindow(summaries, only, "stats_window_worst", "the year", lastDay.addDays(-364), lastDay, raw,
                         periods[1].stored);
        // "Todos": every order the company took, ten years of them on the largest database.
        q.setSql(QStringLiteral("select min(datacad) as first from pedido"));
        q.open();
        const QDate firstDay =
            QDate::fromString(q.text(QStringLiteral("first")).left(10), QStringLiteral("yyyy-MM-dd"));
        throughTheWindow(summaries, only, "stats_all_window_worst", "every order", firstDay, lastDay, raw,
                         stored(firstDay, lastDay));

        bench::figure("stats_month_worst_ms", worst[0], "ms");
        bench::figure("stats_year_worst_ms", worst[1], "ms");
        bench::figure("stats_ratio_worst", worstRatio, "x");
        return 0;
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
