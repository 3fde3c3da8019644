/*
 * Asks for a reason and then cancels one order. cancelListedOrder is the way in from a list: it
 * checks the row, refuses an order already cancelled, builds the description and opens the dialog,
 * which passes reason, free text and user to dispatch::cancelOrder. The list is not reopened here;
 * the returned bool tells the caller whether to do so.
 */
#include "dispatch/ufrmCancelaPedido.h"

#include "data/DataSet.h"
#include "data/Errors.h"
#include "data/SessionUser.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "dispatch/OrderChanges.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ShowModalForm.h"
#include "ui_ufrmCancelaPedido.h"

TfrmCancelaPedido::TfrmCancelaPedido(int order, const QString& description, QWidget* parent)
    : QDialog(parent), order_(order), ui(std::make_unique<Ui::TfrmCancelaPedido>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    QryCancelaPedido =
        new FreeQuery(TDMPRINCIPAL::get().sqlconnection, QStringLiteral("QryCancelaPedido"), this);
    // The description is inserted last, so a "%1" inside a requester's name is left as it is.
    ui->lblPedido->setText(QString::fromUtf8("Cancelar o pedido nº %1 — %2 ?").arg(order).arg(description));
    ui->cbbMotivo->addItems(dispatch::cancelReasons());
    // No reason is preselected, so the first one cannot be confirmed by oversight.
    ui->cbbMotivo->setCurrentIndex(-1);
    ui::makeUpperCase(ui->edtMotivo);
    ui::enterMovesFocus(this);
    ui::onSignal(ui->btnConfirma, &QPushButton::clicked, this, [this](bool) { btnConfirmaClick(); });
    ui::onSignal(ui->btnVolta, &QPushButton::clicked, this, [this](bool) { reject(); });
    ui->cbbMotivo->setFocus();
}

TfrmCancelaPedido::~TfrmCancelaPedido() = default;

void TfrmCancelaPedido::btnConfirmaClick() {
    // If this throws, neither the message nor accept() is reached and the dialog stays open.
    dispatch::cancelOrder(*QryCancelaPedido, order_, ui->cbbMotivo->currentText(), ui->edtMotivo->text(),
                          SessionUser().id);
    ui::messages().information(QStringLiteral("Pedido cancelado !"));
    accept();
}

bool cancelListedOrder(QWidget* owner, const DataSet& orders, int row) {
    const int number = orders.columnIndex(QStringLiteral("ID_PEDIDO"));
    // A grid without a current cell passes row -1. With three orders, rows 0 to 2 go on and 3
    // returns false.
    if (number < 0 || row < 0 || row >= orders.recordCount()) return false;
    const int order = orders.valueAt(row, number).toInt();
    if (dispatch::isCancelled(orders, row))
        throw AppError(QString::fromUtf8("O pedido %1 já está cancelado !").arg(order));
    QStringList shown;
    for (const char* column : {"TELEFONE", "SOLICITANTE"}) {
        const int c = orders.columnIndex(QString::fromLatin1(column));
        // A column the list lacks is left out, together with its dash.
        if (c >= 0) shown << orders.textAt(row, c).trimmed();
    }
    return ui::ShowModalForm<TfrmCancelaPedido>(order, shown.join(QStringLiteral(" — ")), owner) ==
           QDialog::Accepted;
}
