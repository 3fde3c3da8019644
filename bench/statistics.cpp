// Times the order statistics and counts through the program's data modules, as the windows
// run them: close, bind the period, open.
// Usage: bench_statistics DATABASE [YEAR MONTH]
//   DATABASE  an embedded database file, e.g. one made with
//             mototaxi-admin init F && mototaxi-admin demo F --customers 100000 --orders 1000000
//   YEAR MONTH the month to time (default: the busiest month of the orders); the year is its year.
// Goals: each summary or count under 100 ms for one month and under 500 ms for one year.
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "data/DataSet.h"
#include "data/DateTexts.h"
#include "data/Errors.h"
#include "data/modules/DataModules.h"
#include "db/EmbeddedServer.h"

namespace {

constexpr int kRuns = 5;

struct Timing {
    double first = 0, median = 0, worst = 0;
    int rows = 0;
};

Timing timeIt(const std::function<int()>& run) {
    QVector<double> ms;
    Timing t;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer clock;
        clock.start();
        t.rows = run();
        ms << double(clock.nsecsElapsed()) / 1e6;
    }
    t.first = ms.front();
    std::sort(ms.begin(), ms.end());
    t.median = ms[ms.size() / 2];
    t.worst = ms.back();
    return t;
}

int reopen(CommandDataSet* ds, const QVector<QVariant>& params) {
    ds->close();
    for (int i = 0; i < params.size(); ++i) ds->setParam(i, params[i]);
    ds->open();
    return ds->recordCount();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATABASE [YEAR MONTH]\n", argv[0]);
        return 2;
    }
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QTemporaryDir dir;
    const QString ini = dir.filePath("mototaxi.ini");
    {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly)) return 2;
        QTextStream(&f) << "[MSSQLConnection]\nDriverName=SQLite\nDataBase=" << file << "\n";
    }

    try {
        QElapsedTimer clock;
        clock.start();
        // Brings the schema (and the statistics indexes) up to date once, outside the timings.
        db::EmbeddedServer::open(file);
        std::printf("schema up to date in %.0f ms\n", double(clock.elapsed()));

        clock.restart();
        DataModules modules(ini);
        std::printf("data modules created in %.0f ms\n", double(clock.elapsed()));

        int year = 0, month = 0;
        if (argc >= 4) {
            year = QString(argv[2]).toInt();
            month = QString(argv[3]).toInt();
        } else {
            FreeQuery q(TDMPRINCIPAL::get().sqlconnection, "busiest");
            q.setSql(
                "select substr(datacad, 1, 7) as m, count(*) as n from pedido group by m order by n desc");
            q.open();
            const QString m = q.text("m");
            year = m.left(4).toInt();
            month = m.mid(5, 2).toInt();
        }
        const QDate first(year, month, 1);
        const datetexts::Period monthPeriod = datetexts::wholeDays(first, first.addMonths(1).addDays(-1));
        const datetexts::Period yearPeriod = datetexts::wholeDays(QDate(year, 1, 1), QDate(year, 12, 31));
        std::printf("month %02d/%d, year %d; %d runs each, times in ms\n\n", month, year, year, kRuns);

        auto& rel = TDMRELATORIO::get();
        struct Case {
            const char* name;
            CommandDataSet* ds;
        };
        const Case summaries[] = {
            {"PROC_CHAMAS_BAIRRO", rel.cdsChamadasBairro},
            {"PRS_REL_MOTOQUEIRO", rel.cdsRelmotoqueiro},
            {"PRS_REL_LOGRADOURO", rel.cdsRelLogradouro},
            {"PRC_CORRIDA_SETOR", rel.cdsRelSetor},
            {"PRS_REL_CATEGORIA_TELEFONE", rel.cdsReltelefone},
            {"PROC_RELTELEFONE_PUBLICO", rel.cdsReltP},
            {"PRS_REL_CLIENTE_PEDIDO", rel.cdsRelClienteFixo},
            {"PROC_CHAMADAS_USUARIO", rel.cdsRelUsuario},
            {"Prc_Extrato_Motoqueiro", rel.cdsRelExtratoMotoqueiro},
            {"PRS_LOCACAO_TURNO", rel.cdsRelLocacaoTurno},
            {"proc_saida_motoqueiro", rel.cdsSaidaMotoqueiro},
            {"proc_chamadasbairro_periodo", rel.cdsRelBairroTurno},
        };

        std::printf("%-30s %8s %8s %8s %8s | %8s %8s %8s %8s\n", "", "month", "median", "worst", "rows",
                    "year", "median", "worst", "rows");
        bool withinGoals = true;
        auto report = [&](const char* name, const Timing& m, const Timing& y) {
            std::printf("%-30s %8.1f %8.1f %8.1f %8d | %8.1f %8.1f %8.1f %8d\n", name, m.first, m.median,
                        m.worst, m.rows, y.first, y.median, y.worst, y.rows);
            withinGoals = withinGoals && m.median < 100 && y.median < 500;
        };
        for (const Case& c : summaries) {
            const Timing m = timeIt([&] { return reopen(c.ds, {monthPeriod.first, monthPeriod.last}); });
            const Timing y = timeIt([&] { return reopen(c.ds, {yearPeriod.first, yearPeriod.last}); });
            report(c.name, m, y);
        }
        const Timing days = timeIt([&] { return reopen(rel.cdsRelPedidoMes, {month, year}); });
        const Timing months = timeIt([&] { return reopen(rel.cdsPedidoMensal, {year}); });
        report("proc_Conta_pedido / _mes", days, months);

        std::printf("\nlistings (no goal):\n");
        auto& busca = TDMBUSCA::get();
        const datetexts::Period day = datetexts::wholeDays(first.addDays(14), first.addDays(14));
        const Timing orders = timeIt([&] { return reopen(busca.cdspedidodata, {day.first, day.last}); });
        std::printf("%-30s %8.1f %8.1f %8.1f %8d (one day)\n", "proc_PEDIDO_PERIODO", orders.first,
                    orders.median, orders.worst, orders.rows);
        FreeQuery courierQuery(TDMPRINCIPAL::get().sqlconnection, "courier");
        courierQuery.setSql("select nr_matricula from tb_motoqueiro order by nr_matricula");
        courierQuery.open();
        const int courier = courierQuery.integer("nr_matricula");
        const Timing served = timeIt([&] {
            return reopen(busca.cdsmotoqueiroAtendimento, {courier, monthPeriod.first, monthPeriod.last});
        });
        std::printf("%-30s %8.1f %8.1f %8.1f %8d (one courier, one month)\n", "PRC_PEDIDO_MOTO_PERIODO",
                    served.first, served.median, served.worst, served.rows);
        const Timing cash = timeIt([&] {
            return reopen(TRVFINANCEIRO::get().cdsCaixa, {monthPeriod.first, monthPeriod.last});
        });
        std::printf("%-30s %8.1f %8.1f %8.1f %8d (one month)\n", "PRS_CONSULTA_CAIXA_RELATORIO", cash.first,
                    cash.median, cash.worst, cash.rows);

        std::printf("\n%s\n", withinGoals ? "every summary and count within its goal (median)"
                                          : "SOME SUMMARY OR COUNT OVER ITS GOAL");
        return withinGoals ? 0 : 1;
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
