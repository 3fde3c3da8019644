#pragma once
// The program's one database connection and the backends behind it.
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "data/Errors.h"
#include "db/ResultSet.h"

// Where a server is: HostName as "host", "host:port" (also "host,port") or "host\instance".
struct ServerAddress {
    QString host;
    int port = 0;  // 0: the driver's default
    QString instance;
    // error is set (and the address incomplete) when the text is none of those forms.
    static ServerAddress parse(const QString& hostName, QString* error);
};

// The [MSSQLConnection] entry of the settings file.
struct ConnectionSettings {
    QString driverName;  // "SQLite" (embedded file), "MSSQL" (SQL Server through ODBC) or "PostgreSQL"
    QString hostName;
    QString dataBase;    // database name, or the file for SQLite
    QString userName;
    QString password;
    QString osAuthentication = "False";
    QString schemaOverride = "sa.dbo";
    QString transIsolation = "ReadCommited";
    QString prepareSql = "False";
    QString blobSize = "-1";
    QString localeCode = "0000";
    QString odbcDriver;  // ODBC driver name or path for MSSQL; FreeTDS by default
    // OperatorLogins=True: each operator logs in to the server as himself; the file holds no
    // password, the login dialog's name and password are the server login's (OperatorLogin.h).
    bool operatorLogins = false;
    // TLS to PostgreSQL: SSLMode as libpq's sslmode (disable, prefer, require, verify-ca,
    // verify-full), SSLRootCert the office's CA file that verify-ca and verify-full check against.
    QString sslMode = "prefer";
    QString sslRootCert;
    // TLS to SQL Server through FreeTDS: off, request or require.
    QString encrypt = "request";

    // Reads the entry from an INI file, values as written; throws DatabaseError naming what is
    // missing or malformed.
    static ConnectionSettings fromFile(const QString& iniFile);
    bool isEmbedded() const;  // DriverName=SQLite
    // Where the program looks for its settings file, in order: the operator's own
    // (~/.config/zelvora/mototaxi.ini), then the office's, /etc/mototaxi/mototaxi.ini.
    static QStringList searchedFiles();
    // The first of searchedFiles() that exists; empty when there is none.
    static QString defaultFile();
    // The error for a settings file looked for and not found, naming each place looked in.
    static QString notFoundText(const QStringList& places);
};

// One statement as run takes it: the program's text and its markers' values in marker order.
struct Statement {
    QString text;
    QVector<QVariant> values;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual void open() = 0;   // throws DatabaseError with the driver's text
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Statement text as the program writes it, with the values of its markers in marker order.
    // A text value holding U+0000 is refused (DatabaseError) before anything reaches the engine:
    // PostgreSQL would keep it only up to that character, without a word, and SQLite whole.
    db::ResultSet run(const QString& text, const QVector<QVariant>& values);
    // A stored procedure by name with its own parameters, in declared order; texts as for run.
    db::ResultSet callProcedure(const QString& name, const QVector<QPair<QString, QVariant>>& params);
    // Reads sent together, their results in the same order, as run would give each: on a server
    // one round trip for all where the engine can (PostgreSQL's pipeline), one after another
    // elsewhere. The first that fails throws, and no result is given.
    QVector<db::ResultSet> runTogether(const QVector<Statement>& statements);
    virtual void beginTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // A script as it stands (no markers), for installing server objects.
    virtual void runScript(const QString& text) = 0;
    // The key the engine gave the row this connection inserted last, read from the engine's own
    // session state (never by looking for the newest row, which another seat may have written);
    // null when the engine cannot tell.
    virtual QVariant lastInsertId() { return {}; }

protected:
    // What the engine does with the values run and callProcedure let through.
    virtual db::ResultSet send(const QString& text, const QVector<QVariant>& values) = 0;
    virtual db::ResultSet sendProcedure(const QString& name, const QVector<QPair<QString, QVariant>>& params) = 0;
    virtual QVector<db::ResultSet> sendTogether(const QVector<Statement>& statements);
};

std::unique_ptr<Backend> makeBackend(const ConnectionSettings& settings);

class Connection : public QObject {
    Q_OBJECT
public:
    // settingsFile empty: ConnectionSettings::defaultFile(), looked for again at each open() while
    // there is none. Settings are read at each open().
    explicit Connection(QString settingsFile = {}, QObject* parent = nullptr);
    ~Connection() override;

    void open();  // no-op when open; throws DatabaseError
    void close();
    bool isOpen() const;
    void setSettingsFile(const QString& file) { settingsFile_ = file; }
    // Whether the settings of the last open asked for operators' own logins.
    bool usesOperatorLogins() const { return operatorLogins_; }
    const QString& settingsFile() const { return settingsFile_; }

    // Opens the connection first when it is closed.
    db::ResultSet run(const QString& text, const QVector<QVariant>& values);
    db::ResultSet callProcedure(const QString& name, const QVector<QPair<QString, QVariant>>& params);
    QVector<db::ResultSet> runTogether(const QVector<Statement>& statements);  // see Backend

    // Runs fn as one unit: everything it writes is committed together or not at all.
    void inTransaction(const std::function<void()>& fn);

    // The key of the row this connection inserted last (see Backend); null when closed.
    QVariant lastInsertId();

signals:
    void closed();

private:
    QString settingsFile_;
    std::unique_ptr<Backend> backend_;
    bool operatorLogins_ = false;
};

// The server turned an operator's own login away (OperatorLogins=True): his name or password.
class OperatorLoginRefused : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};
