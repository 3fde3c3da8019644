/*
 * Sends the employee data typed in the dialog to a stored procedure held by the TDMCADASTRO
 * module. OK binds the boxes and executes the call, while Cancel closes the dialog without
 * touching the procedure.
 */
#include "registry/ufrmCadfuncionario.h"

#include "data/DataSet.h"
#include "data/modules/UDMCADASTRO.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui_ufrmCadfuncionario.h"

TfrmCadfuncionario::TfrmCadfuncionario(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmCadfuncionario>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    for (QLineEdit* box :
         {ui->edtNome, ui->edtEndereco, ui->edtBairro, ui->edtcelular, ui->edttelefone, ui->edtEmail})
        ui::makeUpperCase(box);
    ui::onSignal(ui->btnOK, &QPushButton::clicked, this, [this](bool) { btnOKClick(); });
    ui::onSignal(ui->btnCancela, &QPushButton::clicked, this, [this](bool) { reject(); });
}

TfrmCadfuncionario::~TfrmCadfuncionario() = default;

// The procedure object belongs to the module and outlives this window, so every parameter is set
// again at each click. An exception from execute skips the success message. The dialog is not
// closed in either case, so another employee can be entered straight away.
void TfrmCadfuncionario::btnOKClick() {
    // The telephones go as typed: the server turns them into numbers or refuses them.
    ProcedureCall* cadastra = TDMCADASTRO::get().PROC_CAD_FUNCIONARIO;
    cadastra->setParam(QStringLiteral("@NOME"), ui->edtNome->text());
    cadastra->setParam(QStringLiteral("@ENDERECO"), ui->edtEndereco->text());
    cadastra->setParam(QStringLiteral("@BAIRRO"), ui->edtBairro->text());
    cadastra->setParam(QStringLiteral("@TELEFONE"), ui->edttelefone->text());
    cadastra->setParam(QStringLiteral("@CELULAR"), ui->edtcelular->text());
    cadastra->setParam(QStringLiteral("@EMAIL"), ui->edtEmail->text());
    cadastra->execute();
    ui::messages().information(QStringLiteral("Cadastro realizado com sucesso !"));
}
