/*
 * Maintains the operators, with the typed name as the key to everything. Each change of the name
 * box looks the name up in the list already loaded and sets the label and buttons to match;
 * picking a grid row just writes its name into that box and so takes the same path. The buttons
 * that act on an operator first read the list again, then apply the rules from operators and call
 * a stored procedure. A broken rule throws AppError before the procedure runs.
 */
#include "registry/ufrmCadUsuario.h"

#include <QItemSelectionModel>

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Errors.h"
#include "data/OperatorRules.h"
#include "data/SessionUser.h"
#include "data/modules/UDMCADASTRO.h"
#include "ui/AfterCommit.h"
#include "ui/ComboLists.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/RequiredFields.h"
#include "ui_ufrmCadUsuario.h"

namespace {

// The rule functions answer with the text of a refusal, or an empty string when the value is
// accepted. Throwing leaves the calling handler at once, so the steps after the check are not
// reached.
void refuseWith(const QString& refusal) {
    if (!refusal.isEmpty()) throw AppError(refusal);
}

}  // namespace

TfrmCadUsuario::TfrmCadUsuario(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmCadUsuario>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui::makeUpperCase(ui->edtUsuario);
    // The level constant travels as the entry's data; chooseKey and chosenKey work with it, not
    // with the digit in the caption.
    ui->cbbAcesso->addItem(QStringLiteral("1 - OPERADOR"), operators::kOperator);
    ui->cbbAcesso->addItem(QStringLiteral("3 - ADMINISTRADOR"), operators::kAdministrator);
    ui->cbbAcesso->setCurrentIndex(0);
    ui::enterMovesFocus(this);
    ui::escCloses(this);
    ui::setUpGrid(ui->grdUsuarios, new DataSetModel(TDMCADASTRO::get().cdsUsuarios,
                                                    {{QStringLiteral("usuario"), QStringLiteral("Operador")},
                                                     {QStringLiteral("acesso"), QString::fromUtf8("Nível")},
                                                     {QStringLiteral("Dt_Cadastro"), QStringLiteral("Cadastro")}},
                                                    this));
    connect(ui->grdUsuarios->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid()) ui::guarded([this, row = current.row()] { grdUsuariosRowChanged(row); });
            });
    // textChanged also fires for setText and clear, so a name set by code refreshes the label and
    // buttons just as typing does.
    connect(ui->edtUsuario, &QLineEdit::textChanged, this, [this] { edtUsuarioChange(); });
    ui::onSignal(ui->btnIncluir, &QPushButton::clicked, this, [this](bool) { btnIncluirClick(); });
    ui::onSignal(ui->btnNivel, &QPushButton::clicked, this, [this](bool) { btnNivelClick(); });
    ui::onSignal(ui->btnSenha, &QPushButton::clicked, this, [this](bool) { btnSenhaClick(); });
    ui::onSignal(ui->btnAtivo, &QPushButton::clicked, this, [this](bool) { btnAtivoClick(); });
    ui::onSignal(ui->btnLimpar, &QPushButton::clicked, this, [this](bool) { btnLimparClick(); });
    ui::onSignal(ui->btnFechar, &QPushButton::clicked, this, [this](bool) { reject(); });
    ui::guarded([this] {
        showList({});
        // With the name box empty this disables the three buttons that need a known operator.
        showOperator();
    });
    ui->edtUsuario->setFocus();
}

TfrmCadUsuario::~TfrmCadUsuario() = default;

// Lookups and saves both take the name from here, so they compare and store the same form of it.
QString TfrmCadUsuario::typedName() const {
    return operators::loginName(ui->edtUsuario->text());
}

void TfrmCadUsuario::showList(const QString& name) {
    CommandDataSet& usuarios = *TDMCADASTRO::get().cdsUsuarios;
    usuarios.reopen();
    const int column = usuarios.columnIndex(QStringLiteral("usuario"));
    // Blocked until the method returns: selecting the row must not write its name back into the
    // box. That could run showOperator and replace the level the user has just picked before
    // btnNivelClick reads it.
    const QSignalBlocker quiet(ui->grdUsuarios->selectionModel());
    ui->grdUsuarios->clearSelection();
    // Trimmed and without regard to case, so "ANA" finds a stored "Ana  ". An empty name leaves
    // the list with nothing highlighted.
    for (int row = 0; !name.isEmpty() && row < usuarios.recordCount(); ++row)
        if (usuarios.textAt(row, column).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            ui->grdUsuarios->setCurrentIndex(ui->grdUsuarios->model()->index(row, 0));
}

// Searches the rows already loaded and does not query again; callers that need the present state
// run showList first. The output is written only on a match, so otherwise it keeps its defaults.
bool TfrmCadUsuario::listed(Listed* out) const {
    const QString name = typedName();
    const CommandDataSet& usuarios = *TDMCADASTRO::get().cdsUsuarios;
    const int column = usuarios.columnIndex(QStringLiteral("usuario"));
    for (int row = 0; !name.isEmpty() && row < usuarios.recordCount(); ++row) {
        if (usuarios.textAt(row, column).trimmed().compare(name, Qt::CaseInsensitive) != 0) continue;
        out->id = usuarios.valueAt(row, usuarios.columnIndex(QStringLiteral("id_usuario"))).toInt();
        out->name = usuarios.textAt(row, column).trimmed();
        out->level =
            operators::storedLevel(usuarios.textAt(row, usuarios.columnIndex(QStringLiteral("acesso"))).trimmed().toInt());
        out->active = usuarios.valueAt(row, usuarios.columnIndex(QStringLiteral("fl_ativo"))).toBool();
        return true;
    }
    return false;
}

// Returns a copy, so the values stay as they were even when the list is read again after the
// change.
TfrmCadUsuario::Listed TfrmCadUsuario::known() {
    showList(typedName());  // as another seat may have left him
    Listed o;
    if (!listed(&o)) throw AppError(QString::fromUtf8("Operador %1 não cadastrado !").arg(typedName()));
    return o;
}

// A known operator shows his level and standing and can be changed; a new name takes a
// password and a level to be added. "&Incluir" stays enabled: a name taken is told, not hidden.
void TfrmCadUsuario::showOperator() {
    Listed o;
    const bool isKnown = listed(&o);
    for (QWidget* w : {static_cast<QWidget*>(ui->btnNivel), static_cast<QWidget*>(ui->btnSenha),
                       static_cast<QWidget*>(ui->btnAtivo)})
        w->setEnabled(isKnown);
    // The level box is left alone for a name not in the list, so a level chosen for a new operator
    // survives further typing.
    if (!isKnown) {
        ui->lblSituacao->setText(typedName().isEmpty() ? QString() : QStringLiteral("NOVO OPERADOR"));
        ui->btnAtivo->setText(QStringLiteral("&Desativar"));
        return;
    }
    // A level of 0 has no entry of its own in the box and is shown as the operator level.
    ui::chooseKey(ui->cbbAcesso, o.level ? o.level : operators::kOperator);
    ui->lblSituacao->setText(o.active ? QStringLiteral("ATIVO") : QStringLiteral("DESATIVADO"));
    // The caption names what a click will do, the opposite of the present standing.
    ui->btnAtivo->setText(o.active ? QStringLiteral("&Desativar") : QStringLiteral("&Reativar"));
}

void TfrmCadUsuario::edtUsuarioChange() {
    showOperator();
}

void TfrmCadUsuario::grdUsuariosRowChanged(int row) {
    const CommandDataSet& usuarios = *TDMCADASTRO::get().cdsUsuarios;
    if (row < 0 || row >= usuarios.recordCount()) return;
    // Writing the name is enough: textChanged leads to showOperator, which fills in the rest.
    ui->edtUsuario->setText(usuarios.textAt(row, usuarios.columnIndex(QStringLiteral("usuario"))).trimmed());
}

// The handlers call this before any check, so a refusal further on still leaves both boxes empty
// and the passwords must be typed again.
TfrmCadUsuario::Typed TfrmCadUsuario::takePasswords() {
    Typed typed{ui->edtSenha->text(), ui->edtConfirma->text()};
    ui->edtSenha->clear();
    ui->edtConfirma->clear();
    return typed;
}

// The procedures get this result, not the password itself. Mismatched or unacceptable passwords
// throw before a verifier is made.
QString TfrmCadUsuario::verifierOf(const Typed& typed) {
    refuseWith(operators::passwordRefusal(typed.password, typed.repeated));
    return operators::verifier(typed.password);
}

void TfrmCadUsuario::btnIncluirClick() {
    const Typed typed = takePasswords();
    const QString name = typedName();
    refuseWith(operators::nameRefusal(name));
    showList(name);  // what another seat added meanwhile
    Listed o;
    if (listed(&o)) throw AppError(QString::fromUtf8("O operador %1 já está cadastrado !").arg(o.name));
    // With no level chosen the key is null and turns into 0, which is then put to levelRefusal
    // like any other level.
    const int level = ui::chosenKey(ui->cbbAcesso).toInt();
    refuseWith(operators::levelRefusal(level));
    ProcedureCall& inclui = *TDMCADASTRO::get().proc_cad_usuario;
    inclui.setParam(QStringLiteral("@aUsuario"), name);
    // The passwords are checked only here, after name, duplicate and level; a refusal still comes
    // before execute, so nothing is stored.
    inclui.setParam(QStringLiteral("@aSenha"), verifierOf(typed));
    inclui.setParam(QStringLiteral("@aAcesso"), level);
    inclui.execute();
    ui::messages().information(QString::fromUtf8("Operador %1 cadastrado com sucesso !").arg(name));
    ui::afterCommit([this, name] {
        showList(name);
        // Called explicitly because showList keeps the selection signals quiet; the new operator's
        // buttons would otherwise stay disabled.
        showOperator();
    });
}

void TfrmCadUsuario::btnNivelClick() {
    const Listed o = known();
    const int level = ui::chosenKey(ui->cbbAcesso).toInt();
    refuseWith(operators::levelRefusal(level));
    ProcedureCall& muda = *TDMCADASTRO::get().proc_nivel_usuario;
    // The name as stored in the list is sent, not the one typed, which may differ in case.
    muda.setParam(QStringLiteral("@aUsuario"), o.name);
    muda.setParam(QStringLiteral("@aAcesso"), level);
    muda.execute();
    ui::messages().information(QString::fromUtf8("Nível do operador %1 alterado !").arg(o.name));
    ui::afterCommit([this, name = o.name] {
        showList(name);
        showOperator();
    });
}

void TfrmCadUsuario::btnSenhaClick() {
    const Typed typed = takePasswords();
    const Listed o = known();
    ProcedureCall& troca = *TDMCADASTRO::get().proc_senha_usuario;
    troca.setParam(QStringLiteral("@aUsuario"), o.name);
    troca.setParam(QStringLiteral("@aSenha"), verifierOf(typed));
    troca.execute();
    // No rereading follows, as none of the grid's columns depends on the password.
    ui::messages().information(QString::fromUtf8("Senha do operador %1 alterada !").arg(o.name));
}

void TfrmCadUsuario::btnAtivoClick() {
    const Listed o = known();
    if (o.active) {
        // Compared by id, and only when deactivating; reactivating needs neither this test nor a
        // confirmation.
        if (o.id == SessionUser().id) throw AppError(QString::fromUtf8("O operador não pode desativar a si mesmo !"));
        if (!ui::messages().question(QString::fromUtf8("Confirma a desativação do operador %1 ?").arg(o.name),
                                     QStringLiteral("Desativar"), ui::QuestionIcon::Confirmation))
            return;
    }
    ProcedureCall& ativa = *TDMCADASTRO::get().proc_ativa_usuario;
    ativa.setParam(QStringLiteral("@aUsuario"), o.name);
    // Sends the reverse of the standing just read: an active operator goes out as false, a
    // deactivated one as true.
    ativa.setParam(QStringLiteral("@aAtivo"), !o.active);
    ativa.setParam(QStringLiteral("@aOperador"), SessionUser().id);
    ativa.execute();
    // The copy still holds the standing from before the call, so active here means he has just
    // been deactivated.
    ui::messages().information(o.active ? QString::fromUtf8("Operador %1 desativado !").arg(o.name)
                                        : QString::fromUtf8("Operador %1 reativado !").arg(o.name));
    ui::afterCommit([this, name = o.name] {
        showList(name);
        showOperator();
    });
}

void TfrmCadUsuario::btnLimparClick() {
    // Emptying the name box triggers showOperator through textChanged, which blanks the label and
    // disables the buttons.
    for (QLineEdit* box : {ui->edtUsuario, ui->edtSenha, ui->edtConfirma}) box->clear();
    ui->cbbAcesso->setCurrentIndex(0);
    showList({});
    ui->edtUsuario->setFocus();
}
