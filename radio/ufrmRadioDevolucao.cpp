/*
 * Takes a rented radio back from a courier. Typing the courier's number fills the boxes with the
 * open rental; confirming looks that rental up again and books the return, the account movement
 * and, for a payment above zero, the cash entry in one transaction. Messages are gathered during
 * the transaction and shown once it has gone through. The static key outlives the window and
 * follows both lookups and finished returns, but the booking relies on its own fresh lookup.
 */
#include "radio/ufrmRadioDevolucao.h"

#include <QEvent>
#include <QLineEdit>

#include "data/DataSet.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "data/SessionUser.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "data/modules/UDmLocacao.h"
#include "radio/RadioRental.h"
#include "ui/AfterCommit.h"
#include "ui/EditBoxes.h"
#include "ui/ErrorHandler.h"
#include "ui/GridColumns.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui_ufrmRadioDevolucao.h"

using regional::moneyText;

TfrmRadioDevolucao::TfrmRadioDevolucao(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmRadioDevolucao>()) {
    ui->setupUi(this);
    ui::makeDigitOnly(ui->edtMatricula);
    for (QLineEdit* box : ui::editBoxes(this))
        if (box != ui->edtMatricula) ui::makeUpperCase(box);
    ui::enterMovesFocus(this);
    ui::escCloses(this);
    // Lets eventFilter see the payment box lose focus, the moment when an empty payment is turned
    // into a zero.
    ui->edtvalorpagamento->installEventFilter(this);

    ui::onSignal(ui->edtMatricula, &QLineEdit::textChanged, this,
                 [this](const QString&) { edtMatriculaChange(); });
    ui::onSignal(ui->btnLocar, &QPushButton::clicked, this, [this](bool) { btnLocarClick(); });
    ui::onSignal(ui->btnLimpar, &QPushButton::clicked, this, [this](bool) { btnLimparClick(); });
    // "&Cancelar" has no action of its own; Esc closes the window.
    ui::guarded([this] { FormCreate(); });
}

TfrmRadioDevolucao::~TfrmRadioDevolucao() = default;

void TfrmRadioDevolucao::FormCreate() {
    ui->lstRadioLocado->addItems(ListaRadiosLocados());
    ui::fitListToEntries(ui->lstRadioLocado, 200, 400);  // whole names: the window widens for them
}

bool TfrmRadioDevolucao::eventFilter(QObject* watched, QEvent* event) {
    // Runs guarded because an exception must not escape into Qt's event handling. The event is
    // then passed on, so the box still does its own work on losing focus.
    if (watched == ui->edtvalorpagamento && event->type() == QEvent::FocusOut)
        ui::guarded([this] { edtvalorpagamentoExit(); });
    return QDialog::eventFilter(watched, event);
}

// Runs on every change of the number. The rental boxes and the kept key change only from four
// characters on and when a courier is found; the three boxes at the end are rewritten each time.
// With "123" typed, for example, the overall total becomes empty, while the month's total and the
// last rental are still looked up.
void TfrmRadioDevolucao::edtMatriculaChange() {
    const QString matricula = ui->edtMatricula->text();
    const TDevolucaoRadio d = BuscaDevolucaoRadio(matricula);
    if (matricula.size() >= 4 && !d.NmMotoqueiro.isEmpty()) {
        ui->edtMotoqueiro->setText(d.NmMotoqueiro);
        ui->edtRadio->setText(d.CdRadio);
        ui->edtSerialradio->setText(d.NrSerial);
        ui->edtcategoriaDiaria->setText(d.CategoriaDiaria);
        ui->edtvalorlocacao->setText(moneyText(d.ValorLocacao));
        ui->edtlimitedebito->setText(moneyText(d.LimiteDebito));
        idLocacao_ = d.IdLocacao;
    }
    ui->edttotallocacao->setText(BuscaTotalLocacoesGerais(matricula).TotalGeral);
    ui->edttotallocacaomes->setText(BuscaTotalLocacoesMes(matricula).TotalMes);
    ui->edtultimalocao->setText(BuscaUltimaLocacao(matricula).UltimaLocacao);
}

void TfrmRadioDevolucao::edtvalorpagamentoExit() {
    // The blank is ignored by the number conversion.
    if (ui->edtvalorpagamento->text().isEmpty()) ui->edtvalorpagamento->setText(QStringLiteral("0 "));
}

void TfrmRadioDevolucao::btnLimparClick() {
    // Emptying a filled courier box fires textChanged, so edtMatriculaChange runs once more with
    // an empty text.
    ui::clearEditBoxes(this);
}

void TfrmRadioDevolucao::btnLocarClick() {
    if (!ui::messages().question(QStringLiteral("Deseja devolver o Rádio ?"), {},
                                 ui::QuestionIcon::Confirmation))
        return;
    // The payment and the number are converted before the transaction opens, so nothing has been
    // written yet if one of them is refused.
    const double pagamentoDigitado = regional::toFloat(ui->edtvalorpagamento->text());
    const Money pagamento = Money::fromDouble(pagamentoDigitado);
    const QString digitada = ui->edtMatricula->text();
    const int matricula = regional::toInt(digitada);
    // The kept key may belong to an earlier lookup, another courier's: only the open rental of the
    // number in the box now is returned.
    const TDevolucaoRadio aberta = digitada.size() >= 4 ? BuscaDevolucaoRadio(digitada) : TDevolucaoRadio();
    // A number under four characters ends here too: it gets the default record, whose name is
    // empty and whose key is 0.
    if (aberta.NmMotoqueiro.isEmpty() || aberta.IdLocacao == 0)
        throw AppError(QStringLiteral("Nenhuma locação em aberto para a matricula ") + digitada +
                       QStringLiteral(", verifique o numero da matricula !"));
    const int chave = aberta.IdLocacao;
    const int usuario = SessionUser().id;

    // The return, the credit and the cash entry are recorded together or not at all.
    QStringList said;
    TDMPRINCIPAL::get().sqlconnection.inTransaction([&] {
        TDmLocacao& dm = TDmLocacao::get();
        FreeQuery& devolucao = *dm.QryLancaDevoluca;
        devolucao.setSql(
            QStringLiteral("exec pri_devolucao :aIdLocacao,:aUsuario,:aVlpagamento,:aIdstatusRadio"));
        devolucao.setParam(QStringLiteral("aIdlocacao"), chave);
        devolucao.setParam(QStringLiteral("aUsuario"), usuario);
        devolucao.setParam(QStringLiteral("avlPagamento"), QVariant::fromValue(pagamento));
        devolucao.setParam(QStringLiteral("aIdstatusRadio"), 5);
        devolucao.execute();
        said << QStringLiteral("Devolulção cadastrada com sucesso !");

        // The movement is booked for a payment of zero as well, under the same rental key as the
        // return above.
        FreeQuery& movimento = *dm.qryMovMotoqueiro;
        movimento.setSql(
            QStringLiteral("exec pri_motoqueiro_movimento :aMatricula,:aidlocacao,:atipocredito,"
                           ":aPagamento,:atipomovimento,:aUsuario"));
        movimento.setParam(QStringLiteral("aMatricula"), matricula);
        movimento.setParam(QStringLiteral("aIdLocacao"), chave);
        movimento.setParam(QStringLiteral("atipocredito"), 1);
        movimento.setParam(QStringLiteral("aPagamento"), QVariant::fromValue(pagamento));
        movimento.setParam(QStringLiteral("aTipoMovimento"), 1);
        movimento.setParam(QStringLiteral("aUsuario"), usuario);
        movimento.execute();

        // LancaCaixa needs the caller's transaction, so it is called inside this one. With 0 typed
        // there is no cash entry and the operator sees a single message; with 15.00 there is an
        // entry of 15.00 and a second message.
        if (pagamentoDigitado > 0) {
            LancaCaixa(matricula, pagamento, usuario);
            said << QStringLiteral("inserindo no caixa ");
        }
    });
    // An exception in the transaction skips this line and the messages below, so the operator is
    // not told of a return that was rolled back.
    idLocacao_ = chave;

    for (const QString& text : said) ui::messages().information(text);
    // Emptying the courier box looks the figures up again.
    ui::afterCommit([this] { ui::clearEditBoxes(this); });
    // Tests the amount read at the start and not the box, which the clearing above empties.
    if (pagamentoDigitado > 0 && ui::messages().question(QStringLiteral(
                                     "Deseja imprimir um comprovante de pagamento para o Motoqueiro ?")))
        ui::messages().information(QStringLiteral("Implemtação futura"));
}
