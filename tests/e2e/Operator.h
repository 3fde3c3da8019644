#pragma once
// An operator at one seat of the test process: the main window logged in on the demonstration
// company, an order taken on its panel and a radio rented, as the boxes are filled by hand.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "app/ufrmPrincipal.h"
#include "radio/ufrmRadioLocar.h"
#include "data/Passwords.h"
#include "data/PgServer.h"
#include "tests/e2e/Seats.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestServer.h"

namespace e2e {

template <typename W = QLineEdit>
W* control(QWidget* window, const QString& name) {
    W* found = window->findChild<W*>(name);
    if (!found) qFatal("no control %s", qPrintable(name));
    return found;
}

inline QString firstText(const seats::Reader& db, const char* sql) {
    const db::ResultSet rs = db.sql(QString::fromLatin1(sql));
    return rs.rows.isEmpty() ? QString() : rs.rows[0][0].toString().trimmed();
}

// A seat whose operator logs in to the server as himself (OperatorLogins=True): the settings
// file names no login and holds no password.
struct OwnLogin {
    QString settingsFile, name, password;
};

class Operator {
  public:
    // On a fresh embedded file, or on a database of the PostgreSQL test server; with own, the
    // operator is a level-1 server login of his own there, and logs in with it.
    explicit Operator(TempServerDatabase* server = nullptr, const OwnLogin* own = nullptr)
        : server_(server),
          app(own ? own->settingsFile : server ? server->adminSettingsFile() : QString(), seats::companyNow()) {
        if (server_)
            pg::seedDemo(server_->settings(), seats::smallCompany());
        else
            seats::seedSmallCompany(app.database().server());
        if (own) {
            server_->sql("insert into usuario (usuario, senha, acesso) values (:u, :s, '1')",
                         {own->name, hashPassword(upperAsciiLetters(own->password))});
            pg::saveOperatorLogin(server_->settings(), own->name, upperAsciiLetters(own->password), 1);
            window = app.openMainWindow(own->name, own->password);
        } else {
            window = app.loggedIn(1, QStringLiteral("CAIXA"));
        }
        window->show();
        QApplication::setActiveWindow(window.get());
        const seats::Reader db = reader();
        customer = firstText(db, "select TELEFONE from cliente order by TELEFONE limit 1");
        streetId = firstText(db, "select ID_LOGRADOURO from logradouro order by ID_LOGRADOURO limit 1");
        street = firstText(db, "select NOME_LOGRADOURO from logradouro order by ID_LOGRADOURO limit 1");
        destinationId = firstText(db, "select ID_BAIRRO from bairro order by ID_BAIRRO limit 1");
        routeId = firstText(db, "select id_trajeto from trajeto2009 order by id_trajeto limit 1");
        app.messages().clear();
    }

    // The order panel filled for the first customer and "&Registra" pressed, answering Yes.
    // remark goes into the order's remarks (OBS).
    void registerOrder(const QString& remark) {
        fillOrder(remark);
        pressRegister();
    }
    void pressRegister() {
        app.messages().answer(true);
        control<QPushButton>(window.get(), QStringLiteral("btnRegistraPD"))->click();
    }
    void fillOrder(const QString& remark, const QString& requester = QStringLiteral("JOÃO")) {
        QWidget* w = window.get();
        window->ClearCallForm();
        control(w, "edtTelefone")->setText(customer);
        const std::pair<const char*, QString> boxes[] = {
            {"edtSolicitante", requester}, {"Edtnome_logradouroPD", street},
            {"edt_id_logradouroPd", streetId}, {"edtnumeropd", QStringLiteral("10")},
            {"edtComplementoPD", QString()}, {"edtAntigaPd", QString()},
            {"edtDestino", QStringLiteral("X")}, {"edt_id_destinoPd", destinationId},
            {"edtTrajeto", QStringLiteral("X/Y")}, {"edt_idTrajeto", routeId},
            {"edtValorDia", QStringLiteral("8")}, {"edtValornoite", QStringLiteral("10")},
            {"EdtMotoPD", QStringLiteral("0")}, {"edtOBSpd", remark},
        };
        for (const auto& [name, value] : boxes) control(w, QString::fromLatin1(name))->setText(value);
    }

    // A connection of its own to the file as it is now (the fixture's may hold a removed one).
    std::unique_ptr<db::EmbeddedServer> look() { return db::EmbeddedServer::open(app.database().file()); }
    // Reads in the program's dialect: a fresh connection to the file, or the server's administrator.
    seats::Reader reader() {
        if (server_) return seats::Reader(server_->admin());
        looked_ = look();
        return seats::Reader(*looked_);
    }
    bool onServer() const { return server_ != nullptr; }

    int ordersWithRemark(const QString& remark) {
        return reader().scalar(QStringLiteral("select count(*) from pedido where OBS = :o"), {remark}).toInt();
    }

    // A courier without a radio and a free radio: a rental the rules accept when paid in full.
    struct Rental {
        QString courier, radio;
    };
    Rental freeCourierAndRadio() {
        const seats::Reader db = reader();
        return {firstText(db,
                    "select m.Nr_Matricula from tb_motoqueiro m where m.Dt_Saida is null and not exists (select 1 "
                    "from tb_locacao_radio l where l.Nr_Matricula = m.Nr_Matricula and l.Id_Status_Radio = 2) and "
                    "(select coalesce(sum(case when Fl_Credito then Vl_Movimento else -Vl_Movimento end), 0) from "
                    "tb_motoqueiro_movimento v where v.Nr_Matricula = m.Nr_Matricula) >= 0 order by 1 limit 1"),
                firstText(db,
                    "select r.Cd_Radio from tb_radio r where r.Id_Status_Radio in (1, 5) and not exists (select 1 "
                    "from tb_locacao_radio l where l.Cd_Radio = r.Cd_Radio and l.Id_Status_Radio = 2) order by 1 "
                    "limit 1")};
    }
    void rentRadio(const Rental& r) {
        TfrmRadioLocar rental;
        control(&rental, "edtMatricula")->setText(r.courier);
        control(&rental, "edtRadio")->setText(r.radio);
        const QString price = control(&rental, "edtvalorlocacao")->text();
        control(&rental, "edtvalorpagamento")->setText(price.isEmpty() ? QStringLiteral("0") : price.section(u',', 0, 0));
        app.messages().answer(true);
        control<QPushButton>(&rental, QStringLiteral("btnLocar"))->click();
    }

    QStringList errors() {
        QStringList out;
        for (const auto& s : app.messages().said)
            if (s.kind == ui::BoxKind::Error || s.kind == ui::BoxKind::Warning) out << s.text;
        return out;
    }

  private:
    TempServerDatabase* server_;
    std::unique_ptr<db::EmbeddedServer> looked_;

  public:
    TestApp app;
    std::unique_ptr<TfrmPrincipal> window;
    QString customer, street, streetId, destinationId, routeId;
};

}  // namespace e2e
