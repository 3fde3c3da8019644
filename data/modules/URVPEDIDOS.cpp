/*
 * Describes the order report project. Two connections share the one dataset cdspedidodata, and the
 * third is listed with a null dataset, so an entry does not imply data.
 */
#include "data/modules/URVPEDIDOS.h"

#include "data/modules/UDMBUSCA.h"

TRVPEDIDOS::TRVPEDIDOS(QObject* parent) : QObject(parent) {
    project.projectName = "RvPedido";
    project.projectFile = "relatorios\\pedidos.rav";
    project.statusTitle = "Report Status";
    project.previewTitle = "Consulta Pedido ";
    project.printJobTitle = "Consulta pedido";
    auto* pedidoData = TDMBUSCA::get().cdspedidodata;
    project.connections = {
        {"RvDsPedidoData", pedidoData}, {"RvDsPedido1data", pedidoData}, {"RvDsPedidoMotoqueiro", nullptr}};
    becomeLive();
}
