// Street search by address and the old street names, at every keystroke.
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/DataSet.h"
#include "data/modules/UDMBUSCA.h"
#include "registry/ufrmConsultaLogradouro.h"
#include "registry/ufrmConsultaRuasAntigas.h"
#include "tests/registry/RegistryFixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

// Types into the two street search windows and checks the pattern sent to the query, the rows
// found and their order. Each window searches as the text changes, using the typed text followed
// by "%", and leaves its result in a data set of the TDMBUSCA module, where the tests read it.
// init fills a new database before each data row with streets whose names differ by only a
// character or two, so that loose matching shows up.
class StreetSearchTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        auto& db = app_->database();
        registryfixture::references(db);  // 10 RUA T-25, 11 AV ANHANGUERA
        // T-2, T 25 and the fixture's T-25 share a beginning or differ in one character, which is
        // what the prefix and wildcard rows depend on.
        db.sql(
            "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, id_cidade)"
            " values (12, 'RUA', 'T-2', 1, 1), (13, 'RUA', 'T 25', 1, 1)");
        // The last row has neither an old nor a current name. A NULL does not match even the
        // pattern "%", so this row must not appear when the box is cleared.
        db.sql(QString::fromUtf8(
            "insert into RUA_ANTIGA (ANTIGA, NOME, BAIRRO, SETOR, CEP) values"
            " ('RUA 1', 'T-25', 'CENTRO', 'S1', '74000'), ('RUA 10', 'T-30', 'CENTRO', 'S1', '74001'),"
            " ('AV GOIÁS', 'ANHANGUERA', 'CENTRO', 'S2', '74002'), (NULL, NULL, 'CENTRO', 'S3', NULL)"));
    }
    void cleanup() { app_.reset(); }

    // The pattern may match from the start of the name or from the start of kind and name
    // together, which is why both "T-2" and "RUA T" find streets. In "T_25" the underscore stands
    // for one character, so it accepts both the space of 13 and the hyphen of 10 but not T-2. The
    // expected ids are in result order, with 13 before 12 before 10.
    void streetsByTheBeginningOfTheAddress_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("streets");
        QTest::newRow("by name") << "T-2" << QStringList{"12", "10"};
        QTest::newRow("by kind and name") << "RUA T" << QStringList{"13", "12", "10"};
        QTest::newRow("any letter case") << "anh" << QStringList{"11"};
        QTest::newRow("typed _ is a wildcard") << "T_25" << QStringList{"13", "10"};
        QTest::newRow("typed % is a wildcard") << "%HANG" << QStringList{"11"};
        QTest::newRow("nothing found") << "Z" << QStringList{};
    }
    void streetsByTheBeginningOfTheAddress() {
        QFETCH(QString, typed);
        QFETCH(QStringList, streets);
        TfrmConsultaLogradouro w;
        QTest::keyClicks(w.findChild<QLineEdit*>("edtConsulta"), typed);
        QVERIFY2(app_->messages().said.isEmpty(), qPrintable(app_->messages().last()));
        CommandDataSet* found = TDMBUSCA::get().cdsConsultalogradouro;
        // keyClicks sends one key at a time and each one searches again, so the parameter must
        // hold the whole text, not an earlier part of it.
        QCOMPARE(found->params().get("ENDERECO").toString(), typed + "%");
        QCOMPARE(registryfixture::column(*found, "ID_LOGRADOURO"), streets);
        QCOMPARE(w.findChild<QTableView*>("grdConsulta")->model()->rowCount(), streets.size());
    }

    // Follows one window from an emptied box, which still searches and lists all four streets, to
    // a double click on a row, which puts the street's name in the box and narrows the list to it.
    void clearedBoxSearchesEverythingAndAPickSearchesItsName() {
        TfrmConsultaLogradouro w;
        // The clicks further down are aimed with visualRect, which needs the grid to be laid out
        // on screen.
        w.show();
        auto* box = w.findChild<QLineEdit*>("edtConsulta");
        QTest::keyClicks(box, "R");
        QTest::keyClick(box, Qt::Key_Backspace);
        CommandDataSet* found = TDMBUSCA::get().cdsConsultalogradouro;
        QCOMPARE(found->params().get("ENDERECO").toString(), "%");
        QCOMPARE(registryfixture::column(*found, "ID_LOGRADOURO"), (QStringList{"11", "13", "12", "10"}));
        QCOMPARE(registryfixture::column(*found, "ENDERECO")[0], "AV ANHANGUERA");

        auto* grid = w.findChild<QTableView*>("grdConsulta");
        const QPoint at = grid->visualRect(grid->model()->index(3, 2)).center();  // RUA T-25
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        // The box receives the name without its kind, and that change searches in turn: "T-25%"
        // matches street 10 but not 13, written T 25.
        QCOMPARE(box->text(), "T-25");
        QCOMPARE(registryfixture::column(*found, "ID_LOGRADOURO"), QStringList{"10"});
    }

    // One text is tried against both names. "rua 1" is the beginning of two old names, while "T-3"
    // finds RUA 10 through its current name T-30. "a" fits AV GOIÁS on both sides, and the street
    // is still listed once.
    void oldStreetsByOldOrCurrentName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("oldNames");
        QTest::newRow("by old name") << "rua 1" << QStringList{"RUA 1", "RUA 10"};
        QTest::newRow("by current name") << "T-3" << QStringList{"RUA 10"};
        QTest::newRow("either") << "a" << QStringList{QString::fromUtf8("AV GOIÁS")};
        QTest::newRow("cleared: every street with a name")
            << "" << QStringList{"RUA 1", "RUA 10", QString::fromUtf8("AV GOIÁS")};
    }
    void oldStreetsByOldOrCurrentName() {
        QFETCH(QString, typed);
        QFETCH(QStringList, oldNames);
        TfrmConsultaRuasAntigas w;
        QCOMPARE(w.windowTitle(), "Consulta ruas pela antiga.");
        auto* box = w.findChild<QLineEdit*>("edtAntiga");
        // Typing an empty string would send no key and start no search, so the cleared case types
        // a letter first and then erases it.
        QTest::keyClicks(box, typed.isEmpty() ? QStringLiteral("X") : typed);
        if (typed.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        CommandDataSet* found = TDMBUSCA::get().cdsConsultaRuasAntigas;
        QCOMPARE(found->params().get("antiga").toString(), typed + "%");
        QCOMPARE(found->params().get("nome").toString(), typed + "%");
        QCOMPARE(registryfixture::column(*found, "ANTIGA"), oldNames);
        QCOMPARE(w.findChild<QTableView*>()->model()->columnCount(), 5);
    }
};

MOTOTAXI_TEST(StreetSearchTest)
#include "test_ruas.moc"
