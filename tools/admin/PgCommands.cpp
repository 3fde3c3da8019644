/*
 * Carries out install and demo for PostgreSQL by calling the pg functions with the settings and
 * printing what they report. No connection is held here: each call receives the settings again.
 */
#include "tools/admin/PgCommands.h"

#include <QElapsedTimer>
#include <stdexcept>

#include "data/PgServer.h"
#include "tools/admin/Cli.h"

namespace admin {

bool isPostgres(const ConnectionSettings& s) {
    return s.driverName.compare("PostgreSQL", Qt::CaseInsensitive) == 0;
}

int installPostgres(const ConnectionSettings& s, bool newDatabase) {
    if (newDatabase) {
        bool holdsSchema = false;
        try {
            holdsSchema = !pg::schemaState(s).applied.isEmpty();
        } catch (const std::exception&) {
            // No such database yet: the install creates it.
        }
        // Thrown outside the try block, because the catch above would swallow this refusal too.
        if (holdsSchema)
            throw std::runtime_error(
                ("the database " + s.dataBase + " already holds the schema; `server install` upgrades it")
                    .toStdString());
    }
    for (const QString& line : pg::installSchema(s)) print("  " + line);
    // Read again after the install, so the printed step counts show what the database now holds,
    // not the state before.
    const pg::SchemaState state = pg::schemaState(s);
    print(QString("Installed the MotoTaxi objects in %1 on %2 (%3 of %4 schema steps applied).")
              .arg(s.dataBase, s.hostName)
              .arg(state.applied.size())
              .arg(state.shipped.size()));
    return 0;
}

int demoPostgres(const ConnectionSettings& s, const db::DemoOptions& options) {
    QElapsedTimer timer;
    timer.start();
    pg::seedDemo(s, options);
    print(QString("Demo data written to %1 on %2 in %3 s:")
              .arg(s.dataBase, s.hostName)
              .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    // The counts are asked for after the elapsed time was printed, so they do not lengthen it.
    for (const auto& [table, rows] :
         pg::tableCounts(s, {"bairro", "logradouro", "cliente", "pedido", "tb_motoqueiro", "tb_radio",
                             "tb_locacao_radio", "tb_motoqueiro_movimento", "tb_caixa_movimento"}))
        print(QString("  %1 %2").arg(table, -24).arg(rows));
    print(QString("Users: %1 (level 3) and %2 (level 1).").arg(options.adminName, options.operatorName));
    return 0;
}

}  // namespace admin
