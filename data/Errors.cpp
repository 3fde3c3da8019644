/*
 * Sorts the error codes of different database engines into the shared DatabaseFailure kinds and
 * words each kind for the operator in Portuguese. SQLSTATEs go straight through
 * failureFromSqlState; an ODBC driver's mixed list is first split by failureFromOdbcCodes into
 * SQLSTATEs and SQL Server numbers, and the states then go through the same function. The
 * resulting kind reaches operatorText when a DatabaseError is constructed, which puts the advice
 * before the database's own text. Nothing is kept between calls but constant tables.
 */
#include "data/Errors.h"

QString failureAdvice(DatabaseFailure failure) {
    switch (failure) {
        case DatabaseFailure::Unclassified: return {};
        case DatabaseFailure::Duplicate:
            return QString::fromUtf8("Registro já cadastrado: este telefone ou código já existe; confira o número digitado.");
        case DatabaseFailure::MissingReference:
            return QString::fromUtf8("Código não cadastrado: um item escolhido não existe ou ainda é usado por outro "
                                     "registro; confira os dados.");
        case DatabaseFailure::MissingValue:
            return QString::fromUtf8("Falta um dado obrigatório: preencha os campos requeridos e tente de novo.");
        case DatabaseFailure::Rejected:
            return QString::fromUtf8("Dado recusado pelo banco de dados: confira o tamanho e o formato do que foi "
                                     "digitado.");
        case DatabaseFailure::Busy:
            return QString::fromUtf8("Banco de dados ocupado por outro posto ou programa: aguarde um instante e tente "
                                     "de novo.");
        case DatabaseFailure::ReadOnly:
            return QString::fromUtf8("Banco de dados somente leitura: a gravação não foi feita; peça ao administrador "
                                     "a permissão de escrita.");
        case DatabaseFailure::DiskFull:
            return QString::fromUtf8("Disco cheio: a gravação não foi feita; libere espaço no disco do banco de dados "
                                     "e tente de novo.");
        case DatabaseFailure::Unreachable:
            return QString::fromUtf8("Banco de dados inacessível: verifique se o arquivo ou o servidor está "
                                     "disponível e tente de novo.");
        case DatabaseFailure::LoginRefused:
            return QString::fromUtf8("Acesso recusado pelo servidor: o usuário ou a senha do banco de dados "
                                     "(User_Name e Password do arquivo de configuração) não foram aceitos; "
                                     "confira-os com o administrador.");
        case DatabaseFailure::DiskError:
            return QString::fromUtf8("Falha de leitura ou gravação no disco do banco de dados: avise o administrador.");
        case DatabaseFailure::Damaged:
            return QString::fromUtf8("Banco de dados danificado: avise o administrador para restaurar a cópia de "
                                     "segurança.");
        case DatabaseFailure::Other:
            // The sentence refers to the text below it, so operatorText has to keep the database's
            // own text after the advice.
            return QString::fromUtf8("Erro no banco de dados: a operação não foi concluída; avise o suporte com o "
                                     "texto abaixo.");
    }
    // The switch has no default, so a compiler that checks enum switches can report a new kind
    // left without advice; only a value outside the enumerators gets here.
    return {};
}

// Unclassified has no advice, so without a fix the database's text comes back unchanged, and with
// one the fix opens the text with no blank line before it.
QString operatorText(DatabaseFailure failure, const QString& databaseText, const QString& fix) {
    QString text = failureAdvice(failure);
    if (!fix.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + fix;
    return text.isEmpty() ? databaseText : text + u'\n' + databaseText;
}

QString notWritableLine(const QString& path, bool folder) {
    const char* line = folder ? "Pasta sem permissão de escrita (nela o banco de dados cria seus arquivos -wal e -shm): %1"
                              : "Arquivo sem permissão de escrita: %1";
    return QString::fromUtf8(line).arg(path);
}

DatabaseFailure failureFromSqlState(const QString& sqlState) {
    using F = DatabaseFailure;
    const QString s = sqlState.trimmed().toUpper();
    if (s.isEmpty()) return F::Unclassified;
    static const struct {
        const char* state;
        DatabaseFailure failure;
    } exact[] = {
        {"23505", F::Duplicate},   {"23503", F::MissingReference}, {"23502", F::MissingValue},
        {"40001", F::Busy},        {"40P01", F::Busy},             {"55P03", F::Busy},
        {"HYT00", F::Busy},        {"HYT01", F::Busy},             {"25006", F::ReadOnly},
        {"53100", F::DiskFull},    {"57P01", F::Unreachable},      {"57P02", F::Unreachable},
        {"57P03", F::Unreachable}, {"58030", F::DiskError},        {"XX001", F::Damaged},
        {"XX002", F::Damaged},
    };
    // Exact codes go before the class prefixes: 23505 must end as Duplicate, while 23514, which is
    // not in the table, falls through to class 23 and becomes Rejected.
    for (const auto& e : exact)
        if (s == QLatin1String(e.state)) return e.failure;
    // Whole classes: integrity constraints and data that does not fit, connections, logins.
    if (s.startsWith(u"23") || s.startsWith(u"22")) return F::Rejected;
    if (s.startsWith(u"08")) return F::Unreachable;
    if (s.startsWith(u"28")) return F::LoginRefused;
    return F::Other;
}

namespace {
// An SQLSTATE among the driver's codes; any other code is one of SQL Server's error numbers,
// 50000 and above a procedure's own (THROW, RAISERROR).
bool isSqlState(const QString& c) {
    // Five digits alone may be either kind of code, so the first two decide: 23000 is a state
    // because 23 is listed, 18456 is a number because 18 is not. A leading zero (08001) or a
    // letter (HYT00) also makes a state.
    static const QStringList digitClasses = {"21", "22", "23", "24", "25", "28", "40", "42", "44"};
    if (c.size() != 5) return false;
    bool digits = false;
    c.toInt(&digits);
    return !digits || c.startsWith(u'0') || digitClasses.contains(c.left(2));
}
}  // namespace

DatabaseFailure failureFromOdbcCodes(const QStringList& given) {
    using F = DatabaseFailure;
    QStringList states;
    QList<int> numbers;
    for (const QString& code : given) {
        const QString c = code.trimmed();
        // A code that is neither a state nor a nonzero integer is dropped, so a list of nothing
        // else ends as Unclassified, like an empty one.
        if (isSqlState(c))
            states << c.toUpper();
        else if (c.toInt() != 0)
            numbers << c.toInt();
    }
    // SQL Server's own numbers first: they say more than the driver's SQLSTATE (23000 is any
    // constraint). A database that is not there is told before the refused login it causes.
    static const struct {
        int number;
        DatabaseFailure failure;
    } known[] = {
        {4060, F::Unreachable},   {18456, F::LoginRefused}, {18452, F::LoginRefused}, {18486, F::LoginRefused},
        {18487, F::LoginRefused}, {18488, F::LoginRefused}, {2627, F::Duplicate},     {2601, F::Duplicate},
        {547, F::MissingReference}, {515, F::MissingValue}, {8152, F::Rejected},      {2628, F::Rejected},
        {1205, F::Busy},          {1222, F::Busy},
        // FreeTDS's own: the connection failed, a read or a write failed, the server hung up.
        {20002, F::Unreachable},  {20004, F::Unreachable},  {20006, F::Unreachable},  {20009, F::Unreachable},
        {20017, F::Unreachable},
    };
    // The order of the table decides, not that of the codes given: 18456 followed by 4060 is still
    // Unreachable.
    for (const auto& k : known)
        if (numbers.contains(k.number)) return k.failure;
    for (int n : numbers)
        if (n >= 50000) return F::Unclassified;
    // A refused login before the failed connection it causes.
    for (const QString& s : states)
        if (failureFromSqlState(s) == F::LoginRefused) return F::LoginRefused;
    // States that say nothing specific are passed over: HY000 followed by 08001 gives Unreachable,
    // not Other.
    for (const QString& s : states)
        if (failureFromSqlState(s) != F::Other) return failureFromSqlState(s);
    // Other means that codes were given but none was recognised.
    return states.isEmpty() && numbers.isEmpty() ? F::Unclassified : F::Other;
}
