#pragma once
// Radio rental lookups and the bookkeeping statements of rentals, returns and receipts.
#include <QObject>

#include "data/DataSet.h"
#include "data/modules/LiveInstance.h"

class TDmLocacao : public QObject, public LiveInstance<TDmLocacao> {
    Q_OBJECT
  public:
    explicit TDmLocacao(QObject* parent = nullptr);

    CommandDataSet* cdsConsultaDevolucao = nullptr;        // :aMatricula text
    CommandDataSet* cdsMotoqueirocomRadio = nullptr;       // :Motoqueiro integer
    CommandDataSet* cdsSaldoMotoqueiro = nullptr;          // :aSaldo text
    CommandDataSet* CdsProximoLimiteMotoqueiro = nullptr;  // :aMotoqueiro text
    CommandDataSet* cdsTotalLocacaoMes = nullptr;          // :moto, :DataI, :dataF text
    CommandDataSet* cdsTotalLocacoesGerais = nullptr;      // :aMoto text
    CommandDataSet* cdsRadioDisponivel = nullptr;          // :aRadio text
    CommandDataSet* cdsListaRadioLocado = nullptr;         // read once at start-up

    // Statements set by the windows before each use.
    FreeQuery* qryIdLocacao = nullptr;
    FreeQuery* qryMovMotoqueiro = nullptr;
    FreeQuery* qrylancaCaixa = nullptr;
    FreeQuery* QryLancaDevoluca = nullptr;

    // A courier's account movement, by the procedure's own parameters:
    // @PIntMatricula, @PIntLocacao, @PBitCredito, @PDecMovimento, @PSntTipoMovimento, @PIndUsuario.
    ProcedureCall* Pri_mov_motoqueiro = nullptr;
};
