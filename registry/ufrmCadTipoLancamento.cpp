/*
 * Lets the user add, change and remove kinds of cash entry, kept in a dataset shared through
 * TDMCADASTRO. Picking a grid row copies it into the boxes, and the read-only code box then
 * decides what a save means: empty for a new kind, filled for a change to that number. Saving and
 * deleting go through stored procedures, and the list is read again in a step handed to
 * ui::afterCommit.
 */
#include "registry/ufrmCadTipoLancamento.h"

#include <QItemSelectionModel>

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "data/modules/UDMCADASTRO.h"
#include "registry/KeyedList.h"
#include "ui/AfterCommit.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/RequiredFields.h"
#include "ui_ufrmCadTipoLancamento.h"

TfrmCadTipoLancamento::TfrmCadTipoLancamento(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmCadTipoLancamento>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui::makeUpperCase(ui->edtTipo);
    ui->edtCodigo->setReadOnly(true);
    ui::enterMovesFocus(this);
    ui::escCloses(this);
    ui::setUpGrid(ui->grdTipos,
                  new DataSetModel(TDMCADASTRO::get().cdsCadTipoLancamento,
                                   {{QStringLiteral("id_tipo_lancamento"), QString::fromUtf8("Código")},
                                    {QStringLiteral("ds_tipo_lancamento"), QString::fromUtf8("Descrição")},
                                    {QStringLiteral("fl_receita"), QStringLiteral("Receita")}},
                                   this));
    // The selection model comes with the grid's model, so this connection has to follow setUpGrid.
    // An invalid index is ignored, which lets btnNovoClick drop the current row without touching
    // the boxes.
    connect(ui->grdTipos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid()) grdTiposRowChanged(current.row());
            });
    ui::onSignal(ui->btnGravar, &QPushButton::clicked, this, [this](bool) { btnGravarClick(); });
    ui::onSignal(ui->btnNovo, &QPushButton::clicked, this, [this](bool) { btnNovoClick(); });
    ui::onSignal(ui->btnExcluir, &QPushButton::clicked, this, [this](bool) { btnExcluirClick(); });
    ui::onSignal(ui->btnFechar, &QPushButton::clicked, this, [this](bool) { reject(); });
    ui::guarded([this] { showList(0); });
    ui->edtTipo->setFocus();
}

TfrmCadTipoLancamento::~TfrmCadTipoLancamento() = default;

void TfrmCadTipoLancamento::showList(int tipo) {
    registrylist::showList(ui->grdTipos, *TDMCADASTRO::get().cdsCadTipoLancamento, tipo);
}

void TfrmCadTipoLancamento::grdTiposRowChanged(int row) {
    CommandDataSet& tipos = *TDMCADASTRO::get().cdsCadTipoLancamento;
    // An invalid index has row -1, so a caller may pass currentIndex().row() unchecked even when
    // the list has no current row.
    if (row < 0 || row >= tipos.recordCount()) return;
    // The reads by field name below take no row number, so the dataset has to stand on this row
    // first.
    tipos.setCurrentRow(row);
    ui->edtCodigo->setText(tipos.text(QStringLiteral("id_tipo_lancamento")));
    ui->edtTipo->setText(tipos.text(QStringLiteral("ds_tipo_lancamento")).trimmed());
    // Read by position: the query's third column must stay the revenue flag, and any nonzero value
    // ticks the box.
    ui->chkReceita->setChecked(tipos.valueAt(row, 2).toInt() != 0);
}

void TfrmCadTipoLancamento::btnNovoClick() {
    ui->edtCodigo->clear();
    ui->edtTipo->clear();
    ui->chkReceita->setChecked(false);
    // With no current row left, clicking the row that was current before counts as a change again
    // and refills the boxes.
    ui->grdTipos->setCurrentIndex(QModelIndex());
    ui->grdTipos->clearSelection();
    ui->edtTipo->setFocus();
}

void TfrmCadTipoLancamento::btnGravarClick() {
    ui::checkRequired({{ui->edtTipo->text(), QString::fromUtf8("Descrição")}});
    const QString codigo = ui->edtCodigo->text();
    ProcedureCall& grava = *TDMCADASTRO::get().proc_cad_tipo_lancamento;
    // An empty code goes as null, for a new kind; "7" goes as 7 and changes kind 7.
    grava.setParam(QStringLiteral("@aTipo"), codigo.isEmpty() ? QVariant() : QVariant(regional::toInt(codigo)));
    grava.setParam(QStringLiteral("@aNome"), ui->edtTipo->text());
    grava.setParam(QStringLiteral("@aReceita"), ui->chkReceita->isChecked());
    const db::ResultSet gravado = grava.execute();
    // The procedure answers with the kind's number in its first cell; with no row the number is 0
    // and showList gets nothing to look for.
    const int tipo = gravado.rows.isEmpty() ? 0 : gravado.rows[0][0].toInt();
    ui::messages().information(QString::fromUtf8("Tipo de lançamento gravado !"));
    ui::afterCommit([this, tipo] {
        showList(tipo);
        // Called directly because currentRowChanged stays silent when the current row is the same
        // as before.
        grdTiposRowChanged(ui->grdTipos->currentIndex().row());
    });
}

void TfrmCadTipoLancamento::btnExcluirClick() {
    const QString codigo = ui->edtCodigo->text();
    if (codigo.isEmpty()) throw AppError(QString::fromUtf8("Escolha na lista o tipo de lançamento a excluir."));
    if (!ui::messages().question(
            QString::fromUtf8("Confirma a exclusão do tipo de lançamento %1 ?").arg(ui->edtTipo->text()),
            QString::fromUtf8("Excluir"), ui::QuestionIcon::Confirmation))
        return;
    ProcedureCall& exclui = *TDMCADASTRO::get().proc_exclui_tipo_lancamento;
    exclui.setParam(QStringLiteral("@aTipo"), regional::toInt(codigo));
    exclui.execute();
    ui::messages().information(QString::fromUtf8("Tipo de lançamento excluído !"));
    ui::afterCommit([this] {
        showList(0);
        // The boxes still hold the deleted kind; emptying them keeps its number from going out
        // with the next save.
        btnNovoClick();
    });
}
