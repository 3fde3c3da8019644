#pragma once
// The operators: one added with his password typed twice and his level, a password reset, the
// level changed, an operator deactivated (he can no longer log in) or active again. The name
// typed is looked up in the list below as it is typed; a name not there is an operator to add.
// The rules are those of `mototaxi-admin user` (data/OperatorRules.h).
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmCadUsuario;
}

class TfrmCadUsuario : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCadUsuario(QWidget* parent = nullptr);
    ~TfrmCadUsuario() override;

  private:
    struct Listed {
        int id = 0;
        QString name;
        int level = 0;
        bool active = false;
    };

    void edtUsuarioChange();
    void grdUsuariosRowChanged(int row);
    void btnIncluirClick();
    void btnNivelClick();
    void btnSenhaClick();
    void btnAtivoClick();
    void btnLimparClick();

    // The list read again, the operator of that name its current row.
    void showList(const QString& name);
    // The operator of the name typed, as the list shows him; false when it has none.
    bool listed(Listed* out) const;
    // The operator of the name typed, as he stands now; a refusal when there is none.
    Listed known();
    void showOperator();
    QString typedName() const;
    // The new password typed twice, both boxes emptied at once whatever comes of it.
    struct Typed {
        QString password, repeated;
    };
    Typed takePasswords();
    // The verifier of a password typed twice; a refusal when it cannot be taken.
    static QString verifierOf(const Typed& typed);

    std::unique_ptr<Ui::TfrmCadUsuario> ui;
};
