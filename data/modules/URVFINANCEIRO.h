#pragma once
// Financial report project and its cash datasets.
#include <QObject>

#include "data/DataSet.h"
#include "data/modules/LiveInstance.h"
#include "data/modules/ReportProjectInfo.h"

class TRVFINANCEIRO : public QObject, public LiveInstance<TRVFINANCEIRO> {
    Q_OBJECT
  public:
    explicit TRVFINANCEIRO(QObject* parent = nullptr);

    // Cash entries between :datainicial and :datafinal, numbered in RecNo.
    CommandDataSet* cdsCaixa = nullptr;
    // Cash totals of a year; read once at start-up.
    CommandDataSet* cdsCaixaAnual = nullptr;

    ReportProjectInfo project;
};
