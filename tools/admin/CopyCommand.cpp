// mototaxi-admin copy FROM TO: a whole company from one engine into another's installed, empty
// database (data/CompanyCopy.h), with the figures of both sides.
#include <QElapsedTimer>
#include <QRegularExpression>

#include "data/CompanyCopy.h"
#include "data/MssqlDemo.h"
#include "data/PgServer.h"
#include "db/Schema.h"
#include "tools/admin/Cli.h"
#include "tools/admin/PgCommands.h"
#include "tools/admin/ServerInstall.h"

namespace admin {
namespace {

// An embedded database has no host to name, so its dataBase text stands alone in the messages.
QString where(const ConnectionSettings& s) {
    return s.isEmbedded() ? s.dataBase : s.dataBase + " on " + s.hostName;
}

// Brings the three engines down to one number, so that requireSameSchema can compare any pair of
// them. A target at 0 counts there as not installed.
int schemaStepOf(const ConnectionSettings& s) {
    if (s.isEmbedded()) return db::fileSchemaStep(s.dataBase);
    if (isPostgres(s)) {
        int step = 0;
        // PostgreSQL lists its applied scripts by name, so the step is the highest leading number:
        // "9_a" and "12_b" give 12. A name without one captures nothing, which toInt turns into 0,
        // and an empty list leaves the step at 0.
        static const QRegularExpression numbered(R"(^(\d+)_)");
        for (const QString& name : pg::schemaState(s).applied)
            step = std::max(step, numbered.match(name).captured(1).toInt());
        return step;
    }
    auto server = makeBackend(s);
    server->open();
    return serverSchemaStep(*server);
}

// Both at the step this program ships, or the copy's columns would not be the same on both sides.
void requireSameSchema(const ConnectionSettings& from, const ConnectionSettings& to) {
    const auto& steps = db::SchemaScripts::shipped().steps;
    const int latest = steps.isEmpty() ? 0 : steps.back().number;
    const int source = schemaStepOf(from), target = schemaStepOf(to);
    const auto upgrade = [](const ConnectionSettings& s) {
        return s.isEmbedded() ? QString("open it once with this release of the program")
                              : QString("run `server install` on it");
    };
    // Tested before the comparison below, so that a target without a schema is answered with how
    // to install it and not with a difference of steps.
    if (target == 0)
        throw std::runtime_error(("the target " + where(to) + " holds no MotoTaxi schema; install it first " +
                                  (to.isEmbedded() ? "(init)" : "(server install)"))
                                     .toStdString());
    // Passes only when all three numbers are equal. Two sides that agree at step 12 are still
    // refused when the program ships step 14, and the message then asks for the source to be
    // upgraded as well.
    if (source != target || source != latest)
        throw std::runtime_error(QString("the source %1 is at schema step %2 and the target %3 at step %4; the "
                                         "copy needs both at step %5 (%6, the other: %7)")
                                     .arg(where(from))
                                     .arg(source)
                                     .arg(where(to))
                                     .arg(target)
                                     .arg(latest)
                                     .arg(source != latest ? "source: " + upgrade(from) : "source as it is",
                                          upgrade(to))
                                     .toStdString());
}

void printFigures(const companycopy::Report& r) {
    print(QString("%1 %2 %3").arg("Table / money column", -44).arg("source", 16).arg("target", 16));
    // Tables are paired by position, not by name, so both lists must come in the same order. A
    // table or total the target has no entry for prints as "-".
    for (int i = 0; i < r.source.size(); ++i) {
        const companycopy::TableFigures& s = r.source[i];
        const companycopy::TableFigures t = i < r.target.size() ? r.target[i] : companycopy::TableFigures{};
        print(QString("%1 %2 %3").arg(s.table, -44).arg(s.rows, 16).arg(i < r.target.size() ? QString::number(t.rows) : "-", 16));
        // The two leading spaces and the width of 42 add up to the 44 of the table rows, which
        // keeps the figures in line.
        for (int m = 0; m < s.money.size(); ++m)
            print(QString("  %1 %2 %3")
                      .arg("total " + s.money[m].first, -42)
                      .arg(companycopy::moneyText(s.money[m].second), 16)
                      .arg(m < t.money.size() ? companycopy::moneyText(t.money[m].second) : "-", 16));
    }
}

}  // namespace

int cmdCopy(const QStringList& args) {
    requireArgs(args, 2);
    const ConnectionSettings from = targetSettings(args[0]), to = targetSettings(args[1]);
    if (from.isEmbedded()) requireOurDatabase(from.dataBase, false);
    if (to.isEmbedded()) requireOurDatabase(to.dataBase, true);
    if (from.isEmbedded() && to.isEmbedded() && from.dataBase == to.dataBase)
        throw std::runtime_error("the source and the target are the same file");
    requireSameSchema(from, to);

    // Started after the checks, so the time reported covers opening the two sides and copying, not
    // the reading of schema steps.
    QElapsedTimer timer;
    timer.start();
    // Declared before source and target and therefore destroyed after them: those objects are
    // built from references to these backends.
    std::unique_ptr<Backend> sourceServer, targetServer;
    std::unique_ptr<companycopy::Source> source;
    if (from.isEmbedded()) {
        source = companycopy::fileSource(from.dataBase);
    } else {
        sourceServer = makeBackend(from);
        sourceServer->open();
        source = companycopy::serverSource(*sourceServer);
    }
    // One interface for the three engines. The PostgreSQL writer is given the settings, the SQL
    // Server one an open connection, so targetServer stays null except in the last branch.
    std::unique_ptr<democopy::Target> target;
    if (to.isEmbedded()) {
        target = companycopy::fileTarget(to.dataBase);
    } else if (isPostgres(to)) {
        target = pg::copyTarget(to);
    } else {
        targetServer = makeBackend(to);
        targetServer->open();
        target = mssql::insertTarget(*targetServer);
    }
    const companycopy::Report report = companycopy::copyCompany(*source, *target);
    printFigures(report);
    // The figures of both sides are printed by now, so a failed copy can be compared table by
    // table. The throw keeps the success line from being reached.
    if (!report.mismatches.isEmpty()) {
        for (const QString& m : report.mismatches) std::fprintf(stderr, "mototaxi-admin: %s\n", qPrintable(m));
        throw std::runtime_error("the target does not match the source; nothing was written to " + where(to).toStdString());
    }
    qint64 rows = 0;
    for (const companycopy::TableFigures& f : report.source) rows += f.rows;
    print(QString("Copied %1 tables, %2 rows, from %3 to %4 in %5 s.")
              .arg(report.source.size())
              .arg(rows)
              .arg(where(from), where(to))
              .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    return 0;
}

}  // namespace admin
