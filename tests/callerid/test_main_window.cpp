// Caller ID in the real main window: the fake exchange rings, the number reaches the telephone
// box and the caller's lookup fills the call area; callers wait beside the radio list while an
// order is being filled.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "app/ufrmPrincipal.h"
#include "callerid/CallQueueModel.h"
#include "tests/callerid/FakeExchange.h"
#include "tests/dispatch/test_call_fixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

using namespace callfixture;
using callerid::CallQueueModel;

namespace {

constexpr int kJose = 33335555;

// The switchboard of the call tests with a caller-ID section pointing at the fake exchange.
struct RingingSwitchboard {
    testsupport::FakeExchange exchange;
    TestApp app;
    std::unique_ptr<TfrmPrincipal> window;

    explicit RingingSwitchboard(bool withCallerId = true) {
        seed(app.database());
        addCustomer(app.database(), kJose, "JOSE DOS SANTOS", kPauloVI, kPituba);
        if (withCallerId) {
            QFile ini(app.database().settingsFile());
            ini.open(QIODevice::Append | QIODevice::Text);
            ini.write(
                QStringLiteral("\n[CallerID]\nSource=AMI\nHostName=127.0.0.1\nPort=%1\nUser_Name=mototaxi\n"
                               "Secret=s3gr3d0\nChannel=PJSIP/tronco-\nAreaCode=71\n")
                    .arg(exchange.port())
                    .toUtf8());
        }
        window = app.loggedIn(1);
        window->show();
        QApplication::setActiveWindow(window.get());
        app.messages().clear();
        app.modals().opened.clear();
    }
    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QWidget* widget(const char* name) const { return window->findChild<QWidget*>(name); }
    QListView* waiting() const { return window->findChild<QListView*>("lstChamadasEspera"); }
    QString status() const { return window->findChild<QLabel*>("lblStatusIdentificador")->text(); }
    QVariant row(int r, int role) const { return waiting()->model()->index(r, 0).data(role); }
};

}  // namespace

class MainWindowCallerIdTest : public QObject {
    Q_OBJECT
  private slots:
    void withoutTheSectionNothingChanges() {
        RingingSwitchboard s(false);
        QVERIFY(!s.widget("pnChamadasEspera"));
        QCOMPARE(s.exchange.connections(), 0);
    }

    void ringsBetweenAndDuringCalls() {
        RingingSwitchboard s;
        QVERIFY(s.widget("pnChamadasEspera")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(s.status().contains("Central telefônica conectada"), 2000);

        // Between calls: typed, and the lookup fills the call area.
        s.exchange.ring("1.1", "+557132345678");
        QTRY_COMPARE_WITH_TIMEOUT(s.box("edtNome")->text(), QString("MARIA DA SILVA"), 2000);
        QCOMPARE(s.box("edtTelefone")->text(), QString::number(kCustomer));
        QCOMPARE(s.box("edtTotalChamadas")->text(), QString("7"));
        QVERIFY(s.widget("pnPedido")->isVisible());
        QCOMPARE(QApplication::focusWidget(), s.widget("edtSolicitante"));

        // During the order: the callers wait, Maria's call untouched; one hangs up.
        s.exchange.ring("1.2", "7133335555");
        s.exchange.ring("1.3", "33339999");
        s.exchange.hangUp("1.2");
        QTRY_VERIFY_WITH_TIMEOUT(s.row(0, CallQueueModel::HungUpRole).toBool(), 2000);
        QCOMPARE(s.waiting()->model()->rowCount(), 2);
        QCOMPARE(s.row(0, CallQueueModel::NameRole).toString(), QString("JOSE DOS SANTOS"));
        QCOMPARE(s.row(1, Qt::DisplayRole).toString().section('\n', 1), QString("não cadastrado"));
        QCOMPARE(s.box("edtTelefone")->text(), QString::number(kCustomer));
        QVERIFY(s.app.messages().said.isEmpty());  // no box for a waiting caller

        // The operator calls back the one who hung up: a double-click, the call area is his.
        const QRect item = s.waiting()->visualRect(s.waiting()->model()->index(0, 0));
        QTest::mouseClick(s.waiting()->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(s.waiting()->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(s.box("edtTelefone")->text(), QString::number(kJose));
        QCOMPARE(s.box("edtNome")->text(), QString("JOSE DOS SANTOS"));
        QCOMPARE(s.box("edtNome_logradouro")->text(), QString("AVENIDA PAULO VI"));
        QCOMPARE(s.waiting()->model()->rowCount(), 1);
    }

    // Typed as if by the operator: an unregistered number leads to registration as usual.
    void unregisteredNumberOpensRegistration() {
        RingingSwitchboard s;
        QTRY_VERIFY_WITH_TIMEOUT(s.exchange.loggedIn(), 2000);
        s.exchange.ring("2.1", "33339999");
        QTRY_COMPARE_WITH_TIMEOUT(s.app.modals().opened, QStringList{"TfrmCadCliente"}, 2000);
        QCOMPARE(s.app.messages().texts(), QStringList{"Cliente Não cadastrado !"});
        QCOMPARE(s.box("edtTelefone")->text(), QString("33339999"));
    }

    // An older mobile rings in today's form: its customer fills the call area, no registration
    // opens, and ringing again during that call it waits under the customer's name.
    void olderMobileRingsInTodaysForm() {
        RingingSwitchboard s;
        addCustomer(s.app.database(), 90019893, "CLIENTE ANTIGO", kPauloVI, kPituba);
        QTRY_VERIFY_WITH_TIMEOUT(s.exchange.loggedIn(), 2000);
        s.exchange.ring("4.1", "+5571990019893");
        QTRY_COMPARE_WITH_TIMEOUT(s.box("edtNome")->text(), QString("CLIENTE ANTIGO"), 2000);
        QCOMPARE(s.box("edtTelefone")->text(), QString("990019893"));
        QVERIFY(s.app.messages().said.isEmpty());
        QVERIFY(s.app.modals().opened.isEmpty());

        s.exchange.ring("4.2", "071990019893");
        QTRY_COMPARE_WITH_TIMEOUT(s.waiting()->model()->rowCount(), 1, 2000);
        QCOMPARE(s.row(0, CallQueueModel::NameRole).toString(), QString("CLIENTE ANTIGO"));
    }

    // A 9-digit mobile waits shown while the box takes 8 digits (as it did before the ninth digit),
    // and is typed once it takes 9, as the box does now.
    void mobileNumbersFollowTheBox() {
        RingingSwitchboard s;
        QTRY_VERIFY_WITH_TIMEOUT(s.exchange.loggedIn(), 2000);
        QCOMPARE(s.box("edtTelefone")->maxLength(), 9);
        s.box("edtTelefone")->setMaxLength(8);
        s.exchange.ring("3.1", "71987654321");
        QTRY_COMPARE_WITH_TIMEOUT(s.waiting()->model()->rowCount(), 1, 2000);
        QCOMPARE(s.box("edtTelefone")->text(), QString());
        QCOMPARE(s.row(0, Qt::DisplayRole).toString().section('\n', 1), QString("celular: 9 dígitos"));

        s.box("edtTelefone")->setMaxLength(9);
        s.exchange.ring("3.2", "071987650000");
        QTRY_COMPARE_WITH_TIMEOUT(s.box("edtTelefone")->text(), QString("987650000"), 2000);
    }

    // The exchange goes away during work: a status under the list, no box (coming back is the
    // client's own test).
    void lostExchangeIsAStatus() {
        RingingSwitchboard s;
        QTRY_VERIFY_WITH_TIMEOUT(s.exchange.loggedIn(), 2000);
        s.exchange.dropClient();
        QTRY_VERIFY_WITH_TIMEOUT(s.status().contains("Nova tentativa em 1 s"), 2000);
        QVERIFY(s.app.messages().said.isEmpty());
    }
};
MOTOTAXI_TEST(MainWindowCallerIdTest)

#include "test_main_window.moc"
