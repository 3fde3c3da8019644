/*
 * Wires up the radio module without opening anything: the two lists carry their select text but
 * wait for an open(), and the four procedures are created by name alone.
 */
#include "data/modules/UDMRADIO.h"

#include "data/modules/ModuleDataSets.h"

TDMRADIO::TDMRADIO(QObject* parent) : QObject(parent) {
    using namespace modules;
    // Created without a statement, unlike the lists below.
    qryAtualizaLimiteMotoqueiro = query(this, "qryAtualizaLimiteMotoqueiro");
    cdsRadios = command(this, "cdsRadios", "select * from VW_Consulta_Radio order by Radio");
    cdsStatusRadio = command(this, "cdsStatusRadio", "select * from tb_status_radio order by Id_Status_Radio");
    proc_cad_radio = catalogueProcedure(this, "proc_cad_radio");
    proc_altera_radio = catalogueProcedure(this, "proc_altera_radio");
    proc_status_radio = catalogueProcedure(this, "proc_status_radio");
    proc_baixa_radio = catalogueProcedure(this, "proc_baixa_radio");
    becomeLive();
}
