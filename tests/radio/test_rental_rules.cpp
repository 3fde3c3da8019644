// The rental lookups and rules without a window, and the server procedures behind them.
#include <QTest>
#include <memory>

#include "data/Clock.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "data/modules/UDMBUSCA.h"
#include "db/Error.h"
#include "radio/RadioRental.h"
#include "tests/radio/RadioFixture.h"
#include "tests/support/TestRegistry.h"

namespace {

// Exercises the radio rental rules twice: through the client lookups and checks, which answer with
// filled or empty records, message boxes or exceptions, and through the stored procedures, which
// refuse with a database error. Test functions work on a RadioWorld that init builds and cleanup
// destroys, so lookups, procedures and direct SQL see the same seeded couriers, radios and
// movements. Functions ending in _data supply the rows for the test of the same name. Amounts are
// written as text with a decimal comma and parsed to Money, which keeps expected values exact to
// the cent.
Money money(const char* text) {
    return regional::toMoney(QString::fromLatin1(text));
}

}  // namespace

// Owns the world through w_. Qt Test calls init and cleanup around every data row as well as every
// plain test, so exact row counts and message lists can be asserted without leftovers from an
// earlier row.
class RentalRulesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<RadioWorld> w_;

    // The reference belongs to the current world and dangles once w_ is reset or replaced, so call
    // this again instead of keeping the result.
    ui::ScriptedMessages& boxes() { return w_->app.messages(); }
    // Goes straight to the database server, past the client checks, which is how the tests prove
    // that a procedure refuses by itself. Values are listed in the order of the parameters in the
    // text, and a refusal arrives as db::Error.
    db::ResultSet server(const QString& text, const QVector<QVariant>& values = {}) {
        return w_->app.database().server().run(text, values);
    }

  private slots:
    void init() { w_ = std::make_unique<RadioWorld>(); }
    void cleanup() { w_.reset(); }

    // The rule is that the new balance may reach minus the limit but not pass it. For the first
    // row, -15 + 0 - 15 gives -30, which a limit of 30 still allows.
    void debitLimitIsExactAtTheCent_data() {
        QTest::addColumn<Money>("saldo");
        QTest::addColumn<Money>("pagamento");
        QTest::addColumn<Money>("preco");
        QTest::addColumn<Money>("limite");
        QTest::addColumn<bool>("recusada");
        QTest::newRow("debt equal to the limit")
            << money("-15") << money("0") << money("15") << money("30") << false;
        // Here -15,01 - 15 gives -30,01, one cent past the limit of 30.
        QTest::newRow("one cent more") << money("-15,01") << money("0") << money("15") << money("30") << true;
        // In binary floating point -20,30 - 0,10 is a little below -20,40.
        QTest::newRow("tenths add up exactly")
            << money("-20,3") << money("0") << money("0,1") << money("20,4") << false;
        // The courier is already at the limit, yet -30 + 15 - 15 leaves the debt unchanged at -30,
        // so the rental passes.
        QTest::newRow("payment covers the price")
            << money("-30") << money("15") << money("15") << money("30") << false;
        // A limit of zero means no credit, not unlimited credit: 0 + 14 - 15 gives -1 and is
        // refused.
        QTest::newRow("no limit, no debt allowed")
            << money("0") << money("14") << money("15") << money("0") << true;
    }
    void debitLimitIsExactAtTheCent() {
        QFETCH(Money, saldo);
        QFETCH(Money, pagamento);
        QFETCH(Money, preco);
        QFETCH(Money, limite);
        QFETCH(bool, recusada);
        const Money novo = locacao::novoSaldo(saldo, pagamento, preco);
        QCOMPARE(novo, saldo + pagamento - preco);
        // The outcome is kept in a flag and compared after the try block, so both an unexpected
        // refusal and a missing one fail the row.
        bool refused = false;
        try {
            locacao::checaLimite(novo, limite);
        } catch (const AppError& e) {
            refused = true;
            QCOMPARE(e.message(),
                     QStringLiteral("Limite do motoqueiro insuficiente para uma nova locação !"));
        }
        QCOMPARE(refused, recusada);
    }

    // Separates the two ways of finding nobody: a complete number without a working courier warns
    // the operator, while an incomplete number returns an empty record silently.
    void courierLookup_data() {
        QTest::addColumn<QString>("matricula");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("avisado");
        QTest::newRow("working courier") << "1234" << QString::fromUtf8("JOÃO DA SILVA") << false;
        QTest::newRow("courier who left") << "4321" << QString() << true;
        QTest::newRow("unknown number") << "9999" << QString() << true;
        QTest::newRow("three characters") << "123" << QString() << false;
    }
    void courierLookup() {
        QFETCH(QString, matricula);
        QFETCH(QString, nome);
        QFETCH(bool, avisado);
        const TMotoqueiro m = BuscaMotoqueiro(matricula);
        QCOMPARE(m.Nome, nome);
        if (!nome.isEmpty()) {
            QCOMPARE(m.Diaria, QString::fromUtf8("DIÁRIA DIA"));
            QCOMPARE(m.ValorCategoria, Money::fromCents(1500));
            QCOMPARE(m.LimiteDebito, Money::fromCents(3000));
        } else {
            // A failed lookup must leave zero here rather than an undefined amount.
            QCOMPARE(m.ValorCategoria, Money());
        }
        // Comparing the whole list catches a missing warning as well as a duplicate or unexpected
        // one.
        QCOMPARE(boxes().texts(), avisado
                                      ? QStringList{QString::fromUtf8(
                                            "Motoqueiro não localizado,verifique o numero da matricula !")}
                                      : QStringList{});
    }

    // Courier 123 holds a radio, owes 15 and rented this month: the lookups that need four
    // characters ignore him, the others find him.
    void threeCharacterCourierNumber() {
        QCOMPARE(BuscaMotoqueiro("123").Nome, QString());
        ChecaMotoqueiroSemRadio("123");  // would raise with four characters
        QCOMPARE(BuscaSaldoMotoqueiro("123").SaldoAtual, Money());
        QCOMPARE(BuscaProximoLimite("123").NovoLimite, Money());
        QCOMPARE(BuscaTotalLocacoesGerais("123").TotalGeral, QString());
        // Covers all the calls above: being too short is not reported as an unknown courier.
        QVERIFY(boxes().said.isEmpty());

        const TDevolucaoRadio d = BuscaDevolucaoRadio("123");
        QCOMPARE(d.NmMotoqueiro, QStringLiteral("CARLOS TRES"));
        QCOMPARE(d.CdRadio, QStringLiteral("102"));
        QCOMPARE(d.NrSerial, QStringLiteral("102TKM0102"));
        QCOMPARE(d.ValorLocacao, Money::fromCents(1500));
        // The id is read from the table, so the test does not depend on how the database numbers
        // the seeded rental.
        QCOMPARE(d.IdLocacao,
                 w_->scalar("SELECT Id_Locacao FROM tb_locacao_radio WHERE Nr_Matricula = 123").toInt());
        QCOMPARE(BuscaTotalLocacoesMes("123").TotalMes, QStringLiteral("1"));
        // The expected date follows appclock, the application's own clock, so the test holds in
        // whatever month that clock reports.
        const QDate first(appclock::today().year(), appclock::today().month(), 1);
        QCOMPARE(BuscaUltimaLocacao("123").UltimaLocacao, first.toString("dd/MM/yyyy") + " 07:10:00");
    }

    // Builds the balance from movements, where true credits and false debits: 20 - 15,50 leaves
    // 4,50, hence 450 cents. Courier 5678 has no movements and must read as zero.
    void courierFigures() {
        w_->movement(1234, true, 20, 1);
        w_->movement(1234, false, 15.5, 3);
        QCOMPARE(BuscaSaldoMotoqueiro("1234").SaldoAtual, Money::fromCents(450));
        QCOMPARE(BuscaSaldoMotoqueiro("1234").NovoSaldo, Money::fromCents(450));
        QCOMPARE(BuscaSaldoMotoqueiro("5678").SaldoAtual, Money());
        // Owing nothing the limit grows by one step of the category; in debt it stays.
        QCOMPARE(BuscaProximoLimite("1234").NovoLimite, Money::fromCents(3500));
        // Takes the balance from 4,50 to -0,01. One cent of debt is enough to hold the next limit
        // at 30 instead of 35.
        w_->movement(1234, false, 4.51, 3);
        QCOMPARE(BuscaProximoLimite("1234").NovoLimite, Money::fromCents(3000));
        QCOMPARE(BuscaProximoLimite("5678").NovoLimite, Money::fromCents(6000));
        // With no rentals the total is the text "0", whereas the last rental date is empty and the
        // open rental id is 0. Callers have to test for each of these differently.
        QCOMPARE(BuscaTotalLocacoesGerais("1234").TotalGeral, QStringLiteral("0"));
        QCOMPARE(BuscaUltimaLocacao("1234").UltimaLocacao, QString());
        QCOMPARE(BuscaDevolucaoRadio("1234").IdLocacao, 0);
    }

    void monthWindowStartsOnTheFirst() {
        // The old world is destroyed before the new one is built. Assigning directly would
        // construct the second while the first was still alive.
        w_.reset();
        // Pins the clock to 9:00 on the first of March 2009, where the start of the month and the
        // current day coincide.
        w_ = std::make_unique<RadioWorld>(QDateTime(QDate(2009, 3, 1), QTime(9, 0)));
        // Inserted directly because the rental procedure would refuse a second open rental, and
        // because the test needs timestamps one second either side of the day's edges.
        for (const char* at :
             {"2009-02-28 23:59:59", "2009-03-01 00:00:00", "2009-03-01 23:59:59", "2009-03-02 00:00:00"})
            w_->sql(
                "INSERT INTO tb_locacao_radio (Cd_Radio, Nr_Matricula, Dt_Locacao, Cd_Usuario, Id_Categoria, "
                "Vl_Pagamento, Vl_Locacao, Id_Status_Radio) VALUES (57, 1299, ?, ?, 1, 15, 15, 5)",
                {QString::fromLatin1(at), w_->user});
        // Counts the two rentals of 1 March. The one from 28 February is before the month, and the
        // one at midnight on 2 March is past the current day, although 23:59:59 counts despite
        // being later than 9:00.
        QCOMPARE(BuscaTotalLocacoesMes("1299").TotalMes, QStringLiteral("2"));
        // The general total and the last rental have no such window: all four rows count, and the
        // latest date is returned even though it lies after the clock's today.
        QCOMPARE(BuscaTotalLocacoesGerais("1299").TotalGeral, QStringLiteral("4"));
        QCOMPARE(BuscaUltimaLocacao("1299").UltimaLocacao, QStringLiteral("02/03/2009 00:00:00"));
    }

    void radioCheck_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("recusado");
        // An incomplete number gives an empty serial without an exception, so an empty serial
        // alone does not mean the radio was refused.
        QTest::newRow("two digits are not checked") << "10" << QString() << false;
        QTest::newRow("free radio") << "057"
                                    << "57TKM0057" << false;
        // A radio returned from a rental can be rented again just like one that is free.
        QTest::newRow("back from a rental") << "101"
                                            << "101TKM0101" << false;
        QTest::newRow("rented") << "102" << QString() << true;
        QTest::newRow("in repair") << "103" << QString() << true;
        QTest::newRow("not registered") << "999" << QString() << true;
    }
    void radioCheck() {
        QFETCH(QString, radio);
        QFETCH(QString, serial);
        QFETCH(bool, recusado);
        try {
            QCOMPARE(ChecaRadioDisponivel(radio).NrSerial, serial);
            // Reached when the check did not throw, so a row that expected a refusal fails here.
            // The catch block makes the opposite check.
            QVERIFY(!recusado);
        } catch (const AppError& e) {
            QVERIFY(recusado);
            QCOMPARE(e.message(), QString::fromUtf8("O Rádio selecionado não esta disponivel "));
        }
    }

    // Courier 1234 holds no radio, so the first call must simply return. "0123" is courier 123
    // padded to four characters, which gets past the length test and finds his radio. "12a4" has
    // the right length but is not a number, so it fails in conversion instead of counting as a
    // courier without a radio.
    void courierWithRadioIsRefused() {
        ChecaMotoqueiroSemRadio("1234");
        QVERIFY_THROWS_EXCEPTION(AppError, ChecaMotoqueiroSemRadio("0123"));
        QVERIFY_THROWS_EXCEPTION(ConversionError, ChecaMotoqueiroSemRadio("12a4"));
    }

    // The server refuses on its own what the window checks, so a seat that checked before
    // another seat rented cannot rent the same radio or give a courier a second one.
    void rentalProcedureRefuses_data() {
        QTest::addColumn<int>("radio");
        QTest::addColumn<int>("matricula");
        QTest::addColumn<QString>("motivo");
        // Each row breaks one condition. Courier 1234 could rent and radio 57 is free, so the
        // expected reason can come only from the other value.
        QTest::newRow("radio on rent")
            << 102 << 1234 << QString::fromUtf8("O Rádio selecionado não esta disponivel ");
        QTest::newRow("radio in repair")
            << 103 << 1234 << QString::fromUtf8("O Rádio selecionado não esta disponivel ");
        QTest::newRow("courier holds one")
            << 57 << 123 << QString::fromUtf8("Motoqueiro já tem Rádio locado ");
        QTest::newRow("courier left")
            << 57 << 4321 << QString::fromUtf8("Motoqueiro não localizado,verifique o numero da matricula !");
    }
    void rentalProcedureRefuses() {
        QFETCH(int, radio);
        QFETCH(int, matricula);
        QFETCH(QString, motivo);
        // Taken before the call so that a refusal which had already inserted a rental would show
        // up as a changed count.
        const int before = w_->count("tb_locacao_radio");
        try {
            server("exec pri_locacao :r,:m,:u,:c,:p,:v,:s", {radio, matricula, w_->user, 1, 10, 15, 2});
            QFAIL("rental accepted");
        } catch (const db::Error& e) {
            QCOMPARE(e.text(), motivo);
        }
        QCOMPARE(w_->count("tb_locacao_radio"), before);
        // The one movement is the seeded debt of courier 123. A refused rental must not leave its
        // payment credited.
        QCOMPARE(w_->count("tb_motoqueiro_movimento"), 1);
    }

    // Follows one rental from start to return: the id returned by pri_locacao is what
    // pri_devolucao needs, and the radio's status changes along with the rental's.
    void rentalAndReturnProcedures() {
        const auto rs = server("exec pri_locacao :r,:m,:u,:c,:p,:v,:s", {57, 1234, w_->user, 1, 10, 15, 2});
        QCOMPARE(rs.columns.value(0).name, QStringLiteral("ID_LOCACAO"));
        const int id = rs.rows.value(0).value(0).toInt();
        QVERIFY(id > 0);
        QCOMPARE(w_->scalar("SELECT Id_Status_Radio FROM tb_radio WHERE Cd_Radio = 57").toInt(), 2);
        // The payment of a priced rental is credited here; the window debits the price.
        QCOMPARE(w_->movements(1234), QStringList{QString("1/10/1/%1/op").arg(id)});
        QCOMPARE(w_->cash(), QStringList{});

        server("exec pri_devolucao :id,:u,:p,:s", {id, w_->user, 5, 5});
        const auto back = w_->sql(
            "SELECT Id_Status_Radio, Vl_Pagamento_Devolucao, Cd_Usuario_Devolucao, Dt_Devolucao IS NOT NULL "
            "FROM tb_locacao_radio WHERE Id_Locacao = ?",
            {id});
        // The return fills in payment, user and date on the existing rental row instead of adding
        // another.
        QCOMPARE(back.rows.value(0), (QVector<QVariant>{5, 5.0, w_->user, 1}));
        QCOMPARE(w_->scalar("SELECT Id_Status_Radio FROM tb_radio WHERE Cd_Radio = 57").toInt(), 5);
        QCOMPARE(ChecaRadioDisponivel("057").NrSerial, QStringLiteral("57TKM0057"));
        // The rental is closed by now, so a second return with the same id is refused.
        QVERIFY_THROWS_EXCEPTION(db::Error, server("exec pri_devolucao :id,:u,:p,:s", {id, w_->user, 0, 5}));
    }

    void movementProcedureOneNameAnyCase() {
        // The movement has to name a rental that belongs to its courier, so the seeded one is
        // looked up first.
        const int rentalOf123 =
            w_->scalar("SELECT Id_Locacao FROM tb_locacao_radio WHERE Nr_Matricula = 123").toInt();
        server("exec PRI_MOTOQUEIRO_MOVIMENTO :a,:b,:c,:d,:e,:f", {123, rentalOf123, 1, 7.5, 1, w_->user});
        server("exec pri_motoqueiro_movimento :a,:b,:c,:d,:e,:f", {1234, QVariant(), 1, 50, 3, w_->user});
        // Courier 123 already has his seeded movement, so the newest is picked. Courier 1234 had
        // none, so his full list is compared; the dash stands for the null rental.
        QCOMPARE(w_->movements(123).last(), QString("1/7.5/1/%1/op").arg(rentalOf123));
        QCOMPARE(w_->movements(1234), QStringList{"1/50/3/-/op"});
        // Another courier's rental, or a courier that does not exist, is refused.
        QVERIFY_THROWS_EXCEPTION(db::Error, server("exec pri_motoqueiro_movimento :a,:b,:c,:d,:e,:f",
                                                   {1234, rentalOf123, 1, 5, 1, w_->user}));
        QVERIFY_THROWS_EXCEPTION(db::Error, server("exec pri_motoqueiro_movimento :a,:b,:c,:d,:e,:f",
                                                   {9999, QVariant(), 1, 5, 3, w_->user}));
        // One seeded movement plus the two accepted ones; the refused calls added nothing.
        QCOMPARE(w_->count("tb_motoqueiro_movimento"), 3);
        // The seeded debt of 15 less the credit of 7,50 leaves -7,50. The number is padded because
        // this lookup ignores three characters.
        QCOMPARE(BuscaSaldoMotoqueiro("0123").SaldoAtual, money("-7,5"));
    }

    // The list is read from the shared dataset as it stands; only a closed one is queried.
    void rentedRadiosList() {
        // The dataset is shared through TDMBUSCA::get(), so it is closed first to force a query
        // against this test's world.
        TDMBUSCA::get().cdsRelRadioLocado->close();
        const QStringList first = ListaRadiosLocados();
        QCOMPARE(first.size(), 1);
        QVERIFY2(first[0].contains("102") && first[0].contains("123"), qPrintable(first[0]));
        server("exec pri_locacao :r,:m,:u,:c,:p,:v,:s", {57, 1234, w_->user, 1, 0, 15, 2});
        // The new rental is in the database but the dataset is still open, so the old list comes
        // back. Code that needs current rentals must close it first, as the next step does.
        QCOMPARE(ListaRadiosLocados(), first);
        TDMBUSCA::get().cdsRelRadioLocado->close();
        QCOMPARE(ListaRadiosLocados().size(), 2);
    }

    void partnerSearches_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("radios");
        // Radio 57 does not itself begin with 12, so the prefix is matched against more than the
        // radio number.
        QTest::newRow("day, prefix") << "proc_radioDia"
                                     << "12" << QStringList{"12", "57"};
        // Results are compared in order, and the order is that of text: "101" comes before "12".
        QTest::newRow("day, empty lists all") << "proc_radioDia"
                                              << "" << QStringList{"101", "12", "57"};
        QTest::newRow("night") << "proc_radioNoite"
                               << "5" << QStringList{"12"};
        // Used as a pattern, a percent sign would match all rows; taken literally it matches none.
        QTest::newRow("wildcards are plain") << "proc_radioNoite"
                                             << "%" << QStringList{};
    }
    void partnerSearches() {
        QFETCH(QString, procedure);
        QFETCH(QString, texto);
        QFETCH(QStringList, radios);
        QStringList got;
        // The procedure name is joined into the statement because it comes from the test's own
        // rows; the search text is passed as a value.
        for (const auto& row : server(procedure + " :p", {texto}).rows) got << row[0].toString();
        QCOMPARE(got, radios);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc output has to be included below, after
// the class is complete.
MOTOTAXI_TEST(RentalRulesTest)
#include "test_rental_rules.moc"
