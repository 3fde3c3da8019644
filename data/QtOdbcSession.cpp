// The one class that speaks to QODBC and FreeTDS. Qt prepares and steps through results; the
// values are bound here, on the statement's own handle, so that texts travel as Unicode
// (NVARCHAR) whatever Qt decides of the driver, and every failure keeps the diagnostics'
// SQLSTATEs and SQL Server's own error numbers.
#include <sql.h>
#include <sqlext.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QUuid>
#include <deque>

#include "data/Money.h"
#include "data/OdbcBackend.h"

namespace {

// QSqlQuery stepped through its results.
class QtCursor : public ResultCursor {
  public:
    explicit QtCursor(QSqlQuery q) : q_(std::move(q)) {}
    QSqlRecord record() const override { return q_.record(); }
    bool next() override { return q_.next(); }
    QVariant value(int column) const override { return q_.value(column); }
    bool nextResult() override { return q_.nextResult(); }
    int rowsAffected() const override { return q_.numRowsAffected(); }

  private:
    QSqlQuery q_;
};

// A value as the driver reads it at execution: the buffer and its length stay put until then.
struct BoundValue {
    QByteArray data;
    SQLLEN indicator = 0;
};

bool bindValue(SQLHSTMT h, SQLUSMALLINT number, const QVariant& given, BoundValue& b) {
    QVariant v = given.typeId() == qMetaTypeId<Money>() ? QVariant(given.value<Money>().toDouble()) : given;
    SQLSMALLINT cType = SQL_C_WCHAR, sqlType = SQL_WVARCHAR, digits = 0;
    SQLULEN size = 1;
    auto raw = [&b](const auto& value) {
        b.data = QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
        b.indicator = SQLLEN(sizeof value);
    };
    switch (v.typeId()) {
        case QMetaType::Bool:
            cType = SQL_C_BIT, sqlType = SQL_BIT;
            raw(SQLCHAR(v.toBool() ? 1 : 0));
            break;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
            cType = SQL_C_SLONG, sqlType = SQL_INTEGER, size = 10;
            raw(SQLINTEGER(v.toInt()));
            break;
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            cType = SQL_C_SBIGINT, sqlType = SQL_BIGINT, size = 19;
            raw(qint64(v.toLongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            cType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE, size = 15;
            raw(v.toDouble());
            break;
        case QMetaType::QDateTime: {
            const QDateTime t = v.toDateTime();
            SQL_TIMESTAMP_STRUCT s{};
            s.year = SQLSMALLINT(t.date().year());
            s.month = SQLUSMALLINT(t.date().month());
            s.day = SQLUSMALLINT(t.date().day());
            s.hour = SQLUSMALLINT(t.time().hour());
            s.minute = SQLUSMALLINT(t.time().minute());
            s.second = SQLUSMALLINT(t.time().second());
            s.fraction = SQLUINTEGER(t.time().msec()) * 1000000;
            cType = SQL_C_TYPE_TIMESTAMP, sqlType = SQL_TYPE_TIMESTAMP, size = 23, digits = 3;
            raw(s);
            break;
        }
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            SQL_DATE_STRUCT s{SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day())};
            cType = SQL_C_TYPE_DATE, sqlType = SQL_TYPE_DATE, size = 10;
            raw(s);
            break;
        }
        case QMetaType::QByteArray:
            b.data = v.toByteArray();
            b.indicator = SQLLEN(b.data.size());
            cType = SQL_C_BINARY;
            sqlType = b.data.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
            size = SQLULEN(std::max<qsizetype>(1, b.data.size()));
            break;
        default: {
            // SQLWCHAR is UTF-16 here, as QString is.
            const QString s = v.toString();
            b.data = QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
            b.indicator = SQLLEN(b.data.size());
            sqlType = s.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            size = SQLULEN(std::max<qsizetype>(1, s.size()));
            break;
        }
    }
    if (v.isNull()) b.indicator = SQL_NULL_DATA;
    if (b.data.isEmpty()) b.data = QByteArray(2, '\0');  // a buffer the driver may point at
    return SQL_SUCCEEDED(SQLBindParameter(h, number, SQL_PARAM_INPUT, cType, sqlType, size, digits,
                                          b.data.data(), SQLLEN(b.data.size()), &b.indicator));
}

class QtOdbcSession : public SqlSession {
  public:
    QtOdbcSession() : name_(QUuid::createUuid().toString()) {}
    ~QtOdbcSession() override { close(); }
    bool open(const QString& connectionString) override {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", name_);
        db.setDatabaseName(connectionString);
        // A server that does not answer is told as such, as PostgreSQL's connect_timeout does.
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=10"));
        if (db.open()) return opened_ = true;
        error_ = db.lastError().text();
        // Qt frees the handles of a failed open: what is left is its text and the last
        // diagnostic's native error number (Qt 6.4; later releases every SQLSTATE, joined by ';').
        codes_ = db.lastError().nativeErrorCode().split(u';', Qt::SkipEmptyParts);
        // A database that is not there comes before the refused login it causes.
        if (error_.contains(QLatin1String("Cannot open database"), Qt::CaseInsensitive)) codes_.prepend("4060");
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        return false;
    }
    void close() override {
        if (!opened_) return;
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
        opened_ = false;
    }
    QString lastError() const override { return error_; }
    QStringList lastErrorCodes() const override { return codes_; }

    std::unique_ptr<ResultCursor> execute(const QString& sql, const QVector<QVariant>& values) override {
        QSqlQuery q(db());
        q.setForwardOnly(true);  // nextResult() needs it
        if (!q.prepare(sql)) return fail(q);
        // Bound here, and none handed to Qt: Qt's exec then binds nothing over these.
        const SQLHSTMT h = statementHandle(q);
        std::deque<BoundValue> buffers(size_t(values.size()));
        for (int i = 0; i < values.size(); ++i)
            if (!h || !bindValue(h, SQLUSMALLINT(i + 1), values[i], buffers[size_t(i)])) {
                readDiagnostics(SQL_HANDLE_STMT, h);
                if (error_.isEmpty()) error_ = QStringLiteral("parameter %1 could not be bound").arg(i + 1);
                return nullptr;
            }
        if (!q.exec()) return fail(q);
        return std::make_unique<QtCursor>(std::move(q));
    }
    // Forward-only: a plain batch (SQLExecDirect), never a server cursor, so that a SET holds for
    // the session.
    bool executeDirect(const QString& sql) override {
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (q.exec(sql)) return true;
        fail(q);
        return false;
    }
    bool beginTransaction() override { return done(db().transaction()); }
    bool commit() override { return done(db().commit()); }
    bool rollback() override { return done(db().rollback()); }

  private:
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    static SQLHSTMT statementHandle(const QSqlQuery& q) {
        return q.result() ? q.result()->handle().value<SQLHANDLE>() : nullptr;
    }
    SQLHDBC connectionHandle() const {
        const QSqlDriver* d = db().driver();
        return d ? d->handle().value<SQLHANDLE>() : nullptr;
    }
    // Every diagnostic of the handle: SQLSTATE and native number into codes_, texts into error_.
    void readDiagnostics(SQLSMALLINT type, SQLHANDLE h) {
        codes_.clear();
        if (!h) return;
        QStringList texts;
        for (SQLSMALLINT i = 1;; ++i) {
            SQLWCHAR state[6] = {};
            SQLWCHAR text[1024] = {};
            SQLINTEGER native = 0;
            SQLSMALLINT length = 0;
            if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, h, i, state, &native, text, 1024, &length))) break;
            const QString s = QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5);
            if (native) codes_ << QString::number(native);
            codes_ << s;
            // The server's own words, without the driver's "[FreeTDS][SQL Server]".
            static const QRegularExpression origin(R"(^(\[[^\]]*\])+)");
            texts << QString::fromUtf16(reinterpret_cast<const char16_t*>(text), std::min<int>(length, 1023))
                         .remove(origin);
        }
        if (!texts.isEmpty()) error_ = texts.join(u'\n');
    }
    std::unique_ptr<ResultCursor> fail(const QSqlQuery& q) {
        error_ = q.lastError().text();
        readDiagnostics(SQL_HANDLE_STMT, statementHandle(q));
        return nullptr;
    }
    bool done(bool ok) {
        if (ok) return true;
        error_ = db().lastError().databaseText();
        readDiagnostics(SQL_HANDLE_DBC, connectionHandle());
        return false;
    }
    QString name_;
    QString error_;
    QStringList codes_;
    bool opened_ = false;
};

}  // namespace

std::unique_ptr<SqlSession> makeQtOdbcSession() {
    return std::make_unique<QtOdbcSession>();
}
