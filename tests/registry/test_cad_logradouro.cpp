// The street registry window: a street added and changed with its old names, a street without a
// neighbourhood or one already there refused, a street in use kept; a new street offered by the
// order panel's pick list once the registry closes; cities and telephone categories.
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <memory>

#include "app/ufrmPrincipal.h"
#include "registry/ufrmCadCategoriaTelefone.h"
#include "registry/ufrmCadCidade.h"
#include "registry/ufrmCadLogradouro.h"
#include "tests/registry/RegistryFixture.h"
#include "tests/support/OperatorKeys.h"
#include "tests/support/TestRegistry.h"
#include "ui/RequiredFields.h"

using namespace operatorkeys;

namespace {

// Checks the registries of streets, cities and telephone categories by typing in their windows and
// reading the tables afterwards. A street's row holds copies of its neighbourhood's and city's
// names beside their numbers, and an old name's row holds copies from its street, so several tests
// rename something and look for the change in the rows that copy it. Tests on the street window
// use the one opened by init; those on another window close it first. Expected numbers follow from
// the reference rows: streets 10 and 11, and city 1.
QStringList rows(TempDatabase& db, const char* sql) {
    QStringList out;
    for (const auto& row : db.sql(QString::fromUtf8(sql)).rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << (v.isNull() ? "<null>" : v.toString().trimmed());
        out << cells.join("|");
    }
    return out;
}

// Numbers and copied names are read together, so a row whose ID_BAIRRO or id_cidade was set
// without its text, or the other way round, fails the comparison.
const char* const kStreets =
    "select ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, BAIRRO_INICIO, BAIRRO_FIM, REFERENCIA, "
    "id_cidade, CIDADE, UF, CEP from logradouro order by ID_LOGRADOURO";
// ANTIGA and SETOR are what the operator types for an old name; NOME, BAIRRO and CEP repeat the
// street that ID_LOGRADOURO points to.
const char* const kOldNames =
    "select ANTIGA, NOME, BAIRRO, SETOR, CEP, ID_LOGRADOURO from RUA_ANTIGA order by ID_RUA_ANTIGA";

// The street boxes walked through in the window's order, from the kind on.
void typeStreet(const QString& tipo, const QString& nome, const QString& bairro, const QString& cidade,
                const QString& cep) {
    // Seven boxes in a fixed order. The two empty entries just pass with Enter over the boxes
    // between neighbourhood and city, which are then stored as null in BAIRRO_FIM and REFERENCIA.
    // A box added to the window or moved would shift the rest of the values.
    for (const QString& typed : {tipo, nome, bairro, QString(), QString(), cidade, cep}) typeAndEnter(typed);
}

// Picks by position, so the caller has to know the order the grid shows, which is by name and not
// by number.
void pickRow(QWidget* window, const char* grid, int row) {
    auto* g = control<QTableView>(window, grid);
    g->setCurrentIndex(g->model()->index(row, 0));
}

}  // namespace

class CadLogradouroTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TfrmCadLogradouro> w_;
    int user_ = 0;

    TempDatabase& db() { return app_->database(); }
    QWidget* form() { return w_.get(); }
    // Shared by init and by the test that must open the window again. The messages are emptied
    // last, so that a test's texts() starts from nothing.
    void open() {
        w_ = std::make_unique<TfrmCadLogradouro>();
        show(*w_);
        app_->messages().clear();
    }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        // The reference rows have to exist before open(), since the window's neighbourhoods and
        // city come from them.
        user_ = registryfixture::references(db());
        open();
    }
    void cleanup() {
        // The window is closed while the database beneath it is still there. A test may have
        // closed it already; resetting an empty pointer does nothing.
        w_.reset();
        app_.reset();
    }

    void addsAStreetWithItsOldNames() {
        QCOMPARE(focused(), "edtTipo");
        // The beginnings "SETOR" and "G" are enough: the boxes complete them to SETOR CENTRAL and
        // GOIÂNIA, as the stored row shows.
        typeStreet("rua", "das flores", "SETOR", "G", "74000-000");
        QCOMPARE(focused(), "btnGravar");
        // Nobody typed the state; it comes with the city chosen.
        QCOMPARE(text(form(), "edtUF"), "GO");
        typeAndEnter({});  // "&Gravar"
        QCOMPARE(app_->messages().texts(), QStringList{"Logradouro gravado !"});
        // The third row, after streets 10 and 11, so the new street is 12. If the row were
        // missing, value(2) would give an empty text and the comparison would fail instead of
        // running past the end of the list.
        QCOMPARE(rows(db(), kStreets).value(2),
                 QString::fromUtf8("12|RUA|DAS FLORES|3|SETOR CENTRAL|<null>|<null>|1|GOIÂNIA|GO|74000-000"));
        QCOMPARE(text(form(), "edtCodigo"), "12");

        // Its old names, typed beneath.
        alt(form(), 'A');
        QCOMPARE(focused(), "edtAntiga");
        // The street just saved is still the current one, so this old name is attached to number
        // 12 without picking it again.
        typeAndEnter("rua 7");
        typeAndEnter("sul");
        QCOMPARE(focused(), "btnGravarAntiga");
        app_->messages().clear();
        typeAndEnter({});
        QCOMPARE(app_->messages().texts(), QStringList{"Antiga gravada !"});
        // Two values were typed, RUA 7 and SUL; the street's name, neighbourhood and CEP were
        // copied from street 12.
        QCOMPARE(rows(db(), kOldNames), QStringList{"RUA 7|DAS FLORES|SETOR CENTRAL|SUL|74000-000|12"});

        // The street renamed: its old names follow.
        alt(form(), 'N');
        control(form(), "edtNome")->selectAll();
        QTest::keyClicks(control(form(), "edtNome"), "das palmeiras");
        alt(form(), 'G');
        // NOME follows the street's new name, while the old name itself, its SETOR and the link to
        // 12 stay as they were.
        QCOMPARE(rows(db(), kOldNames), QStringList{"RUA 7|DAS PALMEIRAS|SETOR CENTRAL|SUL|74000-000|12"});

        // An old name picked is the one changed, then removed.
        pickRow(form(), "grdAntigas", 0);
        QCOMPARE(text(form(), "edtAntiga"), "RUA 7");
        control(form(), "edtAntiga")->selectAll();
        QTest::keyClicks(control(form(), "edtAntiga"), "rua 07");
        // The old names have keys of their own: Alt+V saves one and Alt+U removes it, while Alt+G
        // saves the street.
        alt(form(), 'V');
        QCOMPARE(rows(db(), kOldNames), QStringList{"RUA 07|DAS PALMEIRAS|SETOR CENTRAL|SUL|74000-000|12"});
        // Picked again after the save, so that the removal acts on a row that is surely current.
        pickRow(form(), "grdAntigas", 0);
        app_->messages().clear();
        // The answer must be waiting before Alt+U, since the question comes up while the key is
        // being handled.
        app_->messages().answer(true);
        alt(form(), 'U');
        QCOMPARE(app_->messages().last(), QString::fromUtf8("Antiga excluída !"));
        QVERIFY(rows(db(), kOldNames).isEmpty());
    }

    void refusals_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("bairro");
        QTest::addColumn<QString>("message");
        QTest::newRow("no neighbourhood") << "rua"
                                          << "das flores"
                                          << "" << QString::fromUtf8(ui::kRequiredHeading) + "\rBairro\r";
        // Typed in small letters, this is street 10 over again: RUA T-25 in CENTRO.
        QTest::newRow("same kind, name and neighbourhood")
            << "rua"
            << "t-25"
            << "CENTRO" << QString::fromUtf8("O logradouro RUA T-25 já está cadastrado no bairro CENTRO !");
    }
    // Runs once per row of data: the street is typed and saved, exactly one message must appear,
    // and the street table must read as it did before.
    void refusals() {
        QFETCH(QString, tipo);
        QFETCH(QString, nome);
        QFETCH(QString, bairro);
        QFETCH(QString, message);
        const QStringList before = rows(db(), kStreets);
        // The CEP is left empty in both cases and no message complains of it, so a street can do
        // without one.
        typeStreet(tipo, nome, bairro, "G", QString());
        typeAndEnter({});  // "&Gravar"
        QCOMPARE(app_->messages().texts(), QStringList{message});
        QCOMPARE(rows(db(), kStreets), before);
    }

    // What makes a street unique is kind, name and neighbourhood together. RUA T-25 exists in
    // CENTRO, so the same kind and name in SETOR CENTRAL is accepted and the table goes from two
    // streets to three.
    void sameNameInAnotherNeighbourhoodIsAnotherStreet() {
        typeStreet("rua", "t-25", "SETOR", "G", QString());
        typeAndEnter({});
        QCOMPARE(app_->messages().texts(), QStringList{"Logradouro gravado !"});
        QCOMPARE(rows(db(), kStreets).size(), 3);
    }

    // Street 10 has an order; street 11 is nobody's and goes with its old name.
    void onlyAStreetNobodyUsesIsRemoved() {
        registryfixture::order(db(), QDateTime(QDate(2009, 3, 2), QTime(9, 0)), 1, 0, user_);
        db().sql("insert into RUA_ANTIGA (ANTIGA, NOME, ID_LOGRADOURO) values ('RUA 24', 'ANHANGUERA', 11)");
        // The order and the old name were written straight to the database, so the window is
        // opened afresh to work from them.
        w_.reset();
        open();
        // By name: ANHANGUERA, then T-25.
        pickRow(form(), "grdLogradouros", 1);
        QCOMPARE(text(form(), "edtNome"), "T-25");
        app_->messages().answer(true);
        alt(form(), 'X');
        QCOMPARE(app_->messages().last(),
                 QString::fromUtf8("O logradouro RUA T-25 tem pedidos e não pode ser excluído !"));
        // Both streets are still there, though the removal was confirmed: the order on T-25
        // outweighs the yes.
        QCOMPARE(rows(db(), kStreets).size(), 2);

        pickRow(form(), "grdLogradouros", 0);
        // Picking the street is what fills the grid of old names; the one inserted above must show
        // before the removal.
        QCOMPARE(control<QTableView>(form(), "grdAntigas")->model()->rowCount(), 1);
        app_->messages().clear();
        app_->messages().answer(true);
        alt(form(), 'X');
        QCOMPARE(app_->messages().last(), QString::fromUtf8("Logradouro excluído !"));
        QCOMPARE(rows(db(), kStreets).size(), 1);
        // The old name was removed along with its street, so no row is left pointing to number 11.
        QVERIFY(rows(db(), kOldNames).isEmpty());
        // With the street gone the window holds none, and the number box is empty.
        QCOMPARE(text(form(), "edtCodigo"), QString());
    }

    // The order panel's list is read once at start; the registry's close reads it again.
    void aNewStreetIsOfferedByTheOrderPanel() {
        // This test reaches the registry through the main window's action, so the window opened by
        // init is put away first.
        w_.reset();
        auto main = app_->loggedIn(3);
        QVERIFY(main);
        auto* list = control<QListWidget>(main.get(), "lstlogradouropd");
        // The two reference streets, read when the main window started.
        QCOMPARE(list->count(), 2);
        app_->modals().opened.clear();
        app_->modals().push([](QDialog& registry) {
            show(registry);
            typeStreet("av", "das rosas", "CENTRO", "G", QString());
            typeAndEnter({});  // "&Gravar"
            // Closing the registry ends the action, and it is at this moment that the panel's list
            // is read again; the count of 3 below depends on it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        main->action("Ac_cadLogradouro")->trigger();
        QCOMPARE(app_->modals().opened, QStringList{"TfrmCadLogradouro"});
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text().trimmed(), "DAS ROSAS");  // the newest first
    }

    void citiesAreAddedAndChangedWithTheirStreets() {
        // typeAndEnter names no window, so the street window is closed to leave the keyboard to
        // the cities' window.
        w_.reset();
        TfrmCadCidade cidades;
        show(cidades);
        QCOMPARE(focused(), "edtCidade");
        typeAndEnter("anapolis");
        typeAndEnter("go");
        typeAndEnter({});  // "&Gravar"
        QCOMPARE(app_->messages().last(), "Cidade gravada !");
        // GOIÂNIA is city 1 and comes first; ANAPOLIS takes number 2. The state typed as "go" is
        // stored in capitals like the name.
        QCOMPARE(rows(db(), "select id_cidade, cidade, Uf from cidade order by id_cidade").value(1),
                 "2|ANAPOLIS|GO");

        // The same city again is refused; GOIÂNIA renamed carries its streets along.
        alt(&cidades, 'O');
        typeAndEnter("ANAPOLIS");
        typeAndEnter("GO");
        typeAndEnter({});
        QCOMPARE(app_->messages().last(), QString::fromUtf8("A cidade ANAPOLIS - GO já está cadastrada !"));
        QCOMPARE(rows(db(), "select id_cidade from cidade").size(), 2);
        pickRow(&cidades, "grdCidades", 1);  // by name: ANAPOLIS, GOIÂNIA
        // Confirms that row 1 of the grid is GOIÂNIA, number 1, before its name is overwritten.
        QCOMPARE(text(&cidades, "edtCodigo"), "1");
        control(&cidades, "edtCidade")->selectAll();
        testsupport::typeText(control(&cidades, "edtCidade"), QString::fromUtf8("GOIÂNIA CAPITAL"));
        alt(&cidades, 'G');
        // A single distinct value means that the streets on file carry the new name, with none
        // left under the old one.
        QCOMPARE(rows(db(), "select distinct CIDADE from logradouro"),
                 QStringList{QString::fromUtf8("GOIÂNIA CAPITAL")});
    }

    void telephoneCategoriesAreAddedAndNamesKeptApart() {
        w_.reset();
        TfrmCadCategoriaTelefone categorias;
        show(categorias);
        typeAndEnter("celular");
        typeAndEnter({});  // "&Gravar"
        QCOMPARE(app_->messages().last(), "Categoria gravada !");
        alt(&categorias, 'O');
        // Already on file as number 2, so the small letters must not let it in again.
        typeAndEnter("comercial");
        typeAndEnter({});
        QCOMPARE(app_->messages().last(),
                 QString::fromUtf8("A categoria de telefone COMERCIAL já está cadastrada !"));
        // Two categories came with the reference rows; CELULAR took number 3, and the refused name
        // left no fourth row.
        QCOMPARE(
            rows(db(),
                 "select id_categoria, categoria_telefone from categoria_telefone order by id_categoria"),
            QStringList({"1|RESIDENCIAL", "2|COMERCIAL", "3|CELULAR"}));
    }
};

MOTOTAXI_TEST(CadLogradouroTest)
#include "test_cad_logradouro.moc"
