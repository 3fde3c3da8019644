// The courier categories window: a category added and changed, a name taken refused.
#include <QTableView>
#include <QTest>
#include <memory>

#include "registry/ufrmCadCategoriaMotoqueiro.h"
#include "tests/support/OperatorKeys.h"
#include "tests/support/TestRegistry.h"
#include "ui/RequiredFields.h"

using namespace operatorkeys;

// Drives the courier categories window by keyboard and checks two results side by side: the
// messages it raised and the rows it left in the table. Before a test runs, init stores one
// category, opens the window and empties the message list, so a test compares just what its own
// keys caused. The adding test is one long path, in which the change and the refusal build on the
// row saved at its start.
class CadCategoriaTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TfrmCadCategoriaMotoqueiro> w_;

    QStringList categories() {
        QStringList out;
        for (const auto& row :
             app_->database()
                 .sql("select Id_Categoria, Diaria, Vl_Categoria, Vl_Atualiza_Limite_Debito from "
                      "tb_categoria_motoqueiro order by Id_Categoria")
                 .rows)
            out << QString("%1|%2|%3|%4")
                       .arg(row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString());
        return out;
    }
    QWidget* form() { return w_.get(); }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        app_->database().sql(
            QString::fromUtf8("insert into tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria, "
                              "Vl_Atualiza_Limite_Debito) "
                              "values (1, 'MENSALISTA', 0, 10)"));
        // The window is built after the row is inserted, so MENSALISTA is there when it opens.
        w_ = std::make_unique<TfrmCadCategoriaMotoqueiro>();
        show(*w_);
        app_->messages().clear();
    }
    void cleanup() {
        // The window goes first, while the application and database it was opened on still exist.
        w_.reset();
        app_.reset();
    }

    void addsAndChanges() {
        QCOMPARE(focused(), "edtDiaria");
        typeAndEnter(QString::fromUtf8("diária dia"));
        typeAndEnter("15");
        typeAndEnter("5");
        typeAndEnter({});  // "&Gravar"
        QCOMPARE(app_->messages().texts(), QStringList{"Categoria gravada !"});
        // The name typed in small letters is stored in capitals, accent included, and the new row
        // takes number 2, after the 1 inserted by init.
        QCOMPARE(categories(), QStringList({"1|MENSALISTA|0|10", QString::fromUtf8("2|DIÁRIA DIA|15|5")}));
        QCOMPARE(text(form(), "edtCodigo"), "2");
        QCOMPARE(control<QTableView>(form(), "grdCategorias")->model()->rowCount(), 2);

        // The row picked is the one changed.
        auto* grid = control<QTableView>(form(), "grdCategorias");
        // Rows are placed by name, not by number: DIÁRIA DIA is row 0 and MENSALISTA, though
        // number 1, is row 1.
        grid->setCurrentIndex(grid->model()->index(1, 0));  // by name: MENSALISTA second
        QCOMPARE(text(form(), "edtDiaria"), "MENSALISTA");
        QCOMPARE(text(form(), "edtAtualizaLimite"), "10");
        // Selecting the old value makes the typed digits replace it; without this 250 would be
        // joined to what the box holds.
        control(form(), "edtValor")->selectAll();
        QTest::keyClicks(control(form(), "edtValor"), "250");
        app_->messages().clear();
        alt(form(), 'G');
        QCOMPARE(categories(), QStringList({"1|MENSALISTA|250|10", QString::fromUtf8("2|DIÁRIA DIA|15|5")}));

        // "N&ova" empties the boxes; a name taken is the server's refusal.
        alt(form(), 'O');
        QCOMPARE(text(form(), "edtCodigo"), QString());
        QCOMPARE(focused(), "edtDiaria");
        // Small letters on purpose: the name must clash with the stored MENSALISTA whatever the
        // case typed.
        typeAndEnter("mensalista");
        // The price is filled so that the save gets past the required boxes and reaches the check
        // of the name.
        typeAndEnter("1");
        app_->messages().clear();
        alt(form(), 'G');
        QCOMPARE(app_->messages().texts(),
                 QStringList{QString::fromUtf8("A categoria MENSALISTA já está cadastrada !")});
        QCOMPARE(categories().size(), 2);
    }

    void nameAndPriceAreRequired() {
        alt(form(), 'G');
        // The third box, the limit, is empty too but is not named: a category can be saved without
        // it.
        QCOMPARE(app_->messages().texts(), QStringList{QString::fromUtf8(ui::kRequiredHeading) +
                                                       QString::fromUtf8("\rNome\rValor da locação\r")});
        QCOMPARE(categories().size(), 1);
    }
};

MOTOTAXI_TEST(CadCategoriaTest)
#include "test_cad_categoria.moc"
