/*
 * Describes the courier report project by pairing three report connection names with datasets of
 * TDMBUSCA, which must be reachable when the constructor runs. becomeLive() follows once project
 * is filled.
 */
#include "data/modules/URVMOTOQUEIRO.h"

#include "data/modules/UDMBUSCA.h"

TRVMOTOQUEIRO::TRVMOTOQUEIRO(QObject* parent) : QObject(parent) {
    project.projectName = "rvMotoqueiro";
    project.projectFile = "RELATORIOS\\Motoqueiro.rav";
    project.statusTitle = "Report Status";
    project.previewTitle = "Report Preview";
    auto& busca = TDMBUSCA::get();
    project.connections = {{"rvdsExtratoCorrida", busca.cdsmotoqueiroAtendimento},
                           {"RvDsExtratoDiaria", busca.cdsExtratodiaria},
                           {"RvDsRadioLocado", busca.cdsRelRadioLocado}};
    becomeLive();
}
