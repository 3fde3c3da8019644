#include "registry/ufrmCadBairro.h"

#include "data/DataSet.h"
#include "data/modules/UDMCADASTRO.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui_ufrmCadBairro.h"

TfrmCadBairro::TfrmCadBairro(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmCadBairro>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui::onSignal(ui->btnCadastra, &QPushButton::clicked, this, [this](bool) { btnCadastraClick(); });
    ui::onSignal(ui->btnCancela, &QPushButton::clicked, this, [this](bool) { btnCancelaClick(); });
    // Typed in upper case as every other name: the destination list, the routes named after
    // the neighbourhoods and the refusal of a name already there all read the same letters.
    ui::makeUpperCase(ui->edtBairro);
    ui::makeUpperCase(ui->edtPonto);
    ui->btnCadastra->setFocus();
}

TfrmCadBairro::~TfrmCadBairro() = default;

void TfrmCadBairro::btnCadastraClick() {
    // The texts go as the boxes hold them; the procedure decides what it accepts.
    ProcedureCall* cadastra = TDMCADASTRO::get().proc_cad_bairro;
    // The call object is shared through TDMCADASTRO, so both parameters are set afresh before
    // every run.
    cadastra->setParam(QStringLiteral("@bairro"), ui->edtBairro->text());
    cadastra->setParam(QStringLiteral("@ponto"), ui->edtPonto->text());
    cadastra->execute();
    // Reached only if the procedure raised no error; the dialog stays open with its texts.
    ui::messages().information(QStringLiteral("Cadastrado com sucesso !"));
}

void TfrmCadBairro::btnCancelaClick() {
    // Closes the dialog as rejected, without calling the procedure.
    reject();
}
