// mototaxi-admin copy: a whole company into another engine's installed, empty database, every
// value as it was (accented texts, money, moments, nulls), the keys kept and the next key after
// them; refused, with nothing written, for a target in use or at another schema step; rolled back
// when the figures of both sides differ.
#include <QTest>
#include <stdexcept>

#include "data/CompanyCopy.h"
#include "data/Connection.h"
#include "data/Errors.h"
#include "db/DemoData.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"
#include "tools/admin/Cli.h"

namespace {

// Fixed seed and fixed clock, so two calls describe the same company. The hasher only puts a
// prefix before the typed password; these tests never log in with it.
db::DemoOptions company() {
    db::DemoOptions o;
    o.customers = 80;
    o.orders = 12000;  // pedido takes three pages of a server's reads
    o.days = 8;
    o.streets = 60;
    o.couriers = 10;
    o.radios = 12;
    o.seed = 5;
    o.now = QDateTime(QDate(2009, 3, 2), QTime(9, 0));
    o.passwordHasher = [](const QString& typed) { return "verifier of " + typed; };
    return o;
}

// Tables in name order, without SQLite's own and without schema_version. A dump therefore says
// nothing about the schema step, only about the company's rows.
QStringList tablesOf(TempDatabase& t) {
    QStringList out;
    for (const auto& row : t.sql("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                 "'sqlite_%' AND name <> 'schema_version' ORDER BY name")
                               .rows)
        out << row[0].toString();
    return out;
}

// Every row of every table as stored, each table's rows sorted; amounts to the four decimals of
// money (the generator's sums may carry a trace of binary rounding beyond them).
QStringList dump(TempDatabase& t) {
    // Each cell carries its type, so the text "1" and the number 1 differ, and a null is "<null>"
    // while an empty text is ":QString". An amount of 0.1 becomes "0.1000:double".
    QStringList out;
    for (const QString& table : tablesOf(t)) {
        QStringList rows;
        for (const auto& row : t.sql("SELECT * FROM \"" + table + "\"").rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("<null>")
                          : v.typeId() == QMetaType::Double
                              ? QString::number(v.toDouble(), 'f', 4) + ":double"
                              : v.toString() + ":" + v.typeName());
            rows << table + ": " + cells.join('|');
        }
        // The SELECT has no ORDER BY, so two equal tables may hand out their rows in different
        // orders. Sorting makes the comparison independent of that.
        rows.sort();
        out << rows;
    }
    return out;
}

// The demo company and the values that travel badly: accents, exact cents, nulls.
void fillSource(TempDatabase& source, bool millisecond) {
    // Seeding comes first because the updates below change rows it made: the customer with the
    // lowest phone and orders 1, 2 and 3.
    db::seedDemo(source.server(), company());
    source.sql("UPDATE cliente SET NOME = 'JOSÉ CONCEIÇÃO ÂNGELO', COMPLEMENTO = NULL, REFERENCIA = 'atrás "
               "da praça São João' WHERE TELEFONE = (SELECT min(TELEFONE) FROM cliente)");
    // 0.1 has no exact binary form, and 1234567.89 needs both its large whole part and its cents
    // to arrive.
    source.sql("UPDATE pedido SET VALOR = 0.1, OBS = NULL WHERE id_pedido = 1");
    source.sql("UPDATE pedido SET VALOR = 1234567.89, solicitante = 'MÃE DO JOÃO' WHERE id_pedido = 2");
    // Optional because a PostgreSQL target refuses a moment with a fraction of a second, while a
    // file target keeps it.
    if (millisecond) source.sql("UPDATE pedido SET datacad = '2009-03-01 10:11:12.345' WHERE id_pedido = 3");
}

// Turns the outcome into text. A copy that succeeds against expectation gives "(copied)", which
// fails the caller's contains() check and shows up in its message.
QString copyFails(const QString& from, const QString& to) {
    try {
        admin::cmdCopy({from, to});
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return "(copied)";
}

// The next key a table gives a new neighbourhood, on any engine.
qint64 nextNeighbourhoodKey(const QString& ini) {
    // Asks by inserting a row without a key and reading back the one it was given, then deletes
    // the row. If the row cannot be found, the result is 0, which matches no expected key.
    Connection c(ini);
    c.run("insert into dbo.bairro (BAIRRO, PONTO) values ('BAIRRO NOVO', 'P')", {});
    const qint64 key =
        c.run("select ID_BAIRRO from dbo.bairro where BAIRRO = 'BAIRRO NOVO'", {}).rows.value(0).value(0).toLongLong();
    c.run("delete from dbo.bairro where BAIRRO = 'BAIRRO NOVO'", {});
    return key;
}

// A load that loses the newest order on the way.
class LosingTarget : public democopy::Target {
  public:
    // Takes ownership of a real target and passes each call through to it. Only finish() adds
    // something, so the copy runs its normal course until the loss.
    explicit LosingTarget(std::unique_ptr<democopy::Target> t) : t_(std::move(t)) {}
    QString scalar(const QString& sql) override { return t_->scalar(sql); }
    void execute(const QString& sql) override { t_->execute(sql); }
    void begin() override { t_->begin(); }
    void commit() override { t_->commit(); }
    void rollback() override { t_->rollback(); }
    void load(democopy::TableRows& rows) override { t_->load(rows); }
    void finish(const QStringList& loaded) override {
        t_->finish(loaded);
        // Order 2 is removed after the real finish() and before the copy compares both sides, so
        // the row count and the VALOR total of pedido both come out different.
        t_->execute("DELETE FROM dbo.pedido WHERE id_pedido = 2");
    }

  private:
    std::unique_ptr<democopy::Target> t_;
};

}  // namespace

class CopyCommandTest : public QObject {
    Q_OBJECT

  private slots:
    void fileToFileKeepsEveryValue() {
        TempDatabase source, target;
        fillSource(source, true);
        // Read from the source before the copy. If the highest key there is 12, the target must
        // give 13 to its next neighbourhood.
        const qint64 highest = source.scalar("SELECT max(ID_BAIRRO) FROM bairro").toLongLong();
        QCOMPARE(admin::cmdCopy({source.file(), target.file()}), 0);
        // Compared before anything below writes to the target; the new order further down would
        // make the dumps differ.
        QCOMPARE(dump(target), dump(source));
        QCOMPARE(target.scalar("SELECT datacad FROM pedido WHERE id_pedido = 3").toString(),
                 QString("2009-03-01 10:11:12.345"));
        QCOMPARE(nextNeighbourhoodKey(target.settingsFile()), highest + 1);
        // The call counts came with the rows, and the target counts new orders again.
        const int before = target.scalar("SELECT count(*) FROM pedido").toInt();
        const QVariant phone = target.scalar("SELECT TELEFONE FROM cliente ORDER BY TELEFONE LIMIT 1");
        // The call count is read before the order is inserted, since the check at the end expects
        // exactly one more than this.
        const QVariant counted = target.scalar("SELECT chamadas FROM tb_chamadas_telefone WHERE telefone = ?", {phone});
        Connection seat(target.settingsFile());
        seat.run("insert into dbo.pedido (telefone, solicitante, VALOR) values (:t, 'X', 1)", {phone});
        QCOMPARE(target.scalar("SELECT count(*) FROM pedido").toInt(), before + 1);
        QCOMPARE(target.scalar("SELECT chamadas FROM tb_chamadas_telefone WHERE telefone = ?", {phone}).toInt(),
                 counted.toInt() + 1);
    }

    void roundTripThroughPostgres() {
        if (!testserver::available()) QSKIP(qPrintable(testserver::unavailableReason()));
        TempDatabase source, back;
        // No milliseconds here: the server would refuse the whole copy, which the second half of
        // this test checks on its own.
        fillSource(source, false);
        TempServerDatabase server;
        const qint64 highest = source.scalar("SELECT max(ID_BAIRRO) FROM bairro").toLongLong();
        QCOMPARE(admin::cmdCopy({source.file(), server.adminSettingsFile()}), 0);
        QCOMPARE(server.scalar("select solicitante from dbo.pedido where id_pedido = 2").toString(),
                 QString("MÃE DO JOÃO"));
        // Copying back into a file lets the same dump() compare both ends, so a value changed in
        // either direction shows.
        QCOMPARE(admin::cmdCopy({server.adminSettingsFile(), back.file()}), 0);
        QCOMPARE(dump(back), dump(source));
        QCOMPARE(nextNeighbourhoodKey(server.adminSettingsFile()), highest + 1);

        // A moment the server would round to the second is refused before anything is written.
        TempServerDatabase other;
        // The fraction is added only after the successful round trip, and to one order, hence "1
        // moments" in the expected message.
        source.sql("UPDATE pedido SET datacad = '2009-03-01 10:11:12.345' WHERE id_pedido = 3");
        const QString said = copyFails(source.file(), other.adminSettingsFile());
        QVERIFY2(said.contains("pedido.datacad holds 1 moments with a fraction of a second"), qPrintable(said));
        QCOMPARE(other.scalar("select count(*) from dbo.pedido").toInt(), 0);
    }

    // The "target" column is SQL run on the installed copy, except for the word SAME, which makes
    // the test copy the source onto itself. "said" is a part of the expected refusal.
    void refusedWithNothingWritten_data() {
        QTest::addColumn<QString>("target");  // what is done to the installed target first
        QTest::addColumn<QString>("said");
        QTest::newRow("target with orders")
            << "INSERT INTO bairro (BAIRRO, PONTO) VALUES ('CENTRO', 'P')" << "the target already holds data (bairro)";
        QTest::newRow("target at an older step")
            << "UPDATE schema_version SET step = 3" << "and the target " ;
        QTest::newRow("source and target the same file") << "SAME" << "are the same file";
    }
    void refusedWithNothingWritten() {
        QFETCH(QString, target);
        QFETCH(QString, said);
        TempDatabase source, copy;
        db::seedDemo(source.server(), company());
        if (target != "SAME") copy.sql(target);
        // Taken after the preparing SQL, so the row planted by "target with orders" belongs to the
        // state that must survive.
        const QStringList before = dump(copy);
        const QString error = copyFails(source.file(), target == "SAME" ? source.file() : copy.file());
        QVERIFY2(error.contains(said), qPrintable(error));
        QCOMPARE(dump(copy), before);
    }

    void mismatchRollsBack() {
        TempDatabase source, copy;
        db::seedDemo(source.server(), company());
        const QStringList installed = dump(copy);
        LosingTarget target(companycopy::fileTarget(copy.file()));
        // The source lives only inside the lambda and is released when the report is returned. A
        // mismatch comes back in the report and is not thrown.
        const companycopy::Report report = [&] {
            auto from = companycopy::fileSource(source.file());
            return companycopy::copyCompany(*from, target);
        }();
        // Just one entry although two figures of pedido differ: its row count and its VALOR total
        // are told in the same line.
        QCOMPARE(report.mismatches.size(), 1);
        QVERIFY2(report.mismatches[0].startsWith("pedido: "), qPrintable(report.mismatches[0]));
        QVERIFY2(report.mismatches[0].contains("rows on the source"), qPrintable(report.mismatches[0]));
        QVERIFY2(report.mismatches[0].contains("VALOR totals"), qPrintable(report.mismatches[0]));
        // The deletion and the loaded rows are both gone, so the rollback covers all that happened
        // since the copy began.
        QCOMPARE(dump(copy), installed);
    }

    // Amounts are whole ten-thousandths: 1234500 is 123.45. Two decimals are the minimum and
    // further ones appear only when needed, as in 1.2345; -1000 keeps its sign although its whole
    // part is zero.
    void moneyText_data() {
        QTest::addColumn<qint64>("tenThousandths");
        QTest::addColumn<QString>("text");
        QTest::newRow("cents") << qint64(1234500) << "123.45";
        QTest::newRow("ten-thousandths") << qint64(12345) << "1.2345";
        QTest::newRow("negative") << qint64(-1000) << "-0.10";
        QTest::newRow("zero") << qint64(0) << "0.00";
    }
    void moneyText() {
        QFETCH(qint64, tenThousandths);
        QFETCH(QString, text);
        QCOMPARE(companycopy::moneyText(tenThousandths), text);
    }
};

MOTOTAXI_TEST(CopyCommandTest)
#include "test_copy.moc"
