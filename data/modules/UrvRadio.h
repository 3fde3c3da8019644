#pragma once
// Radio report module: created at start-up in its place in the module order; it holds nothing the program
// uses.
#include <QObject>

#include "data/modules/LiveInstance.h"

class TrvRadio : public QObject, public LiveInstance<TrvRadio> {
    Q_OBJECT
  public:
    explicit TrvRadio(QObject* parent = nullptr) : QObject(parent) { becomeLive(); }
};
