// The windows of this area join the main menu here.
#include "app/RegistryOpener.h"
#include "app/ufrmPrincipal.h"
#include "finance/ufrmLancamentosAvulso.h"
#include "radio/ufrmCadRadio.h"
#include "radio/ufrmParceirosRadio.h"
#include "radio/ufrmRadioDevolucao.h"
#include "radio/ufrmRadioLocar.h"
#include "ui/ShowModalForm.h"

void installRadioOpeners(TfrmPrincipal& w);

void installRadioOpeners(TfrmPrincipal& w) {
    w.setOpener("TfrmRadioLocar", registryOpener<TfrmRadioLocar>(w));
    w.setOpener("TfrmRadioDevolucao", registryOpener<TfrmRadioDevolucao>(w));
    w.setOpener("TfrmParceirosRadio", [&w] { ui::ShowModalForm<TfrmParceirosRadio>(&w); });
    w.setOpener("TfrmCadRadio", registryOpener<TfrmCadRadio>(w));
    // Opened from the radio menu and from the cash menu alike.
    w.setOpener("TfrmLancamentosAvulso", [&w] { ui::ShowModalForm<TfrmLancamentosAvulso>(&w); });
}
