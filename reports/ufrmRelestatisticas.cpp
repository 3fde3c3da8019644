/*
 * Runs one statistics summary at a time over a chosen period and shows it in a single shared grid.
 * The constructor pairs each summary's radio button with a dataset of the shared report data
 * module, which the dialog borrows and does not own. A click on a period preset only moves the
 * start date. The query button finds the checked summary, points dsConsulta at its dataset and
 * reopens that dataset with the two dates as parameters.
 */
#include "reports/ufrmRelestatisticas.h"

#include <QButtonGroup>
#include <QPushButton>

#include "data/Clock.h"
#include "data/DataSetModel.h"
#include "data/DateTexts.h"
#include "data/modules/UDMRELATORIO.h"
#include "reports/GridStyle.h"
#include "reports/StatisticsRules.h"
#include "ui/ErrorHandler.h"
#include "ui/GridColumns.h"
#include "ui_ufrmRelestatisticas.h"

TfrmRelestatisticas::TfrmRelestatisticas(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmRelestatisticas>()) {
    ui->setupUi(this);
    setWindowState(windowState() | Qt::WindowMaximized);

    // The button ids are the StartPreset values, so the checked id can be cast straight back to a
    // preset in rgroupClick.
    rgroupItems = new QButtonGroup(this);
    rgroupItems->addButton(ui->rbFiltroDia, int(reports::StartPreset::Dia));
    rgroupItems->addButton(ui->rbFiltroSemana, int(reports::StartPreset::Semana));
    rgroupItems->addButton(ui->rbFiltroMes, int(reports::StartPreset::Mes));
    rgroupItems->addButton(ui->rbFiltroAno, int(reports::StartPreset::Ano));
    rgroupItems->addButton(ui->rbFiltroTodos, int(reports::StartPreset::Todos));

    auto& rel = TDMRELATORIO::get();
    summaries_ = {
        {ui->rbBairro, rel.cdsChamadasBairro},
        {ui->rbMotoqueiro, rel.cdsRelmotoqueiro},
        {ui->rbRua, rel.cdsRelLogradouro},
        {ui->rbSetor, rel.cdsRelSetor},
        {ui->rbTelefone, rel.cdsReltelefone},
        {ui->rbOrelhao, rel.cdsReltP},
        {ui->rbCliente, rel.cdsRelClienteFixo},
        {ui->rbAtendente, rel.cdsRelUsuario},
        {ui->rbRecebimentoMoto, rel.cdsRelExtratoMotoqueiro},
        {ui->rbRelLocacoes, rel.cdsRelLocacaoTurno},
        {ui->rbSaidaMoto, rel.cdsSaidaMotoqueiro},
        {ui->rbCancelados, rel.cdsRelPedidoCancelado},
    };

    dsConsulta = new DataSetModel(nullptr, {}, this);
    ui->grdConsulta1->setModel(dsConsulta);
    ui::keepGridColumnsFitted(ui->grdConsulta1);
    reports::boldItalicTitles(ui->grdConsulta1);
    // grdConsulta1DrawColumnCell: only the daily fees received are highlighted.
    CommandDataSet* receipts = rel.cdsRelExtratoMotoqueiro;
    // The shading callback stays installed while the datasets change, so it compares the dataset
    // being drawn with the receipts one. Rows of other summaries, or a result with no
    // "Recebimentos" column (index -1), keep the default colour.
    reports::shadeRows(*dsConsulta, ui->grdConsulta1, [receipts](const DataSet& ds, int row) {
        const int column = ds.columnIndex(QStringLiteral("Recebimentos"));
        if (&ds != receipts || column < 0) return reports::RowShade::Default;
        return reports::receiptsShade(Money::fromDouble(ds.valueAt(row, column).toDouble()));
    });

    ui::onSignal(rgroupItems, &QButtonGroup::idClicked, this, [this](int) { rgroupClick(); });
    ui::onSignal(ui->btnConsulta, &QPushButton::clicked, this, [this](bool) { btnConsultaClick(); });
    FormCreate();
}

TfrmRelestatisticas::~TfrmRelestatisticas() = default;

int TfrmRelestatisticas::rgroupItemIndex() const {
    return rgroupItems->checkedId();
}

void TfrmRelestatisticas::FormCreate() {
    const QDate today = appclock::today();
    // The first period is the current month so far: opened on 17 March 2009, it runs from 1 to 17
    // March.
    ui->dtpInicio->setDate(QDate(today.year(), today.month(), 1));
    ui->dtpFim->setDate(today);
}

void TfrmRelestatisticas::rgroupClick() {
    const int item = rgroupItemIndex();
    // With no preset checked the id is -1, which is no StartPreset, so the dates stay as they are.
    if (item < 0) return;
    ui->dtpInicio->setDate(
        reports::presetStart(reports::StartPreset(item), appclock::today(), ui->dtpInicio->date()));
}

void TfrmRelestatisticas::btnConsultaClick() {
    for (const Summary& s : summaries_) {
        if (!s.button->isChecked()) continue;
        dsConsulta->setDataSet(s.dataSet);
        // Closed first so that open() runs the query again with the new period. The parameters go
        // by position: 0 is the start, 1 the end.
        s.dataSet->close();
        const datetexts::Period p = datetexts::wholeDays(ui->dtpInicio->date(), ui->dtpFim->date());
        s.dataSet->setParam(0, p.first);
        s.dataSet->setParam(1, p.last);
        s.dataSet->open();
        if (s.button == ui->rbSaidaMoto) ui->lblTotal->setText(QString::number(s.dataSet->recordCount()));
        if (s.button == ui->rbCancelados) ui->lblTotal->setText(reports::cancelledTotal(*s.dataSet));
        return;
    }
}
