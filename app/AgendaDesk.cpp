// The rides booked ahead as the switchboard sees them: the list of those due beside the radios,
// the ride taken into the order panel, and its dispatch as the order "&Registra" stores.
#include <QListWidget>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <algorithm>

#include "app/ufrmPrincipal.h"
#include "data/Clock.h"
#include "data/Connection.h"
#include "data/DataSet.h"
#include "data/Regional.h"
#include "data/SessionUser.h"
#include "data/Telephone.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "dispatch/AgendaRules.h"
#include "dispatch/CallTaking.h"
#include "ui/ErrorHandler.h"
#include "ui_ufrmPrincipal.h"

namespace {

constexpr int kRideRow = Qt::UserRole;      // the ride's row in the due rides' dataset
constexpr int kRideKey = Qt::UserRole + 1;  // its ID_AGENDA

}  // namespace

void TfrmPrincipal::LoadAgendaList() {
    if (!TDMBUSCA::exists()) return;
    CommandDataSet& rides = *TDMBUSCA::get().cdsAgendaPendente;
    const QDateTime now = appclock::now();
    const datetexts::Period due = dispatch::agenda::duePeriod(now, agendaAdvance_);
    rides.close();
    rides.setParam(0, due.first);
    rides.setParam(1, due.last);
    rides.open();

    struct Line {
        QString text;
        QVariant key;
        int row;
        bool missed;
        qint64 distance;  // seconds from now, before or after
    };
    QVector<Line> lines;
    const int state = rides.columnIndex(QStringLiteral("SITUACAO"));
    for (int row = 0; row < rides.recordCount(); ++row) {
        rides.setCurrentRow(row);
        const QString s = rides.textAt(row, state);
        if (!dispatch::agenda::isDue(s)) continue;
        const bool missed = s == QLatin1String(dispatch::agenda::kMissed);
        const QDateTime when = rides.value(QStringLiteral("DT_CORRIDA")).toDateTime();
        lines.push_back({dispatch::agenda::dueLine(when, rides.text(QStringLiteral("SOLICITANTE")),
                                                   rides.text(QStringLiteral("DESTINO")), missed),
                         rides.value(QStringLiteral("ID_AGENDA")), row, missed, qAbs(now.secsTo(when))});
    }
    // The nearest first, whether to come or just missed: one missed hours ago sinks to the end.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.distance < b.distance; });
    QListWidget* list = ui->lstAgenda;
    const QVariant chosen = list->currentItem() ? list->currentItem()->data(kRideKey) : QVariant();
    bool same = list->count() == lines.size();
    for (int i = 0; same && i < lines.size(); ++i)
        same = list->item(i)->text() == lines[i].text && list->item(i)->data(kRideKey) == lines[i].key;
    if (same) {
        for (int i = 0; i < lines.size(); ++i) list->item(i)->setData(kRideRow, lines[i].row);
    } else {
        list->clear();
        for (const Line& line : lines) {
            auto* item = new QListWidgetItem(line.text, list);
            item->setData(kRideRow, line.row);
            item->setData(kRideKey, line.key);
            if (line.missed) item->setForeground(Qt::darkRed);  // its time has passed
            if (line.key == chosen) list->setCurrentItem(item);
        }
    }
    ui->lblAgenda->setText(QStringLiteral("Agenda (F6): %1").arg(lines.size()));
}

void TfrmPrincipal::focusAgendaList() {
    QListWidget* list = ui->lstAgenda;
    if (list->count() == 0) return;
    if (!list->currentItem()) list->setCurrentRow(0);
    list->setFocus(Qt::ShortcutFocusReason);
}

void TfrmPrincipal::TakeBookedRide() {
    const QListWidgetItem* item = ui->lstAgenda->currentItem();
    if (!item) return;
    CommandDataSet& rides = *TDMBUSCA::get().cdsAgendaPendente;
    const int row = item->data(kRideRow).toInt();
    if (row < 0 || row >= rides.recordCount()) return;
    rides.setCurrentRow(row);
    const QVariant ride = rides.value(QStringLiteral("ID_AGENDA"));
    const auto text = [&rides](const char* column) {
        return rides.text(QString::fromLatin1(column)).trimmed();
    };
    const dispatch::OrderTrip trip{text("SOLICITANTE"), text("ID_LOGRADOURO"), text("NUMERO"),
                                   text("COMPLEMENTO"), text("ANTIGA"),        text("ID_DESTINO"),
                                   text("ID_TRAJETO")};
    const QString fare = regional::moneyText(rides.money(QStringLiteral("VALOR")));
    const QString courier =
        rides.integer(QStringLiteral("ID_MOTOQUEIRO")) == 0 ? QString() : text("ID_MOTOQUEIRO");
    const QString remarks = text("OBS");
    const QString when =
        rides.value(QStringLiteral("DT_CORRIDA")).toDateTime().toString(QStringLiteral("HH:mm"));

    // The caller as if the number had been typed: the lookup opens the panel for him.
    ClearCallForm();
    ui->edtTelefone->setText(telephone::typedForm(text("TELEFONE")));
    if (!ui->pnPedido->isVisible()) return;
    fillPanel(trip);
    {
        const QScopedValueRollback<bool> quiet(fillingPanel_, true);
        ui->edtValorDia->setText(fare);  // the fare agreed when it was booked
        ui->EdtMotoPD->setText(courier);
        ui->edtOBSpd->setText(remarks);
    }
    bookedRide_ = ride;
    statusBar()->showMessage(QString::fromUtf8("Corrida agendada das %1: \"Registra\" a despacha").arg(when));
    focusFirstEmptyBoxOr(ui->EdtMotoPD);
}

QVariant TfrmPrincipal::DispatchBookedRide() {
    QVariant number;
    try {
        number = dispatch::agenda::dispatchRide(*TDMBUSCA::get().proc_despacha_agenda, bookedRide_.toInt(),
                                                orderBoxes(), SessionUser().id);
    } catch (...) {
        // Another seat took it, or it was cancelled: the list says so at once.
        ui::guarded([this] { LoadAgendaList(); });
        throw;
    }
    bookedRide_ = QVariant();
    return number;
}
