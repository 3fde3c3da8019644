#include "data/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "data/Errors.h"

ConnectionSettings ConnectionSettings::fromFile(const QString& iniFile) {
    const QFileInfo info(iniFile);
    if (!info.exists()) throw DatabaseError("Settings file not found: " + info.absoluteFilePath());
    if (!info.isReadable()) throw DatabaseError("Settings file cannot be read: " + info.absoluteFilePath());
    QSettings ini(iniFile, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw DatabaseError("Settings file is not a valid INI file: " + info.absoluteFilePath());
    ini.beginGroup("MSSQLConnection");
    ConnectionSettings s;
    s.driverName = ini.value("DriverName").toString().trimmed();
    s.hostName = ini.value("HostName").toString().trimmed();
    s.dataBase = ini.value("DataBase").toString().trimmed();
    s.userName = ini.value("User_Name").toString();
    s.password = ini.value("Password").toString();
    s.osAuthentication = ini.value("OS Authentication", s.osAuthentication).toString();
    s.schemaOverride = ini.value("SchemaOverride", s.schemaOverride).toString();
    s.transIsolation = ini.value("MSSQL TransIsolation", s.transIsolation).toString();
    s.prepareSql = ini.value("Prepare SQL", s.prepareSql).toString();
    s.blobSize = ini.value("BlobSize", s.blobSize).toString();
    s.localeCode = ini.value("LocaleCode", s.localeCode).toString();
    s.odbcDriver = ini.value("OdbcDriver").toString().trimmed();
    ini.endGroup();

    const QString where = " in [MSSQLConnection] of " + info.absoluteFilePath();
    if (s.driverName.isEmpty()) throw DatabaseError("DriverName is missing" + where);
    if (s.dataBase.isEmpty()) throw DatabaseError("DataBase is missing" + where);
    if (s.driverName.compare("SQLite", Qt::CaseInsensitive) == 0) {
        if (QFileInfo(s.dataBase).isRelative()) s.dataBase = info.absoluteDir().absoluteFilePath(s.dataBase);
    } else if (s.driverName.compare("MSSQL", Qt::CaseInsensitive) == 0 ||
               s.driverName.compare("PostgreSQL", Qt::CaseInsensitive) == 0) {
        if (s.hostName.isEmpty()) throw DatabaseError("HostName is missing" + where);
        if (s.userName.isEmpty()) throw DatabaseError("User_Name is missing" + where);
    } else {
        throw DatabaseError("Unknown DriverName '" + s.driverName + "'" + where);
    }
    return s;
}

QString ConnectionSettings::defaultFile() {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("mototaxi.ini");
    if (QFileInfo::exists(beside)) return beside;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath("zelvora/mototaxi.ini");
}

Connection::Connection(QString settingsFile, QObject* parent)
    : QObject(parent), settingsFile_(settingsFile.isEmpty() ? ConnectionSettings::defaultFile() : settingsFile) {}

Connection::~Connection() = default;

void Connection::open() {
    if (isOpen()) return;
    auto backend = makeBackend(ConnectionSettings::fromFile(settingsFile_));
    backend->open();
    backend_ = std::move(backend);
}

void Connection::close() {
    if (!backend_) return;
    backend_->close();
    backend_.reset();
    emit closed();
}

bool Connection::isOpen() const { return backend_ && backend_->isOpen(); }

db::ResultSet Connection::run(const QString& text, const QVector<QVariant>& values) {
    open();
    return backend_->run(text, values);
}

db::ResultSet Connection::callProcedure(const QString& name, const QVector<QPair<QString, QVariant>>& params) {
    open();
    return backend_->callProcedure(name, params);
}

void Connection::inTransaction(const std::function<void()>& fn) {
    open();
    backend_->beginTransaction();
    try {
        fn();
        backend_->commit();
    } catch (...) {
        try {
            if (backend_) backend_->rollback();
        } catch (...) {
        }
        throw;
    }
}
