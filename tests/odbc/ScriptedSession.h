#pragma once
// A driver connection scripted by the tests: the results each statement answers with, the calls
// the backend makes, and the statements that fail.
#include <sqlext.h>

#include <QSqlField>
#include <QSqlRecord>
#include <functional>

#include "data/OdbcBackend.h"

// One result of a scripted sequence: columns (name, SQL type) and rows, or a bare row count.
struct ScriptedResult {
    QVector<QPair<QString, int>> columns;
    QVector<QVector<QVariant>> rows;
    int rowsAffected = -1;
};

inline QMetaType metaForSqlType(int sqlType) {
    switch (sqlType) {
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_BIT:
            return QMetaType(QMetaType::Int);
        case SQL_DECIMAL:
        case SQL_NUMERIC:
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return QMetaType(QMetaType::Double);
        case SQL_TYPE_TIMESTAMP:
            return QMetaType(QMetaType::QDateTime);
        default:
            return QMetaType(QMetaType::QString);
    }
}

class ScriptedCursor : public ResultCursor {
  public:
    explicit ScriptedCursor(QVector<ScriptedResult> results) : results_(std::move(results)) {}
    QSqlRecord record() const override {
        QSqlRecord r;
        if (at_ >= results_.size()) return r;
        for (const auto& [name, sqlType] : results_[at_].columns) {
            QSqlField f(name, metaForSqlType(sqlType));
            f.setSqlType(sqlType);
            r.append(f);
        }
        return r;
    }
    bool next() override { return at_ < results_.size() && ++row_ < results_[at_].rows.size(); }
    QVariant value(int column) const override { return results_[at_].rows[row_][column]; }
    bool nextResult() override {
        row_ = -1;
        return ++at_ < results_.size();
    }
    int rowsAffected() const override { return at_ < results_.size() ? results_[at_].rowsAffected : -1; }

  private:
    QVector<ScriptedResult> results_;
    int at_ = 0;
    int row_ = -1;
};

// Records what the backend asks of the driver: "open ...", "execute SQL", "direct SQL",
// "driver begin" / "driver commit" / "driver rollback", and the values of each execute.
class RecordingSession : public SqlSession {
  public:
    QStringList calls;
    QVector<QVector<QVariant>> values;  // of each execute, in order
    QString refuse;                     // a statement beginning with this fails
    QVector<ScriptedResult> next;       // what every execute answers, unless `answer` is set
    std::function<QVector<ScriptedResult>(const QString& sql)> answer;

    bool open(const QString& connectionString) override {
        calls << "open " + connectionString;
        return true;
    }
    void close() override { calls << "close"; }
    QString lastError() const override { return "refused by the driver"; }
    std::unique_ptr<ResultCursor> execute(const QString& sql, const QVector<QVariant>& bound) override {
        calls << "execute " + sql;
        values << bound;
        if (refused(sql)) return nullptr;
        return std::make_unique<ScriptedCursor>(answer ? answer(sql) : next);
    }
    bool executeDirect(const QString& sql) override {
        calls << "direct " + sql;
        return !refused(sql);
    }
    bool beginTransaction() override { return calls << "driver begin", true; }
    bool commit() override { return calls << "driver commit", true; }
    bool rollback() override { return calls << "driver rollback", true; }

  private:
    bool refused(const QString& sql) const { return !refuse.isEmpty() && sql.startsWith(refuse); }
};

inline ConnectionSettings serverSettings(const QString& host = "db.zelvora.local") {
    ConnectionSettings s;
    s.driverName = "MSSQL";
    s.hostName = host;
    s.dataBase = "MotoTaxi";
    s.userName = "mototaxi";
    s.password = "s3;cr=e}t";
    return s;
}
