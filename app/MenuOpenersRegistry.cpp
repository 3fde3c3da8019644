// The windows of this area join the main menu here: the order follow-up and the registries.
#include "app/ufrmPrincipal.h"
#include "dispatch/ufrmMovimentoPedido.h"
#include "dispatch/ufrmconsultaPedido.h"
#include "registry/ufrmCadBairro.h"
#include "registry/ufrmCadCategoriaValor.h"
#include "registry/ufrmCadCategoriaTelefone.h"
#include "registry/ufrmCadCidade.h"
#include "registry/ufrmCadLogradouro.h"
#include "registry/ufrmCadMotoqueiro.h"
#include "registry/ufrmCadUsuario.h"
#include "registry/ufrmCadTrajeto.h"
#include "registry/ufrmCadTipoLancamento.h"
#include "registry/ufrmCadVeiculo.h"
#include "registry/ufrmCadfuncionario.h"
#include "registry/ufrmCliente.h"
#include "registry/ufrmConsultaLogradouro.h"
#include "registry/ufrmConsultaRuasAntigas.h"
#include "registry/ufrmConsultaTrajeto.h"
#include "registry/ufrmMotoqueiro.h"
#include "registry/ufrmMotoqueiroAusente.h"
#include "data/modules/UDMVEICULO.h"
#include "ui/ShowModalForm.h"
#include "ui/TypeAhead.h"

void reloadStreetPickList(TfrmPrincipal& w);

void installRegistryOpeners(TfrmPrincipal& w) {
    w.setOpener("TfrmMovimentoPedido", [&w] { ui::ShowModalForm<TfrmMovimentoPedido>(&w); });
    w.setOpener("TfrmconsultaPedido", [&w] { ui::ShowModalForm<TfrmconsultaPedido>(&w); });
    w.setOpener("TfrmCliente", [&w] { ui::ShowModalForm<TfrmCliente>(&w); });
    w.setOpener("TfrmConsultaLogradouro", [&w] { ui::ShowModalForm<TfrmConsultaLogradouro>(&w); });
    w.setOpener("TfrmConsultaRuasAntigas", [&w] { ui::ShowModalForm<TfrmConsultaRuasAntigas>(&w); });
    w.setOpener("TfrmMotoqueiro", [&w] { ui::ShowModalForm<TfrmMotoqueiro>(&w); });
    w.setOpener("TfrmMotoqueiroAusente", [&w] { ui::ShowModalForm<TfrmMotoqueiroAusente>(&w); });
    w.setOpener("TfrmCadBairro", [&w] { ui::ShowModalForm<TfrmCadBairro>(&w); });
    w.setOpener("TfrmCadfuncionario", [&w] { ui::ShowModalForm<TfrmCadfuncionario>(&w); });
    w.setOpener("TfrmCadMotoqueiro", [&w] { ui::ShowModalForm<TfrmCadMotoqueiro>(&w); });
    w.setOpener("TfrmCadUsuario", [&w] { ui::ShowModalForm<TfrmCadUsuario>(&w); });
    w.setOpener("TfrmConsultaTrajeto", [&w] { ui::ShowModalForm<TfrmConsultaTrajeto>(&w); });
    w.setOpener("TfrmCadTrajeto", [&w] { ui::ShowModalForm<TfrmCadTrajeto>(&w); });
    w.setOpener("TfrmCadCategoriaValor", [&w] { ui::ShowModalForm<TfrmCadCategoriaValor>(&w); });
    // The order panel's street list is read once at start: a street recorded here joins it as
    // the registry closes.
    w.setOpener("TfrmCadLogradouro", [&w] {
        ui::ShowModalForm<TfrmCadLogradouro>(&w);
        reloadStreetPickList(w);
    });
    w.setOpener("TfrmCadCidade", [&w] { ui::ShowModalForm<TfrmCadCidade>(&w); });
    w.setOpener("TfrmCadCategoriaTelefone", [&w] { ui::ShowModalForm<TfrmCadCategoriaTelefone>(&w); });
    w.setOpener("TfrmCadTipoLancamento", [&w] { ui::ShowModalForm<TfrmCadTipoLancamento>(&w); });
    // The vehicle lists are read at start: what the registry recorded joins them as it closes.
    w.setOpener("TfrmCadVeiculo", [&w] {
        ui::ShowModalForm<TfrmCadVeiculo>(&w);
        TDMVEICULO& veiculo = TDMVEICULO::get();
        for (CommandDataSet* lista : {veiculo.cdsVeiculoModelo, veiculo.cdsVeiculoCor,
                                      veiculo.cdsVeiculoConservacao, veiculo.cdsVeiculoDocumentacao}) {
            lista->close();
            lista->open();
        }
    });
}
