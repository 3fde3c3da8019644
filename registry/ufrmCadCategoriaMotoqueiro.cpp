/*
 * Edits the categories of cdsCategoriaMotoqueiro through one save procedure that both adds and
 * changes. A row made current in the grid fills the boxes, and its code in edtCodigo is what the
 * next save goes by; btnNovoClick empties that box, so the save becomes an addition. After a save
 * the key returned by the procedure leads showList back to the row, and the boxes are filled again
 * from the stored values.
 */
#include "registry/ufrmCadCategoriaMotoqueiro.h"

#include <QItemSelectionModel>

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Regional.h"
#include "data/modules/UDMCADASTRO.h"
#include "ui/AfterCommit.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/RequiredFields.h"
#include "ui_ufrmCadCategoriaMotoqueiro.h"

TfrmCadCategoriaMotoqueiro::TfrmCadCategoriaMotoqueiro(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmCadCategoriaMotoqueiro>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui::makeUpperCase(ui->edtDiaria);
    // The code is shown but never typed: it comes from the picked row or is empty, and
    // btnGravarClick relies on that to tell a change from an addition.
    ui->edtCodigo->setReadOnly(true);
    ui::enterMovesFocus(this);
    ui::escCloses(this);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    ui::setUpGrid(ui->grdCategorias,
                  new DataSetModel(TDMCADASTRO::get().cdsCategoriaMotoqueiro,
                                   {{QStringLiteral("Id_Categoria"), QString::fromUtf8("Código"), 0, right},
                                    {QStringLiteral("Diaria"), QStringLiteral("Categoria")},
                                    {QStringLiteral("Vl_Categoria"), QString::fromUtf8("Valor da locação"), 0,
                                     right, true},
                                    {QStringLiteral("Vl_Atualiza_Limite_Debito"),
                                     QStringLiteral("Aumento do limite"), 0, right, true}},
                                   this));
    // Must come after setUpGrid, as the view's selection model is replaced when a model is set.
    connect(ui->grdCategorias->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid()) grdCategoriasRowChanged(current.row());
            });
    ui::onSignal(ui->btnGravar, &QPushButton::clicked, this, [this](bool) { btnGravarClick(); });
    ui::onSignal(ui->btnNovo, &QPushButton::clicked, this, [this](bool) { btnNovoClick(); });
    ui::onSignal(ui->btnFechar, &QPushButton::clicked, this, [this](bool) { reject(); });
    ui::guarded([this] { showList(0); });
    ui->edtDiaria->setFocus();
}

TfrmCadCategoriaMotoqueiro::~TfrmCadCategoriaMotoqueiro() = default;

// The list read again, the row of that category made current (none for 0).
void TfrmCadCategoriaMotoqueiro::showList(int categoria) {
    CommandDataSet& categorias = *TDMCADASTRO::get().cdsCategoriaMotoqueiro;
    categorias.close();
    categorias.open();
    // With categoria 0 the loop does not run and no row is picked. Otherwise setCurrentIndex fires
    // currentRowChanged when the row differs from the current one, which fills the boxes.
    for (int row = 0; categoria && row < categorias.recordCount(); ++row)
        if (categorias.valueAt(row, categorias.columnIndex(QStringLiteral("Id_Categoria"))).toInt() ==
            categoria)
            ui->grdCategorias->setCurrentIndex(ui->grdCategorias->model()->index(row, 0));
}

void TfrmCadCategoriaMotoqueiro::grdCategoriasRowChanged(int row) {
    CommandDataSet& categorias = *TDMCADASTRO::get().cdsCategoriaMotoqueiro;
    // Also catches the -1 that an invalid current index gives when btnGravarClick calls this
    // directly.
    if (row < 0 || row >= categorias.recordCount()) return;
    // text() and money() take no row number, so the data set has to stand on the picked row before
    // the boxes are filled.
    categorias.setCurrentRow(row);
    ui->edtCodigo->setText(categorias.text(QStringLiteral("Id_Categoria")));
    ui->edtDiaria->setText(categorias.text(QStringLiteral("Diaria")).trimmed());
    ui->edtValor->setText(regional::moneyText(categorias.money(QStringLiteral("Vl_Categoria"))));
    ui->edtAtualizaLimite->setText(
        regional::moneyText(categorias.money(QStringLiteral("Vl_Atualiza_Limite_Debito"))));
}

// Clearing edtCodigo is the step that matters: if it kept its code, saving would overwrite the
// category picked before.
void TfrmCadCategoriaMotoqueiro::btnNovoClick() {
    for (QLineEdit* box : {ui->edtCodigo, ui->edtDiaria, ui->edtValor, ui->edtAtualizaLimite}) box->clear();
    ui->grdCategorias->clearSelection();
    ui->edtDiaria->setFocus();
}

void TfrmCadCategoriaMotoqueiro::btnGravarClick() {
    ui::checkRequired({{ui->edtDiaria->text(), QStringLiteral("Nome")},
                       {ui->edtValor->text(), QString::fromUtf8("Valor da locação")}});
    const Money valor = regional::toMoney(ui->edtValor->text());
    const QString passo = ui->edtAtualizaLimite->text();
    const QString codigo = ui->edtCodigo->text();
    ProcedureCall& grava = *TDMCADASTRO::get().proc_cad_categoria_motoqueiro;
    // An empty code is sent as a null value, for a new category; a row with code 7 sends 7 and
    // changes that one.
    grava.setParam(QStringLiteral("@aCategoria"),
                   codigo.isEmpty() ? QVariant() : QVariant(regional::toInt(codigo)));
    grava.setParam(QStringLiteral("@aDiaria"), ui->edtDiaria->text());
    grava.setParam(QStringLiteral("@aValor"), QVariant::fromValue(valor));
    // The step is optional, unlike the name and the price: an empty box goes as null, not as zero,
    // so the procedure can tell the two apart.
    grava.setParam(QStringLiteral("@aAtualizaLimite"),
                   passo.isEmpty() ? QVariant() : QVariant::fromValue(regional::toMoney(passo)));
    const db::ResultSet gravada = grava.execute();
    // The first column of the first row is taken as the saved key, which a new category has only
    // now. Without rows it becomes 0 and showList picks none.
    const int categoria = gravada.rows.isEmpty() ? 0 : gravada.rows[0][0].toInt();
    ui::messages().information(QStringLiteral("Categoria gravada !"));
    ui::afterCommit([this, categoria] {
        showList(categoria);
        // Called directly because currentRowChanged stays silent when the saved row is already the
        // current one, and the boxes would then keep the text as typed instead of the values read
        // back.
        grdCategoriasRowChanged(ui->grdCategorias->currentIndex().row());
    });
}
