// DriverName=MSSQL: the program's texts go unchanged to SQL Server through QODBC + FreeTDS.
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "data/Connection.h"
#include "data/Errors.h"
#include "data/Money.h"
#include "db/Markers.h"

std::unique_ptr<Backend> makeEmbeddedBackend(const QString& file);
std::unique_ptr<Backend> makePostgresBackend(const ConnectionSettings& settings);

namespace {

db::ColumnType columnType(const QSqlField& f) {
    switch (f.metaType().id()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::UInt:
            return db::ColumnType::Integer;
        case QMetaType::Double: return db::ColumnType::Money;  // numeric and money arrive as double
        case QMetaType::Bool: return db::ColumnType::Bool;
        case QMetaType::QDateTime: case QMetaType::QDate: return db::ColumnType::DateTime;
        case QMetaType::QByteArray: return db::ColumnType::Blob;
        default: return db::ColumnType::Text;
    }
}

QString odbcValue(QString v) {  // braces protect ';' and '=' inside a value
    return "{" + v.replace("}", "}}") + "}";
}

class OdbcBackend : public Backend {
public:
    explicit OdbcBackend(ConnectionSettings s) : s_(std::move(s)), name_(QUuid::createUuid().toString()) {}
    ~OdbcBackend() override { close(); }

    void open() override {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", name_);
        QString driver = s_.odbcDriver;
        if (driver.isEmpty()) {
            const QString freetds = "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so";
            driver = QFileInfo::exists(freetds) ? freetds : QString("FreeTDS");
        }
        db.setDatabaseName(QString("DRIVER=%1;SERVER=%2;DATABASE=%3;UID=%4;PWD=%5;TDS_Version=7.4;ClientCharset=UTF-8;")
                               .arg(odbcValue(driver), odbcValue(s_.hostName), odbcValue(s_.dataBase),
                                    odbcValue(s_.userName), odbcValue(s_.password)));
        if (!db.open()) {
            const QString text = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            throw DatabaseError(text);
        }
        QSqlQuery q(db);
        q.exec("SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
        q.exec("SET DATEFORMAT ydm");
        open_ = true;
    }
    void close() override {
        if (!open_) return;
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
        open_ = false;
    }
    bool isOpen() const override { return open_; }

    db::ResultSet run(const QString& text, const QVector<QVariant>& values) override {
        return runPositional(db::positionalText(text, db::scanMarkers(text)), values);
    }
    db::ResultSet callProcedure(const QString& name, const QVector<QPair<QString, QVariant>>& params) override {
        QStringList marks;
        QVector<QVariant> values;
        for (const auto& p : params) {
            if (p.first.compare("@RETURN_VALUE", Qt::CaseInsensitive) == 0) continue;
            marks << p.first + "=?";
            values << p.second;
        }
        return runPositional("exec " + name + " " + marks.join(","), values);
    }
    void beginTransaction() override { plain("BEGIN TRANSACTION"); }
    void commit() override { plain("COMMIT TRANSACTION"); }
    void rollback() override { plain("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"); }

private:
    void plain(const QString& sql) { runPositional(sql, {}); }
    db::ResultSet runPositional(const QString& sql, const QVector<QVariant>& values) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        q.setForwardOnly(true);
        if (!q.prepare(sql)) throw DatabaseError(q.lastError().text());
        for (const QVariant& v : values) q.addBindValue(v.typeId() == qMetaTypeId<Money>() ? v.value<Money>().toDouble() : v);
        if (!q.exec()) throw DatabaseError(q.lastError().text());
        db::ResultSet rs;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) rs.columns.push_back({rec.fieldName(i), columnType(rec.field(i))});
        while (q.next()) {
            QVector<QVariant> row(rec.count());
            for (int i = 0; i < rec.count(); ++i) row[i] = q.value(i);
            rs.rows.push_back(std::move(row));
        }
        rs.rowsAffected = q.numRowsAffected();
        return rs;
    }
    ConnectionSettings s_;
    QString name_;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeBackend(const ConnectionSettings& s) {
    if (s.driverName.compare("SQLite", Qt::CaseInsensitive) == 0) return makeEmbeddedBackend(s.dataBase);
    if (s.driverName.compare("PostgreSQL", Qt::CaseInsensitive) == 0) return makePostgresBackend(s);
    return std::make_unique<OdbcBackend>(s);
}
