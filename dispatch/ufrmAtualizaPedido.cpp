/*
 * Lets the operator change the order on the current row of cdsMovimentoPedido, so whoever opens
 * the dialog must set that row first. Opening copies number, requester and fare from the row into
 * the boxes, and the statements later take the order number from its box. The two buttons are
 * separate paths: one writes courier and requester with its own SQL, the other passes destination,
 * route and fare to dispatch::correctOrder. Choices not found in the boxes are refused with an
 * AppError before either statement runs. Both paths end with a message, accept() and a reopening
 * of the shared list through ui::afterCommit.
 */
#include "dispatch/ufrmAtualizaPedido.h"

#include <QComboBox>
#include <QLineEdit>

#include "data/DataSet.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "data/SessionUser.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "dispatch/CallTaking.h"
#include "dispatch/OrderChanges.h"
#include "ui/AfterCommit.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui_ufrmAtualizaPedido.h"

namespace {

const char* const kNotWorking =
    "Não é permitido lancar corridas para motoqueiros que não estejam trabalhando !";

// A list's names in a combo, each with its key.
void fillNames(QComboBox* box, CommandDataSet& list, const char* key, const char* name) {
    list.open();
    const int k = list.columnIndex(QString::fromLatin1(key)), n = list.columnIndex(QString::fromLatin1(name));
    // A column the list does not have gives a negative index and leaves the box without entries.
    for (int row = 0; k >= 0 && n >= 0 && row < list.recordCount(); ++row)
        box->addItem(list.textAt(row, n).trimmed(), list.valueAt(row, k));
    // Qt selects the first entry added to an empty combo; -1 undoes that, so no key looks chosen
    // before the operator or showTrip picks one.
    box->setCurrentIndex(-1);
}

// The key of the entry the operator chose; a name merely typed does not count.
int chosenKey(const QComboBox* box, const char* refusal) {
    // The whole text is compared without regard to case: "centro" finds "Centro", while "cent"
    // finds nothing, gives -1 and is refused.
    const int at = box->findText(box->currentText(), Qt::MatchFixedString);
    if (box->currentText().isEmpty() || at < 0) throw AppError(QString::fromUtf8(refusal));
    return box->itemData(at).toInt();
}

// The box shows the column of the list's current row, as a data-bound box would.
void showColumn(QLineEdit* box, const DataSet& list, const char* column) {
    // A closed list or one past its end empties the box; showTrip relies on this when it takes an
    // empty order number to mean no order.
    const bool onRow = list.isOpen() && !list.eof();
    box->setText(onRow ? list.text(QString::fromLatin1(column)) : QString());
}

}  // namespace

TfrmAtualizaPedido::TfrmAtualizaPedido(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmAtualizaPedido>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // Its own query: the update is this dialog's only statement.
    QryAtualizapedido =
        new FreeQuery(TDMPRINCIPAL::get().sqlconnection, QStringLiteral("QryAtualizapedido"), this);
    // Reading the trip and correcting it share this second query, which keeps their SQL apart from
    // the reassignment. Both queries are children of the dialog and are deleted with it.
    QryCorrigePedido =
        new FreeQuery(TDMPRINCIPAL::get().sqlconnection, QStringLiteral("QryCorrigePedido"), this);
    ui::enterMovesFocus(this);
    ui::onSignal(ui->btnAtualiza, &QPushButton::clicked, this, [this](bool) { btnAtualizaClick(); });
    ui::onSignal(ui->btnCorrige, &QPushButton::clicked, this, [this](bool) { btnCorrigeClick(); });
    // Qt emits activated only for a choice by the user. The index set in showTrip therefore does
    // not replace the order's own fare with the route's day fare.
    ui::onSignal(ui->cbbTrajeto, &QComboBox::activated, this, [this](int i) { cbbTrajetoActivated(i); });
    // Must come last: it fills the widgets made by setupUi and, through showTrip, uses
    // QryCorrigePedido.
    FormCreate();
}

// Defined here because the unique_ptr needs the complete Ui class, which the header only declares.
TfrmAtualizaPedido::~TfrmAtualizaPedido() = default;

void TfrmAtualizaPedido::FormCreate() {
    const DataSet& list = *TDMBUSCA::get().cdsMovimentoPedido;
    showColumn(ui->dbidpedido, list, "ID_PEDIDO");
    showColumn(ui->edtsolicitante, list, "SOLICITANTE");
    showColumn(ui->edtvalor, list, "VALOR");

    // The couriers holding a radio, as the list was when the dialog opened.
    CommandDataSet* couriers = TDMBUSCA::get().cdsRelRadioLocado;
    couriers->open();
    const int column = couriers->columnIndex(QStringLiteral("Nr_Matricula"));
    QStringList numbers;
    for (int row = 0; column >= 0 && row < couriers->recordCount(); ++row)
        numbers << couriers->textAt(row, column).trimmed();
    numbers.sort();  // as text: "10" before "9"
    ui->cbbMotoqueiro->addItems(numbers);
    ui->cbbMotoqueiro->setCurrentIndex(-1);
    ui->cbbMotoqueiro->setFocus();

    // Destination, route and fare are corrected at level 3 only, and never on a cancelled order.
    const bool cancelled = list.isOpen() && !list.eof() && dispatch::isCancelled(list, list.currentRow());
    const bool corrects = SessionUser().isAdministrator() && !cancelled;
    ui->grpCorrecao->setVisible(corrects);
    if (corrects) showTrip();
}

void TfrmAtualizaPedido::showTrip() {
    fillNames(ui->cbbDestino, *TDMBUSCA::get().cdslistabairro, "ID_BAIRRO", "BAIRRO");
    fillNames(ui->cbbTrajeto, *TDMBUSCA::get().cdsListatrajeto, "id_trajeto", "TRAJETO");
    ui->edtValorCorrigido->setText(ui->edtvalor->text());
    // The lists are filled even without an order, but there is then no trip to look up.
    if (ui->dbidpedido->text().isEmpty()) return;
    QryCorrigePedido->close();
    const auto trip = dispatch::readOrderTrip(*QryCorrigePedido, ui->dbidpedido->text());
    // With no trip found, destination and route stay unselected, and btnCorrigeClick refuses until
    // both are chosen.
    if (!trip) return;
    // findData gives -1 for a key no longer in the list, so the box shows nothing instead of a
    // wrong name.
    ui->cbbDestino->setCurrentIndex(ui->cbbDestino->findData(regional::toInt(trip->idDestino)));
    ui->cbbTrajeto->setCurrentIndex(ui->cbbTrajeto->findData(regional::toInt(trip->idTrajeto)));
}

// A route chosen brings its day fare as the table has it today; the operator may type another.
void TfrmAtualizaPedido::cbbTrajetoActivated(int index) {
    CommandDataSet& routes = *TDMBUSCA::get().cdsListatrajeto;
    const int key = routes.columnIndex(QStringLiteral("id_trajeto"));
    for (int row = 0; index >= 0 && key >= 0 && row < routes.recordCount(); ++row) {
        if (routes.valueAt(row, key) != ui->cbbTrajeto->itemData(index)) continue;
        // routeFares is given no row, so the matching route has to be made current first. This
        // moves the cursor of the shared route list.
        routes.setCurrentRow(row);
        ui->edtValorCorrigido->setText(dispatch::routeFares(routes).day);
        return;
    }
}

void TfrmAtualizaPedido::btnCorrigeClick() {
    dispatch::Correction c;
    c.order = regional::toInt(ui->dbidpedido->text());
    // chosenKey throws when the entry is not on the list; nothing has been written by then and
    // accept() is not reached, so the dialog stays open with what was typed.
    c.destination = chosenKey(ui->cbbDestino, "Escolha o destino na lista !");
    c.route = chosenKey(ui->cbbTrajeto, "Escolha o trajeto na lista !");
    c.fare = regional::toMoney(ui->edtValorCorrigido->text());
    dispatch::correctOrder(*QryCorrigePedido, c, SessionUser().id);
    ui::messages().information(QStringLiteral("Pedido corrigido !"));
    accept();
    reopenListAfterChange();
}

void TfrmAtualizaPedido::reopenListAfterChange() {
    // The lambda captures nothing of the dialog, so it may run after the dialog is gone. Closing
    // before opening makes the list read its rows again.
    ui::afterCommit([] {
        CommandDataSet* list = TDMBUSCA::get().cdsMovimentoPedido;
        list->close();
        list->open();
    });
}

void TfrmAtualizaPedido::btnAtualizaClick() {
    // Only an entry of the list counts as chosen; a number merely typed does not.
    const QString courier = ui->cbbMotoqueiro->currentText();
    // The match is exact and the entries were trimmed when loaded: with "12" in the list, "12"
    // passes while "1" and "12 " are refused.
    if (courier.isEmpty() || ui->cbbMotoqueiro->findText(courier, Qt::MatchExactly) < 0)
        throw AppError(QString::fromUtf8(kNotWorking));

    QryAtualizapedido->close();
    QryAtualizapedido->setSql(
        QStringLiteral("update pedido set id_motoqueiro = :pIdMotoqueiro ,solicitante =:pSolicitante  where "
                       "id_pedido =:pIdpedido"));
    QryAtualizapedido->setParam(QStringLiteral("pidmotoqueiro"), courier);
    QryAtualizapedido->setParam(QStringLiteral("pSolicitante"), ui->edtsolicitante->text());
    QryAtualizapedido->setParam(QStringLiteral("pIdpedido"), regional::toInt(ui->dbidpedido->text()));
    QryAtualizapedido->execute();

    ui::messages().information(QStringLiteral("Pedido atualizado !"));
    // accept() hides the dialog and ends its modal loop but does not leave this method, so the
    // next line still runs.
    accept();
    reopenListAfterChange();
}
