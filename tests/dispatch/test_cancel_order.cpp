// Cancelling an order from the movement list and the order search (F8, a reason, the order kept
// and marked with operator and moment), and correcting its destination, route and fare at level
// 3 through the update dialog; a cancelled order is no longer the caller's trip for F5.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/SessionUser.h"
#include "dispatch/ufrmMovimentoPedido.h"
#include "dispatch/ufrmconsultaPedido.h"
#include "tests/dispatch/Switchboard.h"
#include "tests/registry/RegistryFixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

namespace {

// Columns are counted from 0, so 11 is the twelfth. The tests read the reason of a cancelled order
// here and expect an empty text for an order in force.
constexpr int kCancelado = 11;  // the movement grid's last column

// Date-times get a fixed pattern because QVariant's own conversion gives the ISO form with a "T"
// between date and time, which would not match the expected "2009-03-02 10:00:00". A null value
// becomes an empty string.
QString cellText(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("yyyy-MM-dd HH:mm:ss") : v.toString();
}

// The cancellation dialog answered as the operator does: a reason chosen (none for -1), a text
// typed, "&Confirma" pressed.
ui::ScriptedModalRunner::Drive answerCancel(int reason, const QString& text, QString* shown = nullptr) {
    // Captured by value, since the drive runs only when the dialog opens, after this function has
    // returned. Only the pointer shown is copied, so the string it points to must outlive the key
    // press that opens the dialog.
    return [=](QDialog& d) {
        if (shown) *shown = d.findChild<QLabel*>("lblPedido")->text();
        // The tests count on this order of the list: 0 CLIENTE DESISTIU, 1 MOTO NÃO CHEGOU, 2
        // PEDIDO DUPLICADO, 3 OUTRO. Index -1 leaves the box with no choice.
        d.findChild<QComboBox*>("cbbMotivo")->setCurrentIndex(reason);
        // Typed key by key, as the tests also expect capitals from lower-case input: "25 min" is
        // stored as "25 MIN". An empty text types nothing.
        QTest::keyClicks(d.findChild<QLineEdit*>("edtMotivo"), text);
        d.findChild<QPushButton*>("btnConfirma")->click();
    };
}

}  // namespace

// Each test starts from a fresh TestApp with three orders, drives a real window by keys and
// clicks, then compares both what is shown and what the database holds. Dialogs are modal, so
// their answers are queued as drives before the key that opens them. The clock stands at
// 2009-03-02 10:00, which is why that moment can be expected literally in the stored rows.
class CancelOrderTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    // Id of the fixture's user, expected as the operator in each recorded change.
    int user_ = 0;
    // Order ids from oldest to newest. The movement list runs the other way, so its row 0 is
    // orders_[2], while the order search starts with orders_[0].
    QVector<int> orders_;

    TempDatabase& db() { return app_->database(); }
    // Gives each recorded change as nine fields joined by '|', in order of recording. Nulls are
    // turned into empty fields so that the count stays at nine: a cancellation, which has no
    // previous values, ends in "|||", and a correction has its reason and text empty.
    QStringList changes() {
        QStringList out;
        for (const auto& r :
             db().server()
                 .exec("select id_pedido, tipo, coalesce(motivo, ''), coalesce(observacao, ''), "
                       "id_usuario, dt_alteracao, coalesce(id_destino_anterior, ''), "
                       "coalesce(id_trajeto_anterior, ''), coalesce(valor_anterior, '') "
                       "from pedido_alteracao order by id_alteracao",
                       {})
                 .rows) {
            QStringList cells;
            for (const QVariant& v : r) cells << cellText(v);
            out << cells.join('|');
        }
        return out;
    }
    // Lists "id|moment" for the orders marked as cancelled in pedido itself, so a test can check
    // the mark on the order apart from the row in pedido_alteracao.
    QStringList cancelledOrders() {
        QStringList out;
        for (const auto& r :
             db().server()
                 .exec("select id_pedido, dt_cancelamento from pedido where dt_cancelamento is not null "
                       "order by id_pedido",
                       {})
                 .rows)
            out << r[0].toString() + "|" + cellText(r[1]);
        return out;
    }
    // F8 on a row of the movement list, the dialog answered by drive.
    void pressCancel(TfrmMovimentoPedido& w, int row, const ui::ScriptedModalRunner::Drive& drive) {
        auto* grid = w.findChild<QTableView*>("grdMovimento");
        // F8 acts on the current row, so the row has to be chosen before the key is sent.
        grid->setCurrentIndex(grid->model()->index(row, 1));
        // Queued before the key, because keyClick returns only after the dialog has been dealt
        // with. An empty drive queues nothing, for the case where no dialog should open.
        if (drive) app_->modals().push(drive);
        QApplication::setActiveWindow(&w);  // F8 is the window's key
        QTest::keyClick(grid, Qt::Key_F8);
    }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>();  // 2009-03-02 10:00
        // The order of these calls matters: the references give the user id that the rows after
        // them need, and courier 7 exists before the radio is rented to him and orders are given
        // to him.
        user_ = registryfixture::references(db());
        registryfixture::courier(db(), 7, "SETE", 1, user_);
        registryfixture::rentRadio(db(), 1, 7, user_);
        orders_.clear();
        // One minute apart, 8:00 to 8:02, so that newest and oldest are never in doubt; PEDIDO 1
        // is the oldest and PEDIDO 3 the newest.
        for (int i = 0; i < 3; ++i)
            orders_ << registryfixture::order(db(), QDateTime(QDate(2009, 3, 2), QTime(8, i)), 1, 7, user_,
                                              QString("PEDIDO %1").arg(i + 1));
        // Level 1 is the ordinary operator, enough for cancelling; the correction tests set
        // another level themselves.
        setSessionUser({user_, "FIXTURE", 1});
    }
    void cleanup() { app_.reset(); }

    void cancelsTheChosenOrderWithItsReason_data() {
        // The six rows cover the four reasons and two refusals. A text is optional except for
        // OUTRO, which is refused without one.
        QTest::addColumn<int>("reason");  // in the list; -1 none chosen
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");  // reason|text kept; empty: refused
        QTest::addColumn<QString>("said");
        QTest::newRow("cliente desistiu") << 0 << ""
                                          << "CLIENTE DESISTIU|"
                                          << "Pedido cancelado !";
        QTest::newRow("moto não chegou, with a text")
            << 1 << "25 min" << QString::fromUtf8("MOTO NÃO CHEGOU|25 MIN") << "Pedido cancelado !";
        QTest::newRow("pedido duplicado") << 2 << ""
                                          << "PEDIDO DUPLICADO|"
                                          << "Pedido cancelado !";
        QTest::newRow("outro, described") << 3 << "ligou errado"
                                          << "OUTRO|LIGOU ERRADO"
                                          << "Pedido cancelado !";
        QTest::newRow("outro without its text") << 3 << ""
                                                << ""
                                                << "Descreva o motivo do cancelamento !";
        QTest::newRow("no reason") << -1 << ""
                                   << ""
                                   << "Escolha o motivo do cancelamento !";
    }
    void cancelsTheChosenOrderWithItsReason() {
        QFETCH(int, reason);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QString, said);
        TfrmMovimentoPedido w;
        w.show();
        QString shown;
        // Row 1 is used so that a mark put on the wrong order would show: row 0 is checked to stay
        // unmarked further down.
        pressCancel(w, 1, answerCancel(reason, text, &shown));  // the second newest

        QCOMPARE(app_->modals().opened, QStringList{"TfrmCancelaPedido"});
        QCOMPARE(shown, QString::fromUtf8("Cancelar o pedido nº %1 — 32214455 — PEDIDO 2 ?").arg(orders_[1]));
        QCOMPARE(app_->messages().texts(), QStringList{said});
        auto* grid = w.findChild<QTableView*>("grdMovimento")->model();
        QCOMPARE(grid->rowCount(), 3);  // the order stays in the list
        // A refusal must leave no trace at all: no recorded change, no moment on the order,
        // nothing in the grid.
        if (stored.isEmpty()) {
            QVERIFY(changes().isEmpty());
            QVERIFY(cancelledOrders().isEmpty());
            QVERIFY(grid->index(1, kCancelado).data().toString().isEmpty());
            return;
        }
        // The stored value brings its own '|' and so fills two fields, reason and text. "CLIENTE
        // DESISTIU|" gives "CLIENTE DESISTIU" followed by an empty text.
        QCOMPARE(changes(), QStringList{QString("%1|CANCELAMENTO|%2|%3|2009-03-02 10:00:00|||")
                                            .arg(orders_[1])
                                            .arg(stored)
                                            .arg(user_)});
        QCOMPARE(cancelledOrders(), QStringList{QString("%1|2009-03-02 10:00:00").arg(orders_[1])});
        // The grid joins reason and text with ": ", so "MOTO NÃO CHEGOU|25 MIN" becomes "MOTO NÃO
        // CHEGOU: 25 MIN", and without a text the trailing '|' is dropped. The replace changes
        // stored itself, so this must stay after the comparison with changes().
        const QString reasonShown = stored.endsWith('|') ? stored.chopped(1) : stored.replace('|', ": ");
        QCOMPARE(grid->index(1, kCancelado).data().toString(), reasonShown);
        QVERIFY(grid->index(0, kCancelado).data().toString().isEmpty());
        QCOMPARE(grid->index(1, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    }

    // A cancelled order is refused before the dialog, in the server's words.
    void aCancelledOrderIsNotCancelledAgain() {
        TfrmMovimentoPedido w;
        w.show();
        pressCancel(w, 0, answerCancel(2, ""));
        // The first cancellation's message and dialog are cleared, so that what is found
        // afterwards comes from the second F8 alone.
        app_->messages().clear();
        app_->modals().opened.clear();
        pressCancel(w, 0, {});
        QVERIFY(app_->modals().opened.isEmpty());
        QCOMPARE(app_->messages().texts(),
                 QStringList{QString::fromUtf8("O pedido %1 já está cancelado !").arg(orders_[2])});
        // Still the one row from the first cancellation; the refused attempt records nothing.
        QCOMPARE(changes().size(), 1);
    }

    // From the order search too; the order stays listed, its reason shown.
    void cancelledFromTheOrderSearch() {
        TfrmconsultaPedido w;
        w.show();
        w.findChild<QDateEdit*>("dtpData")->setDate(QDate(2009, 3, 2));
        w.findChild<QRadioButton*>("rbData")->setChecked(true);
        // The search fills the grid, so it has to run before a row can be chosen.
        w.findChild<QPushButton*>("btnConsulta")->click();
        auto* grid = w.findChild<QTableView*>("grdConsulta1");
        QCOMPARE(grid->model()->rowCount(), 3);
        grid->setCurrentIndex(grid->model()->index(0, 1));  // the oldest
        app_->modals().push(answerCancel(0, ""));
        QApplication::setActiveWindow(&w);
        QTest::keyClick(grid, Qt::Key_F8);
        QCOMPARE(app_->modals().opened, QStringList{"TfrmCancelaPedido"});
        QCOMPARE(app_->messages().texts(), QStringList{"Pedido cancelado !"});
        QCOMPARE(cancelledOrders(), QStringList{QString("%1|2009-03-02 10:00:00").arg(orders_[0])});
        QCOMPARE(grid->model()->rowCount(), 3);
        // The reason is read from the last column by count, as this grid's layout differs from
        // that of the movement list.
        QCOMPARE(grid->model()->index(0, grid->model()->columnCount() - 1).data().toString(),
                 QString("CLIENTE DESISTIU"));
        QCOMPARE(w.findChild<QLabel*>("lblTotal")->text(), QString("3 pedidos"));
    }

    // Level 3 corrects destination, route and fare; what the order had is kept with who and when.
    void correctionAtLevelThreeIsRecorded() {
        // The new route leads to this category, and the fare follows: the test types no fare, yet
        // expects 12.5, the category's day value and not the 15 of the night.
        db().sql(
            "insert into categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao) "
            "values (2, 12.5, 15, 'LONGA')");
        db().sql(
            "insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor) values (2, 'CENTRO/CÉU AZUL', "
            "2)");
        // Level 3 is given both to the stored user and to the session.
        db().sql("update usuario set acesso = '3' where id_usuario = ?", {user_});
        setSessionUser({user_, "FIXTURE", 3});
        TfrmMovimentoPedido w;
        w.show();
        bool visible = false;
        QString destino, trajeto, valor;
        // Captures by reference are sound here because the drive runs inside the keyClick below,
        // while these locals still exist. The values are read before anything is changed and
        // compared afterwards, since a failing QCOMPARE inside the lambda would leave only the
        // lambda.
        app_->modals().push([&](QDialog& d) {
            visible = d.findChild<QGroupBox*>("grpCorrecao")->isVisible();
            destino = d.findChild<QComboBox*>("cbbDestino")->currentText();
            trajeto = d.findChild<QComboBox*>("cbbTrajeto")->currentText();
            valor = d.findChild<QLineEdit*>("edtValorCorrigido")->text();
            auto* destination = d.findChild<QComboBox*>("cbbDestino");
            destination->setCurrentIndex(destination->findText(QString::fromUtf8("CÉU AZUL")));
            auto* route = d.findChild<QComboBox*>("cbbTrajeto");
            const int at = route->findText(QString::fromUtf8("CENTRO/CÉU AZUL"));
            route->setCurrentIndex(at);
            // QComboBox emits activated only for a choice made by the user, not for
            // setCurrentIndex, so the signal is sent by hand to stand for the operator's pick.
            emit route->activated(at);
            d.findChild<QPushButton*>("btnCorrige")->click();
        });
        auto* grid = w.findChild<QTableView*>("grdMovimento");
        grid->setCurrentIndex(grid->model()->index(0, 1));
        QTest::keyClick(grid, Qt::Key_Return);

        QVERIFY(visible);
        QCOMPARE(destino, QString("Cerrado Azul"));  // the order's own, as stored
        QCOMPARE(trajeto, QString("CENTRO/CERRADO AZUL"));
        QCOMPARE(valor, QString("7,5"));
        QCOMPARE(app_->messages().texts(), QStringList{"Pedido corrigido !"});
        // The last three fields are what the order had before: destination 2, route 1 and fare
        // 7.5.
        QCOMPARE(
            changes(),
            QStringList{QString("%1|CORRECAO|||%2|2009-03-02 10:00:00|2|1|7.5").arg(orders_[2]).arg(user_)});
        const db::ResultSet stored =
            db().server().exec("select id_destino, id_trajeto, VALOR from pedido where id_pedido = ?", {orders_[2]});
        // The order itself now carries the new values: destination 4, route 2, fare 12.5.
        QCOMPARE(stored.rows[0], (QVector<QVariant>{4, 2, 12.5}));
        QCOMPARE(grid->model()->index(0, 6).data().toString(), QString("R$ 12,50"));
    }

    // The correction is offered at level 3 only, and never for a cancelled order.
    void correctionOfferedAtLevelThreeOnOrdersInForce_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("offered");
        QTest::newRow("operator") << 1 << false << false;
        QTest::newRow("administrator") << 3 << false << true;
        QTest::newRow("administrator, order cancelled") << 3 << true << false;
    }
    void correctionOfferedAtLevelThreeOnOrdersInForce() {
        QFETCH(int, level);
        QFETCH(bool, cancelled);
        QFETCH(bool, offered);
        // Cancelled straight through the procedure and before the window is made, so the list
        // already loads the order as cancelled.
        if (cancelled)
            db().server().run("exec proc_cancela_pedido :p, :m, :o, :u",
                              {orders_[2], "OUTRO", "TESTE", user_});
        setSessionUser({user_, "FIXTURE", level});
        TfrmMovimentoPedido w;
        w.show();
        // Starts as the opposite of what is expected, so the comparison fails if the drive never
        // runs.
        bool visible = !offered;
        app_->modals().push(
            [&](QDialog& d) { visible = d.findChild<QGroupBox*>("grpCorrecao")->isVisible(); });
        auto* grid = w.findChild<QTableView*>("grdMovimento");
        grid->setCurrentIndex(grid->model()->index(0, 1));
        QTest::keyClick(grid, Qt::Key_Return);
        // The dialog opens in all three cases; only the correction group in it depends on level
        // and cancellation.
        QCOMPARE(app_->modals().opened, QStringList{"TfrmAtualizaPedido"});
        QCOMPARE(visible, offered);
    }

    // The caller's newest order cancelled: F5 takes the one before, the count of calls stays.
    void cancelledOrderIsNoLongerTheLastTrip() {
        // From here user_ and orders_ name rows of a discarded database and must not be used in
        // this test.
        app_.reset();  // the switchboard brings its own
        // Two orders are added for the same customer: JOANA's at number 77 first, then PEDIDO 9 as
        // the newest. Cancelling PEDIDO 9 should make JOANA's the one that F5 brings back.
        callfixture::Switchboard s([](TempDatabase& db) {
            db.sql(
                "insert into pedido (telefone, solicitante, id_logradouro, numero, complemento, id_bairro, "
                "id_destino, id_trajeto, VALOR, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO) values (?, 'JOANA', "
                "3, '77', 'FUNDOS', 1, 3, 3, 12.5, 7, 1, ?)",
                {callfixture::kCustomer, callfixture::fixtureUser(db)});
            callfixture::addOrder(db, callfixture::kCustomer, "PEDIDO 9", 10);
        });
        s.call();
        const QString calls = s.box("edtTotalChamadas")->text();
        QCOMPARE(calls, QString("9"));
        {
            TfrmMovimentoPedido w;
            w.show();
            auto* grid = w.findChild<QTableView*>("grdMovimento");
            grid->setCurrentIndex(grid->model()->index(0, 1));  // PEDIDO 9, the newest
            s.app.modals().push(answerCancel(2, ""));
            QApplication::setActiveWindow(&w);
            QTest::keyClick(grid, Qt::Key_F8);
        }
        QCOMPARE(s.app.messages().texts(), QStringList{"Pedido cancelado !"});
        QApplication::setActiveWindow(s.window.get());
        // The call on screen is dropped and a new one made, so F5 and the count are tested on a
        // call that began after the cancellation.
        s.button("btnCancelaPD")->click();
        s.call();
        QCOMPARE(s.box("edtTotalChamadas")->text(), calls);
        QTest::keyClick(s.box("edtSolicitante"), Qt::Key_F5);
        // Requester and number both come from the inserted order, which tells it apart from PEDIDO
        // 9.
        QCOMPARE(s.box("edtSolicitante")->text(), QString("JOANA"));
        QCOMPARE(s.box("edtnumeropd")->text(), QString("77"));
    }
};

MOTOTAXI_TEST(CancelOrderTest)
#include "test_cancel_order.moc"
