// The order panel's street pick list read again, as the main window fills it at start
// (newest street first), keeping the entry the type-ahead had selected while it is still listed.
#include <QLineEdit>

#include "app/ufrmPrincipal.h"
#include "data/DataSet.h"
#include "data/modules/UDMBUSCA.h"
#include "ui/TypeAhead.h"

void reloadStreetPickList(TfrmPrincipal& w) {
    CommandDataSet& streets = *TDMBUSCA::get().cdsListalogradouro;
    if (!streets.isOpen()) return;  // not loaded yet: the login loads it as it stands
    for (ui::TypeAhead* pick : w.findChildren<ui::TypeAhead*>())
        if (pick->box()->objectName() == QLatin1String("Edtnome_logradouroPD")) {
            streets.reopen();
            pick->refresh(streets, QStringLiteral("nome_logradouro"), QStringLiteral("id_logradouro"));
        }
}
