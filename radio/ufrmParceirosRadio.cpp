/*
 * Lets the operator look up radios by partner and record the two partners of a radio, on two pages
 * of one dialog. Typing in either search box reruns a shared TDMBUSCA query and points the result
 * grid's model at it, so the grid follows the box edited last. Saving goes through the dialog's
 * own query, then rereads the shared partner list and hands it to the second grid.
 */
#include "radio/ufrmParceirosRadio.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "ui/ErrorHandler.h"
#include "ui/GridColumns.h"
#include "ui/RequiredFields.h"
#include "ui_ufrmParceirosRadio.h"

namespace {

// Both grids show the same three fields, so the columns are built here once and the callers differ
// in alignment alone.
QVector<GridColumn> partnerColumns(Qt::Alignment alignment) {
    return {{QStringLiteral("radio"), QStringLiteral("radio"), 0, alignment},
            {QStringLiteral("ParceiroDia"), QStringLiteral("Dia"), 0, alignment},
            {QStringLiteral("Parceironoite"), QStringLiteral("Noite"), 0, alignment}};
}

}  // namespace

TfrmParceirosRadio::TfrmParceirosRadio(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmParceirosRadio>()) {
    ui->setupUi(this);
    // The query and both grid models take the dialog as parent, so Qt deletes them along with it.
    QryparceiroRadio =
        new FreeQuery(TDMPRINCIPAL::get().sqlconnection, QStringLiteral("QryparceiroRadio"), this);
    ui->tbConsulta->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ui->tbAtualiza->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui::markRequired(ui->edtRadio, QStringLiteral("Rádio"));

    // The result grid stays empty until the first search; the list until the first update.
    consulta_ = new DataSetModel(nullptr, partnerColumns(Qt::AlignLeft | Qt::AlignVCenter), this);
    ui->grdConsultaRadio->setModel(consulta_);
    lista_ = new DataSetModel(nullptr, partnerColumns(Qt::AlignCenter), this);
    ui->grdListaradio->setModel(lista_);
    for (QTableView* grid : {ui->grdConsultaRadio, ui->grdListaradio}) {
        grid->verticalHeader()->hide();
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ui::keepGridColumnsFitted(grid);
    }

    ui::onSignal(ui->tbConsulta, &QToolButton::clicked, this, [this](bool) { ConsultaExecute(); });
    ui::onSignal(ui->tbAtualiza, &QToolButton::clicked, this, [this](bool) { AtualizaExecute(); });
    ui::onSignal(ui->edtPdia, &QLineEdit::textChanged, this, [this](const QString&) { edtPdiaChange(); });
    ui::onSignal(ui->edtPNoite, &QLineEdit::textChanged, this, [this](const QString&) { edtPNoiteChange(); });
    ui::onSignal(ui->Button1, &QPushButton::clicked, this, [this](bool) { Button1Click(); });
    ConsultaExecute();
}

TfrmParceirosRadio::~TfrmParceirosRadio() = default;

void TfrmParceirosRadio::ConsultaExecute() {
    ui->PageControl1->setCurrentWidget(ui->tsConsulta);
}

void TfrmParceirosRadio::AtualizaExecute() {
    ui->PageControl1->setCurrentWidget(ui->tsAtualiza);
}

void TfrmParceirosRadio::edtPdiaChange() {
    CommandDataSet* ds = TDMBUSCA::get().cdsPradioDia;
    // One model serves both searches: it is switched to this dataset before the reload, which
    // replaces whatever the night search had left in the grid.
    consulta_->setDataSet(ds);
    // Closing and reopening around the new parameter runs the search again on every change of the
    // text, with no minimum length.
    ds->close();
    ds->setParam(QStringLiteral("pDia"), ui->edtPdia->text());
    ds->open();
}

void TfrmParceirosRadio::edtPNoiteChange() {
    CommandDataSet* ds = TDMBUSCA::get().cdsPRadioN;
    consulta_->setDataSet(ds);
    ds->close();
    ds->setParam(QStringLiteral("pNoite"), ui->edtPNoite->text());
    ds->open();
}

void TfrmParceirosRadio::Button1Click() {
    // Comes ahead of the update, so the radio box marked in the constructor is checked before
    // anything is written.
    ui::checkRequiredBoxes(this);
    QryparceiroRadio->setSql(QStringLiteral(
        "Update tb_Radio_Parceiro SET parceirodia = :pDia, parceironoite = :pNoite where Radio = :pRadio"));
    QryparceiroRadio->setParam(QStringLiteral("pDia"), ui->edtDia->text());
    QryparceiroRadio->setParam(QStringLiteral("pNoite"), ui->edtNoite->text());
    QryparceiroRadio->setParam(QStringLiteral("pRadio"), ui->edtRadio->text());
    QryparceiroRadio->execute();
    // Reread after the update so that the grid shows the partners just saved.
    CommandDataSet* lista = TDMBUSCA::get().cdsParceirosRadio;
    lista->close();
    lista->open();
    lista_->setDataSet(lista);
}
