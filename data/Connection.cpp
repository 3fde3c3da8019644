/*
 * Turns the settings file into checked settings, makes a backend from them and carries statements
 * to it. Opening is lazy: running a statement, a procedure or a transaction opens the connection
 * first, and the settings are read again each time that happens. The backend's public calls
 * inspect text values and then pass to the engine's own virtual methods, so a refused value stops
 * the call before anything is sent. Bad settings, refused values and failed logins reach the
 * caller as DatabaseError or a class derived from it.
 */
#include "data/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <algorithm>
#include <functional>

#include "data/Errors.h"
#include "data/OperatorLogin.h"
#include "db/Markers.h"

namespace {

// The keys of one [section] as written: QSettings would read "host,port" as a list, drop a
// backslash ("host\instance") and end a value at ';' (a password may hold one). A value wholly
// in double quotes loses them.
QHash<QString, QString> readSection(const QByteArray& text, const QString& section, bool* found) {
    // Keys are stored in lower case and looked up the same way, so "hostname" and "HostName" are
    // one key. A key written twice keeps its last value, also when the section itself appears
    // twice.
    QHash<QString, QString> keys;
    bool inside = false;
    *found = false;
    for (QString line : QString::fromUtf8(text).split(u'\n')) {
        // Trimming also takes off the '\r' that a CRLF file leaves after the split at '\n'.
        line = line.trimmed();
        // Only a line that begins with ';' or '#' is a comment; further along the line both
        // characters belong to the value.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Each heading decides anew whether the following keys count, so the next [section]
            // ends this one.
            inside = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            *found = *found || inside;
            continue;
        }
        // The first '=' divides key from value: "Password=a=b" gives the value "a=b". A line with
        // no '=' or with nothing before it is passed over.
        const qsizetype eq = line.indexOf(u'=');
        if (!inside || eq <= 0) continue;
        QString value = line.mid(eq + 1).trimmed();
        // The size test keeps a lone '"' from counting as both opening and closing quote. Trimming
        // came before, so spaces inside the quotes survive.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) value = value.mid(1, value.size() - 2);
        keys.insert(line.left(eq).trimmed().toLower(), value);
    }
    return keys;
}

// Every engine keeps the same text, or refuses it: the character that PostgreSQL cannot store
// is refused here, for all of them. `where` names the parameter for the message.
void refuseNulCharacter(const QVariant& value, const std::function<QString()>& where) {
    // Only values held as QString are examined. The function where is called only on a refusal, so
    // the usual case never pays for building the name.
    if (value.typeId() != QMetaType::QString || !value.toString().contains(QChar(0))) return;
    throw DatabaseError(QString::fromUtf8("Texto recusado: o valor de %1 contém o caractere nulo (U+0000), "
                                          "que o banco de dados não grava. Retire-o e tente de novo; nada foi "
                                          "gravado.")
                            .arg(where()));
}

}  // namespace

namespace {

// Checks the values in marker order. The text is scanned for marker names only once a value is
// refused; a value beyond the last marker is named by its position, counted from 1.
void refuseNulValues(const QString& text, const QVector<QVariant>& values) {
    for (qsizetype i = 0; i < values.size(); ++i)
        refuseNulCharacter(values[i], [&] {
            const QVector<db::Marker> markers = db::scanMarkers(text);
            return i < markers.size() ? u':' + markers[i].name : QString::fromUtf8("parâmetro %1").arg(i + 1);
        });
}

}  // namespace

db::ResultSet Backend::run(const QString& text, const QVector<QVariant>& values) {
    refuseNulValues(text, values);
    return send(text, values);
}

db::ResultSet Backend::callProcedure(const QString& name, const QVector<QPair<QString, QVariant>>& params) {
    for (const auto& param : params)
        refuseNulCharacter(param.second, [&] { return name + u' ' + param.first; });
    return sendProcedure(name, params);
}

// All values of all statements are checked before the first is sent, so a bad value in the third
// statement also holds back the first two.
QVector<db::ResultSet> Backend::runTogether(const QVector<Statement>& statements) {
    for (const Statement& s : statements) refuseNulValues(s.text, s.values);
    return sendTogether(statements);
}

// The one-after-another form for an engine that does not override it. When a send throws, the loop
// ends and the results gathered so far are dropped with it.
QVector<db::ResultSet> Backend::sendTogether(const QVector<Statement>& statements) {
    QVector<db::ResultSet> results;
    results.reserve(statements.size());
    for (const Statement& s : statements) results << send(s.text, s.values);
    return results;
}

ConnectionSettings ConnectionSettings::fromFile(const QString& iniFile) {
    const QFileInfo info(iniFile);
    if (!info.exists()) throw DatabaseError(notFoundText({info.absoluteFilePath()}));
    QFile file(iniFile);
    // The file exists at this point, so this failure is reported as a matter of permission rather
    // than as a file not found.
    if (!info.isReadable() || !file.open(QIODevice::ReadOnly))
        throw DatabaseError(QString::fromUtf8("Arquivo de configuração sem permissão de leitura: %1")
                                .arg(info.absoluteFilePath()));
    bool found = false;
    const QHash<QString, QString> ini = readSection(file.readAll(), "MSSQLConnection", &found);
    if (!found) throw DatabaseError("Settings file has no [MSSQLConnection] entry: " + info.absoluteFilePath());
    // The fallback applies only to an absent key. A key present with nothing after '=' gives an
    // empty text: "SSLMode=" does not mean "prefer" and is refused further down for a server
    // driver.
    const auto value = [&ini](const char* key, const QString& fallback = {}) {
        return ini.value(QString::fromLatin1(key).toLower(), fallback);
    };
    // The member initializers of the struct serve as defaults: a field passed as its own fallback
    // keeps its initial value when the key is absent.
    ConnectionSettings s;
    s.driverName = value("DriverName").trimmed();
    s.hostName = value("HostName").trimmed();
    s.dataBase = value("DataBase").trimmed();
    // Name and password are not trimmed again here, unlike the host and database, so spaces kept
    // by double quotes remain part of them.
    s.userName = value("User_Name");
    s.password = value("Password");
    s.osAuthentication = value("OS Authentication", s.osAuthentication);
    s.schemaOverride = value("SchemaOverride", s.schemaOverride);
    s.transIsolation = value("MSSQL TransIsolation", s.transIsolation);
    s.prepareSql = value("Prepare SQL", s.prepareSql);
    s.blobSize = value("BlobSize", s.blobSize);
    s.localeCode = value("LocaleCode", s.localeCode);
    s.odbcDriver = value("OdbcDriver").trimmed();
    // Only "True", in upper or lower case, switches this on; "1" or "yes" leaves it off.
    s.operatorLogins = value("OperatorLogins").trimmed().compare("True", Qt::CaseInsensitive) == 0;
    s.sslMode = value("SSLMode", s.sslMode).trimmed().toLower();
    s.sslRootCert = value("SSLRootCert").trimmed();
    s.encrypt = value("Encrypt", s.encrypt).trimmed().toLower();

    const QString where = " in [MSSQLConnection] of " + info.absoluteFilePath();
    if (s.driverName.isEmpty()) throw DatabaseError("DriverName is missing" + where);
    if (s.dataBase.isEmpty()) throw DatabaseError("DataBase is missing" + where);
    if (s.isEmbedded()) {
        // A relative database file is taken from the folder of the settings file, not from the
        // working directory: "dados.db" named in /etc/mototaxi/mototaxi.ini becomes
        // /etc/mototaxi/dados.db.
        if (QFileInfo(s.dataBase).isRelative()) s.dataBase = info.absoluteDir().absoluteFilePath(s.dataBase);
    } else if (s.driverName.compare("MSSQL", Qt::CaseInsensitive) == 0 ||
               s.driverName.compare("PostgreSQL", Qt::CaseInsensitive) == 0) {
        if (s.hostName.isEmpty()) throw DatabaseError("HostName is missing" + where);
        if (s.operatorLogins && !s.password.isEmpty())
            throw DatabaseError("Password must not be set with OperatorLogins=True: each operator types his own" +
                                where);
        // With operators' own logins the name comes from the login dialog.
        if (s.userName.isEmpty() && !s.operatorLogins) throw DatabaseError("User_Name is missing" + where);
        QString error;
        // Parsed only for its error, so a malformed address is reported together with the settings
        // file's path. The parsed result is dropped and hostName stays as written.
        ServerAddress::parse(s.hostName, &error);
        if (!error.isEmpty()) throw DatabaseError(error + where);
        // A certificate the seat cannot find would turn verify-full into a refusal nobody reads.
        static const QStringList sslModes = {"disable", "prefer", "require", "verify-ca", "verify-full"};
        // SSLMode and Encrypt are both checked for either server driver, so a misspelt SSLMode
        // stops an MSSQL configuration too.
        if (!sslModes.contains(s.sslMode))
            throw DatabaseError("SSLMode '" + s.sslMode + "' is none of " + sslModes.join(", ") + where);
        if (!s.sslRootCert.isEmpty() && QFileInfo(s.sslRootCert).isRelative())
            s.sslRootCert = info.absoluteDir().absoluteFilePath(s.sslRootCert);
        // Covers verify-ca and verify-full. An empty path is not readable either, so one test
        // catches both a missing setting and a file that cannot be opened; the message tells them
        // apart.
        if (s.sslMode.startsWith("verify") && s.driverName.compare("PostgreSQL", Qt::CaseInsensitive) == 0 &&
            !QFileInfo(s.sslRootCert).isReadable())
            throw DatabaseError("SSLMode=" + s.sslMode + " needs SSLRootCert, the office's CA file (" +
                                (s.sslRootCert.isEmpty() ? QStringLiteral("not set") : s.sslRootCert + " cannot be read") +
                                ")" + where);
        static const QStringList encryptModes = {"off", "request", "require"};
        if (!encryptModes.contains(s.encrypt))
            throw DatabaseError("Encrypt '" + s.encrypt + "' is none of " + encryptModes.join(", ") + where);
    } else {
        throw DatabaseError("Unknown DriverName '" + s.driverName + "'" + where);
    }
    return s;
}

bool ConnectionSettings::isEmbedded() const { return driverName.compare("SQLite", Qt::CaseInsensitive) == 0; }

// A backslash selects the instance form, otherwise the last ':' or ',' starts the port: "db1:1444"
// gives host "db1" and port 1444, and a plain "db1" leaves port at 0. The error pointer must not
// be null, since it is cleared first; an empty error afterwards means the address is valid.
ServerAddress ServerAddress::parse(const QString& hostName, QString* error) {
    ServerAddress a;
    error->clear();
    const QString text = hostName.trimmed();
    const qsizetype slash = text.indexOf(u'\\');
    const qsizetype colon = text.lastIndexOf(u':');
    const qsizetype comma = text.lastIndexOf(u',');
    // A character not found counts as -1, so the result is negative only when there is neither ':'
    // nor ','.
    const qsizetype portAt = std::max(colon, comma);
    if (slash >= 0) {
        a.host = text.left(slash).trimmed();
        a.instance = text.mid(slash + 1).trimmed();
        if (a.instance.isEmpty() || portAt > slash)
            *error = "HostName '" + hostName + "' must be host, host:port or host\\instance";
    } else if (portAt >= 0) {
        a.host = text.left(portAt).trimmed();
        bool ok = false;
        a.port = text.mid(portAt + 1).trimmed().toInt(&ok);
        // An empty port, as in "db1:", fails the conversion and is refused here as well.
        if (!ok || a.port < 1 || a.port > 65535)
            *error = "HostName '" + hostName + "' has no valid port (1 to 65535) after the host";
    } else {
        a.host = text;
    }
    // Tested only when no error is set, so the more exact message from above is kept. ":1433" ends
    // up here.
    if (error->isEmpty() && a.host.isEmpty()) *error = "HostName '" + hostName + "' names no host";
    return a;
}

// Never beside the executable: installed, that is /usr/bin, which no office should write to.
QStringList ConnectionSettings::searchedFiles() {
    return {QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                .filePath(QStringLiteral("zelvora/mototaxi.ini")),
            QStringLiteral("/etc/mototaxi/mototaxi.ini")};
}

QString ConnectionSettings::defaultFile() {
    for (const QString& file : searchedFiles())
        if (QFileInfo::exists(file)) return file;
    // Empty makes open() search once more and then throw with the list of places.
    return {};
}

QString ConnectionSettings::notFoundText(const QStringList& places) {
    return QString::fromUtf8("Arquivo de configuração não encontrado. Procurado em: %1").arg(places.join("; "));
}

Connection::Connection(QString settingsFile, QObject* parent)
    : QObject(parent), settingsFile_(settingsFile.isEmpty() ? ConnectionSettings::defaultFile() : settingsFile) {}

Connection::~Connection() = default;

// The new backend stays local until its open() has succeeded, so a failed attempt never leaves a
// half-opened one in backend_, and the next call starts afresh.
void Connection::open() {
    if (isOpen()) return;
    if (settingsFile_.isEmpty()) settingsFile_ = ConnectionSettings::defaultFile();
    if (settingsFile_.isEmpty())
        throw DatabaseError(ConnectionSettings::notFoundText(ConnectionSettings::searchedFiles()));
    const ConnectionSettings settings = ConnectionSettings::fromFile(settingsFile_);
    // Set before connecting, because the handler below depends on it and usesOperatorLogins() must
    // also answer after a refused login. An embedded database never uses operators' logins.
    operatorLogins_ = settings.operatorLogins && !settings.isEmbedded();
    auto backend = makeBackend(operatorlogin::applied(settings));
    try {
        backend->open();
    } catch (const DatabaseError& e) {
        // Only a refused login under operators' own logins changes type, so a caller can catch
        // that case separately; every other failure passes on unchanged.
        if (operatorLogins_ && e.failure() == DatabaseFailure::LoginRefused)
            throw OperatorLoginRefused(e.failure(), e.databaseText());
        throw;
    }
    backend_ = std::move(backend);
}

// Emits closed() only when there was a backend to close, and after backend_ is reset, so that a
// slot already finds the connection closed.
void Connection::close() {
    if (!backend_) return;
    backend_->close();
    backend_.reset();
    emit closed();
}

// A backend may be held and yet report itself closed; open() then replaces it with a new one.
bool Connection::isOpen() const { return backend_ && backend_->isOpen(); }

db::ResultSet Connection::run(const QString& text, const QVector<QVariant>& values) {
    open();
    return backend_->run(text, values);
}

db::ResultSet Connection::callProcedure(const QString& name, const QVector<QPair<QString, QVariant>>& params) {
    open();
    return backend_->callProcedure(name, params);
}

QVector<db::ResultSet> Connection::runTogether(const QVector<Statement>& statements) {
    open();
    return backend_->runTogether(statements);
}

// Does not open the connection: a key belongs to the session that inserted the row, and a new
// session would have none to give.
QVariant Connection::lastInsertId() { return backend_ ? backend_->lastInsertId() : QVariant(); }

// Begin stands outside the try, so a transaction that never started is not rolled back. Commit
// stands inside it, so a failed commit is rolled back like a failure in fn.
void Connection::inTransaction(const std::function<void()>& fn) {
    open();
    backend_->beginTransaction();
    try {
        fn();
        backend_->commit();
    } catch (...) {
        try {
            // backend_ is null if fn closed the connection before throwing. A failure of the
            // rollback itself is swallowed, so that the caller receives the exception that caused
            // it.
            if (backend_) backend_->rollback();
        } catch (...) {
        }
        throw;
    }
}
