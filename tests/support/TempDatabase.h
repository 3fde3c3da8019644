#pragma once
// A fresh database per test, built by the real schema path, plus its settings file.
#include <QTemporaryDir>
#include <memory>

#include "db/EmbeddedServer.h"

class TempDatabase {
public:
    TempDatabase();
    const QString& file() const { return file_; }
    const QString& settingsFile() const { return ini_; }
    QString dir() const { return dir_.path(); }
    // A direct connection to the file, for fixtures and for checking what was written.
    db::EmbeddedServer& server();
    // Closes that connection (server() opens it again), leaving the file to the test's own.
    void disconnect() { server_.reset(); }
    db::ResultSet sql(const QString& text, const QVector<QVariant>& values = {}) { return server().exec(text, values); }
    QVariant scalar(const QString& text, const QVector<QVariant>& values = {});

private:
    QTemporaryDir dir_;
    QString file_;
    QString ini_;
    std::unique_ptr<db::EmbeddedServer> server_;
};
