// The program's own report projects: every report the program runs is there, reads the
// connection its module offers, and prints only columns and parameters its dataset has.
#include <QFile>
#include <QTest>

#include "reports/engine/ReportDefinition.h"
#include "tests/reports/test_engine_fixture.h"
#include "tests/support/TestRegistry.h"

using namespace enginetest;

// Parses each shipped project and compares one report's definition with the lists below. No
// dataset is opened and nothing is laid out, so a renamed column or parameter shows up here
// without a database.
class ShippedProjectsTest : public QObject {
    Q_OBJECT

  private slots:
    // The lists are typed by hand and stand for what the program's datasets offer. When a dataset
    // gains or loses a column that a report prints, its row here has to change too.
    void reportsReadTheirDatasets_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("params");
        // Columns shared by both order reports. Each of them adds its own: hora, datacad and Recno
        // for the period, Data for the courier.
        const QStringList orders{"ID_PEDIDO", "TELEFONE",     "SOLICITANTE", "ENDEREÇO",           "ANTIGA",
                                 "BAIRRO",    "TRAJETO",      "VALOR",       "CATEGORIA_TELEFONE", "USUARIO",
                                 "OBS",       "ID_MOTOQUEIRO"};
        QTest::newRow("cash") << "rvFinanceiro.rav"
                              << "rptRelatorioCaixa"
                              << "RvDsCaixa"
                              << QStringList{"HORA",         "DS_TIPO_LANCAMENTO", "VL_LANCAMENTO",
                                             "NR_MATRICULA", "Nm_Usuario",         "VL_DESPESA",
                                             "VL_RECEITA",   "VL_SALDO",           "Fl_Receita",
                                             "RecNo"}
                              << QStringList{"datainicial", "datafinal"};
        QTest::newRow("orders in a period")
            << "pedidos.rav"
            << "rptpedidodata"
            << "RvDsPedidoData" << orders + QStringList{"hora", "datacad", "Recno"}
            << QStringList{"dataInicial", "Datafinal"};
        // The connection begins with a small "rv", unlike the others. It is compared exactly, so
        // the capitals matter here, while those of columns and parameters do not.
        QTest::newRow("courier's orders") << "Motoqueiro.rav"
                                          << "rptExtratoCorridas"
                                          << "rvdsExtratoCorrida" << orders + QStringList{"Data"}
                                          << QStringList{"MOTO", "DATAINICIO", "DATAFIM"};
        QTest::newRow("courier's daily fees")
            << "Motoqueiro.rav"
            << "rptExtratoDiarias"
            << "RvDsExtratoDiaria" << QStringList{"NR_MATRICULA",  "ID_MOVIMENTACAO", "ID_TIPO_LANCAMENTO",
                                                  "DT_LANCAMENTO", "VL_LANCAMENTO",   "ID_FUNCIONARIO"}
            << QStringList{"Moto", "DataInicio", "DataFim"};
        QTest::newRow("route table") << "adm.rav"
                                     << "rptTbTrajeto"
                                     << "RvDsTrajeto"
                                     << QStringList{"ID_TRAJETO", "TRAJETO", "valorDia", "ValorNoite",
                                                    "PONTO",      "DATACAD", "RecNO"}
                                     << QStringList{"pTrajeto"};
        QTest::newRow("calls per neighbourhood")
            << "adm.rav"
            << "rptRelbairroTurno"
            << "RvDsRelBairroTurno" << QStringList{"bairro", "Total"} << QStringList{"dataI", "dataF"};
    }
    void reportsReadTheirDatasets() {
        QFETCH(QString, file);
        QFETCH(QString, report);
        QFETCH(QString, connection);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, params);
        // The folder comes from MOTOTAXI_SOURCE_DIR when that is set, and otherwise from the place
        // of the fixture's source file.
        QFile f(shippedProjectsDir() + "/" + file);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const auto project = reports::ReportProject::parse(f.readAll(), file);
        // Points into project, which therefore has to stay alive until the checks are done.
        const reports::ReportDefinition* def = project.find(report);
        QVERIFY(def);
        // QCOMPARE tells capitals apart, so a definition that differs from the expected name only
        // in case fails.
        QCOMPARE(def->name, report);  // the exact name, as the callers write it
        QCOMPARE(def->connection, connection);
        // Checked in one direction only: each field the report uses must be in the dataset's list,
        // but the dataset may offer columns the report leaves out, such as Fl_Receita. Names match
        // in any case, so RecNo, Recno and RecNO are the same column.
        for (const QString& field : def->fields())
            QVERIFY2(columns.contains(field, Qt::CaseInsensitive), qPrintable(field));
        // The same one-way rule: a report may leave a parameter unprinted, but it may not ask for
        // one that its dataset lacks.
        for (const QString& param : def->parameters())
            QVERIFY2(params.contains(param, Qt::CaseInsensitive), qPrintable(param));
        // Only requires that a footer is defined. What it prints is not examined here.
        QVERIFY(!def->pageFooter.isEmpty());  // page numbers on every report
    }
};

MOTOTAXI_TEST(ShippedProjectsTest)
#include "test_engine_shipped.moc"
