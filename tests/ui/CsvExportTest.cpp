// Grids and tables saved as CSV for the office's spreadsheets: the fields as written, a filtered
// grid exported through its shortcut and read back, and the hook that reaches every grid.
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "app/ufrmPrincipal.h"
#include "data/Connection.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"
#include "ui/CsvWriter.h"
#include "ui/GridExport.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/SaveFileDialog.h"

namespace {

// Rows held by the test, typed as the backends deliver them (money as double).
class RowsDataSet : public DataSet {
  public:
    RowsDataSet(Connection& c, QVector<db::ResultColumn> columns) : DataSet(c, "cdsLinhas") {
        rows_.columns = std::move(columns);
    }
    // Values go by position, in the order of the columns given to the constructor. Nothing here
    // checks their number, so a row must have one value per column.
    void addRow(QVector<QVariant> values) { rows_.rows.push_back(std::move(values)); }

  protected:
    // Returns a copy of rows_ as it stands at the call, which is why the tests add their rows
    // before open().
    db::ResultSet fetch() override { return rows_; }

  private:
    db::ResultSet rows_;
};

// One connection for the data sets of these tests, built at the first call and kept until the
// program ends. DataSet's constructor is given one, but fetch() above answers from memory without
// touching it.
Connection& idleConnection() {
    static Connection c(QDir::temp().filePath("mototaxi-csv-test-unused.ini"));
    return c;
}

// The lines and fields of a CSV file as a spreadsheet reads them: ';' between fields, quoted
// fields with doubled quotes and line breaks inside, CRLF between lines.
QVector<QStringList> readCsv(const QString& text) {
    // Reads one character at a time, with quoted telling whether separators count as text. For
    // a;"b""c" and CRLF, the ';' ends a, the first quote opens, the doubled one adds a single
    // quote, the last closes, and CRLF stores the line {a, b"c}.
    QVector<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one: otherwise its first half
            // would end the field and the rest would be read as unquoted.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            fields << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            // CRLF ends both the field and the line, and the extra ++i steps over the '\n'. A '\n'
            // alone does not end a line: it goes into the field, quoted or not.
            fields << field;
            lines << fields;
            fields.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Whatever follows the last CRLF is dropped, so a document whose last line is not closed comes
    // back one line short and fails the comparison.
    return lines;
}

QByteArray readAll(const QString& file) {
    // A file that cannot be opened reads as empty, so the caller's check of the leading bytes
    // fails instead of the test stopping here.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Finds the entry by its text and returns the first match, or null when the grid has none. The
// tests use it both to prove that the entry is there and that it is not.
QAction* exportAction(QWidget* grid) {
    for (QAction* a : grid->actions())
        if (a->text() == ui::kExportCsvText) return a;
    return nullptr;
}

}  // namespace

class CsvExportTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this once, before the other slots. The plain views in everyGridGetsTheEntryOnce
    // are passed to no export function, so their entry has to come from this hook.
    void initTestCase() { ui::installGridExport(*qApp); }

    // A text beginning with =, +, -, @, a tab or a carriage return gains an apostrophe, unless the
    // whole of it is a signed number: -2+3 becomes '-2+3 while -12 stays. A field holding ';', a
    // quote or a line break is put in quotes, with its own quotes doubled.
    void fieldsAreSafeForSpreadsheets_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("formula") << "=1+1"
                                 << "'=1+1";
        QTest::newRow("command") << "=cmd|' /C calc'!A0"
                                 << "'=cmd|' /C calc'!A0";
        QTest::newRow("plus") << "+55 21 2222-3333"
                              << "'+55 21 2222-3333";
        QTest::newRow("minus") << "-2+3"
                               << "'-2+3";
        QTest::newRow("at") << "@SUM(A1:A9)"
                            << "'@SUM(A1:A9)";
        QTest::newRow("tab") << "\t=1"
                             << "'\t=1";
        // Both rules at once: the apostrophe goes in front of the '=', inside the outer quotes,
        // and each of the four quotes of the text is doubled.
        QTest::newRow("formula with quotes and ;") << "=HYPERLINK(\"http://x\";\"y\")"
                                                   << "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\"";
        // A sign without a digit is not a number, so it is treated like the start of a formula.
        QTest::newRow("lone minus") << "-"
                                    << "'-";
        QTest::newRow("negative integer") << "-12"
                                          << "-12";
        QTest::newRow("negative decimal") << "-7,5"
                                          << "-7,5";
        QTest::newRow("signed") << "+3"
                                << "+3";
        QTest::newRow("thousands") << "-1.234,56"
                                   << "-1.234,56";
        // With the currency sign the text is rewritten as a bare number, losing "R$ " and the
        // thousands point. The row above, without that sign, keeps its point.
        QTest::newRow("amount") << "R$ 1.234,50"
                                << "1234,50";
        QTest::newRow("negative amount") << "-R$ 0,10"
                                         << "-0,10";
        QTest::newRow("sign inside") << "RUA 1-A"
                                     << "RUA 1-A";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("semicolon") << "a;b"
                                   << "\"a;b\"";
        QTest::newRow("quotes") << "diz \"oi\""
                                << "\"diz \"\"oi\"\"\"";
        QTest::newRow("line break") << "linha\nnova"
                                    << "\"linha\nnova\"";
        // Unlike the line break above, this one comes first in the text, so it brings the
        // apostrophe as well as the quotes.
        QTest::newRow("carriage return") << "\rlinha"
                                         << "\"'\rlinha\"";
        QTest::newRow("accents") << "JOÃO ÇÁ"
                                 << "JOÃO ÇÁ";
    }
    void fieldsAreSafeForSpreadsheets() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(csv::field(text), written);
    }

    void valuesUseTheDecimalComma_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // The one value here that begins with a sign: it would gain an apostrophe if csv::field
        // did not see it as a number.
        QTest::newRow("double") << QVariant(-1.5) << "-1,5";
        QTest::newRow("integer") << QVariant(42) << "42";
        // 123456 cents are 1234,56: two decimals after a comma and no thousands separator.
        QTest::newRow("money") << QVariant::fromValue(Money::fromCents(123456)) << "1234,56";
        QTest::newRow("date") << QVariant(QDate(2009, 3, 2)) << "02/03/2009";
        QTest::newRow("null") << QVariant() << "";
    }
    void valuesUseTheDecimalComma() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(csv::cellText(value), text);
        QCOMPARE(csv::field(csv::cellText(value)), text);  // a number is never neutralised
    }

    void documentHasMarkSemicolonsAndCrlf() {
        const csv::Table table{{"Nome", "Obs"}, {{"ANA", "x;y"}, {"-5", "=1"}}};
        // The mark comes once, before the titles, and the last line is closed by CRLF too. A hex
        // escape in C++ takes in all the hex digits that follow it: \xBF ends here because N is
        // not one, but a title beginning with A to F would need the literal split.
        QCOMPARE(csv::document(table), QByteArray("\xEF\xBB\xBFNome;Obs\r\nANA;\"x;y\"\r\n-5;'=1\r\n"));
    }

    void filteredGridExportsWhatItShows() {
        using T = db::ColumnType;
        RowsDataSet rows(idleConnection(), {{"NOME", T::Text},
                                            {"VALOR", T::Money},
                                            {"QTD", T::Integer},
                                            {"OBS", T::Text},
                                            {"MEDIA", T::Float}});
        rows.addRow({"ANA", 1234.5, 3, "=cmd|' /C calc'!A0", -0.25});
        rows.addRow({"BRUNO", 10.0, 1, "fora do filtro", 1.0});
        rows.addRow({"ANTONIO", -0.1, 2, "linha 1\nlinha 2; fim", 2.5});
        // Null values must come out as empty fields, and the quotes in the name must survive being
        // doubled on writing and undone by readCsv.
        rows.addRow({"ANDRÉ \"DÉ\"", QVariant(), 0, QVariant(), QVariant()});
        rows.open();
        // The filter is in small letters and the names in capitals: ANA, ANTONIO and ANDRÉ are
        // expected to stay, and BRUNO to go.
        rows.setFilter("NOME", "an");
        DataSetModel model(&rows, {{"NOME", "Nome"},
                                   {"VALOR", "Valor", 0, Qt::AlignRight, true},
                                   {"QTD", "Qtd"},
                                   {"OBS", "Observação"},
                                   {"MEDIA", "Média"}});

        QWidget window;
        window.setWindowTitle("Clientes: consulta");
        auto* grid = new QTableView(&window);
        (new QVBoxLayout(&window))->addWidget(grid);
        ui::setUpGrid(grid, &model);
        grid->setColumnHidden(2, true);               // Qtd is not shown
        // moveSection takes visual positions, which still equal the model's here because nothing
        // was moved before. The order becomes Nome, Média, Valor, Qtd (hidden), Observação.
        grid->horizontalHeader()->moveSection(4, 1);  // Média shown second
        window.show();
        QApplication::setActiveWindow(&window);
        // The shortcut belongs to the grid and its children, so the key press below needs the
        // focus there, in an active window.
        grid->setFocus();
        QVERIFY(exportAction(grid));

        QTemporaryDir dir;
        // The scripted dialog and messages must exist before the key press, to stand in for the
        // real windows. The answer has no extension; the file is then looked for as clientes.csv,
        // so the export has to add it.
        ui::ScriptedSaveFileDialog dialog;
        ui::ScriptedMessages boxes;
        dialog.answer(dir.filePath("clientes"));
        QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);

        QCOMPARE(dialog.asked.size(), 1);
        QCOMPARE(dialog.asked[0].title, QStringLiteral("Exportar para CSV"));
        // The window's caption is "Clientes: consulta"; the suggested name keeps what comes before
        // the colon.
        QCOMPARE(QFileInfo(dialog.asked[0].suggested).fileName(), QStringLiteral("Clientes.csv"));
        QVERIFY(boxes.said.isEmpty());
        const QByteArray bytes = readAll(dir.filePath("clientes.csv"));
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QVector<QStringList> lines = readCsv(QString::fromUtf8(bytes.mid(3)));
        // The columns are in the order seen on screen, not the model's. Money has two decimals
        // (1234.5 gives 1234,50) while the plain float 2.5 stays 2,5. The apostrophe before =cmd
        // is still there because it is part of the field, not of the quoting.
        const QVector<QStringList> expected{
            {"Nome", "Média", "Valor", "Observação"},
            {"ANA", "-0,25", "1234,50", "'=cmd|' /C calc'!A0"},
            {"ANTONIO", "2,5", "-0,10", "linha 1\nlinha 2; fim"},
            {"ANDRÉ \"DÉ\"", "", "", ""},
        };
        QCOMPARE(lines, expected);
    }

    void cancelledOrFailedExportLeavesNoFile() {
        RowsDataSet rows(idleConnection(), {{"NOME", db::ColumnType::Text}});
        rows.addRow({"ANA"});
        rows.open();
        DataSetModel model(&rows);
        QTableView grid;
        ui::setUpGrid(&grid, &model);
        grid.show();
        QAction* action = exportAction(&grid);
        QVERIFY(action);

        QTemporaryDir dir;
        ui::ScriptedSaveFileDialog dialog;
        ui::ScriptedMessages boxes;
        action->trigger();  // no answer queued: the operator cancels
        QCOMPARE(dialog.asked.size(), 1);
        QVERIFY(QDir(dir.path()).isEmpty());
        QVERIFY(boxes.said.isEmpty());

        // The folder sem-pasta is not created, so the file cannot be opened for writing.
        const QString unwritable = dir.filePath("sem-pasta/clientes.csv");
        dialog.answer(unwritable);
        action->trigger();
        QCOMPARE(boxes.said.size(), 1);
        QCOMPARE(boxes.said[0].kind, ui::BoxKind::Error);
        // Just the start is compared: what follows the path in the message is left free.
        QVERIFY2(boxes.last().startsWith("Não foi possível gravar o arquivo " + unwritable),
                 qPrintable(boxes.last()));
        QVERIFY(!QFileInfo::exists(unwritable));
    }

    void everyGridGetsTheEntryOnce() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* grid = new QTableView;
        auto* ownMenu = new QTableView;
        ownMenu->setContextMenuPolicy(Qt::CustomContextMenu);
        auto* calendar = new QCalendarWidget;
        layout->addWidget(grid);
        layout->addWidget(ownMenu);
        layout->addWidget(calendar);
        window.show();
        window.hide();
        window.show();  // shown again: still one entry

        QAction* action = exportAction(grid);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
        QCOMPARE(action->shortcutContext(), Qt::WidgetWithChildrenShortcut);
        QCOMPARE(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(grid->actions().count(action), 1);
        // A second entry made as a separate action would not show in the count above, but would
        // make this list longer.
        QCOMPARE(grid->actions().size(), 1);

        QVERIFY(exportAction(ownMenu));  // the shortcut works; its own menu stays
        QCOMPARE(ownMenu->contextMenuPolicy(), Qt::CustomContextMenu);

        // QCalendarWidget draws its days in a QTableView of its own, which a hook for every grid
        // would also reach; it must be passed over.
        for (QTableView* days : calendar->findChildren<QTableView*>()) QVERIFY(!exportAction(days));
    }

    void gridsOfDesignerWindowsGetTheEntry() {
        TestApp app;
        auto window = app.loggedIn(3);
        QVERIFY(window);
        window->show();
        // The grid is found by its object name, so renaming it in the window's form breaks this
        // test at the next check.
        auto* grid = window->findChild<QTableView*>("grdPedido");
        QVERIFY(grid);
        QVERIFY(exportAction(grid));
    }

    void fileNamesComeFromTheCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Caixa"
                               << "Caixa.csv";
        QTest::newRow("up to the colon") << "Zelvora Moto Táxi 24 hs:      ADMIN"
                                         << "Zelvora Moto Táxi 24 hs.csv";
        // The slash becomes a space, while the forbidden characters at the end leave nothing
        // behind, not even a trailing space.
        QTest::newRow("forbidden characters") << "Pedidos/Dia \"*?\""
                                              << "Pedidos Dia.csv";
        QTest::newRow("empty") << ""
                               << "grade.csv";
    }
    void fileNamesComeFromTheCaption() {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(ui::csvFileName(caption), name);
    }
};

MOTOTAXI_TEST(CsvExportTest)
#include "CsvExportTest.moc"
