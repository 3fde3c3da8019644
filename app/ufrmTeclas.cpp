/*
 * Holds the help text for the switchboard's keys and shows it in a dialog as a two-column grid,
 * key beside effect. The constructor copies the table into the grid once, one row per entry in
 * table order. The text is display only: no key is bound here, so a shortcut that changes
 * elsewhere needs its entry edited by hand.
 */
#include "app/ufrmTeclas.h"

#include <QHeaderView>
#include <QPushButton>

#include "ui/GridColumns.h"
#include "ui_ufrmTeclas.h"

const QVector<CallKey>& callKeys() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QVector<CallKey> keys{
        {"F1", "Esta lista de teclas."},
        {"0 a 9 (Telefone)",
         "O número de quem liga: 8 dígitos, ou 9 para um celular (começa com 9). Cliente cadastrado "
         "aparece assim que o número é achado; número novo completo abre o cadastro."},
        {"F5",
         "Repete o pedido escolhido na grade (o mais novo, se nenhum foi escolhido): solicitante, "
         "endereço, destino, trajeto e valores de hoje; o cursor vai para Moto. Cliente sem pedido: "
         "o endereço do próprio cliente, e o cursor vai para Destino."},
        {"↑ ↓ (em Solicitante)", "Escolhe na grade outro pedido para repetir."},
        {"F6",
         "Vai à lista de corridas agendadas a despachar; Enter leva a escolhida ao painel, e Registra a "
         "despacha."},
        {"Enter", "Próximo campo; num botão, aperta o botão; numa pergunta, Sim."},
        {"Tab", "Próximo campo."},
        {"Alt+R", "Registra o pedido (de qualquer campo do painel)."},
        {"Alt+C", "Cancela o atendimento (com o painel aberto; sem ele, o menu Cadastro)."},
        {"Alt+L", "Limpar."},
        {"Alt+A", "Alterar o cadastro do cliente."},
        {"Alt+letra sublinhada",
         "Vai ao campo daquela letra. Os botões e campos da tela valem mais que o menu: Alt+D vai a "
         "Destino, Alt+N a Nº, Alt+O a OBS, Alt+V a Valor dia, Alt+M a Moto."},
        {"F10", "Abre o menu (as setas passam de um menu a outro)."},
        {"F2", "Corridas dia."},
        {"F8 (em Corridas dia e na consulta por data)",
         "Cancela o pedido escolhido, com o motivo; o pedido fica na lista, marcado como cancelado, e sai "
         "do extrato, das estatísticas e do F5."},
        {"F11", "Tabela de trajetos."},
        {"Ctrl+L, Ctrl+R, Ctrl+D", "Locar rádio, Receber, Devolver rádio."},
        {"Esc",
         "Fecha a janela aberta por cima (rádio, consultas, esta lista); em \"Fechar pedido ?\", volta ao "
         "painel sem registrar nada."},
    };
    return keys;
}

TfrmTeclas::TfrmTeclas(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmTeclas>()) {
    ui->setupUi(this);
    const QVector<CallKey>& keys = callKeys();
    // The rows must exist before the loop: QTableWidget does not take an item set outside its
    // current row count.
    ui->grdTeclas->setRowCount(int(keys.size()));
    for (int row = 0; row < keys.size(); ++row) {
        // The grid takes ownership of each item, so nothing here deletes them.
        ui->grdTeclas->setItem(row, 0, new QTableWidgetItem(keys[row].keys));
        ui->grdTeclas->setItem(row, 1, new QTableWidgetItem(keys[row].does));
    }
    ui::fitGridColumns(ui->grdTeclas);
    // Row heights follow their contents, so a description that wraps over several lines is not cut
    // at the default height.
    ui->grdTeclas->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(ui->btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here, where ui_ufrmTeclas.h makes Ui::TfrmTeclas complete; the unique_ptr could not
// delete the type that the header only forward-declares.
TfrmTeclas::~TfrmTeclas() = default;
