// The kinds of cash entry and the vehicle lists, through their windows: a row added, a name given
// twice refused, a row in use kept, the kinds the program books under neither renamed nor removed,
// and a new model offered by the courier registry once the lists' window closes.
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <memory>

#include "app/ufrmPrincipal.h"
#include "registry/ufrmCadMotoqueiro.h"
#include "registry/ufrmCadTipoLancamento.h"
#include "registry/ufrmCadVeiculo.h"
#include "tests/registry/RegistryFixture.h"
#include "tests/support/OperatorKeys.h"
#include "tests/support/TestRegistry.h"

using namespace operatorkeys;

namespace {

// Works the windows for kinds of cash entry and for vehicle lists through their keys, then reads
// the tables back to see what was stored, refused or removed. The tests build their windows on the
// stack over the application made by init, whose database already holds the reference rows. Rows
// are read as text joined with bars, and grid rows are picked by name, so expected values can be
// written as plain strings. Where a window asks for confirmation, the answer is queued before the
// key that raises the question.
QStringList rows(TempDatabase& db, const char* sql) {
    QStringList out;
    for (const auto& row : db.sql(QString::fromUtf8(sql)).rows) {
        QStringList cells;
        // A null is written as <null> so that it cannot pass for an empty text, and spaces around
        // a value are dropped before comparing.
        for (const QVariant& v : row) cells << (v.isNull() ? "<null>" : v.toString().trimmed());
        out << cells.join("|");
    }
    return out;
}

// Makes current the grid's row whose second column reads name.
void pickNamed(QWidget* window, const char* grid, const QString& name) {
    // The name is looked for in column 1, but the cell made current is in column 0 of the same
    // row. The first match wins if a name appears twice.
    auto* g = control<QTableView>(window, grid);
    for (int row = 0; row < g->model()->rowCount(); ++row)
        if (g->model()->index(row, 1).data().toString().trimmed() == name) {
            g->setCurrentIndex(g->model()->index(row, 0));
            return;
        }
    // QFAIL marks the test failed and leaves this helper; the calling test goes on to its next
    // line.
    QFAIL(qPrintable("no row " + name));
}

// Ordering by number puts the newest kind last, which lets a test read it with last(), and keeps
// two readings comparable as whole lists.
const char* const kKinds =
    "select id_tipo_lancamento, ds_tipo_lancamento, fl_receita from tb_tipo_lancamento order by id_tipo_lancamento";

}  // namespace

class CadListasTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    int user_ = 0;

    TempDatabase& db() { return app_->database(); }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        // The reference rows go in before a test opens a window; the user number returned is
        // needed later for cash entries and couriers.
        user_ = registryfixture::references(db());
    }
    void cleanup() { app_.reset(); }

    void aKindIsAddedOnceWithItsSide() {
        TfrmCadTipoLancamento w;
        show(w);
        QCOMPARE(focused(), "edtTipo");
        typeAndEnter("taxa de ponto");
        // Alt+R changes the side of the entry, which shows below as true in the third column,
        // fl_receita.
        alt(&w, 'R');
        alt(&w, 'G');
        QCOMPARE(app_->messages().last(), "Tipo de lançamento gravado !");
        // The reference rows hold seven kinds, so the new one is number 8.
        QCOMPARE(rows(db(), kKinds).last(), "8|TAXA DE PONTO|true");
        QCOMPARE(text(&w, "edtCodigo"), "8");

        alt(&w, 'O');
        typeAndEnter("combustível");
        alt(&w, 'G');
        QCOMPARE(app_->messages().last(), QString::fromUtf8("O tipo de lançamento COMBUSTÍVEL já está cadastrado !"));
        // Still eight: the seven reference kinds and TAXA DE PONTO, with nothing added by the
        // refused save.
        QCOMPARE(rows(db(), kKinds).size(), 8);
    }

    // Three kinds are tried by name, and the test body runs from a fresh init for each of them.
    void kindsTheProgramBooksUnderAreKept_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("rental payments") << QString::fromUtf8("PAGAMENTO DE DIÁRIA DE RÁDIO");
        QTest::newRow("separate receipts") << QString::fromUtf8("LANÇAMENTO AVULSO");
        QTest::newRow("employees' advances") << QString::fromUtf8("VALE FUNCIONÁRIO");
    }
    void kindsTheProgramBooksUnderAreKept() {
        QFETCH(QString, kind);
        // Taken before the window opens, so the last comparison covers the three attempts
        // together: rename, change of side and removal.
        const QStringList before = rows(db(), kKinds);
        TfrmCadTipoLancamento w;
        show(w);
        pickNamed(&w, "grdTipos", kind);
        control(&w, "edtTipo")->selectAll();
        testsupport::typeText(control(&w, "edtTipo"), "OUTRA COISA");
        alt(&w, 'G');
        QCOMPARE(app_->messages().last(),
                 QString::fromUtf8("O tipo de lançamento %1 é usado pelo próprio sistema e não pode ser alterado !")
                     .arg(kind));
        pickNamed(&w, "grdTipos", kind);
        alt(&w, 'R');  // the other side, same name
        alt(&w, 'G');
        // The ending is enough here, since the full sentence with the kind's name was compared
        // after the rename.
        QVERIFY(app_->messages().last().endsWith(QString::fromUtf8("não pode ser alterado !")));
        pickNamed(&w, "grdTipos", kind);
        // The yes is queued so that a refusal cannot be put down to an unconfirmed question.
        app_->messages().answer(true);
        alt(&w, 'E');
        QCOMPARE(app_->messages().last(),
                 QString::fromUtf8("O tipo de lançamento %1 é usado pelo próprio sistema e não pode ser excluído !")
                     .arg(kind));
        QCOMPARE(rows(db(), kKinds), before);
    }

    // COMBUSTÍVEL has an entry in the cash book; MANUTENÇÃO DE RÁDIO has none and goes.
    void onlyAKindWithoutEntriesIsRemoved() {
        // Register 15 is created only when it is absent, so the entry below has a register to
        // belong to whether or not the reference rows brought one.
        db().sql("insert into tb_caixa (Id_Caixa) select 15 where not exists (select 1 from tb_caixa where Id_Caixa = 15)");
        // Kind 7 is COMBUSTÍVEL; this one entry is what makes its removal fail.
        db().sql("insert into tb_caixa_movimento (Id_Caixa, Id_Tipo_Lancamento, Vl_Lancamento, Cd_Usuario) "
                 "values (15, 7, 20, ?)",
                 {user_});
        TfrmCadTipoLancamento w;
        show(w);
        pickNamed(&w, "grdTipos", QString::fromUtf8("COMBUSTÍVEL"));
        app_->messages().answer(true);
        alt(&w, 'E');
        QCOMPARE(app_->messages().last(),
                 QString::fromUtf8("O tipo de lançamento COMBUSTÍVEL tem lançamentos e não pode ser excluído !"));
        pickNamed(&w, "grdTipos", QString::fromUtf8("MANUTENÇÃO DE RÁDIO"));
        app_->messages().answer(true);
        alt(&w, 'E');
        QCOMPARE(app_->messages().last(), QString::fromUtf8("Tipo de lançamento excluído !"));
        // Both numbers are asked for and 7 alone comes back, which proves in one query that 6 went
        // and 7 stayed.
        QCOMPARE(rows(db(), "select id_tipo_lancamento from tb_tipo_lancamento where id_tipo_lancamento in (6, 7)"),
                 QStringList{"7"});
    }

    void aColourIsAddedOnceAndKeptWhileACourierHasIt() {
        TfrmCadVeiculo w;
        show(w);
        QCOMPARE(focused(), "cbbLista");
        auto* lista = control<QComboBox>(&w, "cbbLista");
        // The list chosen here decides which table the window works on and the word its messages
        // use, as in "Cor gravado(a) !".
        lista->setCurrentIndex(1);  // Cor
        alt(&w, 'N');
        testsupport::typeText(control(&w, "edtNome"), "azul");
        alt(&w, 'G');
        QCOMPARE(app_->messages().last(), "Cor gravado(a) !");
        alt(&w, 'O');
        // Other case and spaces around the name: both must be evened out before the comparison, or
        // this would be taken as a second colour.
        testsupport::typeText(control(&w, "edtNome"), " Azul ");
        alt(&w, 'G');
        QCOMPARE(app_->messages().last(), QString::fromUtf8("A cor AZUL já está cadastrada !"));
        // Compared through upper(), so a copy stored in another case would show up as a second
        // row.
        QCOMPARE(rows(db(), "select cor from veiculo_cor where upper(cor) = 'AZUL'"), QStringList{"AZUL"});

        // The number was given on saving, so it is read back rather than assumed before the
        // courier is tied to it.
        const int azul = db().scalar("select id_cor from veiculo_cor where cor = 'AZUL'").toInt();
        registryfixture::courier(db(), 1234, "JOSE", 1, user_);
        db().sql("update tb_motoqueiro set Id_veiculocor = ? where Nr_Matricula = 1234", {azul});
        pickNamed(&w, "grdItens", "AZUL");
        app_->messages().answer(true);
        alt(&w, 'E');
        QCOMPARE(app_->messages().last(),
                 QString::fromUtf8("A cor AZUL é usada por motoqueiros e não pode ser excluída !"));
        // No courier has a colour after this, so the same removal that was just refused must now
        // go through.
        db().sql("update tb_motoqueiro set Id_veiculocor = null");
        pickNamed(&w, "grdItens", "AZUL");
        app_->messages().answer(true);
        alt(&w, 'E');
        QCOMPARE(app_->messages().last(), QString::fromUtf8("Cor excluído(a) !"));
        QVERIFY(rows(db(), "select cor from veiculo_cor where cor = 'AZUL'").isEmpty());
    }

    void aNewModelIsOfferedByTheCourierRegistry() {
        auto main = app_->loggedIn(3);
        QVERIFY(main);
        // Forgets the dialogs opened up to now, so the list compared below holds just the one
        // opened by the action.
        app_->modals().opened.clear();
        // Queued before the action is triggered, because the dialog is worked while trigger() is
        // still running. The Esc at the end closes it and lets trigger() return.
        app_->modals().push([](QDialog& registry) {
            show(registry);
            alt(&registry, 'N');
            testsupport::typeText(QApplication::focusWidget(), "titan 150");
            alt(&registry, 'G');
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        main->action("ac_cadVeiculo")->trigger();
        QCOMPARE(app_->modals().opened, QStringList{"TfrmCadVeiculo"});
        // Built after the lists' window has closed, so its models must include the one just saved.
        TfrmCadMotoqueiro motoqueiro;
        // findText gives -1 when nothing matches, and 0 would be the first entry; the new model
        // has to stand somewhere after that.
        QVERIFY(control<QComboBox>(&motoqueiro, "cbbModelo")->findText("TITAN 150") > 0);
    }
};

MOTOTAXI_TEST(CadListasTest)
#include "test_cad_listas.moc"
