#pragma once
// Couriers at work and the courier's last rental.
#include <QObject>

#include "data/DataSet.h"
#include "data/modules/LiveInstance.h"

class TDMMOTOQUEIRO : public QObject, public LiveInstance<TDMMOTOQUEIRO> {
    Q_OBJECT
  public:
    explicit TDMMOTOQUEIRO(QObject* parent = nullptr);

    // The courier list, fetched once at start-up and filtered in memory.
    CommandDataSet* cdsTodosMotoqueirosATivos = nullptr;
    FreeQuery* qryUltimalocacao = nullptr;
};
