// The windows of this area join the main menu here.
#include "app/ufrmPrincipal.h"
#include "dispatch/ufrmAgenda.h"
#include "dispatch/ufrmAgendarCorrida.h"
#include "registry/ufrmCadCliente.h"
#include "ui/ShowModalForm.h"

void installDispatchOpeners(TfrmPrincipal& w) {
    w.setOpener("TfrmCadCliente", [] { ui::ShowModalForm<TfrmCadCliente>(); });
    // The rides due beside the radios follow what was booked, changed or cancelled.
    w.setOpener("TfrmAgendarCorrida", [&w] {
        ui::ShowModalForm<TfrmAgendarCorrida>(&w);
        w.LoadAgendaList();
    });
    w.setOpener("TfrmAgenda", [&w] {
        ui::ShowModalForm<TfrmAgenda>(&w);
        w.LoadAgendaList();
    });
}
