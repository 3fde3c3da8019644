/*
 * Describes in code the views and procedures the program calls on its database server: their
 * parameters and which may be null, their result columns, whether they write, and the level they
 * belong to. Small helpers turn brace lists into ServerObject values, and one function per area
 * returns its group. build() joins the groups and raises the administrative entries to level 3;
 * catalogue() runs it once and keeps the result. findServerObject() finds an entry by name, case
 * aside, through an index of pointers into that stored vector, so the vector must not change once
 * built.
 */
#include "db/Catalogue.h"

#include <QHash>
#include <initializer_list>

namespace db {
namespace {

using T = ColumnType;
using Columns = std::initializer_list<std::pair<const char*, T>>;
using Params = std::initializer_list<CatalogueParam>;
// Named values for a bool, so that an entry ends in Writes rather than a bare true. proc() assumes
// Reads, so a procedure that changes data has to say Writes or it is recorded as one that only
// reads.
enum Access : bool { Reads = false, Writes = true };

// Declares a parameter that may be null, which is what acceptsNulls() looks at. Without a type it
// is text, so in("@ponto") is nullable text. The name is read as Latin-1 and should stay plain
// ASCII: an accented letter stored as UTF-8 would turn into two characters.
CatalogueParam in(const char* name, T type = T::Text) {
    return {QString::fromLatin1(name), type, true};
}
// Declares a parameter that must have a value. A single one makes acceptsNulls() false for the
// whole procedure. The type has no default here, so even text is written out.
CatalogueParam required(const char* name, T type) {
    return {QString::fromLatin1(name), type, false};
}
// A nullable DateTime, used for the bounds of the report periods, so that a report can be opened
// before a period is chosen. Where a date must be given the entries use required() with
// T::DateTime instead, as for @aNascimento.
CatalogueParam date(const char* name) {
    return in(name, T::DateTime);
}

// Copies the list into a vector of its own. The copy matters because an initializer_list only
// refers to an array, and for a list written inside a call that array is gone when the full
// expression ends. Names are read as UTF-8 since some carry accents, such as ENDEREÇO and
// locaçoes. The order is kept, and an empty list gives an empty vector.
QVector<ResultColumn> toColumns(Columns list) {
    QVector<ResultColumn> out;
    for (const auto& [name, type] : list) out.push_back({QString::fromUtf8(name), type});
    return out;
}

// The empty braces are the parameters and the final false says that it does not write. Having no
// parameters, a view passes acceptsNulls().
ServerObject view(const char* name, Columns columns) {
    return {QString::fromLatin1(name), ServerObject::Kind::View, {}, toColumns(columns), false};
}
// Copies both lists, so the temporaries written in each entry may die after the call. Result
// columns and writing are independent: proc_cad_bairro writes and declares no result, while
// pri_locacao writes and returns ID_LOCACAO.
ServerObject proc(const char* name, Params params, Columns columns, Access access = Reads) {
    return {QString::fromLatin1(name), ServerObject::Kind::Procedure, QVector<CatalogueParam>(params),
            toColumns(columns), access == Writes};
}

// The order listings and summaries share their columns.
const Columns kOrderSummary = {{"QT_PEDIDOS", T::Integer}, {"VL_TOTAL", T::Money}, {"PERCENTUAL", T::Float}};

// Builds a statistics entry from its leading columns alone; count, total and percentage are
// appended. PRC_CORRIDA_SETOR passes SETOR and QT_BAIRROS, so it ends up with 2 + 3 = 5 columns.
// The parameters are the same for every summary: two nullable dates, start first. The report
// commands may call their placeholders something else, such as :DATAINICO, because they pass the
// values by position.
ServerObject summary(const char* name, Columns keys) {
    QVector<ResultColumn> columns = toColumns(keys) + toColumns(kOrderSummary);
    return {QString::fromLatin1(name),
            ServerObject::Kind::Procedure,
            {date("@DataInicio"), date("@DataFim")},
            columns,
            false};
}

// Each view keeps its own spelling, so similar ones are not interchangeable: the address is
// ENDEREÇO in VW_PEDIDO_NEW but Endereco in VW_Consulta_Pedido, and of these two only the second
// has CANCELADO. No view is named in kAdministrative, so build() leaves their level alone.
QVector<ServerObject> views() {
    return {
        view("VW_CONSULTA_CLIENTE_TEL", {{"TELEFONE", T::Integer},
                                         {"fone", T::Integer},
                                         {"nome", T::Text},
                                         {"logradouro", T::Text},
                                         {"nome_logradouro", T::Text},
                                         {"numero", T::Text},
                                         {"antiga", T::Text},
                                         {"complemento", T::Text},
                                         {"bairro", T::Text},
                                         {"cidade", T::Text},
                                         {"uf", T::Text},
                                         {"cep", T::Text},
                                         {"CATEGORIA_TELEFONE", T::Text},
                                         {"CHAMADAS", T::Integer},
                                         {"PONTO", T::Text},
                                         {"id_logradouro", T::Integer},
                                         {"id_bairro", T::Integer},
                                         {"id_cidade", T::Integer},
                                         {"id_categoria", T::Integer},
                                         {"DATACAD", T::DateTime},
                                         {"REFERENCIA", T::Text},
                                         {"USUARIO", T::Text}}),
        view("VW_PEDIDO_NEW", {{"ID_PEDIDO", T::Integer},
                               {"TELEFONE", T::Integer},
                               {"SOLICITANTE", T::Text},
                               {"ENDEREÇO", T::Text},
                               {"ANTIGA", T::Text},
                               {"BAIRRO", T::Text},
                               {"TRAJETO", T::Text},
                               {"VALOR", T::Money},
                               {"CATEGORIA_TELEFONE", T::Text},
                               {"USUARIO", T::Text},
                               {"Data", T::DateTime},
                               {"OBS", T::Text},
                               {"ID_MOTOQUEIRO", T::Text}}),
        view("VW_Consulta_Pedido", {{"ID_PEDIDO", T::Integer},
                                    {"TELEFONE", T::Integer},
                                    {"SOLICITANTE", T::Text},
                                    {"Endereco", T::Text},
                                    {"ANTIGA", T::Text},
                                    {"BAIRRO", T::Text},
                                    {"TRAJETO", T::Text},
                                    {"VALOR", T::Money},
                                    {"CATEGORIA_TELEFONE", T::Text},
                                    {"USUARIO", T::Text},
                                    {"Data", T::DateTime},
                                    {"OBS", T::Text},
                                    {"ID_MOTOQUEIRO", T::Text},
                                    {"CANCELADO", T::Text}}),
        view("vw_trajeto", {{"id_trajeto", T::Integer},
                            {"TRAJETO", T::Text},
                            {"VALORDIA", T::Money},
                            {"VALORNOITE", T::Money},
                            {"DESCRICAO", T::Text},
                            {"id_categoria_valor", T::Integer}}),
        view("VW_Consulta_Motoqueiro", {{"Matricula", T::Integer}, {"Nome", T::Text},
                                        {"Endereco", T::Text},     {"Numero", T::Text},
                                        {"Complemento", T::Text},  {"Bairro", T::Text},
                                        {"Cep", T::Integer},       {"Cidade", T::Text},
                                        {"UF", T::Text},           {"Foto", T::Blob},
                                        {"Telefone", T::Text},     {"Celular", T::Text},
                                        {"Estado_Civel", T::Text}, {"Veiculo_Ano", T::Text},
                                        {"Placa", T::Text},        {"Cor", T::Text},
                                        {"Documentacao", T::Text}, {"Modelo", T::Text},
                                        {"Turno", T::Text},        {"Fl_Servico_Entrega", T::Bool}}),
        view("VW_CAD_MOTOQUEIRO", {{"matricula", T::Integer},
                                   {"nome", T::Text},
                                   {"Diaria", T::Text},
                                   {"Vl_Categoria", T::Money},
                                   {"LIMITE_DEBITO", T::Money},
                                   {"turno", T::Text},
                                   {"telefone", T::Text},
                                   {"celular", T::Text},
                                   {"placa", T::Text},
                                   {"id_categoria", T::Integer},
                                   {"dt_saida", T::DateTime}}),
        // Every radio of the registry, retired ones too, with the courier who holds it now.
        view("VW_Consulta_Radio", {{"Radio", T::Integer},
                                   {"Serial", T::Text},
                                   {"Modelo", T::Text},
                                   {"Id_Status_Radio", T::Integer},
                                   {"Status", T::Text},
                                   {"Matricula", T::Integer},
                                   {"Motoqueiro", T::Text},
                                   {"Dt_Cadastro", T::DateTime}}),
        // The operators as the back office lists them; never their password verifiers.
        view("VW_Consulta_Usuario", {{"id_usuario", T::Integer},
                                     {"usuario", T::Text},
                                     {"acesso", T::Text},
                                     {"fl_ativo", T::Bool},
                                     {"Dt_Cadastro", T::DateTime}}),
    };
}

// Every column of tb_motoqueiro, in the table's order.
const Columns kCourierTable = {
    {"Nr_Matricula", T::Integer},
    {"Nm_Motoqueiro", T::Text},
    {"Cd_Turno", T::Integer},
    {"Ds_Endereco", T::Text},
    {"Id_Logradouro", T::Integer},
    {"numero", T::Text},
    {"Complemento", T::Text},
    {"Nm_Bairro", T::Text},
    {"id_bairro", T::Integer},
    {"Nr_CEP", T::Integer},
    {"Nm_Cidade", T::Text},
    {"ID_cidade", T::Integer},
    {"Ds_Origem", T::Text},
    {"Ds_Estado", T::Text},
    {"Nr_Telefone", T::Text},
    {"Nr_CPF", T::Text},
    {"Ds_Identidade", T::Text},
    {"Fl_Sexo", T::Bool},
    {"Dt_Nascimento", T::DateTime},
    {"Nm_Pai", T::Text},
    {"Nm_Mae", T::Text},
    {"Cd_Categoria_CNH", T::Text},
    {"Cd_Usuario", T::Integer},
    {"Dt_Cadastro", T::DateTime},
    {"Ds_Email", T::Text},
    {"Vl_Limite_Debito", T::Money},
    {"Nr_CNH", T::Text},
    {"Dt_Validade_CNH", T::DateTime},
    {"Qt_Colete", T::Text},
    {"Nr_Celular", T::Text},
    {"Cd_Estado_Civil", T::Integer},
    {"Ds_Foto", T::Blob},
    {"Fl_Servico_Entrega", T::Bool},
    {"Dt_Saida", T::DateTime},
    {"Ds_Saida", T::Text},
    {"Ds_OBS", T::Text},
    {"Veiculoplaca", T::Text},
    {"Id_Categoria", T::Integer},
    {"Id_Veiculomodelo", T::Integer},
    {"Id_veiculocor", T::Integer},
    {"Id_veiculoConservacao", T::Integer},
    {"Id_veiculo_Documentacao", T::Integer},
    {"Id_Veiculo_Municipio", T::Integer},
    {"id_veiculoCidade", T::Integer},
    {"Ds_Orgao_Emissor_RG", T::Text},
    {"cd_localnascimento", T::Integer},
    {"Rg_dataexpedicao", T::DateTime},
    {"VEICULO_ANO", T::Text},
};

// The ten columns that open both order listings in reportProcedures(); one added here appears in
// both, ahead of what each appends. proc_consulta_Pedido begins with the same ten but writes them
// out itself, so it does not follow a change made here.
const Columns kOrderListing = {
    {"ID_PEDIDO", T::Integer}, {"TELEFONE", T::Integer}, {"SOLICITANTE", T::Text},
    {"ENDEREÇO", T::Text},     {"ANTIGA", T::Text},      {"BAIRRO", T::Text},
    {"TRAJETO", T::Text},      {"VALOR", T::Money},      {"CATEGORIA_TELEFONE", T::Text},
    {"USUARIO", T::Text},
};

// Every parameter in this group is nullable and has to stay so: datasets such as
// cdsMotoqueiroTurno and cdsSaidaMotoqueiro are opened with nulls at start-up, before anyone has
// chosen a shift or a period. One required() would make acceptsNulls() false for its entry. None
// of the group is named in kAdministrative either, so build() does not raise it to level 3.
QVector<ServerObject> startupProcedures() {
    return {
        proc("prs_verifica_radio_locado", {in("@Motoqueiro", T::Integer)},
             {{"Nr_Matricula", T::Integer},
              {"Cd_Radio", T::Integer},
              {"Id_Locacao", T::Integer},
              {"Dt_Locacao", T::DateTime}}),
        // Bound with the typed text, which may be empty or partial while the number is typed.
        proc("proc_consulta_devolucao_radio", {in("@aMatricula")},
             {{"nm_motoqueiro", T::Text},
              {"cd_radio", T::Integer},
              {"NR_SERIAL", T::Text},
              {"Categoria_diaria", T::Text},
              {"vl_limite_debito", T::Money},
              {"valor_locacao", T::Money},
              {"id_locacao", T::Integer}}),
        proc("PROC_lista_Radio_locado", {},
             {{"Id_Locacao", T::Integer},
              {"Cd_Radio", T::Integer},
              {"NR_SERIAL", T::Text},
              {"Nr_Matricula", T::Integer},
              {"Nm_Motoqueiro", T::Text},
              {"Dt_Locacao", T::DateTime},
              {"Vl_Locacao", T::Money},
              {"Vl_Pagamento", T::Money}}),
        proc("proc_radio_Ausente", {},
             {{"Cd_Radio", T::Integer},
              {"NR_SERIAL", T::Text},
              {"Ds_Status_Radio", T::Text},
              {"Dt_Ultima_Locacao", T::DateTime}}),
        proc("PRS_MOTOQUEIRO_TURNO", {in("@turno", T::Integer)},
             {{"Nr_Matricula", T::Integer},
              {"Nm_Motoqueiro", T::Text},
              {"Cd_Turno", T::Integer},
              {"Ds_Turno", T::Text},
              {"Nr_Telefone", T::Text},
              {"Nr_Celular", T::Text},
              {"Veiculoplaca", T::Text},
              {"Diaria", T::Text}}),
        proc("proc_saida_motoqueiro", {date("@datainicio"), date("@Datafim")},
             {{"Nr_Matricula", T::Integer},
              {"Nm_Motoqueiro", T::Text},
              {"Ds_Turno", T::Text},
              {"Dt_Cadastro", T::DateTime},
              {"Dt_Saida", T::DateTime},
              {"Ds_Saida", T::Text}}),
        proc("proc_chamadasbairro_periodo", {date("@dataI"), date("@dataF")},
             {{"bairro", T::Text}, {"Total", T::Integer}}),
        proc("proc_relCategoriaTrajeto", {},
             {{"id_categoria_valor", T::Integer},
              {"DESCRICAO", T::Text},
              {"VALORDIA", T::Money},
              {"VALORNOITE", T::Money},
              {"QT_TRAJETOS", T::Integer},
              {"id_trajeto", T::Integer},
              {"TRAJETO", T::Text}}),
        proc("proc_vale_funcionario", {date("@dataI"), date("@dataF")},
             {{"ID_FUNCIONARIO", T::Integer},
              {"NM_FUNCIONARIO", T::Text},
              {"QT_VALES", T::Integer},
              {"VL_TOTAL", T::Money},
              {"DT_ULTIMO_VALE", T::DateTime}}),
        proc("PRS_CONSULTA_CAIXA_RELATORIO", {date("@datainicial"), date("@datafinal")},
             {{"HORA", T::Text},
              {"DS_TIPO_LANCAMENTO", T::Text},
              {"VL_LANCAMENTO", T::Money},
              {"NR_MATRICULA", T::Integer},
              {"Nm_Usuario", T::Text},
              {"VL_DESPESA", T::Money},
              {"VL_RECEITA", T::Money},
              {"VL_SALDO", T::Money},
              {"Fl_Receita", T::Bool}}),
        proc("proc_rel_Caixa_Anual", {in("@ano", T::Integer)},
             {{"MES", T::Integer},
              {"EXTENSO", T::Text},
              {"QT_LANCAMENTOS", T::Integer},
              {"VL_RECEITA", T::Money},
              {"VL_DESPESA", T::Money},
              {"VL_SALDO", T::Money},
              {"VL_SALDO_ACUMULADO", T::Money}}),
    };
}

// Lookups for orders, customers, streets and couriers, and two registrations that write. build()
// raises three of them to level 3: proc_consulta_Pedido, proc_cad_bairro and PROC_CAD_FUNCIONARIO.
// The others keep their level.
QVector<ServerObject> dispatchAndRegistryProcedures() {
    // PRC_MOTOQUEIRO_AUSENTE takes its columns from kCourierTable, so a change to the columns of
    // tb_motoqueiro belongs in that list and not in the entry.
    return {
        proc("prs_radio_locado", {},
             {{"Nr_Matricula", T::Integer},
              {"radiomoto", T::Text},
              {"Cd_Radio", T::Integer},
              {"Nm_Motoqueiro", T::Text},
              {"Id_Locacao", T::Integer},
              {"Dt_Locacao", T::DateTime}}),
        proc("proc_consulta_Pedido", {date("@dataI"), date("@dataF")},
             {{"ID_PEDIDO", T::Integer},
              {"TELEFONE", T::Integer},
              {"SOLICITANTE", T::Text},
              {"ENDEREÇO", T::Text},
              {"ANTIGA", T::Text},
              {"BAIRRO", T::Text},
              {"TRAJETO", T::Text},
              {"VALOR", T::Money},
              {"CATEGORIA_TELEFONE", T::Text},
              {"USUARIO", T::Text},
              {"OBS", T::Text},
              {"ID_MOTOQUEIRO", T::Text},
              {"DAtacad", T::DateTime},
              {"CANCELADO", T::Text}}),
        proc("proc_consulta_DadosCliente", {},
             {{"DataCad", T::DateTime},
              {"TELEFONE", T::Integer},
              {"NOME", T::Text},
              {"LOGRADOURO", T::Text},
              {"Endereco", T::Text},
              {"COMPLEMENTO", T::Text},
              {"ANTIGA", T::Text},
              {"BAIRRO", T::Text},
              {"CIDADE", T::Text},
              {"CEP", T::Text},
              {"CATEGORIA_TELEFONE", T::Text},
              {"USUARIO", T::Text},
              {"REFERENCIA", T::Text},
              {"TELEFONE_1", T::Integer},
              {"CHAMADAS", T::Integer},
              {"PONTO", T::Text},
              {"UF", T::Text}}),
        proc("PROC_CONSULTA_LOGRADOURO", {in("@ENDERECO")},
             {{"ID_LOGRADOURO", T::Integer},
              {"LOGRADOURO", T::Text},
              {"NOME_LOGRADOURO", T::Text},
              {"ENDERECO", T::Text},
              {"ID_BAIRRO", T::Integer},
              {"BAIRRO_INICIO", T::Text},
              {"BAIRRO_FIM", T::Text},
              {"REFERENCIA", T::Text},
              {"CIDADE", T::Text},
              {"UF", T::Text},
              {"CEP", T::Text},
              {"ANTIGA", T::Text},
              {"id_cidade", T::Integer}}),
        proc("PRC_MOTOQUEIRO_AUSENTE", {in("@turno", T::Integer)}, kCourierTable),
        proc("proc_cad_bairro", {required("@bairro", T::Text), in("@ponto")}, {}, Writes),
        proc("PROC_CAD_FUNCIONARIO",
             {required("@NOME", T::Text), in("@ENDERECO"), in("@BAIRRO"), in("@TELEFONE"), in("@CELULAR"),
              in("@EMAIL")},
             {}, Writes),
    };
}

// Lookups by radio or courier mostly take the key as nullable text, so they can be opened with
// nothing chosen. The procedures that write ask for integer keys instead and mark the essential
// ones required: a rental needs its radio, courier and operator.
QVector<ServerObject> radioAndFinanceProcedures() {
    // proc_radioDia and proc_radioNoite return the same row and differ only in name and parameter.
    // This local list lives until the function returns, which is long enough because proc() copies
    // it.
    const Columns partners = {{"radio", T::Text},
                              {"ParceiroDia", T::Text},
                              {"Parceironoite", T::Text},
                              {"id_parceria", T::Integer}};
    // The rental's key ties the writing calls together: pri_locacao returns ID_LOCACAO,
    // pri_devolucao requires it as @aIdLocacao, and pri_motoqueiro_movimento accepts it as
    // @PIntLocacao. In the last it may be null, so a movement on a courier's account need not
    // belong to a rental.
    return {
        proc("PRC_SEL_RADIO_DISPONIVEL", {in("@aRadio")}, {{"NR_SERIAL", T::Text}, {"Cd_Radio", T::Integer}}),
        proc("PRC_SALDO_MOTOQUEIRO", {in("@aSaldo")}, {{"Vl_Saldo", T::Money}}),
        proc("Proc_atualiza_limite_motoqueiro", {in("@aMotoqueiro")},
             {{"nr_matricula", T::Integer},
              {"vl_limite_debito", T::Money},
              {"vl_atualiza_limite_debito", T::Money},
              {"novo_limite", T::Money}}),
        proc("proc_Total_locacao_motoqueiro", {in("@aMoto")}, {{"total", T::Integer}}),
        proc("proc_Total_locacao_motoqueiro_mes", {in("@moto"), date("@DataI"), date("@dataF")},
             {{"total", T::Integer}}),
        proc("proc_radioDia", {in("@pDia")}, partners),
        proc("proc_radioNoite", {in("@pNoite")}, partners),
        proc("pri_locacao",
             {required("@aRadio", T::Integer), required("@aMatricula", T::Integer),
              required("@aUsuario", T::Integer), in("@aCategoria", T::Integer), in("@aPagamento", T::Money),
              in("@aValor", T::Money), in("@aStatus", T::Integer)},
             {{"ID_LOCACAO", T::Integer}}, Writes),
        proc("pri_devolucao",
             {required("@aIdLocacao", T::Integer), required("@aUsuario", T::Integer),
              in("@aVlpagamento", T::Money), in("@aIdstatusRadio", T::Integer)},
             {}, Writes),
        // One procedure for both spellings: the rental windows call it by statement, the separate
        // receipt by its own parameter names.
        proc("pri_motoqueiro_movimento",
             {required("@PIntMatricula", T::Integer), in("@PIntLocacao", T::Integer),
              required("@PBitCredito", T::Bool), required("@PDecMovimento", T::Money),
              required("@PSntTipoMovimento", T::Integer), required("@PIndUsuario", T::Integer)},
             {}, Writes),
        proc(
            "pri_movimento_Caixa",
            {required("@aidcaixa", T::Integer), required("@atipoLancamento", T::Integer),
             required("@aValor", T::Money), in("@aMatricula", T::Integer), required("@aUsuario", T::Integer)},
            {}, Writes),
        proc("proc_extrato_diaria", {in("@Moto", T::Integer), date("@DataInicio"), date("@DataFim")},
             {{"NR_MATRICULA", T::Integer},
              {"ID_MOVIMENTACAO", T::Integer},
              {"ID_TIPO_LANCAMENTO", T::Integer},
              {"DT_LANCAMENTO", T::DateTime},
              {"VL_LANCAMENTO", T::Money},
              {"ID_FUNCIONARIO", T::Integer}}),
    };
}

// Eight entries come from summary() and share its period and totals; the others have result rows
// of their own. build() raises all of the group to level 3 except PRC_PEDIDO_MOTO_PERIODO, which
// kAdministrative does not name.
QVector<ServerObject> reportProcedures() {
    // Joined as vectors because initializer lists cannot be added together. The listing has 10 + 4
    // = 14 columns, with the time as text in hora beside the full datacad.
    QVector<ResultColumn> periodListing =
        toColumns(kOrderListing) +
        toColumns(
            {{"OBS", T::Text}, {"hora", T::Text}, {"datacad", T::DateTime}, {"ID_MOTOQUEIRO", T::Text}});
    // Here 10 + 3 = 13 columns. The moment is called Data and there is no hora, so code written
    // for the period listing cannot read this one unchanged.
    QVector<ResultColumn> courierListing =
        toColumns(kOrderListing) +
        toColumns({{"Data", T::DateTime}, {"OBS", T::Text}, {"ID_MOTOQUEIRO", T::Text}});
    // proc() takes a brace list, not a vector, so the entry is made without columns and the joined
    // ones are assigned afterwards. Without that assignment the entry would declare no result at
    // all.
    ServerObject byPeriod = proc("proc_PEDIDO_PERIODO", {date("@dataInicial"), date("@Datafinal")}, {});
    byPeriod.columns = periodListing;
    // The courier comes before the two dates. All three may be null, so this listing passes
    // acceptsNulls() like the one above.
    ServerObject byCourier =
        proc("PRC_PEDIDO_MOTO_PERIODO", {in("@MOTO", T::Integer), date("@DATAINICIO"), date("@DATAFIM")}, {});
    byCourier.columns = courierListing;
    // proc_Conta_pedido_mes counts a year by month and proc_Conta_pedido a month by day. The
    // second takes the month first: March 2024 goes in as 3, 2024, the order in which
    // cdsRelPedidoMes writes :mes,:ano.
    return {
        summary("PROC_CHAMAS_BAIRRO", {{"BAIRRO", T::Text}}),
        summary("PRS_REL_MOTOQUEIRO", {{"NR_MATRICULA", T::Integer}, {"NM_MOTOQUEIRO", T::Text}}),
        summary("PRS_REL_LOGRADOURO",
                {{"LOGRADOURO", T::Text}, {"NOME_LOGRADOURO", T::Text}, {"BAIRRO", T::Text}}),
        summary("PRC_CORRIDA_SETOR", {{"SETOR", T::Text}, {"QT_BAIRROS", T::Integer}}),
        summary("PRS_REL_CATEGORIA_TELEFONE", {{"CATEGORIA_TELEFONE", T::Text}}),
        summary("PROC_RELTELEFONE_PUBLICO", {{"TELEFONE", T::Integer},
                                             {"NOME", T::Text},
                                             {"BAIRRO", T::Text},
                                             {"ULTIMO_PEDIDO", T::DateTime}}),
        summary("PRS_REL_CLIENTE_PEDIDO", {{"TELEFONE", T::Integer},
                                           {"NOME", T::Text},
                                           {"CATEGORIA_TELEFONE", T::Text},
                                           {"ULTIMO_PEDIDO", T::DateTime}}),
        summary("PROC_CHAMADAS_USUARIO", {{"ID_USUARIO", T::Integer}, {"USUARIO", T::Text}}),
        proc("Prc_Extrato_Motoqueiro", {date("@dataInicio"), date("@datafim")},
             {{"nr_matricula", T::Integer},
              {"locaçoes", T::Integer},
              {"Recebimentos", T::Money},
              {"Situacao", T::Text}}),
        proc("PRS_LOCACAO_TURNO", {date("@dataInicio"), date("@datafim")},
             {{"DATA", T::DateTime},
              {"TURNO", T::Text},
              {"QT_LOCACOES", T::Integer},
              {"QT_MOTOQUEIROS", T::Integer},
              {"VL_LOCACAO", T::Money},
              {"VL_PAGO", T::Money}}),
        proc("proc_Conta_pedido_mes", {in("@ano", T::Integer)},
             {{"mes", T::Integer}, {"total", T::Integer}, {"extenso", T::Text}, {"Meta", T::Text}}),
        proc("proc_Conta_pedido", {in("@mes", T::Integer), in("@ano", T::Integer)},
             {{"dia", T::Integer}, {"total", T::Integer}, {"status", T::Text}}),
        byPeriod,
        byCourier,
    };
}

// The back office's registries of couriers, their categories and radios.
QVector<ServerObject> backOfficeProcedures() {
    // A courier's number is required even when he is new, so it has to be known before
    // proc_cad_motoqueiro is called, and @aNovo tells joining from changing. A category works the
    // other way: its key may be null and comes back in Id_Categoria. A radio's number is required
    // in both cases too, so adding and changing are two procedures with the same parameters.
    return {
        proc("prs_proxima_matricula", {}, {{"Nr_Matricula", T::Integer}}),
        // A courier joining (@aNovo 1) or his registry changed (@aNovo 0).
        proc("proc_cad_motoqueiro",
             {required("@aNovo", T::Bool),         required("@aMatricula", T::Integer),
              required("@aNome", T::Text),         required("@aTurno", T::Integer),
              required("@aCategoria", T::Integer), required("@aLimiteDebito", T::Money),
              required("@aTelefone", T::Text),     in("@aCelular"),
              in("@aEndereco"),                    in("@aNumero"),
              in("@aComplemento"),                 in("@aBairro"),
              in("@aCep", T::Integer),             in("@aCidade"),
              in("@aUF"),                          required("@aCPF", T::Text),
              in("@aIdentidade"),                  in("@aOrgaoEmissor"),
              required("@aNascimento", T::DateTime), required("@aEstadoCivil", T::Integer),
              in("@aPai"),                         in("@aMae"),
              required("@aCNH", T::Text),          required("@aCategoriaCNH", T::Text),
              required("@aValidadeCNH", T::DateTime), in("@aColete"),
              in("@aEntrega", T::Bool),            in("@aModelo", T::Integer),
              in("@aCor", T::Integer),             in("@aConservacao", T::Integer),
              in("@aDocumentacao", T::Integer),    in("@aPlaca"),
              in("@aAno"),                         in("@aEmail"),
              in("@aObs"),                         required("@aUsuario", T::Integer)},
             {}, Writes),
        proc("proc_baixa_motoqueiro",
             {required("@aMatricula", T::Integer), required("@aDataSaida", T::DateTime),
              required("@aMotivo", T::Text)},
             {}, Writes),
        proc("proc_readmite_motoqueiro", {required("@aMatricula", T::Integer)}, {}, Writes),
        // No @aCategoria: a new category, under the next free key.
        proc("proc_cad_categoria_motoqueiro",
             {in("@aCategoria", T::Integer), required("@aDiaria", T::Text), required("@aValor", T::Money),
              in("@aAtualizaLimite", T::Money)},
             {{"Id_Categoria", T::Integer}}, Writes),
        proc("proc_cad_radio",
             {required("@aRadio", T::Integer), required("@aSerial", T::Text), in("@aModelo")}, {}, Writes),
        proc("proc_altera_radio",
             {required("@aRadio", T::Integer), required("@aSerial", T::Text), in("@aModelo")}, {}, Writes),
        proc("proc_status_radio", {required("@aRadio", T::Integer), required("@aStatus", T::Integer)}, {},
             Writes),
        proc("proc_baixa_radio", {required("@aRadio", T::Integer)}, {}, Writes),
    };
}

// The operators, kept by name (case aside, as the login finds them); @aSenha is the verifier the
// client made, never the password. @aOperador: the operator doing it, none from the console.
QVector<ServerObject> operatorProcedures() {
    // The operator being changed is given by name, as text, whereas @aOperador is an integer key.
    // Verifier, access level and active flag each have their own procedure, so changing a level
    // does not ask for a verifier. All four write, return no rows and are raised to level 3 by
    // build().
    return {
        proc("proc_cad_usuario",
             {required("@aUsuario", T::Text), required("@aSenha", T::Text), required("@aAcesso", T::Integer)}, {},
             Writes),
        proc("proc_senha_usuario", {required("@aUsuario", T::Text), required("@aSenha", T::Text)}, {}, Writes),
        proc("proc_nivel_usuario", {required("@aUsuario", T::Text), required("@aAcesso", T::Integer)}, {},
             Writes),
        proc("proc_ativa_usuario",
             {required("@aUsuario", T::Text), required("@aAtivo", T::Bool), in("@aOperador", T::Integer)}, {},
             Writes),
    };
}

// The back office's fare table: fare categories, routes and raises of the fares.
QVector<ServerObject> fareProcedures() {
    // One row holds a category's fares before and after the raise: VALORDIA beside NOVO_VALORDIA,
    // VALORNOITE beside NOVO_VALORNOITE.
    const Columns previa = {{"id_categoria_valor", T::Integer}, {"DESCRICAO", T::Text},
                            {"VALORDIA", T::Money},            {"VALORNOITE", T::Money},
                            {"NOVO_VALORDIA", T::Money},       {"NOVO_VALORNOITE", T::Money}};
    // The preview and the raise both take a category and a percentage, but only the preview allows
    // a null percentage, so its dataset can be open before one is typed. The raise also requires a
    // date. The percentage goes in as Money and comes back as Float in prs_reajustes_agendados.
    // proc_aplica_reajustes_agendados is the one entry of this group not named in kAdministrative,
    // as the seats call it themselves.
    return {
        // No @aCategoria: a new category, under the next free key.
        proc("proc_cad_categoria_valor",
             {in("@aCategoria", T::Integer), required("@aDescricao", T::Text), required("@aValorDia", T::Money),
              in("@aValorNoite", T::Money)},
             {{"id_categoria_valor", T::Integer}}, Writes),
        proc("proc_exclui_categoria_valor", {required("@aCategoria", T::Integer)}, {}, Writes),
        // No @aTrajeto: a new route. No @aCategoria is refused in the server's words.
        proc("proc_cad_trajeto",
             {in("@aTrajeto", T::Integer), required("@aOrigem", T::Integer), required("@aDestino", T::Integer),
              in("@aCategoria", T::Integer)},
             {{"id_trajeto", T::Integer}}, Writes),
        proc("proc_exclui_trajeto", {required("@aTrajeto", T::Integer)}, {}, Writes),
        // No @aCategoria: every category.
        // No @aPercentual: nothing to preview yet (no rows).
        proc("prs_previa_reajuste_valor", {in("@aCategoria", T::Integer), in("@aPercentual", T::Money)},
             previa),
        proc("proc_reajuste_valor",
             {in("@aCategoria", T::Integer), required("@aPercentual", T::Money), required("@aData", T::DateTime)},
             {{"QT_CATEGORIAS", T::Integer}}, Writes),
        // A raise dated ahead, kept until its day; @aOperador: who schedules it, none from the console.
        proc("proc_agenda_reajuste_valor",
             {in("@aCategoria", T::Integer), required("@aPercentual", T::Money), required("@aData", T::DateTime),
              in("@aOperador", T::Integer)},
             {{"ID_REAJUSTE", T::Integer}}, Writes),
        proc("proc_cancela_reajuste_agendado", {required("@aReajuste", T::Integer), in("@aOperador", T::Integer)},
             {}, Writes),
        // Every raise whose day has come, applied once in the order of their days; the seats call it
        // as they start and when the day changes. How many were applied.
        proc("proc_aplica_reajustes_agendados", {in("@aOperador", T::Integer)}, {{"QT_REAJUSTES", T::Integer}},
             Writes),
        // The raises still waiting for their day (CATEGORIA "TODAS" for every category).
        proc("prs_reajustes_agendados", {},
             {{"ID_REAJUSTE", T::Integer},
              {"DT_VIGENCIA", T::DateTime},
              {"CATEGORIA", T::Text},
              {"PERCENTUAL", T::Float},
              {"AGENDADO_POR", T::Text},
              {"DT_AGENDAMENTO", T::DateTime}}),
    };
}

// The back office's registries of streets, their old names, cities and telephone categories.
QVector<ServerObject> streetRegistryProcedures() {
    // The procedures that save a row take its key as nullable and return the key as their only
    // column, so the caller learns the number of a new row. Those that delete require the key. An
    // old name requires its street's key, so a new street has to be saved first and its returned
    // ID_LOGRADOURO passed on. @aBairro is a key, while @aBairroFim is text.
    return {
        // No @aLogradouro: a new street, under the next free key.
        proc("proc_cad_logradouro",
             {in("@aLogradouro", T::Integer), required("@aTipo", T::Text), required("@aNome", T::Text),
              required("@aBairro", T::Integer), in("@aBairroFim"), in("@aReferencia"),
              required("@aCidade", T::Integer), in("@aCep")},
             {{"ID_LOGRADOURO", T::Integer}}, Writes),
        proc("proc_exclui_logradouro", {required("@aLogradouro", T::Integer)}, {}, Writes),
        // No @aRuaAntiga: a new old name of the street.
        proc("proc_cad_rua_antiga",
             {in("@aRuaAntiga", T::Integer), required("@aLogradouro", T::Integer),
              required("@aAntiga", T::Text), in("@aSetor")},
             {{"ID_RUA_ANTIGA", T::Integer}}, Writes),
        proc("proc_exclui_rua_antiga", {required("@aRuaAntiga", T::Integer)}, {}, Writes),
        proc("proc_cad_cidade",
             {in("@aCidade", T::Integer), required("@aNome", T::Text), required("@aUF", T::Text)},
             {{"id_cidade", T::Integer}}, Writes),
        proc("proc_cad_categoria_telefone", {in("@aCategoria", T::Integer), required("@aNome", T::Text)},
             {{"id_categoria", T::Integer}}, Writes),
    };
}

// The back office's kinds of cash entry and vehicle lists (@aLista: MODELO, COR, CONSERVACAO or
// DOCUMENTACAO). No @aTipo or @aItem: a new row, under the next free key.
QVector<ServerObject> listProcedures() {
    // One pair of procedures serves all four vehicle lists. A key counts only within its own list,
    // item 3 of COR being a different row from item 3 of MODELO, so @aLista is required in both.
    // The result is called id_item whatever the list, the name the cdsCadVeiculo datasets also
    // give their keys.
    return {
        proc("proc_cad_tipo_lancamento",
             {in("@aTipo", T::Integer), required("@aNome", T::Text), required("@aReceita", T::Bool)},
             {{"id_tipo_lancamento", T::Integer}}, Writes),
        proc("proc_exclui_tipo_lancamento", {required("@aTipo", T::Integer)}, {}, Writes),
        proc("proc_cad_veiculo_lista",
             {required("@aLista", T::Text), in("@aItem", T::Integer), required("@aNome", T::Text)},
             {{"id_item", T::Integer}}, Writes),
        proc("proc_exclui_veiculo_lista", {required("@aLista", T::Text), required("@aItem", T::Integer)}, {},
             Writes),
    };
}

// Rides booked ahead: each ride of a booking is a row of its own (ID_AGENDA), those of one
// repetition share ID_SERIE. @aRepeticao 0 once, 1 every day, 2 weekdays, 3 the days of @aDias
// (Monday 1, Tuesday 2, ... Sunday 64), each until @aAte. @aAgenda given: that one ride changed.
QVector<ServerObject> agendaProcedures() {
    // With @aRepeticao 3 and @aDias 5, rides fall on Mondays (1) and Wednesdays (4). From a Monday
    // to the Sunday thirteen days later that makes four, the figure for QT_CORRIDAS. Booking
    // returns the ID_SERIE they share, but dispatching and cancelling start from the ID_AGENDA of
    // one ride, which prs_agenda lists. build() raises none of this group to level 3.
    return {
        proc("proc_cad_agenda",
             {in("@aAgenda", T::Integer), required("@aData", T::DateTime), in("@aRepeticao", T::Integer),
              in("@aDias", T::Integer), in("@aAte", T::DateTime), required("@aTelefone", T::Integer),
              required("@aSolicitante", T::Text), in("@aLogradouro", T::Integer), in("@aNumero"),
              in("@aComplemento"), in("@aAntiga"), in("@aDestino", T::Integer), in("@aTrajeto", T::Integer),
              required("@aValor", T::Money), in("@aMotoqueiro", T::Integer), in("@aObs"),
              required("@aUsuario", T::Integer)},
             {{"ID_SERIE", T::Integer}, {"QT_CORRIDAS", T::Integer}}, Writes),
        // @aSeguintes 1: the waiting rides of the same repetition after this one as well.
        proc(
            "proc_cancela_agenda",
            {required("@aAgenda", T::Integer), required("@aUsuario", T::Integer), in("@aSeguintes", T::Bool)},
            {{"QT_CORRIDAS", T::Integer}}, Writes),
        // The rides booked from the first moment to the last, with their state as of now:
        // AGUARDANDO, DESPACHADA, PERDIDA (its time passed) or CANCELADA; QT_SEGUINTES: the rides of the
        // same repetition after it that still wait.
        proc("prs_agenda", {date("@DataInicio"), date("@DataFim")},
             {{"ID_AGENDA", T::Integer},
              {"ID_SERIE", T::Integer},
              {"DT_CORRIDA", T::DateTime},
              {"TELEFONE", T::Integer},
              {"NOME", T::Text},
              {"SOLICITANTE", T::Text},
              {"ID_LOGRADOURO", T::Integer},
              {"LOGRADOURO", T::Text},
              {"NUMERO", T::Text},
              {"COMPLEMENTO", T::Text},
              {"ANTIGA", T::Text},
              {"ID_DESTINO", T::Integer},
              {"DESTINO", T::Text},
              {"ID_TRAJETO", T::Integer},
              {"TRAJETO", T::Text},
              {"VALOR", T::Money},
              {"ID_MOTOQUEIRO", T::Integer},
              {"OBS", T::Text},
              {"SITUACAO", T::Text},
              {"ID_PEDIDO", T::Integer},
              {"USUARIO", T::Text},
              {"QT_SEGUINTES", T::Integer}}),
        // The ride taken by this seat: its order written and linked in one go, refused when another
        // seat dispatched it first or it was cancelled.
        proc("proc_despacha_agenda",
             {required("@aAgenda", T::Integer), required("@aTelefone", T::Integer),
              required("@aSolicitante", T::Text), in("@aLogradouro", T::Integer), in("@aNumero"),
              in("@aComplemento"), in("@aAntiga"), in("@aBairro", T::Integer), in("@aDestino", T::Integer),
              in("@aTrajeto", T::Integer), required("@aValor", T::Money), in("@aMotoqueiro", T::Integer),
              in("@aCategoria", T::Integer), required("@aUsuario", T::Integer), in("@aObs")},
             {{"ID_PEDIDO", T::Integer}}, Writes),
    };
}

// An order cancelled (@aMotivo one of CLIENTE DESISTIU, MOTO NÃO CHEGOU, PEDIDO DUPLICADO or
// OUTRO, the last with @aObs) or its destination, route and fare corrected, stamped with the
// operator; and the period's cancelled orders, which the statistics leave out of their counts.
QVector<ServerObject> orderChangeProcedures() {
    // A correction requires destination, route and fare together, so whoever changes only the fare
    // still has to send the other two. @aObs is declared nullable because only one of the reasons
    // needs it. The correction and the list of cancelled orders are raised to level 3 by build(),
    // whereas proc_cancela_pedido keeps its level.
    return {
        proc("proc_cancela_pedido",
             {required("@aPedido", T::Integer), required("@aMotivo", T::Text), in("@aObs"),
              required("@aUsuario", T::Integer)},
             {}, Writes),
        proc("proc_corrige_pedido",
             {required("@aPedido", T::Integer), required("@aDestino", T::Integer), required("@aTrajeto", T::Integer),
              required("@aValor", T::Money), required("@aUsuario", T::Integer)},
             {}, Writes),
        proc("PRS_REL_PEDIDO_CANCELADO", {date("@DataInicio"), date("@DataFim")},
             {{"ID_PEDIDO", T::Integer},
              {"Data", T::DateTime},
              {"TELEFONE", T::Integer},
              {"ID_MOTOQUEIRO", T::Text},
              {"VALOR", T::Money},
              {"MOTIVO", T::Text},
              {"OBSERVACAO", T::Text},
              {"USUARIO", T::Text},
              {"DT_CANCELAMENTO", T::DateTime}}),
    };
}

// The changes to orders and money that the server records and no operator can edit, one order's
// at a time, oldest first (the level-3 window "Histórico").
QVector<ServerObject> historyProcedures() {
    // The order may be null, so the dataset can be opened with none chosen. The entry is left at
    // Reads: the history is only fetched through it.
    return {
        proc("proc_historico_pedido", {in("@aPedido", T::Integer)},
             {{"Dt_Historico", T::DateTime},
              {"Usuario", T::Text},
              {"Ds_Acao", T::Text},
              {"Nr_Matricula", T::Integer},
              {"Vl_Valor", T::Money},
              {"Ds_Detalhe", T::Text}}),
    };
}

// What only the level-3 windows call: a server with operators' own logins lets no level-1 role
// run it. The rest are the level-1 windows' (some reports are opened once at start-up, by every
// level, and stay there).
const char* const kAdministrative[] = {
    "proc_PEDIDO_PERIODO", "proc_consulta_Pedido", "proc_Conta_pedido_mes", "proc_Conta_pedido",
    "PROC_CHAMAS_BAIRRO", "PRS_REL_MOTOQUEIRO", "PRS_REL_LOGRADOURO", "PRC_CORRIDA_SETOR",
    "PRS_REL_CATEGORIA_TELEFONE", "PROC_RELTELEFONE_PUBLICO", "PRS_REL_CLIENTE_PEDIDO", "PROC_CHAMADAS_USUARIO",
    "Prc_Extrato_Motoqueiro", "PRS_LOCACAO_TURNO", "proc_cad_bairro", "PROC_CAD_FUNCIONARIO",
    "prs_proxima_matricula", "proc_cad_motoqueiro", "proc_baixa_motoqueiro", "proc_cad_categoria_motoqueiro",
    "proc_cad_radio", "proc_status_radio", "proc_baixa_radio", "proc_cad_usuario", "proc_senha_usuario",
    "proc_nivel_usuario", "proc_ativa_usuario", "proc_cad_categoria_valor", "proc_exclui_categoria_valor",
    "proc_cad_trajeto", "prs_previa_reajuste_valor", "proc_reajuste_valor", "proc_cad_logradouro",
    "proc_exclui_logradouro", "proc_cad_rua_antiga", "proc_exclui_rua_antiga", "proc_cad_cidade",
    "proc_cad_categoria_telefone", "proc_cad_tipo_lancamento", "proc_exclui_tipo_lancamento",
    "proc_cad_veiculo_lista", "proc_exclui_veiculo_lista", "proc_historico_pedido", "proc_readmite_motoqueiro",
    "proc_altera_radio", "proc_exclui_trajeto", "proc_corrige_pedido", "PRS_REL_PEDIDO_CANCELADO",
    "proc_agenda_reajuste_valor", "proc_cancela_reajuste_agendado", "prs_reajustes_agendados",
};

// Levels are set after the groups are joined, so who may run what is decided in the one list
// kAdministrative and not at each entry.
QVector<ServerObject> build() {
    // The order of the groups becomes the order of the catalogue. Lookup by name does not depend
    // on it, unless two names were equal apart from case: the index would then keep the later one.
    QVector<ServerObject> all = views() + startupProcedures() + dispatchAndRegistryProcedures() +
                                radioAndFinanceProcedures() + reportProcedures() + backOfficeProcedures() +
                                operatorProcedures() + fareProcedures() + streetRegistryProcedures() +
                                listProcedures() + historyProcedures() + agendaProcedures() +
                                orderChangeProcedures();
    // Whole names are compared, case aside, so proc_Conta_pedido does not also match
    // proc_Conta_pedido_mes. The entry is taken by reference because the level is written into the
    // vector itself. A name that matches nothing is passed over silently, so a procedure that is
    // renamed must be renamed in kAdministrative too, or it keeps its initial level.
    for (const char* name : kAdministrative)
        for (ServerObject& o : all)
            if (o.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) o.level = 3;
    return all;
}

}  // namespace

// Tells whether the object can be called with all its parameters null, as happens when a dataset
// is opened before its values are known. PRS_MOTOQUEIRO_TURNO qualifies; proc_cad_bairro does not,
// because of @bairro, although its @ponto may be null.
bool ServerObject::acceptsNulls() const {
    for (const CatalogueParam& p : params)
        if (!p.nullable) return false;
    // Reached with no parameters as well, so views and procedures such as proc_radio_Ausente count
    // as accepting nulls.
    return true;
}

// Gives access to the one shared catalogue. The reference, and pointers to its entries, stay valid
// until the program's static objects are destroyed.
const QVector<ServerObject>& catalogue() {
    // Built on the first call only; the language makes this initialisation happen once even if
    // several threads arrive together. Being const, the vector is never detached or resized
    // afterwards, and the pointers kept by findServerObject() rely on that.
    static const QVector<ServerObject> objects = build();
    return objects;
}

// Finds an entry by its name in whatever case: "PROC_CAD_RADIO" and "proc_cad_radio" give the same
// one. The pointer belongs to the catalogue and must not be deleted.
const ServerObject* findServerObject(const QString& name) {
    // The index is built on the first lookup, and that in turn builds the catalogue if nothing has
    // asked for it yet. Later calls cost one hash lookup instead of a walk through every entry.
    static const QHash<QString, const ServerObject*> byUpperName = [] {
        QHash<QString, const ServerObject*> index;
        // Keys are stored in upper case and the lookup below converts its argument the same way;
        // the two have to agree. The loop variable must remain a reference, since the address of a
        // copy would be useless after the loop.
        for (const ServerObject& o : catalogue()) index.insert(o.name.toUpper(), &o);
        return index;
    }();
    // An unknown name gives a null pointer, so callers have to test the result before using it.
    return byUpperName.value(name.toUpper(), nullptr);
}

}  // namespace db
