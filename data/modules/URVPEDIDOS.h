/*
 * Carries the order report's project description, which is complete once the constructor has
 * returned.
 */
#pragma once
// Order report project.
#include <QObject>

#include "data/modules/LiveInstance.h"
#include "data/modules/ReportProjectInfo.h"

class TRVPEDIDOS : public QObject, public LiveInstance<TRVPEDIDOS> {
    Q_OBJECT
  public:
    explicit TRVPEDIDOS(QObject* parent = nullptr);

    ReportProjectInfo project;
};
