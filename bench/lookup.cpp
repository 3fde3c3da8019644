// Times the caller lookup of every keystroke in the telephone box: the customer view and, for
// a found caller, the five-order grid. Once through the program's own datasets, and once with
// sqlite3 prepared statements on the same file, over the same keystrokes.
// Usage: bench_lookup DATABASE [calls]   (goal: p99 under 1 ms, under 3 times the raw figure)
// A database to time: mototaxi-admin init F && mototaxi-admin demo F --customers 100000 --orders 1000000
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "data/DataSet.h"
#include "data/modules/DataModules.h"

namespace {

const char* const kCustomerTsql = "select * from VW_CONSULTA_CLIENTE_TEL where fone= :Pfone";
const char* const kCustomerSql = "select * from VW_CONSULTA_CLIENTE_TEL where fone= ?";
const char* const kOrdersSql =
    "select * from VW_PEDIDO_NEW where telefone = ? order by id_pedido desc limit 5";

const char* const kCallerColumns[] = {"nome",
                                      "logradouro",
                                      "nome_logradouro",
                                      "numero",
                                      "antiga",
                                      "complemento",
                                      "bairro",
                                      "cidade",
                                      "uf",
                                      "cep",
                                      "CATEGORIA_TELEFONE",
                                      "CHAMADAS",
                                      "PONTO",
                                      "id_logradouro",
                                      "id_bairro",
                                      "id_categoria"};

const char* const kGridColumns[] = {"ID_MOTOQUEIRO", "SOLICITANTE", "VALOR", "USUARIO", "Data", "OBS"};

struct Figures {
    QVector<qint64> ns;
    void add(qint64 v) { ns.push_back(v); }
    double percentile(double p) {
        std::sort(ns.begin(), ns.end());
        return ns.isEmpty()
                   ? 0
                   : ns[std::min<qsizetype>(ns.size() - 1, qsizetype(p * double(ns.size())))] / 1000.0;
    }
};

// The program's path: the shared query and dataset of TDMBUSCA, as LookupCaller uses them.
class LayerLookup {
  public:
    qint64 keystroke(const QString& telephone) {
        QElapsedTimer t;
        t.start();
        FreeQuery& customer = *TDMBUSCA::get().QryConsultaCliente;
        customer.close();
        customer.setSql(QString::fromLatin1(kCustomerTsql));
        customer.setParam(QStringLiteral("pfone"), telephone);
        customer.open();
        if (!customer.isEmpty()) {
            for (const char* column : kCallerColumns) {
                const int c = customer.columnIndex(QString::fromLatin1(column));
                if (!customer.valueAt(0, c).isNull()) sink_ += customer.textAt(0, c).size();
            }
            CommandDataSet& orders = *TDMBUSCA::get().cdspedidoTop5ped;
            orders.close();
            orders.setParam(0, telephone);
            orders.open();
            // What the grid paints: its six columns of every row.
            for (const char* column : kGridColumns) {
                const int c = orders.columnIndex(QString::fromLatin1(column));
                for (int r = 0; r < orders.recordCount(); ++r) sink_ += orders.textAt(r, c).size();
            }
        }
        return t.nsecsElapsed();
    }
    qint64 sink_ = 0;
};

// The same reads with sqlite3 alone.
class RawLookup {
  public:
    explicit RawLookup(const QString& file) {
        if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, kCustomerSql, -1, &customer_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, kOrdersSql, -1, &orders_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db_));
            std::exit(1);
        }
    }
    ~RawLookup() {
        sqlite3_finalize(customer_);
        sqlite3_finalize(orders_);
        sqlite3_close(db_);
    }
    qint64 keystroke(const QByteArray& telephone) {
        QElapsedTimer t;
        t.start();
        sqlite3_bind_text(customer_, 1, telephone.constData(), int(telephone.size()), SQLITE_STATIC);
        const int found = readAll(customer_);
        sqlite3_reset(customer_);
        if (found > 0) {
            sqlite3_bind_int(orders_, 1, telephone.toInt());
            readAll(orders_);
            sqlite3_reset(orders_);
        }
        return t.nsecsElapsed();
    }
    qint64 sink_ = 0;

  private:
    int readAll(sqlite3_stmt* st) {
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_INTEGER)
                    sink_ += sqlite3_column_int64(st, c) & 1;
                else
                    sink_ += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
            }
        }
        return rows;
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* customer_ = nullptr;
    sqlite3_stmt* orders_ = nullptr;
};

QStringList column(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    QStringList values;
    while (sqlite3_step(st) == SQLITE_ROW) values << QString::number(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return values;
}

// Callers as a switchboard hears them: any customer, a regular caller (as often as he has
// called before), or now and then a number nobody registered.
QStringList sampleTelephones(const QString& file, int count) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QStringList customers = column(db, "select TELEFONE from cliente");
    const QStringList calls =
        column(db, "select telefone from pedido where telefone in (select TELEFONE from cliente)");
    sqlite3_close(db);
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
    std::printf("%-30s p50 %8.1f us   p99 %8.1f us   max %8.1f us   (%lld keystrokes)\n", what,
                f.percentile(0.50), f.percentile(0.99), f.percentile(1.0),
                static_cast<long long>(f.ns.size()));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_lookup DATABASE [calls]\n");
        return 2;
    }
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int calls = argc > 2 ? std::atoi(argv[2]) : 3000;
    if (!QFile::exists(file)) {
        std::fprintf(stderr, "no database %s\n", argv[1]);
        return 2;
    }
    QTemporaryDir dir;
    const QString ini = dir.filePath("mototaxi.ini");
    {
        QFile f(ini);
        f.open(QIODevice::WriteOnly | QIODevice::Text);
        QTextStream(&f) << "[MSSQLConnection]\nDriverName=SQLite\nDataBase=" << file << "\n";
    }
    DataModules modules(ini);
    LayerLookup layer;
    RawLookup raw(file);
    const QStringList telephones = sampleTelephones(file, calls);

    Figures layerAll, rawAll, layerFound, rawFound;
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
    std::printf("Caller lookup per keystroke on %s\n", argv[1]);
    report("data layer, every keystroke", layerAll);
    report("raw sqlite3, every keystroke", rawAll);
    report("data layer, complete number", layerFound);
    report("raw sqlite3, complete number", rawFound);
    std::printf("ratio data layer / raw: p50 %.2f, p99 %.2f (complete number p99 %.2f)\n",
                layerAll.percentile(0.5) / rawAll.percentile(0.5),
                layerAll.percentile(0.99) / rawAll.percentile(0.99),
                layerFound.percentile(0.99) / rawFound.percentile(0.99));
    std::printf("(checksums %lld %lld)\n", static_cast<long long>(layer.sink_),
                static_cast<long long>(raw.sink_));
    return 0;
}
