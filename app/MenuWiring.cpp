// What each entry of the main menu runs. An entry runs an operation named after the window it
// opens; entries whose operation has no opener yet stay in the menu and do nothing.
#include <QAction>

#include "app/ufrmManual.h"
#include "app/ufrmPrincipal.h"
#include "finance/ufrmRecibo.h"
#include "ui/ShowModalForm.h"

namespace {

struct MenuRoute {
    const char* action;
    const char* operation;
    bool administrative;  // runs only for access level 3
};

// Disabled entries (enabled=false in the form) have no route.
const MenuRoute kRoutes[] = {
    {"Ac_cadCliente", "TfrmCadCliente", false},
    {"ac_cadFun", "TfrmCadfuncionario", true},
    {"Ac_cadLogradouro", "TfrmCadLogradouro", true},
    {"ac_cad_bairro", "TfrmCadBairro", true},
    {"ac_cadMotoqueiro", "TfrmCadMotoqueiro", true},
    {"ac_cadUsuario", "TfrmCadUsuario", true},
    {"ac_Cadtrajeto", "TfrmCadTrajeto", true},
    {"ac_cadCategoriaValor", "TfrmCadCategoriaValor", true},
    {"ac_cadCidade", "TfrmCadCidade", true},
    {"ac_cadCategoriaTelefone", "TfrmCadCategoriaTelefone", true},
    {"ac_cadVeiculo", "TfrmCadVeiculo", true},
    {"ac_sair", "Sair", false},

    {"ac_McorridasDia", "TfrmMovimentoPedido", false},
    {"ac_MCorridasData", "TfrmConsultaPedidoData", true},
    {"ac_MCorridasConsulta", "TfrmconsultaPedido", true},
    {"ac_MCorridasTotalMes", "TfrmTotalPedidoMes", true},
    {"ac_mListatotalMes", "TfrmtotalPedidodiames", true},
    {"ac_cCorridasBairro", "TfrmRelBairroTurno", true},

    {"ac_consultaPedido", "TfrmMovimentoPedido", false},
    {"ac_consultaTrajeto", "TfrmConsultaTrajeto", false},
    {"ac_consultaMotoqueiro", "TfrmMotoqueiro", false},
    {"ac_consultaCliente", "TfrmCliente", false},
    {"ac_consultaLogradouro", "TfrmConsultaLogradouro", false},
    {"ac_ConsultaAntigas", "TfrmConsultaRuasAntigas", false},

    {"ac_Relestatisticas", "TfrmRelestatisticas", true},
    {"ac_RelMotoqueiroNTrabalhando", "TfrmMotoqueiroAusente", false},
    {"ac_RelMotoqueiroExtrato", "TfrmextratoMotoqueiro", false},

    {"ac_RadioLocar", "TfrmRadioLocar", false},
    {"ac_radioReceber", "TfrmLancamentosAvulso", false},
    {"ac_radioDevolver", "TfrmRadioDevolucao", false},
    {"ac_RadioCadastro", "TfrmCadRadio", true},

    {"ac_cxDia", "CaixaDia", false},  // prints the day's cash report, no window
    {"ac_CXConsultadata", "TfrmconsultaCaixaData", true},
    {"ac_CXreceber", "TfrmLancamentosAvulso", false},
    {"ac_CXTiposLancamento", "TfrmCadTipoLancamento", true},

    {"ac_Uagenda", "TfrmAgenda", false},
    {"ac_Urecibo", "TfrmRecibo", true},
    {"Action14", "TfrmAgendarCorrida", false},
    {"ac_ParceiroRadio", "TfrmParceirosRadio", false},

    {"ac_manualOperador", "TfrmManual", false},
};

}  // namespace

void TfrmPrincipal::wireMenu() {
    for (const MenuRoute& route : kRoutes) {
        QAction* entry = action(QString::fromLatin1(route.action));
        Q_ASSERT_X(entry, "wireMenu", route.action);
        if (!entry) continue;
        const QString operation = QString::fromLatin1(route.operation);
        const bool administrative = route.administrative;
        connect(entry, &QAction::triggered, this,
                [this, operation, administrative] { runMenuEntry(operation, administrative); });
    }
}

// Each window joins the menu with one line here:
//     setOpener("TfrmCadCliente", [] { ui::ShowModalForm<TfrmCadCliente>(); });
void installDispatchOpeners(TfrmPrincipal& w);
void installRegistryOpeners(TfrmPrincipal& w);
void installRadioOpeners(TfrmPrincipal& w);
void installReportOpeners(TfrmPrincipal& w);

// Each area adds its windows in its own MenuOpeners<Area>.cpp.
void TfrmPrincipal::installOpeners() {
    setOpener("Sair", [this] { ac_sairExecute(); });
    installDispatchOpeners(*this);
    installRegistryOpeners(*this);
    installRadioOpeners(*this);
    installReportOpeners(*this);
    setOpener("TfrmRecibo", [] { ui::ShowModalForm<TfrmRecibo>(); });
    setOpener("TfrmManual", [] { ui::ShowModalForm<TfrmManual>(); });
}
