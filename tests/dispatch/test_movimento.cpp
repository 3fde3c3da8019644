// The movement list of the latest orders: numbering, the in-memory filter and its count, and
// the reassignment of an order through the update dialog.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/DataSet.h"
#include "data/modules/UDMBUSCA.h"
#include "dispatch/ufrmMovimentoPedido.h"
#include "tests/registry/RegistryFixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"
#include "ui/AfterCommit.h"
#include "ui/Messages.h"

namespace {

// Order n is placed n minutes after this, so order 1 is at 08:01 and order 105 at 09:45. Later
// orders also have higher numbers, so newest first means falling order numbers.
const QDateTime kFirstOrder(QDate(2009, 3, 1), QTime(8, 0));
// Five more than the list's limit of 100, so orders 105 down to 6 are listed and 5 to 1 must be
// left out.
constexpr int kOrders = 105;
const char* const kNotWorking =
    "Não é permitido lancar corridas para motoqueiros que não estejam trabalhando !";

// The fixture's orders: the neighbourhood cycles through the four, every tenth caller is "D'ARC".
int bairroOf(int id) {
    // Gives 1 to 4. Order 105, at the top of the list, leaves 1 when divided by 4 and so gets
    // neighbourhood 2.
    return 1 + id % 4;
}
// Among the listed orders 6 to 105 the name D'ARC falls on 10, 20 and so on to 100, ten rows. Its
// quote puts the filter to the test.
QString solicitanteOf(int id) {
    return id % 10 == 0 ? QStringLiteral("D'ARC") : QStringLiteral("JOÃO");
}

// Grid columns, as the list shows them.
enum Col { RecNo, Moto, Telefone, Solicitante, Endereco, Bairro, Valor };

}  // namespace

// Each test gets its own database with 105 orders, all given to courier 7, and a window already
// showing the list. The helpers below work the window's controls by object name, and storedOrder
// reads the table directly, so a test can compare what is shown with what was stored.
class MovimentoPedidoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TfrmMovimentoPedido> w_;

    // Finds a control by object name. A wrong name ends the whole run through qFatal, since
    // QVERIFY returns without a value and cannot be used in a function that returns a pointer.
    template <typename T>
    T* child(const char* name) {
        auto* found = w_->findChild<T*>(QString::fromLatin1(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    QAbstractItemModel* grid(const char* name) { return child<QTableView>(name)->model(); }
    // A row or column outside the grid reads as an empty string, not as an error, so check the row
    // count as well where an empty cell would be a plausible answer.
    QString cell(const char* gridName, int row, int column) {
        return grid(gridName)->index(row, column).data().toString();
    }
    QString lblTotal() { return child<QLabel>("lblTotal")->text(); }
    // The column is set as edited text and not picked from the list, which lets
    // filterThatCannotRun enter a name that is no column.
    void filter(const QString& column, const QString& value) {
        child<QComboBox>("cbbTabela")->setEditText(column);
        child<QLineEdit>("edtvalor")->setText(value);
        QTest::mouseClick(child<QPushButton>("btnFiltra"), Qt::LeftButton);
    }
    // A grid row double-clicked as the operator does it: pressed, then double-clicked.
    void doubleClick(const char* gridName, int row) {
        auto* view = child<QTableView>(gridName);
        // visualRect answers in viewport coordinates, which is why the clicks go to the viewport
        // and not to the view. The row has to be in sight; the tests use rows 0 and 1.
        const QPoint at = view->visualRect(view->model()->index(row, Solicitante)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    // The column name is put into the SQL text because a placeholder can stand only for a value;
    // the order number is bound. Pass column names written in the test, not data.
    QVariant storedOrder(int id, const char* column) {
        return app_->database().scalar(QString("select %1 from pedido where id_pedido = ?").arg(column),
                                       {id});
    }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        auto& db = app_->database();
        const int user = registryfixture::references(db);
        // The numbers are chosen for the reassignment tests: 12 and 123 share a beginning, 7 sorts
        // after both as text, and 30 is at work but gets no radio below.
        registryfixture::courier(db, 7, "SETE", 1, user);
        registryfixture::courier(db, 12, "DOZE", 1, user);
        registryfixture::courier(db, 30, "TRINTA SEM RADIO", 1, user);
        registryfixture::courier(db, 123, "CENTO E VINTE E TRES", 1, user);
        registryfixture::rentRadio(db, 1, 12, user);
        registryfixture::rentRadio(db, 2, 7, user);
        registryfixture::rentRadio(db, 3, 123, user);
        // The tests take the loop counter for the order's id_pedido, so the orders must go into
        // the empty table in this sequence, with none stored before them.
        for (int id = 1; id <= kOrders; ++id)
            registryfixture::order(db, kFirstOrder.addSecs(60 * id), bairroOf(id), 7, user,
                                   solicitanteOf(id));
        w_ = std::make_unique<TfrmMovimentoPedido>();
        w_->show();  // showing reads the list
    }
    void cleanup() {
        // The window is destroyed before the application and database it reads from.
        w_.reset();
        app_.reset();
    }

    void listsTheLatestHundredNewestFirst() {
        QCOMPARE(w_->windowTitle(), "Movimento");
        QCOMPARE(child<QStackedWidget>("PageControl1")->currentWidget()->objectName(), "Movimento");
        QStringList titles;
        for (int c = 0; c < grid("grdMovimento")->columnCount(); ++c)
            titles << grid("grdMovimento")->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"RecNo", "Moto", "Telefone", "Solicitante", "Endereco", "BAIRRO", "R$",
                                      "Telefone ?", "Usuario", "Data", "OBS", "Cancelado"}));

        // A reference to the data set behind the grids, not a copy: after "Atualiza" the same
        // reference shows the rows just read.
        const DataSet& list = *TDMBUSCA::get().cdsMovimentoPedido;
        QCOMPARE(grid("grdMovimento")->rowCount(), 100);
        QCOMPARE(grid("grdConsulta")->rowCount(), 100);
        const int idColumn = list.columnIndex("ID_PEDIDO");
        // Row 0 is order 105 and row 99 is order 6, while RecNo counts 1 to 100 down the list
        // whatever the order's own number.
        for (int row = 0; row < 100; ++row) {
            QCOMPARE(cell("grdMovimento", row, RecNo), QString::number(row + 1));
            QCOMPARE(list.valueAt(row, idColumn).toInt(), kOrders - row);
        }
        QCOMPARE(cell("grdMovimento", 0, Moto), "7");
        QCOMPARE(cell("grdMovimento", 0, Endereco), "RUA T-25, 12");
        QCOMPARE(cell("grdMovimento", 0, Bairro), "Cerrado Azul");
        QCOMPARE(cell("grdMovimento", 0, 9),
                 kFirstOrder.addSecs(60 * kOrders).toString("dd/MM/yyyy hh:mm:ss"));

        // A new order shows after "Atualiza", not before.
        registryfixture::order(app_->database(), kFirstOrder.addDays(1), 1, 7, 1);
        // The new order is stored straight in the database, a day later than the others, so the
        // window cannot know of it until it reads again.
        QCOMPARE(list.valueAt(0, idColumn).toInt(), kOrders);
        child<QAction>("ac_Atualiza")->trigger();
        QCOMPARE(list.valueAt(0, idColumn).toInt(), kOrders + 1);
        // The limit still holds: order 107 - 1 = 106 came in at the top, and order 6 dropped off
        // the end.
        QCOMPARE(grid("grdMovimento")->rowCount(), 100);
    }

    void filterKeepsItsRowsThroughConsulta_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        // Works out the expected count from the same rules that made the orders, over the listed
        // ids 6 to 105. For neighbourhoods 1 and 2 that is the ids leaving 0 or 1 when divided by
        // 4: 25 of each, 50 rows.
        auto listed = [](const std::function<bool(int)>& keep) {
            int n = 0;
            for (int id = kOrders - 99; id <= kOrders; ++id) n += keep(id) ? 1 : 0;
            return n;
        };
        // "CÉU AZUL" does not begin with CE: an accented letter is another letter.
        QTest::newRow("neighbourhood in any letter case")
            << "BAIRRO"
            << "ce" << listed([](int id) { return bairroOf(id) <= 2; });
        // Typed in small letters against D'ARC: the ten orders 10 to 100 must be found, so the
        // quote has to reach the comparison as an ordinary character.
        QTest::newRow("a quote is a quote") << "SOLICITANTE"
                                            << "d'a" << listed([](int id) { return id % 10 == 0; });
        // A number column is matched by the beginning of its text too; every listed order belongs
        // to courier 7, so the count stays 100.
        QTest::newRow("courier number") << "ID_MOTOQUEIRO"
                                        << "7" << 100;
    }
    void filterKeepsItsRowsThroughConsulta() {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(int, expected);
        child<QAction>("ac_Consulta")->trigger();
        QCOMPARE(child<QStackedWidget>("PageControl1")->currentWidget()->objectName(), "Consulta");
        QCOMPARE(lblTotal(), "100");

        filter(column, value);
        QVERIFY2(app_->messages().said.isEmpty(), qPrintable(app_->messages().last()));
        QCOMPARE(lblTotal(), QString::number(expected));
        QCOMPARE(grid("grdConsulta")->rowCount(), expected);
        const DataSet& list = *TDMBUSCA::get().cdsMovimentoPedido;
        // The count alone could be right with the wrong rows, so each row left in the data set is
        // checked to begin with the value, letter case aside.
        for (int row = 0; row < expected; ++row)
            QVERIFY(list.textAt(row, list.columnIndex(column)).toUpper().startsWith(value.toUpper()));

        // "Consulta" reads the list again and keeps the filter.
        child<QAction>("ac_Consulta")->trigger();
        QCOMPARE(lblTotal(), QString::number(expected));
        QCOMPARE(grid("grdConsulta")->rowCount(), expected);

        // The label works as a button: clicking it lifts the filter from both grids, goes back to
        // the movement page and empties the two filter boxes.
        QTest::mouseClick(child<QLabel>("lbldesativafiltro1"), Qt::LeftButton);
        QCOMPARE(grid("grdMovimento")->rowCount(), 100);
        QCOMPARE(grid("grdConsulta")->rowCount(), 100);
        QCOMPARE(child<QStackedWidget>("PageControl1")->currentWidget()->objectName(), "Movimento");
        QCOMPARE(child<QComboBox>("cbbTabela")->currentText(), "");
        QCOMPARE(child<QLineEdit>("edtvalor")->text(), "");
    }

    // An empty error means that nothing is said at all; otherwise it is a text the error box must
    // contain, here the name that is no column.
    void filterThatCannotRun_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("no column") << ""
                                   << "ce"
                                   << "";
        QTest::newRow("no value") << "BAIRRO"
                                  << ""
                                  << "";
        QTest::newRow("not a column") << "BAIRO"
                                      << "ce"
                                      << "BAIRO";
    }
    void filterThatCannotRun() {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, error);
        child<QAction>("ac_Consulta")->trigger();
        // A filter that works is put in force first, leaving 50 rows. The one that cannot run must
        // leave those rows and the total as they were, neither emptying the list nor showing
        // everything.
        filter("BAIRRO", "ce");
        const QString filtered = lblTotal();
        const int rows = grid("grdConsulta")->rowCount();

        filter(column, value);
        if (error.isEmpty()) {
            QVERIFY(app_->messages().said.isEmpty());
        } else {
            QCOMPARE(app_->messages().said.size(), 1);
            QCOMPARE(app_->messages().said[0].kind, ui::BoxKind::Error);
            QVERIFY2(app_->messages().last().contains(error), qPrintable(app_->messages().last()));
        }
        QCOMPARE(lblTotal(), filtered);
        QCOMPARE(grid("grdConsulta")->rowCount(), rows);
    }

    void reassignment_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("courier");  // 0: refused
        QTest::newRow("courier with a radio, beside 123") << "12" << 12;
        QTest::newRow("the longer number") << "123" << 123;
        // Both 12 and 123 begin with 1; the completion takes the first in the list's text order,
        // which is 12.
        QTest::newRow("completed from its beginning") << "1" << 12;
        QTest::newRow("typed but not listed") << "99" << 0;
        QTest::newRow("at work without a radio") << "30" << 0;
        QTest::newRow("nothing typed") << "" << 0;
    }
    void reassignment() {
        QFETCH(QString, typed);
        QFETCH(int, courier);
        const bool accepted = courier != 0;
        QStringList offered;
        QString shownOrder;
        // Queued before the double click, because the dialog runs inside it. The values read are
        // kept in outer variables and compared afterwards: a QCOMPARE failing in here would leave
        // the lambda but not the test.
        app_->modals().push([&](QDialog& d) {
            auto* couriers = d.findChild<QComboBox*>("cbbMotoqueiro");
            for (int i = 0; i < couriers->count(); ++i) offered << couriers->itemText(i);
            shownOrder = d.findChild<QLineEdit*>("dbidpedido")->text();
            auto* requester = d.findChild<QLineEdit*>("edtsolicitante");
            // The requester is changed in every case, so a refusal also has to show that this edit
            // was not stored along with the courier.
            requester->clear();
            QTest::keyClicks(requester, "MARIA");
            // Typed as keys, since Qt completes what is typed and not text set by the program.
            QTest::keyClicks(couriers->lineEdit(), typed);
            d.findChild<QPushButton*>("btnAtualiza")->click();
        });
        doubleClick("grdMovimento", 0);

        QCOMPARE(app_->modals().opened, QStringList{"TfrmAtualizaPedido"});
        QCOMPARE(shownOrder, QString::number(kOrders));
        QCOMPARE(offered, (QStringList{"12", "123", "7"}));  // sorted as text
        if (accepted) {
            QCOMPARE(app_->messages().texts(), QStringList{"Pedido atualizado !"});
            QCOMPARE(storedOrder(kOrders, "ID_MOTOQUEIRO").toInt(), courier);
            QCOMPARE(storedOrder(kOrders, "solicitante").toString(), "MARIA");
            QCOMPARE(cell("grdMovimento", 0, Moto), QString::number(courier));
            QCOMPARE(cell("grdMovimento", 0, Solicitante), "MARIA");
        } else {
            // Order 105 is not a multiple of 10, so its requester was JOÃO; after the refusal both
            // that name and courier 7 must still be there.
            QCOMPARE(app_->messages().texts(), QStringList{QString::fromUtf8(kNotWorking)});
            QCOMPARE(storedOrder(kOrders, "ID_MOTOQUEIRO").toInt(), 7);
            QCOMPARE(storedOrder(kOrders, "solicitante").toString(), "JOÃO");
            QCOMPARE(cell("grdMovimento", 0, Moto), "7");
        }
        // Only the chosen order changes.
        QCOMPARE(app_->database().scalar("select count(*) from pedido where ID_MOTOQUEIRO = 7").toInt(),
                 accepted ? kOrders - 1 : kOrders);
    }

    // Enter on a row opens its update as a double click does, in either grid.
    void enterOnARowOpensItsUpdate_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("key");
        QTest::newRow("movement, Enter") << "grdMovimento" << int(Qt::Key_Return);
        QTest::newRow("movement, keypad Enter") << "grdMovimento" << int(Qt::Key_Enter);
        QTest::newRow("filtered list, Enter") << "grdConsulta" << int(Qt::Key_Return);
    }
    void enterOnARowOpensItsUpdate() {
        // This local hides the helper grid() within the function, so the view is fetched through
        // child.
        QFETCH(QString, grid);
        QFETCH(int, key);
        // The filtered list is on the other page, which has to be showing before its grid can take
        // the focus and the keys.
        if (grid == "grdConsulta") child<QAction>("ac_Consulta")->trigger();
        auto* view = child<QTableView>(qPrintable(grid));
        view->setFocus();
        // With no current row, the first Down goes to row 0 and the second to row 1. Using row 1
        // shows that the current row is opened and not simply the first.
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        const int row = view->currentIndex().row();
        QCOMPARE(row, 1);
        QString shownOrder;
        app_->modals().push([&](QDialog& d) {
            shownOrder = d.findChild<QLineEdit*>("dbidpedido")->text();
            QTest::keyClicks(d.findChild<QComboBox*>("cbbMotoqueiro")->lineEdit(), "123");
            d.findChild<QPushButton*>("btnAtualiza")->click();
        });
        // Qt reports the keypad's Enter as Key_Enter with the keypad modifier, so the test sends
        // the two together.
        QTest::keyClick(view, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(app_->modals().opened, QStringList{"TfrmAtualizaPedido"});
        // Row 1 is order 105 - 1 = 104.
        QCOMPARE(shownOrder, QString::number(kOrders - row));
        QCOMPARE(storedOrder(shownOrder.toInt(), "ID_MOTOQUEIRO").toInt(), 123);
    }

    // The update is stored and the database goes away before the list is read again: the
    // operator reads that the update was recorded, not an error that invites doing it again.
    void updateStoredThoughTheListCannotBeRead() {
        // Message boxes that rename the database file while the success box is being reported,
        // which falls after the update is stored and before the list is read again. The base class
        // records the text first, so the box still counts among those said.
        class MoveAwayOnSuccess : public ui::ScriptedMessages {
          public:
            explicit MoveAwayOnSuccess(QString file) : file_(std::move(file)) {}
            void information(const QString& text, const QString& title) override {
                ScriptedMessages::information(text, title);
                if (text == "Pedido atualizado !") QVERIFY(QFile::rename(file_, file_ + ".fora"));
            }
            QString file_;
        };
        const QString file = app_->database().file();
        // Made before the double click, since the checks below read the boxes from this object and
        // not from app_->messages().
        MoveAwayOnSuccess boxes(file);
        app_->modals().push([](QDialog& d) {
            QTest::keyClicks(d.findChild<QComboBox*>("cbbMotoqueiro")->lineEdit(), "12");
            d.findChild<QPushButton*>("btnAtualiza")->click();
        });
        doubleClick("grdMovimento", 0);
        // The file must be back under its own name before storedOrder reads it; this also proves
        // that the success box was reached and the file moved.
        QVERIFY(QFile::rename(file + ".fora", file));
        // The success box comes first and the warning second; the failed reading must not show up
        // as an Error box.
        QCOMPARE(boxes.texts().size(), 2);
        QCOMPARE(boxes.said.last().kind, ui::BoxKind::Warning);
        QVERIFY2(boxes.texts().last().startsWith(QString::fromUtf8(ui::kRecordedNotRefreshed)),
                 qPrintable(boxes.texts().last()));
        QCOMPARE(storedOrder(kOrders, "ID_MOTOQUEIRO").toInt(), 12);
    }

    void reassignsTheRowDoubleClickedInTheFilteredList() {
        child<QAction>("ac_Consulta")->trigger();
        // Leaves the D'ARC orders 100, 90 and so on to 10. Row 1 is order 90 here but would be 104
        // without the filter, so an update that took the row from the full list would show.
        filter("SOLICITANTE", "D'");
        app_->modals().push([](QDialog& d) {
            QTest::keyClicks(d.findChild<QComboBox*>("cbbMotoqueiro")->lineEdit(), "12");
            d.findChild<QPushButton*>("btnAtualiza")->click();
        });
        doubleClick("grdConsulta", 1);
        // The second D'ARC of the list, newest first: order 90.
        QCOMPARE(app_->database()
                     .scalar("select group_concat(id_pedido) from pedido where ID_MOTOQUEIRO = 12")
                     .toString(),
                 "90");
    }
};

MOTOTAXI_TEST(MovimentoPedidoTest)
#include "test_movimento.moc"
