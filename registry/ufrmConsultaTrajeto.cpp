/*
 * Searches route fares in two separate datasets of the TDMBUSCA module. Typing refreshes
 * cdsTRAJETO2009, which feeds the grid, while the two buttons search cdsTbTrajeto, and the print
 * button then runs the report. Both searches take the text as a prefix and need the same minimum
 * length. The grid's dataset is closed when the window goes.
 */
#include "registry/ufrmConsultaTrajeto.h"

#include "data/DataSetModel.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/URMAdm.h"
#include "reports/engine/ReportRunner.h"
#include "ui/ErrorHandler.h"
#include "ui/ReadOnlyGrid.h"
#include "ui_ufrmConsultaTrajeto.h"

namespace {

// Shorter texts match too many routes to be worth a search.
constexpr int kShortestSearch = 5;

// The row number column is shaded like a fixed column.
class FareTableModel : public DataSetModel {
  public:
    using DataSetModel::DataSetModel;
    // Only the background of column 0 is answered here, whatever the row. Other roles and columns
    // must reach the base class, or the grid would lose its texts and alignment.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::BackgroundRole && index.isValid() && index.column() == 0)
            return QColor(224, 224, 224);
        return DataSetModel::data(index, role);
    }
};

}  // namespace

TfrmConsultaTrajeto::TfrmConsultaTrajeto(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmConsultaTrajeto>()) {
    ui->setupUi(this);
    setWindowState(windowState() | Qt::WindowMaximized);
    // "Revisada" is a column the route view does not return: it stays empty.
    const QVector<GridColumn> columns{{"RecNO", {}},
                                      {"TRAJETO", {}},
                                      {"VALORDIA", "Dia", 0, Qt::AlignCenter},
                                      {"VALORNOITE", "Noite", 0, Qt::AlignCenter},
                                      {"DESCRICAO", {}},
                                      {"datacad", "Revisada"}};
    ui::setUpGrid(ui->DBGrid1, new FareTableModel(TDMBUSCA::get().cdsTRAJETO2009, columns, this));

    ui::onSignal(ui->edtTrajeto, &QLineEdit::textChanged, this,
                 [this](const QString&) { edtTrajetoChange(); });
    ui::onSignal(ui->btnConsulta, &QPushButton::clicked, this, [this](bool) { btnConsultaClick(); });
    ui::onSignal(ui->btnImprimir, &QPushButton::clicked, this, [this](bool) { btnImprimirClick(); });
    // "C&ancela" has no action.
}

// A destructor must not let an exception out, as that would end the program, so the close runs
// through ui::guarded.
TfrmConsultaTrajeto::~TfrmConsultaTrajeto() {
    ui::guarded([this] { FormDestroy(); });
}

// The dataset belongs to the module and would otherwise stay open with this window's last search.
void TfrmConsultaTrajeto::FormDestroy() {
    TDMBUSCA::get().cdsTRAJETO2009->close();
}

void TfrmConsultaTrajeto::edtTrajetoChange() {
    const QString text = ui->edtTrajeto->text();
    // "RUA" has 3 characters and leaves the grid as it is; "RUA B" has 5 and is searched as "RUA
    // B%".
    if (text.size() < kShortestSearch) return;  // the grid keeps the last result
    CommandDataSet* routes = TDMBUSCA::get().cdsTRAJETO2009;
    routes->close();
    routes->setParam(0, text + "%");
    routes->open();
}

// The result tells whether a search was run, not whether it found a route: a long enough text
// without matches still gives true.
bool TfrmConsultaTrajeto::searchPrintedTable() {
    const QString text = ui->edtTrajeto->text();
    if (text.size() < kShortestSearch) return false;
    CommandDataSet* routes = TDMBUSCA::get().cdsTbTrajeto;
    routes->close();
    routes->setParam(0, text + "%");
    routes->open();
    return true;
}

void TfrmConsultaTrajeto::btnConsultaClick() {
    searchPrintedTable();
}

// The search is repeated before printing, so the dataset matches the text now in the box even if
// the search button was not used. A text that is too short starts no report.
void TfrmConsultaTrajeto::btnImprimirClick() {
    if (searchPrintedTable()) reports::runReport(TRMAdm::get().project, QStringLiteral("rptTbTrajeto"));
}
