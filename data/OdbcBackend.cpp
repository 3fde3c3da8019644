// DriverName=MSSQL: the program's texts go unchanged to SQL Server through QODBC + FreeTDS, but
// for the integer "like", which becomes "=" as on the embedded server.
#include "data/OdbcBackend.h"

#include <sqlext.h>

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QUuid>

#include "data/Errors.h"
#include "data/Money.h"
#include "db/Translate.h"

std::unique_ptr<Backend> makeEmbeddedBackend(const QString& file);
std::unique_ptr<Backend> makePostgresBackend(const ConnectionSettings& settings);

namespace {

QString odbcValue(QString v) {  // braces protect ';' and '=' inside a value
    return "{" + v.replace("}", "}}") + "}";
}

db::ColumnType driverType(const QSqlField& f) {
    switch (f.typeID()) {
        case SQL_BIT:
            return db::ColumnType::Bool;
        case SQL_FLOAT:
        case SQL_REAL:
        case SQL_DOUBLE:
            return db::ColumnType::Float;
        case SQL_DECIMAL:
        case SQL_NUMERIC:
            return db::ColumnType::Money;  // money and numeric(p,s)
        default:
            break;
    }
    switch (f.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return db::ColumnType::Integer;
        case QMetaType::Double:
            return db::ColumnType::Money;
        case QMetaType::Bool:
            return db::ColumnType::Bool;
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            return db::ColumnType::DateTime;
        case QMetaType::QByteArray:
            return db::ColumnType::Blob;
        default:
            return db::ColumnType::Text;
    }
}

QVariant typedValue(const QVariant& v, db::ColumnType type) {
    if (v.isNull()) return {};
    switch (type) {
        case db::ColumnType::Bool:
            return v.toBool();
        case db::ColumnType::Integer:
            return v.toLongLong();
        case db::ColumnType::Money:
        case db::ColumnType::Float:
            return v.toDouble();
        default:
            return v;
    }
}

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

class QtOdbcSession : public SqlSession {
  public:
    QtOdbcSession() : name_(QUuid::createUuid().toString()) {}
    ~QtOdbcSession() override { close(); }
    bool open(const QString& connectionString) override {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", name_);
        db.setDatabaseName(connectionString);
        if (db.open()) return opened_ = true;
        error_ = db.lastError().text();
        // Qt 6.4 hands over the last diagnostic's native error number, later releases every
        // diagnostic's SQLSTATE, joined by ';'.
        codes_ = db.lastError().nativeErrorCode().split(u';', Qt::SkipEmptyParts);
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
        if (!q.prepare(sql)) return fail(q.lastError());
        for (const QVariant& v : values)
            q.addBindValue(v.typeId() == qMetaTypeId<Money>() ? v.value<Money>().toDouble() : v);
        if (!q.exec()) return fail(q.lastError());
        return std::make_unique<QtCursor>(std::move(q));
    }
    bool executeDirect(const QString& sql) override {
        QSqlQuery q(db());
        if (q.exec(sql)) return true;
        error_ = q.lastError().text();
        return false;
    }
    bool beginTransaction() override { return done(db().transaction()); }
    bool commit() override { return done(db().commit()); }
    bool rollback() override { return done(db().rollback()); }

  private:
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    std::unique_ptr<ResultCursor> fail(const QSqlError& e) {
        error_ = e.text();
        return nullptr;
    }
    bool done(bool ok) {
        if (!ok) error_ = db().lastError().text();
        return ok;
    }
    QString name_;
    QString error_;
    QStringList codes_;
    bool opened_ = false;
};

class OdbcBackend : public Backend {
  public:
    OdbcBackend(ConnectionSettings s, std::unique_ptr<SqlSession> session)
        : s_(std::move(s)), session_(std::move(session)) {}
    ~OdbcBackend() override { close(); }

    void open() override {
        if (!session_->open(odbcConnectionString(s_))) {
            const QString text = withDriverHint(session_->lastError());
            const DatabaseFailure failure = failureFromOdbcCodes(session_->lastErrorCodes());
            if (failure == DatabaseFailure::Unclassified) throw DatabaseError(text);
            throw DatabaseError(failure, text);
        }
        open_ = true;
        // The session options every procedure and filtered index relies on; a refused one is a
        // server that would misread dates or refuse writes later, so the connection fails now.
        for (const char* set :
             {"SET TRANSACTION ISOLATION LEVEL READ COMMITTED", "SET DATEFORMAT ydm",
              "SET ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, CONCAT_NULL_YIELDS_NULL, "
              "QUOTED_IDENTIFIER ON; SET NUMERIC_ROUNDABORT OFF"}) {
            if (!session_->executeDirect(QString::fromLatin1(set))) {
                const QString text = session_->lastError();
                close();
                throw DatabaseError(text);
            }
        }
    }
    void close() override {
        if (!open_) return;
        session_->close();
        open_ = false;
        inTransaction_ = false;
    }
    bool isOpen() const override { return open_; }

    db::ResultSet send(const QString& text, const QVector<QVariant>& values) override {
        return execute(db::markText(text).positional(values), values, declaredObject(text));
    }
    db::ResultSet sendProcedure(const QString& name,
                                const QVector<QPair<QString, QVariant>>& params) override {
        QStringList marks;
        QVector<QVariant> values;
        for (const auto& p : params) {
            if (p.first.compare("@RETURN_VALUE", Qt::CaseInsensitive) == 0) continue;
            marks << p.first + "=?";
            values << p.second;
        }
        return execute("exec " + name + " " + marks.join(","), values, db::findServerObject(name));
    }
    void beginTransaction() override {
        if (!session_->beginTransaction()) throw DatabaseError(session_->lastError());
        inTransaction_ = true;
    }
    void commit() override {
        inTransaction_ = false;
        if (!session_->commit()) throw DatabaseError(session_->lastError());
    }
    void rollback() override {
        if (!inTransaction_) return;
        inTransaction_ = false;
        if (!session_->rollback()) throw DatabaseError(session_->lastError());
    }
    void runScript(const QString& text) override {
        if (!session_->executeDirect(text)) throw DatabaseError(session_->lastError());
    }
    // The statement was prepared (sp_prepexec), so SCOPE_IDENTITY() of a later batch is null;
    // @@IDENTITY is the session's last identity, and no trigger of ours inserts elsewhere.
    QVariant lastInsertId() override {
        const db::ResultSet rs = execute(QStringLiteral("select cast(@@IDENTITY as bigint)"), {}, nullptr);
        const QVariant id = rs.rows.isEmpty() || rs.rows[0].isEmpty() ? QVariant() : rs.rows[0][0];
        return id.isNull() ? QVariant() : QVariant(id.toLongLong());
    }

  private:
    db::ResultSet execute(const QString& sql, const QVector<QVariant>& values,
                          const db::ServerObject* declared) {
        auto cursor = session_->execute(sql, values);
        if (!cursor) throw DatabaseError(session_->lastError());
        return readFirstResultWithColumns(*cursor, declared);
    }
    QString withDriverHint(const QString& text) const {
        const bool driverMissing = text.contains("Can't open lib", Qt::CaseInsensitive) ||
                                   text.contains("Data source name not found", Qt::CaseInsensitive);
        if (!s_.odbcDriver.isEmpty() || !driverMissing) return text;
        return text +
               " (the ODBC driver \"FreeTDS\" is looked up in odbcinst.ini: odbcinst -q -d lists the "
               "registered drivers; scripts/install-deps.sh registers it)";
    }
    ConnectionSettings s_;
    std::unique_ptr<SqlSession> session_;
    bool open_ = false;
    bool inTransaction_ = false;
};

}  // namespace

QString odbcConnectionString(const ConnectionSettings& s) {
    QString error;
    const ServerAddress a = ServerAddress::parse(s.hostName, &error);
    if (!error.isEmpty()) throw DatabaseError(error);
    // By its name in odbcinst.ini: no architecture-specific library path.
    const QString driver = s.odbcDriver.isEmpty() ? QStringLiteral("FreeTDS") : s.odbcDriver;
    QString text = "DRIVER=" + odbcValue(driver) +
                   ";SERVER=" + odbcValue(a.instance.isEmpty() ? a.host : a.host + "\\" + a.instance) + ";";
    if (a.port) text += "PORT=" + QString::number(a.port) + ";";
    text += "DATABASE=" + odbcValue(s.dataBase) + ";UID=" + odbcValue(s.userName) +
            ";PWD=" + odbcValue(s.password) + ";TDS_Version=7.4;ClientCharset=UTF-8;";
    return text;
}

db::ResultSet readFirstResultWithColumns(ResultCursor& cursor, const db::ServerObject* declared) {
    db::ResultSet rs;
    while (cursor.record().isEmpty()) {
        rs.rowsAffected += std::max(0, cursor.rowsAffected());
        if (!cursor.nextResult()) return rs;
    }
    const QSqlRecord rec = cursor.record();
    for (int i = 0; i < rec.count(); ++i) {
        db::ColumnType type = driverType(rec.field(i));
        if (declared)
            for (const db::ResultColumn& c : declared->columns)
                if (c.name.compare(rec.fieldName(i), Qt::CaseInsensitive) == 0) type = c.type;
        rs.columns.push_back({rec.fieldName(i), type});
    }
    while (cursor.next()) {
        QVector<QVariant> row(rec.count());
        for (int i = 0; i < rec.count(); ++i) row[i] = typedValue(cursor.value(i), rs.columns[i].type);
        rs.rows.push_back(std::move(row));
    }
    return rs;
}

const db::ServerObject* declaredObject(const QString& text) {
    static const QRegularExpression call(R"(^\s*(?:exec(?:ute)?\s+)?(?:(?:sa\.)?dbo\.)?(\w+))",
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression from(R"(\bfrom\s+(?:(?:sa\.)?dbo\.)?(\w+))",
                                         QRegularExpression::CaseInsensitiveOption);
    const db::ServerObject* o = db::findServerObject(call.match(text).captured(1));
    if (o && !o->isView()) return o;
    o = db::findServerObject(from.match(text).captured(1));
    return o && o->isView() ? o : nullptr;
}

std::unique_ptr<SqlSession> makeQtOdbcSession() {
    return std::make_unique<QtOdbcSession>();
}

std::unique_ptr<Backend> makeOdbcBackend(ConnectionSettings settings, std::unique_ptr<SqlSession> session) {
    return std::make_unique<OdbcBackend>(std::move(settings), std::move(session));
}

std::unique_ptr<Backend> makeBackend(const ConnectionSettings& s) {
    if (s.isEmbedded()) return makeEmbeddedBackend(s.dataBase);
    if (s.driverName.compare("PostgreSQL", Qt::CaseInsensitive) == 0) return makePostgresBackend(s);
    return makeOdbcBackend(s, makeQtOdbcSession());
}
