// Times the caller lookup of every keystroke in the telephone box against a PostgreSQL server over
// TCP: the customer view and, for a found caller, the five-order grid. Once through the
// program's own datasets, and once with the same two queries sent by a minimal libpq program
// (statements prepared once), over the same keystrokes in the same run.
// Usage: bench_pg_lookup INI [calls]   (goal: p99 under 2 ms, under 3 times the libpq figure)
// A database to time: mototaxi-admin server install INI &&
//                     mototaxi-admin demo INI --customers 100000 --orders 1000000
#include <libpq-fe.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

#include "bench/support/LayerLookup.h"
#include "data/Connection.h"
#include "data/PgBackend.h"
#include "data/modules/DataModules.h"

namespace {

const char* const kCustomerSql = "select * from VW_CONSULTA_CLIENTE_TEL where fone = $1";
const char* const kOrdersSql =
    "select * from VW_PEDIDO_NEW where telefone = $1 order by id_pedido desc limit 5";

struct Figures {
    QVector<qint64> ns;
    void add(qint64 v) { ns.push_back(v); }
    double percentileMs(double p) {
        std::sort(ns.begin(), ns.end());
        return ns.isEmpty() ? 0
                            : ns[std::min<qsizetype>(ns.size() - 1, qsizetype(p * double(ns.size())))] / 1e6;
    }
};

// The same two queries with libpq alone.
class RawLookup {
  public:
    explicit RawLookup(const ConnectionSettings& s) : c_(pg::connectSession(s)) {
        prepare("customer", kCustomerSql);
        prepare("orders", kOrdersSql);
    }
    ~RawLookup() { PQfinish(c_); }
    qint64 keystroke(const QByteArray& telephone) {
        QElapsedTimer t;
        t.start();
        if (readAll("customer", telephone) > 0) readAll("orders", telephone);
        return t.nsecsElapsed();
    }
    qint64 sink_ = 0;

  private:
    void prepare(const char* name, const char* sql) {
        PGresult* r = PQprepare(c_, name, sql, 1, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(c_));
            std::exit(1);
        }
        PQclear(r);
    }
    int readAll(const char* name, const QByteArray& value) {
        const char* values[] = {value.constData()};
        PGresult* r = PQexecPrepared(c_, name, 1, values, nullptr, nullptr, 0);
        const int rows = PQntuples(r);
        for (int i = 0; i < rows; ++i)
            for (int f = 0; f < PQnfields(r); ++f)
                sink_ += PQgetlength(r, i, f) + (PQgetisnull(r, i, f) ? 0 : 1);
        PQclear(r);
        return rows;
    }
    PGconn* c_;
};

QStringList column(PGconn* c, const char* sql) {
    PGresult* r = PQexec(c, sql);
    QStringList values;
    for (int i = 0; i < PQntuples(r); ++i) values << QString::fromLatin1(PQgetvalue(r, i, 0));
    PQclear(r);
    return values;
}

// Callers as a switchboard hears them: any customer, a regular caller (as often as he has called
// before), or now and then a number nobody registered.
QStringList sampleTelephones(const ConnectionSettings& s, int count) {
    PGconn* c = pg::connectSession(s);
    const QStringList customers = column(c, "select TELEFONE from cliente");
    const QStringList calls =
        column(c,
               "select telefone from pedido where telefone in (select TELEFONE from cliente) "
               "order by id_pedido desc limit 200000");
    PQfinish(c);
    if (customers.isEmpty() || calls.isEmpty()) return {};
    QRandomGenerator random(20090302);
    QStringList sample;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 9)
            sample << QString::number(20000000 + random.bounded(9999999));
        else if (i % 2 == 0)
            sample << customers[random.bounded(int(customers.size()))];
        else
            sample << calls[random.bounded(int(calls.size()))];
    }
    return sample;
}

void report(const char* what, Figures& f) {
    std::printf("%-32s p50 %7.3f ms   p99 %7.3f ms   max %7.3f ms   (%lld keystrokes)\n", what,
                f.percentileMs(0.50), f.percentileMs(0.99), f.percentileMs(1.0),
                static_cast<long long>(f.ns.size()));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_pg_lookup INI [calls]\n");
        return 2;
    }
    const QString ini = QString::fromLocal8Bit(argv[1]);
    const int calls = argc > 2 ? std::atoi(argv[2]) : 3000;
    try {
        const ConnectionSettings settings = ConnectionSettings::fromFile(ini);
        DataModules modules(ini);
        bench::LayerLookup layer;
        RawLookup raw(settings);
        const QStringList telephones = sampleTelephones(settings, calls);
        if (telephones.isEmpty()) {
            std::fprintf(stderr, "the database has no customers or orders (mototaxi-admin demo)\n");
            return 2;
        }
        Figures layerAll, rawAll;
        for (int pass = 0; pass < 2; ++pass) {  // the first pass warms the caches and is not counted
            for (const QString& telephone : telephones) {
                for (int digits = 1; digits <= telephone.size(); ++digits) {
                    const QString typed = telephone.left(digits);
                    const qint64 a = layer.keystroke(typed);
                    const qint64 b = raw.keystroke(typed.toLatin1());
                    if (pass == 0) continue;
                    layerAll.add(a);
                    rawAll.add(b);
                }
            }
        }
        std::printf("Caller lookup per keystroke on %s at %s\n", qPrintable(settings.dataBase),
                    qPrintable(settings.hostName));
        report("data layer, every keystroke", layerAll);
        report("libpq alone, every keystroke", rawAll);
        const double p99 = layerAll.percentileMs(0.99);
        std::printf("figure pg_lookup_p99_ms %.3f ms\n", p99);
        std::printf("figure pg_lookup_ratio_p99 %.2f x\n", p99 / rawAll.percentileMs(0.99));
        std::printf("(checksums %lld %lld)\n", static_cast<long long>(layer.sink_),
                    static_cast<long long>(raw.sink_));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pg_lookup: %s\n", e.what());
        return 1;
    }
    return 0;
}
