#include "dispatch/ufrmAtualizaPedido.h"

#include <QLineEdit>

#include "data/DataSet.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "ui/AfterCommit.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui_ufrmAtualizaPedido.h"

namespace {

const char* const kNotWorking =
    "Não é permitido lancar corridas para motoqueiros que não estejam trabalhando !";

// The box shows the column of the list's current row, as a data-bound box would.
void showColumn(QLineEdit* box, const DataSet& list, const char* column) {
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
    ui::enterMovesFocus(this);
    ui::onSignal(ui->btnAtualiza, &QPushButton::clicked, this, [this](bool) { btnAtualizaClick(); });
    FormCreate();
}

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
}

void TfrmAtualizaPedido::btnAtualizaClick() {
    // Only an entry of the list counts as chosen; a number merely typed does not.
    const QString courier = ui->cbbMotoqueiro->currentText();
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
    accept();
    ui::afterCommit([] {
        CommandDataSet* list = TDMBUSCA::get().cdsMovimentoPedido;
        list->close();
        list->open();
    });
}
