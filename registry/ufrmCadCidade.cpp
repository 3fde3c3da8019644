/*
 * Lists the cities with their state and saves one through a procedure call. Grid and data set
 * share row numbers, so a picked row is made current in the data set and copied to the boxes. The
 * read-only code box carries the key from there to the save, and btnNovoClick empties it so that
 * the next save adds a city.
 */
#include "registry/ufrmCadCidade.h"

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
#include "ui_ufrmCadCidade.h"

TfrmCadCidade::TfrmCadCidade(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmCadCidade>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui::makeUpperCase(ui->edtCidade);
    ui::makeUpperCase(ui->edtUF);
    ui->edtCodigo->setReadOnly(true);
    ui::enterMovesFocus(this);
    ui::escCloses(this);
    ui::setUpGrid(ui->grdCidades,
                  new DataSetModel(TDMCADASTRO::get().cdsCadCidade,
                                   {{QStringLiteral("id_cidade"), QString::fromUtf8("Código")},
                                    {QStringLiteral("cidade"), QStringLiteral("Cidade")},
                                    {QStringLiteral("Uf"), QStringLiteral("UF")}},
                                   this));
    // Comes after setUpGrid, since the view has no selection model to listen to until its model is
    // set.
    connect(ui->grdCidades->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid()) grdCidadesRowChanged(current.row());
            });
    ui::onSignal(ui->btnGravar, &QPushButton::clicked, this, [this](bool) { btnGravarClick(); });
    ui::onSignal(ui->btnNovo, &QPushButton::clicked, this, [this](bool) { btnNovoClick(); });
    ui::onSignal(ui->btnFechar, &QPushButton::clicked, this, [this](bool) { reject(); });
    ui::guarded([this] { showList(0); });
    ui->edtCidade->setFocus();
}

TfrmCadCidade::~TfrmCadCidade() = default;

void TfrmCadCidade::showList(int cidade) {
    registrylist::showList(ui->grdCidades, *TDMCADASTRO::get().cdsCadCidade, cidade);
}

void TfrmCadCidade::grdCidadesRowChanged(int row) {
    CommandDataSet& cidades = *TDMCADASTRO::get().cdsCadCidade;
    // A save that leaves no current row passes -1 here, and the boxes keep what was typed.
    if (row < 0 || row >= cidades.recordCount()) return;
    // text() reads from the current row, so the data set is moved before the boxes are filled.
    cidades.setCurrentRow(row);
    ui->edtCodigo->setText(cidades.text(QStringLiteral("id_cidade")));
    ui->edtCidade->setText(cidades.text(QStringLiteral("cidade")).trimmed());
    ui->edtUF->setText(cidades.text(QStringLiteral("Uf")).trimmed());
}

void TfrmCadCidade::btnNovoClick() {
    for (QLineEdit* box : {ui->edtCodigo, ui->edtCidade, ui->edtUF}) box->clear();
    // The current index is dropped along with the selection, so picking the same city again is a
    // row change and refills the boxes.
    ui->grdCidades->setCurrentIndex(QModelIndex());
    ui->grdCidades->clearSelection();
    ui->edtCidade->setFocus();
}

void TfrmCadCidade::btnGravarClick() {
    ui::checkRequired(
        {{ui->edtCidade->text(), QStringLiteral("Cidade")}, {ui->edtUF->text(), QStringLiteral("UF")}});
    const QString codigo = ui->edtCodigo->text();
    ProcedureCall& grava = *TDMCADASTRO::get().proc_cad_cidade;
    // Code "12" is sent as 12 to change that city; an empty box is sent as null for a new one.
    grava.setParam(QStringLiteral("@aCidade"),
                   codigo.isEmpty() ? QVariant() : QVariant(regional::toInt(codigo)));
    grava.setParam(QStringLiteral("@aNome"), ui->edtCidade->text());
    grava.setParam(QStringLiteral("@aUF"), ui->edtUF->text());
    const db::ResultSet gravada = grava.execute();
    const int cidade = gravada.rows.isEmpty() ? 0 : gravada.rows[0][0].toInt();
    ui::messages().information(QStringLiteral("Cidade gravada !"));
    // Rereads the list with the returned key, or 0 if no row came back, then fills the boxes from
    // the row that is current.
    ui::afterCommit([this, cidade] {
        showList(cidade);
        grdCidadesRowChanged(ui->grdCidades->currentIndex().row());
    });
}
