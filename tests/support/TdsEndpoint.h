#pragma once
// A SQL Server stand-in on 127.0.0.1 that speaks TDS 7.4 to the real ODBC stack (QODBC, unixODBC,
// FreeTDS): it logs the client in, records every batch, RPC and transaction request it receives
// with the parameters' wire types, and answers as the test scripts: rows, row counts, errors with
// their numbers, a dropped link, a refused rollback.
#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// One request as the wire carried it.
struct TdsParam {
    QString name;   // "@P1", "" when unnamed
    QString type;   // the TDS type: "nvarchar", "varchar", "int", "datetime", ...
    QVariant value;
};

struct TdsRequest {
    enum Kind { Batch, Rpc, Begin, Commit, Rollback };
    Kind kind = Batch;
    int connection = 0;       // 1 for the first login, 2 after a reconnect, ...
    QString procedure;        // RPC: "sp_executesql", "sp_prepexec", "sp_cursoropen", ...
    QString sql;              // the batch, or the statement an RPC carries
    QVector<TdsParam> params; // RPC: the statement's own values (not the text nor declarations)
    bool inTransaction = false;  // a transaction of the client's was open on the server
    QString describe() const;    // "batch: SQL", "rpc sp_prepexec: SQL", "begin", ...
};

// What a client's pre-login and LOGIN7 carried.
struct TdsLogin {
    int encryption = -1;  // pre-login ENCRYPTION: 0 off, 1 on, 2 not supported, 3 required
    QString userName, password, database;  // the password decoded from LOGIN7's obfuscation
};

enum class TdsType { Int, BigInt, NVarChar, DateTime, Money, Bit, Float };

struct TdsColumn {
    QString name;
    TdsType type = TdsType::NVarChar;
};

// One result of a reply: columns and rows, a row count, or an error.
struct TdsResult {
    QVector<TdsColumn> columns;
    QVector<QVector<QVariant>> rows;
    qint64 count = -1;  // a bare row count (DONE with its count) when no columns
    int errorNumber = 0;
    int errorState = 1;
    int errorClass = 16;
    QString errorText;
    bool abortsTransaction = false;  // the server rolls the client's transaction back (XACT_ABORT)
};

struct TdsReply {
    QVector<TdsResult> results;  // none: just DONE
    bool dropLink = false;       // the link goes down instead of a reply

    static TdsReply ok() { return {}; }
    static TdsReply rows(QVector<TdsColumn> columns, QVector<QVector<QVariant>> rows);
    static TdsReply count(qint64 n);
    static TdsReply error(int number, const QString& text, int state = 1, int cls = 16);
    static TdsReply drop();
};

class TdsEndpoint {
  public:
    // The script answers each request but the driver's clean-up (sp_unprepare, sp_cursorclose),
    // which carries the statement's text too; nullopt: the endpoint's own answer (DONE, a refused
    // rollback when no transaction is open, a row for what the driver asks of every server).
    using Script = std::function<std::optional<TdsReply>(const TdsRequest&)>;

    TdsEndpoint();
    ~TdsEndpoint();
    TdsEndpoint(const TdsEndpoint&) = delete;
    TdsEndpoint& operator=(const TdsEndpoint&) = delete;

    int port() const { return port_; }
    void setScript(Script script);
    // Logins answered with these errors (number, text) instead of LOGINACK.
    void setLoginErrors(QVector<QPair<int, QString>> errors);
    // Only these logins (name, password) come in, as SQL Server checks a SQL login; any other is
    // refused with 18456. None set: every login comes in.
    void setAccounts(QHash<QString, QString> passwordByName);
    QVector<TdsRequest> requests() const;
    QStringList described() const;  // requests() as describe() texts
    void clear();
    int logins() const { return logins_; }
    // Every connection's pre-login and login, in order; a link that never sent LOGIN7 has only
    // its encryption.
    QVector<TdsLogin> loginsSeen() const;
    // A settings file for Connection that reaches this endpoint.
    QString settingsText(const QString& database = QStringLiteral("MotoTaxi")) const;

  private:
    class Link;
    void acceptLoop();
    std::optional<TdsReply> answer(const TdsRequest& r);
    void record(const TdsRequest& r);

    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> logins_{0};
    std::thread acceptor_;
    std::vector<std::thread> links_;
    mutable QMutex mutex_;
    Script script_;
    QVector<TdsRequest> requests_;
    QVector<TdsLogin> loginsSeen_;
    QVector<QPair<int, QString>> loginErrors_;
    QHash<QString, QString> accounts_;
    friend class Link;
};
