/*
 * Creates one query, which gets no SQL here, and opens nothing.
 */
#include "data/modules/UDMRADIO.h"

#include "data/modules/ModuleDataSets.h"

TDMRADIO::TDMRADIO(QObject* parent) : QObject(parent) {
    qryAtualizaLimiteMotoqueiro = modules::query(this, "qryAtualizaLimiteMotoqueiro");
    becomeLive();
}
