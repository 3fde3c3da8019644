#pragma once
// Update module: created at start-up in its place in the module order; it holds nothing the program uses.
#include <QObject>

#include "data/modules/LiveInstance.h"

class TDMUPDATE : public QObject, public LiveInstance<TDMUPDATE> {
    Q_OBJECT
  public:
    explicit TDMUPDATE(QObject* parent = nullptr) : QObject(parent) { becomeLive(); }
};
