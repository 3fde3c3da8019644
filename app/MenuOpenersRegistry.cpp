// The windows of this area join the main menu here: the order follow-up and the registries.
#include "app/RegistryOpener.h"
#include "app/ufrmPrincipal.h"
#include "data/modules/UDMVEICULO.h"
#include "dispatch/ufrmMovimentoPedido.h"
#include "dispatch/ufrmconsultaPedido.h"
#include "registry/ufrmCadBairro.h"
#include "registry/ufrmCadCategoriaTelefone.h"
#include "registry/ufrmCadCategoriaValor.h"
#include "registry/ufrmCadCidade.h"
#include "registry/ufrmCadLogradouro.h"
#include "registry/ufrmCadMotoqueiro.h"
#include "registry/ufrmCadTipoLancamento.h"
#include "registry/ufrmCadTrajeto.h"
#include "registry/ufrmCadUsuario.h"
#include "registry/ufrmCadVeiculo.h"
#include "registry/ufrmCadfuncionario.h"
#include "registry/ufrmCliente.h"
#include "registry/ufrmConsultaLogradouro.h"
#include "registry/ufrmConsultaRuasAntigas.h"
#include "registry/ufrmConsultaTrajeto.h"
#include "registry/ufrmMotoqueiro.h"
#include "registry/ufrmMotoqueiroAusente.h"
#include "ui/ShowModalForm.h"

// Each name must match, letter for letter, an operation string in the kRoutes table of
// MenuWiring.cpp, which is also where an entry is limited to access level 3. Windows opened
// through registryOpener are followed by ReloadWorkingLists; the plain lambdas only show their
// window. The openers keep a reference to w, so it must outlive them.
void installRegistryOpeners(TfrmPrincipal& w) {
    // Two menu entries, ac_McorridasDia and ac_consultaPedido, run this one opener.
    w.setOpener("TfrmMovimentoPedido", [&w] { ui::ShowModalForm<TfrmMovimentoPedido>(&w); });
    // Reached from ac_MCorridasConsulta; the entry named ac_consultaPedido runs
    // TfrmMovimentoPedido instead.
    w.setOpener("TfrmconsultaPedido", [&w] { ui::ShowModalForm<TfrmconsultaPedido>(&w); });
    w.setOpener("TfrmCliente", [&w] { ui::ShowModalForm<TfrmCliente>(&w); });
    w.setOpener("TfrmConsultaLogradouro", [&w] { ui::ShowModalForm<TfrmConsultaLogradouro>(&w); });
    w.setOpener("TfrmConsultaRuasAntigas", [&w] { ui::ShowModalForm<TfrmConsultaRuasAntigas>(&w); });
    w.setOpener("TfrmMotoqueiro", [&w] { ui::ShowModalForm<TfrmMotoqueiro>(&w); });
    w.setOpener("TfrmMotoqueiroAusente", registryOpener<TfrmMotoqueiroAusente>(w));
    w.setOpener("TfrmCadBairro", registryOpener<TfrmCadBairro>(w));
    w.setOpener("TfrmCadfuncionario", registryOpener<TfrmCadfuncionario>(w));
    w.setOpener("TfrmCadMotoqueiro", registryOpener<TfrmCadMotoqueiro>(w));
    w.setOpener("TfrmCadUsuario", registryOpener<TfrmCadUsuario>(w));
    w.setOpener("TfrmConsultaTrajeto", [&w] { ui::ShowModalForm<TfrmConsultaTrajeto>(&w); });
    w.setOpener("TfrmCadTrajeto", registryOpener<TfrmCadTrajeto>(w));
    w.setOpener("TfrmCadCategoriaValor", registryOpener<TfrmCadCategoriaValor>(w));
    w.setOpener("TfrmCadLogradouro", registryOpener<TfrmCadLogradouro>(w));
    w.setOpener("TfrmCadCidade", registryOpener<TfrmCadCidade>(w));
    w.setOpener("TfrmCadCategoriaTelefone", registryOpener<TfrmCadCategoriaTelefone>(w));
    w.setOpener("TfrmCadTipoLancamento", [&w] { ui::ShowModalForm<TfrmCadTipoLancamento>(&w); });
    // The vehicle lists are read at start: what the registry recorded joins them as it closes.
    w.setOpener("TfrmCadVeiculo", [&w] {
        // Shown directly rather than through registryOpener, so ReloadWorkingLists does not run
        // after this window; only the four lists below are read again. An exception leaving the
        // window skips them.
        ui::ShowModalForm<TfrmCadVeiculo>(&w);
        TDMVEICULO& veiculo = TDMVEICULO::get();
        for (CommandDataSet* lista : {veiculo.cdsVeiculoModelo, veiculo.cdsVeiculoCor,
                                      veiculo.cdsVeiculoConservacao, veiculo.cdsVeiculoDocumentacao}) {
            // Closed first so that open reads the rows anew. If open throws, this list is left
            // without its new rows and those after it in the loop are not reached.
            lista->close();
            lista->open();
        }
    });
}
