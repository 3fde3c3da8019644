// The main window's pick lists are read once at start: a registry opened from the menu reads them
// again as it closes, and the call the operator was taking goes on as it was typed.
#include <QTest>

#include "tests/dispatch/Switchboard.h"
#include "tests/support/TestRegistry.h"

using namespace callfixture;

// Each row drives one menu action through a full round trip: a call is half typed in the main
// window, the scripted dialog writes a new row to the database while it is open, and after it
// closes the matching list must hold the new entry while the call's boxes and the chosen
// destination stay as they were.
class ReloadListsTest : public QObject {
    Q_OBJECT
  private slots:
    void aRegistryClosingRefreshesThePickLists_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("written");  // what the registry writes while it is open
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("entry");
        QTest::newRow("street") << "Ac_cadLogradouro"
                                << "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, "
                                   "CIDADE, UF, id_cidade) values (9, 'RUA', 'RUA NOVA', 1, 'SALVADOR', 'BA', 1)"
                                << "lstlogradouropd"
                                << "RUA NOVA";
        QTest::newRow("neighbourhood") << "ac_cad_bairro"
                                       << "insert into bairro (ID_BAIRRO, BAIRRO) values (9, 'RIO VERMELHO')"
                                       << "lstdestino"
                                       << "RIO VERMELHO";
        QTest::newRow("route") << "ac_Cadtrajeto"
                               << "insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, "
                                  "id_bairro_origem, id_bairro_destino) values (9, 'ONDINA/BARRA', 2, 3, 2)"
                               << "lsttrajeto"
                               << "ONDINA/BARRA";
        // This list shows couriers by number, and 99 enters it only through a radio rental. The
        // courier and radio 199 are therefore written before login, and the rental is left for the
        // open dialog.
        QTest::newRow("courier on duty") << "ac_RadioLocar"
                                         << "insert into tb_locacao_radio (Cd_Radio, Nr_Matricula, Cd_Usuario, "
                                            "Id_Categoria, Vl_Locacao, Id_Status_Radio) values (199, 99, 1, 1, 15, 2)"
                                         << "lstMotoqueiro"
                                         << "99";
    }
    void aRegistryClosingRefreshesThePickLists() {
        QFETCH(QString, action);
        QFETCH(QString, written);
        QFETCH(QString, list);
        QFETCH(QString, entry);
        TestApp app;
        seed(app.database());
        addCourier(app.database(), 99, "NOVATO");
        app.database().sql("insert into tb_radio (Cd_Radio, NR_SERIAL) values (199, 'SR199')");
        auto w = app.loggedIn(3);
        w->show();
        // Qt gives keyboard focus only inside the active window, and the setFocus calls below
        // depend on it.
        QApplication::setActiveWindow(w.get());
        const auto box = [&w](const char* name) { return w->findChild<QLineEdit*>(name); };
        const auto pick = [&w](const QString& name) { return w->findChild<QListWidget*>(name); };
        // Without this check an entry already listed at start would let the test pass with no
        // refresh at all.
        QVERIFY(!listEntries(pick(list)).contains(entry));

        // A call half taken: the street typed and resolved, the destination being typed.
        testsupport::typeText(box("edtTelefone"), QString::number(kCustomer));
        QLineEdit* street = box("Edtnome_logradouroPD");
        street->setFocus();
        // Selecting everything makes the typed letters replace the street in the box instead of
        // adding to it.
        street->selectAll();
        testsupport::typeText(street, "rua das pal");
        QTest::keyClick(street, Qt::Key_Return);
        QCOMPARE(street->text(), QString("RUA DAS PALMEIRAS"));
        QLineEdit* destination = box("edtDestino");
        destination->setFocus();
        testsupport::typeText(destination, "ond");
        // The destination is kept as typed and not yet left with Enter, so its choice lives only
        // in the list's selection. That is what a reload could lose, above all in the
        // neighbourhood row, which refreshes this very list.
        const QStringList before = {box("edtSolicitante")->text(), street->text(),
                                    box("edt_id_logradouroPd")->text(), destination->text()};
        const QString destinationChosen = selectedEntry(pick("lstdestino"));
        QCOMPARE(destinationChosen, QString("ONDINA"));

        // Dialogs recorded earlier are dropped so that the count of 1 below belongs to this action
        // alone.
        app.modals().opened.clear();
        // The insert runs while the dialog is open, after the lists were first read, so only a
        // later read can show it.
        app.modals().push([&](QDialog&) { app.database().sql(written); });
        w->action(action)->trigger();
        QCOMPARE(app.modals().opened.size(), 1);

        QVERIFY2(listEntries(pick(list)).contains(entry), qPrintable(listEntries(pick(list)).join(",")));
        QCOMPARE(QStringList({box("edtSolicitante")->text(), street->text(), box("edt_id_logradouroPd")->text(),
                              destination->text()}),
                 before);
        QCOMPARE(selectedEntry(pick("lstdestino")), destinationChosen);
        QVERIFY(w->findChild<QWidget*>("pnPedido")->isVisible());
        // The destination left resolves what was chosen before.
        QTest::keyClick(destination, Qt::Key_Return);
        // Enter turns the selection that survived the reload into a key: "ond" selected ONDINA
        // before the dialog, and its key must be the one stored now.
        QCOMPARE(box("edt_id_destinoPd")->text(), QString::number(kOndina));
    }
};

MOTOTAXI_TEST(ReloadListsTest)
#include "test_reload_lists.moc"
