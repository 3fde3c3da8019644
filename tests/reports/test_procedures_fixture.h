/*
 * Fills a test database with a fixed set of reference rows and adds orders, customers, rentals,
 * account movements and cash entries to it on request. The World constructor writes the reference
 * rows first, and the other methods refer to their ids, such as street 1, route 1 or operator 1.
 * All inserts go through World::sql to one TempDatabase, which the caller owns and must keep alive
 * as long as the World. Apart from that, printedText writes a laid-out report to a temporary PDF
 * and has pdfText read it back as plain text.
 */
#pragma once
// A small company for the statistics, counts, statements and cash reports: every row is
// written here, so each test knows exactly what the server should count.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportRenderer.h"
#include "tests/support/TempDatabase.h"

namespace reportfixture {

// Reference rows: neighbourhoods 1 NAZARÉ and 2 BARRA (sector CENTRO), 3 ITAPUÃ (sector ORLA);
// streets 1 "RUA CHILE" (NAZARÉ) and 2 "AVENIDA OCEÂNICA" (BARRA); telephone categories
// 1 RESIDENCIAL and 2 ORELHÃO/PÚBLICO; route 1; operators 1 "JOÃO" and 2 "MARIA";
// couriers 7 "ANTÔNIO" and 12 "JOSÉ" (who left on 2009-03-10 14:00:00).
class World {
  public:
    // Ids are written out instead of being left to the database, because the tests and the
    // defaults of the methods below name them as plain numbers.
    explicit World(TempDatabase& db) : db_(db) {
        sql("INSERT INTO usuario (id_usuario, usuario, senha, acesso, id_funcionario) VALUES "
            "(1, 'JOÃO', 'x', '3', NULL), (2, 'MARIA', 'x', '1', NULL)");
        sql("INSERT INTO tb_funcionario (id_funcionario, nm_funcionario) VALUES (40, 'JOÃO DA SILVA')");
        // Operator 1 is entered without an employee and linked here, once employee 40 exists.
        // Operator 2 stays without one.
        sql("UPDATE usuario SET id_funcionario = 40 WHERE id_usuario = 1");
        sql("INSERT INTO cidade (id_cidade, cidade, Uf) VALUES (1, 'SALVADOR', 'BA')");
        sql("INSERT INTO bairro (ID_BAIRRO, BAIRRO, PONTO) VALUES (1, 'NAZARÉ', 'CENTRO'), "
            "(2, 'BARRA', 'CENTRO'), (3, 'ITAPUÃ', 'ORLA')");
        sql("INSERT INTO logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO) VALUES "
            "(1, 'RUA', 'CHILE', 1), (2, 'AVENIDA', 'OCEÂNICA', 2)");
        sql("INSERT INTO categoria_telefone (id_categoria, categoria_telefone) VALUES "
            "(1, 'RESIDENCIAL'), (2, 'ORELHÃO/PÚBLICO')");
        sql("INSERT INTO categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao) "
            "VALUES (1, 8, 10, 'CATEGORIA 1')");
        sql("INSERT INTO trajeto2009 (id_trajeto, trajeto, id_categoria_Valor) VALUES (1, 'NAZARÉ/BARRA', "
            "1)");
        sql("INSERT INTO tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria) VALUES (1, 'DIÁRIA', "
            "15)");
        // Couriers come last: their rows name operator 1 and courier category 1, both entered
        // above.
        courier(7, "ANTÔNIO");
        courier(12, "JOSÉ", "2009-03-10 14:00:00");
    }

    // Values are bound to the question marks in the order given, so each list below must follow
    // the order of the placeholders in its statement.
    void sql(const QString& text, const QVector<QVariant>& values = {}) { db_.sql(text, values); }

    // Only the number, the name and the leaving date vary. Left out, the date is a null value and
    // the courier has not left.
    void courier(int matricula, const QString& name, const QVariant& left = {}) {
        sql("INSERT INTO tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Nr_CEP, Nr_Telefone, Nr_CPF, "
            "Ds_Identidade, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, Cd_Usuario, Dt_Cadastro, "
            "Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, Cd_Estado_Civil, Id_Categoria, Dt_Saida) "
            "VALUES (?, ?, 1, 40000000, '7133330000', '000', '000', '1980-01-01 00:00:00', 'PAI', 'MÃE', "
            "'A', 1, '2008-01-01 00:00:00', 50, '000', '2012-01-01 00:00:00', '1', 1, 1, ?)",
            {matricula, name, left});
    }

    // The street is fixed at 1, RUA CHILE, whatever the neighbourhood. A customer of neighbourhood
    // 3 therefore lives on a street that is itself entered under neighbourhood 1.
    void customer(int telefone, const QString& name, int bairro, int categoria = 1) {
        sql("INSERT INTO cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, ID_CATEGORIA) "
            "VALUES (?, ?, 1, '10', ?, 1, ?)",
            {telefone, name, bairro, categoria});
    }

    // The constructor lets a test write an order as a short braced list and stop at the last value
    // it cares about. With a time alone, the order is for NAZARÉ, courier 7, 8.00, telephone
    // 33330001, category 1, operator 1 and RUA CHILE, 10.
    struct Order {
        Order(QString when_, int bairro_ = 1, int courier_ = 7, double valor_ = 8, int telefone_ = 33330001,
              int categoria_ = 1, int usuario_ = 1, int logradouro_ = 1, QString numero_ = "10",
              QString complemento_ = {}, QString obs_ = {})
            : when(std::move(when_)),
              bairro(bairro_),
              courier(courier_),
              valor(valor_),
              telefone(telefone_),
              categoria(categoria_),
              usuario(usuario_),
              logradouro(logradouro_),
              numero(std::move(numero_)),
              complemento(std::move(complemento_)),
              obs(std::move(obs_)) {}
        QString when;  // stored form, "yyyy-MM-dd HH:mm:ss"
        // Courier 0 is stored as the number 0, not as null; the courier summary is expected to
        // show it as SEM MOTOQUEIRO.
        int bairro, courier;
        double valor;
        int telefone, categoria, usuario, logradouro;
        QString numero, complemento, obs;
    };
    // Requester, destination and route are the same for every order. An empty complement or remark
    // is stored as null rather than as an empty text. The order number is not set here, and the
    // tests count on it following the order of insertion.
    void order(const Order& o) {
        sql("INSERT INTO pedido (telefone, solicitante, id_logradouro, numero, complemento, antiga, "
            "id_bairro, "
            "id_destino, id_trajeto, VALOR, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO, OBS, datacad) "
            "VALUES (?, 'SOLICITANTE', ?, ?, ?, NULL, ?, 2, 1, ?, ?, ?, ?, ?, ?)",
            {o.telefone, o.logradouro, o.numero,
             o.complemento.isEmpty() ? QVariant() : QVariant(o.complemento), o.bairro, o.valor, o.courier,
             o.categoria, o.usuario, o.obs.isEmpty() ? QVariant() : QVariant(o.obs), o.when});
    }
    // n orders of one day, spread over its hours from 08:00.
    void ordersOn(const QString& day, int n, int bairro = 1) {
        // Order 13 is entered at 09:13. Hours stay between 08 and 19, and the times repeat after
        // 60 orders: order 60 is at 08:00 again.
        for (int i = 0; i < n; ++i)
            order({QString("%1 %2:%3:00")
                       .arg(day)
                       .arg(8 + i % 12, 2, 10, QChar('0'))
                       .arg(i % 60, 2, 10, QChar('0')),
                   bairro});
    }

    // n orders of one day (courier 7, NAZARÉ, 8,00) through one statement: thousands are
    // needed to reach the monthly target.
    void bulkOrders(const QString& day, int n) {
        // The recursive query counts from 0 to n - 1 and each number becomes an order: 20 gives
        // 09:20:00. Hours stay between 06 and 22, so no order slips into the next day. The first
        // number is produced before the limit is tested, so n has to be at least 1.
        sql("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < ?) "
            "INSERT INTO pedido (telefone, id_logradouro, id_bairro, VALOR, ID_MOTOQUEIRO, ID_CATEGORIA, "
            "ID_USUARIO, datacad) "
            "SELECT 33330001, 1, 1, 8, 7, 1, 1, ? || ' ' || printf('%02d:%02d:00', 6 + i % 17, i % 60) FROM "
            "k",
            {n, day});
    }

    void rental(int matricula, const QString& when, double price, double paid) {
        // Each courier has one radio, numbered 100 above the courier: 107 for courier 7. It is
        // inserted only if absent, so a second rental uses the same radio.
        sql("INSERT INTO tb_radio (Cd_Radio, NR_SERIAL) SELECT ?, ? WHERE NOT EXISTS "
            "(SELECT 1 FROM tb_radio WHERE Cd_Radio = ?)",
            {100 + matricula, QString("SERIAL-%1").arg(matricula), 100 + matricula});
        // The statement takes the amount paid before the price, the reverse of the method's own
        // parameters.
        sql("INSERT INTO tb_locacao_radio (Cd_Radio, Nr_Matricula, Dt_Locacao, Cd_Usuario, Id_Categoria, "
            "Vl_Pagamento, Vl_Locacao, Id_Status_Radio) VALUES (?, ?, ?, 1, 1, ?, ?, 5)",
            {100 + matricula, matricula, when, paid, price});
    }
    // A movement of a courier's account: a credit adds, a debit takes.
    void movement(int matricula, const QString& when, double value, bool credit, int tipo = 1,
                  int usuario = 1) {
        // The value is stored as given, without a sign; the flag alone tells credit from debit. A
        // debit of 15 is passed as 15 with false.
        sql("INSERT INTO tb_motoqueiro_movimento (Nr_Matricula, Fl_Credito, Vl_Movimento, "
            "Id_Tipo_Lancamento, "
            "Cd_Usuario, Dt_Movimento) VALUES (?, ?, ?, ?, ?, ?)",
            {matricula, credit, value, tipo, usuario, when});
    }
    // A cash book entry; tipo 1 to 3 are revenue, 4 to 7 expense.
    void cash(const QString& when, int tipo, double value, const QVariant& matricula = {}, int usuario = 1) {
        // A null courier number makes an entry that belongs to no courier.
        sql("INSERT INTO tb_caixa_movimento (Id_Caixa, Id_Tipo_Lancamento, Vl_Lancamento, Nr_Matricula, "
            "Cd_Usuario, Dt_Lancamento) VALUES (15, ?, ?, ?, ?, ?)",
            {tipo, value, matricula, usuario, when});
    }

  private:
    TempDatabase& db_;
};

// The text of a PDF file, laid out as printed.
inline QString pdfText(const QString& file) {
    // A failed start, a timeout of 30 seconds and an error exit all return an empty string, the
    // same as a PDF without text, so callers should check for it.
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", file, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A laid-out report as the printed PDF reads back.
inline QString printedText(const reports::LaidOutReport& report) {
    // The directory must last until pdfText has read the file; it is removed with its contents on
    // return, when only the text is left.
    QTemporaryDir dir;
    const QString file = dir.filePath("report.pdf");
    reports::writePdf(report, file, report.reportName);
    return pdfText(file);
}

}  // namespace reportfixture
