// mototaxi-admin user and the operators window keep one set of rules (data/OperatorRules.h, the
// operators' procedures): the same refusals in the same words, the same name and level stored, a
// password the login verifies.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include "data/OperatorRules.h"
#include "data/Passwords.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

namespace {

QString adminProgram() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../tools/mototaxi-admin");
}

struct Run {
    int exitCode = -1;
    QString error;
};

// The tool run with the password as the first line of its standard input.
Run admin(const QStringList& args, const QString& password) {
    QProcess p;
    p.start(adminProgram(), args);
    p.write((password + "\n").toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

class OperatorCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void addsAsTheWindowDoes() {
        TempDatabase db;
        const Run run = admin({"user", "add", db.file(), "  ana ", "2"}, QString::fromUtf8("pão"));
        QVERIFY2(run.exitCode == 0, qPrintable(run.error));
        const auto row = db.sql("select rtrim(usuario), trim(acesso), fl_ativo, senha from usuario").rows.value(0);
        QCOMPARE(row.value(0).toString(), operators::loginName("  ana "));
        QCOMPARE(row.value(1).toString(), QString::number(operators::storedLevel(2)));
        QCOMPARE(row.value(2).toInt(), 1);
        QVERIFY(verifyPassword(row.value(3).toString(), upperAsciiLetters(QString::fromUtf8("PãO"))));
    }

    void refusesAsTheWindowDoes_data() {
        QTest::addColumn<QStringList>("args");  // DB for the file
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("said");
        QTest::newRow("name taken, other case") << QStringList{"user", "add", "DB", "Chefe", "1"} << "x"
                                                << QString::fromUtf8("O operador CHEFE já está cadastrado !");
        QTest::newRow("name too long") << QStringList{"user", "add", "DB", QString(21, u'a'), "1"} << "x"
                                       << operators::nameRefusal(QString(21, u'A'));
        QTest::newRow("level 5") << QStringList{"user", "add", "DB", "ana", "5"} << "x" << operators::levelRefusal(5);
        QTest::newRow("empty password") << QStringList{"user", "add", "DB", "ana", "1"} << ""
                                        << operators::passwordRefusal({}, {});
        QTest::newRow("unknown operator") << QStringList{"user", "passwd", "DB", "ninguem"} << "x"
                                          << QString::fromUtf8("Operador NINGUEM não cadastrado !");
    }
    void refusesAsTheWindowDoes() {
        QFETCH(QStringList, args);
        QFETCH(QString, password);
        QFETCH(QString, said);
        TempDatabase db;
        db.sql("insert into usuario (usuario, senha, acesso) values ('CHEFE', 'x', '3')");
        const Run run = admin(args.replaceInStrings(QRegularExpression("^DB$"), db.file()), password);
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.error.contains(said), qPrintable(run.error));
        QCOMPARE(db.scalar("select count(*) from usuario").toInt(), 1);
        QCOMPARE(db.scalar("select senha from usuario").toString(), "x");
    }

    // The server refuses the same when a client skips the rules: a password as typed is never kept.
    void passwordInTheClearRefused() {
        TempDatabase db;
        QVERIFY_THROWS_EXCEPTION(std::exception, db.sql("exec proc_cad_usuario :u,:s,:a", {"ANA", "segredo", 1}));
        QCOMPARE(db.scalar("select count(*) from usuario").toInt(), 0);
    }
};

MOTOTAXI_TEST(OperatorCommandsTest)
#include "test_operator_commands.moc"
