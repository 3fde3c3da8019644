/*
 * Builds the database that the radio window tests run against and gives them short ways to drive a
 * window and read back what it booked. The constructor logs the operator in first, then inserts
 * its rows with the same helpers the tests call later. Movements and cash entries are read back as
 * short strings, with the operator's key shown as op, so expected values can be written as
 * literals. The world has to exist before a window is built and has to outlive it.
 */
#pragma once
// A small radio world: two courier categories, a few couriers (one gone, one whose number has
// three digits), radios in every state and their partners, an operator logged in.
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "data/Money.h"
#include "data/SessionUser.h"
#include "db/EmbeddedServer.h"
#include "tests/support/TestApp.h"

class RadioWorld {
  public:
    // The program and the server's stamps read the same fixed clock; mid-month, so that "this
    // month" holds the fixture's rental whatever day the tests run on.
    explicit RadioWorld(const QDateTime& now = QDateTime(QDate(2009, 3, 17), QTime(15, 30))) : app(now) {
        // The key goes into the courier and movement rows below, so it has to be set before the
        // first courier() call.
        user = app.addUser(QStringLiteral("CAIXA2"), QStringLiteral("SENHA"));
        setSessionUser({user, QStringLiteral("CAIXA2"), 1});
        // Category 2 charges 15 and raises a limit by 5, so courier 1234 can go from 30 to 35;
        // category 1 charges nothing and raises by 10, so 5678 can go from 50 to 60.
        sql("INSERT INTO tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria, "
            "Vl_Atualiza_Limite_Debito) "
            "VALUES (1, 'MENSALISTA', 0, 10), (2, 'DIÁRIA DIA', 15, 5)");
        courier(1234, "JOÃO DA SILVA", 2, 30);
        courier(5678, "PEDRO MENSALISTA", 1, 50);
        courier(1299, "ANTÔNIO PEREIRA", 2, 40);
        courier(4321, "MÁRIO SAIU", 2, 30, "2009-01-10 10:00:00");
        // Typing 1234 passes through 123 at the third key, so this courier shows what a window
        // does with a prefix that is a number of its own.
        courier(123, "CARLOS TRES", 2, 30);
        // Naming std::tuple in the first element fixes the type that the other braces convert to.
        // Status 1 becomes 2 when a rental is booked and 5 after a return; radio 101 starts at 5
        // and can still be rented.
        for (auto [radio, serial, status] : {std::tuple{57, "57TKM0057", 1},
                                             {101, "101TKM0101", 5},
                                             {102, "102TKM0102", 1},
                                             {103, "103TKM0103", 3},
                                             {12, "12TKM0012", 1}})
            sql("INSERT INTO tb_radio (Cd_Radio, NR_SERIAL, Id_Status_Radio) VALUES (?,?,?)",
                {radio, QString::fromLatin1(serial), status});
        // Radio 101 has an empty night partner, stored as text and not as NULL.
        sql("INSERT INTO tb_Radio_Parceiro (radio, ParceiroDia, Parceironoite) VALUES "
            "('12', '1234', '5678'), ('57', '1299', '1234'), ('101', '5678', '')");
        // Courier 123 holds radio 102 since the start of this month and owes a rental.
        const QString monthStart = QDate(now.date().year(), now.date().month(), 1).toString("yyyy-MM-dd");
        sql("INSERT INTO tb_locacao_radio (Cd_Radio, Nr_Matricula, Dt_Locacao, Cd_Usuario, Id_Categoria, "
            "Vl_Pagamento, Vl_Locacao, Id_Status_Radio) VALUES (102, 123, ?, ?, 1, 0, 15, 2)",
            {monthStart + " 07:10:00", user});
        // The radio's own row has to agree with the open rental above, so it is moved from 1 to 2
        // as well.
        sql("UPDATE tb_radio SET Id_Status_Radio = 2 WHERE Cd_Radio = 102");
        movement(123, false, 15, 3, scalar("SELECT max(Id_Locacao) FROM tb_locacao_radio").toInt());
    }

    db::ResultSet sql(const QString& text, const QVector<QVariant>& values = {}) {
        return app.database().sql(text, values);
    }
    QVariant scalar(const QString& text, const QVector<QVariant>& values = {}) {
        return app.database().scalar(text, values);
    }
    int count(const QString& table) { return scalar("SELECT count(*) FROM " + table).toInt(); }

    // Parameters bind by position, with the limit ahead of the category, the reverse of the
    // argument order. Without saida the last one is an empty QVariant, so the courier has no
    // departure date.
    void courier(int matricula, const char* nome, int categoria, int limite, const char* saida = nullptr) {
        sql("INSERT INTO tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Nr_CEP, Nr_Telefone, Nr_CPF, "
            "Ds_Identidade, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, Cd_Usuario, Dt_Cadastro, "
            "Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, Cd_Estado_Civil, Id_Categoria, Dt_Saida) "
            "VALUES (?, ?, 1, 74000000, '6232210000', '000.000.000-00', '1234567', '1980-05-01 00:00:00', "
            "'PAI', 'MÃE', 'A', ?, '2008-01-02 09:00:00', ?, '0000000000000', '2012-01-01 00:00:00', '2', 1, "
            "?, ?)",
            {matricula, QString::fromUtf8(nome), user, limite, categoria,
             saida ? QVariant(QString::fromLatin1(saida)) : QVariant()});
    }
    void movement(int matricula, bool credito, double valor, int tipo, const QVariant& locacao = {}) {
        sql("INSERT INTO tb_motoqueiro_movimento (Nr_Matricula, Id_Locacao, Fl_Credito, Vl_Movimento, "
            "Id_Tipo_Lancamento, Cd_Usuario) VALUES (?,?,?,?,?,?)",
            {matricula, locacao, credito ? 1 : 0, valor, tipo, user});
    }
    // Credits minus debits, added up here in cents rather than by the server.
    Money balance(int matricula) {
        // Rounding each amount to whole cents keeps binary fractions out of the sum: a credit of
        // 10 and a debit of 15 give 1000 - 1500 = -500. No movements give 0.
        qint64 cents = 0;
        for (const auto& row : sql("SELECT Fl_Credito, Vl_Movimento FROM tb_motoqueiro_movimento "
                                   "WHERE Nr_Matricula = ?",
                                   {matricula})
                                   .rows)
            cents += (row[0].toInt() ? 1 : -1) * qRound64(row[1].toDouble() * 100);
        return Money::fromCents(cents);
    }
    // "credit flag/amount/type/rental/user" of each movement of a courier, oldest first.
    QStringList movements(int matricula) {
        QStringList out;
        for (const auto& row :
             sql("SELECT Fl_Credito, Vl_Movimento, Id_Tipo_Lancamento, Id_Locacao, Cd_Usuario "
                 "FROM tb_motoqueiro_movimento WHERE Nr_Matricula = ? ORDER BY ID_MOVIMENTACAO",
                 {matricula})
                 .rows)
            out << QString("%1/%2/%3/%4/%5")
                       .arg(row[0].toInt())
                       .arg(row[1].toDouble())
                       .arg(row[2].toInt())
                       .arg(row[3].isNull() ? QStringLiteral("-") : row[3].toString())
                       .arg(row[4].toInt() == user ? QStringLiteral("op") : row[4].toString());
        return out;
    }
    // "box/kind/amount/courier/user" of each cash entry, oldest first.
    QStringList cash() {
        QStringList out;
        for (const auto& row :
             sql("SELECT Id_Caixa, Id_Tipo_Lancamento, Vl_Lancamento, Nr_Matricula, Cd_Usuario "
                 "FROM tb_caixa_movimento ORDER BY Id_Movimento_Caixa")
                 .rows)
            out << QString("%1/%2/%3/%4/%5")
                       .arg(row[0].toInt())
                       .arg(row[1].toInt())
                       .arg(row[2].toDouble())
                       .arg(row[3].toInt())
                       .arg(row[4].toInt() == user ? QStringLiteral("op") : row[4].toString());
        return out;
    }

    TestApp app;
    int user = 0;
};

namespace radiotest {

template <typename T = QLineEdit>
T* control(QWidget* window, const char* name) {
    auto* found = window->findChild<T*>(QString::fromLatin1(name));
    // A wrong type fails like a wrong name, since findChild returns null for both; stopping here
    // names the control instead of crashing later.
    if (!found) qFatal("no control %s", name);
    return found;
}
inline QString text(QWidget* window, const char* box) {
    return control(window, box)->text();
}
inline void type(QWidget* window, const char* box, const QString& text) {
    // Keys go in one at a time after the text already there, so handlers run on each keystroke;
    // clear the box first to replace its text.
    QTest::keyClicks(control(window, box), text);
}
inline void press(QWidget* window, const char* button) {
    control<QPushButton>(window, button)->click();
}

}  // namespace radiotest
