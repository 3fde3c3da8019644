#pragma once
// Customer report module: created at start-up in its place in the module order; it holds nothing the program
// uses.
#include <QObject>

#include "data/modules/LiveInstance.h"

class TRVCLIENTE : public QObject, public LiveInstance<TRVCLIENTE> {
    Q_OBJECT
  public:
    explicit TRVCLIENTE(QObject* parent = nullptr) : QObject(parent) { becomeLive(); }
};
