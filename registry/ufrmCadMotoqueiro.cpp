/*
 * Registers couriers, updates their data, and records when they leave or are readmitted.
 * Everything starts from the number box: leaving it looks the number up, and the courier found is
 * shown or a new registration begun under that number. estado_ holds the outcome and
 * matriculaLida_ the number it belongs to; saving, leaving and readmission act only while the box
 * still matches them. Each of these calls its stored procedure, then refreshes the program's
 * courier lists and looks the number up again, so the window ends up showing stored data.
 */
#include "registry/ufrmCadMotoqueiro.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include "data/Clock.h"
#include "data/DataSet.h"
#include "data/DateTexts.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "data/SessionUser.h"
#include "data/modules/UDMCADASTRO.h"
#include "data/modules/UDMMOTOQUEIRO.h"
#include "data/modules/UDMVEICULO.h"
#include "registry/CourierRules.h"
#include "registry/ufrmCadCategoriaMotoqueiro.h"
#include "ui/AfterCommit.h"
#include "ui/ComboLists.h"
#include "ui/EditBoxes.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/RequiredFields.h"
#include "ui/ShowModalForm.h"
#include "ui_ufrmCadMotoqueiro.h"

using courierregistry::dateText;
using courierregistry::typedDate;

namespace {

// These texts hold accents as UTF-8 bytes, so they must be read with QString::fromUtf8; the
// Latin-1 conversion used for column names would garble them.
const char* const kSemMatriculaLivre = "Não há matrícula livre de quatro dígitos !";
const char* const kInformeMotoqueiro = "Informe a matrícula de um motoqueiro cadastrado.";
const char* const kJaSaiu = "O motoqueiro %1 já saiu da empresa em %2 !";
const char* const kNaoSaiu = "O motoqueiro %1 não saiu da empresa !";
const char* const kSaidaComRadio =
    "O motoqueiro %1 está com o rádio %2 locado: receba o rádio antes de registrar a saída !";

void reopen(CommandDataSet& ds) {
    ds.close();
    ds.open();
}

QString trimmedText(const DataSet& ds, const char* column) {
    return ds.text(QString::fromLatin1(column)).trimmed();
}

// A null column yields an invalid QDate rather than some default day.
QDate dateOf(const DataSet& ds, const char* column) {
    return ds.value(QString::fromLatin1(column)).toDateTime().date();
}

}  // namespace

TfrmCadMotoqueiro::TfrmCadMotoqueiro(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmCadMotoqueiro>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // Both boxes are converted to integers later, so only digits are let in.
    for (QLineEdit* box : {ui->edtMatricula, ui->edtCep}) ui::makeDigitOnly(box);
    // The e-mail keeps the case it is typed in, and boxes with an input mask are left to their
    // mask. The number and postal code already have their digit filter.
    for (QLineEdit* box : ui::editBoxes(this))
        if (box != ui->edtMatricula && box != ui->edtCep && box != ui->edtEmail && box->inputMask().isEmpty())
            ui::makeUpperCase(box);
    ui::enterMovesFocus(this);
    ui::escCloses(this);
    // The look-up depends on why the focus was lost, which only the focus event itself tells, so
    // the box is watched through an event filter.
    ui->edtMatricula->installEventFilter(this);

    // A number changed by hand holds no courier until it is looked up again.
    connect(ui->edtMatricula, &QLineEdit::textEdited, this, [this] {
        // textEdited fires for typing but not for setText. startNew sets the state and then writes
        // the number into the box, so a signal that also fired for setText would undo that state
        // at once.
        estado_ = Estado::Indefinido;
        ui->lblSituacao->clear();
    });
    ui::onSignal(ui->btnNovo, &QPushButton::clicked, this, [this](bool) { btnNovoClick(); });
    ui::onSignal(ui->btnGravar, &QPushButton::clicked, this, [this](bool) { btnGravarClick(); });
    ui::onSignal(ui->btnSaida, &QPushButton::clicked, this, [this](bool) { btnSaidaClick(); });
    ui::onSignal(ui->btnReadmitir, &QPushButton::clicked, this, [this](bool) { btnReadmitirClick(); });
    ui::onSignal(ui->btnLimpar, &QPushButton::clicked, this, [this](bool) { btnLimparClick(); });
    ui::onSignal(ui->btnCategorias, &QPushButton::clicked, this, [this](bool) { btnCategoriasClick(); });
    ui::onSignal(ui->btnFechar, &QPushButton::clicked, this, [this](bool) { reject(); });
    ui::guarded([this] { FormCreate(); });
}

TfrmCadMotoqueiro::~TfrmCadMotoqueiro() = default;

// The lists are filled before the boxes are cleared, because clearing sets each list to no choice.
void TfrmCadMotoqueiro::FormCreate() {
    TDMCADASTRO& dm = TDMCADASTRO::get();
    reopen(*dm.cdsTurno);
    ui::fillKeyedList(ui->cbbTurno, *dm.cdsTurno, false);
    reopen(*dm.cdsEstadoCivil);
    ui::fillKeyedList(ui->cbbEstadoCivil, *dm.cdsEstadoCivil, false);
    fillCategories();
    // The vehicle lists are kept at the server's console: read again, as they stand now.
    TDMVEICULO& veiculo = TDMVEICULO::get();
    for (CommandDataSet* lista : {veiculo.cdsVeiculoModelo, veiculo.cdsVeiculoCor,
                                  veiculo.cdsVeiculoConservacao, veiculo.cdsVeiculoDocumentacao})
        reopen(*lista);
    ui::fillKeyedList(ui->cbbModelo, *veiculo.cdsVeiculoModelo, true);
    ui::fillKeyedList(ui->cbbCor, *veiculo.cdsVeiculoCor, true);
    ui::fillKeyedList(ui->cbbConservacao, *veiculo.cdsVeiculoConservacao, true);
    ui::fillKeyedList(ui->cbbDocumentacao, *veiculo.cdsVeiculoDocumentacao, true);
    clearCourierBoxes();
    // Leaving this box empty asks for the next free number, so moving on from a freshly opened
    // window begins a new registration.
    ui->edtMatricula->setFocus();
}

// Kept apart from FormCreate because the list must be read again after the category window has
// been used.
void TfrmCadMotoqueiro::fillCategories() {
    CommandDataSet& categorias = *TDMCADASTRO::get().cdsCategoriaMotoqueiro;
    reopen(categorias);
    ui::fillKeyedList(ui->cbbCategoria, categorias, false);
}

bool TfrmCadMotoqueiro::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the number looks it up; a message box taking the focus is not leaving it.
    if (watched == ui->edtMatricula && event->type() == QEvent::FocusOut) {
        // The cast is valid because the event type has just been checked as FocusOut.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ui::guarded([this] { edtMatriculaExit(); });
    }
    // The event is passed on in every case, since the edit box still needs it for its own focus
    // handling.
    return QDialog::eventFilter(watched, event);
}

// Chooses between three outcomes: nothing to do, a new registration under the next free number, or
// a look-up of the typed one.
void TfrmCadMotoqueiro::edtMatriculaExit() {
    // Passing through the box again must not reload the courier, or edits would be lost. With 1234
    // looked up and the telephone then changed, leaving the number box at 1234 once more returns
    // here and the new telephone stays.
    if (estado_ != Estado::Indefinido && ui->edtMatricula->text() == matriculaLida_) return;
    const QString typed = ui->edtMatricula->text();
    if (typed.isEmpty()) return startNewWithNextNumber();
    lookUp(regional::toInt(typed));
}

// Starts a new registration whatever is shown, dropping unsaved entries. By the time the focus
// moves to the name, the number box matches matriculaLida_, so leaving it looks nothing up.
void TfrmCadMotoqueiro::btnNovoClick() {
    startNewWithNextNumber();
    ui->edtNome->setFocus();
}

void TfrmCadMotoqueiro::startNewWithNextNumber() {
    CommandDataSet& proxima = *TDMCADASTRO::get().cdsProximaMatricula;
    reopen(proxima);
    // No row and a row with a null number both mean that no number is free. The error is thrown
    // before startNew, so the boxes keep their contents.
    if (proxima.isEmpty() || proxima.isNull(QStringLiteral("Nr_Matricula")))
        throw AppError(QString::fromUtf8(kSemMatriculaLivre));
    startNew(proxima.integer(QStringLiteral("Nr_Matricula")));
}

// An unknown number is not an error: it opens a new registration under that same number. The
// writing buttons also end here, so what is shown after them comes from the database and not from
// the boxes.
void TfrmCadMotoqueiro::lookUp(int matricula) {
    CommandDataSet& courier = *TDMCADASTRO::get().cdsCadMotoqueiro;
    courier.close();
    // The number is set between close and open, so that the open runs the query for this courier.
    courier.setParam(0, matricula);
    courier.open();
    if (courier.isEmpty()) return startNew(matricula);
    showCourier(courier);
}

// clearCourierBoxes puts the state back to Indefinido, so Novo has to be set after it.
void TfrmCadMotoqueiro::startNew(int matricula) {
    clearCourierBoxes();
    estado_ = Estado::Novo;
    // The number is written back in plain form so that box and matriculaLida_ agree: a typed 0042
    // is looked up as 42, and both then hold "42". If the box kept "0042", the comparison in
    // btnGravarClick would fail and the save would not go through.
    matriculaLida_ = QString::number(matricula);
    ui->edtMatricula->setText(matriculaLida_);
    ui->lblSituacao->setText(QStringLiteral("NOVO MOTOQUEIRO"));
}

// Fills the window from the row found by lookUp. As in startNew, the state is set only after the
// clearing, which resets it.
void TfrmCadMotoqueiro::showCourier(const DataSet& m) {
    clearCourierBoxes();
    estado_ = Estado::Cadastrado;
    // The number box is the one box the clearing spares, so its text is still what was looked up;
    // it is kept exactly as typed for later comparison.
    matriculaLida_ = ui->edtMatricula->text();
    const std::pair<QLineEdit*, const char*> texts[] = {{ui->edtNome, "Nm_Motoqueiro"},
                                                        {ui->edtTelefone, "Nr_Telefone"},
                                                        {ui->edtCelular, "Nr_Celular"},
                                                        {ui->edtEmail, "Ds_Email"},
                                                        {ui->edtCPF, "Nr_CPF"},
                                                        {ui->edtIdentidade, "Ds_Identidade"},
                                                        {ui->edtOrgaoEmissor, "Ds_Orgao_Emissor_RG"},
                                                        {ui->edtPai, "Nm_Pai"},
                                                        {ui->edtMae, "Nm_Mae"},
                                                        {ui->edtCNH, "Nr_CNH"},
                                                        {ui->edtCategoriaCNH, "Cd_Categoria_CNH"},
                                                        {ui->edtColete, "Qt_Colete"},
                                                        {ui->edtEndereco, "Ds_Endereco"},
                                                        {ui->edtNumero, "numero"},
                                                        {ui->edtComplemento, "Complemento"},
                                                        {ui->edtBairro, "Nm_Bairro"},
                                                        {ui->edtCidade, "Nm_Cidade"},
                                                        {ui->edtUF, "Ds_Estado"},
                                                        {ui->edtAno, "VEICULO_ANO"},
                                                        {ui->edtPlaca, "Veiculoplaca"},
                                                        {ui->edtObs, "Ds_OBS"}};
    for (const auto& [box, column] : texts) box->setText(trimmedText(m, column));
    const int cep = m.integer(QStringLiteral("Nr_CEP"));
    // A zero postal code is shown as an empty box, and btnGravarClick sends an empty box as null.
    ui->edtCep->setText(cep ? QString::number(cep) : QString());
    ui->edtLimiteDebito->setText(regional::moneyText(m.money(QStringLiteral("Vl_Limite_Debito"))));
    ui->edtNascimento->setText(dateText(dateOf(m, "Dt_Nascimento")));
    ui->edtValidadeCNH->setText(dateText(dateOf(m, "Dt_Validade_CNH")));
    const std::pair<QComboBox*, const char*> keys[] = {{ui->cbbTurno, "Cd_Turno"},
                                                       {ui->cbbCategoria, "Id_Categoria"},
                                                       {ui->cbbEstadoCivil, "Cd_Estado_Civil"},
                                                       {ui->cbbModelo, "Id_Veiculomodelo"},
                                                       {ui->cbbCor, "Id_veiculocor"},
                                                       {ui->cbbConservacao, "Id_veiculoConservacao"},
                                                       {ui->cbbDocumentacao, "Id_veiculo_Documentacao"}};
    for (const auto& [box, column] : keys) ui::chooseKey(box, m.value(QString::fromLatin1(column)));
    // Position 1 of this list means yes and 0 means no; btnGravarClick reads it back the same way,
    // so the order of the entries must not change.
    ui->cbbEntrega->setCurrentIndex(m.value(QStringLiteral("Fl_Servico_Entrega")).toBool() ? 1 : 0);
    const QDateTime saida = m.value(QStringLiteral("Dt_Saida")).toDateTime();
    // The leaving date alone decides whether the courier still works here: a null Dt_Saida gives
    // an invalid date and so true.
    trabalhando_ = !saida.isValid();
    // Kept apart from the date box, which the user can edit, so that messages quote the recorded
    // day.
    saidaLida_ = dateText(saida.date());
    ui->lblSituacao->setText(courierregistry::situacao(saida, trimmedText(m, "Ds_Saida")));
    if (trabalhando_) {
        // For a working courier today is only proposed as the leaving date; nothing is recorded
        // until btnSaidaClick. The reason stays empty and has to be typed.
        ui->edtDataSaida->setText(dateText(appclock::today()));
    } else {
        ui->edtDataSaida->setText(dateText(saida.date()));
        ui->edtMotivoSaida->setText(trimmedText(m, "Ds_Saida"));
    }
}

// Every box but the number emptied, every list on none (the delivery list on "NÃO").
void TfrmCadMotoqueiro::clearCourierBoxes() {
    // The number is spared because showCourier reads it right after this call, and an unsaved
    // number should stay visible.
    for (QLineEdit* box : ui::editBoxes(this))
        if (box != ui->edtMatricula) box->clear();
    for (QComboBox* box : {ui->cbbTurno, ui->cbbCategoria, ui->cbbEstadoCivil, ui->cbbModelo, ui->cbbCor,
                           ui->cbbConservacao, ui->cbbDocumentacao})
        ui::chooseKey(box, {});
    ui->cbbEntrega->setCurrentIndex(0);
    ui->lblSituacao->clear();
    // With the state undefined, no button writes anything. A caller that goes on to show a courier
    // must therefore set estado_, and trabalhando_ where it applies, after this call.
    estado_ = Estado::Indefinido;
    trabalhando_ = false;
}

// The boxes the registry cannot do without, in the window's order, as the shared check says it.
void TfrmCadMotoqueiro::checkRequired() {
    // A list counts as filled only when an entry with a key is chosen, so displayed text without a
    // key is reported as missing.
    const auto combo = [](const QComboBox* box) {
        return ui::chosenKey(box).isNull() ? QString() : box->currentText();
    };
    // A masked box can return its separators even when nothing was typed, for instance "//", so
    // testing for an empty text would not do. hasDate decides, and a box without a date is passed
    // on as empty.
    const auto date = [](const QLineEdit* box) {
        return courierregistry::hasDate(box->text()) ? box->text() : QString();
    };
    // The leaving date and reason are not among these, since they matter only to btnSaidaClick,
    // which checks them itself.
    ui::checkRequired({{ui->edtMatricula->text(), QString::fromUtf8("Matrícula")},
                       {ui->edtNome->text(), QStringLiteral("Nome")},
                       {combo(ui->cbbTurno), QStringLiteral("Turno")},
                       {combo(ui->cbbCategoria), QStringLiteral("Categoria")},
                       {ui->edtLimiteDebito->text(), QString::fromUtf8("Limite de débito")},
                       {ui->edtTelefone->text(), QStringLiteral("Telefone")},
                       {ui->edtCPF->text(), QStringLiteral("CPF")},
                       {date(ui->edtNascimento), QStringLiteral("Nascimento")},
                       {combo(ui->cbbEstadoCivil), QStringLiteral("Estado civil")},
                       {ui->edtCNH->text(), QStringLiteral("CNH")},
                       {ui->edtCategoriaCNH->text(), QStringLiteral("Categoria da CNH")},
                       {date(ui->edtValidadeCNH), QStringLiteral("Validade da CNH")}});
}

// If the number was not looked up yet, this press only looks it up and saves nothing; the user
// sees whose data it is and presses again. Otherwise the entries are checked and converted before
// the first parameter is set, so a bad date stops the save early.
void TfrmCadMotoqueiro::btnGravarClick() {
    // A number typed and not yet looked up says nothing of whose boxes these are.
    if (estado_ == Estado::Indefinido || ui->edtMatricula->text() != matriculaLida_)
        return edtMatriculaExit();
    checkRequired();
    const QDate nascimento = typedDate(ui->edtNascimento->text(), QStringLiteral("Nascimento"));
    const QDate validade = typedDate(ui->edtValidadeCNH->text(), QStringLiteral("Validade da CNH"));
    const Money limite = regional::toMoney(ui->edtLimiteDebito->text());
    const int matricula = regional::toInt(ui->edtMatricula->text());
    const QString cep = ui->edtCep->text();

    ProcedureCall& cadastra = *TDMCADASTRO::get().proc_cad_motoqueiro;
    // Kept in a local because the success message needs it too. The number is known in both cases,
    // so this flag is what tells the procedure to add a courier or rewrite one.
    const bool novo = estado_ == Estado::Novo;
    cadastra.setParam(QStringLiteral("@aNovo"), novo);
    cadastra.setParam(QStringLiteral("@aMatricula"), matricula);
    cadastra.setParam(QStringLiteral("@aLimiteDebito"), QVariant::fromValue(limite));
    // An empty box is sent as null, not as 0.
    cadastra.setParam(QStringLiteral("@aCep"), cep.isEmpty() ? QVariant() : QVariant(regional::toInt(cep)));
    // The procedure receives a date with time, so each day is sent as its start.
    cadastra.setParam(QStringLiteral("@aNascimento"), datetexts::dayStart(nascimento));
    cadastra.setParam(QStringLiteral("@aValidadeCNH"), datetexts::dayStart(validade));
    cadastra.setParam(QStringLiteral("@aEntrega"), ui->cbbEntrega->currentIndex() == 1);
    cadastra.setParam(QStringLiteral("@aUsuario"), SessionUser().id);
    // Each pair ties a parameter to its box. A new text field needs an entry here and one in
    // showCourier, or it would be saved but not shown, or the reverse.
    const std::pair<const char*, QLineEdit*> texts[] = {{"@aNome", ui->edtNome},
                                                        {"@aTelefone", ui->edtTelefone},
                                                        {"@aCelular", ui->edtCelular},
                                                        {"@aEndereco", ui->edtEndereco},
                                                        {"@aNumero", ui->edtNumero},
                                                        {"@aComplemento", ui->edtComplemento},
                                                        {"@aBairro", ui->edtBairro},
                                                        {"@aCidade", ui->edtCidade},
                                                        {"@aUF", ui->edtUF},
                                                        {"@aCPF", ui->edtCPF},
                                                        {"@aIdentidade", ui->edtIdentidade},
                                                        {"@aOrgaoEmissor", ui->edtOrgaoEmissor},
                                                        {"@aPai", ui->edtPai},
                                                        {"@aMae", ui->edtMae},
                                                        {"@aCNH", ui->edtCNH},
                                                        {"@aCategoriaCNH", ui->edtCategoriaCNH},
                                                        {"@aColete", ui->edtColete},
                                                        {"@aPlaca", ui->edtPlaca},
                                                        {"@aAno", ui->edtAno},
                                                        {"@aEmail", ui->edtEmail},
                                                        {"@aObs", ui->edtObs}};
    for (const auto& [param, box] : texts) cadastra.setParam(QString::fromLatin1(param), box->text());
    const std::pair<const char*, QComboBox*> keys[] = {{"@aTurno", ui->cbbTurno},
                                                       {"@aCategoria", ui->cbbCategoria},
                                                       {"@aEstadoCivil", ui->cbbEstadoCivil},
                                                       {"@aModelo", ui->cbbModelo},
                                                       {"@aCor", ui->cbbCor},
                                                       {"@aConservacao", ui->cbbConservacao},
                                                       {"@aDocumentacao", ui->cbbDocumentacao}};
    // A list without a choice sends null. That can happen only for the four vehicle lists, as the
    // other three are required.
    for (const auto& [param, box] : keys) cadastra.setParam(QString::fromLatin1(param), ui::chosenKey(box));
    cadastra.execute();

    ui::messages().information(novo ? QStringLiteral("Cadastro realizado com sucesso !")
                                    : QStringLiteral("Cadastro atualizado com sucesso !"));
    // The number is captured by value, since the local is gone if this runs later. The closing
    // look-up also turns a new courier into a registered one, so another press updates him instead
    // of adding him again.
    ui::afterCommit([this, matricula] {
        refreshCourierLists();
        lookUp(matricula);
    });
}

// Unlike saving, this refuses a number that was not looked up instead of looking it up: a
// departure must concern the courier on screen. The checks run from the courier's status to his
// rented radio and then the typed date and reason, with the question last.
void TfrmCadMotoqueiro::btnSaidaClick() {
    if (estado_ != Estado::Cadastrado || ui->edtMatricula->text() != matriculaLida_)
        throw AppError(QString::fromUtf8(kInformeMotoqueiro));
    const int matricula = regional::toInt(matriculaLida_);
    // Quotes the recorded day in saidaLida_, not the date box, which may have been edited since.
    if (!trabalhando_) throw AppError(QString::fromUtf8(kJaSaiu).arg(matricula).arg(saidaLida_));
    // Said here before the question; the procedure refuses it again for a rental made meanwhile.
    CommandDataSet& radio = *TDMCADASTRO::get().cdsRadioMotoqueiro;
    radio.close();
    radio.setParam(0, matricula);
    radio.open();
    // Any row means a radio is still rented to him, and the first one's number is named in the
    // message.
    if (!radio.isEmpty())
        throw AppError(
            QString::fromUtf8(kSaidaComRadio).arg(matricula).arg(radio.integer(QStringLiteral("Radio"))));
    ui::checkRequired(
        {{courierregistry::hasDate(ui->edtDataSaida->text()) ? ui->edtDataSaida->text() : QString(),
          QString::fromUtf8("Data da saída")},
         {ui->edtMotivoSaida->text(), QStringLiteral("Motivo")}});
    const QDate saida = typedDate(ui->edtDataSaida->text(), QString::fromUtf8("Data da saída"));
    // The name is filled in last, so a percent sign with a digit inside it cannot be taken for a
    // marker still to be replaced.
    if (!ui::messages().question(QString::fromUtf8("Confirma a saída do motoqueiro %1 - %2 ?")
                                     .arg(matricula)
                                     .arg(ui->edtNome->text()),
                                 QString::fromUtf8("Saída"), ui::QuestionIcon::Confirmation))
        return;
    ProcedureCall& baixa = *TDMCADASTRO::get().proc_baixa_motoqueiro;
    baixa.setParam(QStringLiteral("@aMatricula"), matricula);
    baixa.setParam(QStringLiteral("@aDataSaida"), datetexts::dayStart(saida));
    baixa.setParam(QStringLiteral("@aMotivo"), ui->edtMotivoSaida->text());
    baixa.execute();
    ui::messages().information(QString::fromUtf8("Saída registrada !"));
    // The look-up reads the new leaving date, which sets trabalhando_ to false; from then on
    // readmission is accepted and a second departure refused.
    ui::afterCommit([this, matricula] {
        refreshCourierLists();
        lookUp(matricula);
    });
}

// He comes back under his own number: the day and reason of his leaving are cleared.
void TfrmCadMotoqueiro::btnReadmitirClick() {
    if (estado_ != Estado::Cadastrado || ui->edtMatricula->text() != matriculaLida_)
        throw AppError(QString::fromUtf8(kInformeMotoqueiro));
    const int matricula = regional::toInt(matriculaLida_);
    // trabalhando_ stems from the last look-up, and the check above ensures that it belongs to the
    // number in the box.
    if (trabalhando_) throw AppError(QString::fromUtf8(kNaoSaiu).arg(matricula));
    // The name and the date go into one arg call, which replaces %2 and %3 in a single pass, so a
    // "%3" inside the name would stay as it is.
    if (!ui::messages().question(QString::fromUtf8("Confirma a readmissão do motoqueiro %1 - %2, que saiu em %3 ?")
                                     .arg(matricula)
                                     .arg(ui->edtNome->text(), saidaLida_),
                                 QString::fromUtf8("Readmissão"), ui::QuestionIcon::Confirmation))
        return;
    ProcedureCall& readmite = *TDMCADASTRO::get().proc_readmite_motoqueiro;
    readmite.setParam(QStringLiteral("@aMatricula"), matricula);
    readmite.execute();
    ui::messages().information(QString::fromUtf8("Readmissão registrada !"));
    // Afterwards the look-up finds no leaving date, so the courier counts as working and today's
    // date is proposed again.
    ui::afterCommit([this, matricula] {
        refreshCourierLists();
        lookUp(matricula);
    });
}

// Clearing from code does not fire textEdited, so the remembered number and the state are reset
// here by hand. The number box is emptied separately because clearCourierBoxes spares it.
void TfrmCadMotoqueiro::btnLimparClick() {
    ui->edtMatricula->clear();
    matriculaLida_.clear();
    clearCourierBoxes();
    ui->edtMatricula->setFocus();
}

// The category window is modal, so the list is read again only once it has closed and any changes
// made there are finished.
void TfrmCadMotoqueiro::btnCategoriasClick() {
    ui::ShowModalForm<TfrmCadCategoriaMotoqueiro>(this);
    fillCategories();
}

// The program's lists of couriers read the registry again: the whole table and the courier list,
// each only when it is open (a list closed by its window stays closed).
void TfrmCadMotoqueiro::refreshCourierLists() {
    // The casts give both entries the same base type, which the loop needs to deduce the type of
    // the braced list. The method is called from ui::afterCommit, ahead of the look-up, so open
    // lists elsewhere pick up the change as well.
    for (DataSet* ds : {static_cast<DataSet*>(TDMCADASTRO::get().cdsMotoqueiro),
                        static_cast<DataSet*>(TDMMOTOQUEIRO::get().cdsTodosMotoqueirosATivos)})
        if (ds->isOpen()) ds->reopen();
}
