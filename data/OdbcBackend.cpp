// DriverName=MSSQL: the program's texts go unchanged to SQL Server through QODBC + FreeTDS, but
// for the integer "like", which becomes "=" as on the embedded server.
#include "data/OdbcBackend.h"

#include <sqlext.h>

#include <QRegularExpression>
#include <QSqlField>

#include "data/Errors.h"
#include "db/Translate.h"

// Both are called only from makeBackend at the end of the file, which picks one of the three kinds
// of backend.
std::unique_ptr<Backend> makeEmbeddedBackend(const QString& file);
std::unique_ptr<Backend> makePostgresBackend(const ConnectionSettings& settings);

namespace {

// Braces protect ';' and '=' inside a value. ODBC doubles a '}' inside them; FreeTDS takes the
// value up to the first "};" as it stands, so a doubled '}' would reach the server doubled.
QString odbcValue(QString v, bool freeTds) {
    if (!freeTds) return "{" + v.replace("}", "}}") + "}";
    if (v.contains(QLatin1String("};")))
        throw DatabaseError(DatabaseFailure::LoginRefused,
                            QStringLiteral("a value holding \"};\" cannot reach the server through FreeTDS"));
    return "{" + v + "}";
}

// The driver's view of a column, used where the catalogue declares nothing for it. The SQL type
// code is asked first, because a float and a decimal column can both reach Qt as a double, and
// only the code tells them apart.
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
    // Codes not settled above are typed by the Qt type of the field. A double that gets this far
    // counts as Money, and an unlisted type as Text.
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

// Brings a value to the type its column was given, so that both agree in the result set. SQL nulls
// of every type become an invalid QVariant, and a Money column carries a double, not a Money
// object.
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

class OdbcBackend : public Backend {
  public:
    OdbcBackend(ConnectionSettings s, std::unique_ptr<SqlSession> session)
        : s_(std::move(s)), session_(std::move(session)) {}
    ~OdbcBackend() override { close(); }

    void open() override {
        connectSession();
        open_ = true;
    }
    void close() override {
        if (linked_) session_->close();
        linked_ = open_ = false;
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
        startStatement();
        if (!session_->beginTransaction()) throw failed();
        inTransaction_ = true;
    }
    void commit() override {
        // Whatever the reply, the unit of work is over: committed, or undone by the server.
        inTransaction_ = false;
        if (!linked_) throw lostInTransaction();
        if (!session_->commit()) throw endRefused();
    }
    void rollback() override {
        if (!inTransaction_) return;
        inTransaction_ = false;
        if (linked_ && !session_->rollback()) throw endRefused();
    }
    void runScript(const QString& text) override {
        startStatement();
        if (!session_->executeDirect(text)) throw failed();
    }
    // The key of this session's last insert, read in the insert's own statement (see execute):
    // a prepared statement is a scope of its own, and @@IDENTITY would answer for a company
    // trigger's insert into another table.
    QVariant lastInsertId() override { return lastIdentity_; }

  private:
    // The session options every procedure and filtered index relies on, sent as plain batches at
    // every connection, a new one or one made again after a dropped link: the language first (it
    // sets the date format of its own), then the year/day/month order of the program's date
    // texts. A refused one is a server that would misread dates or refuse writes later, so the
    // connection fails now.
    void connectSession() {
        if (!session_->open(odbcConnectionString(s_))) {
            const QString text = withDriverHint(session_->lastError());
            // A connection that fails is unreachable, but for a login turned away.
            const DatabaseFailure failure = failureFromOdbcCodes(session_->lastErrorCodes());
            throw DatabaseError(failure == DatabaseFailure::LoginRefused ? failure : DatabaseFailure::Unreachable,
                                text);
        }
        linked_ = true;
        for (const char* set :
             {"SET LANGUAGE us_english", "SET DATEFORMAT ydm", "SET TRANSACTION ISOLATION LEVEL READ COMMITTED",
              "SET ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, CONCAT_NULL_YIELDS_NULL, "
              "QUOTED_IDENTIFIER ON; SET NUMERIC_ROUNDABORT OFF"}) {
            if (!session_->executeDirect(QString::fromLatin1(set))) {
                const DatabaseError error = failed();
                session_->close();
                linked_ = false;
                throw error;
            }
        }
    }

    // After a dropped link the next operation connects again, never one inside a unit of work:
    // that unit fails whole.
    void startStatement() {
        if (!open_) throw DatabaseError(QStringLiteral("connection is closed"));
        if (linked_) return;
        if (inTransaction_) throw lostInTransaction();
        connectSession();
    }

    DatabaseError lostInTransaction() const {
        return DatabaseError(DatabaseFailure::Unreachable,
                             QStringLiteral("the connection to the server was lost during the transaction"));
    }

    // The session's last failure told as the other engines tell it; a link that went down is
    // closed, so that the next operation connects again.
    DatabaseError failed() {
        const QStringList codes = session_->lastErrorCodes();
        const DatabaseFailure failure = failureFromOdbcCodes(codes);
        QString text = session_->lastError();
        if (failure == DatabaseFailure::Unreachable) {
            session_->close();
            linked_ = false;
            text = QStringLiteral("the connection to the server was lost: ") + text;
        }
        if (failure == DatabaseFailure::Unclassified) return DatabaseError(text);
        return DatabaseError(failure, text);
    }

    // The server refused to end the transaction (it had undone it itself, under XACT_ABORT):
    // the driver then keeps auto-commit off, and the next unit of work would run without a
    // transaction of its own. The next operation starts on a new connection instead.
    DatabaseError endRefused() {
        const DatabaseError error = failed();
        if (linked_) session_->close();
        linked_ = false;
        return error;
    }

    static bool isInsert(const QString& sql) {
        static const QRegularExpression insert(R"(^\s*insert\s+(into\s+)?[^;]*$)",
                                               QRegularExpression::CaseInsensitiveOption);
        return insert.match(sql).hasMatch();
    }

    db::ResultSet execute(const QString& sql, const QVector<QVariant>& values,
                          const db::ServerObject* declared) {
        startStatement();
        // An insert answers its row's key in the same statement, the scope SCOPE_IDENTITY() knows,
        // and its row count beside it: the driver tells no count of a result inside a call.
        const bool insert = isInsert(sql);
        const QString text =
            insert ? sql + "; select cast(SCOPE_IDENTITY() as bigint) as id, @@ROWCOUNT as written" : sql;
        for (int attempt = 0;; ++attempt) {
            auto cursor = session_->execute(text, values);
            if (cursor) {
                db::ResultSet rs = readFirstResultWithColumns(*cursor, declared);
                if (!insert) return rs;
                const QVariant id = rs.rows.value(0).value(0);
                lastIdentity_ = id.isNull() ? QVariant() : QVariant(id.toLongLong());
                db::ResultSet written;
                written.rowsAffected = rs.rows.isEmpty() ? rs.rowsAffected : rs.rows[0].value(1).toLongLong();
                return written;
            }
            // A deadlock victim's statement was undone whole: sent once more, outside a unit of
            // work (inside one, the server has undone the whole unit).
            const bool deadlock = session_->lastErrorCodes().contains(QStringLiteral("1205"));
            if (!(deadlock && attempt == 0 && !inTransaction_)) throw failed();
        }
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
    bool linked_ = false;  // the session is connected
    bool inTransaction_ = false;
    QVariant lastIdentity_;
};

}  // namespace

QString odbcConnectionString(const ConnectionSettings& s) {
    QString error;
    const ServerAddress a = ServerAddress::parse(s.hostName, &error);
    if (!error.isEmpty()) throw DatabaseError(error);
    // By its name in odbcinst.ini: no architecture-specific library path.
    const QString driver = s.odbcDriver.isEmpty() ? QStringLiteral("FreeTDS") : s.odbcDriver;
    const bool freeTds = driver.contains(QLatin1String("tds"), Qt::CaseInsensitive);
    const auto value = [freeTds](const QString& v) { return odbcValue(v, freeTds); };
    QString text = "DRIVER=" + value(driver) +
                   ";SERVER=" + value(a.instance.isEmpty() ? a.host : a.host + "\\" + a.instance) + ";";
    if (a.port) text += "PORT=" + QString::number(a.port) + ";";
    text += "DATABASE=" + value(s.dataBase) + ";UID=" + value(s.userName) +
            ";PWD=" + value(s.password) + ";TDS_Version=7.4;ClientCharset=UTF-8;";
    // FreeTDS's own word for TLS (off, request, require): with require a server that offers no
    // encryption is refused before the login, whose password would otherwise travel readable.
    text += "Encryption=" + s.encrypt + ";";
    return text;
}

// Expects a cursor already standing on its first result. Counts of 3, -1 and 2 before a select
// give rowsAffected 5, as an unknown count adds nothing. Without any columns the set returns empty
// but for that total; results after the first with columns are not read.
db::ResultSet readFirstResultWithColumns(ResultCursor& cursor, const db::ServerObject* declared) {
    db::ResultSet rs;
    while (cursor.record().isEmpty()) {
        rs.rowsAffected += std::max(0, cursor.rowsAffected());
        if (!cursor.nextResult()) return rs;
    }
    const QSqlRecord rec = cursor.record();
    for (int i = 0; i < rec.count(); ++i) {
        db::ColumnType type = driverType(rec.field(i));
        // A declared column of the same name, whatever its case, overrules the driver's type. One
        // the declaration lacks, such as an alias, keeps it.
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

// Tries the first word, after an optional exec and owner, as a procedure, then the word after the
// first "from" as a view. In "select a from dbo.V" the first try looks up "select" and the second
// V.
const db::ServerObject* declaredObject(const QString& text) {
    static const QRegularExpression call(R"(^\s*(?:exec(?:ute)?\s+)?(?:(?:sa\.)?dbo\.)?(\w+))",
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression from(R"(\bfrom\s+(?:(?:sa\.)?dbo\.)?(\w+))",
                                         QRegularExpression::CaseInsensitiveOption);
    const db::ServerObject* o = db::findServerObject(call.match(text).captured(1));
    // A view standing where a call would be is not accepted here; only the "from" lookup may
    // return one.
    if (o && !o->isView()) return o;
    o = db::findServerObject(from.match(text).captured(1));
    return o && o->isView() ? o : nullptr;
}

std::unique_ptr<Backend> makeOdbcBackend(ConnectionSettings settings, std::unique_ptr<SqlSession> session) {
    return std::make_unique<OdbcBackend>(std::move(settings), std::move(session));
}

// Any driver name other than PostgreSQL, in whatever case, ends at ODBC unless the settings are
// embedded. The two server backends connect only in open().
std::unique_ptr<Backend> makeBackend(const ConnectionSettings& s) {
    if (s.isEmbedded()) return makeEmbeddedBackend(s.dataBase);
    if (s.driverName.compare("PostgreSQL", Qt::CaseInsensitive) == 0) return makePostgresBackend(s);
    return makeOdbcBackend(s, makeQtOdbcSession());
}
