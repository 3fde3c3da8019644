// "Histórico" from the order movement list: level 3 sees what the database recorded of the order
// on the current row (taken, then reassigned through the update dialog), who and when, from the
// keyboard (F6), and Esc closes it; level 1 is not offered it.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/SessionUser.h"
#include "dispatch/ufrmMovimentoPedido.h"
#include "tests/registry/RegistryFixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

// Drives a movement list window built on a fresh database for each test. init stores two orders of
// courier 7 and the user CHEFE; openList puts that user in the session at the level the test asks
// for, then shows the window. Dialogs run inside the key press that opens them, so the steps to
// take in each are queued with push beforehand, in opening order, and what they read is compared
// once the key press returns.
class HistoricoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TfrmMovimentoPedido> w_;
    int chefe_ = 0;

    // The session user is set before the window is made. The level given here is the one that
    // counts, not the one stored for CHEFE: levelOneIsNotOfferedIt passes 1 for a user stored with
    // "3".
    void openList(int level) {
        setSessionUser({chefe_, QStringLiteral("CHEFE"), level});
        w_ = std::make_unique<TfrmMovimentoPedido>();
        w_->show();
        QApplication::setActiveWindow(w_.get());
    }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        auto& db = app_->database();
        const int user = registryfixture::references(db);
        registryfixture::courier(db, 7, "SETE", 1, user);
        registryfixture::courier(db, 12, "DOZE", 1, user);
        registryfixture::rentRadio(db, 1, 12, user);
        registryfixture::rentRadio(db, 2, 7, user);
        registryfixture::order(db, QDateTime(QDate(2009, 3, 1), QTime(8, 0)), 1, 7, user);
        registryfixture::order(db, QDateTime(QDate(2009, 3, 1), QTime(8, 5)), 2, 7, user, QStringLiteral("MARIA"));
        chefe_ = app_->addUser(QStringLiteral("CHEFE"), QStringLiteral("X"), QStringLiteral("3"));
    }
    void cleanup() {
        // The window goes first, as it works on the database that app_ holds.
        w_.reset();
        app_.reset();
    }

    void showsTheOrdersHistoryFromTheKeyboard() {
        openList(3);
        auto* grid = w_->findChild<QTableView*>("grdMovimento");
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 3));  // the newest order, MARIA's
        app_->modals().push([](QDialog& d) {
            QTest::keyClicks(d.findChild<QComboBox*>("cbbMotoqueiro")->lineEdit(), "12");
            d.findChild<QPushButton*>("btnAtualiza")->click();
        });
        QTest::keyClick(grid, Qt::Key_Return);

        QString title, order;
        QStringList lines;
        // Starts at -1 so that a handler that did not run cannot pass for Rejected, which is 0.
        int closedWith = -1;
        app_->modals().push([&](QDialog& d) {
            title = d.windowTitle();
            order = d.findChild<QLabel*>("lblPedido")->text();
            const QAbstractItemModel* m = d.findChild<QTableView*>("grdHistorico")->model();
            for (int r = 0; r < m->rowCount(); ++r)
                lines << QStringList{m->index(r, 1).data().toString(), m->index(r, 2).data().toString(),
                                     m->index(r, 3).data().toString(), m->index(r, 5).data().toString()}
                             .join('|');
            QTest::keyClick(&d, Qt::Key_Escape);
            closedWith = d.result();
        });
        // The update has the list read again, so the row is chosen anew before F6 asks for the
        // current one.
        grid->setCurrentIndex(grid->model()->index(0, 3));
        QTest::keyClick(grid, Qt::Key_F6);

        QCOMPARE(app_->modals().opened, (QStringList{"TfrmAtualizaPedido", "TfrmHistorico"}));
        QCOMPARE(title, QString::fromUtf8("Histórico"));
        QCOMPARE(order, QStringLiteral("Pedido 2"));
        QCOMPARE(lines, (QStringList{QString::fromUtf8("FIXTURE|INCLUSÃO|7|MARIA"),
                                     QString::fromUtf8("CHEFE|REATRIBUIÇÃO|12|Motoqueiro anterior: 7")}));
        QCOMPARE(closedWith, int(QDialog::Rejected));
    }

    void levelOneIsNotOfferedIt() {
        openList(1);
        auto* history = w_->findChild<QAction*>("ac_Historico");
        QVERIFY(!history->isVisible());
        auto* grid = w_->findChild<QTableView*>("grdMovimento");
        grid->setCurrentIndex(grid->model()->index(0, 3));
        // No handler is queued here: neither the action triggered directly nor F6 may open a
        // dialog.
        history->trigger();
        QTest::keyClick(grid, Qt::Key_F6);
        QVERIFY(app_->modals().opened.isEmpty());
    }
};

MOTOTAXI_TEST(HistoricoTest)
#include "test_historico.moc"
