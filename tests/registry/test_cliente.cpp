// The customer list: filter by any text column on the rows fetched once, the shade of
// residential telephones, and the hand-back of a picked telephone to the call area.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/DataSet.h"
#include "data/modules/UDMBUSCA.h"
#include "registry/ufrmCliente.h"
#include "tests/registry/RegistryFixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"
#include "tests/ui/Themes.h"
#include "ui/Accelerators.h"
#include "ui/CallAreaLink.h"
#include "ui/PaletteShades.h"

namespace {

// Stands in for the main window's call area.
class FakeCallArea : public ui::CallAreaLink {
  public:
    QString telephoneText() const override { return {}; }
    // Appending instead of overwriting lets a test check how often a number was handed back as
    // well as which number it was.
    void handBackTelephone(const QString& telephone) override { handedBack << telephone; }
    void focusRequester() override {}
    QStringList handedBack;
};

// Positions in the grid's model, not in the table: DataCad is 0, Telefone 1 and Nome 2. They must
// follow the column order of the list, because the tests address cells by these numbers.
enum Col { DataCad, Telefone, Nome };

}  // namespace

// Qt Test runs init and cleanup around each test function and around each data row, so every case
// starts from its own database, four customers and a newly built window. Changes a case makes to
// the filter, the selection or the palette do not reach the next one.
class ClienteListTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    // Declared after app_ so that implicit destruction, which runs in reverse order, also removes
    // the window before the application it was built on.
    std::unique_ptr<TfrmCliente> w_;

    template <typename T>
    T* child(const char* name) {
        return registryfixture::control<T>(*w_, name);
    }
    QTableView* grid() { return child<QTableView>("DBGrid1"); }
    void filter(const QString& column, const QString& value) {
        registryfixture::filterList(*w_, column, value);
    }
    // Reads the telephones in the order the grid shows them, so comparing the result with a list
    // checks the sorting along with the filter.
    QStringList listedPhones() {
        QStringList phones;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            phones << grid()->model()->index(row, Telefone).data().toString();
        return phones;
    }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        auto& db = app_->database();
        const int user = registryfixture::references(db);
        // Names that share beginnings; one with a quote and an accent.
        const struct {
            int telefone;
            const char* nome;
            int categoria;
        } customers[] = {{32214455, "D'ÁVILA", 1},
                         {32210001, "DAVI", 2},
                         {32210002, "D ARTAGNAN", 1},
                         {32210003, "ANA", 2}};
        // All four customers share street 10, number 12 and neighbourhood 1. They differ only in
        // telephone, name and category, which are what the filter and shading tests tell apart.
        for (const auto& c : customers)
            db.sql(
                "insert into cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, UF,"
                " ID_CATEGORIA, ID_USUARIO) values (?, ?, 10, '12', 1, 1, 'GO', ?, ?)",
                {c.telefone, QString::fromUtf8(c.nome), c.categoria, user});
        // Two orders, at 9:00 and 9:01, for D'ÁVILA's telephone only. They are the 2 that
        // listShowsCallsAndTheAddress expects under CHAMADAS.
        for (int i = 0; i < 2; ++i)
            registryfixture::order(db, QDateTime(QDate(2009, 3, 1), QTime(9, i)), 1, 7, user, "X", 32214455);
        w_ = std::make_unique<TfrmCliente>();
    }
    void cleanup() {
        // The window goes first, while the database behind its list still exists. The call area is
        // then unregistered, because it is a local object of a single test and must not stay
        // registered for the next one.
        w_.reset();
        ui::setCallArea(nullptr);
        app_.reset();
    }

    void opensOnConsultaWithNothingFetched() {
        QCOMPARE(w_->windowTitle(), "Cliente");
        QCOMPARE(child<QStackedWidget>("PageControl1")->currentWidget()->objectName(), "Consulta");
        // Opening the window fetches nothing; the data set is opened by the first filter.
        QVERIFY(!TDMBUSCA::get().cdsConsultaDadosCliente->isOpen());
        QCOMPARE(grid()->model()->rowCount(), 0);
        // The criteria are the list's text columns, in its order.
        QStringList offered;
        auto* criteria = child<QComboBox>("cbbMotoqueiro");
        for (int i = 0; i < criteria->count(); ++i) offered << criteria->itemText(i);
        CommandDataSet* customers = TDMBUSCA::get().cdsConsultaDadosCliente;
        // The column types are read from the opened data set. The combo box was read before this,
        // so its entries cannot depend on the fetch.
        customers->open();
        QStringList textColumns;
        for (const auto& c : customers->columns())
            if (c.type == db::ColumnType::Text) textColumns << c.name;
        QCOMPARE(offered, textColumns);
        QCOMPARE(offered, TfrmCliente::filterColumns());
    }

    void filtersEveryFetchedCustomer_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("phones");
        // The typed value is lower case and the stored name upper case, so this row also needs Á
        // and á to match regardless of case.
        QTest::newRow("a quote is matched literally")
            << "NOME" << QString::fromUtf8("d'á") << QStringList{"32214455"};
        QTest::newRow("the quote alone") << "NOME"
                                         << "D'" << QStringList{"32214455"};
        // The expected order is by name: after the shared D, a space sorts before an apostrophe
        // and an apostrophe before a letter, giving D ARTAGNAN, D'ÁVILA, DAVI.
        QTest::newRow("a shared beginning") << "NOME"
                                            << "d" << QStringList{"32210002", "32214455", "32210001"};
        // Category 2 belongs to DAVI and ANA, listed by name with ANA first.
        QTest::newRow("another column") << "CATEGORIA_TELEFONE"
                                        << "com" << QStringList{"32210003", "32210001"};
        QTest::newRow("nothing passes") << "NOME"
                                        << "Z" << QStringList{};
    }
    void filtersEveryFetchedCustomer() {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QStringList, phones);
        filter(column, value);
        // A rejected filter would be reported through a message, so this fails with that text
        // before the lists are compared.
        QVERIFY2(app_->messages().said.isEmpty(), qPrintable(app_->messages().last()));
        QCOMPARE(listedPhones(), phones);
        // With no match the label reads 0; it is empty only when no filter is active.
        QCOMPARE(child<QLabel>("lblTotal")->text(), QString::number(phones.size()));

        // Switched off: every fetched customer again, the count emptied, still fetched.
        QTest::mouseClick(child<QLabel>("lbldesativafiltro1"), Qt::LeftButton);
        QCOMPARE(grid()->model()->rowCount(), 4);
        QCOMPARE(child<QLabel>("lblTotal")->text(), "");
        QVERIFY(TDMBUSCA::get().cdsConsultaDadosCliente->isOpen());
    }

    void listShowsCallsAndTheAddress() {
        filter("NOME", "D'");
        QCOMPARE(grid()->model()->index(0, Nome).data().toString(), QString::fromUtf8("D'ÁVILA"));
        const DataSet& customers = *TDMBUSCA::get().cdsConsultaDadosCliente;
        QCOMPARE(customers.valueAt(0, customers.columnIndex("CHAMADAS")).toInt(), 2);
        QCOMPARE(customers.textAt(0, customers.columnIndex("LOGRADOURO")), "RUA");
        // The address joins the street's name and the customer's number with a comma; the street's
        // kind stays in its own column, LOGRADOURO.
        QCOMPARE(customers.textAt(0, customers.columnIndex("Endereco")), "T-25, 12");
        QCOMPARE(customers.textAt(0, customers.columnIndex("PONTO")), "P1");
    }

    // The first filter leaves three rows. The second names a column that does not exist, so it
    // must give one message naming it and leave both rows and total as they were.
    void unknownColumnLeavesTheList() {
        filter("NOME", "D");
        filter("NOMES", "A");
        QCOMPARE(app_->messages().said.size(), 1);
        QVERIFY(app_->messages().last().contains("NOMES"));
        QCOMPARE(grid()->model()->rowCount(), 3);
        QCOMPARE(child<QLabel>("lblTotal")->text(), "3");
    }

    // The shade and its text come from the grid's palette, so every theme keeps the rows legible.
    void residentialRowsAreShadedUntilSelected_data() { themes::addRows(); }
    void residentialRowsAreShadedUntilSelected() {
        QFETCH(QPalette, palette);
        grid()->setPalette(palette);
        filter("NOME", "D");  // D ARTAGNAN and D'ÁVILA residential, DAVI commercial
        auto* model = grid()->model();
        const QColor shade = ui::inactiveCaptionText(grid()->palette());
        QCOMPARE(model->index(0, Nome).data(Qt::BackgroundRole).value<QColor>(), shade);
        QCOMPARE(model->index(1, Telefone).data(Qt::BackgroundRole).value<QColor>(), shade);
        // The helper describes the cells it finds illegible, so an empty string means that row 0
        // passed.
        QCOMPARE(themes::unreadableCells(*model, 0), QString());
        QVERIFY(!model->index(2, Nome).data(Qt::BackgroundRole).isValid());
        QVERIFY(!model->index(2, Nome).data(Qt::ForegroundRole).isValid());
        // Selecting a row must drop its own shade and text colour so that the selection colours
        // show, while the other residential row keeps its shade.
        grid()->selectRow(0);
        QVERIFY(!model->index(0, Nome).data(Qt::BackgroundRole).isValid());
        QVERIFY(!model->index(0, Nome).data(Qt::ForegroundRole).isValid());
        QCOMPARE(model->index(1, Nome).data(Qt::BackgroundRole).value<QColor>(), shade);
    }

    void doubleClickHandsTheTelephoneBack() {
        FakeCallArea callArea;
        ui::setCallArea(&callArea);
        w_->show();
        filter("NOME", "D'");
        // visualRect gives viewport coordinates, which is why the clicks go to the viewport and
        // not to the grid itself.
        const QPoint at = grid()->visualRect(grid()->model()->index(0, Nome)).center();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
        // One entry, although the row was clicked and then double-clicked: the single click must
        // hand nothing back.
        QCOMPARE(callArea.handedBack, QStringList{"32214455"});
        QVERIFY(!TDMBUSCA::get().cdsConsultaDadosCliente->isOpen());
        QCOMPARE(w_->result(), int(QDialog::Accepted));
        QVERIFY(!w_->isVisible());
    }

    // The tool bar's buttons answer their Alt letters, as their captions promise.
    void toolbarSwitchesPages() {
        w_->show();
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(w_.get());
        QT_WARNING_POP
        const QString letters = ui::acceleratorLetters(w_.get());
        QVERIFY2(letters.contains(u'C') && letters.contains(u'N'), qPrintable(letters));
        // No widget may hold the focus, in which case the key goes to the window. The target is
        // looked up again before the second key because switching pages can move the focus.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w_.get();
        QTest::keyClick(focus, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(child<QStackedWidget>("PageControl1")->currentWidget()->objectName(), "Cadastro");
        focus = QApplication::focusWidget() ? QApplication::focusWidget() : w_.get();
        QTest::keyClick(focus, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(child<QStackedWidget>("PageControl1")->currentWidget()->objectName(), "Consulta");
    }
};

MOTOTAXI_TEST(ClienteListTest)
#include "test_cliente.moc"
