// The route registry window removes a route picked in its list after a confirmation, while no
// order names it: the order panel's route list loses it at once; a route orders name, and the
// destination not given, stay, in the server's words.
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/DataSet.h"
#include "data/SessionUser.h"
#include "data/modules/UDMBUSCA.h"
#include "registry/ufrmCadTrajeto.h"
#include "tests/registry/RegistryFixture.h"
#include "tests/support/OperatorKeys.h"
#include "tests/support/TestRegistry.h"

using namespace operatorkeys;

class CadTrajetoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TfrmCadTrajeto> w_;

    TempDatabase& db() { return app_->database(); }
    QWidget* form() { return w_.get(); }
    QStringList routes() {
        QStringList out;
        for (const char* sql : {"select id_trajeto || '=' || trajeto from trajeto2009 order by id_trajeto",
                                "select 'impresso ' || ID_TRAJETO || '=' || TRAJETO from trajeto order by ID_TRAJETO"})
            for (const auto& row : db().sql(QString::fromUtf8(sql)).rows) out << row[0].toString().trimmed();
        return out;
    }
    // The grid's row of the route of that name, made the current one as a click or the arrows do.
    void pick(const QString& name) {
        auto* grid = control<QTableView>(form(), "grdTrajetos");
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (grid->model()->index(row, 1).data().toString().trimmed() == name) {
                grid->setFocus();
                grid->setCurrentIndex(grid->model()->index(row, 0));
                return;
            }
        QFAIL(qPrintable("no route " + name + " in the list"));
    }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        const int user = registryfixture::references(db());
        setSessionUser({user, QStringLiteral("FIXTURE"), 3});
        // Route 1 CENTRO/CERRADO AZUL, named by two orders; route 2 CENTRO/CÉU AZUL, by none,
        // with the printed table's row of its key.
        db().sql("update trajeto2009 set id_bairro_origem = 1, id_bairro_destino = 2 where id_trajeto = 1");
        db().sql(QString::fromUtf8("insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, "
                                   "id_bairro_origem, id_bairro_destino) values (2, 'CENTRO/CÉU AZUL', 1, 1, 4)"));
        db().sql(QString::fromUtf8("insert into trajeto (ID_TRAJETO, TRAJETO, valorDia, ValorNoite) "
                                   "values (2, 'CENTRO/CÉU AZUL', 7.5, 9)"));
        registryfixture::courier(db(), 1234, QStringLiteral("JOSE"), 1, user);
        for (int h : {9, 10})
            registryfixture::order(db(), QDateTime(QDate(2009, 3, 2), QTime(h, 0)), 1, 1234, user);
        TDMBUSCA::get().cdsListatrajeto->reopen();
        w_ = std::make_unique<TfrmCadTrajeto>();
        show(*w_);
        app_->messages().clear();
    }
    void cleanup() {
        w_.reset();
        app_.reset();
    }

    void removal_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<bool>("gone");
        const QString unused = QString::fromUtf8("CENTRO/CÉU AZUL");
        const QString question = QString::fromUtf8("Confirma a exclusão do trajeto %1 ?");
        QTest::newRow("unused, confirmed")
            << unused << true << QStringList{question.arg(unused), QString::fromUtf8("Trajeto excluído !")} << true;
        QTest::newRow("unused, not confirmed") << unused << false << QStringList{question.arg(unused)} << false;
        QTest::newRow("named by orders")
            << "CENTRO/CERRADO AZUL" << true
            << QStringList{question.arg("CENTRO/CERRADO AZUL"),
                           QString::fromUtf8("O trajeto CENTRO/CERRADO AZUL tem 2 pedido(s) e não pode ser "
                                             "excluído !")}
            << false;
        QTest::newRow("the destination not given")
            << QString::fromUtf8("NÃO INFORMADO") << true
            << QStringList{question.arg(QString::fromUtf8("NÃO INFORMADO")),
                           QString::fromUtf8("O trajeto NÃO INFORMADO é do programa e não pode ser excluído !")}
            << false;
    }
    void removal() {
        QFETCH(QString, route);
        QFETCH(bool, yes);
        QFETCH(QStringList, said);
        QFETCH(bool, gone);
        pick(route);
        const QStringList before = routes();
        app_->messages().answer(yes);
        alt(form(), 'E');
        QCOMPARE(app_->messages().texts(), said);
        const QStringList offered = registryfixture::column(*TDMBUSCA::get().cdsListatrajeto, "TRAJETO");
        if (!gone) {
            QCOMPARE(routes(), before);
            QVERIFY(offered.contains(route));
            return;
        }
        QCOMPARE(routes(), QStringList({QString::fromUtf8("0=NÃO INFORMADO"), "1=CENTRO/CERRADO AZUL"}));
        QVERIFY(!offered.contains(route));
        // The list and the boxes hold no route any more: a second press asks for one.
        QCOMPARE(text(form(), "edtCodigo"), QString());
        app_->messages().clear();
        alt(form(), 'E');
        QCOMPARE(app_->messages().texts(), QStringList{QString::fromUtf8("Escolha na lista o trajeto a excluir.")});
    }
};

MOTOTAXI_TEST(CadTrajetoTest)
#include "test_cad_trajeto.moc"
