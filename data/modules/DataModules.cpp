/*
 * Builds the program's data modules in one go and owns them until it is destroyed. TDMPRINCIPAL
 * has to come first, because the modules with datasets take their connection from it while they
 * are being constructed.
 */
#include "data/modules/DataModules.h"

// Members are initialised in the order the class declares them, whatever the order of this list,
// so a new module's place is decided in the header.
DataModules::DataModules(const QString& settingsFile)
    : principal_(std::make_unique<TDMPRINCIPAL>(settingsFile)),
      busca_(std::make_unique<TDMBUSCA>()),
      rvCliente_(std::make_unique<TRVCLIENTE>()),
      cadastro_(std::make_unique<TDMCADASTRO>()),
      rvPedidos_(std::make_unique<TRVPEDIDOS>()),
      rvMotoqueiro_(std::make_unique<TRVMOTOQUEIRO>()),
      rvFinanceiro_(std::make_unique<TRVFINANCEIRO>()),
      radio_(std::make_unique<TDMRADIO>()),
      global_(std::make_unique<TdmGlobal>()),
      rel_(std::make_unique<TDM_REL>()),
      update_(std::make_unique<TDMUPDATE>()),
      relatorio_(std::make_unique<TDMRELATORIO>()),
      rmAdm_(std::make_unique<TRMAdm>()),
      veiculo_(std::make_unique<TDMVEICULO>()),
      locacao_(std::make_unique<TDmLocacao>()),
      rvRadio_(std::make_unique<TrvRadio>()),
      motoqueiro_(std::make_unique<TDMMOTOQUEIRO>()) {}

DataModules::~DataModules() = default;

// The pointers stay owned by this object and die with it. The list is written by hand: a new
// module must be added here too, at its declared position.
QList<QObject*> DataModules::inCreationOrder() const {
    return {principal_.get(),    busca_.get(),        rvCliente_.get(), cadastro_.get(), rvPedidos_.get(),
            rvMotoqueiro_.get(), rvFinanceiro_.get(), radio_.get(),     global_.get(),   rel_.get(),
            update_.get(),       relatorio_.get(),    rmAdm_.get(),     veiculo_.get(),  locacao_.get(),
            rvRadio_.get(),      motoqueiro_.get()};
}
