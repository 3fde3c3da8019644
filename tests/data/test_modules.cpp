// The data modules: creation order, start-up reads, declared parameters, report connections.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "data/Errors.h"
#include "data/modules/DataModules.h"
#include "db/EmbeddedServer.h"
#include "db/Error.h"
#include "db/Markers.h"
#include "tests/support/TestRegistry.h"

namespace {

// Returns the path of the ini it wrote. The file object closes when the function returns, so the
// text is on disk before a caller opens the path. A second call with the same directory replaces
// the first ini. Failure to open ends the whole run through qFatal, because the QtTest check
// macros need a function returning void.
QString writeSettings(const QString& dir, const QString& dataBase) {
    const QString ini = dir + "/mototaxi.ini";
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(ini));
    f.write(QString("[MSSQLConnection]\nDriverName=SQLite\nDataBase=%1\n").arg(dataBase).toUtf8());
    return ini;
}

// Matches the exact class name from the meta-object, case included: "TDmLocacao" is found,
// "TDMLOCACAO" would not be. Gives null when no module has that name, so callers check before
// using the result.
QObject* moduleNamed(const DataModules& dm, const QString& className) {
    for (QObject* m : dm.inCreationOrder())
        if (className == m->metaObject()->className()) return m;
    return nullptr;
}

// Looks a dataset up by its object name among the module's direct children, not deeper. A missing
// module and a missing dataset both give null, so one check in the caller covers both.
CommandDataSet* commandIn(const DataModules& dm, const QString& module, const QString& name) {
    QObject* m = moduleNamed(dm, module);
    return m ? m->findChild<CommandDataSet*>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

// Builds one set of modules over an empty embedded database and lets the slots inspect it in turn.
// QtTest runs the slots in declaration order and they share that set, so a parameter set in one
// slot is still there in the next. The last slot destroys the set to try a failing start-up and
// then builds it again.
class TestDataModules : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Kept after start-up because the modules are built from it a second time once the failing
    // start-up has been tried.
    QString settings_;
    // Owns every module the slots reach. Pointers taken from it, datasets included, are dead once
    // it is reset, so no slot keeps one for another.
    std::unique_ptr<DataModules> modules_;

  private slots:
    // The order matters: the database file with its schema must exist before the modules are
    // built, because they open the connection and read several datasets while being constructed.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        const QString file = dir_.filePath("mototaxi.db");
        db::EmbeddedServer::open(file, true);  // schema only; closed again at once
        settings_ = writeSettings(dir_.path(), file);
        modules_ = std::make_unique<DataModules>(settings_);
    }
    // The reset comes first because the checks are about what destruction leaves: no module may
    // still be reachable through its class. The temporary directory outlives this slot, so the
    // database file is still present while the modules shut down.
    void cleanupTestCase() {
        modules_.reset();
        QVERIFY(!TDMPRINCIPAL::exists());
        QVERIFY(!TDMBUSCA::exists());
        QVERIFY(!TDMMOTOQUEIRO::exists());
    }

    void createsModulesInOrderWithConnectionOpen() {
        QStringList order;
        for (QObject* m : modules_->inCreationOrder()) order << m->metaObject()->className();
        QCOMPARE(order, QStringList({"TDMPRINCIPAL", "TDMBUSCA", "TRVCLIENTE", "TDMCADASTRO", "TRVPEDIDOS",
                                     "TRVMOTOQUEIRO", "TRVFINANCEIRO", "TDMRADIO", "TdmGlobal", "TDM_REL",
                                     "TDMUPDATE", "TDMRELATORIO", "TRMAdm", "TDMVEICULO", "TDmLocacao",
                                     "TrvRadio", "TDMMOTOQUEIRO"}));
        QVERIFY(TDMPRINCIPAL::get().sqlconnection.isOpen());
        // Compares addresses: the module reached through its class must be the very object in the
        // creation list, not a second instance.
        QCOMPARE(&TDMBUSCA::get(), moduleNamed(*modules_, "TDMBUSCA"));
        QCOMPARE(&TDMMOTOQUEIRO::get(), moduleNamed(*modules_, "TDMMOTOQUEIRO"));
    }

    // One row per dataset: its module, its object name and whether start-up should have left it
    // open. The dataset name also serves as the row's tag, so a failure names it.
    void startupReads_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<bool>("open");
        for (const char* name : {"cdsMotoqueirocomRadio", "cdsConsultaDevolucao", "cdsListaRadioLocado"})
            QTest::newRow(name) << "TDmLocacao" << name << true;
        for (const char* name : {"cdsMotoqueiroTurno", "cdsSaidaMotoqueiro", "cdsRadioAusente",
                                 "cdsRelBairroTurno", "cdsValeFuncionario", "cdsRelCategoriaTrajeto"})
            QTest::newRow(name) << "TDMRELATORIO" << name << true;
        for (const char* name : {"cdsCaixa", "cdsCaixaAnual"})
            QTest::newRow(name) << "TRVFINANCEIRO" << name << true;
        QTest::newRow("cdsTodosMotoqueirosATivos") << "TDMMOTOQUEIRO"
                                                   << "cdsTodosMotoqueirosATivos" << true;
        QTest::newRow("cdsMotoqueiro") << "TDMCADASTRO"
                                       << "cdsMotoqueiro" << true;
        for (const char* name :
             {"cdsVeiculoModelo", "cdsVeiculoCor", "cdsVeiculoConservacao", "cdsVeiculoDocumentacao"})
            QTest::newRow(name) << "TDMVEICULO" << name << true;
        // Read by the windows when they need them, not at start-up.
        QTest::newRow("cdsRelRadioLocado") << "TDMBUSCA"
                                           << "cdsRelRadioLocado" << false;
        QTest::newRow("cdsMovimentoPedido") << "TDMBUSCA"
                                            << "cdsMovimentoPedido" << false;
        QTest::newRow("cdsConsultapedido") << "TDMRELATORIO"
                                           << "cdsConsultapedido" << false;
        QTest::newRow("cdsSaldoMotoqueiro") << "TDmLocacao"
                                            << "cdsSaldoMotoqueiro" << false;
    }
    // Opens nothing itself and only looks at the state start-up left. A slot placed earlier that
    // opened or closed one of these datasets would change the outcome.
    void startupReads() {
        QFETCH(QString, module);
        QFETCH(QString, dataSet);
        QFETCH(bool, open);
        CommandDataSet* ds = commandIn(*modules_, module, dataSet);
        QVERIFY(ds);
        QCOMPARE(ds->isOpen(), open);
    }

    void rowNumberColumnOfOpenedCashReport() {
        CommandDataSet* caixa = TRVFINANCEIRO::get().cdsCaixa;
        QVERIFY(caixa->isOpen());
        const int recNo = caixa->columnIndex("recno");
        QVERIFY(recNo >= 0);
        // The type is read from the column description, not from a value, so the check holds even
        // when the report has no rows.
        QCOMPARE(caixa->columns()[recNo].type, db::ColumnType::Integer);
    }

    // Every command's declared parameters are its markers, in marker order: binding by position
    // relies on it.
    void declaredParamsAreTheMarkers() {
        // Counted because the loops below would pass without checking anything if they found no
        // dataset.
        int checked = 0;
        for (QObject* m : modules_->inCreationOrder()) {
            // Searches at any depth under the module, unlike commandIn, which stops at direct
            // children.
            for (CommandDataSet* ds : m->findChildren<CommandDataSet*>()) {
                QStringList markers, declared;
                // Both lists are lower-cased, so spelling may differ in case, but length and order
                // must agree: markers a,b match declared A,B and fail against B,A.
                for (const db::Marker& mk : db::scanMarkers(ds->commandText())) markers << mk.name.toLower();
                for (const ParamDef& d : ds->params().defs()) declared << d.name.toLower();
                QVERIFY2(markers == declared,
                         qPrintable(ds->name() + ": " + markers.join(',') + " vs " + declared.join(',')));
                ++checked;
            }
        }
        QVERIFY(checked > 50);  // the walk reached the modules' datasets
    }

    // Positions count from zero. The expected type is a Qt meta-type id, and integer parameters
    // are expected as 64-bit values, not plain int.
    void bindsByDeclaredType_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("expectedType");
        const int integer = QMetaType::LongLong, text = QMetaType::QString;
        QTest::newRow("top 5 telephone") << "TDMBUSCA"
                                         << "cdspedidoTop5ped" << 0 << integer;
        QTest::newRow("statement courier") << "TDMBUSCA"
                                           << "cdsmotoqueiroAtendimento" << 0 << integer;
        // Same dataset as the row above at the next position: the same typed text must become a
        // number at 0 and stay text at 1.
        QTest::newRow("statement start") << "TDMBUSCA"
                                         << "cdsmotoqueiroAtendimento" << 1 << text;
        QTest::newRow("daily fees courier") << "TDMBUSCA"
                                            << "cdsExtratodiaria" << 0 << integer;
        QTest::newRow("courier holds radio") << "TDmLocacao"
                                             << "cdsMotoqueirocomRadio" << 0 << integer;
        QTest::newRow("open rental") << "TDmLocacao"
                                     << "cdsConsultaDevolucao" << 0 << text;
        QTest::newRow("balance") << "TDmLocacao"
                                 << "cdsSaldoMotoqueiro" << 0 << text;
        QTest::newRow("absent shift") << "TDMRELATORIO"
                                      << "cdsMotoqueiroAusente" << 0 << integer;
        QTest::newRow("month") << "TDMRELATORIO"
                               << "cdsRelPedidoMes" << 0 << integer;
        QTest::newRow("year of month") << "TDMRELATORIO"
                                       << "cdsRelPedidoMes" << 1 << integer;
        QTest::newRow("cash start") << "TRVFINANCEIRO"
                                    << "cdsCaixa" << 0 << text;
    }
    void bindsByDeclaredType() {
        QFETCH(QString, module);
        QFETCH(QString, dataSet);
        QFETCH(int, position);
        QFETCH(int, expectedType);
        CommandDataSet* ds = commandIn(*modules_, module, dataSet);
        QVERIFY(ds);
        // The value always goes in as text, as from an input box, so an integer type read back
        // shows that the declaration converted it.
        ds->setParam(position, QString("1234"));
        // Written by position and read back by the name declared at that position, which also
        // shows that both ways lead to the same parameter.
        const QVariant bound = ds->params().get(ds->params().defs()[position].name);
        QCOMPARE(bound.typeId(), expectedType);
        // A 64-bit 1234 and the text "1234" both print as "1234", so one comparison checks the
        // value for either type.
        QCOMPARE(bound.toString(), QString("1234"));
    }

    void reportConnections_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("dataSet");
        QTest::newRow("caixa") << "TRVFINANCEIRO"
                               << "RvDsCaixa"
                               << "TRVFINANCEIRO"
                               << "cdsCaixa";
        QTest::newRow("pedido data") << "TRVPEDIDOS"
                                     << "RvDsPedidoData"
                                     << "TDMBUSCA"
                                     << "cdspedidodata";
        QTest::newRow("pedido 1 data") << "TRVPEDIDOS"
                                       << "RvDsPedido1data"
                                       << "TDMBUSCA"
                                       << "cdspedidodata";
        // An empty module name means the connection is expected to have no dataset attached.
        QTest::newRow("pedido motoqueiro") << "TRVPEDIDOS"
                                           << "RvDsPedidoMotoqueiro"
                                           << ""
                                           << "";
        QTest::newRow("corridas") << "TRVMOTOQUEIRO"
                                  << "rvdsExtratoCorrida"
                                  << "TDMBUSCA"
                                  << "cdsmotoqueiroAtendimento";
        QTest::newRow("diarias") << "TRVMOTOQUEIRO"
                                 << "RvDsExtratoDiaria"
                                 << "TDMBUSCA"
                                 << "cdsExtratodiaria";
        QTest::newRow("radio locado") << "TRVMOTOQUEIRO"
                                      << "RvDsRadioLocado"
                                      << "TDMBUSCA"
                                      << "cdsRelRadioLocado";
        QTest::newRow("trajeto") << "TRMAdm"
                                 << "RvDsTrajeto"
                                 << "TDMBUSCA"
                                 << "cdsTbTrajeto";
        QTest::newRow("bairro turno") << "TRMAdm"
                                      << "RvDsRelBairroTurno"
                                      << "TDMRELATORIO"
                                      << "cdsRelBairroTurno";
    }
    void reportConnections() {
        QFETCH(QString, report);
        QFETCH(QString, connection);
        QFETCH(QString, module);
        QFETCH(QString, dataSet);
        // Stays null when a row names a report that has no branch below, and the check after them
        // then fails the row before the pointer is used.
        const ReportProjectInfo* project = nullptr;
        if (report == "TRVFINANCEIRO") project = &TRVFINANCEIRO::get().project;
        if (report == "TRVPEDIDOS") project = &TRVPEDIDOS::get().project;
        if (report == "TRVMOTOQUEIRO") project = &TRVMOTOQUEIRO::get().project;
        if (report == "TRMAdm") project = &TRMAdm::get().project;
        QVERIFY(project);
        const auto found = std::find_if(project->connections.begin(), project->connections.end(),
                                        [&](const ReportDataConnection& c) { return c.name == connection; });
        QVERIFY(found != project->connections.end());
        DataSet* expected = module.isEmpty() ? nullptr : commandIn(*modules_, module, dataSet);
        // Without this, a misspelt dataset name in a row would give null and pass against a
        // connection that has no dataset.
        QVERIFY(module.isEmpty() || expected);
        QCOMPARE(found->dataSet, expected);
    }

    // A database that cannot be opened stops start-up with the engine's own text, and no
    // module is left reachable.
    void unopenableDatabaseRaisesDriverText() {
        // A directory of its own, since writing the ini into the shared one would replace the
        // settings the modules are rebuilt from.
        QTemporaryDir other;
        // The "absent" folder is never created, and SQLite does not create folders, so the open
        // has to fail.
        const QString missing = other.filePath("absent/mototaxi.db");
        QString engineText;
        try {
            db::EmbeddedServer::open(missing, false);
        } catch (const db::Error& e) {
            engineText = e.text();
        }
        // Also catches an open that succeeded, since the text is then still empty. Taking the
        // engine's words from a direct attempt avoids fixing their wording here.
        QVERIFY(!engineText.isEmpty());

        const QString ini = writeSettings(other.path(), missing);
        auto saved = std::move(modules_);  // one set of modules at a time
        saved.reset();
        // Remains empty if the constructor does not throw, and the comparison below then fails.
        QString message;
        try {
            DataModules failing(ini);
        } catch (const DatabaseError& e) {
            message = e.message();
        }
        QCOMPARE(message, operatorText(DatabaseFailure::Unreachable, engineText));
        QVERIFY(!TDMPRINCIPAL::exists());
        // Puts back a working set for whatever runs next; until here modules_ is null.
        modules_ = std::make_unique<DataModules>(settings_);
    }
};

MOTOTAXI_TEST(TestDataModules)
#include "test_modules.moc"
