/*
 * Builds the courier module: the list is opened here, before becomeLive(), while qryUltimalocacao
 * gets no command text and stays unopened.
 */
#include "data/modules/UDMMOTOQUEIRO.h"

#include "data/modules/ModuleDataSets.h"

TDMMOTOQUEIRO::TDMMOTOQUEIRO(QObject* parent) : QObject(parent) {
    cdsTodosMotoqueirosATivos = modules::command(this, "cdsTodosMotoqueirosATivos",
                                                 "Select * from VW_Consulta_Motoqueiro order by Matricula");
    qryUltimalocacao = modules::query(this, "qryUltimalocacao");

    cdsTodosMotoqueirosATivos->open();
    becomeLive();
}
