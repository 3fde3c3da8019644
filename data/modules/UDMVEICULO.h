#pragma once
// Vehicle lists, read once at start-up; their registry's rows and procedures.
#include <QObject>

#include "data/DataSet.h"
#include "data/modules/LiveInstance.h"

class TDMVEICULO : public QObject, public LiveInstance<TDMVEICULO> {
    Q_OBJECT
  public:
    explicit TDMVEICULO(QObject* parent = nullptr);

    CommandDataSet* cdsVeiculoModelo = nullptr;
    CommandDataSet* cdsVeiculoCor = nullptr;
    CommandDataSet* cdsVeiculoConservacao = nullptr;
    CommandDataSet* cdsVeiculoDocumentacao = nullptr;

    // The registry's view of each list by name, its columns as id_item and nome, opened when the
    // window asks.
    CommandDataSet* cdsCadVeiculoModelo = nullptr;
    CommandDataSet* cdsCadVeiculoCor = nullptr;
    CommandDataSet* cdsCadVeiculoConservacao = nullptr;
    CommandDataSet* cdsCadVeiculoDocumentacao = nullptr;
    // @aLista, @aItem, @aNome / @aLista, @aItem
    ProcedureCall* proc_cad_veiculo_lista = nullptr;
    ProcedureCall* proc_exclui_veiculo_lista = nullptr;
};
