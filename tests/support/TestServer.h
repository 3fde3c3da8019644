#pragma once
// The PostgreSQL test server that scripts/test.sh starts (its administrator's settings file is
// named by MOTOTAXI_TEST_PG), and a fresh database on it per test, built by the real install.
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "data/Connection.h"

namespace testserver {

// Whether a test server is configured; otherwise why not, for the skip message. A test that
// asked and was told no has left PostgreSQL cases out: the run then ends with kSkippedExit
// (ctest shows it skipped, not passed), or fails where MOTOTAXI_TEST_PG named a server.
bool available();
QString unavailableReason();
// A PostgreSQL case left out for another reason than available() (its own server not started).
void leftOut();
bool anyLeftOut();
constexpr int kSkippedExit = 77;

// The administrator's settings of the test server (DataBase names its maintenance database).
ConnectionSettings adminSettings();

}  // namespace testserver

class TempServerDatabase {
  public:
    // A new database cloned from one with the schema installed; throws DatabaseError.
    explicit TempServerDatabase(const ConnectionSettings& server = testserver::adminSettings());
    ~TempServerDatabase();  // the database dropped, also while seats are still connected to it
    TempServerDatabase(const TempServerDatabase&) = delete;
    TempServerDatabase& operator=(const TempServerDatabase&) = delete;

    const QString& name() const { return name_; }
    QString dir() const { return dir_.path(); }
    // A login of the operators' role (mototaxi_operador), as a seat connects.
    const QString& settingsFile() const { return seatIni_; }
    // The administrator's login on this database, for fixtures and checks.
    const QString& adminSettingsFile() const { return adminIni_; }
    ConnectionSettings settings() const;

    // Statements in the program's dialect on an administrator's connection of its own.
    Connection& admin();
    db::ResultSet sql(const QString& text, const QVector<QVariant>& values = {}) {
        return admin().run(text, values);
    }
    QVariant scalar(const QString& text, const QVector<QVariant>& values = {});

  private:
    ConnectionSettings server_;
    QTemporaryDir dir_;
    QString name_, seatIni_, adminIni_;
    std::unique_ptr<Connection> admin_;
};
