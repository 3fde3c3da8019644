// The radio partners window: searches by day or night partner, and the partners' update.
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "data/DataSetModel.h"
#include "data/modules/UDMBUSCA.h"
#include "radio/ufrmParceirosRadio.h"
#include "tests/radio/RadioFixture.h"
#include "tests/support/TestRegistry.h"

using namespace radiotest;

class ParceirosRadioTest : public QObject {
    Q_OBJECT
    std::unique_ptr<RadioWorld> w_;
    // Declared after w_, so the window also goes first if the members are destroyed without
    // cleanup().
    std::unique_ptr<TfrmParceirosRadio> f_;

    ui::ScriptedMessages& boxes() { return w_->app.messages(); }
    QWidget* form() { return f_.get(); }
    // Each row of a grid as "radio/day/night".
    QStringList rows(const char* grid) {
        const QAbstractItemModel* m = control<QTableView>(form(), grid)->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            // NULL and empty text both give an empty part here, so 101 reads 101/5678/; partners()
            // is the one that tells them apart.
            for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
            out << cells.join('/');
        }
        return out;
    }
    QString partners(const char* radio) {
        // The third column is computed by the server because toString() gives the same empty
        // string for NULL and ''. The radio must have a row, since the first one is read directly.
        const auto rs = w_->sql(
            "SELECT ParceiroDia, Parceironoite, Parceironoite IS NULL FROM tb_Radio_Parceiro "
            "WHERE radio = ?",
            {QString::fromLatin1(radio)});
        return QString("%1/%2/%3")
            .arg(rs.rows[0][0].toString(), rs.rows[0][1].toString(), rs.rows[0][2].toInt() ? "null" : "text");
    }

  private slots:
    void init() {
        w_ = std::make_unique<RadioWorld>();
        f_ = std::make_unique<TfrmParceirosRadio>();
        f_->show();
    }
    void cleanup() {
        f_.reset();
        w_.reset();
    }

    void searchesSwitchTheGrid() {
        auto* pages = control<QStackedWidget>(form(), "PageControl1");
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tsConsulta"));
        QCOMPARE(rows("grdConsultaRadio"), QStringList{});
        auto* grid = control<QTableView>(form(), "grdConsultaRadio");
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Dia"));
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Noite"));

        // Day partners 1234 and 1299 match; 101 has 5678 and drops out.
        type(form(), "edtPdia", "1");
        QCOMPARE(rows("grdConsultaRadio"), (QStringList{"12/1234/5678", "57/1299/1234"}));
        // An emptied box lifts the filter, so 101 comes back too.
        QTest::keyClick(control(form(), "edtPdia"), Qt::Key_Backspace);
        QCOMPARE(rows("grdConsultaRadio").size(), 3);
        // The day box is empty again, so the night number filters alone: 5678 matches, 1234 and
        // the empty one do not.
        type(form(), "edtPNoite", "5");
        QCOMPARE(rows("grdConsultaRadio"), QStringList{"12/1234/5678"});
        QVERIFY(boxes().said.isEmpty());
    }

    void updateWithEmptyNightPartner() {
        control<QToolButton>(form(), "tbAtualiza")->click();
        QCOMPARE(control<QStackedWidget>(form(), "PageControl1")->currentWidget()->objectName(),
                 QStringLiteral("tsAtualiza"));
        QCOMPARE(rows("grdListaradio"), QStringList{});
        // The night box is left alone: the update writes both partners, so 12 loses 5678 and gets
        // empty text. Radio 57 is checked to show that its row stays as it was.
        type(form(), "edtRadio", "12");
        type(form(), "edtDia", "1299");
        press(form(), "Button1");
        QCOMPARE(partners("12"), QStringLiteral("1299//text"));
        QCOMPARE(partners("57"), QStringLiteral("1299/1234/text"));
        // Radio numbers are stored as text and sort that way, 101 before 12.
        QCOMPARE(rows("grdListaradio"), (QStringList{"101/5678/", "12/1299/", "57/1299/1234"}));
        QCOMPARE(control<QTableView>(form(), "grdListaradio")
                     ->model()
                     ->index(0, 0)
                     .data(Qt::TextAlignmentRole)
                     .toInt(),
                 int(Qt::AlignCenter));
        QVERIFY(boxes().said.isEmpty());
    }

    void radioIsRequired() {
        // The update page is not switched to here; its boxes are found by name all the same. The
        // refused update must leave both the row and the grid as they were.
        type(form(), "edtDia", "1299");
        press(form(), "Button1");
        QCOMPARE(boxes().texts(),
                 QStringList{QString::fromUtf8(
                     "Os Seguintes campos são requeridos para conclusão do pedido : \rRádio\r")});
        QCOMPARE(partners("12"), QStringLiteral("1234/5678/text"));
        QCOMPARE(rows("grdListaradio"), QStringList{});
    }
};

MOTOTAXI_TEST(ParceirosRadioTest)
#include "test_parceiros_radio.moc"
