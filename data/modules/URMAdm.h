#pragma once
// Administrative report project: the route table and the calls per neighbourhood in a shift.
#include <QObject>

#include "data/modules/LiveInstance.h"
#include "data/modules/ReportProjectInfo.h"

class TRMAdm : public QObject, public LiveInstance<TRMAdm> {
    Q_OBJECT
  public:
    explicit TRMAdm(QObject* parent = nullptr);

    ReportProjectInfo project;
};
