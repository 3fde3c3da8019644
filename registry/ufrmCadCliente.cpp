/*
 * Registers a customer under a telephone number, or updates the one already found for it. The
 * number starts as the call area's, and once it can be looked up, the customer found fills the
 * boxes and selects the list entries. Street, neighbourhood, city and category are picked in
 * type-ahead lists; leaving such a box copies the key of the selected row into an id box. Insert
 * and update send the keys from those id boxes, not the visible names. Inserting hands the number
 * back to the call area and closes the window, while updating leaves it open.
 */
#include "registry/ufrmCadCliente.h"

#include <QFocusEvent>
#include <QListWidget>
#include <QTimer>
#include <exception>

#include "data/CustomerByTelephone.h"
#include "data/DataSet.h"
#include "data/Regional.h"
#include "data/SessionUser.h"
#include "data/Telephone.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "ui/CallAreaLink.h"
#include "ui/EditBoxes.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/ListPlacement.h"
#include "ui/Messages.h"
#include "ui/RequiredFields.h"
#include "ui/TelephoneBox.h"
#include "ui/TypeAhead.h"
#include "ui_ufrmCadCliente.h"

namespace {

// The placeholder names have to match the setParam calls in btnCadastrarClick. ID_USUARIO records
// the session's user here and is not part of the update below.
const char* const kInsertCustomer =
    "insert into Cliente (TELEFONE,NOME,ID_LOGRADOURO,NUMERO,COMPLEMENTO,ANTIGA,ID_BAIRRO,ID_CIDADE,UF,CEP,"
    "ID_CATEGORIA,ID_USUARIO) values  "
    "(:pTELEFONE,:pNOMECLIENTE,:pIDLOGRADOURO,:pNUMERO,:pCOMPLEMENTO,:pANTIGA,"
    ":pIDBAIRRO,:pIDCIDADE,:pUF,:pCEP,:pIDCATEGORIA,:pIDUSUARIO)";

// The telephone is the key in the where clause and not among the columns set, so an update cannot
// move a customer to another number.
const char* const kUpdateCustomer =
    "update cliente set nome =:pnome,id_logradouro =:pidlogradouro,numero =:pnumero,complemento "
    "=:pcomplemento,"
    "antiga =:pAntiga,id_bairro =:pIdbairro,id_cidade =:pIdcidade,uf =:pUf, cep =:pCep ,id_categoria "
    "=:pCategoria where telefone =:ptelefone";

// What a list box says when asked for its selected entry while it has none.
const char* const kNoEntrySelected = "List index out of bounds (-1)";

// Tells whether the event means the user left the box for another one. Tab or a click elsewhere in
// the window counts; a context menu opening over the box does not.
bool isExit(QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    // Another window coming to the front is not leaving the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // The cast is valid because the type was checked first. Without these exceptions, switching to
    // another program would run the exit checks and their warnings.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

TfrmCadCliente::TfrmCadCliente(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmCadCliente>()) {
    ui->setupUi(this);
    // Paired with the decrement in the destructor; a change to one needs the other.
    ++openCount_;
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    Connection& connection = TDMPRINCIPAL::get().sqlconnection;
    // The four lists have a query each because these stay open after fillList: the exit handlers
    // go back to the selected row and read its other columns.
    Qrylogradouro = new FreeQuery(connection, QStringLiteral("Qrylogradouro"), this);
    QryBairro = new FreeQuery(connection, QStringLiteral("QryBairro"), this);
    QryCidade = new FreeQuery(connection, QStringLiteral("QryCidade"), this);
    QryCategoriaTel = new FreeQuery(connection, QStringLiteral("QryCategoriaTel"), this);
    QryCadCliente = new FreeQuery(connection, QStringLiteral("QryCadCliente"), this);
    QryAtualizacliente = new FreeQuery(connection, QStringLiteral("QryAtualizacliente"), this);

    for (QLineEdit* box : ui::editBoxes(this)) ui::makeUpperCase(box);
    ui::makeTelephoneBox(ui->edtTelefone);
    ui::makeDigitOnly(ui->edtNumero);

    streets_ = new ui::TypeAhead(ui->edtNome_logradouro, ui->lstlogradouro, true, this);
    neighbourhoods_ = new ui::TypeAhead(ui->edtBairro, ui->lstBairro, true, this);
    cities_ = new ui::TypeAhead(ui->edtCidade, ui->lstcidade, true, this);
    categories_ = new ui::TypeAhead(ui->edt_ct_telefone, ui->lstCATEGORIATELEFONE, true, this);
    // Just the four boxes with a list are watched; eventFilter turns their loss of focus into the
    // matching exit handler.
    for (QLineEdit* box : {ui->edtNome_logradouro, ui->edtBairro, ui->edtCidade, ui->edt_ct_telefone})
        box->installEventFilter(this);
    for (ui::TypeAhead* pick : {streets_, neighbourhoods_, cities_, categories_})
        ui::keepUnderBox(pick->list(), pick->box(), 160, 100);
    ui::keepReadOnlyBoxesOutOfChain(this);

    ui::onSignal(ui->edtTelefone, &QLineEdit::textChanged, this,
                 [this](const QString&) { edtTelefoneChange(); });
    ui::onSignal(ui->btnCadastrar, &QPushButton::clicked, this, [this](bool) { btnCadastrarClick(); });
    ui::onSignal(ui->btnAtualizar, &QPushButton::clicked, this, [this](bool) { btnAtualizarClick(); });
    ui::onSignal(ui->btnLimpar, &QPushButton::clicked, this, [this](bool) { btnLimparClick(); });
    new ui::KeyPreview(this,
                       [this](QWidget* receiver, QKeyEvent* key) { return FormKeyPress(receiver, key); });

    // Runs last because it fills the lists through the queries and type-ahead objects created
    // above.
    ui::guarded([this] { FormCreate(); });
}

TfrmCadCliente::~TfrmCadCliente() {
    --openCount_;
}

void TfrmCadCliente::FormCreate() {
    // There may be no call area, and the telephone box then starts empty.
    ui::CallAreaLink* callArea = ui::callArea();
    ui->edtTelefone->setText(callArea ? callArea->telephoneText() : QString());
    // Opened with the caller's number: what is left to type begins with the name.
    if (!ui->edtTelefone->text().isEmpty()) ui->edtNome->setFocus();
    fillList(*neighbourhoods_, *QryBairro, "Select * from bairro order by bairro ;", "bairro", "id_bairro");
    fillList(*categories_, *QryCategoriaTel, "select * from categoria_telefone order by categoria_telefone ;",
             "categoria_telefone", "id_categoria");
    fillList(*cities_, *QryCidade, "Select * from cidade order by cidade ;", "cidade", "id_cidade");
    fillList(*streets_, *Qrylogradouro, "select *from logradouro order by nome_logradouro", "nome_logradouro",
             "id_logradouro");
}

// Loads one list from its query: column is the text shown, key the value that selectKey and
// locateSelected match on. The query is left open on purpose, as the exit handlers read the chosen
// row from it.
void TfrmCadCliente::fillList(ui::TypeAhead& list, FreeQuery& query, const char* sql, const char* column,
                              const char* key) {
    query.close();
    query.setSql(QString::fromLatin1(sql));
    query.open();
    list.setEntries(query, QString::fromLatin1(column), QString::fromLatin1(key), true);
}

void TfrmCadCliente::edtTelefoneChange() {
    // As in the call area: a mobile is looked up once complete, then also under its older form.
    if (!telephone::isLookedUp(ui->edtTelefone->text())) return;
    FreeQuery& customer = *TDMBUSCA::get().QryConsultaCliente;
    // An empty result means nobody is registered, and what has been typed stays. Otherwise the
    // query holds the customer's row, which the copies below read.
    if (telephone::findCustomer(customer, ui->edtTelefone->text()).isEmpty()) return;
    // The id boxes are filled along with the names, so an update sends valid keys even if no list
    // is touched.
    const std::pair<const char*, QLineEdit*> copies[] = {
        {"nome", ui->edtNome},
        {"nome_logradouro", ui->edtNome_logradouro},
        {"numero", ui->edtNumero},
        {"antiga", ui->edtAntiga},
        {"complemento", ui->edtComplemento},
        {"bairro", ui->edtBairro},
        {"id_cidade", ui->edt_idCidade},
        {"cidade", ui->edtCidade},
        {"uf", ui->edtUF},
        {"cep", ui->edtCep},
        {"categoria_telefone", ui->edt_ct_telefone},
        {"id_logradouro", ui->edt_id_logradouro},
        {"id_bairro", ui->edt_id_bairro},
        {"id_categoria", ui->edt_id_ct_telefone},
    };
    for (const auto& [column, box] : copies) {
        const QString name = QString::fromLatin1(column);
        if (!customer.isNull(name)) box->setText(customer.text(name));
    }
    // The texts just set moved the lists by prefix; the customer's own entries are the ones
    // the key holders name.
    const std::pair<const char*, ui::TypeAhead*> keys[] = {
        {"id_logradouro", streets_},
        {"id_bairro", neighbourhoods_},
        {"id_cidade", cities_},
        {"id_categoria", categories_},
    };
    for (const auto& [column, list] : keys) {
        const QString name = QString::fromLatin1(column);
        if (!customer.isNull(name)) list->selectKey(customer.text(name));
    }
    // Hidden at the end, since setting the texts above also works the lists.
    hideLists({streets_, neighbourhoods_, cities_, categories_});
}

// Moves the query to the row of the list's selected entry, found by key and not by position, and
// reports whether that worked. The exit handlers read further columns after a true result.
bool TfrmCadCliente::locateSelected(const ui::TypeAhead& list, FreeQuery& query, const char* key) {
    return list.goToSelectedRow(query, QString::fromLatin1(key));
}

void TfrmCadCliente::hideLists(std::initializer_list<ui::TypeAhead*> lists) {
    for (ui::TypeAhead* list : lists) list->hideList();
}

// Takes the street selected in the list and fills in all that its row knows: neighbourhood, postal
// code, city and state, with their keys. An unknown street brings a warning and the focus back to
// the box, and the other boxes keep their values.
void TfrmCadCliente::edtNome_logradouroExit() {
    bool found = false;
    // An exception while locating counts as not found, so the user sees the one warning about the
    // street in either case.
    try {
        found = locateSelected(*streets_, *Qrylogradouro, "id_logradouro");
    } catch (...) {
        found = false;
    }
    if (!found) {
        ui::messages().warningYes(QStringLiteral("Nome do logradouro invalido"));
        // Back to the street once the focus change in progress is over.
        QTimer::singleShot(0, ui->edtNome_logradouro, [box = ui->edtNome_logradouro] { box->setFocus(); });
        return;
    }
    const FreeQuery& street = *Qrylogradouro;
    // The box gets the full name from the row, replacing a prefix the user may have stopped at.
    streets_->showResolved(street.text(QStringLiteral("nome_logradouro")));
    ui->edt_id_logradouro->setText(street.text(QStringLiteral("id_logradouro")));
    ui->edtBairro->setText(street.text(QStringLiteral("BAIRRO_INICIO")));
    ui->edt_id_bairro->setText(street.text(QStringLiteral("id_bairro")));
    ui->edtCep->setText(street.text(QStringLiteral("cep")));
    ui->edtCidade->setText(street.text(QStringLiteral("cidade")));
    ui->edt_idCidade->setText(street.text(QStringLiteral("id_cidade")));
    ui->edtUF->setText(street.text(QStringLiteral("uf")));
    // The neighbourhood and city lists select the street's own, not another whose name
    // begins the same way.
    neighbourhoods_->selectKey(ui->edt_id_bairro->text());
    cities_->selectKey(ui->edt_idCidade->text());
    hideLists({neighbourhoods_, cities_, streets_});
}

// Settles the neighbourhood on its own, for when it differs from the one the street brought. With
// no entry selected it throws, and eventFilter runs it through ui::guarded.
void TfrmCadCliente::edtBairroExit() {
    if (neighbourhoods_->selectedIndex() < 0) throw AppError(QString::fromLatin1(kNoEntrySelected));
    if (!locateSelected(*neighbourhoods_, *QryBairro, "id_bairro")) return;
    neighbourhoods_->showResolved(QryBairro->text(QStringLiteral("bairro")));
    ui->edt_id_bairro->setText(QryBairro->text(QStringLiteral("id_bairro")));
    hideLists({neighbourhoods_});
}

// Changes the city's key and the state together, because the state belongs to the city's row; the
// state box then matches the id that is sent.
void TfrmCadCliente::edtCidadeExit() {
    if (cities_->selectedIndex() < 0) throw AppError(QString::fromLatin1(kNoEntrySelected));
    if (!locateSelected(*cities_, *QryCidade, "id_cidade")) return;
    // The city box keeps the text as typed.
    ui->edt_idCidade->setText(QryCidade->text(QStringLiteral("id_cidade")));
    ui->edtUF->setText(QryCidade->text(QStringLiteral("Uf")));
    hideLists({cities_});
}

// Puts the category's full name in the box and its key in the id box, which is the value that
// insert and update send.
void TfrmCadCliente::edt_ct_telefoneExit() {
    if (categories_->selectedIndex() < 0) throw AppError(QString::fromLatin1(kNoEntrySelected));
    if (!locateSelected(*categories_, *QryCategoriaTel, "id_categoria")) return;
    categories_->showResolved(QryCategoriaTel->text(QStringLiteral("Categoria_telefone")));
    ui->edt_id_ct_telefone->setText(QryCategoriaTel->text(QStringLiteral("id_categoria")));
    hideLists({categories_});
}

// The two checks stand before the try block: if one throws, the window stays open and the number
// is not handed back. From there on the window closes either way, accepted after a successful
// insert and rejected after a failed one.
void TfrmCadCliente::btnCadastrarClick() {
    ui::checkRequiredBoxes(this);
    refuseTelephone();
    // Once the check passed the number goes back to the call area whatever the insert did;
    // a failed insert is reported after that, with this window closed.
    std::exception_ptr failure;
    try {
        using regional::toInt;
        FreeQuery& insert = *QryCadCliente;
        insert.close();
        insert.setSql(QString::fromLatin1(kInsertCustomer));
        insert.setParam("pTELEFONE", toInt(ui->edtTelefone->text()));
        insert.setParam("pNOMECLIENTE", ui->edtNome->text());
        // The keys come from the id boxes that the exit handlers or the lookup filled, not from
        // the names on screen.
        insert.setParam("pIDLOGRADOURO", toInt(ui->edt_id_logradouro->text()));
        insert.setParam("pNUMERO", ui->edtNumero->text());
        insert.setParam("pCOMPLEMENTO", ui->edtComplemento->text());
        insert.setParam("pANTIGA", ui->edtAntiga->text());
        insert.setParam("pIDBAIRRO", toInt(ui->edt_id_bairro->text()));
        insert.setParam("pIDCIDADE", toInt(ui->edt_idCidade->text()));
        insert.setParam("pUF", ui->edtUF->text());
        insert.setParam("pCEP", ui->edtCep->text());
        insert.setParam("pIDCATEGORIA", toInt(ui->edt_id_ct_telefone->text()));
        insert.setParam("pIDUSUARIO", SessionUser().id);
        insert.execute();
        ui::messages().information(QStringLiteral("Cadastro realizado com sucesso !"));
    } catch (...) {
        failure = std::current_exception();
    }
    // Has to come before the rethrow below, which leaves the method.
    handBackTelephone();
    // The window is closed first and the stored exception thrown again after it, so the error
    // still reaches the caller's handling.
    if (failure) {
        reject();
        std::rethrow_exception(failure);
    }
    accept();
}

// Stops an insert that would register one mobile twice. If 987654321 is typed and the customer is
// found under 87654321, the error names the older number and points to the update. A number found
// exactly as typed is not refused here.
void TfrmCadCliente::refuseTelephone() {
    const QString typed = ui->edtTelefone->text();
    // A number no call would reach is refused while the window is still open to correct it.
    if (const QString refusal = telephone::registrationRefusal(typed); !refusal.isEmpty())
        throw AppError(refusal);
    const QString registered = telephone::findCustomer(*TDMBUSCA::get().QryConsultaCliente, typed);
    if (!registered.isEmpty() && registered != typed)
        throw AppError(
            QStringLiteral("Cliente já cadastrado no telefone %1, o mesmo celular sem o 9 da frente: "
                           "use \"Atualizar\".")
                .arg(registered));
}

// Gives the key the update must use: for 987654321 registered as 87654321 it returns the latter.
// With nobody found it returns the typed number, so the update matches no row and
// btnAtualizarClick reports that.
QString TfrmCadCliente::registeredTelephone() const {
    const QString typed = ui->edtTelefone->text();
    const QString registered = telephone::findCustomer(*TDMBUSCA::get().QryConsultaCliente, typed);
    return registered.isEmpty() ? typed : registered;
}

// Writes the boxes over the registered customer. Unlike the insert it neither closes the window
// nor hands the number back, so further changes can follow.
void TfrmCadCliente::btnAtualizarClick() {
    using regional::toInt;
    FreeQuery& update = *QryAtualizacliente;
    update.close();
    update.setSql(QString::fromLatin1(kUpdateCustomer));
    update.setParam("pnome", ui->edtNome->text());
    update.setParam("pidlogradouro", toInt(ui->edt_id_logradouro->text()));
    update.setParam("pnumero", ui->edtNumero->text());
    update.setParam("pcomplemento", ui->edtComplemento->text());
    update.setParam("pAntiga", ui->edtAntiga->text());
    update.setParam("pIdbairro", toInt(ui->edt_id_bairro->text()));
    update.setParam("pIdcidade", toInt(ui->edt_idCidade->text()));
    update.setParam("pUf", ui->edtUF->text());
    update.setParam("pCep", ui->edtCep->text());
    update.setParam("pCategoria", toInt(ui->edt_id_ct_telefone->text()));
    // The customer found for the number: an older mobile keeps its 8-digit key.
    update.setParam("ptelefone", toInt(registeredTelephone()));
    update.execute();
    // The update selects by the key: no row touched means nobody is registered under it.
    if (update.rowsAffected() == 0)
        throw AppError(
            QStringLiteral("Não há cliente cadastrado com o telefone %1 !").arg(ui->edtTelefone->text()));
    ui::messages().information(QStringLiteral("Cliente atualizado com sucesso !"));
}

void TfrmCadCliente::btnLimparClick() {
    ui::clearEditBoxes(this);
}

// Gives the number to the call area and then the focus to whoever asked for it. Opened without a
// call area, the window has nobody to tell and this does nothing.
void TfrmCadCliente::handBackTelephone() {
    ui::CallAreaLink* callArea = ui::callArea();
    if (!callArea) return;
    callArea->handBackTelephone(ui->edtTelefone->text());
    callArea->focusRequester();
}

// Called by the KeyPreview set up in the constructor; the result says whether Enter was used to
// move the focus.
bool TfrmCadCliente::FormKeyPress(QWidget* receiver, QKeyEvent* key) {
    return ui::moveFocusOnEnter(receiver, key);
}

// Maps the loss of focus of a watched box to its exit handler. The handlers can throw, and Qt does
// not support exceptions passing through its event dispatch, hence ui::guarded around them.
bool TfrmCadCliente::eventFilter(QObject* watched, QEvent* event) {
    if (isExit(event)) {
        if (watched == ui->edtNome_logradouro)
            ui::guarded([this] { edtNome_logradouroExit(); });
        else if (watched == ui->edtBairro)
            ui::guarded([this] { edtBairroExit(); });
        else if (watched == ui->edtCidade)
            ui::guarded([this] { edtCidadeExit(); });
        else if (watched == ui->edt_ct_telefone)
            ui::guarded([this] { edt_ct_telefoneExit(); });
    }
    // The event is passed on and not swallowed, so the box still does its own focus-out work, such
    // as hiding the cursor.
    return QDialog::eventFilter(watched, event);
}
