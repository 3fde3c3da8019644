/*
 * Maintains the routes, each an origin, a destination and a value category chosen from combo
 * boxes. A grid row fills the boxes from the shared dataset, and the read-only code box tells a
 * change from a new route when saving. Changes go through stored procedures; afterwards both this
 * dialog's list and the separate route list in TDMBUSCA are read again, so the two stay in step.
 */
#include "registry/ufrmCadTrajeto.h"

#include <QComboBox>
#include <QItemSelectionModel>

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMCADASTRO.h"
#include "ui/AfterCommit.h"
#include "ui/ComboLists.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/RequiredFields.h"
#include "ui_ufrmCadTrajeto.h"

namespace {
// The dataset belongs to the data module and is the same one the grid's model reads, so moving its
// current row or reopening it affects both.
CommandDataSet& trajetos() {
    return *TDMCADASTRO::get().cdsCadTrajeto;
}
}  // namespace

TfrmCadTrajeto::TfrmCadTrajeto(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmCadTrajeto>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui->edtCodigo->setReadOnly(true);
    ui::enterMovesFocus(this);
    ui::escCloses(this);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    ui::setUpGrid(ui->grdTrajetos,
                  new DataSetModel(TDMCADASTRO::get().cdsCadTrajeto,
                                   {{QStringLiteral("id_trajeto"), QString::fromUtf8("Código"), 0, right},
                                    {QStringLiteral("trajeto"), QStringLiteral("Trajeto")},
                                    {QStringLiteral("Descricao"), QStringLiteral("Categoria")},
                                    {QStringLiteral("valorDia"), QStringLiteral("Dia"), 0, right, true},
                                    {QStringLiteral("valorNoite"), QStringLiteral("Noite"), 0, right, true}},
                                   this));
    // Connected after setUpGrid, since the selection model exists only once the grid has its
    // model.
    connect(ui->grdTrajetos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid()) grdTrajetosRowChanged(current.row());
            });
    // Connected before the lists are filled, so the route name follows each later change of either
    // box, whether made by the user or by chooseKey.
    for (QComboBox* box : {ui->cbbOrigem, ui->cbbDestino})
        connect(box, &QComboBox::currentIndexChanged, this, [this](int) { showName(); });
    ui::onSignal(ui->btnGravar, &QPushButton::clicked, this, [this](bool) { btnGravarClick(); });
    ui::onSignal(ui->btnNovo, &QPushButton::clicked, this, [this](bool) { btnNovoClick(); });
    ui::onSignal(ui->btnExcluir, &QPushButton::clicked, this, [this](bool) { btnExcluirClick(); });
    ui::onSignal(ui->btnFechar, &QPushButton::clicked, this, [this](bool) { reject(); });
    ui::guarded([this] {
        // Read again: a neighbourhood or category registered since start-up is offered too.
        CommandDataSet& bairros = *TDMCADASTRO::get().cdsBairroTrajeto;
        bairros.close();
        bairros.open();
        ui::fillKeyedList(ui->cbbOrigem, bairros, true);
        ui::fillKeyedList(ui->cbbDestino, bairros, true);
        CommandDataSet& categorias = *TDMCADASTRO::get().cdsCategoriaValor;
        categorias.close();
        categorias.open();
        ui::fillKeyedList(ui->cbbCategoria, categorias, true);
        // Comes after the combo boxes are filled, because showing a row picks entries in them by
        // key.
        showList(0);
    });
    ui->cbbOrigem->setFocus();
}

TfrmCadTrajeto::~TfrmCadTrajeto() = default;

void TfrmCadTrajeto::showName() {
    // Index 0 counts as no choice, as does -1 for an empty box. With CENTRO and LAPA chosen the
    // label reads "CENTRO/LAPA"; with just one of them it is blank.
    const bool ambos = ui->cbbOrigem->currentIndex() > 0 && ui->cbbDestino->currentIndex() > 0;
    ui->lblTrajeto->setText(ambos ? ui->cbbOrigem->currentText() + "/" + ui->cbbDestino->currentText() : QString());
}

void TfrmCadTrajeto::showList(int trajeto) {
    trajetos().close();
    trajetos().open();
    // Looks for the number in the first column and makes its row current; 0 skips the search. With
    // rows numbered 5, 12 and 9, asking for 12 selects row 1. A number that is not there selects
    // nothing.
    for (int row = 0; trajeto && row < trajetos().recordCount(); ++row)
        if (trajetos().valueAt(row, 0).toInt() == trajeto)
            ui->grdTrajetos->setCurrentIndex(ui->grdTrajetos->model()->index(row, 0));
}

void TfrmCadTrajeto::grdTrajetosRowChanged(int row) {
    // Row -1, from an invalid index, ends here, so btnGravarClick may call this even if the saved
    // route was not found.
    if (row < 0 || row >= trajetos().recordCount()) return;
    // The named reads that follow take their values from the dataset's current row, so it is moved
    // first.
    trajetos().setCurrentRow(row);
    ui->edtCodigo->setText(trajetos().text(QStringLiteral("id_trajeto")));
    // The boxes are set by neighbourhood key, not by name; each change of index also runs
    // showName, so the label needs no call here.
    ui::chooseKey(ui->cbbOrigem, trajetos().value(QStringLiteral("id_bairro_origem")));
    ui::chooseKey(ui->cbbDestino, trajetos().value(QStringLiteral("id_bairro_destino")));
    ui::chooseKey(ui->cbbCategoria, trajetos().value(QStringLiteral("id_categoria_Valor")));
}

void TfrmCadTrajeto::btnNovoClick() {
    // The empty code is what makes the next save a new route and makes btnExcluirClick refuse.
    ui->edtCodigo->clear();
    for (QComboBox* box : {ui->cbbOrigem, ui->cbbDestino, ui->cbbCategoria}) ui::chooseKey(box, {});
    // This removes the highlight but leaves the grid's current index in place, so a current row
    // alone does not mean that a route is chosen.
    ui->grdTrajetos->clearSelection();
    ui->cbbOrigem->setFocus();
}

void TfrmCadTrajeto::btnGravarClick() {
    // A box without a key yields an empty string, whatever text it shows, so checkRequired treats
    // it as not filled in.
    const auto chosen = [](const QComboBox* box) { return ui::chosenKey(box).isNull() ? QString() : box->currentText(); };
    ui::checkRequired({{chosen(ui->cbbOrigem), QStringLiteral("Origem")},
                       {chosen(ui->cbbDestino), QStringLiteral("Destino")},
                       {chosen(ui->cbbCategoria), QStringLiteral("Categoria de valor")}});
    const QString codigo = ui->edtCodigo->text();
    ProcedureCall& grava = *TDMCADASTRO::get().proc_cad_trajeto;
    // An empty code is sent as null, for a new route; "12" is sent as 12 and changes route 12.
    grava.setParam(QStringLiteral("@aTrajeto"), codigo.isEmpty() ? QVariant() : QVariant(regional::toInt(codigo)));
    grava.setParam(QStringLiteral("@aOrigem"), ui::chosenKey(ui->cbbOrigem));
    grava.setParam(QStringLiteral("@aDestino"), ui::chosenKey(ui->cbbDestino));
    grava.setParam(QStringLiteral("@aCategoria"), ui::chosenKey(ui->cbbCategoria));
    const db::ResultSet gravado = grava.execute();
    // The first cell of the answer is the route's number. Without a row it becomes 0, and showList
    // then selects nothing.
    const int trajeto = gravado.rows.isEmpty() ? 0 : gravado.rows[0][0].toInt();
    ui::messages().information(QStringLiteral("Trajeto gravado !"));
    // The number is captured by value because the step may run after this method's locals are
    // gone.
    ui::afterCommit([this, trajeto] {
        showList(trajeto);
        reloadOrderPanelRoutes();
        // Fills the boxes even when the current row has not changed, a case in which the selection
        // signal would not come.
        grdTrajetosRowChanged(ui->grdTrajetos->currentIndex().row());
    });
}

// The route picked in the list goes; the server refuses one that orders name, saying how many.
void TfrmCadTrajeto::btnExcluirClick() {
    const int row = ui->grdTrajetos->currentIndex().row();
    // Both tests are needed: after btnNovoClick the code is empty while a row may still be
    // current, and the name asked about below is read from that row.
    if (ui->edtCodigo->text().isEmpty() || row < 0 || row >= trajetos().recordCount())
        throw AppError(QString::fromUtf8("Escolha na lista o trajeto a excluir."));
    const int trajeto = regional::toInt(ui->edtCodigo->text());
    // textAt takes the row explicitly, so the dataset's current row is not moved just to word the
    // question.
    const QString nome = trajetos().textAt(row, trajetos().columnIndex(QStringLiteral("trajeto"))).trimmed();
    if (!ui::messages().question(QString::fromUtf8("Confirma a exclusão do trajeto %1 ?").arg(nome),
                                 QString::fromUtf8("Exclusão"), ui::QuestionIcon::Confirmation))
        return;
    ProcedureCall& exclui = *TDMCADASTRO::get().proc_exclui_trajeto;
    exclui.setParam(QStringLiteral("@aTrajeto"), trajeto);
    exclui.execute();
    ui::messages().information(QString::fromUtf8("Trajeto excluído !"));
    ui::afterCommit([this] {
        showList(0);
        reloadOrderPanelRoutes();
        // Clears the deleted route's number, which the next save would otherwise send as a change.
        btnNovoClick();
    });
}

// The route list the order panel resolves against, read again: its fares are today's at once,
// and a main window made from now on lists the routes as they are.
void TfrmCadTrajeto::reloadOrderPanelRoutes() {
    TDMBUSCA::get().cdsListatrajeto->close();
    TDMBUSCA::get().cdsListatrajeto->open();
}
