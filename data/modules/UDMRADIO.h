#pragma once
// Radio rental: the courier's debit limit update; the radio registry with its list and procedures.
#include <QObject>

#include "data/DataSet.h"
#include "data/modules/LiveInstance.h"

class TDMRADIO : public QObject, public LiveInstance<TDMRADIO> {
    Q_OBJECT
  public:
    explicit TDMRADIO(QObject* parent = nullptr);

    FreeQuery* qryAtualizaLimiteMotoqueiro = nullptr;

    // The radio registry: every radio and the statuses, opened when the window asks.
    CommandDataSet* cdsRadios = nullptr;
    CommandDataSet* cdsStatusRadio = nullptr;
    // Parameters as the catalogue declares them.
    ProcedureCall* proc_cad_radio = nullptr;
    ProcedureCall* proc_altera_radio = nullptr;
    ProcedureCall* proc_status_radio = nullptr;
    ProcedureCall* proc_baixa_radio = nullptr;
};
