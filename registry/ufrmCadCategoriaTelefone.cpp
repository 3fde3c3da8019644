/*
 * Shows the telephone categories in a grid and saves one at a time through a procedure call.
 * Picking a row copies it into the boxes, and the read-only code box then decides what a save
 * does: its code goes along to change that record, while an empty box is sent as null for a new
 * one. After a save the list is read again and the row handler fills the boxes from the saved row.
 */
#include "registry/ufrmCadCategoriaTelefone.h"

#include <QItemSelectionModel>

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Regional.h"
#include "data/modules/UDMCADASTRO.h"
#include "registry/KeyedList.h"
#include "ui/AfterCommit.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/RequiredFields.h"
#include "ui_ufrmCadCategoriaTelefone.h"

TfrmCadCategoriaTelefone::TfrmCadCategoriaTelefone(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmCadCategoriaTelefone>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui::makeUpperCase(ui->edtCategoria);
    ui->edtCodigo->setReadOnly(true);
    ui::enterMovesFocus(this);
    ui::escCloses(this);
    ui::setUpGrid(ui->grdCategorias,
                  new DataSetModel(TDMCADASTRO::get().cdsCadCategoriaTelefone,
                                   {{QStringLiteral("id_categoria"), QString::fromUtf8("Código")},
                                    {QStringLiteral("categoria_telefone"), QStringLiteral("Categoria")}},
                                   this));
    // Must follow setUpGrid: a Qt view gets its selection model when its model is set, so
    // connecting earlier would miss it.
    connect(ui->grdCategorias->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid()) grdCategoriasRowChanged(current.row());
            });
    ui::onSignal(ui->btnGravar, &QPushButton::clicked, this, [this](bool) { btnGravarClick(); });
    ui::onSignal(ui->btnNovo, &QPushButton::clicked, this, [this](bool) { btnNovoClick(); });
    ui::onSignal(ui->btnFechar, &QPushButton::clicked, this, [this](bool) { reject(); });
    ui::guarded([this] { showList(0); });
    ui->edtCategoria->setFocus();
}

TfrmCadCategoriaTelefone::~TfrmCadCategoriaTelefone() = default;

void TfrmCadCategoriaTelefone::showList(int categoria) {
    registrylist::showList(ui->grdCategorias, *TDMCADASTRO::get().cdsCadCategoriaTelefone, categoria);
}

void TfrmCadCategoriaTelefone::grdCategoriasRowChanged(int row) {
    CommandDataSet& categorias = *TDMCADASTRO::get().cdsCadCategoriaTelefone;
    // Row -1 comes from btnGravarClick when the grid has no current row; the boxes then keep their
    // text.
    if (row < 0 || row >= categorias.recordCount()) return;
    categorias.setCurrentRow(row);
    ui->edtCodigo->setText(categorias.text(QStringLiteral("id_categoria")));
    ui->edtCategoria->setText(categorias.text(QStringLiteral("categoria_telefone")).trimmed());
}

void TfrmCadCategoriaTelefone::btnNovoClick() {
    for (QLineEdit* box : {ui->edtCodigo, ui->edtCategoria}) box->clear();
    // clearSelection alone keeps the current index, and a click on the same row would then not
    // count as a row change.
    ui->grdCategorias->setCurrentIndex(QModelIndex());
    ui->grdCategorias->clearSelection();
    ui->edtCategoria->setFocus();
}

void TfrmCadCategoriaTelefone::btnGravarClick() {
    ui::checkRequired({{ui->edtCategoria->text(), QStringLiteral("Categoria")}});
    const QString codigo = ui->edtCodigo->text();
    ProcedureCall& grava = *TDMCADASTRO::get().proc_cad_categoria_telefone;
    // Code "7" goes as the number 7, an empty box as null.
    grava.setParam(QStringLiteral("@aCategoria"),
                   codigo.isEmpty() ? QVariant() : QVariant(regional::toInt(codigo)));
    grava.setParam(QStringLiteral("@aNome"), ui->edtCategoria->text());
    const db::ResultSet gravada = grava.execute();
    // The first returned column is taken as the saved key; no row gives 0, the value the
    // constructor opens the list with.
    const int categoria = gravada.rows.isEmpty() ? 0 : gravada.rows[0][0].toInt();
    ui::messages().information(QStringLiteral("Categoria gravada !"));
    ui::afterCommit([this, categoria] {
        showList(categoria);
        grdCategoriasRowChanged(ui->grdCategorias->currentIndex().row());
    });
}
