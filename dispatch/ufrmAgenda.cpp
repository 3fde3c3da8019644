/*
 * Lists the booked rides of one day or of its week, and lets the operator change, cancel or print
 * them. The rows live in the shared cdsAgenda dataset, which the grid's model, the edit dialog and
 * the report read too. btnConsultaClick is the one place that loads it, and the other actions end
 * or begin with it. Changing and cancelling go through onWaitingRide first, which places the
 * dataset on the grid's row, so the later reads by field name concern the ride the operator chose.
 */
#include "dispatch/ufrmAgenda.h"

#include <QItemSelectionModel>

#include "data/Clock.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Errors.h"
#include "data/SessionUser.h"
#include "data/modules/ReportProjectInfo.h"
#include "data/modules/UDMCADASTRO.h"
#include "data/modules/URVPEDIDOS.h"
#include "dispatch/AgendaRules.h"
#include "dispatch/ufrmAgendarCorrida.h"
#include "reports/engine/ReportRunner.h"
#include "ui/AfterCommit.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/ShowModalForm.h"
#include "ui_ufrmAgenda.h"

using namespace dispatch;

TfrmAgenda::TfrmAgenda(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmAgenda>()) {
    ui->setupUi(this);
    ui::escCloses(this);
    ui::enterPressesButtons(this);
    const Qt::Alignment centred = Qt::AlignCenter;
    auto* model =
        new DataSetModel(TDMCADASTRO::get().cdsAgenda,
                         {{QStringLiteral("DT_CORRIDA"), QStringLiteral("Data e hora"), 120, centred},
                          {QStringLiteral("SITUACAO"), QString::fromUtf8("Situação"), 90},
                          {QStringLiteral("TELEFONE"), QStringLiteral("Telefone"), 80, centred},
                          {QStringLiteral("NOME"), QStringLiteral("Cliente")},
                          {QStringLiteral("SOLICITANTE"), QStringLiteral("Solicitante")},
                          {QStringLiteral("LOGRADOURO"), QString::fromUtf8("Endereço")},
                          {QStringLiteral("NUMERO"), QString::fromUtf8("Nº")},
                          {QStringLiteral("DESTINO"), QStringLiteral("Destino")},
                          {QStringLiteral("VALOR"), QStringLiteral("R$"), 0, centred},
                          {QStringLiteral("ID_MOTOQUEIRO"), QStringLiteral("Moto"), 0, centred},
                          {QStringLiteral("ID_PEDIDO"), QStringLiteral("Pedido"), 0, centred},
                          {QStringLiteral("OBS"), QStringLiteral("OBS")}},
                         this);
    // A missed ride stands out; cancelled ones are greyed.
    model->setRowForeground([](const DataSet& rides, int row) {
        // The state is read from each row's SITUACAO text; a ride neither missed nor cancelled
        // gets an invalid QColor, that is, no colour of its own.
        const QString state = rides.textAt(row, rides.columnIndex(QStringLiteral("SITUACAO")));
        if (state == QLatin1String(agenda::kMissed)) return QColor(Qt::darkRed);
        if (state == QLatin1String(agenda::kCancelled)) return QColor(Qt::gray);
        return QColor();
    });
    ui::setUpGrid(ui->grdAgenda, model);
    // Set before the signals are connected, so that filling in today's date does not read the
    // list; the call at the end of the constructor does the first reading.
    ui->dtpDia->setDate(appclock::today());
    ui::onSignal(ui->btnConsulta, &QPushButton::clicked, this, [this](bool) { btnConsultaClick(); });
    ui::onSignal(ui->dtpDia, &QDateEdit::dateChanged, this, [this](QDate) { btnConsultaClick(); });
    // toggled fires both when the week is chosen and when it is left, so this one connection
    // serves the day button as well.
    ui::onSignal(ui->rbSemana, &QRadioButton::toggled, this, [this](bool) { btnConsultaClick(); });
    ui::onSignal(ui->btnAlterar, &QPushButton::clicked, this, [this](bool) { btnAlterarClick(); });
    ui::onSignal(ui->btnCancelar, &QPushButton::clicked, this, [this](bool) { btnCancelarClick(); });
    ui::onSignal(ui->btnImprimir, &QPushButton::clicked, this, [this](bool) { btnImprimirClick(); });
    ui::onSignal(ui->btnFechar, &QPushButton::clicked, this, [this](bool) { reject(); });
    ui::guarded([this] { btnConsultaClick(); });
    ui->grdAgenda->setFocus();
}

TfrmAgenda::~TfrmAgenda() {
    // The dataset belongs to the module and not to this dialog, so it would stay open after the
    // window is gone.
    TDMCADASTRO::get().cdsAgenda->close();
}

// Loads the rides between the first and last moment of the chosen period. The date box gives a
// single whole day, or stands for the week that agenda::weekOf finds around it.
void TfrmAgenda::btnConsultaClick() {
    const QDate day = ui->dtpDia->date();
    const datetexts::Period period =
        ui->rbSemana->isChecked() ? agenda::weekOf(day) : datetexts::wholeDays(day, day);
    CommandDataSet& rides = *TDMCADASTRO::get().cdsAgenda;
    // Taken before the dataset is closed, so that the selection can be put back after the reading.
    // It is held within the new rows: row 7 of a list that now has 5 becomes row 4, and -1, no
    // selection, becomes row 0. An empty list is left without a selection.
    const int row = ui->grdAgenda->currentIndex().row();
    rides.close();
    rides.setParam(0, period.first);
    rides.setParam(1, period.last);
    rides.open();
    const int count = rides.recordCount();
    ui->lblTotal->setText(count == 1 ? QStringLiteral("1 corrida")
                                     : QStringLiteral("%1 corridas").arg(count));
    if (rides.recordCount() > 0)
        ui->grdAgenda->setCurrentIndex(
            ui->grdAgenda->model()->index(qBound(0, row, rides.recordCount() - 1), 0));
}

// Returns false when no ride is chosen, so the callers just stop, but throws AppError with the
// reason when the chosen ride was dispatched or cancelled. A missed ride passes, and can still be
// changed or cancelled.
bool TfrmAgenda::onWaitingRide() {
    CommandDataSet& rides = *TDMCADASTRO::get().cdsAgenda;
    const int row = ui->grdAgenda->currentIndex().row();
    if (!rides.isOpen() || row < 0 || row >= rides.recordCount()) return false;
    // The grid's selection does not move the dataset by itself here; without this line the fields
    // read below and by the callers could come from another row.
    rides.setCurrentRow(row);
    const QString state = rides.text(QStringLiteral("SITUACAO"));
    if (state == QLatin1String(agenda::kDispatched))
        throw AppError(QString::fromUtf8("A corrida agendada já foi despachada !"));
    if (state == QLatin1String(agenda::kCancelled))
        throw AppError(QString::fromUtf8("A corrida agendada está cancelada !"));
    return true;
}

void TfrmAgenda::btnAlterarClick() {
    if (!onWaitingRide()) return;
    const DataSet& ride = *TDMCADASTRO::get().cdsAgenda;
    // The dialog reads the ride from the dataset's current row, which onWaitingRide has just set.
    // The list is read again afterwards however the dialog was closed.
    ui::ShowModalForm<TfrmAgendarCorrida>(this, &ride);
    btnConsultaClick();
}

// Asks once for the ride itself and a second time only when QT_SEGUINTES says that later rides
// follow it. Answering no to the second question still cancels the chosen ride, while answering no
// to the first leaves everything as it was.
void TfrmAgenda::btnCancelarClick() {
    if (!onWaitingRide()) return;
    CommandDataSet& rides = *TDMCADASTRO::get().cdsAgenda;
    const QVariant ride = rides.value(QStringLiteral("ID_AGENDA"));
    const QString when = rides.value(QStringLiteral("DT_CORRIDA")).toDateTime().toString("dd/MM/yyyy HH:mm");
    if (!ui::messages().question(QStringLiteral("Cancelar a corrida agendada de %1 para %2 ?")
                                     .arg(when, rides.text(QStringLiteral("SOLICITANTE")).trimmed()),
                                 QStringLiteral("Agenda")))
        return;
    // A repeated ride may end here: the next ones of the same booking go with it when asked.
    const bool following = rides.integer(QStringLiteral("QT_SEGUINTES")) > 0 &&
                           ui::messages().question(QString::fromUtf8("Cancelar também as próximas corridas "
                                                                     "desta repetição ?"),
                                                   QStringLiteral("Agenda"));
    ProcedureCall& cancela = *TDMCADASTRO::get().proc_cancela_agenda;
    cancela.setParam(QStringLiteral("@aAgenda"), ride);
    cancela.setParam(QStringLiteral("@aUsuario"), SessionUser().id);
    cancela.setParam(QStringLiteral("@aSeguintes"), following);
    const db::ResultSet done = cancela.execute();
    // The procedure's first cell is the number of rides cancelled; when it returns no rows, one is
    // assumed.
    const int count = done.rows.isEmpty() ? 1 : done.rows[0][0].toInt();
    ui::messages().information(count == 1 ? QStringLiteral("Corrida agendada cancelada !")
                                          : QStringLiteral("%1 corridas agendadas canceladas !").arg(count));
    ui::afterCommit([this] { btnConsultaClick(); });
}

// Starts from a copy of the orders module's project, so settings not replaced below carry over.
// The report reads cdsAgenda itself, and so prints the rows last loaded into it.
ReportProjectInfo TfrmAgenda::reportProject() {
    ReportProjectInfo project = TRVPEDIDOS::get().project;
    project.projectName = QStringLiteral("RvAgenda");
    project.projectFile = QStringLiteral("RELATORIOS\\Agenda.rav");
    project.previewTitle = QStringLiteral("Agenda");
    project.printJobTitle = QStringLiteral("Agenda");
    project.connections = {{QStringLiteral("RvDsAgenda"), TDMCADASTRO::get().cdsAgenda}};
    return project;
}

void TfrmAgenda::btnImprimirClick() {
    // The day's list, whatever the grid shows.
    if (ui->rbSemana->isChecked()) ui->rbDia->setChecked(true);  // reads the day again
    // Runs also when the day was already chosen, so that the report is built on rows read at this
    // moment.
    btnConsultaClick();
    ReportProjectInfo project = reportProject();
    reports::runReport(project, QStringLiteral("rptAgenda"));
}
