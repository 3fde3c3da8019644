// The same company on the embedded engine and on PostgreSQL: every view and every procedure that
// reads answers the same rows, in the same order, for the same parameters. The procedures are the
// stand-ins' C++ on one side and PL/pgSQL on the other; this is what holds them to each other.
#include <QTest>
#include <cmath>

#include "data/Connection.h"
#include "data/Errors.h"
#include "data/Passwords.h"
#include "data/PgServer.h"
#include "db/Catalogue.h"
#include "db/DemoData.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

namespace {

// Each call builds an equal value, and initTestCase() calls it once per engine. The fixed clock,
// the fixed seed and the fixed sizes are what let two separate seedings be compared row by row.
// Taking the time from the system clock here would let the two companies drift apart.
db::DemoOptions company() {
    db::DemoOptions o;
    // The date range, year and month in arguments() are written for this day, so a change here has
    // to be carried there as well.
    o.now = QDateTime(QDate(2009, 3, 2), QTime(10, 0));
    o.customers = 300;
    o.orders = 3000;
    o.days = 60;
    o.streets = 100;
    o.couriers = 30;
    o.radios = 40;
    o.seed = 31;
    o.passwordHasher = [](const QString& p) { return hashPassword(upperAsciiLetters(p)); };
    return o;
}

// A value as both engines should give it for its column: money and shares to four decimals,
// moments to the second, texts as they are.
QString shown(const QVariant& v, db::ColumnType type) {
    // Null gets a mark of its own, so a null on one engine and an empty text on the other count as
    // a difference.
    if (v.isNull() || !v.isValid()) return QStringLiteral("<null>");
    // The column's declared type is asked before the value's own type, so a number handed over as
    // text by one driver still meets a double from the other. For example 2.50004 becomes 25000.4,
    // rounds to 25000 and is shown as 2.5000.
    if (type == db::ColumnType::Money || type == db::ColumnType::Float)
        return QString::number(std::round(v.toDouble() * 10000.0) / 10000.0, 'f', 4);
    switch (v.typeId()) {
        case QMetaType::QDateTime:
            return v.toDateTime().toString(Qt::ISODate);
        // Written as a digit so that a true flag equals an integer 1, which the default branch
        // also shows as "1".
        case QMetaType::Bool:
            return v.toBool() ? "1" : "0";
        default:
            return v.toString();
    }
}

// One line of text per row, in the order the engine gave them. Column names are not part of the
// line, only the cells.
QStringList rowsOf(const db::ResultSet& rs) {
    QStringList out;
    for (const auto& row : rs.rows) {
        QStringList cells;
        for (int c = 0; c < row.size(); ++c) cells << shown(row[c], rs.columns.value(c).type);
        out << cells.join(" | ");
    }
    return out;
}

// The parameters a seat would send on 2 March 2009 for a courier holding a radio and a free radio.
QVector<QVariant> arguments(const db::ServerObject& o, const QVariant& courier, const QVariant& radio) {
    // One value is appended per declared parameter, in declaration order, because the caller binds
    // them by position as :p0, :p1 and so on.
    QVector<QVariant> args;
    for (const db::CatalogueParam& p : o.params) {
        // Lower case makes the name tests below ignore case. The type is tested first: a date
        // whose name holds an "f", such as "@datafim", gets the end of the range, and
        // "@datainicio" gets the start. Later tests run in order, so a name with both "radio" and
        // "moto" gets the radio. A name that matches nothing is sent as null.
        const QString n = p.name.toLower();
        if (p.type == db::ColumnType::DateTime)
            args << (n.contains("f") && !n.contains("inicio") && n != "@datai"
                         ? QString("2009/02/03 23:59:59")
                         : QString("2009/01/01 00:00:00"));
        else if (n == "@ano")
            args << 2009;
        else if (n == "@mes")
            args << 2;
        else if (n == "@turno")
            args << 1;
        else if (n.contains("radio"))
            args << radio.toString();
        else if (n.contains("matricula") || n.contains("moto") || n.contains("saldo"))
            args << (p.type == db::ColumnType::Integer ? QVariant(courier.toInt())
                                                       : QVariant(courier.toString()));
        else if (n == "@endereco")
            args << QString("RUA%");
        else if (n == "@apercentual")
            args << 7.5;
        else if (n == "@pdia" || n == "@pnoite")
            args << QString();  // every partner
        else
            args << QVariant();
    }
    return args;
}

}  // namespace

// Qt Test runs the slots in the order they are declared. The writing test stands last so that the
// reading tests compare the two companies as seeded; a new test that writes belongs after them
// too.
class EnginesAgreeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> file_;
    std::unique_ptr<TempServerDatabase> server_;
    // Declared after the databases, so that even without cleanupTestCase() the connections are
    // destroyed before the databases they use.
    std::unique_ptr<Connection> embedded_, postgres_;

  private slots:
    void initTestCase() {
        // A skip here skips every test of the class, since there is nothing to compare without a
        // server.
        if (!testserver::available()) QSKIP(qPrintable(testserver::unavailableReason()));
        file_ = std::make_unique<TempDatabase>();
        db::seedDemo(file_->server(), company());
        server_ = std::make_unique<TempServerDatabase>();
        pg::seedDemo(server_->settings(), company());
        embedded_ = std::make_unique<Connection>(file_->settingsFile());
        postgres_ = std::make_unique<Connection>(server_->adminSettingsFile());
    }

    void sameCompanyOnBothEngines() {
        // The sum is compared as whole hundredths, 12.50 as 1250, so that the last bits of a
        // double cannot fail the test. If this test fails, the seedings differ and failures in the
        // tests below say little about the procedures.
        const auto totals = [](Connection& c) {
            const auto row = c.run("select count(*), sum(VALOR) from pedido", {}).rows.value(0);
            return QPair<qint64, qint64>(row.value(0).toLongLong(),
                                         std::llround(row.value(1).toDouble() * 100));
        };
        QCOMPARE(totals(*postgres_), totals(*embedded_));
    }

    void everyReadingObjectAnswersTheSame_data() {
        QTest::addColumn<QString>("object");
        // Data rows come from the catalogue, so a new object that does not write is covered
        // without touching this test, and a failure carries its name.
        for (const db::ServerObject& o : db::catalogue())
            if (!o.writes) QTest::newRow(qPrintable(o.name)) << o.name;
    }
    void everyReadingObjectAnswersTheSame() {
        QFETCH(QString, object);
        const db::ServerObject& o = *db::findServerObject(object);
        // An aggregate without grouping gives one row even when nothing matches, so the first cell
        // exists. The lookup runs on the embedded engine alone, and its answer is sent to both.
        const auto first = [this](const char* sql) {
            return embedded_->run(QString::fromLatin1(sql), {}).rows[0][0];
        };
        const QVariant courier =
            first("select min(Nr_Matricula) from tb_locacao_radio where Id_Status_Radio = 2");
        const QVariant radio = first("select min(Cd_Radio) from tb_radio where Id_Status_Radio in (1, 5)");
        QString text;
        QVector<QVariant> args;
        if (o.isView()) {
            // A view promises no order, so one is imposed from its first three columns that are
            // not blobs: with A, B, C and D the text ends in "order by A, B, C". With fewer
            // columns, mid() takes what there is.
            QStringList order;
            for (const auto& c : o.columns)
                if (c.type != db::ColumnType::Blob) order << c.name;
            text = "select * from " + o.name + " order by " + order.mid(0, 3).join(", ");
        } else {
            // Two parameters give "exec name :p0,:p1".
            QStringList marks;
            for (int i = 0; i < o.params.size(); ++i) marks << QString(":p%1").arg(i);
            text = "exec " + o.name + " " + marks.join(",");
            args = arguments(o, courier, radio);
        }
        QStringList want = rowsOf(embedded_->run(text, args));
        QStringList got = rowsOf(postgres_->run(text, args));
        // The summaries put the busiest first; among rows of one count the order is not fixed.
        if (o.columns.size() > 2 && o.columns[o.columns.size() - 3].name == "QT_PEDIDOS") {
            // Sorting the finished lines on both sides gives up the order but still compares each
            // row's content.
            want.sort();
            got.sort();
        }
        // Rows are compared before counts, so a failure shows the first pair that differs rather
        // than two numbers. The loop stops at the shorter list; a surplus row is caught by the
        // count below. Both texts go through a single arg() call, so a percent sign inside a row
        // is not taken for a placeholder.
        for (int i = 0; i < std::min(want.size(), got.size()); ++i)
            QVERIFY2(
                got[i] == want[i],
                qPrintable(QString("row %1\nembedded:   %2\npostgresql: %3").arg(i).arg(want[i], got[i])));
        QCOMPARE(got.size(), want.size());
    }

    // The same rental, return, payments and registrations on both engines: the same refusals in
    // the same words, and the same rows written (their time stamps aside).
    void everyWriteDoesTheSame() {
        // Both lookups run on each engine separately and pick the lowest number, so equal data
        // leads to the same courier and radio.
        const QString freeCourier =
            "select min(m.Nr_Matricula) from tb_motoqueiro m where m.Dt_Saida is null and not exists "
            "(select 1 from tb_locacao_radio l where l.Nr_Matricula = m.Nr_Matricula and l.Id_Status_Radio = "
            "2)";
        const QString freeRadio =
            "select min(r.Cd_Radio) from tb_radio r where r.Id_Status_Radio in (1, 5) and not exists "
            "(select 1 from tb_locacao_radio l where l.Cd_Radio = r.Cd_Radio and l.Id_Status_Radio = 2)";
        // Plays the whole script on one connection and returns a transcript: the refusals in the
        // order they came, then the rows read back. The steps build on each other, so their order
        // matters.
        const auto play = [&](Connection& c) {
            QStringList said;
            const int courier = c.run(freeCourier, {}).rows[0][0].toInt();
            const int radio = c.run(freeRadio, {}).rows[0][0].toInt();
            const int user = c.run("select min(id_usuario) from usuario", {}).rows[0][0].toInt();
            // A refusal is part of the expected result: its message is kept and an empty result
            // returned, so the script goes on. A call that succeeds adds nothing to the
            // transcript.
            const auto call = [&](const QString& text, const QVector<QVariant>& args) {
                try {
                    return c.run(text, args);
                } catch (const DatabaseError& e) {
                    said << e.message();
                    return db::ResultSet();
                }
            };
            const QString rent = "exec pri_locacao :a,:b,:c,:d,:e,:f,:g";
            const QString move = "exec pri_motoqueiro_movimento :a,:b,:c,:d,:e,:f";
            const QString cash = "exec pri_movimento_Caixa :a,:b,:c,:d,:e";
            // If the rental is refused, value() yields empty values and the id becomes 0 instead
            // of reading past the end.
            const int id =
                call(rent, {radio, courier, user, 1, 10.0, 15.0, QVariant()}).rows.value(0).value(0).toInt();
            call(rent, {radio, courier, user, 1, 10.0, 15.0, QVariant()});  // the same radio again
            call(move, {courier, id, false, 15.0, 3, user});
            call(cash, {15, 1, 10.0, courier, user});
            call("exec pri_devolucao :a,:b,:c,:d", {id, user, 5.0, QVariant()});
            call("exec pri_devolucao :a,:b,:c,:d", {id, user, 5.0, QVariant()});  // returned already
            call(move, {courier, id, true, 5.0, 1, user});
            call(move, {courier + 1000000, QVariant(), true, 5.0, 3, user});  // no such courier
            call(cash, {15, 1, 5.0, courier, user});
            call(cash, {15, 3, 7.25, courier, user});
            call(cash, {99, 3, 7.0, courier, user});  // no such cash box
            call("exec proc_cad_bairro :a,:b", {QString("NOVO BAIRRO"), QString("P1")});
            // The same name in lower case with spaces around it: both engines must treat it alike,
            // whether they refuse it or store it.
            call("exec proc_cad_bairro :a,:b", {QString(" novo bairro "), QString("P1")});
            call("exec PROC_CAD_FUNCIONARIO :a,:b,:c,:d,:e,:f",
                 {QString("ANA"), QString("RUA A"), QString("BARRA"), QString("71334455"), QString(),
                  QString()});
            // Empty texts and a telephone with a dash. The outcome shows either as a message or in
            // the employee rows read back below.
            call("exec PROC_CAD_FUNCIONARIO :a,:b,:c,:d,:e,:f",
                 {QString("BIA"), QString(), QString(), QString("71-33"), QString(), QString()});
            QStringList rows = said;
            // Columns are named one by one to leave the time stamps out. The newest rows are found
            // from the highest id: with a maximum of 50, "max - 3" keeps 48, 49 and 50. Each
            // statement is given the rental id, so those that do not need it carry ":i > 0" to use
            // the parameter.
            for (const char* sql :
                 {"select Id_Locacao, Cd_Radio, Nr_Matricula, Vl_Pagamento, Vl_Locacao, Id_Status_Radio, "
                  "Vl_Pagamento_Devolucao from tb_locacao_radio where Id_Locacao = :i",
                  "select Nr_Matricula, Id_Locacao, Fl_Credito, Vl_Movimento, Id_Tipo_Lancamento from "
                  "tb_motoqueiro_movimento where Id_Locacao = :i or ID_MOVIMENTACAO > (select "
                  "max(ID_MOVIMENTACAO) - 3 "
                  "from tb_motoqueiro_movimento) order by ID_MOVIMENTACAO",
                  "select Id_Caixa, Id_Tipo_Lancamento, Vl_Lancamento, Nr_Matricula, Ds_Historico from "
                  "tb_caixa_movimento where Id_Movimento_Caixa > (select max(Id_Movimento_Caixa) - 3 from "
                  "tb_caixa_movimento) and :i > 0 order by Id_Movimento_Caixa",
                  "select Cd_Radio, Id_Status_Radio from tb_radio where Cd_Radio = (select Cd_Radio from "
                  "tb_locacao_radio where Id_Locacao = :i)",
                  "select BAIRRO, PONTO from bairro where ID_BAIRRO > (select max(ID_BAIRRO) - 2 from "
                  "bairro) and :i > 0",
                  "select nm_funcionario, Ds_Endereco, Nr_Telefone from tb_funcionario where id_funcionario "
                  "> "
                  "(select max(id_funcionario) - 2 from tb_funcionario) and :i > 0"})
                rows += rowsOf(c.run(QString::fromLatin1(sql), {id}));
            return rows;
        };
        const QStringList want = play(*embedded_);
        const QStringList got = play(*postgres_);
        // The first lines are refusals, so one message too many on either side shifts everything
        // after it and is reported at that point.
        for (int i = 0; i < std::min(want.size(), got.size()); ++i)
            QVERIFY2(
                got[i] == want[i],
                qPrintable(QString("line %1\nembedded:   %2\npostgresql: %3").arg(i).arg(want[i], got[i])));
        QCOMPARE(got.size(), want.size());
    }

    // Connections are closed before their databases go, as PostgreSQL will not normally drop a
    // database with a session still open. After a skip the pointers are empty and reset() does
    // nothing.
    void cleanupTestCase() {
        embedded_.reset();
        postgres_.reset();
        server_.reset();
        file_.reset();
    }
};

MOTOTAXI_TEST(EnginesAgreeTest)
#include "test_engines_agree.moc"
