/*
 * Rents a radio to a courier, with the dialog's boxes as working memory. The courier's number
 * brings the figures into them, the payment recalculates the new balance from them, and confirming
 * reads them back. Confirming checks the debit limit, asks the operator, checks radio and courier
 * again, then books everything in one transaction. The price decides what is booked beside the
 * rental: above zero it is charged as a movement, otherwise the payment is booked and the
 * courier's limit is updated. The key of the last rental is static and so survives the window.
 */
#include "radio/ufrmRadioLocar.h"

#include <QEvent>
#include <QLineEdit>

#include "data/DataSet.h"
#include "data/Regional.h"
#include "data/SessionUser.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "data/modules/UDMRADIO.h"
#include "data/modules/UDmLocacao.h"
#include "radio/RadioRental.h"
#include "ui/AfterCommit.h"
#include "ui/EditBoxes.h"
#include "ui/ErrorHandler.h"
#include "ui/GridColumns.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui_ufrmRadioLocar.h"

using regional::moneyText;
using regional::toMoney;

TfrmRadioLocar::TfrmRadioLocar(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmRadioLocar>()) {
    ui->setupUi(this);
    // These three boxes are turned into numbers when the rental is booked; the remaining boxes get
    // upper case instead.
    for (QLineEdit* box : {ui->edtMatricula, ui->edtRadio, ui->edtvalorpagamento}) ui::makeDigitOnly(box);
    for (QLineEdit* box : ui::editBoxes(this))
        if (box != ui->edtMatricula && box != ui->edtRadio && box != ui->edtvalorpagamento)
            ui::makeUpperCase(box);
    ui::enterMovesFocus(this);
    ui::escCloses(this);
    // Needed for edtvalorpagamentoExit, which eventFilter calls when the payment box loses focus.
    ui->edtvalorpagamento->installEventFilter(this);

    ui::onSignal(ui->edtMatricula, &QLineEdit::textChanged, this,
                 [this](const QString&) { edtMatriculaChange(); });
    ui::onSignal(ui->edtRadio, &QLineEdit::textChanged, this, [this](const QString&) { edtRadioChange(); });
    ui::onSignal(ui->edtvalorpagamento, &QLineEdit::textChanged, this,
                 [this](const QString&) { edtvalorpagamentoChange(); });
    ui::onSignal(ui->btnLocar, &QPushButton::clicked, this, [this](bool) { btnLocarClick(); });
    ui::onSignal(ui->Limpar, &QPushButton::clicked, this, [this](bool) { LimparClick(); });
    ui::onSignal(ui->Button1, &QPushButton::clicked, this, [this](bool) { Button1Click(); });
    // "&Cancelar" has no action of its own; Esc closes the window.
    ui::guarded([this] { FormCreate(); });
}

TfrmRadioLocar::~TfrmRadioLocar() = default;

void TfrmRadioLocar::FormCreate() {
    ui->lstRadioLocado->addItems(ListaRadiosLocados());
    ui::fitListToEntries(ui->lstRadioLocado, 200, 400);  // whole names: the window widens for them
}

bool TfrmRadioLocar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->edtvalorpagamento && event->type() == QEvent::FocusOut)
        ui::guarded([this] { edtvalorpagamentoExit(); });
    return QDialog::eventFilter(watched, event);
}

void TfrmRadioLocar::edtMatriculaChange() {
    const QString matricula = ui->edtMatricula->text();
    // A number still being typed leaves all boxes as they are and asks the server nothing.
    if (matricula.size() < 4) return;
    const TMotoqueiro m = BuscaMotoqueiro(matricula);
    if (!m.Nome.isEmpty()) {
        ui->edtMotoqueiro->setText(m.Nome);
        ui->edtcategoriaDiaria->setText(m.Diaria);
        ui->edtvalorlocacao->setText(moneyText(m.ValorCategoria));
        ui->edtlimitedebito->setText(moneyText(m.LimiteDebito));
    }
    ui->edttotallocacao->setText(BuscaTotalLocacoesGerais(matricula).TotalGeral);
    ui->edt_ultimalocao->setText(BuscaUltimaLocacao(matricula).UltimaLocacao);
    ui->edttotallocacaomes->setText(BuscaTotalLocacoesMes(matricula).TotalMes);
    ui->edtproxlimite->setText(moneyText(BuscaProximoLimite(matricula).NovoLimite));
    // The current balance and the price have to be in their boxes before the last step of this
    // method, because atualizaNovoSaldo reads them from there and not from the records.
    ui->edtsaldoatual->setText(moneyText(BuscaSaldoMotoqueiro(matricula).SaldoAtual));
    // Before a payment is typed the new balance is the one of a rental paid with nothing.
    const QString pagamento = ui->edtvalorpagamento->text();
    atualizaNovoSaldo(pagamento.isEmpty() ? QStringLiteral("0") : pagamento);
}

// Runs at every change of the radio number: "12" is too short and finds nothing, "123" is looked
// up. A radio that is not free raises an error, so the serial box is filled only for a free one.
void TfrmRadioLocar::edtRadioChange() {
    const TRadio r = ChecaRadioDisponivel(ui->edtRadio->text());
    if (!r.NrSerial.isEmpty()) ui->edtSerialradio->setText(r.NrSerial);
}

void TfrmRadioLocar::edtvalorpagamentoChange() {
    const QString pagamento = ui->edtvalorpagamento->text();
    // While the box is empty the last new balance stays on display; there is no amount to convert.
    if (!pagamento.isEmpty()) atualizaNovoSaldo(pagamento);
}

void TfrmRadioLocar::edtvalorpagamentoExit() {
    // Setting the text fires textChanged, so the new balance is recalculated with a payment of
    // zero through edtvalorpagamentoChange.
    if (ui->edtvalorpagamento->text().isEmpty()) ui->edtvalorpagamento->setText(QStringLiteral("0"));
}

// Rule R2 with the boxes as they stand; nothing to compute before a courier has been looked up.
void TfrmRadioLocar::atualizaNovoSaldo(const QString& pagamento) {
    if (ui->edtsaldoatual->text().isEmpty() || ui->edtvalorlocacao->text().isEmpty()) return;
    // A balance of 10.00, a payment of 5.00 and a price of 20.00 give 10.00 + 5.00 - 20.00 =
    // -5.00, a debt of 5.00.
    ui->edtnovosaldo->setText(moneyText(locacao::novoSaldo(
        toMoney(ui->edtsaldoatual->text()), toMoney(pagamento), toMoney(ui->edtvalorlocacao->text()))));
}

void TfrmRadioLocar::LimparClick() {
    ui::clearEditBoxes(this);
}

// Works the figures out from the boxes without booking anything. The limit is checked last, so the
// operator sees the balance even when the check then raises an error.
void TfrmRadioLocar::Button1Click() {
    const Money pagamento = toMoney(ui->edtvalorpagamento->text());
    const Money preco = toMoney(ui->edtvalorlocacao->text());
    const Money b = locacao::novoSaldo(toMoney(ui->edtsaldoatual->text()), pagamento, preco);
    ui->edtproxlimite->setText(moneyText(b + pagamento - preco));
    ui::messages().information(moneyText(b));
    locacao::checaLimite(b, toMoney(ui->edtlimitedebito->text()));
}

void TfrmRadioLocar::btnLocarClick() {
    // Uses the new balance as shown in its box and stops before the operator is asked anything.
    // With -5.00 a limit of 5.00 passes, because a debt equal to the limit is allowed, while a
    // limit of 4.99 raises the error.
    locacao::checaLimite(toMoney(ui->edtnovosaldo->text()), toMoney(ui->edtlimitedebito->text()));
    if (!ui::messages().question(QStringLiteral("Deseja concluir a locação ?"), {},
                                 ui::QuestionIcon::Confirmation))
        return;
    // Both calls are made for the errors they raise, and the radio record is dropped. They repeat
    // the check at the moment of booking, since the radio or the courier may have been taken into
    // another rental after the boxes were filled.
    ChecaRadioDisponivel(ui->edtRadio->text());
    ChecaMotoqueiroSemRadio(ui->edtMatricula->text());

    // Everything is read before the first write, so a box that is not a number stops here.
    const int radio = regional::toInt(ui->edtRadio->text());
    const int matricula = regional::toInt(ui->edtMatricula->text());
    const Money pagamento = toMoney(ui->edtvalorpagamento->text());
    const Money valor = toMoney(ui->edtvalorlocacao->text());
    // Selects the branch for the whole booking: a price of 20.00 makes a charged rental, 0.00 one
    // without a charge.
    const bool comPreco = valor > Money();
    // Read only when the price is not above zero, as only that branch writes the limit. For a
    // charged rental the content of this box cannot stop the booking.
    const Money proximoLimite = comPreco ? Money() : toMoney(ui->edtproxlimite->text());
    const int usuario = SessionUser().id;

    // The rental, the limit, the movement and the cash entry are recorded together or not at all;
    // the operator hears of them once they are.
    int chave = idLocacao_;
    QStringList said;
    TDMPRINCIPAL::get().sqlconnection.inTransaction([&] {
        TDmLocacao& dm = TDmLocacao::get();
        FreeQuery& qryLocacao = *dm.qryIdLocacao;
        qryLocacao.setSql(QStringLiteral(
            "exec pri_locacao :aRadio,:aMatricula,:aUsuario,:aCategoria,:aPagamento,:aValor,:aStatus "));
        qryLocacao.setParam(QStringLiteral("aRadio"), radio);
        qryLocacao.setParam(QStringLiteral("aMatricula"), matricula);
        qryLocacao.setParam(QStringLiteral("aUsuario"), usuario);
        qryLocacao.setParam(QStringLiteral("acategoria"), 1);
        qryLocacao.setParam(QStringLiteral("aPagamento"), QVariant::fromValue(pagamento));
        qryLocacao.setParam(QStringLiteral("aValor"), QVariant::fromValue(valor));
        qryLocacao.setParam(QStringLiteral("aStatus"), 2);
        // Opened as a query and not just executed, because the procedure answers with a row
        // holding the new rental's key. The movement below needs that key, so the rental has to be
        // booked first.
        qryLocacao.open();
        if (!qryLocacao.isEmpty() && !qryLocacao.isNull(QStringLiteral("ID_LOCACAO")))
            chave = qryLocacao.integer(QStringLiteral("id_locacao"));
        qryLocacao.close();
        said << QStringLiteral("locacão realizada com sucesso !");

        if (comPreco) {
            said << QStringLiteral("Motoqueiro com Mensalidade Quitada");
        } else {
            // A rental without a charge stores the next limit from its box as the courier's debit
            // limit, inside the same transaction.
            FreeQuery& limite = *TDMRADIO::get().qryAtualizaLimiteMotoqueiro;
            limite.setSql(QStringLiteral(
                "update tb_motoqueiro set vl_limite_debito =:aLimite where nr_matricula =:aMotoqueiro"));
            limite.setParam(QStringLiteral("aMotoqueiro"), matricula);
            limite.setParam(QStringLiteral("aLimite"), QVariant::fromValue(proximoLimite));
            limite.execute();
        }

        FreeQuery& movimento = *dm.qryMovMotoqueiro;
        // A charged rental books its price, an uncharged one the payment. Price 20.00 with 5.00
        // paid gives a movement of 20.00 and a cash entry of 5.00; price 0.00 with 5.00 paid gives
        // 5.00 for both.
        if (comPreco) {
            movimento.setSql(
                QStringLiteral("exec pri_motoqueiro_movimento :aMatricula,:aidlocacao,:atipocredito,"
                               ":aVlMovimento,:atipomovimento,:aUsuario"));
            movimento.setParam(QStringLiteral("atipocredito"), 0);
            movimento.setParam(QStringLiteral("avlMovimento"), QVariant::fromValue(valor));
            movimento.setParam(QStringLiteral("aTipoMovimento"), 3);
        } else {
            movimento.setSql(
                QStringLiteral("exec pri_motoqueiro_movimento :aMatricula,:aidlocacao,:atipocredito,"
                               ":aPagamento,:atipomovimento,:aUsuario"));
            movimento.setParam(QStringLiteral("atipocredito"), 1);
            movimento.setParam(QStringLiteral("aPagamento"), QVariant::fromValue(pagamento));
            movimento.setParam(QStringLiteral("aTipoMovimento"), 1);
        }
        // These three are the same for both statements, so they are set once, after the branch has
        // chosen the statement.
        movimento.setParam(QStringLiteral("aMatricula"), matricula);
        movimento.setParam(QStringLiteral("aIdLocacao"), chave);
        movimento.setParam(QStringLiteral("aUsuario"), usuario);
        movimento.execute();
        said << (comPreco ? QStringLiteral("LANCEI COMO  DEBITO para esse camarada falo !!!! ")
                          : QStringLiteral("lancamento normal "));

        // Depends on the payment alone, whatever the price; a payment of zero leaves no trace in
        // the cash book.
        if (pagamento > Money()) {
            LancaCaixa(matricula, pagamento, usuario);
        }
    });
    idLocacao_ = chave;

    // The list cannot be empty here: the success text is added on every path through the
    // transaction, ahead of the others.
    ui::messages().information(said.takeFirst());
    // The main window reads this list on every tick of its timer.
    ui::afterCommit([] {
        // Reopened after the booking so that the shared list takes in the rental just made.
        CommandDataSet& locados = *TDMBUSCA::get().cdsRelRadioLocado;
        locados.close();
        locados.open();
    });
    for (const QString& text : said) ui::messages().information(text);
    // The change handlers fire for the emptied boxes but have nothing to do: the number and the
    // radio are too short to look up, and an empty payment is skipped.
    ui::clearEditBoxes(this);
}
