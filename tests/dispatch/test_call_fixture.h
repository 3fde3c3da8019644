/*
 * Fills a test database with rows whose ids and names the tests count on, and offers small helpers
 * for adding more. seed() writes the lookup tables first, then the customer with its orders, then
 * the couriers with their radios; prefixNames() builds on those rows and so comes after it. The
 * helpers that need a user id take it from fixtureUser(), which creates the user on first use. The
 * functions at the end work on widgets instead: they leave a box with Enter and read a list.
 */
#pragma once
// A small switchboard for the call-taking tests: one city, three neighbourhoods, four streets,
// three routes in two fare categories, two telephone categories, one customer with seven
// orders, and couriers 7, 10 and 12 each holding a radio.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "tests/support/TempDatabase.h"

namespace callfixture {

inline constexpr int kCustomer = 32345678;  // MARIA DA SILVA, RUA DAS FLORES 120, PITUBA
// These ids are repeated as plain numbers in the SQL of seed(), so a change has to be made in both
// places.
inline constexpr int kPituba = 1, kBarra = 2, kOndina = 3;
// Streets, newest last: the order panel lists them newest first.
inline constexpr int kMangueiras = 1, kFlores = 2, kPauloVI = 3, kPalmeiras = 4;
inline constexpr int kRoutePitubaBarra = 2;

// Looks the user up before adding it, so repeated calls give the same id and a single row. An
// invalid value from scalar() means that no such user exists yet.
inline int fixtureUser(TempDatabase& db) {
    const QVariant id = db.scalar("select id_usuario from usuario where usuario = 'CADASTRO'");
    if (id.isValid()) return id.toInt();
    db.sql("insert into usuario (usuario, senha, acesso) values ('CADASTRO', 'x', '1')");
    return db.scalar("select id_usuario from usuario where usuario = 'CADASTRO'").toInt();
}

// A radio that already exists is kept, so it can be rented again after a return. The rental gets
// status 2, the one returnRadio() searches for.
inline void rentRadio(TempDatabase& db, int radio, int matricula) {
    db.sql("insert or ignore into tb_radio (Cd_Radio, NR_SERIAL) values (?, ?)",
           {radio, QString("SR%1").arg(radio)});
    db.sql(
        "insert into tb_locacao_radio (Cd_Radio, Nr_Matricula, Cd_Usuario, Id_Categoria, Vl_Locacao, "
        "Id_Status_Radio) values (?, ?, ?, 1, 15, 2)",
        {radio, matricula, fixtureUser(db)});
}

// Changes only rentals still in status 2, so earlier ones of the same courier that have left it
// stay as they are. A courier without such a rental changes nothing.
inline void returnRadio(TempDatabase& db, int matricula) {
    db.sql("update tb_locacao_radio set Id_Status_Radio = 5 where Nr_Matricula = ? and Id_Status_Radio = 2",
           {matricula});
}

inline void addCourier(TempDatabase& db, int matricula, const QString& name) {
    // The courier row below names category 1, so that row is put in first; from the second courier
    // on, the insert is ignored.
    db.sql(
        "insert or ignore into tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria) "
        "values (1, 'DIÁRIA DIA', 15)");
    db.sql(
        "insert into tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Nr_CEP, Nr_Telefone, Nr_CPF, "
        "Ds_Identidade, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, Cd_Usuario, Dt_Cadastro, "
        "Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, Cd_Estado_Civil, Id_Categoria) values "
        "(?, ?, 1, 41810000, '7133330000', '000.000.000-00', '0000', '1980-01-01 00:00:00', 'PAI', 'MAE', "
        "'A', ?, '2008-01-01 00:00:00', 100, '0000', '2012-01-01 00:00:00', '1', 1, 1)",
        {matricula, name, fixtureUser(db)});
}

// Number, city, postcode and category are the same for every customer added here. The two optional
// address parts default to a null QVariant, not to an empty text.
inline void addCustomer(TempDatabase& db, int telefone, const QString& nome, int street, int bairro,
                        const QVariant& complemento = QVariant(), const QVariant& antiga = QVariant()) {
    db.sql(
        "insert into cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, COMPLEMENTO, ANTIGA, ID_BAIRRO, "
        "ID_CIDADE, UF, CEP, ID_CATEGORIA, ID_USUARIO) values (?, ?, ?, '120', ?, ?, ?, 1, 'BA', "
        "'41810-000', 1, ?)",
        {telefone, nome, street, complemento, antiga, bairro, fixtureUser(db)});
}

// Each order takes the same trip: from street 2 in neighbourhood 1 to neighbourhood 2 by route 2,
// for 8, the day fare of category 1. No complement is given, so repeating such an order leaves
// that box empty.
inline void addOrder(TempDatabase& db, int telefone, const QString& solicitante, int courier) {
    db.sql(
        "insert into pedido (telefone, solicitante, id_logradouro, numero, id_bairro, id_destino, "
        "id_trajeto, "
        "VALOR, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO) values (?, ?, 2, '120', 1, 2, 2, 8, ?, 1, ?)",
        {telefone, solicitante, courier, fixtureUser(db)});
}

inline void seed(TempDatabase& db) {
    db.sql("insert into cidade (id_cidade, cidade, Uf) values (1, 'SALVADOR', 'BA'), (2, 'CAMAÇARI', 'BA')");
    db.sql(
        "insert into bairro (ID_BAIRRO, BAIRRO, PONTO) values (1, 'PITUBA', 'PONTO 01'), (2, 'BARRA', 'PONTO "
        "02'), "
        "(3, 'ONDINA', NULL)");
    db.sql(
        "insert into categoria_telefone (id_categoria, categoria_telefone) values (1, 'RESIDENCIAL'), "
        "(2, 'COMERCIAL')");
    db.sql(
        "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, BAIRRO_INICIO, "
        "CIDADE, UF, "
        "CEP, id_cidade) values "
        "(1, 'RUA', 'RUA DAS MANGUEIRAS', 3, 'ONDINA', 'SALVADOR', 'BA', '40170-010', 1), "
        "(2, 'RUA', 'RUA DAS FLORES', 1, 'PITUBA', 'SALVADOR', 'BA', '41810-000', 1), "
        "(3, 'AVENIDA', 'AVENIDA PAULO VI', 1, 'PITUBA', 'SALVADOR', 'BA', '41810-001', 1), "
        "(4, 'RUA', 'RUA DAS PALMEIRAS', 2, 'BARRA', 'SALVADOR', 'BA', '40140-020', 1)");
    db.sql(
        "insert into categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao) values "
        "(1, 8, 10, 'CATEGORIA 1'), (2, 12.5, 15, 'CATEGORIA 2')");
    // Routes 1 and 2 use fare category 1 (8 by day, 10 by night) and route 3 uses category 2 (12.5
    // and 15), so a test can tell from the fares which route was taken.
    db.sql(
        "insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, id_bairro_origem, "
        "id_bairro_destino) "
        "values (1, 'BARRA/PITUBA', 1, 2, 1), (2, 'PITUBA/BARRA', 1, 1, 2), (3, 'PITUBA/ONDINA', 2, 1, 3)");
    addCustomer(db, kCustomer, "MARIA DA SILVA", kFlores, kPituba, "APTO 101");
    // Order i carries the requester "PEDIDO i" and the courier number i, which makes PEDIDO 7 the
    // newest. Of these numbers only 7 gets a courier row, and that comes afterwards.
    for (int i = 1; i <= 7; ++i) addOrder(db, kCustomer, QString("PEDIDO %1").arg(i), i);
    for (const auto& [matricula, name] : {std::pair{7, "JOSE"}, {10, "PEDRO"}, {12, "PAULO"}}) {
        addCourier(db, matricula, name);
        // The radio number is 100 more than the courier's: 107, 110 and 112.
        rentRadio(db, 100 + matricula, matricula);
    }
}

// Names that begin other names, for every pick list: courier 123 on radio 50 beside 12 on radio
// 112 (the rentals come by radio, so 123 is read first), the street "RUA DAS FLORES DO CAMPO"
// (5, the newest) beside "RUA DAS FLORES", the neighbourhood "BARRA AVENIDA" (4) after "BARRA",
// the route "PITUBA/BARRA AVENIDA" (4), the city "SALVADOR DA BAHIA" (3) and the telephone
// category "RESIDENCIAL RURAL" (3).
inline constexpr int kFloresDoCampo = 5, kBarraAvenida = 4, kRoutePitubaBarraAvenida = 4;
// Call it after seed(): the new rows use its city 1, neighbourhoods 1 and 2 and fare category 2,
// and their fixed ids follow on from the seeded ones.
inline void prefixNames(TempDatabase& db) {
    addCourier(db, 123, "CENTO E VINTE E TRES");
    rentRadio(db, 50, 123);
    db.sql("insert into bairro (ID_BAIRRO, BAIRRO, PONTO) values (4, 'BARRA AVENIDA', 'PONTO 04')");
    db.sql("insert into cidade (id_cidade, cidade, Uf) values (3, 'SALVADOR DA BAHIA', 'BA')");
    db.sql(
        "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, BAIRRO_INICIO, "
        "CIDADE, UF, CEP, id_cidade) values (5, 'RUA', 'RUA DAS FLORES DO CAMPO', 2, 'BARRA', 'SALVADOR', "
        "'BA', '40140-030', 1)");
    // This route has fare category 2 and "PITUBA/BARRA" has category 1, so taking the wrong one of
    // the two shows 12.5 and 15 instead of 8 and 10.
    db.sql(
        "insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, id_bairro_origem, "
        "id_bairro_destino) values (4, 'PITUBA/BARRA AVENIDA', 2, 1, 4)");
    db.sql(
        "insert into categoria_telefone (id_categoria, categoria_telefone) values (3, 'RESIDENCIAL RURAL')");
}

// Leaves the box the way the operator does, with Enter.
inline void leave(QWidget* box) {
    // keyClick() sends the key to the given widget whether or not it has the focus, so the focus
    // is set first, as it would be for an operator.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
}

inline QStringList listEntries(const QListWidget* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    return entries;
}

// An item can be current without being selected, so both are checked. The result is empty when
// there is no current item or it is not selected.
inline QString selectedEntry(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

}  // namespace callfixture
