/*
 * Lets the user search, add, change and delete streets and keep the old names filed under each
 * one. Both grids show datasets of the shared TDMCADASTRO module: a row picked in the street grid
 * fills the boxes, and the code in edtCodigo then selects what the old-names grid loads. Two
 * pieces of state separate a new record from a stored one, the text of edtCodigo for the street
 * and antiga_ for the old name. Writing goes through stored procedures, and the lists are read
 * again inside ui::afterCommit.
 */
#include "registry/ufrmCadLogradouro.h"

#include <QItemSelectionModel>

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "data/modules/UDMCADASTRO.h"
#include "ui/AfterCommit.h"
#include "ui/ComboLists.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/RequiredFields.h"
#include "ui_ufrmCadLogradouro.h"

namespace {

// The datasets belong to the shared module and may still be open from an earlier use, so closing
// first makes the open read the rows afresh.
void reopen(CommandDataSet& ds) {
    ds.close();
    ds.open();
}

QString trimmedText(const DataSet& ds, const char* column) {
    return ds.text(QString::fromLatin1(column)).trimmed();
}

// Runs a handler guarded whenever the grid's current row moves.
template <typename Handler>
void onRowChanged(QTableView* grid, QObject* receiver, Handler handler) {
    // A view gets its selection model together with its model, so this must run after the grid has
    // been set up; before that there is nothing to connect to.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, receiver,
                     [handler](const QModelIndex& current, const QModelIndex&) {
                         // Dropping the current row, as the clear methods do, reports an invalid
                         // index. It is ignored here, so emptying the boxes does not start a
                         // refill.
                         if (current.isValid()) ui::guarded([&] { handler(current.row()); });
                     });
}

}  // namespace

TfrmCadLogradouro::TfrmCadLogradouro(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmCadLogradouro>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // edtCep is left as typed, and edtCodigo is absent because nobody types in it.
    for (QLineEdit* box : {ui->edtTipo, ui->edtNome, ui->edtBairroFim, ui->edtReferencia, ui->edtLocaliza,
                           ui->edtAntiga, ui->edtSetor})
        ui::makeUpperCase(box);
    // The code is the key that saving and deleting act on, so it may come only from a picked row,
    // never from typing.
    ui->edtCodigo->setReadOnly(true);
    ui::enterMovesFocus(this);
    ui::escCloses(this);
    TDMCADASTRO& dm = TDMCADASTRO::get();
    ui::setUpGrid(ui->grdLogradouros,
                  new DataSetModel(dm.cdsCadLogradouro,
                                   {{QStringLiteral("ID_LOGRADOURO"), QString::fromUtf8("Código")},
                                    {QStringLiteral("LOGRADOURO"), QStringLiteral("Tipo")},
                                    {QStringLiteral("NOME_LOGRADOURO"), QStringLiteral("Nome")},
                                    {QStringLiteral("BAIRRO_INICIO"), QStringLiteral("Bairro")},
                                    {QStringLiteral("CIDADE"), QStringLiteral("Cidade")},
                                    {QStringLiteral("UF"), QStringLiteral("UF")},
                                    {QStringLiteral("CEP"), QStringLiteral("CEP")}},
                                   this));
    ui::setUpGrid(ui->grdAntigas, new DataSetModel(dm.cdsRuaAntigaLogradouro,
                                                   {{QStringLiteral("ANTIGA"), QStringLiteral("Antiga")},
                                                    {QStringLiteral("SETOR"), QStringLiteral("Setor")}},
                                                   this));
    onRowChanged(ui->grdLogradouros, this, [this](int row) { grdLogradourosRowChanged(row); });
    onRowChanged(ui->grdAntigas, this, [this](int row) { grdAntigasRowChanged(row); });
    ui::onSignal(ui->cbbCidade, &QComboBox::currentIndexChanged, this, [this](int) { cbbCidadeChange(); });
    // textChanged also fires when the program empties the box, which btnGravarClick relies on to
    // lift the filter.
    ui::onSignal(ui->edtLocaliza, &QLineEdit::textChanged, this,
                 [this](const QString&) { edtLocalizaChange(); });
    ui::onSignal(ui->btnGravar, &QPushButton::clicked, this, [this](bool) { btnGravarClick(); });
    ui::onSignal(ui->btnNovo, &QPushButton::clicked, this, [this](bool) { btnNovoClick(); });
    ui::onSignal(ui->btnExcluir, &QPushButton::clicked, this, [this](bool) { btnExcluirClick(); });
    ui::onSignal(ui->btnFechar, &QPushButton::clicked, this, [this](bool) { reject(); });
    ui::onSignal(ui->btnGravarAntiga, &QPushButton::clicked, this, [this](bool) { btnGravarAntigaClick(); });
    ui::onSignal(ui->btnLimparAntiga, &QPushButton::clicked, this, [this](bool) { btnLimparAntigaClick(); });
    ui::onSignal(ui->btnExcluirAntiga, &QPushButton::clicked, this,
                 [this](bool) { btnExcluirAntigaClick(); });
    ui::guarded([this] { FormCreate(); });
}

TfrmCadLogradouro::~TfrmCadLogradouro() = default;

// The two pick lists are filled before any street can be shown, because choosing a key needs its
// entry to be there already.
void TfrmCadLogradouro::FormCreate() {
    TDMCADASTRO& dm = TDMCADASTRO::get();
    reopen(*dm.cdsCadBairroLista);
    ui::fillKeyedList(ui->cbbBairro, *dm.cdsCadBairroLista, true);
    reopen(*dm.cdsCadCidade);
    ui::fillKeyedList(ui->cbbCidade, *dm.cdsCadCidade, true);
    // The filter sits on the shared dataset and can outlast a closed window, while the search box
    // starts out empty; clearing it makes the two agree.
    dm.cdsCadLogradouro->clearFilter();
    showList(0);
    clearStreetBoxes();
    ui->edtTipo->setFocus();
}

// Making a row current fires the row handler, which fills the boxes. With 0, or a key that is not
// in the list, no row is selected here and the boxes keep what they hold.
void TfrmCadLogradouro::showList(int logradouro) {
    CommandDataSet& ruas = *TDMCADASTRO::get().cdsCadLogradouro;
    reopen(ruas);
    const int key = ruas.columnIndex(QStringLiteral("ID_LOGRADOURO"));
    // The key is compared row by row: showList(57) with 57 in the fourth row makes row index 3
    // current. A zero key ends the loop before its first pass.
    for (int row = 0; logradouro && row < ruas.recordCount(); ++row)
        if (ruas.valueAt(row, key).toInt() == logradouro)
            ui->grdLogradouros->setCurrentIndex(ui->grdLogradouros->model()->index(row, 0));
}

void TfrmCadLogradouro::grdLogradourosRowChanged(int row) {
    CommandDataSet& ruas = *TDMCADASTRO::get().cdsCadLogradouro;
    // btnGravarClick calls this directly with the grid's current row, which is -1 when there is
    // none.
    if (row < 0 || row >= ruas.recordCount()) return;
    ruas.setCurrentRow(row);
    // The code box must be filled before showOldNames runs at the end, since that method reads the
    // street's key from it.
    ui->edtCodigo->setText(ruas.text(QStringLiteral("ID_LOGRADOURO")));
    ui->edtTipo->setText(trimmedText(ruas, "LOGRADOURO"));
    ui->edtNome->setText(trimmedText(ruas, "NOME_LOGRADOURO"));
    ui->edtBairroFim->setText(trimmedText(ruas, "BAIRRO_FIM"));
    ui->edtReferencia->setText(trimmedText(ruas, "REFERENCIA"));
    ui->edtCep->setText(trimmedText(ruas, "CEP"));
    ui::chooseKey(ui->cbbBairro, ruas.value(QStringLiteral("ID_BAIRRO")));
    // Choosing the city also sets the state box, through cbbCidadeChange.
    ui::chooseKey(ui->cbbCidade, ruas.value(QStringLiteral("id_cidade")));
    showOldNames();
}

// Finds the state by column position: column 0 of cdsCadCidade is the key and column 2 the state,
// so the query's column order matters. With no city chosen uf stays empty and the box is blanked.
void TfrmCadLogradouro::cbbCidadeChange() {
    const QVariant cidade = ui::chosenKey(ui->cbbCidade);
    CommandDataSet& cidades = *TDMCADASTRO::get().cdsCadCidade;
    QString uf;
    for (int row = 0; !cidade.isNull() && row < cidades.recordCount(); ++row)
        if (cidades.valueAt(row, 0).toLongLong() == cidade.toLongLong())
            uf = cidades.textAt(row, 2).trimmed();
    ui->edtUF->setText(uf);
}

void TfrmCadLogradouro::edtLocalizaChange() {
    CommandDataSet& ruas = *TDMCADASTRO::get().cdsCadLogradouro;
    if (ui->edtLocaliza->text().isEmpty())
        ruas.clearFilter();
    else
        ruas.setFilter(QStringLiteral("NOME_LOGRADOURO"), ui->edtLocaliza->text());
}

// Zero stands for a street not yet recorded, so callers can test the result as a condition.
int TfrmCadLogradouro::chosenStreet() const {
    return ui->edtCodigo->text().isEmpty() ? 0 : regional::toInt(ui->edtCodigo->text());
}

// The state box is not in the list because it follows the city. The code is emptied before
// showOldNames, which then asks for key 0 and leaves the lower grid without rows.
void TfrmCadLogradouro::clearStreetBoxes() {
    for (QLineEdit* box :
         {ui->edtCodigo, ui->edtTipo, ui->edtNome, ui->edtBairroFim, ui->edtReferencia, ui->edtCep})
        box->clear();
    ui::chooseKey(ui->cbbBairro, {});
    ui::chooseKey(ui->cbbCidade, {});
    // The row signal fires only on a change, so the current row is dropped to let a click on the
    // same street fill the boxes again.
    ui->grdLogradouros->setCurrentIndex(QModelIndex());
    ui->grdLogradouros->clearSelection();
    showOldNames();
}

// Nothing is written here; the empty code box is what makes the next save record a new street.
void TfrmCadLogradouro::btnNovoClick() {
    clearStreetBoxes();
    ui->edtTipo->setFocus();
}

void TfrmCadLogradouro::btnGravarClick() {
    // A list counts as filled only when an entry with a key is chosen, whatever text it displays.
    const auto combo = [](const QComboBox* box) {
        return ui::chosenKey(box).isNull() ? QString() : box->currentText();
    };
    ui::checkRequired({{ui->edtTipo->text(), QStringLiteral("Tipo")},
                       {ui->edtNome->text(), QStringLiteral("Nome")},
                       {combo(ui->cbbBairro), QStringLiteral("Bairro")},
                       {combo(ui->cbbCidade), QStringLiteral("Cidade")}});
    const int codigo = chosenStreet();
    ProcedureCall& grava = *TDMCADASTRO::get().proc_cad_logradouro;
    // A null key asks the procedure for a new street, while a code such as 57 rewrites that one.
    grava.setParam(QStringLiteral("@aLogradouro"), codigo ? QVariant(codigo) : QVariant());
    grava.setParam(QStringLiteral("@aTipo"), ui->edtTipo->text());
    grava.setParam(QStringLiteral("@aNome"), ui->edtNome->text());
    grava.setParam(QStringLiteral("@aBairro"), ui::chosenKey(ui->cbbBairro));
    grava.setParam(QStringLiteral("@aBairroFim"), ui->edtBairroFim->text());
    grava.setParam(QStringLiteral("@aReferencia"), ui->edtReferencia->text());
    grava.setParam(QStringLiteral("@aCidade"), ui::chosenKey(ui->cbbCidade));
    grava.setParam(QStringLiteral("@aCep"), ui->edtCep->text());
    const db::ResultSet gravado = grava.execute();
    // The first column of the first row is taken as the key of the recorded street, which a new
    // street has only now; 0 if no row comes back.
    const int logradouro = gravado.rows.isEmpty() ? 0 : gravado.rows[0][0].toInt();
    ui::messages().information(QStringLiteral("Logradouro gravado !"));
    ui::afterCommit([this, logradouro] {
        // The filter goes first, or a street whose new name no longer matches the search could be
        // left out of the list showList looks through.
        ui->edtLocaliza->clear();
        showList(logradouro);
        // Called outright because the row signal comes only when the current row changes; the
        // boxes then show the values as stored.
        grdLogradourosRowChanged(ui->grdLogradouros->currentIndex().row());
    });
}

void TfrmCadLogradouro::btnExcluirClick() {
    const int codigo = chosenStreet();
    if (!codigo) throw AppError(QString::fromUtf8("Escolha na lista o logradouro a excluir."));
    if (!ui::messages().question(QString::fromUtf8("Confirma a exclusão do logradouro %1 %2 ?")
                                     .arg(ui->edtTipo->text(), ui->edtNome->text()),
                                 QString::fromUtf8("Excluir"), ui::QuestionIcon::Confirmation))
        return;
    ProcedureCall& exclui = *TDMCADASTRO::get().proc_exclui_logradouro;
    exclui.setParam(QStringLiteral("@aLogradouro"), codigo);
    exclui.execute();
    ui::messages().information(QString::fromUtf8("Logradouro excluído !"));
    // The boxes are emptied as well, so the deleted street's code cannot be passed to a later
    // save.
    ui::afterCommit([this] {
        showList(0);
        clearStreetBoxes();
        ui->edtTipo->setFocus();
    });
}

// The old-name boxes are reset first, so antiga_ never points to a name of the street shown
// before. The key is set while the dataset is closed, ready for the query that the open runs.
void TfrmCadLogradouro::showOldNames() {
    clearOldNameBoxes();
    CommandDataSet& antigas = *TDMCADASTRO::get().cdsRuaAntigaLogradouro;
    antigas.close();
    antigas.setParam(0, chosenStreet());  // no street yet: no row has key 0
    antigas.open();
}

void TfrmCadLogradouro::grdAntigasRowChanged(int row) {
    CommandDataSet& antigas = *TDMCADASTRO::get().cdsRuaAntigaLogradouro;
    if (row < 0 || row >= antigas.recordCount()) return;
    antigas.setCurrentRow(row);
    // From here on a save rewrites this old name instead of adding one.
    antiga_ = antigas.value(QStringLiteral("ID_RUA_ANTIGA"));
    ui->edtAntiga->setText(trimmedText(antigas, "ANTIGA"));
    ui->edtSetor->setText(trimmedText(antigas, "SETOR"));
}

// A null antiga_ makes the next save add a name. The street itself stays chosen.
void TfrmCadLogradouro::clearOldNameBoxes() {
    antiga_ = QVariant();
    ui->edtAntiga->clear();
    ui->edtSetor->clear();
    ui->grdAntigas->setCurrentIndex(QModelIndex());
    ui->grdAntigas->clearSelection();
}

void TfrmCadLogradouro::btnLimparAntigaClick() {
    clearOldNameBoxes();
    ui->edtAntiga->setFocus();
}

void TfrmCadLogradouro::btnGravarAntigaClick() {
    const int logradouro = chosenStreet();
    // An old name is stored under its street's key, which a new street has only after its own
    // save.
    if (!logradouro) throw AppError(QString::fromUtf8("Grave o logradouro antes de suas antigas."));
    ui::checkRequired({{ui->edtAntiga->text(), QStringLiteral("Antiga")}});
    ProcedureCall& grava = *TDMCADASTRO::get().proc_cad_rua_antiga;
    grava.setParam(QStringLiteral("@aRuaAntiga"), antiga_);
    grava.setParam(QStringLiteral("@aLogradouro"), logradouro);
    grava.setParam(QStringLiteral("@aAntiga"), ui->edtAntiga->text());
    grava.setParam(QStringLiteral("@aSetor"), ui->edtSetor->text());
    grava.execute();
    ui::messages().information(QStringLiteral("Antiga gravada !"));
    ui::afterCommit([this] {
        // Reading the list again also empties the boxes, so the next old name can be typed
        // straight away.
        showOldNames();
        ui->edtAntiga->setFocus();
    });
}

void TfrmCadLogradouro::btnExcluirAntigaClick() {
    if (antiga_.isNull()) throw AppError(QString::fromUtf8("Escolha na lista a antiga a excluir."));
    if (!ui::messages().question(
            QString::fromUtf8("Confirma a exclusão da antiga %1 ?").arg(ui->edtAntiga->text()),
            QString::fromUtf8("Excluir"), ui::QuestionIcon::Confirmation))
        return;
    ProcedureCall& exclui = *TDMCADASTRO::get().proc_exclui_rua_antiga;
    exclui.setParam(QStringLiteral("@aRuaAntiga"), antiga_);
    exclui.execute();
    ui::messages().information(QString::fromUtf8("Antiga excluída !"));
    // showOldNames resets antiga_, so the deleted key is not used a second time.
    ui::afterCommit([this] { showOldNames(); });
}
