/*
 * Describes the administrative report project and pairs its two report connections with datasets
 * reached through TDMBUSCA and TDMRELATORIO, so both must be available when the constructor runs.
 */
#include "data/modules/URMAdm.h"

#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMRELATORIO.h"

TRMAdm::TRMAdm(QObject* parent) : QObject(parent) {
    project.projectName = "RvAdmim";
    project.projectFile = "RELATORIOS\\adm.rav";
    project.statusTitle = "Report Status";
    project.previewTitle = "Zelvora Moto Táxi Ltda.";
    project.connections = {{"RvDsTrajeto", TDMBUSCA::get().cdsTbTrajeto},
                           {"RvDsRelBairroTurno", TDMRELATORIO::get().cdsRelBairroTurno}};
    becomeLive();
}
