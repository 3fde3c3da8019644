#pragma once
// Global module: created at start-up in its place in the module order; it holds nothing the program uses.
#include <QObject>

#include "data/modules/LiveInstance.h"

class TdmGlobal : public QObject, public LiveInstance<TdmGlobal> {
    Q_OBJECT
  public:
    explicit TdmGlobal(QObject* parent = nullptr) : QObject(parent) { becomeLive(); }
};
