// Rides booked ahead through the real windows: booked with "A&gendar Corrida" by keys, listed
// beside the radios when due (missed ones marked), taken into the order panel with F6 and Enter,
// dispatched once by "&Registra" though another seat tries too, and kept in "&Agenda": the week
// of a weekday repetition without Saturday, cancelling, the day's list printed.
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

#include "data/Clock.h"
#include "data/Connection.h"
#include "data/Errors.h"
#include "data/Passwords.h"
#include "dispatch/AgendaRules.h"
#include "dispatch/OrderConfirmation.h"
#include "reports/engine/ProjectFiles.h"
#include "reports/engine/ReportRunner.h"
#include "tests/dispatch/Switchboard.h"
#include "tests/support/OperatorKeys.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

using namespace callfixture;
using namespace operatorkeys;

namespace {

const QDateTime kMonday(QDate(2009, 3, 2), QTime(10, 0));  // the switchboard's clock
const QDateTime kFriday(QDate(2009, 3, 6), QTime(8, 0));

QString sourceDir() {
    const QString fromEnv = qEnvironmentVariable("MOTOTAXI_SOURCE_DIR");
    return fromEnv.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../.." : fromEnv;
}

// A ride written as an earlier booking left it, at a moment the test chooses.
void bookedRide(TempDatabase& db, const QDateTime& when, const char* solicitante = "JOAO") {
    db.sql(
        "insert into agenda_corrida (id_serie, dt_corrida, telefone, solicitante, id_logradouro, numero, "
        "id_destino, id_trajeto, VALOR, ID_USUARIO) values (0, ?, ?, ?, 2, '120', 2, 2, 8, ?)",
        {when.toString("yyyy-MM-dd HH:mm:ss"), kCustomer, solicitante, fixtureUser(db)});
    db.sql("update agenda_corrida set id_serie = id_agenda where id_serie = 0");
}

struct Booking {
    QDateTime when;
    int repetition = 0;  // the combo's entry: once, every day, weekdays, chosen days
    QDate until;
    QString telephone = QString::number(kCustomer);   // as typed
    QString name = QStringLiteral("MARIA DA SILVA");  // the caller it finds
    QString courier = QStringLiteral("7");
};

// "A&gendar Corrida" from the menu, the caller's call typed as the operator types it: the number,
// the day and time, Enter through requester and street (the caller's own), the destination's
// first letters, the route it names, the courier and a remark; then "A&gendar", answered Yes.
void bookThroughTheWindow(TestApp& app, TfrmPrincipal& window, const Booking& b) {
    app.modals().push([&](QDialog& w) {
        show(w);
        QCOMPARE(focused(), QString("edtTelefone"));
        testsupport::typeText(QApplication::focusWidget(), b.telephone);
        QCOMPARE(text(&w, "edtNome"), b.name);
        QCOMPARE(focused(), QString("dtpData"));
        control<QDateEdit>(&w, "dtpData")->setDate(b.when.date());
        typeAndEnter("");
        control<QTimeEdit>(&w, "dtpHora")->setTime(b.when.time());
        typeAndEnter("");
        typeAndEnter("");  // requester: the caller
        typeAndEnter("");  // street: the caller's, with number and complement
        typeAndEnter("");
        typeAndEnter("");
        typeAndEnter("");
        typeAndEnter("BAR");
        QCOMPARE(text(&w, "edtTrajeto"), QString("PITUBA/BARRA"));
        typeAndEnter("");
        const QTime t = b.when.time();
        QCOMPARE(text(&w, "edtValor"), t >= QTime(7, 0) && t < QTime(19, 0) ? QString("8") : QString("10"));
        typeAndEnter("");
        typeAndEnter(b.courier);
        typeAndEnter("LEVAR TROCO");
        control<QComboBox>(&w, "cbbRepeticao")->setCurrentIndex(b.repetition);
        if (b.until.isValid()) control<QDateEdit>(&w, "dtpAte")->setDate(b.until);
        app.messages().answer(true);
        alt(&w, 'g');
        w.reject();
    });
    window.action("Action14")->trigger();
    QCOMPARE(app.modals().opened.last(), QString("TfrmAgendarCorrida"));
}
void bookThroughTheWindow(Switchboard& s, const Booking& b) {
    bookThroughTheWindow(s.app, *s.window, b);
}

QStringList dueList(Switchboard& s) {
    return listEntries(s.list("lstAgenda"));
}

}  // namespace

class AgendaTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { appclock::set({}); }

    // Booked for now + 10 minutes it is due at once; Enter on it fills the panel as F5 would,
    // with the fare and courier it was booked with; "&Registra" writes one order linked to it.
    // A second seat trying the same ride, before or after, writes nothing.
    void aRideDueIsDispatchedOnceAndLinked_data() {
        QTest::addColumn<bool>("otherSeatFirst");
        QTest::newRow("this seat first") << false;
        QTest::newRow("the other seat first") << true;
    }
    void aRideDueIsDispatchedOnceAndLinked() {
        QFETCH(bool, otherSeatFirst);
        Switchboard s;
        bookThroughTheWindow(s, {kMonday.addSecs(600), 0, QDate()});
        QCOMPARE(s.app.messages().texts().last(), QString("Corrida agendada !"));
        const auto ride = s.app.database().sql(
            "select id_agenda, dt_corrida || '', rtrim(solicitante), id_logradouro, numero, complemento, "
            "id_destino, "
            "id_trajeto, VALOR, ID_MOTOQUEIRO, OBS, ID_USUARIO from agenda_corrida");
        QCOMPARE(ride.rows.size(), 1);
        const int rideId = ride.rows[0][0].toInt();
        QStringList stored;
        for (int c = 1; c < ride.rows[0].size(); ++c) stored << ride.rows[0][c].toString();
        QCOMPARE(stored, QStringList({"2009-03-02 10:10:00", "MARIA DA SILVA", "2", "120", "APTO 101", "2",
                                      "2", "8", "7", "LEVAR TROCO", QString::number(s.operatorId)}));
        QCOMPARE(dueList(s), QStringList({"10:10 MARIA DA SILVA - BARRA"}));

        QTest::keyClick(s.window.get(), Qt::Key_F6);
        QCOMPARE(focused(), QString("lstAgenda"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const std::pair<const char*, const char*> panel[] = {{"edtTelefone", "32345678"},
                                                             {"edtSolicitante", "MARIA DA SILVA"},
                                                             {"Edtnome_logradouroPD", "RUA DAS FLORES"},
                                                             {"edtnumeropd", "120"},
                                                             {"edtComplementoPD", "APTO 101"},
                                                             {"edtDestino", "BARRA"},
                                                             {"edtTrajeto", "PITUBA/BARRA"},
                                                             {"edtValorDia", "8"},
                                                             {"edtValornoite", "10"},
                                                             {"EdtMotoPD", "7"},
                                                             {"edtOBSpd", "LEVAR TROCO"},
                                                             {"edt_idTrajeto", "2"}};
        for (const auto& [box, value] : panel) QCOMPARE(s.box(box)->text(), QString(value));
        QCOMPARE(s.window->bookedRide().toInt(), rideId);

        Connection otherSeat(s.app.settingsFile());
        const auto otherSeatDispatches = [&] {
            return otherSeat.run(
                "exec proc_despacha_agenda :a, :t, :s, :l, :n, :c, :o, :b, :d, :r, :v, :m, :g, :u, :x",
                {rideId, kCustomer, "MARIA", 2, "120", QVariant(), QVariant(), kPituba, kBarra,
                 kRoutePitubaBarra, 8, 10, 1, s.operatorId, QVariant()});
        };
        const int before = s.orders();
        if (otherSeatFirst) otherSeatDispatches();
        s.app.messages().clear();
        s.app.messages().answer(true);  // "Fechar pedido ?"
        s.button("btnRegistraPD")->click();
        if (otherSeatFirst) {
            QVERIFY2(s.app.messages().texts().join('\n').contains(
                         QString::fromUtf8("A corrida agendada já foi despachada !")),
                     qPrintable(s.app.messages().texts().join('\n')));
        } else {
            QVERIFY_THROWS_EXCEPTION(DatabaseError, otherSeatDispatches());
            QVERIFY(s.box("edtTelefone")->text().isEmpty());  // the call area is ready for the next
        }
        QCOMPARE(s.orders(), before + 1);
        const auto linked = s.app.database().sql(
            "select p.id_pedido, p.ID_MOTOQUEIRO, p.VALOR, p.id_bairro from agenda_corrida a "
            "join pedido p on p.id_pedido = a.id_pedido where a.id_agenda = ?",
            {rideId});
        QCOMPARE(linked.rows.size(), 1);
        QCOMPARE(linked.rows[0][1].toInt(), otherSeatFirst ? 10 : 7);
        QCOMPARE(linked.rows[0][3].toInt(), kPituba);  // the caller's neighbourhood: the ride's origin
        QVERIFY(dueList(s).isEmpty());
    }

    // Rides missed in the last hours stay listed, marked, the nearest to now first whether to come
    // or missed; a ride further ahead than [Agenda] Advance waits; the timer reads the list again.
    void dueListFollowsTheAdvance_data() {
        QTest::addColumn<QString>("advance");  // the settings file's line; empty: none
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("15 minutes by default")
            << QString() << QStringList({"10:10 JOAO - BARRA", "PERDIDA 09:30 ANA - BARRA"});
        QTest::newRow("Advance=30") << "Advance=30"
                                    << QStringList({"10:10 JOAO - BARRA", "10:25 PEDRO - BARRA",
                                                    "PERDIDA 09:30 ANA - BARRA"});
    }
    void dueListFollowsTheAdvance() {
        QFETCH(QString, advance);
        QFETCH(QStringList, listed);
        Switchboard s([&](TempDatabase& db) {
            if (!advance.isEmpty()) {
                QFile ini(db.settingsFile());
                QVERIFY(ini.open(QIODevice::Append));
                ini.write("\n[Agenda]\n" + advance.toUtf8() + "\n");
            }
            bookedRide(db, kMonday.addSecs(-14 * 3600), "ONTEM");  // gone from the list
            bookedRide(db, kMonday.addSecs(-30 * 60), "ANA");
            bookedRide(db, kMonday.addSecs(10 * 60));
            bookedRide(db, kMonday.addSecs(25 * 60), "PEDRO");
        });
        QCOMPARE(dueList(s), listed);
        QListWidget* due = s.list("lstAgenda");
        QCOMPARE(due->item(due->count() - 1)->foreground().color(), QColor(Qt::darkRed));
        QCOMPARE(due->item(0)->foreground().color(), QListWidgetItem().foreground().color());
        QCOMPARE(s.window->findChild<QLabel*>("lblAgenda")->text(),
                 QString("Agenda (F6): %1").arg(listed.size()));

        // A ride booked by another seat shows within the timer's few ticks.
        bookedRide(s.app.database(), kMonday.addSecs(5 * 60), "NOVA");
        for (int tick = 0; tick < 15; ++tick) s.window->timerTick();
        QVERIFY(dueList(s).contains("10:05 NOVA - BARRA"));
    }

    // A weekday repetition booked on a Friday until Monday: no ride on the Saturday, as the agenda
    // shows day by day and for the week.
    void weekdayRepetitionSkipsSaturday() {
        Switchboard s;
        appclock::set([] { return kFriday; });
        bookThroughTheWindow(s, {QDateTime(kFriday.date(), QTime(20, 0)), 2, QDate(2009, 3, 9)});
        QVERIFY2(s.app.messages().texts().contains("Agendar 2 corridas a partir de 06/03/2009 20:00 ?"),
                 qPrintable(s.app.messages().texts().join('\n')));
        QCOMPARE(s.app.messages().texts().last(), QString("2 corridas agendadas !"));
        QCOMPARE(
            s.app.database().scalar("select group_concat(dt_corrida, ' / ') from agenda_corrida").toString(),
            QString("2009-03-06 20:00:00 / 2009-03-09 20:00:00"));
        QCOMPARE(s.app.database().scalar("select max(VALOR) from agenda_corrida").toInt(), 10);  // night fare

        QStringList seen;
        s.app.modals().push([&](QDialog& w) {
            show(w);
            auto* day = control<QDateEdit>(&w, "dtpDia");
            auto* grid = control<QTableView>(&w, "grdAgenda");
            for (const QDate& d : {QDate(2009, 3, 6), QDate(2009, 3, 7), QDate(2009, 3, 9)}) {
                day->setDate(d);
                seen << d.toString("ddd") + " " + QString::number(grid->model()->rowCount());
            }
            day->setDate(QDate(2009, 3, 7));
            control<QRadioButton>(&w, "rbSemana")->click();
            seen << "semana " + QString::number(grid->model()->rowCount()) + " " +
                        control<QLabel>(&w, "lblTotal")->text();
            w.reject();
        });
        s.window->action("ac_Uagenda")->trigger();
        QCOMPARE(seen, QStringList({QDate(2009, 3, 6).toString("ddd") + " 1",
                                    QDate(2009, 3, 7).toString("ddd") + " 0",
                                    QDate(2009, 3, 9).toString("ddd") + " 1", "semana 1 1 corrida"}));
    }

    // In the agenda, a waiting ride is cancelled with the later ones of its repetition; the
    // day's list prints with each state; a cancelled ride is no longer due.
    void cancelAndPrintFromTheAgenda() {
        Switchboard s;
        bookThroughTheWindow(s, {kMonday.addSecs(600), 1, kMonday.date().addDays(2)});
        bookedRide(s.app.database(), kMonday.addSecs(-600), "ANA");  // missed
        s.window->LoadAgendaList();
        QCOMPARE(dueList(s).size(), 2);

        const QString previous = QDir::currentPath();
        QDir::setCurrent(sourceDir());
        reports::forgetLoadedProjects();
        QList<reports::LaidOutReport> shown;
        const auto before = reports::setPreviewHandler(
            [&](const reports::LaidOutReport& r, const ReportProjectInfo&) { shown << r; });
        QStringList states;
        s.app.modals().push([&](QDialog& w) {
            show(w);
            auto* grid = control<QTableView>(&w, "grdAgenda");
            QCOMPARE(grid->model()->rowCount(), 2);  // today: the missed ride and the first of three
            grid->setCurrentIndex(grid->model()->index(1, 0));
            s.app.messages().answer(true);  // cancel it
            s.app.messages().answer(true);  // and the two days after
            control<QPushButton>(&w, "btnCancelar")->click();
            for (int row = 0; row < grid->model()->rowCount(); ++row)
                states << grid->model()->index(row, 1).data().toString();
            control<QPushButton>(&w, "btnImprimir")->click();
            w.reject();
        });
        s.window->action("ac_Uagenda")->trigger();
        reports::setPreviewHandler(before);
        QDir::setCurrent(previous);
        reports::forgetLoadedProjects();

        QVERIFY2(s.app.messages().texts().contains("3 corridas agendadas canceladas !"),
                 qPrintable(s.app.messages().texts().join('\n')));
        QCOMPARE(states, QStringList({"PERDIDA", "CANCELADA"}));
        QCOMPARE(
            s.app.database().scalar("select count(*) from agenda_corrida where fl_cancelada <> 0").toInt(),
            3);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].rowCount, 2);
        QVERIFY(shown[0].pages[0].rowTexts(1).contains("CANCELADA"));
        QCOMPARE(dueList(s), QStringList({"PERDIDA 09:50 ANA - BARRA"}));
    }

    // The caller is found as the main window finds him: an older mobile called in today's form is
    // its customer's, the first eight digits of a mobile are nobody's; the ride goes under the
    // number the caller is registered under.
    void bookingFindsTheCallerAsTheMainWindowDoes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("registered");
        QTest::addColumn<int>("other");  // a customer who must not be taken; 0 for none
        QTest::newRow("older mobile in today's form") << "988887777" << 88887777 << 0;
        QTest::newRow("first eight digits an older mobile's") << "900198931" << 900198931 << 90019893;
    }
    void bookingFindsTheCallerAsTheMainWindowDoes() {
        QFETCH(QString, typed);
        QFETCH(int, registered);
        QFETCH(int, other);
        Switchboard s([&](TempDatabase& db) {
            addCustomer(db, registered, "CLIENTE CELULAR", kFlores, kPituba);
            if (other) addCustomer(db, other, "OUTRO CLIENTE", kPauloVI, kBarra);
        });
        Booking b{kMonday.addSecs(1800), 0, QDate()};
        b.telephone = typed;
        b.name = "CLIENTE CELULAR";
        bookThroughTheWindow(s, b);
        QCOMPARE(s.app.database()
                     .scalar("select group_concat(telefone || ' ' || rtrim(solicitante)) from agenda_corrida")
                     .toString(),
                 QString("%1 CLIENTE CELULAR").arg(registered));
    }

    // A courier named for the ride is one at work (with or without a radio today); another
    // number books nothing.
    void bookedCourierIsOneAtWork_data() {
        QTest::addColumn<QString>("courier");
        QTest::addColumn<int>("rides");
        QTest::newRow("at work, holding a radio") << "12" << 1;
        QTest::newRow("none") << "" << 1;
        QTest::newRow("not a courier") << "99" << 0;
    }
    void bookedCourierIsOneAtWork() {
        QFETCH(QString, courier);
        QFETCH(int, rides);
        Switchboard s;
        Booking b{kMonday.addSecs(1800), 0, QDate()};
        b.courier = courier;
        bookThroughTheWindow(s, b);
        QCOMPARE(s.app.database().scalar("select count(*) from agenda_corrida").toInt(), rides);
        if (!rides)
            QCOMPARE(s.app.messages().last(), dispatch::unregisteredCourierText(99));
        else
            QCOMPARE(s.app.database().scalar("select coalesce(ID_MOTOQUEIRO, 0) from agenda_corrida").toInt(),
                     courier.toInt());
    }

    // A number nobody is registered under books nothing: the ride needs the caller's registry.
    void unregisteredCallerBooksNothing() {
        Switchboard s;
        s.app.modals().push([&](QDialog& w) {
            show(w);
            testsupport::typeText(QApplication::focusWidget(), "33334444");
            QCOMPARE(s.app.messages().texts(), QStringList{QString::fromUtf8("Cliente Não cadastrado !")});
            for (const auto& [box, value] : {std::pair{"edtSolicitante", "ANA"},
                                             {"edtLogradouro", "RUA DAS FLORES"},
                                             {"edtNumero", "12"},
                                             {"edtDestino", "BARRA"},
                                             {"edtTrajeto", "PITUBA/BARRA"},
                                             {"edtValor", "8"}})
                control<QLineEdit>(&w, box)->setText(value);
            alt(&w, 'g');
            w.reject();
        });
        s.window->action("Action14")->trigger();
        QCOMPARE(s.app.messages().texts(), QStringList(2, QString::fromUtf8("Cliente Não cadastrado !")));
        QCOMPARE(s.app.database().scalar("select count(*) from agenda_corrida").toInt(), 0);
    }

    // On a PostgreSQL server, as a seat of the operators' role: booked through the window for now
    // + 10 minutes, due, taken into the panel and dispatched as its order; another seat is refused.
    void aRideDueIsDispatchedOnAServer() {
        if (!testserver::available()) QSKIP(qPrintable(testserver::unavailableReason()));
        TempServerDatabase pg;
        for (const char* text :
             {"insert into cidade (id_cidade, cidade, Uf) values (1, 'SALVADOR', 'BA')",
              "insert into bairro (ID_BAIRRO, BAIRRO, PONTO) values (1, 'PITUBA', 'P1')",
              "insert into bairro (ID_BAIRRO, BAIRRO, PONTO) values (2, 'BARRA', 'P2')",
              "insert into categoria_telefone (id_categoria, categoria_telefone) values (1, 'RESIDENCIAL')",
              "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, id_cidade) "
              "values (2, 'RUA', 'RUA DAS FLORES', 1, 1)",
              "insert into categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao) "
              "values (1, 8, 10, 'CATEGORIA 1')",
              "insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, id_bairro_origem, "
              "id_bairro_destino) values (2, 'PITUBA/BARRA', 1, 1, 2)"})
            pg.sql(QString::fromUtf8(text));
        pg.sql("insert into usuario (usuario, senha, acesso) values ('OPERADOR', :s, '1')",
               {hashPassword(upperAsciiLetters(QStringLiteral("SENHA")))});
        const int user = pg.scalar("select id_usuario from usuario where usuario = 'OPERADOR'").toInt();
        pg.sql(
            "insert into cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, COMPLEMENTO, ID_BAIRRO, ID_CIDADE, "
            "UF, "
            "ID_CATEGORIA, ID_USUARIO) values (:t, 'MARIA DA SILVA', 2, '120', 'APTO 101', 1, 1, 'BA', 1, "
            ":u)",
            {kCustomer, user});
        // The server's own clock decides what is past: the seat's is the wall clock too.
        const QDateTime now = QDateTime::currentDateTime();
        TestApp app(pg.settingsFile(), QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())));
        auto window = app.openMainWindow(QStringLiteral("OPERADOR"), QStringLiteral("SENHA"));
        QVERIFY(window);
        show(*window);
        app.messages().clear();
        app.modals().opened.clear();
        const QDateTime when = appclock::now().addSecs(600);
        Booking b{when, 0, QDate()};
        b.courier.clear();
        bookThroughTheWindow(app, *window, b);
        QCOMPARE(app.messages().texts().last(), QString("Corrida agendada !"));
        QCOMPARE(listEntries(window->findChild<QListWidget*>("lstAgenda")),
                 QStringList({when.toString("HH:mm") + " MARIA DA SILVA - BARRA"}));

        QTest::keyClick(window.get(), Qt::Key_F6);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const int ride = window->bookedRide().toInt();
        QVERIFY(ride > 0);
        app.messages().clear();
        app.messages().answer(true);  // "Fechar pedido ?"
        window->findChild<QPushButton*>("btnRegistraPD")->click();
        QVERIFY2(app.messages().texts() == QStringList{"Fechar pedido ?"},
                 qPrintable(app.messages().texts().join('\n')));
        Connection otherSeat(pg.settingsFile());
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError,
            otherSeat.run(
                "exec proc_despacha_agenda :a, :t, :s, :l, :n, :c, :o, :b, :d, :r, :v, :m, :g, :u, :x",
                {ride, kCustomer, "MARIA", 2, "120", QVariant(), QVariant(), 1, 2, 2, 8, 0, 1, user,
                 QVariant()}));
        QCOMPARE(pg.scalar("select count(*) from pedido").toInt(), 1);
        QCOMPARE(pg.scalar("select p.VALOR from agenda_corrida a join pedido p on p.id_pedido = a.id_pedido "
                           "where a.id_agenda = :a",
                           {ride})
                     .toDouble(),
                 when.time() >= QTime(7, 0) && when.time() < QTime(19, 0) ? 8.0 : 10.0);  // the shift's fare
        QVERIFY(listEntries(window->findChild<QListWidget*>("lstAgenda")).isEmpty());
    }

    // A waiting ride changed in the agenda keeps its place in the repetition; a dispatched one
    // is refused before the window opens.
    void changingARide() {
        Switchboard s;
        bookThroughTheWindow(s, {kMonday.addSecs(3600), 0, QDate()});
        s.app.modals().push([&](QDialog& agenda) {
            show(agenda);
            s.app.modals().push([&](QDialog& w) {
                show(w);
                QCOMPARE(text(&w, "edtSolicitante"), QString("MARIA DA SILVA"));
                QCOMPARE(text(&w, "edtTrajeto"), QString("PITUBA/BARRA"));
                QVERIFY(!control<QComboBox>(&w, "cbbRepeticao")->isEnabled());
                control<QTimeEdit>(&w, "dtpHora")->setTime(QTime(11, 30));
                control<QLineEdit>(&w, "edtSolicitante")->setFocus();
                control<QLineEdit>(&w, "edtSolicitante")->clear();
                testsupport::typeText(QApplication::focusWidget(), "JOSE");
                s.app.messages().answer(true);
                alt(&w, 'g');
            });
            control<QPushButton>(&agenda, "btnAlterar")->click();
            agenda.reject();
        });
        s.window->action("ac_Uagenda")->trigger();
        QCOMPARE(s.app.modals().opened.mid(1), QStringList({"TfrmAgenda", "TfrmAgendarCorrida"}));
        QCOMPARE(s.app.database()
                     .scalar("select dt_corrida || ' ' || rtrim(solicitante) || ' ' || count(*) from "
                             "agenda_corrida")
                     .toString(),
                 QString("2009-03-02 11:30:00 JOSE 1"));
    }
};

MOTOTAXI_TEST(AgendaTest)
#include "test_agenda.moc"
