#pragma once
// Order search, order counts and statistics datasets.
#include <QObject>

#include "data/DataSet.h"
#include "data/modules/LiveInstance.h"

class TDMRELATORIO : public QObject, public LiveInstance<TDMRELATORIO> {
    Q_OBJECT
  public:
    explicit TDMRELATORIO(QObject* parent = nullptr);

    // Order search by day or shift.
    CommandDataSet* cdsConsultapedido = nullptr;

    // Couriers not working, by shift code.
    CommandDataSet* cdsMotoqueiroAusente = nullptr;

    // Statistics, each with the start and end of the period.
    CommandDataSet* cdsChamadasBairro = nullptr;
    CommandDataSet* cdsRelmotoqueiro = nullptr;
    CommandDataSet* cdsRelLogradouro = nullptr;
    CommandDataSet* cdsRelSetor = nullptr;
    CommandDataSet* cdsReltelefone = nullptr;
    CommandDataSet* cdsReltP = nullptr;
    CommandDataSet* cdsRelClienteFixo = nullptr;
    CommandDataSet* cdsRelUsuario = nullptr;
    CommandDataSet* cdsRelExtratoMotoqueiro = nullptr;
    CommandDataSet* cdsRelLocacaoTurno = nullptr;
    CommandDataSet* cdsSaidaMotoqueiro = nullptr;
    // The period's cancelled orders, which the other summaries leave out.
    CommandDataSet* cdsRelPedidoCancelado = nullptr;

    // Order counts.
    CommandDataSet* cdsPedidoMensal = nullptr;
    CommandDataSet* cdsRelPedidoMes = nullptr;
    CommandDataSet* cdsRelBairroTurno = nullptr;

    // Read once at start-up; no window shows them.
    CommandDataSet* cdsMotoqueiroTurno = nullptr;
    CommandDataSet* cdsRadioAusente = nullptr;
    CommandDataSet* cdsValeFuncionario = nullptr;
    CommandDataSet* cdsRelCategoriaTrajeto = nullptr;
};
