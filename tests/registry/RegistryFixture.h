#pragma once
// Small worlds for the order follow-up and registry tests: reference rows, couriers with or
// without a radio, orders at chosen moments.
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "data/DataSet.h"
#include "tests/support/TempDatabase.h"

namespace registryfixture {

// A city, four neighbourhoods (ids 1-4: "CENTRO", "Cerrado Azul", "SETOR CENTRAL", "CÉU AZUL"),
// two streets (10 "RUA T-25", 11 "AV ANHANGUERA"), the telephone categories 1 "RESIDENCIAL" and
// 2 "COMERCIAL", a route and a user; returns the user's id.
inline int references(TempDatabase& db) {
    for (const char* sql : {
             "insert into cidade (id_cidade, cidade, Uf) values (1, 'GOIÂNIA', 'GO')",
             "insert into bairro (ID_BAIRRO, BAIRRO, PONTO) values (1, 'CENTRO', 'P1'), (2, 'Cerrado Azul', "
             "'P2'),"
             " (3, 'SETOR CENTRAL', 'P3'), (4, 'CÉU AZUL', 'P4')",
             "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, CIDADE, UF, "
             "id_cidade)"
             " values (10, 'RUA', 'T-25', 1, 'GOIÂNIA', 'GO', 1), (11, 'AV', 'ANHANGUERA', 3, 'GOIÂNIA', "
             "'GO', 1)",
             "insert into categoria_telefone (id_categoria, categoria_telefone) values (1, 'RESIDENCIAL'),"
             " (2, 'COMERCIAL')",
             "insert into categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao)"
             " values (1, 7.5, 9, 'CURTA')",
             "insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor) values (1, 'CENTRO/CERRADO "
             "AZUL', 1)",
             "insert into tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria) values (1, 'DIÁRIA', "
             "10)",
             "insert into usuario (usuario, senha, acesso) values ('FIXTURE', 'x', '1')",
         })
        db.sql(QString::fromUtf8(sql));
    return db.scalar("select id_usuario from usuario where usuario = 'FIXTURE'").toInt();
}

// A courier of the given shift (1 DIA, 2 NOITE, 3 FREE LANCER, 4 24 HORAS); gone when left.
inline void courier(TempDatabase& db, int matricula, const QString& nome, int turno, int usuario,
                    bool left = false, const QString& bairro = QStringLiteral("CENTRO")) {
    db.sql(
        "insert into tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Nm_Bairro, Nr_CEP, Nr_Telefone,"
        " Nr_CPF, Ds_Identidade, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, Cd_Usuario, Dt_Cadastro,"
        " Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, Cd_Estado_Civil, Id_Categoria, Dt_Saida)"
        " values (?, ?, ?, ?, 74000000, '3221-0000', '000', 'RG', '1980-01-01 00:00:00', 'PAI', 'MAE', 'A', "
        "?,"
        " '2008-01-01 00:00:00', 50, '123', '2012-01-01 00:00:00', '1', 1, 1, ?)",
        {matricula, nome, turno, bairro, usuario,
         left ? QVariant(QStringLiteral("2008-06-01 00:00:00")) : QVariant()});
}

// An open rental of a radio to the courier.
inline void rentRadio(TempDatabase& db, int radio, int matricula, int usuario) {
    db.sql("insert into tb_radio (Cd_Radio, NR_SERIAL, Id_Status_Radio) values (?, ?, 2)",
           {radio, QStringLiteral("SN%1").arg(radio)});
    db.sql(
        "insert into tb_locacao_radio (Cd_Radio, Nr_Matricula, Cd_Usuario, Id_Categoria, Vl_Locacao,"
        " Id_Status_Radio) values (?, ?, ?, 1, 10, 2)",
        {radio, matricula, usuario});
}

// An order from street 10, number 12, in the given neighbourhood; returns its number.
inline int order(TempDatabase& db, const QDateTime& at, int bairro, int motoqueiro, int usuario,
                 const QString& solicitante = QStringLiteral("JOÃO"), int telefone = 32214455) {
    db.sql(
        "insert into pedido (telefone, solicitante, id_logradouro, numero, id_bairro, id_destino, id_trajeto,"
        " VALOR, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO, OBS, datacad)"
        " values (?, ?, 10, '12', ?, 2, 1, 7.5, ?, 1, ?, 'SEM TROCO', ?)",
        {telefone, solicitante, bairro, motoqueiro, usuario, at.toString("yyyy-MM-dd HH:mm:ss")});
    return db.scalar("select max(id_pedido) from pedido").toInt();
}

// One column of every row of a dataset, as texts.
inline QStringList column(const DataSet& ds, const char* name) {
    QStringList out;
    for (int row = 0; row < ds.recordCount(); ++row)
        out << ds.textAt(row, ds.columnIndex(QString::fromLatin1(name)));
    return out;
}

// A window's control by name; stops the test run when the window has none.
template <typename T>
T* control(QWidget& w, const char* name) {
    auto* found = w.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no control %s", name);
    return found;
}

// Filters a list window as the operator does: picks the column, types the value, clicks Filtra.
inline void filterList(QWidget& w, const QString& column, const QString& value) {
    control<QComboBox>(w, "cbbMotoqueiro")->setEditText(column);
    control<QLineEdit>(w, "edtvalor")->setText(value);
    control<QPushButton>(w, "btnFiltra")->click();
}

}  // namespace registryfixture
