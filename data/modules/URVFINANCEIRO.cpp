/*
 * Creates two cash datasets, ties cdsCaixa to the report connection and opens both without
 * parameter values. That relies on the server catalogue, which lists every parameter of the two
 * procedures as nullable. becomeLive() comes last, once datasets and project are ready.
 */
#include "data/modules/URVFINANCEIRO.h"

#include "data/modules/ModuleDataSets.h"

using namespace modules;

TRVFINANCEIRO::TRVFINANCEIRO(QObject* parent) : QObject(parent) {
    cdsCaixa = command(this, "cdsCaixa", "PRS_CONSULTA_CAIXA_RELATORIO :datainicial ,:datafinal",
                       {text("datainicial"), text("datafinal")});
    cdsCaixa->setRowNumberColumn("RecNo");
    cdsCaixaAnual = command(this, "cdsCaixaAnual", "exec proc_rel_Caixa_Anual :ano", {integer("ano")});

    project.projectName = "RvCaixa";
    project.projectFile = "RELATORIOS\\rvFinanceiro.rav";
    project.statusTitle = "Caixa";
    project.previewTitle = "Caixa";
    project.connections = {{"RvDsCaixa", cdsCaixa}};

    // Opened once with null parameters; every print closes and reopens cdsCaixa.
    cdsCaixa->open();
    cdsCaixaAnual->open();
    becomeLive();
}
