// The windows of this area join the main menu here.
#include "app/ufrmPrincipal.h"
#include "finance/CashReport.h"
#include "finance/ufrmconsultaCaixaData.h"
#include "finance/ufrmextratoMotoqueiro.h"
#include "reports/ufrmConsultaPedidoData.h"
#include "reports/ufrmRelBairroTurno.h"
#include "reports/ufrmRelestatisticas.h"
#include "reports/ufrmTotalPedidoMes.h"
#include "reports/ufrmtotalPedidodiames.h"
#include "ui/ShowModalForm.h"

// Stores callbacks without running them, so none of these windows opens before a menu entry is
// chosen. The route, not the opener, decides who may enter: CaixaDia and TfrmextratoMotoqueiro run
// for every user, the other six for administrators only.
void installReportOpeners(TfrmPrincipal& w) {
    w.setOpener("TfrmRelestatisticas", [&w] { ui::ShowModalForm<TfrmRelestatisticas>(&w); });
    // A plain function call under a key that is no window class, so it needs no w.
    w.setOpener("CaixaDia", [] { finance::ac_cxDiaExecute(); });
    w.setOpener("TfrmconsultaCaixaData", [&w] { ui::ShowModalForm<TfrmconsultaCaixaData>(&w); });
    w.setOpener("TfrmextratoMotoqueiro", [&w] { ui::ShowModalForm<TfrmextratoMotoqueiro>(&w); });
    w.setOpener("TfrmTotalPedidoMes", [&w] { ui::ShowModalForm<TfrmTotalPedidoMes>(&w); });
    w.setOpener("TfrmtotalPedidodiames", [&w] { ui::ShowModalForm<TfrmtotalPedidodiames>(&w); });
    w.setOpener("TfrmConsultaPedidoData", [&w] { ui::ShowModalForm<TfrmConsultaPedidoData>(&w); });
    w.setOpener("TfrmRelBairroTurno", [&w] { ui::ShowModalForm<TfrmRelBairroTurno>(&w); });
}
