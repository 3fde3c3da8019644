#pragma once
// What the rental and the return windows share: the lookups and checks of a rental, the records
// they return and the money rules applied around them. Every lookup takes the number as typed,
// queries afresh and returns its record by value; empty (texts empty, amounts zero) when it finds
// nothing or when the text is too short to look for.
#include <QString>
#include <QStringList>

#include "data/Money.h"

// A courier's rental figures.
struct TMotoqueiro {
    QString Nome;
    Money LimiteDebito;    // the largest debt allowed after a rental
    QString Diaria;        // the courier's daily category
    Money ValorCategoria;  // price of one rental of that category
    QString UltimaLocacao;
    Money SaldoAtual;  // below zero is a debt
    Money NovoSaldo;
};

struct TTotalLocacoes {
    QString TotalGeral;
    QString TotalMes;
};

struct TRadio {
    QString NrSerial;
};

struct TProximoLimite {
    Money NovoLimite;
};

// A courier's open rental.
struct TDevolucaoRadio {
    QString NmMotoqueiro;
    QString CdRadio;
    QString NrSerial;
    QString CategoriaDiaria;
    Money LimiteDebito;
    Money ValorLocacao;
    int IdLocacao = 0;
};

// Below four characters these do nothing. An unknown or departed courier: BuscaMotoqueiro says so
// in an information box and returns the empty record.
TMotoqueiro BuscaMotoqueiro(const QString& matricula);
TMotoqueiro BuscaSaldoMotoqueiro(const QString& matricula);
TProximoLimite BuscaProximoLimite(const QString& matricula);
TTotalLocacoes BuscaTotalLocacoesGerais(const QString& matricula);
// Raises "Motoqueiro já tem Rádio locado " when the courier holds a radio.
void ChecaMotoqueiroSemRadio(const QString& matricula);

// These run for a text of any length.
TDevolucaoRadio BuscaDevolucaoRadio(const QString& matricula);
TTotalLocacoes BuscaTotalLocacoesMes(const QString& matricula);  // from the 1st of this month to today
TMotoqueiro BuscaUltimaLocacao(const QString& matricula);

// Below three characters does nothing; raises "O Rádio selecionado não esta disponivel " for a
// radio the server does not report free.
TRadio ChecaRadioDisponivel(const QString& radio);

// The radios on rent, one display text each, as the shared list last read them.
QStringList ListaRadiosLocados();

// Books a courier's payment into the cash book (cash 15, entry type 1), inside the caller's
// transaction.
void LancaCaixa(int matricula, Money pagamento, int usuario);

// Money rules of a rental, exact to the cent.
namespace locacao {

extern const char* const kLimiteInsuficiente;

// The balance after a rental: current balance + amount paid now - price.
Money novoSaldo(Money saldoAtual, Money pagamento, Money valorLocacao);
// A debt after the rental equal to the limit passes; one cent more raises kLimiteInsuficiente.
void checaLimite(Money novoSaldo, Money limiteDebito);

}  // namespace locacao
