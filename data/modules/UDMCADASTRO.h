#pragma once
// Registrations: the order insert, the courier table and the neighbourhood and employee procedures.
#include <QObject>

#include "data/DataSet.h"
#include "data/modules/LiveInstance.h"

class TDMCADASTRO : public QObject, public LiveInstance<TDMCADASTRO> {
    Q_OBJECT
  public:
    explicit TDMCADASTRO(QObject* parent = nullptr);

    FreeQuery* QryCadPedido = nullptr;

    // The whole courier table, read once at start-up.
    CommandDataSet* cdsMotoqueiro = nullptr;

    // @bairro, @ponto
    ProcedureCall* proc_cad_bairro = nullptr;
    // @NOME, @ENDERECO, @BAIRRO, @TELEFONE, @CELULAR, @EMAIL
    ProcedureCall* PROC_CAD_FUNCIONARIO = nullptr;
};
