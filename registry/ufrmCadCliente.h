#pragma once
// Customer registration: a new customer under a telephone number, or the stored data of an
// existing one rewritten. The number comes from the main window's call area and goes back to
// it after a registration, so the call goes on without retyping.
#include <QDialog>
#include <memory>

class FreeQuery;
class QLineEdit;

namespace ui {
class TypeAhead;
}
namespace Ui {
class TfrmCadCliente;
}

class TfrmCadCliente : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCadCliente(QWidget* parent = nullptr);
    ~TfrmCadCliente() override;

    // True while a registration window exists; the caller lookup must not open a second one.
    static bool isOpen() { return openCount_ > 0; }

    FreeQuery* Qrylogradouro = nullptr;
    FreeQuery* QryBairro = nullptr;
    FreeQuery* QryCidade = nullptr;
    FreeQuery* QryCategoriaTel = nullptr;
    FreeQuery* QryCadCliente = nullptr;
    FreeQuery* QryAtualizacliente = nullptr;

    void btnCadastrarClick();
    void btnAtualizarClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    void edtTelefoneChange();
    void edtNome_logradouroExit();
    void edtBairroExit();
    void edtCidadeExit();
    void edt_ct_telefoneExit();
    void btnLimparClick();
    bool FormKeyPress(QWidget* receiver, class QKeyEvent* key);

    void fillList(ui::TypeAhead& list, FreeQuery& query, const char* sql, const char* column,
                  const char* key);
    // Moves the query to the row of the list's selected entry, by its key; false when nothing
    // is selected or no row has that key.
    bool locateSelected(const ui::TypeAhead& list, FreeQuery& query, const char* key);
    void hideLists(std::initializer_list<ui::TypeAhead*> lists);
    void handBackTelephone();
    // Refuses a number no call reaches, and one whose older form is already a customer's.
    void refuseTelephone();
    // The number the customer of the telephone box is registered under (the box's when nobody).
    QString registeredTelephone() const;

    std::unique_ptr<Ui::TfrmCadCliente> ui;
    ui::TypeAhead* streets_ = nullptr;
    ui::TypeAhead* neighbourhoods_ = nullptr;
    ui::TypeAhead* cities_ = nullptr;
    ui::TypeAhead* categories_ = nullptr;
    static inline int openCount_ = 0;
};
