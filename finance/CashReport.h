#pragma once
// The cash report: the cash book of whole days, printed through the financial report project.
#include <QDate>
#include <QString>

namespace finance {

// Reopens the cash dataset for the days from `from` to `to` and runs the report by name.
void printCashReport(const QDate& from, const QDate& to,
                     const QString& reportName = QStringLiteral("rptRelatorioCaixa"));

// "&Dia" of the cash menu (ac_cxDia): today's cash report at once, with no window.
void ac_cxDiaExecute();

}  // namespace finance
