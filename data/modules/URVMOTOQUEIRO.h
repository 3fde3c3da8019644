#pragma once
// Courier report project: the courier statements and the couriers holding a radio.
#include <QObject>

#include "data/modules/LiveInstance.h"
#include "data/modules/ReportProjectInfo.h"

class TRVMOTOQUEIRO : public QObject, public LiveInstance<TRVMOTOQUEIRO> {
    Q_OBJECT
  public:
    explicit TRVMOTOQUEIRO(QObject* parent = nullptr);

    ReportProjectInfo project;
};
