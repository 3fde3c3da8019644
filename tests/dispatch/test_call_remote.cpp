// A seat on a server reads the caller off the window's thread: the operator's keys go into the
// box while a lookup is under way, and an answer for a number no longer in the box is dropped.
// The answers are held at the lookup's gate and let through one by one, so nothing is timed.
#include <QAbstractItemView>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "app/ufrmPrincipal.h"
#include "bench/support/DelayRelay.h"
#include "data/Connection.h"
#include "data/DataSet.h"
#include "data/Passwords.h"
#include "dispatch/CallerLookup.h"
#include "tests/dispatch/Switchboard.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

using dispatch::CallerAnswer;
using dispatch::CallerLookup;

namespace {

constexpr int kMaria = 32345678, kJose = 32345679, kNobody = 32345670;

// One city, neighbourhood and street, the operator, MARIA with seven orders and JOSE with one.
void seedServer(TempServerDatabase& pg) {
    for (const char* text :
         {"insert into cidade (id_cidade, cidade, Uf) values (1, 'SALVADOR', 'BA')",
          "insert into bairro (ID_BAIRRO, BAIRRO, PONTO) values (1, 'PITUBA', 'P1')",
          "insert into categoria_telefone (id_categoria, categoria_telefone) values (1, 'RESIDENCIAL')",
          "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, id_cidade) "
          "values (2, 'RUA', 'RUA DAS FLORES', 1, 1)",
          "insert into categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao) "
          "values (1, 8, 10, 'CATEGORIA 1')",
          "insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, id_bairro_origem, "
          "id_bairro_destino) values (1, 'PITUBA/PITUBA', 1, 1, 1)"})
        pg.sql(QString::fromUtf8(text));
    pg.sql("insert into usuario (usuario, senha, acesso) values ('OPERADOR', :s, '1')",
           {hashPassword(upperAsciiLetters(QStringLiteral("SENHA")))});
    const int user = pg.scalar("select id_usuario from usuario where usuario = 'OPERADOR'").toInt();
    for (const auto& [telefone, nome, orders] : {std::tuple{kMaria, "MARIA DA SILVA", 7}, {kJose, "JOSE", 1}}) {
        pg.sql("insert into cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, UF, "
               "ID_CATEGORIA, ID_USUARIO) values (:t, :n, 2, '120', 1, 1, 'BA', 1, :u)",
               {telefone, QString::fromUtf8(nome), user});
        for (int i = 1; i <= orders; ++i)
            pg.sql("insert into pedido (telefone, solicitante, id_logradouro, numero, id_bairro, id_destino, "
                   "id_trajeto, VALOR, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO) values (:t, :s, 2, '120', 1, "
                   "1, 1, 8, 0, 1, :u)",
                   {telefone, QStringLiteral("PEDIDO %1").arg(i), user});
    }
}

constexpr const char* kLastOrders =
    "select top 5 * from VW_PEDIDO_NEW where telefone like :pTelefone order by id_pedido desc";

// The seat's settings file with its HostName turned to the relay's port.
QString throughRelay(const TempServerDatabase& pg, quint16 port) {
    QFile in(pg.settingsFile());
    if (!in.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QRegularExpression(QStringLiteral("(?m)^HostName=.*$")),
                 QStringLiteral("HostName=127.0.0.1:%1").arg(port));
    const QString file = pg.dir() + QStringLiteral("/relay.ini");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return {};
    out.write(text.toUtf8());
    return file;
}

// The main window of a seat of the operators' role on a fresh server database.
struct ServerSeat {
    TempServerDatabase pg;
    std::unique_ptr<TestApp> app;
    std::unique_ptr<TfrmPrincipal> window;
    CallerLookup* lookup = nullptr;
    std::unique_ptr<QSignalSpy> answers;

    ServerSeat() {
        seedServer(pg);
        app = std::make_unique<TestApp>(pg.settingsFile(), QDateTime(QDate(2009, 3, 2), QTime(10, 0)));
        window = app->openMainWindow(QStringLiteral("OPERADOR"), QStringLiteral("SENHA"));
        if (!window) return;
        window->show();
        QApplication::setActiveWindow(window.get());
        app->messages().clear();
        app->modals().opened.clear();
        lookup = window->callerLookup();
        if (lookup) answers = std::make_unique<QSignalSpy>(lookup, &CallerLookup::answered);
    }
    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QWidget* widget(const char* name) const { return window->findChild<QWidget*>(name); }
    void type(const QString& keys) { testsupport::typeText(box("edtTelefone"), keys); }
    int gridRows() const { return window->findChild<QAbstractItemView*>("grdPedido")->model()->rowCount(); }

    // Runs events until an answer for number has come since the last one waited for (those for
    // numbers typed before it may come first); false when none came.
    bool answerCame(const QString& number) {
        for (;;) {
            while (seen < answers->size())
                if (answers->at(seen++).at(0).value<CallerAnswer>().asked == number) return true;
            if (!answers->wait(10000)) return false;
        }
    }
    qsizetype seen = 0;
};

}  // namespace

class CallRemoteTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        if (!testserver::available()) QSKIP(qPrintable(testserver::unavailableReason()));
    }

    // The last digit typed while the lookup of the number before it is held: the box takes it at
    // once, the caller's boxes wait for their own answer, and the held one is dropped.
    void aKeyTypedWhileALookupIsUnderWayIsInTheBoxAtOnce() {
        ServerSeat s;
        QVERIFY(s.window && s.lookup);
        s.type("3234567");
        QVERIFY(s.answerCame("3234567"));
        s.lookup->holdAnswers();
        s.type("8");
        s.lookup->waitUntilHeld();  // MARIA read, her answer not yet given to the window
        QCOMPARE(s.box("edtTelefone")->text(), QString::number(kMaria));
        QVERIFY(s.box("edtNome")->text().isEmpty());
        QVERIFY(!s.widget("pnPedido")->isVisible());
        QVERIFY(s.window->awaitsCaller());

        QTest::keyClick(s.box("edtTelefone"), Qt::Key_Backspace);  // while MARIA is held
        QCOMPARE(s.box("edtTelefone")->text(), QString("3234567"));
        s.lookup->letThrough(2);
        QVERIFY(s.answerCame("3234567"));
        QVERIFY(s.box("edtNome")->text().isEmpty());  // MARIA's answer came for a number gone
        QVERIFY(!s.widget("pnPedido")->isVisible());
        QVERIFY(!s.window->awaitsCaller());

        s.type("8");
        s.lookup->letThrough(1);
        QVERIFY(s.answerCame(QString::number(kMaria)));
        QCOMPARE(s.box("edtNome")->text(), QString("MARIA DA SILVA"));
        QCOMPARE(s.gridRows(), 5);
        QVERIFY(s.widget("pnPedido")->isVisible());
        QCOMPARE(s.window->callerTelephone(), QString::number(kMaria));
        QCOMPARE(QApplication::focusWidget(), s.widget("edtSolicitante"));
    }

    // A number typed over a complete one while its lookup is held: whatever the newer number
    // finds, the older one's caller never reaches the boxes.
    void aStaleAnswerNeverOverwritesTheNewerNumber_data() {
        QTest::addColumn<int>("newer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("orders");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("another caller") << kJose << "JOSE" << 1 << QStringList();
        QTest::newRow("nobody registered")
            << kNobody << "" << 0 << QStringList{QString::fromUtf8("Cliente Não cadastrado !")};
    }
    void aStaleAnswerNeverOverwritesTheNewerNumber() {
        QFETCH(int, newer);
        QFETCH(QString, name);
        QFETCH(int, orders);
        QFETCH(QStringList, told);
        ServerSeat s;
        QVERIFY(s.window && s.lookup);
        QStringList names;
        connect(s.box("edtNome"), &QLineEdit::textChanged, s.window.get(), [&](const QString& t) { names << t; });
        s.type("3234567");
        QVERIFY(s.answerCame("3234567"));
        s.lookup->holdAnswers();
        s.type("8");
        s.lookup->waitUntilHeld();
        QTest::keyClick(s.box("edtTelefone"), Qt::Key_Backspace);
        s.type(QString::number(newer).right(1));
        QCOMPARE(s.box("edtTelefone")->text(), QString::number(newer));
        s.lookup->letThrough(3);  // MARIA's, then the 7 digits' and the newer number's, or both at once
        QVERIFY(s.answerCame(QString::number(newer)));
        QVERIFY2(!names.contains("MARIA DA SILVA"), qPrintable(names.join(", ")));
        QCOMPARE(s.box("edtNome")->text(), name);
        QCOMPARE(s.widget("pnPedido")->isVisible(), orders > 0);
        if (orders > 0) QCOMPARE(s.gridRows(), orders);
        QCOMPARE(s.app->messages().texts(), told);
        QCOMPARE(s.window->callerTelephone(), QString::number(newer));
    }

    // The lookup's thread refused by the server (the seat's right to the customer view taken
    // away): the keys are all in the box, the failure is told once in the server's words, and
    // the next number typed once the right is back finds the caller.
    void aFailedLookupIsToldOnceAndTheNextNumberFindsTheCaller() {
        ServerSeat s;
        QVERIFY(s.window && s.lookup);
        s.pg.sql("revoke select on VW_CONSULTA_CLIENTE_TEL from mototaxi_nivel1");
        s.type(QString::number(kMaria));
        QVERIFY(testsupport::awaitCaller(*s.window));
        QCoreApplication::processEvents();
        QCOMPARE(s.box("edtTelefone")->text(), QString::number(kMaria));
        QCOMPARE(s.app->messages().said.size(), 1);
        QCOMPARE(s.app->messages().said[0].kind, ui::BoxKind::Error);
        QVERIFY2(s.app->messages().said[0].text.contains("vw_consulta_cliente_tel", Qt::CaseInsensitive),
                 qPrintable(s.app->messages().said[0].text));
        QVERIFY(s.box("edtNome")->text().isEmpty());

        QTest::keyClick(s.box("edtTelefone"), Qt::Key_Backspace);
        QVERIFY(testsupport::awaitCaller(*s.window));
        QCoreApplication::processEvents();
        QCOMPARE(s.app->messages().said.size(), 1);  // the same failure: not told again

        s.pg.sql("grant select on VW_CONSULTA_CLIENTE_TEL to mototaxi_nivel1");
        s.type("8");
        QVERIFY(testsupport::awaitCaller(*s.window));
        QCOMPARE(s.box("edtNome")->text(), QString("MARIA DA SILVA"));
        QCOMPARE(s.app->messages().said.size(), 1);
    }

    // The reads the lookup's thread makes, on a connection of its own: the caller under the
    // number asked and his last five orders; nobody and no orders for a number not registered.
    void theCallerAndHisLastOrdersAreReadTogether_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("registered");
        QTest::addColumn<int>("orders");
        QTest::newRow("seven orders, the last five") << kMaria << QString::number(kMaria) << 5;
        QTest::newRow("one order") << kJose << QString::number(kJose) << 1;
        QTest::newRow("nobody") << kNobody << QString() << 0;
    }
    void theCallerAndHisLastOrdersAreReadTogether() {
        QFETCH(int, number);
        QFETCH(QString, registered);
        QFETCH(int, orders);
        TempServerDatabase pg;
        seedServer(pg);
        Connection seat(pg.settingsFile());
        FreeQuery customer(seat, QStringLiteral("QryConsultaCliente"));
        CommandDataSet last(seat, QStringLiteral("cdspedidoTop5ped"),
                            kLastOrders,
                            {{QStringLiteral("pTelefone"), ParamType::Integer}});
        const CallerAnswer answer = dispatch::readCaller(customer, last, QString::number(number));
        QCOMPARE(answer.asked, QString::number(number));
        QCOMPARE(answer.registered, registered);
        QCOMPARE(answer.customer.rows.size(), registered.isEmpty() ? 0 : 1);
        QCOMPARE(answer.orders.rows.size(), orders);
        QVERIFY(answer.error.isEmpty());
    }

    // Through a relay that counts the turns of the conversation, once the statements are
    // prepared: the caller and his last orders in one round trip; a second only for a complete
    // mobile nobody has in today's form, asked again under its older form.
    void theCallerAndHisOrdersTakeOneRoundTrip_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("turns");
        QTest::newRow("a registered caller") << QString::number(kMaria) << 1;
        QTest::newRow("nobody") << QString::number(kNobody) << 1;
        QTest::newRow("a mobile asked in both forms") << QStringLiteral("987654321") << 2;
    }
    void theCallerAndHisOrdersTakeOneRoundTrip() {
        QFETCH(QString, number);
        QFETCH(int, turns);
        TempServerDatabase pg;
        seedServer(pg);
        QString error;
        const ServerAddress server = ServerAddress::parse(pg.settings().hostName, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        bench::DelayRelay relay(quint16(server.port ? server.port : 5432), 0);
        Connection seat(throughRelay(pg, relay.port()));
        FreeQuery customer(seat, QStringLiteral("QryConsultaCliente"));
        CommandDataSet last(seat, QStringLiteral("cdspedidoTop5ped"), kLastOrders,
                            {{QStringLiteral("pTelefone"), ParamType::Integer}});
        dispatch::readCaller(customer, last, number);  // connects and prepares
        const qint64 before = relay.turns();
        const CallerAnswer answer = dispatch::readCaller(customer, last, number);
        QCOMPARE(relay.turns() - before, qint64(turns));
        QCOMPARE(answer.orders.rows.size(), number == QString::number(kMaria) ? 5 : 0);
    }

    // Which seats look up off the window's thread: a server's, never the embedded file's.
    void onlyServerSeatsLookUpOffTheWindowsThread() {
        TempServerDatabase pg;
        TempDatabase file;
        QVERIFY(dispatch::looksUpOffThread(pg.settingsFile()));
        QVERIFY(!dispatch::looksUpOffThread(file.settingsFile()));
        QVERIFY(!dispatch::looksUpOffThread(file.dir() + "/none.ini"));
    }
};

// The embedded file keeps its lookup on the window's thread: the caller is in the boxes as the
// last digit is.
class CallEmbeddedLookupTest : public QObject {
    Q_OBJECT
  private slots:
    void theEmbeddedSeatLooksUpAtOnce() {
        callfixture::Switchboard s;
        QVERIFY(!s.window->callerLookup());
        s.call();
        QVERIFY(!s.window->awaitsCaller());
        QCOMPARE(s.box("edtNome")->text(), QString("MARIA DA SILVA"));
        QVERIFY(s.widget("pnPedido")->isVisible());
    }
};

MOTOTAXI_TEST(CallRemoteTest)
MOTOTAXI_TEST(CallEmbeddedLookupTest)
#include "test_call_remote.moc"
