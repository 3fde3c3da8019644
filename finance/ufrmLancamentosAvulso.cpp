/*
 * Records a payment typed for a courier number. Typing the number filters the courier grid through
 * the shared dataset of TDMBUSCA; the button checks the amount, asks for confirmation, converts
 * both numbers and then writes the cash entry and the courier's credit in one transaction. Success
 * is reported only after that transaction returns, and the boxes are then emptied through
 * ui::afterCommit.
 */
#include "finance/ufrmLancamentosAvulso.h"

#include <QLineEdit>
#include <QScreen>

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "data/SessionUser.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "data/modules/UDmLocacao.h"
#include "ui/AfterCommit.h"
#include "ui/EditBoxes.h"
#include "ui/ErrorHandler.h"
#include "ui/GridColumns.h"
#include "ui/Messages.h"
#include "ui_ufrmLancamentosAvulso.h"

TfrmLancamentosAvulso::TfrmLancamentosAvulso(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmLancamentosAvulso>()) {
    ui->setupUi(this);
    consulta_ = new DataSetModel(TDMBUSCA::get().cdsConsultaMotoqueiro, {}, this);
    ui->grdConsulta->setModel(consulta_);
    ui::keepGridColumnsFitted(ui->grdConsulta);
    ui->grdConsulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Hidden until edtMatriculaChange finds a number in the box.
    ui->grdConsulta->setVisible(false);

    ui::onSignal(ui->edtMatricula, &QLineEdit::textChanged, this,
                 [this](const QString&) { edtMatriculaChange(); });
    ui::onSignal(ui->btnCredito, &QPushButton::clicked, this, [this](bool) { btnCreditoClick(); });
    // "&Cancela" has no action of its own.
}

// Defined here because unique_ptr needs the complete Ui class, which the header only declares.
TfrmLancamentosAvulso::~TfrmLancamentosAvulso() = default;

void TfrmLancamentosAvulso::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Half the window's size is taken from the middle of the free screen area: 1920x1040 with a
    // 600x400 window puts the corner at (660, 320). Repeated at each show.
    if (const QScreen* desktop = screen()) move(desktop->availableGeometry().center() - rect().center());
}

void TfrmLancamentosAvulso::edtMatriculaChange() {
    const QString matricula = ui->edtMatricula->text();
    ui->grdConsulta->setVisible(!matricula.isEmpty());
    CommandDataSet& ds = *TDMBUSCA::get().cdsConsultaMotoqueiro;
    ds.close();
    // "12" is passed as "12%", the SQL pattern for whatever starts with 12. An empty box passes
    // "%" alone, while the grid is hidden.
    ds.setParam(QStringLiteral("matricula"), matricula + QStringLiteral("%"));
    ds.open();
}

void TfrmLancamentosAvulso::btnCreditoClick() {
    // A zero or negative amount ends here silently, before the question is asked.
    if (!(regional::toFloat(ui->edtValorPagamento->text()) > 0)) return;
    if (!ui::messages().question(QStringLiteral("Deseja Lançar a movimentação no caixa ?"), {},
                                 ui::QuestionIcon::Confirmation))
        throw AppError(QStringLiteral("Informe todos os dados corretamente "));
    // Whole units only: 1,5 stops here with the conversion message, before anything is written.
    const int valor = regional::toInt(ui->edtValorPagamento->text());
    // Read ahead of the transaction, so a courier number that does not convert raises its error
    // with nothing written.
    const int matricula = regional::toInt(ui->edtMatricula->text());
    const int usuario = SessionUser().id;

    // The cash entry and the courier's credit are recorded together or not at all.
    TDMPRINCIPAL::get().sqlconnection.inTransaction([&] {
        TDmLocacao& dm = TDmLocacao::get();
        if (valor > 0) {
            FreeQuery& caixa = *dm.qrylancaCaixa;
            caixa.setSql(QStringLiteral(
                "exec pri_movimento_Caixa :aidcaixa,:atipoLancamento,:aValor ,:aMatricula,:aUsuario"));
            // These names differ from those in the SQL text in letter case, so the parameter
            // lookup has to ignore case.
            caixa.setParam(QStringLiteral("aIdCaixa"), 15);
            caixa.setParam(QStringLiteral("aTipolancamento"), 3);
            caixa.setParam(QStringLiteral("aValor"), valor);
            caixa.setParam(QStringLiteral("aMatricula"), matricula);
            caixa.setParam(QStringLiteral("aUsuario"), usuario);
            caixa.execute();
        }
        ProcedureCall& credito = *dm.Pri_mov_motoqueiro;
        // Set by position: 0 to 5 must follow the parameter order of the procedure.
        credito.setParam(0, matricula);
        credito.setParam(1, QVariant());  // the receipt belongs to no rental
        credito.setParam(2, 1);
        credito.setParam(3, valor);
        credito.setParam(4, 3);
        credito.setParam(5, usuario);
        credito.execute();
    });

    // An exception inside the transaction skips everything from here on, so the typed values stay
    // in the boxes.
    ui::messages().information(QStringLiteral("Recebimento Cadastrado com sucesso ! "));
    if (valor > 0 && ui::messages().question(
                         QStringLiteral("Deseja imprimir o comprovante de pagamento para Motoqueiro ?")))
        ui::messages().information(QStringLiteral("Implementação futura"));
    // Emptying the courier box queries the courier list again.
    ui::afterCommit([this] { ui::clearEditBoxes(this); });
}
