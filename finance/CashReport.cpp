/*
 * Points the shared cash dataset at a span of whole days, reopens it, and then runs the named
 * report from the same data module.
 */
#include "finance/CashReport.h"

#include "data/Clock.h"
#include "data/DateTexts.h"
#include "data/modules/URVFINANCEIRO.h"
#include "reports/engine/ReportRunner.h"

namespace finance {

void printCashReport(const QDate& from, const QDate& to, const QString& reportName) {
    auto& module = TRVFINANCEIRO::get();
    module.cdsCaixa->close();
    const datetexts::Period p = datetexts::wholeDays(from, to);
    module.cdsCaixa->setParam(QStringLiteral("datainicial"), p.first);
    module.cdsCaixa->setParam(QStringLiteral("datafinal"), p.last);
    module.cdsCaixa->open();
    reports::runReport(module.project, reportName);
}

void ac_cxDiaExecute() {
    // One reading of the clock serves both ends, so the span cannot straddle midnight.
    const QDate today = appclock::today();
    printCashReport(today, today);
}

}  // namespace finance
