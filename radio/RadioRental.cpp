/*
 * Looks up couriers and radios for radio rentals, posts a payment to the cash ledger and checks
 * the debt limit. The lookups run on datasets and queries owned by shared data modules, so each
 * call replaces the rows an earlier call left there; results are copied into plain structs before
 * returning. An input that is too short or finds nothing mostly yields a default-filled struct,
 * while the two availability checks throw AppError. The locacao functions are pure arithmetic and
 * touch no dataset.
 */
#include "radio/RadioRental.h"

#include "data/Clock.h"
#include "data/DataSet.h"
#include "data/DateTexts.h"
#include "data/Errors.h"
#include "data/Regional.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMMOTOQUEIRO.h"
#include "data/modules/UDmLocacao.h"
#include "ui/Messages.h"

namespace {

// Closes, binds and opens again: every lookup sees the server as it is now.
CommandDataSet& requery(CommandDataSet* ds, const QVariant& value) {
    ds->close();
    // Bound by position, so this suits only datasets whose single varying parameter comes first;
    // the month total binds by name instead.
    ds->setParam(0, value);
    ds->open();
    return *ds;
}

}  // namespace

TMotoqueiro BuscaMotoqueiro(const QString& matricula) {
    TMotoqueiro m;
    // Under four characters no query runs and no message appears, so a half-typed number is
    // quietly ignored.
    if (matricula.size() < 4) return m;
    FreeQuery& q = *TDMBUSCA::get().QryConsultaMotoqueiro;
    q.close();
    q.setSql(
        QStringLiteral("select * from VW_CAD_MOTOQUEIRO where matricula= :pMATRICULA and dt_saida is null "));
    q.setParam(QStringLiteral("pMATRICULA"), matricula);
    q.open();
    if (q.isEmpty()) {
        ui::messages().information(
            QStringLiteral("Motoqueiro não localizado,verifique o numero da matricula !"));
        // After the message the caller still gets a default-filled struct, not an exception, and
        // has to look at the fields to tell.
        return m;
    }
    m.Nome = q.text(QStringLiteral("nome"));
    m.Diaria = q.text(QStringLiteral("Diaria"));
    m.ValorCategoria = q.money(QStringLiteral("Vl_Categoria"));
    m.LimiteDebito = q.money(QStringLiteral("LIMITE_DEBITO"));
    return m;
}

TDevolucaoRadio BuscaDevolucaoRadio(const QString& matricula) {
    TDevolucaoRadio d;
    CommandDataSet& ds = requery(TDmLocacao::get().cdsConsultaDevolucao, matricula);
    if (ds.isEmpty()) return d;
    d.NmMotoqueiro = ds.text(QStringLiteral("nm_motoqueiro"));
    d.CdRadio = ds.text(QStringLiteral("cd_radio"));
    d.NrSerial = ds.text(QStringLiteral("NR_SERIAL"));
    d.CategoriaDiaria = ds.text(QStringLiteral("Categoria_diaria"));
    d.LimiteDebito = ds.money(QStringLiteral("vl_limite_debito"));
    d.ValorLocacao = ds.money(QStringLiteral("valor_locacao"));
    d.IdLocacao = ds.integer(QStringLiteral("id_locacao"));
    return d;
}

// Passes silently when no rental row comes back; a single row is enough to throw.
void ChecaMotoqueiroSemRadio(const QString& matricula) {
    if (matricula.size() < 4) return;
    // Bound as an integer: a text that is not a number stops here with the conversion message.
    if (requery(TDmLocacao::get().cdsMotoqueirocomRadio, matricula).recordCount() > 0)
        throw AppError(QStringLiteral("Motoqueiro já tem Rádio locado "));
}

// The reverse of the courier check: here an empty result is the refusal, and a row means the radio
// can be rented.
TRadio ChecaRadioDisponivel(const QString& radio) {
    TRadio r;
    if (radio.size() < 3) return r;
    CommandDataSet& ds = requery(TDmLocacao::get().cdsRadioDisponivel, radio);
    if (ds.isEmpty()) throw AppError(QStringLiteral("O Rádio selecionado não esta disponivel "));
    r.NrSerial = ds.text(QStringLiteral("NR_SERIAL"));
    return r;
}

TMotoqueiro BuscaSaldoMotoqueiro(const QString& matricula) {
    TMotoqueiro m;
    if (matricula.size() < 4) return m;
    CommandDataSet& ds = requery(TDmLocacao::get().cdsSaldoMotoqueiro, matricula);
    if (ds.isEmpty()) return m;
    m.SaldoAtual = ds.money(QStringLiteral("Vl_Saldo"));
    // With no payment or rental counted yet, the new balance starts equal to the current one.
    m.NovoSaldo = m.SaldoAtual;
    return m;
}

TProximoLimite BuscaProximoLimite(const QString& matricula) {
    TProximoLimite p;
    if (matricula.size() < 4) return p;
    CommandDataSet& ds = requery(TDmLocacao::get().CdsProximoLimiteMotoqueiro, matricula);
    if (!ds.isEmpty()) p.NovoLimite = ds.money(QStringLiteral("novo_limite"));
    return p;
}

TTotalLocacoes BuscaTotalLocacoesMes(const QString& matricula) {
    TTotalLocacoes t;
    const QDate today = appclock::today();
    CommandDataSet& ds = *TDmLocacao::get().cdsTotalLocacaoMes;
    ds.close();
    ds.setParam(QStringLiteral("moto"), matricula);
    // On 15 March the period runs from 1 March 00:00:00 to 15 March 23:59:59, both ends bound as
    // year/day/month texts.
    ds.setParam(QStringLiteral("DataI"), datetexts::dayStart(QDate(today.year(), today.month(), 1)));
    ds.setParam(QStringLiteral("dataF"), datetexts::dayEnd(today));
    ds.open();
    if (!ds.isEmpty()) t.TotalMes = ds.text(QStringLiteral("total"));
    return t;
}

// Fills TotalGeral only; TotalMes comes from the monthly lookup, so a caller showing both must
// keep two results.
TTotalLocacoes BuscaTotalLocacoesGerais(const QString& matricula) {
    TTotalLocacoes t;
    if (matricula.size() < 4) return t;
    CommandDataSet& ds = requery(TDmLocacao::get().cdsTotalLocacoesGerais, matricula);
    if (!ds.isEmpty()) t.TotalGeral = ds.text(QStringLiteral("total"));
    return t;
}

// "Last" means the highest id_locacao, not the latest date. No rental, or one with a null date,
// leaves UltimaLocacao at its default.
TMotoqueiro BuscaUltimaLocacao(const QString& matricula) {
    TMotoqueiro m;
    FreeQuery& q = *TDMMOTOQUEIRO::get().qryUltimalocacao;
    q.close();
    q.setSql(QStringLiteral(
        "select top 1 * from tb_locacao_radio where nr_matricula =:aMotoqueiro order by id_locacao desc "));
    q.setParam(QStringLiteral("aMotoqueiro"), matricula);
    q.open();
    if (q.isEmpty() || q.isNull(QStringLiteral("dt_locacao"))) return m;
    const QVariant at = q.value(QStringLiteral("dt_locacao"));
    // A value that did not arrive as a date-time is passed on as its own text, unformatted.
    m.UltimaLocacao =
        at.typeId() == QMetaType::QDateTime ? regional::dateTimeText(at.toDateTime()) : at.toString();
    return m;
}

QStringList ListaRadiosLocados() {
    CommandDataSet& ds = *TDMBUSCA::get().cdsRelRadioLocado;
    ds.open();  // an open dataset is read as it stands
    QStringList list;
    // The loop moves the shared dataset's own cursor and leaves it past the last row.
    for (ds.first(); !ds.eof(); ds.next()) list << ds.text(QStringLiteral("radiomoto"));
    return list;
}

// Checks neither balance nor limit; a failure of the procedure is not caught here.
void LancaCaixa(int matricula, Money pagamento, int usuario) {
    FreeQuery& caixa = *TDmLocacao::get().qrylancaCaixa;
    caixa.setSql(
        QStringLiteral("exec pri_movimento_Caixa :aidcaixa,:atipoLancamento,:aValor ,:aMatricula,:aUsuario"));
    // The names set here differ in case from the markers (aIdCaixa for :aidcaixa), so binding
    // relies on a lookup that ignores case.
    caixa.setParam(QStringLiteral("aIdCaixa"), 15);
    caixa.setParam(QStringLiteral("aTipolancamento"), 1);
    caixa.setParam(QStringLiteral("aValor"), QVariant::fromValue(pagamento));
    caixa.setParam(QStringLiteral("aMatricula"), matricula);
    caixa.setParam(QStringLiteral("aUsuario"), usuario);
    caixa.execute();
}

namespace locacao {

// Holds UTF-8 bytes, hence fromUtf8 where it is thrown; a Latin-1 reading would garble the
// accents.
const char* const kLimiteInsuficiente = "Limite do motoqueiro insuficiente para uma nova locação !";

// A negative balance is debt: -50 with a payment of 20 and a rental of 30 gives -60.
Money novoSaldo(Money saldoAtual, Money pagamento, Money valorLocacao) {
    return saldoAtual + pagamento - valorLocacao;
}

void checaLimite(Money novoSaldo, Money limiteDebito) {
    // Debt equal to the limit still passes: with a limit of 60, a balance of -60 is accepted and
    // -60.01 throws.
    if (-novoSaldo > limiteDebito) throw AppError(QString::fromUtf8(kLimiteInsuficiente));
}

}  // namespace locacao
