// The windows of this area join the main menu here.
#include "app/ufrmPrincipal.h"
#include "registry/ufrmCadCliente.h"
#include "ui/ShowModalForm.h"

void installDispatchOpeners(TfrmPrincipal& w) {
    w.setOpener("TfrmCadCliente", [] { ui::ShowModalForm<TfrmCadCliente>(); });
}
