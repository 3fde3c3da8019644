// Times the street pick list of the real order panel: each letter typed into the pickup street
// box, from the key event to the list repainted with its new selection, and leaving the box
// (Tab), which resolves the selected entry to its street and key, to the window repainted.
// Usage: bench_typeahead DATABASE [names]
// Goals: p99 under 1 ms for both with 50,000 streets.
// A database: mototaxi-admin demo F --streets 50000
#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>
#include <cstdio>

#include "app/ufrmPrincipal.h"
#include "app/Startup.h"
#include "bench/support/Bench.h"
#include "bench/support/MainWindowSession.h"

namespace {

using bench::MainWindowSession;

QStringList column(const QString& database, const char* sql) {
    sqlite3* db = nullptr;
    QStringList values;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return values;
}

// Names typed letter by letter, as the operator types them: some whole, some in lower case,
// and a few that match nothing after a point.
QStringList typedNames(const QStringList& streets, int count) {
    QRandomGenerator random(20090302);
    QStringList names;
    for (int n = 0; n < count; ++n) {
        QString name = streets[random.bounded(int(streets.size()))].trimmed();
        if (n % 3 == 1) name = name.toLower();
        if (n % 10 == 9) name += QStringLiteral("XQZ");
        names << name;
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOperatorScreen();
    setUpProcess();  // as the program does at start
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString database = bench::databaseArgument(argc, argv, "DATABASE [names]");
    const int count = argc > 2 ? std::atoi(argv[2]) : bench::repetitions(600, 60);
    const QStringList streets = column(database, "select nome_logradouro from logradouro");
    const QStringList caller = column(database, "select TELEFONE from cliente order by TELEFONE limit 1");
    if (streets.isEmpty() || caller.isEmpty()) {
        std::fprintf(stderr, "no streets or no customers in %s\n", qPrintable(database));
        return 2;
    }

    MainWindowSession session(database);
    QLineEdit* telefone = session.box("edtTelefone");
    for (const QChar digit : caller.first()) MainWindowSession::type(telefone, digit);  // opens the panel
    QLineEdit* street = session.box("Edtnome_logradouroPD");
    auto* list = session.window().findChild<QListWidget*>(QStringLiteral("lstlogradouropd"));
    if (!street->isVisible() || !list) {
        std::fprintf(stderr, "the order panel did not open for %s\n", qPrintable(caller.first()));
        return 1;
    }

    bench::Samples keys, firstKeys, leaves;
    int resolved = 0;
    const QStringList names = typedNames(streets, count);
    for (int pass = 0; pass < 2; ++pass) {  // the first pass warms the caches and is not counted
        for (const QString& name : names) {
            street->setFocus();
            street->clear();
            MainWindowSession::settle();
            for (int i = 0; i < name.size(); ++i) {
                bench::Stopwatch t;
                MainWindowSession::type(street, name[i]);
                if (pass == 1) (i == 0 ? firstKeys : keys).add(t.nsecsElapsed());
            }
            bench::Stopwatch t;
            QTest::keyClick(street, Qt::Key_Tab);
            MainWindowSession::settle();
            if (pass == 1) leaves.add(t.nsecsElapsed());
            if (street->hasFocus() || list->isVisible()) {
                std::fprintf(stderr, "leaving the street box did not take: %s\n", qPrintable(name));
                return 1;
            }
            resolved += !session.box("edt_id_logradouroPd")->text().isEmpty();
        }
    }
    std::printf("Street type-ahead of the order panel over %lld streets (%d names, %d resolved)\n",
                static_cast<long long>(list->count()), int(names.size()), resolved / 2);
    bench::printRow("first letter, the list shown", firstKeys);
    bench::printRow("later letters, the selection moved", keys);
    for (qsizetype i = 0; i < firstKeys.size(); ++i) keys.add(firstKeys.at(i));
    bench::printRow("every letter", keys);
    bench::printRow("leaving the street box (Tab) to repaint", leaves);
    bench::figure("typeahead_window_p99_ms", keys.percentileMs(0.99), "ms");
    bench::figure("street_leave_p99_ms", leaves.percentileMs(0.99), "ms");
    return 0;
}
