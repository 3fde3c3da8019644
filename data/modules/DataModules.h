#pragma once
// The seventeen data modules of the program, created once in their fixed order and
// destroyed in reverse, so every module finds the ones it reads already live.
#include <QList>
#include <memory>

#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMCADASTRO.h"
#include "data/modules/UDMMOTOQUEIRO.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "data/modules/UDMRADIO.h"
#include "data/modules/UDMRELATORIO.h"
#include "data/modules/UDMUPDATE.h"
#include "data/modules/UDMVEICULO.h"
#include "data/modules/UDM_REL.h"
#include "data/modules/UDmLocacao.h"
#include "data/modules/URMAdm.h"
#include "data/modules/URVCLIENTE.h"
#include "data/modules/URVFINANCEIRO.h"
#include "data/modules/URVMOTOQUEIRO.h"
#include "data/modules/URVPEDIDOS.h"
#include "data/modules/UdmGlobal.h"
#include "data/modules/UrvRadio.h"

class DataModules {
  public:
    // settingsFile empty: the default settings file. Throws DatabaseError when the connection
    // or a start-up read fails; the modules created until then are destroyed again.
    explicit DataModules(const QString& settingsFile);
    ~DataModules();
    DataModules(const DataModules&) = delete;
    DataModules& operator=(const DataModules&) = delete;

    QList<QObject*> inCreationOrder() const;

  private:
    // Declaration order is creation order.
    std::unique_ptr<TDMPRINCIPAL> principal_;
    std::unique_ptr<TDMBUSCA> busca_;
    std::unique_ptr<TRVCLIENTE> rvCliente_;
    std::unique_ptr<TDMCADASTRO> cadastro_;
    std::unique_ptr<TRVPEDIDOS> rvPedidos_;
    std::unique_ptr<TRVMOTOQUEIRO> rvMotoqueiro_;
    std::unique_ptr<TRVFINANCEIRO> rvFinanceiro_;
    std::unique_ptr<TDMRADIO> radio_;
    std::unique_ptr<TdmGlobal> global_;
    std::unique_ptr<TDM_REL> rel_;
    std::unique_ptr<TDMUPDATE> update_;
    std::unique_ptr<TDMRELATORIO> relatorio_;
    std::unique_ptr<TRMAdm> rmAdm_;
    std::unique_ptr<TDMVEICULO> veiculo_;
    std::unique_ptr<TDmLocacao> locacao_;
    std::unique_ptr<TrvRadio> rvRadio_;
    std::unique_ptr<TDMMOTOQUEIRO> motoqueiro_;
};
