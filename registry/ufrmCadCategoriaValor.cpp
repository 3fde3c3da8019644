/*
 * Keeps the day and night fares of the fare categories and raises them by a percentage. The code
 * in the read-only box ties the parts together: picking a row fills it, and saving, deleting,
 * previewing and raising send it, with null standing for all categories in a raise. Applying a
 * raise runs the preview again first, and the date typed decides between raising now and
 * scheduling. The data sets are held by TDMCADASTRO, and the lists are read again through
 * ui::afterCommit once a procedure has run.
 */
#include "registry/ufrmCadCategoriaValor.h"

#include <QItemSelectionModel>

#include "data/Clock.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/DateTexts.h"
#include "data/Errors.h"
#include "data/FareRaises.h"
#include "data/Regional.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMCADASTRO.h"
#include "registry/CourierRules.h"
#include "ui/AfterCommit.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/RequiredFields.h"
#include "ui_ufrmCadCategoriaValor.h"

namespace {
// Shorthand for the data set the upper grid shows; its current row is the one the column readers
// below take their values from.
CommandDataSet& categorias() {
    return *TDMCADASTRO::get().cdsCategoriaValor;
}
}  // namespace

TfrmCadCategoriaValor::TfrmCadCategoriaValor(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmCadCategoriaValor>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui::makeUpperCase(ui->edtDescricao);
    ui->edtCodigo->setReadOnly(true);
    ui::enterMovesFocus(this);
    ui::escCloses(this);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    ui::setUpGrid(ui->grdCategorias,
                  new DataSetModel(TDMCADASTRO::get().cdsCategoriaValor,
                                   {{QStringLiteral("id_categoria_valor"), QString::fromUtf8("Código"), 0, right},
                                    {QStringLiteral("Descricao"), QString::fromUtf8("Descrição")},
                                    {QStringLiteral("valorDia"), QStringLiteral("Dia"), 0, right, true},
                                    {QStringLiteral("valorNoite"), QStringLiteral("Noite"), 0, right, true}},
                                   this));
    ui::setUpGrid(ui->grdPrevia,
                  new DataSetModel(TDMCADASTRO::get().cdsPreviaReajuste,
                                   {{QStringLiteral("DESCRICAO"), QStringLiteral("Categoria")},
                                    {QStringLiteral("VALORDIA"), QStringLiteral("Dia hoje"), 0, right, true},
                                    {QStringLiteral("NOVO_VALORDIA"), QStringLiteral("Dia novo"), 0, right, true},
                                    {QStringLiteral("VALORNOITE"), QStringLiteral("Noite hoje"), 0, right, true},
                                    {QStringLiteral("NOVO_VALORNOITE"), QStringLiteral("Noite nova"), 0, right,
                                     true}},
                                   this));
    ui::setUpGrid(ui->grdAgendados,
                  new DataSetModel(TDMCADASTRO::get().cdsReajustesAgendados,
                                   {{QStringLiteral("DT_VIGENCIA"), QStringLiteral("Vale em")},
                                    {QStringLiteral("CATEGORIA"), QStringLiteral("Categoria")},
                                    {QStringLiteral("PERCENTUAL"), QStringLiteral("%"), 0, right},
                                    {QStringLiteral("AGENDADO_POR"), QStringLiteral("Agendado por")},
                                    {QStringLiteral("DT_AGENDAMENTO"), QStringLiteral("Em")}},
                                   this));
    // Connected after setUpGrid, because the selection model exists from the moment the view has
    // its model. Invalid indexes are dropped, so losing the current row does not touch the boxes.
    connect(ui->grdCategorias->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid()) grdCategoriasRowChanged(current.row());
            });
    ui::onSignal(ui->btnGravar, &QPushButton::clicked, this, [this](bool) { btnGravarClick(); });
    ui::onSignal(ui->btnNovo, &QPushButton::clicked, this, [this](bool) { btnNovoClick(); });
    ui::onSignal(ui->btnExcluir, &QPushButton::clicked, this, [this](bool) { btnExcluirClick(); });
    ui::onSignal(ui->btnPrevia, &QPushButton::clicked, this, [this](bool) { btnPreviaClick(); });
    ui::onSignal(ui->btnAplicar, &QPushButton::clicked, this, [this](bool) { btnAplicarClick(); });
    ui::onSignal(ui->btnCancelarAgendado, &QPushButton::clicked, this,
                 [this](bool) { btnCancelarAgendadoClick(); });
    ui::onSignal(ui->btnFechar, &QPushButton::clicked, this, [this](bool) { reject(); });
    ui->edtDesde->setText(courierregistry::dateText(appclock::today()));
    // The preview data set belongs to TDMCADASTRO and not to this dialog, so rows left by an
    // earlier opening are closed before the grid shows them.
    TDMCADASTRO::get().cdsPreviaReajuste->close();
    ui::guarded([this] {
        showList(0);
        showScheduled();
    });
    ui->edtDescricao->setFocus();
}

TfrmCadCategoriaValor::~TfrmCadCategoriaValor() = default;

// The list read again, the row of that category made current (none for 0).
void TfrmCadCategoriaValor::showList(int categoria) {
    // Closing and opening makes the data set read its rows again, so fares changed by a procedure
    // show up.
    categorias().close();
    categorias().open();
    // Key 0 skips the search altogether. Otherwise column 0 of the data set has to be the key:
    // with keys 3, 12 and 20 and categoria 12, row 1 becomes current, and through
    // currentRowChanged its values reach the boxes.
    for (int row = 0; categoria && row < categorias().recordCount(); ++row)
        if (categorias().valueAt(row, 0).toInt() == categoria)
            ui->grdCategorias->setCurrentIndex(ui->grdCategorias->model()->index(row, 0));
}

void TfrmCadCategoriaValor::grdCategoriasRowChanged(int row) {
    // Callers pass currentIndex().row() unchecked, which is -1 when nothing is current; the boxes
    // then stay as they are.
    if (row < 0 || row >= categorias().recordCount()) return;
    categorias().setCurrentRow(row);
    ui->edtCodigo->setText(categorias().text(QStringLiteral("id_categoria_valor")));
    ui->edtDescricao->setText(categorias().text(QStringLiteral("Descricao")).trimmed());
    ui->edtValorDia->setText(regional::moneyText(categorias().money(QStringLiteral("valorDia"))));
    // A missing night fare shows as an empty box, not as a zero amount. btnGravarClick turns the
    // empty box back into null, so saving an untouched row does not invent a night fare.
    const bool semNoite = categorias().value(QStringLiteral("valorNoite")).isNull();
    ui->edtValorNoite->setText(semNoite ? QString()
                                        : regional::moneyText(categorias().money(QStringLiteral("valorNoite"))));
}

// Emptying the code box is what makes the next save a new category, since btnGravarClick sends
// null for an empty code.
void TfrmCadCategoriaValor::btnNovoClick() {
    for (QLineEdit* box : {ui->edtCodigo, ui->edtDescricao, ui->edtValorDia, ui->edtValorNoite}) box->clear();
    ui->grdCategorias->clearSelection();
    ui->edtDescricao->setFocus();
}

// Description and day fare are required, the night fare is optional. The code box chooses between
// changing a record and adding one, and the key that comes back is used to show the saved row
// again.
void TfrmCadCategoriaValor::btnGravarClick() {
    ui::checkRequired({{ui->edtDescricao->text(), QString::fromUtf8("Descrição")},
                       {ui->edtValorDia->text(), QStringLiteral("Valor dia")}});
    const QString noite = ui->edtValorNoite->text();
    const QString codigo = ui->edtCodigo->text();
    ProcedureCall& grava = *TDMCADASTRO::get().proc_cad_categoria_valor;
    grava.setParam(QStringLiteral("@aCategoria"), codigo.isEmpty() ? QVariant() : QVariant(regional::toInt(codigo)));
    grava.setParam(QStringLiteral("@aDescricao"), ui->edtDescricao->text());
    grava.setParam(QStringLiteral("@aValorDia"), QVariant::fromValue(regional::toMoney(ui->edtValorDia->text())));
    // Blank or only spaces means no night fare and goes as null; a typed 0 is still parsed and
    // sent as an amount.
    grava.setParam(QStringLiteral("@aValorNoite"),
                   noite.trimmed().isEmpty() ? QVariant() : QVariant::fromValue(regional::toMoney(noite)));
    const db::ResultSet gravada = grava.execute();
    // With no row returned the key falls back to 0, and showList then reads the list without
    // choosing a row.
    const int categoria = gravada.rows.isEmpty() ? 0 : gravada.rows[0][0].toInt();
    ui::messages().information(QStringLiteral("Categoria gravada !"));
    // The key is captured by value, since this method's locals may be gone when the reload runs.
    // The row handler is called directly as well, so the boxes are filled even if the grid reports
    // no row change.
    ui::afterCommit([this, categoria] {
        showList(categoria);
        grdCategoriasRowChanged(ui->grdCategorias->currentIndex().row());
    });
}

// Removes the category whose code is in the box, after a confirmation that names it by the
// description now in the box. Answering no leaves everything unchanged.
void TfrmCadCategoriaValor::btnExcluirClick() {
    const QString codigo = ui->edtCodigo->text();
    if (codigo.isEmpty()) throw AppError(QStringLiteral("Escolha na lista a categoria a excluir !"));
    if (!ui::messages().question(
            QString::fromUtf8("Excluir a categoria %1 ?").arg(ui->edtDescricao->text().trimmed())))
        return;
    ProcedureCall& exclui = *TDMCADASTRO::get().proc_exclui_categoria_valor;
    exclui.setParam(QStringLiteral("@aCategoria"), regional::toInt(codigo));
    exclui.execute();
    ui::messages().information(QString::fromUtf8("Categoria excluída !"));
    // The boxes are emptied so that the removed code does not stay behind for a later save or
    // raise to send; 0 then rereads the list without choosing a row.
    ui::afterCommit([this] {
        btnNovoClick();
        showList(0);
    });
}

// The tick for all categories wins over a code in the box and yields a null value. Without the
// tick the code is required, so an empty box throws instead of silently widening the raise to all.
QVariant TfrmCadCategoriaValor::raisedCategory() const {
    if (ui->chkTodas->isChecked()) return {};
    if (ui->edtCodigo->text().isEmpty())
        throw AppError(QStringLiteral("Escolha na lista a categoria a reajustar, ou marque todas !"));
    return regional::toInt(ui->edtCodigo->text());
}

// Fills the preview grid from the percentage and category now on screen. btnAplicarClick also
// calls it, so the checks here guard the raise too.
void TfrmCadCategoriaValor::btnPreviaClick() {
    ui::checkRequired({{ui->edtPercentual->text(), QStringLiteral("Percentual de reajuste")}});
    const QVariant categoria = raisedCategory();
    CommandDataSet& previa = *TDMCADASTRO::get().cdsPreviaReajuste;
    // Closed, given its parameters, then opened: the grid ends up with rows for these values and
    // none from an earlier preview.
    previa.close();
    previa.params().set(QStringLiteral("aCategoria"), categoria);
    // The percentage goes through the same parser as the fares, here and in btnAplicarClick, so
    // both read the typed text as the same number.
    previa.params().set(QStringLiteral("aPercentual"),
                        QVariant::fromValue(regional::toMoney(ui->edtPercentual->text())));
    previa.open();
}

// The raise just previewed, with the same category and percentage, from the date typed: applied at
// once from today or an earlier day, kept for a later one.
void TfrmCadCategoriaValor::btnAplicarClick() {
    // Run again in case the boxes changed since the last preview: the question below speaks of the
    // previewed values, so these have to match what will be sent. A missing percentage or category
    // throws here, before any procedure is called.
    btnPreviaClick();
    const QDate desde = courierregistry::typedDate(ui->edtDesde->text(), QStringLiteral("A partir de"));
    if (!desde.isValid()) throw AppError(QStringLiteral("Informe a data a partir da qual o reajuste vale !"));
    // Strictly later than today: tomorrow is scheduled, while today and yesterday are applied at
    // once.
    const bool agendado = desde > appclock::today();
    const QString percentual = ui->edtPercentual->text().trimmed();
    const QString dia = courierregistry::dateText(desde);
    if (!ui::messages().question(
            agendado ? QString::fromUtf8("Agendar o reajuste de %1 % dos valores da prévia para %2 ?")
                           .arg(percentual, dia)
                     : QString::fromUtf8("Reajustar em %1 % os valores da prévia, a partir de %2 ?")
                           .arg(percentual, dia)))
        return;
    // Both procedures take the category, percentage and date set below, so the choice is made once
    // here and the same variable serves either.
    ProcedureCall& reajusta =
        agendado ? *TDMCADASTRO::get().proc_agenda_reajuste_valor : *TDMCADASTRO::get().proc_reajuste_valor;
    reajusta.setParam(QStringLiteral("@aCategoria"), raisedCategory());
    reajusta.setParam(QStringLiteral("@aPercentual"),
                      QVariant::fromValue(regional::toMoney(ui->edtPercentual->text())));
    reajusta.setParam(QStringLiteral("@aData"), datetexts::dayStart(desde));
    // The operator is a parameter of the scheduling call alone; the immediate raise is sent
    // without it.
    if (agendado) reajusta.setParam(QStringLiteral("@aOperador"), fareraises::sessionOperator());
    reajusta.execute();
    if (agendado) {
        ui::messages().information(QString::fromUtf8("Reajuste agendado para %1 !").arg(dia));
        // Scheduling leaves today's fares as they are, so the category list is not read again,
        // just the list of scheduled raises.
        ui::afterCommit([this] {
            TDMCADASTRO::get().cdsPreviaReajuste->close();
            showScheduled();
        });
        return;
    }
    ui::messages().information(QStringLiteral("Reajuste aplicado !"));
    // Taken from the code box even when all categories were raised, so the row being worked on is
    // current again afterwards; an empty box gives 0 and no row.
    const int categoria = ui->edtCodigo->text().isEmpty() ? 0 : regional::toInt(ui->edtCodigo->text());
    ui::afterCommit([this, categoria] {
        TDMCADASTRO::get().cdsPreviaReajuste->close();
        // The route list the order panel resolves against, read again: its fares are today's at
        // once, and a main window made from now on lists the new routes.
        TDMBUSCA::get().cdsListatrajeto->close();
        // Opened again at once and not left closed, because the order panel resolves routes
        // against this shared list.
        TDMBUSCA::get().cdsListatrajeto->open();
        showList(categoria);
        grdCategoriasRowChanged(ui->grdCategorias->currentIndex().row());
    });
}

// Used when the dialog opens and after a raise is scheduled or cancelled, so the grid follows what
// the procedures stored.
void TfrmCadCategoriaValor::showScheduled() {
    TDMCADASTRO::get().cdsReajustesAgendados->close();
    TDMCADASTRO::get().cdsReajustesAgendados->open();
}

// The raise of the row picked in the list of those scheduled, cancelled before its day.
void TfrmCadCategoriaValor::btnCancelarAgendadoClick() {
    CommandDataSet& agendados = *TDMCADASTRO::get().cdsReajustesAgendados;
    const int row = ui->grdAgendados->currentIndex().row();
    // With no row picked the index gives -1, which is refused here before the data set is moved.
    if (row < 0 || row >= agendados.recordCount())
        throw AppError(QStringLiteral("Escolha na lista o reajuste agendado a cancelar !"));
    // The question and the key sent below are both read from this current row. ID_REAJUSTE is not
    // a column of the grid, so it has to come from the data set.
    agendados.setCurrentRow(row);
    if (!ui::messages().question(QString::fromUtf8("Cancelar o reajuste de %1 % de %2, agendado para %3 ?")
                                     .arg(agendados.text(QStringLiteral("PERCENTUAL")),
                                          agendados.text(QStringLiteral("CATEGORIA")),
                                          agendados.text(QStringLiteral("DT_VIGENCIA")))))
        return;
    ProcedureCall& cancela = *TDMCADASTRO::get().proc_cancela_reajuste_agendado;
    cancela.setParam(QStringLiteral("@aReajuste"), agendados.integer(QStringLiteral("ID_REAJUSTE")));
    // The cancelling operator goes along with the key of the raise, as the scheduling one does in
    // btnAplicarClick.
    cancela.setParam(QStringLiteral("@aOperador"), fareraises::sessionOperator());
    cancela.execute();
    ui::messages().information(QStringLiteral("Reajuste agendado cancelado !"));
    ui::afterCommit([this] { showScheduled(); });
}
