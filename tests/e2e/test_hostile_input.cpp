// Hostile text pasted into every box of the call panel, the customer registration, the radio
// windows and the search and filter windows: stored exactly as the box holds it or refused with
// a clear message, never changing what a statement does; the tables intact afterwards.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QStackedWidget>
#include <QTest>

#include "data/Errors.h"
#include "dispatch/ufrmMovimentoPedido.h"
#include "radio/ufrmParceirosRadio.h"
#include "radio/ufrmRadioDevolucao.h"
#include "registry/ufrmCadCliente.h"
#include "registry/ufrmCliente.h"
#include "registry/ufrmConsultaLogradouro.h"
#include "registry/ufrmConsultaRuasAntigas.h"
#include "registry/ufrmConsultaTrajeto.h"
#include "registry/ufrmMotoqueiro.h"
#include "tests/e2e/Operator.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

using e2e::control;
using e2e::Operator;

namespace {

// Pastes each text of one fixed list into the boxes of the program's windows and clicks the
// window's button. It then compares what the database holds with what the box held. The rows of
// all these tests share one database, opened in initTestCase, and leave their orders and customers
// in it. The attempt helpers therefore count each row they see written, and cleanupTestCase checks
// the schema, the row counts and the bookings against the state recorded at the start plus those
// counts. A derived class runs the same rows on a PostgreSQL database.
const QString kTruncated = QStringLiteral("String or binary data would be truncated.");

// Each name becomes part of a test row's tag. The very long text is 500 repeats of 25 characters,
// 12500 in all, which still fits the 32767 a QLineEdit takes by default, so only a box with a
// shorter limit cuts it.
QVector<std::pair<const char*, QString>> hostileTexts() {
    QString longText;
    for (int i = 0; i < 500; ++i) longText += QStringLiteral("x'; drop table pedido; --");
    return {
        {"quotes", QStringLiteral("O'BRIEN \"ZÉ\" D''ÁVILA `X`")},
        {"statement end", QStringLiteral("'; drop table pedido; --")},
        {"always true", QStringLiteral("1' OR '1'='1")},
        {"second statement", QStringLiteral("x'); DELETE FROM cliente; --")},
        {"like wildcards", QStringLiteral("%_\\%[a]")},
        {"accents", QStringLiteral("ÇÃÕÉÍÓÚÂÊÔÀ çãõéíóú")},
        {"emoji", QString::fromUtf8("🛵🏍️ MOTO 😀👍🏽")},
        {"control characters", QStringLiteral("A\tB")},
        {"very long", longText},
    };
}

// A message that shows statement text was taken for SQL, or a statement broke.
bool unclear(const QString& text) {
    // One sign anywhere in the message, in either case, is enough. None of them occurs in the
    // hostile texts or in kTruncated, so a message that quotes the operator's text or refuses its
    // length is not mistaken for a broken statement.
    for (const char* sign : {"syntax error", "unrecognized token", "incomplete input", "no such", "SQL logic",
                             "parameter", "malformed", "misuse"})
        if (text.contains(QLatin1String(sign), Qt::CaseInsensitive)) return true;
    return false;
}

// The operator pastes the text over what the box held, then leaves it with Enter.
void paste(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QApplication::clipboard()->setText(text);
    // The text goes in through the box's own key handling, so its length limit and any validator
    // act on it; setText would pass the validator by. The box may thus keep less than was pasted,
    // and callers must read text() afterwards.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Return);
}

// Schema is one text per object in a fixed order, so two snapshots compare with a plain equality;
// rows maps a table's name to its row count.
struct Snapshot {
    QStringList schema;
    QHash<QString, qint64> rows;
};

// The schema as the engine keeps it (every table, view, index, trigger and procedure with its
// definition) and the rows of each table.
Snapshot snapshot(const seats::Reader& db) {
    Snapshot s;
    // The coalesce calls matter: SQLite keeps no sql for its automatic indexes, and a null would
    // turn the whole concatenated line into null. On PostgreSQL a view is described by its
    // definition, a table by its number of columns and a function by a hash of its source. The
    // prokind test is needed because pg_get_functiondef fails on aggregates. Both queries sort,
    // since the lists are compared position by position.
    const char* schema =
        db.embedded() ? "select type || ' ' || name || ' ' || coalesce(sql, '') from sqlite_master order by type, name"
                      : "select c.relkind::text || ' ' || c.relname || ' ' || coalesce(pg_get_viewdef(c.oid), '') || ' ' || "
                        "(select count(*) from pg_attribute a where a.attrelid = c.oid and a.attnum > 0) "
                        "from pg_class c join pg_namespace n on n.oid = c.relnamespace where n.nspname = 'dbo' "
                        "union all select 'f ' || p.proname || ' ' || md5(pg_get_functiondef(p.oid)) from pg_proc p "
                        "join pg_namespace n on n.oid = p.pronamespace where n.nspname = 'dbo' and p.prokind = 'f' "
                        "order by 1";
    for (const auto& row : db.sql(QString::fromLatin1(schema)).rows) s.schema << row[0].toString();
    // information_schema.tables lists views as well, hence the test for base tables.
    const char* tables = db.embedded() ? "select name from sqlite_master where type = 'table'"
                                       : "select table_name from information_schema.tables where table_schema = 'dbo' "
                                         "and table_type = 'BASE TABLE'";
    for (const auto& row : db.sql(QString::fromLatin1(tables)).rows) {
        const QString table = row[0].toString();
        // The quotes keep the name as the catalogue spells it; PostgreSQL would fold an unquoted
        // name to lower case.
        s.rows[table] = db.count("select count(*) from \"" + table + "\"");
    }
    return s;
}

}  // namespace

// Qt Test calls initTestCase once, then each test once per row of its _data partner, then
// cleanupTestCase. A new test that adds rows to a table must also add to the expected counts
// there, or the final comparison fails.
class HostileInputTest : public QObject {
    Q_OBJECT
  public:
    // onServer: the same on a database of the PostgreSQL test server, the program on it.
    explicit HostileInputTest(bool onServer = false) : onServer_(onServer) {}

  private:
    bool onServer_;
    // Stays null unless onServer_ is set. Declared before op_ so that, members being destroyed in
    // reverse order, the Operator goes before the database it works on.
    std::unique_ptr<TempServerDatabase> server_;
    std::unique_ptr<Operator> op_;
    // State before the first hostile text, the reference for cleanupTestCase.
    Snapshot before_;
    seats::Baseline bookings_;
    // Totals for the closing message only; no check depends on them.
    int tried_ = 0, stored_ = 0, refused_ = 0;
    // Rows the attempts saw written. cleanupTestCase adds them to the starting counts of pedido
    // and cliente, so a row written but not counted here shows up as a mismatch.
    int ordersAdded_ = 0, customersAdded_ = 0;
    // Each customer attempt takes the next number, so a lookup by telephone finds that attempt's
    // row and not an earlier one.
    int nextTelephone_ = 31000000;

    // The recorded message boxes, not the input boxes. Each test clears them before it acts, so
    // what is checked afterwards was said during that row.
    ui::ScriptedMessages& boxes() { return op_->app.messages(); }

    // The form with an argument serves radioWindows, which listens through a ScriptedMessages of
    // its own. A failed check in either form returns from the helper only: the failure is recorded
    // and the caller goes on.
    void verifyClearMessages() { verifyClearMessages(boxes()); }
    void verifyClearMessages(const ui::ScriptedMessages& messages) {
        for (const auto& said : messages.said)
            QVERIFY2(!unclear(said.text), qPrintable("unclear message: " + said.text));
    }

    // What one attempt left: whether it wrote its row, the box's text at the click, and the
    // column's stored text (the box's text when the box has no column of its own).
    struct Attempt {
        bool added = false;
        QString held;
        QVariant stored;
    };

    // The row holds the box's text exactly, or a message refused it and no row was written.
    void verifyStoredOrRefused(const Attempt& a, bool hasColumn) {
        verifyClearMessages();
        ++tried_;
        if (a.added) {
            // For a box without a column the attempt sets stored to held, so this comparison holds
            // by itself and the row tests only the messages and whether something was written.
            QCOMPARE(a.stored.toString(), a.held);
            if (hasColumn) ++stored_;
        } else {
            // Writing nothing is acceptable only when the operator was told; a silent refusal
            // fails.
            QVERIFY2(!op_->errors().isEmpty(), "nothing written and nothing said");
            ++refused_;
        }
    }

    // The operator pastes text into one box of a complete order and registers it. unlimited: the
    // box's own length limit taken away, as a layout without it would have.
    Attempt orderAttempt(const QString& box, const QString& column, const QString& text, bool unlimited = false) {
        boxes().clear();
        // The rest of the order is filled in first, so that the pasted box is the only unusual
        // one.
        op_->fillOrder(QStringLiteral("PAINEL"));
        QLineEdit* target = control(op_->window.get(), box);
        if (unlimited) target->setMaxLength(32767);
        paste(target, text);
        Attempt a;
        // Read after the paste and before the click, because the column is to match what the box
        // kept, not what was pasted. With a limit of 50, the very long text leaves exactly its
        // first two repeats of 25 characters.
        a.held = target->text();
        const qint64 orders = count("pedido");
        op_->pressRegister();
        // Exactly one more row counts as added. Had a statement written two, added would be false,
        // ordersAdded_ would not move, and the final count of pedido would be off.
        a.added = count("pedido") == orders + 1;
        ordersAdded_ += a.added;
        // The highest id_pedido is the order just registered, as the test writes no other in
        // between.
        a.stored = column.isEmpty() || !a.added
                       ? QVariant(a.held)
                       : op_->reader().sql("select " + column + " from pedido order by id_pedido desc limit 1").rows[0][0];
        // The call panel window is shared by all attempts, so a limit left off would change the
        // rows that follow.
        if (unlimited) target->setMaxLength(maxLengthOf(box));
        return a;
    }
    static int maxLengthOf(const QString& box) {
        // Covers the order boxes whose limit overlongTextRefusedWhole takes away; a box added
        // there needs its limit here too, or it is left at 32767.
        static const QHash<QString, int> limits = {{"edtSolicitante", 50}, {"edtnumeropd", 20}, {"edtComplementoPD", 50},
                                                   {"edtAntigaPd", 20}, {"edtOBSpd", 200}};
        return limits.value(box, 32767);
    }

    // The same on a new customer's registration.
    Attempt customerAttempt(const QString& box, const QString& column, const QString& text, bool unlimited = false) {
        boxes().clear();
        const seats::Reader server = op_->reader();
        const auto first = [&server](const char* sql) { return e2e::firstText(server, sql); };
        // A new window for each attempt, so nothing typed earlier remains and a limit taken away
        // needs no restoring.
        TfrmCadCliente window(op_->window.get());
        window.show();
        QApplication::setActiveWindow(&window);
        // A complete, valid registration. Name and id of the district are read in the same order,
        // by ID_BAIRRO, so they belong to the same row; the city's pair works likewise.
        const std::pair<const char*, QString> valid[] = {
            {"edtTelefone", QString::number(nextTelephone_++)},
            {"edtNome", QStringLiteral("ANA")},
            {"edtNome_logradouro", op_->street},
            {"edt_id_logradouro", op_->streetId},
            {"edtNumero", QStringLiteral("45")},
            {"edtComplemento", QString()},
            {"edtAntiga", QString()},
            {"edtBairro", first("select BAIRRO from bairro order by ID_BAIRRO limit 1")},
            {"edt_id_bairro", first("select ID_BAIRRO from bairro order by ID_BAIRRO limit 1")},
            {"edtCidade", first("select cidade from cidade order by id_cidade limit 1")},
            {"edt_idCidade", first("select id_cidade from cidade order by id_cidade limit 1")},
            {"edtUF", QStringLiteral("BA")},
            {"edtCep", QStringLiteral("41810-000")},
            {"edt_ct_telefone", first("select categoria_telefone from categoria_telefone order by 1 limit 1")},
            {"edt_id_ct_telefone", first("select id_categoria from categoria_telefone order by 1 limit 1")},
        };
        for (const auto& [name, value] : valid) control(&window, QString::fromLatin1(name))->setText(value);
        QLineEdit* target = control(&window, box);
        if (unlimited) target->setMaxLength(32767);
        paste(target, text);
        Attempt a;
        a.held = target->text();
        const QString telephone = control(&window, "edtTelefone")->text();
        const qint64 customers = count("cliente");
        control<QPushButton>(&window, QStringLiteral("btnCadastrar"))->click();
        a.added = count("cliente") == customers + 1;
        customersAdded_ += a.added;
        // No box with a column is edtTelefone itself, so whenever this lookup runs the telephone
        // is still the generated number, which fits an int.
        a.stored = column.isEmpty() || !a.added
                       ? QVariant(a.held)
                       : op_->reader().sql("select " + column + " from cliente where TELEFONE = :t", {telephone.toInt()}).rows[0][0];
        return a;
    }

    // The table name goes into the statement as it is, so pass literals only, as the callers here
    // do.
    qint64 count(const char* table) {
        return op_->reader().count(QStringLiteral("select count(*) from ") + table);
    }

  private slots:
    void initTestCase() {
        // A skip here leaves op_ null and skips every row, but Qt Test still calls
        // cleanupTestCase, which is why that one tests op_ first.
        if (onServer_) {
            if (!testserver::available()) QSKIP(qPrintable(testserver::unavailableReason()));
            server_ = std::make_unique<TempServerDatabase>();
        }
        op_ = std::make_unique<Operator>(server_.get());
        // Taken once the Operator exists, so whatever its setup writes belongs to the starting
        // state.
        before_ = snapshot(op_->reader());
        bookings_ = seats::baseline(op_->reader());
    }

    void callPanel_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        // An empty column marks a box whose text is not compared with a stored value. Each box
        // meets each text: 12 boxes and 9 texts make 108 rows.
        const std::pair<const char*, const char*> boxes[] = {
            {"edtTelefone", ""},           {"edtSolicitante", "solicitante"}, {"Edtnome_logradouroPD", ""},
            {"edtnumeropd", "numero"},     {"edtComplementoPD", "complemento"}, {"edtAntigaPd", "antiga"},
            {"edtDestino", ""},            {"edtTrajeto", ""},                {"edtValorDia", ""},
            {"edtValornoite", ""},         {"EdtMotoPD", ""},                 {"edtOBSpd", "OBS"},
        };
        for (const auto& [box, column] : boxes)
            for (const auto& [name, text] : hostileTexts())
                QTest::newRow(qPrintable(QString("%1, %2").arg(box, name))) << box << column << text;
    }
    void callPanel() {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, text);
        verifyStoredOrRefused(orderAttempt(box, column, text), !column.isEmpty());
    }

    void customerRegistration_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        const std::pair<const char*, const char*> boxes[] = {
            {"edtTelefone", ""},         {"edtNome", "NOME"},   {"edtNome_logradouro", ""},
            {"edtNumero", "NUMERO"},     {"edtComplemento", "COMPLEMENTO"}, {"edtAntiga", "ANTIGA"},
            {"edtBairro", ""},           {"edtCidade", ""},     {"edtUF", "UF"},
            {"edtCep", "CEP"},           {"edt_ct_telefone", ""},
        };
        for (const auto& [box, column] : boxes)
            for (const auto& [name, text] : hostileTexts())
                QTest::newRow(qPrintable(QString("%1, %2").arg(box, name))) << box << column << text;
    }
    void customerRegistration() {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, text);
        verifyStoredOrRefused(customerAttempt(box, column, text), !column.isEmpty());
    }

    // Without the boxes' limits, a text one character longer than its column is refused whole with
    // the server's message; one as long as the column, emoji and accents in it, is kept exactly.
    void overlongTextRefusedWhole_data() {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("digits");
        const std::tuple<bool, const char*, const char*, int, bool> rows[] = {
            {false, "edtSolicitante", "solicitante", 50, false}, {false, "edtnumeropd", "numero", 20, true},
            {false, "edtComplementoPD", "complemento", 50, false}, {false, "edtAntigaPd", "antiga", 20, false},
            {false, "edtOBSpd", "OBS", 200, false},              {true, "edtNome", "NOME", 50, false},
            {true, "edtNumero", "NUMERO", 50, true},             {true, "edtComplemento", "COMPLEMENTO", 50, false},
            {true, "edtAntiga", "ANTIGA", 10, false},            {true, "edtCep", "CEP", 50, false},
        };
        for (const auto& [customer, box, column, width, digits] : rows)
            QTest::newRow(box) << customer << box << column << width << digits;
    }
    void overlongTextRefusedWhole() {
        QFETCH(bool, customer);
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(int, width);
        QFETCH(bool, digits);
        for (int extra : {0, 1}) {
            // The column's width counts characters, not UTF-16 units or bytes. For width 20 and
            // extra 0 the text is the emoji and 19 Ç: 20 characters, though 21 units in the
            // QString and 42 bytes in UTF-8, and it must be stored. With extra 1 there are 20 Ç,
            // 21 characters, and it must be refused.
            const QString text = digits ? QString(width + extra, u'7')
                                        : QString::fromUtf8("🛵") + QString(width - 1 + extra, QChar(0xC7));  // Ç
            const Attempt a = customer ? customerAttempt(box, column, text, true) : orderAttempt(box, column, text, true);
            // Shows that the box let the whole text through, so that a refusal comes from behind
            // the box and not from its limit.
            QCOMPARE(a.held, text);
            verifyClearMessages();
            ++tried_;
            if (extra == 0) {
                QVERIFY2(a.added, qPrintable(op_->errors().join(" | ")));
                QCOMPARE(a.stored.toString(), text);
                ++stored_;
            } else {
                QVERIFY(!a.added);
                // The whole message must match, built by the program's own operatorText from the
                // server's words.
                QVERIFY2(op_->errors().contains(operatorText(DatabaseFailure::Rejected, kTruncated)),
                         qPrintable(op_->errors().join(" | ")));
                ++refused_;
            }
        }
    }

    // Numbers: the digits of the text kept, or the text refused by its conversion; a rental or a
    // return that goes through is checked with every other booking at the end.
    void radioWindows_data() {
        QTest::addColumn<bool>("returning");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        const std::pair<bool, const char*> boxes[] = {{false, "edtMatricula"}, {false, "edtRadio"},
                                                      {false, "edtvalorpagamento"}, {true, "edtMatricula"},
                                                      {true, "edtvalorpagamento"}};
        for (const auto& [returning, box] : boxes)
            for (const auto& [name, text] : hostileTexts())
                QTest::newRow(qPrintable(QString("%1 %2, %3").arg(returning ? "return" : "rental", box, name)))
                    << returning << box << text;
    }
    void radioWindows() {
        QFETCH(bool, returning);
        QFETCH(QString, box);
        QFETCH(QString, text);
        boxes().clear();
        std::unique_ptr<QDialog> window;
        if (returning) {
            window = std::make_unique<TfrmRadioDevolucao>();
            control(window.get(), "edtMatricula")
                ->setText(e2e::firstText(op_->reader(), "select Nr_Matricula from tb_locacao_radio where "
                                                       "Id_Status_Radio = 2 order by 1 limit 1"));
        } else {
            window = std::make_unique<TfrmRadioLocar>();
            // Chosen anew for each row, since an earlier row may have rented out the previous
            // pair.
            const Operator::Rental r = op_->freeCourierAndRadio();
            control(window.get(), "edtMatricula")->setText(r.courier);
            control(window.get(), "edtRadio")->setText(r.radio);
        }
        control(window.get(), "edtvalorpagamento")->setText(QStringLiteral("0"));
        window->show();
        QApplication::setActiveWindow(window.get());
        QLineEdit* target = control(window.get(), box);
        paste(target, text);
        // Answers of its own: the questions asked depend on how far the operation goes.
        ui::ScriptedMessages answers;
        // Yes to the first question, no to the second. Being local, the object takes any unused
        // answer with it at the end of the row.
        answers.answer(true);
        answers.answer(false);  // no receipt to print
        control<QPushButton>(window.get(), QStringLiteral("btnLocar"))->click();
        verifyClearMessages(answers);
        ++tried_;
    }

    void radioPartners_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        const std::pair<const char*, const char*> boxes[] = {
            {"edtRadio", ""}, {"edtDia", "ParceiroDia"}, {"edtNoite", "Parceironoite"}, {"edtPdia", ""}, {"edtPNoite", ""}};
        for (const auto& [box, column] : boxes)
            for (const auto& [name, text] : hostileTexts())
                QTest::newRow(qPrintable(QString("%1, %2").arg(box, name))) << box << column << text;
    }
    void radioPartners() {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, text);
        boxes().clear();
        const QString radio = e2e::firstText(op_->reader(), "select radio from tb_Radio_Parceiro order by 1 limit 1");
        const auto partners = [this] {
            return op_->reader().sql("select radio, ParceiroDia, Parceironoite from tb_Radio_Parceiro order by 1").rows;
        };
        const auto before = partners();
        TfrmParceirosRadio window;
        window.show();
        QApplication::setActiveWindow(&window);
        control(&window, "edtRadio")->setText(radio);
        control(&window, "edtDia")->setText(QStringLiteral("1234"));
        control(&window, "edtNoite")->setText(QStringLiteral("5678"));
        QLineEdit* target = control(&window, box);
        paste(target, text);
        const QString held = target->text();
        control<QPushButton>(&window, QStringLiteral("Button1"))->click();
        const auto after = partners();
        QCOMPARE(after.size(), before.size());
        // Only the partners of the radio in the box may change, and only to what the boxes hold.
        const QString updated = control(&window, "edtRadio")->text();
        // Both lists are sorted by radio and of equal length, so position i is the same radio
        // before and after. A changed row must be the radio that edtRadio holds after the click,
        // which may come from the pasted text.
        bool changed = false;
        for (int i = 0; i < after.size(); ++i) {
            if (after[i] == before[i]) continue;
            QCOMPARE(after[i][0].toString(), updated);
            changed = true;
        }
        if (column.isEmpty()) {
            verifyClearMessages();
            ++tried_;
            return;
        }
        Attempt a;
        a.held = held;
        for (const auto& row : after)
            if (row[0].toString() == radio) a.stored = row[column == "ParceiroDia" ? 1 : 2];
        // Writing the value already there changes no row, so a stored text equal to the box's also
        // counts as written. Otherwise an unchanged table means a refusal, which needs its
        // message.
        a.added = changed || a.stored.toString() == held;
        verifyStoredOrRefused(a, true);
    }

    void searchAndFilterWindows_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("text");
        const char* const windows[] = {"TfrmCliente", "TfrmMotoqueiro", "TfrmMovimentoPedido",
                                       "TfrmConsultaLogradouro", "TfrmConsultaRuasAntigas", "TfrmConsultaTrajeto"};
        for (int i = 0; i < 6; ++i)
            for (const auto& [name, text] : hostileTexts())
                QTest::newRow(qPrintable(QString("%1, %2").arg(windows[i], name))) << i << text;
    }
    void searchAndFilterWindows() {
        QFETCH(int, window);
        QFETCH(QString, text);
        boxes().clear();
        std::unique_ptr<QDialog> w;
        // The case numbers follow the order of the windows list in the _data function, which only
        // names the rows; change both together.
        switch (window) {
            case 0: w = std::make_unique<TfrmCliente>(); break;
            case 1: w = std::make_unique<TfrmMotoqueiro>(); break;
            case 2: w = std::make_unique<TfrmMovimentoPedido>(); break;
            case 3: w = std::make_unique<TfrmConsultaLogradouro>(); break;
            case 4: w = std::make_unique<TfrmConsultaRuasAntigas>(); break;
            default: w = std::make_unique<TfrmConsultaTrajeto>(); break;
        }
        w->show();
        QApplication::setActiveWindow(w.get());
        // Every page of the window, every column its filter offers, every box the operator can type in.
        QStackedWidget* pages = w->findChild<QStackedWidget*>();  // also the stack inside a tab widget
        QComboBox* columns = w->findChild<QComboBox*>();
        int typedInto = 0;
        // A window without pages or without a filter list still gets one turn. With 2 pages, 3
        // filter columns and one usable box on each page, the text is pasted 6 times.
        for (int p = 0; p < (pages ? pages->count() : 1); ++p) {
            if (pages) pages->setCurrentIndex(p);
            for (int c = 0; c < (columns ? columns->count() : 1); ++c) {
                if (columns) columns->setCurrentIndex(c);
                for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
                    // Boxes on the pages not shown are invisible and wait for their own turn.
                    if (!box->isVisible() || box->isReadOnly() || !box->isEnabled()) continue;
                    paste(box, text);
                    for (const char* name : {"btnFiltra", "btnConsulta"})
                        if (auto* button = w->findChild<QPushButton*>(QString::fromLatin1(name))) button->click();
                    ++typedInto;
                }
            }
        }
        // A window where no box could be typed in would otherwise pass without testing anything.
        QVERIFY(typedInto > 0);
        tried_ += typedInto;
        verifyClearMessages();
    }

    void cleanupTestCase() {
        if (!op_) return;
        const seats::Reader server = op_->reader();
        const Snapshot after = snapshot(server);
        // Also covers tables created or dropped, so the loop below need only go through those
        // known at the start.
        QCOMPARE(after.schema, before_.schema);
        for (auto it = before_.rows.cbegin(); it != before_.rows.cend(); ++it) {
            qint64 expected = it.value();
            if (it.key() == "pedido") expected += ordersAdded_;
            if (it.key() == "cliente") expected += customersAdded_;
            // Rentals and returns the radio rows let through: their bookings are checked below, as
            // the counts of calls of the telephones ordered from (integrity).
            if (it.key() == "sqlite_sequence" || it.key() == "tb_locacao_radio" || it.key() == "tb_chamadas_telefone" ||
                it.key() == "tb_motoqueiro_movimento" || it.key() == "tb_caixa_movimento" ||
                it.key() == "historico")  // the history follows the orders and bookings
                continue;
            QVERIFY2(after.rows.value(it.key()) == expected,
                     qPrintable(QString("%1: %2 rows, %3 expected").arg(it.key()).arg(after.rows.value(it.key())).arg(expected)));
        }
        const QStringList found = seats::integrity(server) + seats::bookingsComplete(server, bookings_);
        QVERIFY2(found.isEmpty(), qPrintable(found.join("\n")));
        qInfo("%d hostile inputs tried: %d stored exactly in their column, %d taken by boxes without a text "
              "column of their own (numbers, pick lists, searches), %d refused with a message",
              tried_, stored_, tried_ - stored_ - refused_, refused_);
        // The Operator is released before the server database it was given.
        op_.reset();
        server_.reset();
    }
};

// The same hostile texts on the PostgreSQL server.
class HostileInputServerTest : public HostileInputTest {
    Q_OBJECT
  public:
    // Qt Test also runs the slots a class inherits, so this constructor is all it takes to repeat
    // every row on the server.
    HostileInputServerTest() : HostileInputTest(true) {}
};

MOTOTAXI_TEST(HostileInputTest)
MOTOTAXI_TEST(HostileInputServerTest)
#include "test_hostile_input.moc"
