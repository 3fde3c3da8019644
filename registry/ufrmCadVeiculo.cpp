/*
 * Runs one dialog over several lists that share a grid, a code box and a name box. The index of
 * the list box picks an entry of a constant table, which gives the dataset to show, the code sent
 * to the procedures and the length limit of a name. Making a grid row current copies it into the
 * boxes; saving and deleting read the boxes, where an empty code stands for a row not yet saved.
 * Both then refill the grid in a callback handed to ui::afterCommit.
 */
#include "registry/ufrmCadVeiculo.h"

#include <QItemSelectionModel>

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "data/modules/UDMVEICULO.h"
#include "registry/KeyedList.h"
#include "ui/AfterCommit.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/RequiredFields.h"
#include "ui_ufrmCadVeiculo.h"

namespace {

// The lists as the procedures name them, with the width their names may take.
struct Lista {
    const char* caption;
    const char* code;
    int width;
    // A pointer to member, so the table can be constant and built without the data module; rows()
    // applies it to the module's instance.
    CommandDataSet* TDMVEICULO::*rows;
};

// The constructor fills the list box in this order and the box's index is used as the index here,
// so the two orders must stay the same.
const Lista kListas[] = {
    {"Modelo", "MODELO", 50, &TDMVEICULO::cdsCadVeiculoModelo},
    {"Cor", "COR", 30, &TDMVEICULO::cdsCadVeiculoCor},
    {"Conservação", "CONSERVACAO", 30, &TDMVEICULO::cdsCadVeiculoConservacao},
    {"Documentação", "DOCUMENTACAO", 30, &TDMVEICULO::cdsCadVeiculoDocumentacao},
};

// Clamps the index, so the reference is valid whatever the box reports: -1 (nothing selected)
// gives the first entry, and anything past the end gives the last.
const Lista& chosen(int index) {
    return kListas[qBound(0, index, int(std::size(kListas)) - 1)];
}

}  // namespace

TfrmCadVeiculo::TfrmCadVeiculo(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmCadVeiculo>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    for (const Lista& l : kListas) ui->cbbLista->addItem(QString::fromUtf8(l.caption));
    ui::makeUpperCase(ui->edtNome);
    ui->edtCodigo->setReadOnly(true);
    ui::enterMovesFocus(this);
    ui::escCloses(this);
    model_ = new DataSetModel(&rows(),
                              {{QStringLiteral("id_item"), QString::fromUtf8("Código")},
                               {QStringLiteral("nome"), QStringLiteral("Nome")}},
                              this);
    ui::setUpGrid(ui->grdItens, model_);
    // The selection model exists once the grid has its model, hence after setUpGrid. An invalid
    // current index, as btnNovoClick sets, is skipped and leaves the boxes as they are.
    connect(ui->grdItens->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid()) grdItensRowChanged(current.row());
            });
    // Connected after the box is filled: the first addItem moves the index from -1 to 0, which
    // would otherwise run cbbListaChanged while model_ is still null.
    ui::onSignal(ui->cbbLista, &QComboBox::currentIndexChanged, this, [this](int) { cbbListaChanged(); });
    ui::onSignal(ui->btnGravar, &QPushButton::clicked, this, [this](bool) { btnGravarClick(); });
    ui::onSignal(ui->btnNovo, &QPushButton::clicked, this, [this](bool) { btnNovoClick(); });
    ui::onSignal(ui->btnExcluir, &QPushButton::clicked, this, [this](bool) { btnExcluirClick(); });
    ui::onSignal(ui->btnFechar, &QPushButton::clicked, this, [this](bool) { reject(); });
    // The first list is loaded by hand, because its index was set before the signal was connected.
    ui::guarded([this] { cbbListaChanged(); });
    ui->cbbLista->setFocus();
}

TfrmCadVeiculo::~TfrmCadVeiculo() = default;

CommandDataSet& TfrmCadVeiculo::rows() const {
    return *(TDMVEICULO::get().*chosen(ui->cbbLista->currentIndex()).rows);
}

QString TfrmCadVeiculo::lista() const {
    return QString::fromLatin1(chosen(ui->cbbLista->currentIndex()).code);
}

// The model is switched before the list is shown, so both work on the same dataset. The boxes are
// cleared last, since a row made current on the way fills them through grdItensRowChanged.
void TfrmCadVeiculo::cbbListaChanged() {
    ui->edtNome->setMaxLength(chosen(ui->cbbLista->currentIndex()).width);
    model_->setDataSet(&rows());
    showList(0);
    ui->edtCodigo->clear();
    ui->edtNome->clear();
}

void TfrmCadVeiculo::showList(int item) {
    registrylist::showList(ui->grdItens, rows(), item);
}

void TfrmCadVeiculo::grdItensRowChanged(int row) {
    CommandDataSet& itens = rows();
    // Also catches the -1 of an invalid index, which btnGravarClick passes on when the grid has no
    // current row.
    if (row < 0 || row >= itens.recordCount()) return;
    itens.setCurrentRow(row);
    ui->edtCodigo->setText(itens.text(QStringLiteral("id_item")));
    ui->edtNome->setText(itens.text(QStringLiteral("nome")).trimmed());
}

void TfrmCadVeiculo::btnNovoClick() {
    ui->edtCodigo->clear();
    ui->edtNome->clear();
    // With no current row left, clicking the row that was current counts as a change again and
    // refills the boxes.
    ui->grdItens->setCurrentIndex(QModelIndex());
    ui->grdItens->clearSelection();
    ui->edtNome->setFocus();
}

void TfrmCadVeiculo::btnGravarClick() {
    ui::checkRequired({{ui->edtNome->text(), QStringLiteral("Nome")}});
    const QString codigo = ui->edtCodigo->text();
    ProcedureCall& grava = *TDMVEICULO::get().proc_cad_veiculo_lista;
    grava.setParam(QStringLiteral("@aLista"), lista());
    // Null for a row started with btnNovoClick, otherwise the number of the row picked: "12" in
    // the code box is sent as 12.
    grava.setParam(QStringLiteral("@aItem"), codigo.isEmpty() ? QVariant() : QVariant(regional::toInt(codigo)));
    grava.setParam(QStringLiteral("@aNome"), ui->edtNome->text());
    const db::ResultSet gravado = grava.execute();
    // The first column of the first returned row is taken as the item to show; 0 when no row came
    // back.
    const int item = gravado.rows.isEmpty() ? 0 : gravado.rows[0][0].toInt();
    ui::messages().information(QString::fromUtf8("%1 gravado(a) !").arg(ui->cbbLista->currentText()));
    // item is captured by value because the callback may run after this method has returned. The
    // boxes are refilled explicitly, as no row change is signalled when the same row stays
    // current.
    ui::afterCommit([this, item] {
        showList(item);
        grdItensRowChanged(ui->grdItens->currentIndex().row());
    });
}

void TfrmCadVeiculo::btnExcluirClick() {
    const QString codigo = ui->edtCodigo->text();
    if (codigo.isEmpty()) throw AppError(QString::fromUtf8("Escolha na lista o item a excluir."));
    // Both texts go into one arg call, so a name that itself contains "%1" or "%2" is shown as
    // typed.
    if (!ui::messages().question(QString::fromUtf8("Confirma a exclusão de %1 %2 ?")
                                     .arg(ui->cbbLista->currentText().toLower(), ui->edtNome->text()),
                                 QString::fromUtf8("Excluir"), ui::QuestionIcon::Confirmation))
        return;
    ProcedureCall& exclui = *TDMVEICULO::get().proc_exclui_veiculo_lista;
    exclui.setParam(QStringLiteral("@aLista"), lista());
    exclui.setParam(QStringLiteral("@aItem"), regional::toInt(codigo));
    exclui.execute();
    ui::messages().information(QString::fromUtf8("%1 excluído(a) !").arg(ui->cbbLista->currentText()));
    ui::afterCommit([this] {
        showList(0);
        // Empties the code box, so the next save does not send the code just deleted.
        btnNovoClick();
    });
}
