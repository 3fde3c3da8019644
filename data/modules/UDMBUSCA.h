#pragma once
// Shared search and list datasets of most windows, and the login dataset.
#include <QObject>

#include "data/DataSet.h"
#include "data/modules/LiveInstance.h"

class TDMBUSCA : public QObject, public LiveInstance<TDMBUSCA> {
    Q_OBJECT
  public:
    explicit TDMBUSCA(QObject* parent = nullptr);

    // Login: the operator's row by upper-cased user name.
    CommandDataSet* cdsVerificaUsuario = nullptr;
    CommandDataSet* cdsVerificaOperador = nullptr;
    CommandDataSet* cdsHistoricoPedido = nullptr;

    // Caller lookup.
    FreeQuery* QryConsultaCliente = nullptr;
    CommandDataSet* cdspedidoTop5ped = nullptr;

    // Pick lists of the order panel, read once at start-up by the main window.
    CommandDataSet* cdsListalogradouro = nullptr;
    CommandDataSet* cdslistabairro = nullptr;
    FreeQuery* Qrylistabairro = nullptr;
    CommandDataSet* cdsListatrajeto = nullptr;

    // Couriers holding a radio.
    CommandDataSet* cdsRelRadioLocado = nullptr;

    // Order movement list.
    CommandDataSet* cdsMovimentoPedido = nullptr;

    // Customers and streets.
    CommandDataSet* cdsConsultaCliente = nullptr;
    CommandDataSet* cdsConsultalogradouro = nullptr;
    CommandDataSet* cdsConsultaRuasAntigas = nullptr;
    CommandDataSet* cdsConsultaDadosCliente = nullptr;

    // Couriers.
    FreeQuery* QryConsultaMotoqueiro = nullptr;
    CommandDataSet* cdsConsultaMotoqueiro = nullptr;

    // Routes.
    CommandDataSet* cdsTbTrajeto = nullptr;
    CommandDataSet* cdsTRAJETO2009 = nullptr;

    // Courier statement.
    CommandDataSet* cdsmotoqueiroAtendimento = nullptr;
    CommandDataSet* cdsExtratodiaria = nullptr;
    CommandDataSet* cdsListaMotoqueiro = nullptr;

    // Radio partners.
    CommandDataSet* cdsParceirosRadio = nullptr;
    CommandDataSet* cdsPradioDia = nullptr;
    CommandDataSet* cdsPRadioN = nullptr;

    // Orders of a period.
    CommandDataSet* cdspedidodata = nullptr;
    // Rides booked ahead that are due, and the seat's dispatch of one.
    CommandDataSet* cdsAgendaPendente = nullptr;
    ProcedureCall* proc_despacha_agenda = nullptr;
};
