#include "finance/ufrmRecibo.h"

#include <QLineEdit>
#include <utility>

#include "data/Clock.h"
#include "data/DataSet.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "data/Telephone.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "finance/AmountInWords.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui_ufrmRecibo.h"

TfrmRecibo::TfrmRecibo(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmRecibo>()) {
    ui->setupUi(this);
    // The data modules have no customer query by telephone alone: the window keeps its own.
    QryCliente = new FreeQuery(TDMPRINCIPAL::get().sqlconnection, QStringLiteral("QryCliente"), this);

    ui::onSignal(ui->edtTelefone, &QLineEdit::textChanged, this,
                 [this](const QString&) { edtTelefoneChange(); });
    ui::onSignal(ui->edtValor, &QLineEdit::textChanged, this, [this](const QString&) { edtValorChange(); });
    ui::onSignal(ui->btnRecibo, &QPushButton::clicked, this, [this](bool) { btnReciboClick(); });
    ui::onSignal(ui->btnSair, &QPushButton::clicked, this, [this](bool) { btnSairClick(); });
    // "&Limpa:" has no action.
    FormCreate();
}

// Must stand where Ui::TfrmRecibo is complete, since unique_ptr deletes it here.
TfrmRecibo::~TfrmRecibo() = default;

void TfrmRecibo::FormCreate() {
    ui->dtpDataVencimento->setDate(appclock::today());
    ui->dtpDatapagamento->setDate(appclock::today());
}

bool TfrmRecibo::lookUpCustomer(const QString& number) {
    QryCliente->close();
    QryCliente->setSql(QStringLiteral("select * from VW_CONSULTA_CLIENTE_TEL  where telefone= :Ptelefone"));
    QryCliente->setParam(QStringLiteral("Ptelefone"), number);
    QryCliente->open();
    return !QryCliente->isEmpty();
}

void TfrmRecibo::edtTelefoneChange() {
    // The call area's rule: a mobile's first eight digits may be somebody else's older number,
    // and a mobile stored before its ninth digit is found in today's form.
    const QString typed = ui->edtTelefone->text();
    if (!telephone::isLookedUp(typed)) return;
    if (!lookUpCustomer(typed)) {
        const QString older = telephone::olderForm(typed);
        if (older.isEmpty() || !lookUpCustomer(older)) return;
    }
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"nome", ui->edtCliente},
        {"logradouro", ui->edtLogradouro},
        {"nome_logradouro", ui->edtNomeLogradouro},
        {"numero", ui->edtNumero},
        {"bairro", ui->edtBairro},
        {"cidade", ui->edtCidade},
        {"uf", ui->edtuf},
        {"cep", ui->edtCep},
    };
    for (const auto& [column, box] : boxes) {
        const QString name = QString::fromLatin1(column);
        if (!QryCliente->isNull(name)) box->setText(QryCliente->text(name));
    }
}

void TfrmRecibo::edtValorChange() {
    const QString typed = ui->edtValor->text();
    try {
        ui->edtExtenso->setText(AmountInWords(typed));
        amountRefused_ = false;
    } catch (const AmountOutOfRange&) {
        // No words exist for it: an empty line rather than a wrong one on the receipt.
        ui->edtExtenso->clear();
        if (!std::exchange(amountRefused_, true)) throw;
    } catch (const ConversionError&) {
        if (canBecomeAmount(typed)) {
            // "1." on the way to "1.500,50" is no error yet; an emptied box has no words.
            amountRefused_ = false;
            if (typed.trimmed().isEmpty()) ui->edtExtenso->clear();
            return;
        }
        // Said at the keystroke that made it wrong, not again at each one after.
        if (!std::exchange(amountRefused_, true)) throw;
    }
}

ReceiptValues TfrmRecibo::receiptValues() const {
    ReceiptValues v;
    v.telefone = ui->edtTelefone->text();
    v.cliente = ui->edtCliente->text();
    v.logradouro = ui->edtLogradouro->text();
    v.endereco = ui->edtNomeLogradouro->text();
    v.numero = ui->edtNumero->text();
    v.bairro = ui->edtBairro->text();
    v.cidade = ui->edtCidade->text();
    v.uf = ui->edtuf->text();
    v.cep = ui->edtCep->text();
    // Figure and words from one reading of the amount: the receipt states one amount twice.
    const qint64 cents = typedCents(ui->edtValor->text());
    v.valor = regional::centsText(cents);
    v.extenso = AmountInWords(cents);
    v.dataVencimento = ui->dtpDataVencimento->date();
    v.dataPagamento = ui->dtpDatapagamento->date();
    // The three texts must equal those in paymentFormMarks, which compares them exactly. With no
    // option checked the form stays empty and none is marked.
    if (ui->optDinheiro->isChecked())
        v.formaPagamento = QStringLiteral("Dinheiro");
    else if (ui->OptCheque->isChecked())
        v.formaPagamento = QStringLiteral("Cheque");
    else if (ui->OptCartao->isChecked())
        v.formaPagamento = QStringLiteral("Cartão");
    return v;
}

void TfrmRecibo::btnReciboClick() {
    // The values are gathered first: an amount that cannot be read raises its error before any
    // file is made, and lastReceipt_ keeps the earlier path.
    const IssuedReceipt issued = issueReceipt(receiptValues(), appclock::now());
    lastReceipt_ = issued.file;
    // Made and saved: the operator opens it by hand from where it is.
    if (!issued.opened) ui::messages().information(notOpenedText(issued.file));
}

// Asks only for this button; Esc goes to QDialog's own reject without the question.
void TfrmRecibo::btnSairClick() {
    if (ui::messages().question(QStringLiteral("Confirma a saida do Recibo ?"), QStringLiteral("Sair"),
                                ui::QuestionIcon::Question))
        reject();
}
