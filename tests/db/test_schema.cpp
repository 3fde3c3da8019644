// The schema's promises (identities, server-stamped times) and the start-up procedures.
#include <QTest>
#include <cmath>
#include <ctime>

#include "db/Error.h"
#include "db/ServerClock.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

namespace {

// A user, a courier (1234, daily category of 15,00, limit 50,00) and radio 157.
void addCourierFixture(TempDatabase& t) {
    // The user and the category go in before the courier, whose row refers to both.
    t.sql("INSERT INTO usuario (id_usuario, usuario, senha, acesso) VALUES (1, 'ADMIN', 'x', '3')");
    t.sql(
        "INSERT INTO tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria) VALUES (2, 'DIÁRIA DIA', "
        "15)");
    // The courier points to user 1 and to category 2, the one with the daily rate of 15. The limit
    // of 50 and the name are read back by the rental test.
    t.sql(
        "INSERT INTO tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Nr_CEP, Nr_Telefone, Nr_CPF, "
        "Ds_Identidade, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, Cd_Usuario, Dt_Cadastro, "
        "Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, Cd_Estado_Civil, Id_Categoria) VALUES "
        "(1234, 'JOSÉ DA SILVA', 1, 40000000, '(71) 3333-0000', '1', '1', '1980-01-01 00:00:00', 'P', 'M', "
        "'A', "
        "1, '2008-01-01 00:00:00', 50, '1', '2030-01-01 00:00:00', '1', 1, 2)");
    t.sql("INSERT INTO tb_radio (Cd_Radio, NR_SERIAL) VALUES (157, '426TKM0157')");
}

// Money is compared as whole ten-thousandths: 15 becomes 150000 and 0.05 becomes 500. Rounding
// removes the binary error of the double, so QCOMPARE can ask for exact equality.
qint64 units(const QVariant& v) {
    return std::llround(v.toDouble() * 10000.0);
}

QStringList names(const db::ResultSet& rs) {
    QStringList out;
    for (const auto& c : rs.columns) out << c.name;
    return out;
}

// Runs the process in another time zone for the life of the guard.
class TimeZoneGuard {
  public:
    // The old value is read in the initialisers, before the body overwrites it. tzset makes the C
    // library take up the new zone at once.
    explicit TimeZoneGuard(const char* tz) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    // A variable that was not set before is removed again, not left behind as an empty one.
    ~TimeZoneGuard() {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

  private:
    // Kept apart from old_ because qgetenv gives an empty array both for an unset variable and for
    // one set to nothing.
    bool had_;
    QByteArray old_;
};

}  // namespace

// Each test works on a temporary database of its own, so keys start at 1 and row counts can be
// stated exactly. The tests insert through plain SQL and read back either with SQL or through the
// named procedures, called in the textual form that the program uses, with markers filled in
// order.
class SchemaTest : public QObject {
    Q_OBJECT

  private slots:
    // The newest order and rental are the ones with the highest key, also after deletions
    // and on another connection.
    void identitiesAreNeverReused_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("insert");
        QTest::newRow("pedido") << "pedido"
                                << "id_pedido"
                                << "INSERT INTO pedido (VALOR) VALUES (10)";
        // Status 5 marks a returned rental. Three rentals of radio 157 can only stand side by side
        // this way, because the database refuses a second open one.
        QTest::newRow("tb_locacao_radio")
            << "tb_locacao_radio"
            << "Id_Locacao"
            << "INSERT INTO tb_locacao_radio (Cd_Radio, Nr_Matricula, Cd_Usuario, Id_Categoria, Vl_Locacao, "
               "Id_Status_Radio) VALUES (157, 1234, 1, 1, 15, 5)";
        QTest::newRow("tb_motoqueiro_movimento") << "tb_motoqueiro_movimento"
                                                 << "ID_MOVIMENTACAO"
                                                 << "INSERT INTO tb_motoqueiro_movimento (Nr_Matricula, "
                                                    "Fl_Credito, Vl_Movimento, Id_Tipo_Lancamento, "
                                                    "Cd_Usuario) VALUES (1234, 1, 10, 1, 1)";
        QTest::newRow("tb_caixa_movimento")
            << "tb_caixa_movimento"
            << "Id_Movimento_Caixa"
            << "INSERT INTO tb_caixa_movimento (Id_Caixa, Id_Tipo_Lancamento, Vl_Lancamento, Cd_Usuario) "
               "VALUES (15, 3, 10, 1)";
    }
    void identitiesAreNeverReused() {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, insert);
        TempDatabase t;
        addCourierFixture(t);
        // Keys 1, 2 and 3 are handed out here. After key 3 is deleted the next insert must get 4,
        // where a plain maximum plus one would give 3 again.
        for (int i = 0; i < 3; ++i) t.sql(insert);
        QCOMPARE(t.scalar(QString("SELECT max(%1) FROM %2").arg(key, table)).toInt(), 3);
        t.sql(QString("DELETE FROM %1 WHERE %2 = 3").arg(table, key));
        t.sql(insert);
        // With the table empty, nothing in its rows tells which keys were used. The count has to
        // come from what the database file itself remembers.
        t.sql(QString("DELETE FROM %1").arg(table));
        // A second connection to the same file shows that the memory is not held by the first one.
        auto other = db::EmbeddedServer::open(t.file());
        other->exec(insert, {});
        // The table now holds only the row just inserted, so no WHERE is needed. Its key is 5,
        // after 1, 2, 3 and the deleted 4.
        QCOMPARE(other->exec(QString("SELECT %1 FROM %2").arg(key, table), {}).rows.value(0).value(0).toInt(),
                 5);
    }

    // The program never writes the registration time: the database stamps it from its clock, in local time.
    void registrationTimeIsStampedInLocalTime_data() {
        // One statement inserts without naming the time column and the other reads what was
        // stamped there.
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("read");
        QTest::newRow("pedido") << "INSERT INTO pedido (telefone, VALOR) VALUES (32001234, 8)"
                                << "SELECT datacad FROM pedido";
        QTest::newRow("cliente")
            << "INSERT INTO cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, "
               "ID_CATEGORIA) VALUES (32001234, 'ANA', 1, '10', 1, 1, 1)"
            << "SELECT DATACAD FROM cliente";
    }
    void registrationTimeIsStampedInLocalTime() {
        QFETCH(QString, insert);
        QFETCH(QString, read);
        // POSIX zone strings count hours west of Greenwich as positive, so the 3 means UTC-3 and
        // the part in angle brackets is merely the zone's name.
        const TimeZoneGuard bahia("<-03>3");  // three hours behind UTC, no daylight saving
        // Late in the evening: already the next day in UTC.
        const QDateTime now(QDate(2026, 12, 20), QTime(23, 30, 15));
        // The moment is captured by value, and the clock returns it however long the test takes,
        // which allows an exact comparison at the end.
        db::setServerClock([now] { return now; });
        // A failing QCOMPARE returns from the function at once. The destructor puts the clock back
        // on that path too, so later tests do not run at a frozen time.
        struct Reset {
            ~Reset() { db::setServerClock({}); }
        } reset;
        TempDatabase t;
        // The customer names a street, a neighbourhood and a city that this test does not insert,
        // so the references must go unchecked.
        t.sql("PRAGMA foreign_keys = OFF");
        t.sql(insert);
        const db::ResultSet rs = t.sql(read);
        // The column must be typed as a date and time, not merely hold text that happens to
        // convert to one.
        QCOMPARE(rs.columns.value(0).type, db::ColumnType::DateTime);
        QCOMPARE(rs.rows.value(0).value(0).toDateTime(), now);
    }

    // The data modules open these at start-up with null parameters.
    void startupObjectsAcceptNulls_data() {
        // Each case gives the call as text, the number of parameters it takes and the column names
        // expected in order. The spellings vary on purpose of coverage: with and without exec,
        // with a trailing space, and with a space before the comma.
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("markers");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("prs_verifica_radio_locado")
            << "prs_verifica_radio_locado :Motoqueiro" << 1
            << QStringList{"Nr_Matricula", "Cd_Radio", "Id_Locacao", "Dt_Locacao"};
        QTest::newRow("proc_consulta_devolucao_radio")
            << "proc_consulta_devolucao_radio :aMatricula " << 1
            << QStringList{"nm_motoqueiro",    "cd_radio",      "NR_SERIAL", "Categoria_diaria",
                           "vl_limite_debito", "valor_locacao", "id_locacao"};
        QTest::newRow("PROC_lista_Radio_locado")
            << "exec PROC_lista_Radio_locado" << 0
            << QStringList{"Id_Locacao",    "Cd_Radio",   "NR_SERIAL",  "Nr_Matricula",
                           "Nm_Motoqueiro", "Dt_Locacao", "Vl_Locacao", "Vl_Pagamento"};
        QTest::newRow("PRS_MOTOQUEIRO_TURNO")
            << "exec PRS_MOTOQUEIRO_TURNO :turno" << 1
            << QStringList{"Nr_Matricula", "Nm_Motoqueiro", "Cd_Turno",     "Ds_Turno",
                           "Nr_Telefone",  "Nr_Celular",    "Veiculoplaca", "Diaria"};
        QTest::newRow("proc_saida_motoqueiro") << "proc_saida_motoqueiro :datainicio ,:Datafim" << 2
                                               << QStringList{"Nr_Matricula", "Nm_Motoqueiro", "Ds_Turno",
                                                              "Dt_Cadastro",  "Dt_Saida",      "Ds_Saida"};
        QTest::newRow("proc_radio_Ausente")
            << "proc_radio_Ausente" << 0
            << QStringList{"Cd_Radio", "NR_SERIAL", "Ds_Status_Radio", "Dt_Ultima_Locacao"};
        QTest::newRow("proc_chamadasbairro_periodo")
            << "proc_chamadasbairro_periodo :dataI ,:dataF" << 2 << QStringList{"bairro", "Total"};
        QTest::newRow("proc_vale_funcionario")
            << "proc_vale_funcionario :dataI ,:dataF" << 2
            << QStringList{"ID_FUNCIONARIO", "NM_FUNCIONARIO", "QT_VALES", "VL_TOTAL", "DT_ULTIMO_VALE"};
        QTest::newRow("proc_relCategoriaTrajeto")
            << "proc_relCategoriaTrajeto" << 0
            << QStringList{"id_categoria_valor", "DESCRICAO",  "VALORDIA", "VALORNOITE",
                           "QT_TRAJETOS",        "id_trajeto", "TRAJETO"};
        QTest::newRow("PRS_CONSULTA_CAIXA_RELATORIO")
            << "PRS_CONSULTA_CAIXA_RELATORIO :datainicial ,:datafinal" << 2
            << QStringList{"HORA",       "DS_TIPO_LANCAMENTO", "VL_LANCAMENTO", "NR_MATRICULA", "Nm_Usuario",
                           "VL_DESPESA", "VL_RECEITA",         "VL_SALDO",      "Fl_Receita"};
        QTest::newRow("proc_rel_Caixa_Anual")
            << "exec proc_rel_Caixa_Anual :ano" << 1
            << QStringList{"MES",        "EXTENSO",  "QT_LANCAMENTOS",    "VL_RECEITA",
                           "VL_DESPESA", "VL_SALDO", "VL_SALDO_ACUMULADO"};
        // A view read with a plain SELECT goes through the same path as the procedures.
        QTest::newRow("VW_Consulta_Motoqueiro")
            << "Select * from VW_Consulta_Motoqueiro" << 0
            << QStringList{"Matricula", "Nome",         "Endereco",     "Numero",      "Complemento",
                           "Bairro",    "Cep",          "Cidade",       "UF",          "Foto",
                           "Telefone",  "Celular",      "Estado_Civel", "Veiculo_Ano", "Placa",
                           "Cor",       "Documentacao", "Modelo",       "Turno",       "Fl_Servico_Entrega"};
    }
    void startupObjectsAcceptNulls() {
        QFETCH(QString, call);
        QFETCH(int, markers);
        QFETCH(QStringList, columns);
        TempDatabase t;
        addCourierFixture(t);
        // An open rental gives the procedures something to find. A null courier number treated as
        // no filter would then return this row and fail the check for emptiness.
        t.sql(
            "INSERT INTO tb_locacao_radio (Cd_Radio, Nr_Matricula, Cd_Usuario, Id_Categoria, Vl_Locacao, "
            "Id_Status_Radio) VALUES (157, 1234, 1, 1, 15, 2)");
        // The vector holds as many invalid QVariants as there are markers, and these stand for the
        // nulls. With 0 markers it is empty.
        const db::ResultSet rs = t.server().run(call, QVector<QVariant>(markers));
        // Names are compared as a list, so their order and letter case count as well.
        QCOMPARE(names(rs), columns);
        // Calls without parameters are exempt, since they may list rows: the rental above is one.
        if (markers > 0) QVERIFY2(rs.rows.isEmpty(), "a null parameter must select nothing");
        for (const auto& row : rs.rows) QCOMPARE(row.size(), columns.size());
    }

    // A radio is held while its rental has status 2; returning it (status 5) frees both.
    void openRentalDecidesWhoHoldsARadio() {
        TempDatabase t;
        addCourierFixture(t);
        auto& s = t.server();
        // Both helpers run their procedure afresh at each call, so the same expression can be
        // checked before and after a change of status.
        const auto holds = [&] { return s.run("prs_verifica_radio_locado :Motoqueiro", {1234}).rows.size(); };
        const auto absent = [&] { return s.run("proc_radio_Ausente", {}).rows.size(); };
        // With no rental the courier holds nothing and the fixture's one radio is listed as
        // absent.
        QCOMPARE(holds(), 0);
        QCOMPARE(absent(), 1);
        t.sql(
            "INSERT INTO tb_locacao_radio (Cd_Radio, Nr_Matricula, Cd_Usuario, Id_Categoria, Vl_Locacao, "
            "Id_Status_Radio) VALUES (157, 1234, 1, 1, 15, 2)");
        // The one insert moves both counts: held goes from 0 to 1 and absent from 1 to 0.
        QCOMPARE(holds(), 1);
        QCOMPARE(absent(), 0);
        QCOMPARE(s.run("PROC_lista_Radio_locado", {}).rows.size(), 1);

        // The return window looks the rental up with the typed text, partial or complete.
        QVERIFY(s.run("proc_consulta_devolucao_radio :aMatricula", {"123"}).rows.isEmpty());
        // An empty text must match nobody; it does not mean every courier.
        QVERIFY(s.run("proc_consulta_devolucao_radio :aMatricula", {""}).rows.isEmpty());
        // The number is passed as text, as it would be typed, and only the complete one finds the
        // rental.
        const db::ResultSet found = s.run("proc_consulta_devolucao_radio :aMatricula", {"1234"});
        QCOMPARE(found.rows.size(), 1);
        const auto& row = found.rows[0];
        QCOMPARE(row[found.columnIndex("nm_motoqueiro")].toString(), QString("JOSÉ DA SILVA"));
        QCOMPARE(row[found.columnIndex("cd_radio")].toInt(), 157);
        QCOMPARE(row[found.columnIndex("NR_SERIAL")].toString(), QString("426TKM0157"));
        QCOMPARE(row[found.columnIndex("Categoria_diaria")].toString(), QString("DIÁRIA DIA"));
        // The limit of 50 comes from the courier and the 15 from the rental: 50 * 10000 is 500000
        // and 15 * 10000 is 150000.
        QCOMPARE(units(row[found.columnIndex("vl_limite_debito")]), 500000);
        QCOMPARE(units(row[found.columnIndex("valor_locacao")]), 150000);

        // A second open rental of the same radio or courier is refused by the database itself.
        QVERIFY_THROWS_EXCEPTION(db::Error,
                                 t.sql("INSERT INTO tb_locacao_radio (Cd_Radio, Nr_Matricula, Cd_Usuario, "
                                       "Id_Categoria, Vl_Locacao, Id_Status_Radio) "
                                       "VALUES (157, 1234, 1, 1, 15, 2)"));

        // No WHERE is needed: the refused insert left nothing, so the first rental is the only
        // row.
        t.sql("UPDATE tb_locacao_radio SET Id_Status_Radio = 5, Dt_Devolucao = datetime('now','localtime')");
        QCOMPARE(holds(), 0);
        QCOMPARE(absent(), 1);
        // The courier's number is complete here, yet a returned rental is no longer found.
        QVERIFY(s.run("proc_consulta_devolucao_radio :aMatricula", {"1234"}).rows.isEmpty());
    }

    // A thousand receipts of 0,10 and one expense of 0,05 end at exactly 99,95; entries just
    // outside the whole day are left out.
    void cashReportBalanceIsExact() {
        TempDatabase t;
        addCourierFixture(t);
        // The markers are, in order, the entry type, the amount, the courier and the time. Type 3
        // is used for receipts and type 4 for the expense.
        const QString insert =
            "INSERT INTO tb_caixa_movimento (Id_Caixa, Id_Tipo_Lancamento, Vl_Lancamento, "
            "Nr_Matricula, Cd_Usuario, Dt_Lancamento) VALUES (15, ?, ?, ?, 1, ?)";
        // One transaction around the 1003 inserts means one commit instead of one for each row.
        t.sql("BEGIN");
        // Entry i falls i minutes after midnight: 0 gives 00:00 and 999 gives 16:39. The receipts
        // thus stay within the day and have distinct, rising times.
        for (int i = 0; i < 1000; ++i)
            t.sql(insert, {3, 0.10, 1234,
                           QString("2009-03-02 %1:%2:00")
                               .arg(i / 60 % 24, 2, 10, QChar('0'))
                               .arg(i % 60, 2, 10, QChar('0'))});
        // The expense has no courier and falls in the day's last second, so it must be included
        // and come last.
        t.sql(insert, {4, 0.05, QVariant(), "2009-03-02 23:59:59"});
        // This entry is one second before the day and the next one is at the midnight that ends
        // it. Either would add 7,00 to the balance if the period were taken too wide.
        t.sql(insert, {3, 7.00, 1234, "2009-03-01 23:59:59"});
        t.sql(insert, {3, 7.00, 1234, "2009-03-03 00:00:00"});
        t.sql("COMMIT");

        // The parameters are written year/day/month: 2009/02/03 is 2 March, the day of the entries
        // above, not 3 February.
        const db::ResultSet rs = t.server().run("PRS_CONSULTA_CAIXA_RELATORIO :datainicial ,:datafinal",
                                                {"2009/02/03 00:00:00", "2009/02/03 23:59:59"});
        // The 1000 receipts and the one expense; the two entries of 7,00 are missing.
        QCOMPARE(rs.rows.size(), 1001);
        const auto col = [&](const char* name) { return rs.columnIndex(name); };
        const auto& first = rs.rows.first();
        const auto& last = rs.rows.last();
        QCOMPARE(first[col("HORA")].toString(), QString("00:00"));
        QCOMPARE(units(first[col("VL_RECEITA")]), 1000);
        QCOMPARE(units(first[col("VL_DESPESA")]), 0);
        QCOMPARE(first[col("Nm_Usuario")].toString(), QString("ADMIN"));
        QCOMPARE(last[col("Fl_Receita")].toBool(), false);
        QCOMPARE(units(last[col("VL_DESPESA")]), 500);
        // The balance runs from row to row. After the thousandth receipt it is 100,00, or 1000000
        // units, and the expense of 500 units brings it to 999500.
        QCOMPARE(units(rs.rows[999][col("VL_SALDO")]), 1000000);
        QCOMPARE(units(last[col("VL_SALDO")]), 999500);

        const db::ResultSet year = t.server().run("exec proc_rel_Caixa_Anual :ano", {2009});
        // The year has a row for each month, including those without entries, so index 2 is March.
        QCOMPARE(year.rows.size(), 12);
        const auto& march = year.rows[2];
        QCOMPARE(march[year.columnIndex("EXTENSO")].toString(), QString("MARÇO"));
        // The whole month takes in the two entries that the day's report left out: 1000 + 1 + 2.
        QCOMPARE(march[year.columnIndex("QT_LANCAMENTOS")].toInt(), 1003);
        // Receipts are 100,00 plus twice 7,00, which makes 114,00. Less the expense of 0,05 the
        // balance is 113,95.
        QCOMPARE(units(march[year.columnIndex("VL_RECEITA")]), 1140000);
        QCOMPARE(units(march[year.columnIndex("VL_SALDO")]), 1139500);
        // Nothing is entered after March, so December still carries March's balance.
        QCOMPARE(units(year.rows[11][year.columnIndex("VL_SALDO_ACUMULADO")]), 1139500);
        QCOMPARE(units(year.rows[0][year.columnIndex("VL_RECEITA")]), 0);
    }

    // Calls per origin neighbourhood count the orders of the period, both ends included.
    void callsByNeighbourhoodCountThePeriod() {
        TempDatabase t;
        t.sql("INSERT INTO bairro (ID_BAIRRO, BAIRRO) VALUES (1, 'PITUBA'), (2, 'BARRA')");
        // The time is given explicitly here, which keeps the clock's stamp out of the test.
        const QString insert = "INSERT INTO pedido (id_bairro, VALOR, datacad) VALUES (?, 8, ?)";
        // Two of the four times are the exact ends of the period and the other two lie one second
        // outside it, so an end that is wrongly open or too wide changes the count.
        for (const char* at :
             {"2009-03-02 06:59:59", "2009-03-02 07:00:00", "2009-03-02 18:59:59", "2009-03-02 19:00:00"})
            t.sql(insert, {1, QString(at)});
        t.sql(insert, {2, "2009-03-02 12:00:00"});
        // Again year/day/month, so both ends are on 2 March.
        const db::ResultSet rs = t.server().run("proc_chamadasbairro_periodo :dataI ,:dataF",
                                                {"2009/02/03 07:00:00", "2009/02/03 18:59:59"});
        QCOMPARE(rs.rows.size(), 2);
        // PITUBA with its two calls comes before BARRA with one, so the rows are not in
        // alphabetical order.
        QCOMPARE(rs.rows[0][0].toString(), QString("PITUBA"));
        QCOMPARE(rs.rows[0][1].toInt(), 2);
        QCOMPARE(rs.rows[1][0].toString(), QString("BARRA"));
        QCOMPARE(rs.rows[1][1].toInt(), 1);
    }
};

MOTOTAXI_TEST(SchemaTest)
#include "test_schema.moc"
