/*
 * Gives a test a working order desk in one object. The constructor fills the database, logs in and
 * clears what was recorded on the way; after that the test finds controls by object name, types a
 * telephone number or fills the whole panel, and compares orders() and lastOrder() with what it
 * expects.
 */
#pragma once
// The main window logged in over the call fixture, shown and active, for the call-taking tests.
#include <QApplication>
#include <QPushButton>
#include <memory>

#include "app/ufrmPrincipal.h"
#include "tests/dispatch/test_call_fixture.h"
#include "tests/support/TestApp.h"

namespace callfixture {

// The application, the fixture and the main window logged in, shown and active.
struct Switchboard {
    // Declared before the window, so it is destroyed after it and the database outlives the
    // controls.
    TestApp app;
    std::unique_ptr<TfrmPrincipal> window;
    int operatorId = 0;

    explicit Switchboard(const std::function<void(TempDatabase&)>& moreData = {}) {
        seed(app.database());
        // Runs between seed() and the login: the extra rows can refer to the seeded ones, and
        // lists read at start-up already hold them.
        if (moreData) moreData(app.database());
        window = app.loggedIn(1);
        operatorId =
            app.database().scalar("select id_usuario from usuario where usuario = 'OPERADOR'").toInt();
        window->show();
        QApplication::setActiveWindow(window.get());
        // Messages and dialogs recorded so far are dropped, so tests count only their own.
        app.messages().clear();
        app.modals().opened.clear();
    }
    // Returns null when no such control exists, and the helpers below use the result unchecked.
    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QListWidget* list(const char* name) const { return window->findChild<QListWidget*>(name); }
    QWidget* widget(const char* name) const { return window->findChild<QWidget*>(name); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
    int orders() { return app.database().scalar("select count(*) from pedido").toInt(); }

    void typeTelephone(const QString& digits) { testsupport::typeText(box("edtTelefone"), digits); }
    void call() { typeTelephone(QString::number(kCustomer)); }

    // A complete panel as the walk through it leaves it, set directly.
    void fillPanel() {
        // The call comes first and the id boxes last, so the values set here are the ones that
        // stay.
        call();
        const std::pair<const char*, const char*> values[] = {
            {"edtSolicitante", "JOAO"},
            {"Edtnome_logradouroPD", "RUA DAS FLORES"},
            {"edtnumeropd", "120"},
            {"edtComplementoPD", "APTO 101"},
            {"edtAntigaPd", ""},
            {"edtDestino", "BARRA"},
            {"edtTrajeto", "PITUBA/BARRA"},
            {"edtValorDia", "8"},
            {"edtValornoite", "10"},
            {"EdtMotoPD", "0"},
            {"edtOBSpd", "SEM TROCO"},
            {"edt_id_logradouroPd", "2"},
            {"edt_id_destinoPd", "2"},
            {"edt_idTrajeto", "2"},
        };
        for (const auto& [name, value] : values) box(name)->setText(QString::fromUtf8(value));
    }

    QVector<QVariant> lastOrder() {
        const auto rs = app.database().sql(
            "select telefone, solicitante, id_logradouro, numero, complemento, antiga, id_bairro, "
            "id_destino, "
            "id_trajeto, VALOR, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO, OBS from pedido order by id_pedido "
            "desc "
            "limit 1");
        // Gives an empty row when there is no order; otherwise the values stand in the order of
        // the select.
        return rs.rows.value(0);
    }
};

}  // namespace callfixture
