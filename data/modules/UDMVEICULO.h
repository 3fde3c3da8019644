/*
 * Holds four lookup datasets that the constructor both creates and opens, so code that reaches
 * them through get() needs no first open.
 */
#pragma once
// Vehicle lists, read once at start-up.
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
};
