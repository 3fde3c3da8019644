/*
 * Keeps the number box, the radio list and the detail boxes in step, and sends the operator's
 * changes to the server's procedures. A lookup goes from edtRadioExit to showList, which rereads
 * cdsRadios, moves the grid to the row and lets showRadio fill and enable the boxes; a row picked
 * in the grid works the other way, from row to number. The four handlers that write call
 * refreshList before they consult the list, so their checks use fresh rows while the typed text
 * survives. radioLido_ holds the number last looked up and spares a second read.
 */
#include "radio/ufrmCadRadio.h"

#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "data/modules/UDMRADIO.h"
#include "db/RadioStatus.h"
#include "ui/AfterCommit.h"
#include "ui/ComboLists.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/RequiredFields.h"
#include "ui_ufrmCadRadio.h"

namespace {

// Joins the rule functions, where an empty text means allowed, to the handlers, which stop by
// exception: with a refusal nothing after the call runs, so no procedure is executed.
void refuseWith(const QString& refusal) {
    if (!refusal.isEmpty()) throw AppError(refusal);
}

}  // namespace

TfrmCadRadio::TfrmCadRadio(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmCadRadio>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui::makeDigitOnly(ui->edtRadio);
    ui::makeUpperCase(ui->edtSerial);
    ui::makeUpperCase(ui->edtModelo);
    ui::enterMovesFocus(this);
    ui::escCloses(this);
    // Seen before the Enter rule (the later filter first): the boxes that take the radio are
    // those of the number as looked up, so Enter moves to the first of them; for a registered
    // radio that is its status, its serial being corrected only now and then (Alt+S).
    new ui::KeyPreview(this, [this](QWidget* receiver, QKeyEvent* key) {
        if (receiver != ui->edtRadio) return false;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter && key->key() != Qt::Key_Tab) return false;
        // The lookup must come before the focus moves: showRadio, which it reaches, is what
        // enables cbbStatus, and a disabled widget takes no focus. The FocusOut that follows finds
        // radioLido_ equal to the text and does not read again.
        ui::guarded([this] { edtRadioExit(); });
        radioregistry::ListedRadio r;
        if (!enter || !listed(&r)) return false;
        ui->cbbStatus->setFocus();
        return true;
    });
    ui->edtRadio->installEventFilter(this);

    const Qt::Alignment centre = Qt::AlignCenter;
    ui::setUpGrid(ui->grdRadios,
                  new DataSetModel(TDMRADIO::get().cdsRadios,
                                   {{QStringLiteral("Radio"), QString::fromUtf8("Rádio"), 0, centre},
                                    {QStringLiteral("Serial"), {}},
                                    {QStringLiteral("Modelo"), {}},
                                    {QStringLiteral("Status"), {}},
                                    {QStringLiteral("Matricula"), QString::fromUtf8("Matrícula"), 0, centre},
                                    {QStringLiteral("Motoqueiro"), {}}},
                                   this));
    // Connected only after setUpGrid, since a view gets a new selection model with its model, and
    // a connection to an earlier one would hear nothing.
    connect(ui->grdRadios->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid()) ui::guarded([this, row = current.row()] { grdRadiosRowChanged(row); });
            });
    // textEdited fires for the operator's typing and not for setText, so a number written by
    // grdRadiosRowChanged stays marked as looked up. Typing 12, then 123, then 12 again still
    // causes a fresh read on leaving.
    connect(ui->edtRadio, &QLineEdit::textEdited, this, [this] { radioLido_.clear(); });
    ui::onSignal(ui->btnIncluir, &QPushButton::clicked, this, [this](bool) { btnIncluirClick(); });
    ui::onSignal(ui->btnSerial, &QPushButton::clicked, this, [this](bool) { btnSerialClick(); });
    ui::onSignal(ui->btnStatus, &QPushButton::clicked, this, [this](bool) { btnStatusClick(); });
    ui::onSignal(ui->btnBaixar, &QPushButton::clicked, this, [this](bool) { btnBaixarClick(); });
    ui::onSignal(ui->btnLimpar, &QPushButton::clicked, this, [this](bool) { btnLimparClick(); });
    ui::onSignal(ui->btnFechar, &QPushButton::clicked, this, [this](bool) { reject(); });
    ui::guarded([this] { FormCreate(); });
}

TfrmCadRadio::~TfrmCadRadio() = default;

void TfrmCadRadio::FormCreate() {
    // Only the statuses an operator sets by hand; renting, returning and retiring set the others.
    CommandDataSet& statuses = *TDMRADIO::get().cdsStatusRadio;
    statuses.close();
    statuses.open();
    for (int row = 0; row < statuses.recordCount(); ++row) {
        const int status = statuses.valueAt(row, 0).toInt();
        if (db::radiostatus::settableByHand(status))
            ui->cbbStatus->addItem(statuses.textAt(row, 1).trimmed(), status);
    }
    // A combo box selects its first item as soon as one is added; -1 undoes that, so that no
    // status looks chosen before a radio is.
    ui->cbbStatus->setCurrentIndex(-1);
    showList(0);
    showRadio();
    ui->edtRadio->setFocus();
}

bool TfrmCadRadio::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the number with the mouse looks it up too; a message box taking the focus does not.
    if (watched == ui->edtRadio && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ui::guarded([this] { edtRadioExit(); });
    }
    return QDialog::eventFilter(watched, event);
}

// An empty box counts as 0, which the list searches treat as no radio at all.
int TfrmCadRadio::typedRadio() const {
    return ui->edtRadio->text().isEmpty() ? 0 : regional::toInt(ui->edtRadio->text());
}

// Enter, Tab and the loss of focus can all arrive here for one and the same number; the comparison
// lets only the first of them query the server.
void TfrmCadRadio::edtRadioExit() {
    if (ui->edtRadio->text() == radioLido_) return;
    showList(typedRadio());
}

// The argument only picks the grid row, while showRadio goes by the number box. The two must
// agree, so callers pass typedRadio(), or 0 with the box empty.
void TfrmCadRadio::showList(int radio) {
    refreshList(radio);
    showRadio();
}

void TfrmCadRadio::refreshList(int radio) {
    CommandDataSet& radios = *TDMRADIO::get().cdsRadios;
    radios.reopen();
    // Recorded once the reopen has succeeded: if it throws, the number still counts as not looked
    // up and leaving the box tries again.
    radioLido_ = ui->edtRadio->text();
    const int column = radios.columnIndex(QStringLiteral("Radio"));
    int found = -1;
    for (int row = 0; radio && row < radios.recordCount(); ++row)
        if (radios.valueAt(row, column).toInt() == radio) found = row;
    if (found >= 0) {
        // Without the blocker, the move would fire currentRowChanged and grdRadiosRowChanged would
        // refill the serial, model and status from the list, wiping what the operator typed just
        // before a button handler sends it.
        const QSignalBlocker quiet(ui->grdRadios->selectionModel());
        ui->grdRadios->setCurrentIndex(ui->grdRadios->model()->index(found, 0));
    } else {
        ui->grdRadios->clearSelection();
    }
}

// Searches the rows already in memory and does not query, so its answer is as old as the last
// reopen; handlers call refreshList first. On false, out is left untouched.
bool TfrmCadRadio::listed(radioregistry::ListedRadio* out) {
    const int radio = typedRadio();
    const CommandDataSet& radios = *TDMRADIO::get().cdsRadios;
    const int number = radios.columnIndex(QStringLiteral("Radio"));
    for (int row = 0; radio && row < radios.recordCount(); ++row) {
        if (radios.valueAt(row, number).toInt() != radio) continue;
        out->radio = radio;
        out->status = radios.valueAt(row, radios.columnIndex(QStringLiteral("Id_Status_Radio"))).toInt();
        // A rental shows only through the courier's number: a null Matricula means nobody holds
        // the radio, whatever its status says.
        out->rented = !radios.valueAt(row, radios.columnIndex(QStringLiteral("Matricula"))).isNull();
        return true;
    }
    return false;
}

// The boxes of the radio looked up: a known one shows its serial, model and standing, each of
// which can be changed; an unknown number takes a serial and a model to be added.
void TfrmCadRadio::showRadio() {
    radioregistry::ListedRadio r;
    const bool known = listed(&r);
    const CommandDataSet& radios = *TDMRADIO::get().cdsRadios;
    const auto cell = [&radios, this](const char* column) {
        // Reads the grid's current row, not the row listed() found, so the current row must
        // already be that of the typed number. refreshList and a row change in the grid both see
        // to that, and the early return below keeps an unknown number from reaching this.
        const int row = ui->grdRadios->currentIndex().row();
        return radios.textAt(row, radios.columnIndex(QString::fromLatin1(column))).trimmed();
    };
    ui->btnIncluir->setEnabled(!known);
    for (QWidget* w : {static_cast<QWidget*>(ui->btnSerial), static_cast<QWidget*>(ui->cbbStatus),
                       static_cast<QWidget*>(ui->btnStatus), static_cast<QWidget*>(ui->btnBaixar)})
        w->setEnabled(known);
    if (!known) {
        ui->edtSerial->clear();
        ui->edtModelo->clear();
        ui->cbbStatus->setCurrentIndex(-1);
        // A number not in the list is announced as new; an empty box, which counts as 0, gets no
        // caption.
        ui->lblSituacao->setText(typedRadio() ? QString::fromUtf8("NOVO RÁDIO") : QString());
        return;
    }
    ui->edtSerial->setText(cell("Serial"));
    ui->edtModelo->setText(cell("Modelo"));
    ui::chooseKey(ui->cbbStatus, r.status);
    const QString status = cell("Status");
    // For a rented radio the caption adds the holder: courier 12 named ANA gives the status text
    // followed by " A 12 - ANA".
    ui->lblSituacao->setText(r.rented ? status + QStringLiteral(" A ") + cell("Matricula") +
                                            QStringLiteral(" - ") + cell("Motoqueiro")
                                      : status);
}

void TfrmCadRadio::grdRadiosRowChanged(int row) {
    const CommandDataSet& radios = *TDMRADIO::get().cdsRadios;
    // The row comes from the grid's model and is used on the data set, so it is checked against
    // the rows now loaded.
    if (row < 0 || row >= radios.recordCount()) return;
    ui->edtRadio->setText(radios.textAt(row, radios.columnIndex(QStringLiteral("Radio"))));
    // Marks the number as looked up, because the boxes are filled from the rows in memory; leaving
    // the number box afterwards then causes no new read.
    radioLido_ = ui->edtRadio->text();
    showRadio();
}

void TfrmCadRadio::btnIncluirClick() {
    ui::checkRequired({{ui->edtRadio->text(), QString::fromUtf8("Rádio")},
                       {ui->edtSerial->text(), QStringLiteral("Serial")}});
    refreshList(typedRadio());  // what another seat added meanwhile; the typed boxes stay
    radioregistry::ListedRadio r;
    // Only the result of listed() matters here; r is filled but not used. A number outside 1 to
    // 999 is refused before the duplicate is considered.
    refuseWith(radioregistry::additionRefusal(typedRadio(), listed(&r)));
    ProcedureCall& inclui = *TDMRADIO::get().proc_cad_radio;
    inclui.setParam(QStringLiteral("@aRadio"), typedRadio());
    inclui.setParam(QStringLiteral("@aSerial"), ui->edtSerial->text());
    inclui.setParam(QStringLiteral("@aModelo"), ui->edtModelo->text());
    inclui.execute();
    ui::messages().information(QString::fromUtf8("Rádio %1 cadastrado com sucesso !").arg(typedRadio()));
    ui::afterCommit([this] { showList(typedRadio()); });
}

// The serial and model as typed over the radio's; the server refuses a serial another radio has.
void TfrmCadRadio::btnSerialClick() {
    refreshList(typedRadio());  // as the radio stands now, the typed boxes kept
    radioregistry::ListedRadio r;
    // An unknown number stops here, and an empty box is reported as radio 0. No rule of
    // radioregistry is asked for a serial or model, so a rented or retired radio goes on to the
    // procedure as well.
    if (!listed(&r)) throw AppError(QString::fromUtf8("Rádio %1 não cadastrado !").arg(typedRadio()));
    ui::checkRequired({{ui->edtSerial->text(), QStringLiteral("Serial")}});
    ProcedureCall& altera = *TDMRADIO::get().proc_altera_radio;
    altera.setParam(QStringLiteral("@aRadio"), r.radio);
    altera.setParam(QStringLiteral("@aSerial"), ui->edtSerial->text());
    altera.setParam(QStringLiteral("@aModelo"), ui->edtModelo->text());
    altera.execute();
    ui::messages().information(QString::fromUtf8("Rádio %1 alterado !").arg(r.radio));
    ui::afterCommit([this] { showList(typedRadio()); });
}

void TfrmCadRadio::btnStatusClick() {
    refreshList(typedRadio());  // as the radio stands now, rented meanwhile perhaps
    radioregistry::ListedRadio r;
    if (!listed(&r)) throw AppError(QString::fromUtf8("Rádio %1 não cadastrado !").arg(typedRadio()));
    // Refused before the status box is checked, so the operator of a rented radio reads the real
    // obstacle and is not first asked to choose a status.
    refuseWith(radioregistry::statusChangeRefusal(r));
    // With no item chosen an empty text is passed, so the missing choice is reported by name
    // before chosenKey is read.
    ui::checkRequired({{ui->cbbStatus->currentIndex() < 0 ? QString() : ui->cbbStatus->currentText(),
                        QStringLiteral("Novo status")}});
    ProcedureCall& muda = *TDMRADIO::get().proc_status_radio;
    muda.setParam(QStringLiteral("@aRadio"), r.radio);
    muda.setParam(QStringLiteral("@aStatus"), ui::chosenKey(ui->cbbStatus));
    muda.execute();
    ui::messages().information(QString::fromUtf8("Status do rádio %1 alterado !").arg(r.radio));
    // Here the full showList is wanted, unlike at the top: the boxes and the caption must now show
    // what the server stored.
    ui::afterCommit([this] { showList(typedRadio()); });
}

void TfrmCadRadio::btnBaixarClick() {
    refreshList(typedRadio());  // as the radio stands now, rented meanwhile perhaps
    radioregistry::ListedRadio r;
    if (!listed(&r)) throw AppError(QString::fromUtf8("Rádio %1 não cadastrado !").arg(typedRadio()));
    refuseWith(radioregistry::retirementRefusal(r));
    // Asked only once the refusals have passed, so nobody confirms a retirement that would then be
    // turned down. Answering no leaves the radio as it was, though the list has been read again.
    if (!ui::messages().question(QString::fromUtf8("Confirma a baixa do rádio %1 ?").arg(r.radio),
                                 QStringLiteral("Baixa"), ui::QuestionIcon::Confirmation))
        return;
    ProcedureCall& baixa = *TDMRADIO::get().proc_baixa_radio;
    baixa.setParam(QStringLiteral("@aRadio"), r.radio);
    baixa.execute();
    ui::messages().information(QString::fromUtf8("Rádio %1 baixado !").arg(r.radio));
    ui::afterCommit([this] { showList(typedRadio()); });
}

void TfrmCadRadio::btnLimparClick() {
    ui->edtRadio->clear();
    // Must follow the clearing of the number: showRadio reads that box, and only an empty one
    // empties the serial, model, status and caption. It also resets radioLido_ to the empty text.
    showList(0);
    ui->edtRadio->setFocus();
}
