#pragma once
// Radio rental: the courier's debit limit update.
#include <QObject>

#include "data/DataSet.h"
#include "data/modules/LiveInstance.h"

class TDMRADIO : public QObject, public LiveInstance<TDMRADIO> {
    Q_OBJECT
  public:
    explicit TDMRADIO(QObject* parent = nullptr);

    FreeQuery* qryAtualizaLimiteMotoqueiro = nullptr;
};
