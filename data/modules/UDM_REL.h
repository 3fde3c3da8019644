#pragma once
// Report helper module: created at start-up in its place in the module order; it holds nothing the program
// uses.
#include <QObject>

#include "data/modules/LiveInstance.h"

class TDM_REL : public QObject, public LiveInstance<TDM_REL> {
    Q_OBJECT
  public:
    explicit TDM_REL(QObject* parent = nullptr) : QObject(parent) { becomeLive(); }
};
