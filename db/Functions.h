#pragma once
// SQL functions every connection gets: case-insensitive `upper`/`like` for all letters,
// the "CI" collation, exact `money_sum`, `ydm` for year/day/month date texts and `chave_bairro`.
#include <QString>

struct sqlite3;

namespace db {

void installFunctions(sqlite3* db);

// The operator logged in at this seat, as session_operator() tells the file's triggers (the
// history's "who" of a change whose row names nobody, a reassignment); 0 before a login. One
// process is one seat: each seat's own.
void setSessionOperator(int idUsuario);

// "yyyy/dd/mm hh:nn:ss" (time part optional) to the stored "yyyy-MM-dd HH:mm:ss"; empty if invalid.
QString storedMomentFromYdm(const QString& ydm);

// A neighbourhood's name as the duplicate check compares it: blanks around it cut, the accented
// letters of Latin-1 taken as their plain letter, upper case ("  São Jorge" -> "SAO JORGE"). The
// same rule as dbo.chave_bairro on PostgreSQL and bairro.BAIRRO_CHAVE on SQL Server; in SQL,
// chave_bairro(text).
QString neighbourhoodKey(const QString& name);

// SQL Server's pattern match with % and _, ignoring case for every letter.
bool likeMatch(const QString& pattern, const QString& text, QChar escape = QChar());

}  // namespace db
