/*
 * Creates a database file and a settings file naming it in a temporary directory, then runs
 * statements on it through one embedded server, opened when none is held; a scalar without a row
 * is an invalid QVariant.
 */
#include "tests/support/TempDatabase.h"

#include <QFile>
#include <QTextStream>

TempDatabase::TempDatabase() {
    file_ = dir_.filePath("mototaxi.db");
    ini_ = dir_.filePath("mototaxi.ini");
    server_ = db::EmbeddedServer::open(file_, true);
    QFile f(ini_);
    f.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream(&f) << "[MSSQLConnection]\nDriverName=SQLite\nDataBase=" << file_ << "\n";
}

db::EmbeddedServer& TempDatabase::server() {
    if (!server_) server_ = db::EmbeddedServer::open(file_, false);
    return *server_;
}

QVariant TempDatabase::scalar(const QString& text, const QVector<QVariant>& values) {
    const auto rs = sql(text, values);
    return rs.rows.isEmpty() || rs.rows[0].isEmpty() ? QVariant() : rs.rows[0][0];
}
