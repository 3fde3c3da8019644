// The receipt window: customer lookup at each keystroke, the amount in words, leaving, issuing.
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "data/DataSet.h"
#include "finance/ufrmRecibo.h"
#include "tests/finance/RtfText.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"
#include "ui/Messages.h"

// Runs the receipt window on a database with two customers and a clock held at 5 March 2024,
// 14:30. Text reaches the boxes either by key clicks, which make the window react to each
// character, or by setText(), which gives one change for the whole text. The outcome is read from
// the other boxes, the recorded messages and the saved document. Tests that issue a receipt lend
// the window their own ReceiptPlaces, and cleanup() takes them back.
class TestReciboWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TfrmRecibo> w_;
    // Files passed to the opener of reciboFillsAndOpensTheDocument(). It lives in the test object,
    // which outlasts each test, so init() empties it.
    QStringList opened_;

    // Most controls here are line edits, so that type is the default and others are named at the
    // call. A missing control ends the run, so the result is never null.
    template <typename T = QLineEdit>
    T* box(const char* name) {
        auto* found = w_->findChild<T*>(QString::fromLatin1(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    // said lists the messages shown so far, and answer() sets the reply to a question before it is
    // asked.
    ui::ScriptedMessages& boxes() { return app_->messages(); }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)));
        // Two customers whose numbers share a beginning; the second's street has no kind.
        for (const char* sql : {
                 "insert into cidade (id_cidade, cidade, Uf) values (1, 'GOIÂNIA', 'GO')",
                 "insert into bairro (ID_BAIRRO, BAIRRO) values (1, 'SETOR OESTE')",
                 "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, CIDADE, UF, "
                 "CEP,"
                 " id_cidade) values (10, 'RUA', 'T-25', 1, 'GOIÂNIA', 'GO', '74000-000', 1)",
                 "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, CIDADE, UF, "
                 "CEP,"
                 " id_cidade) values (11, null, 'ANHANGUERA', 1, 'GOIÂNIA', 'GO', '74000-000', 1)",
                 "insert into categoria_telefone (id_categoria, categoria_telefone) values (1, "
                 "'RESIDENCIAL')",
                 "insert into cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, UF, CEP,"
                 " ID_CATEGORIA) values (3221, 'ANA', 10, '12', 1, 1, 'GO', '74000-001', 1)",
                 "insert into cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, UF, CEP,"
                 " ID_CATEGORIA) values (32214455, 'JOSÉ {DA} SILVA', 11, '900', 1, 1, 'GO', '74000-002', 1)",
             })
            app_->database().sql(QString::fromUtf8(sql));
        // Created after the clock is set, because its two date boxes start on the current day.
        // Customers may still be added later, as each keystroke queries the database again.
        w_ = std::make_unique<TfrmRecibo>();
        opened_.clear();
    }
    void cleanup() {
        w_.reset();
        // The tests pass the address of a local variable, which is gone once the test returns;
        // resetting the pointer keeps the next test from using it. This runs after every test,
        // whether or not it set any places.
        setReceiptPlaces(nullptr);
        app_.reset();
    }

    void opensAsTheOperatorKnowsIt() {
        QCOMPARE(w_->windowTitle(), "Rebibo");
        QCOMPARE(box<QDateEdit>("dtpDataVencimento")->date(), QDate(2024, 3, 5));
        QCOMPARE(box<QDateEdit>("dtpDatapagamento")->date(), QDate(2024, 3, 5));
        // The expected tab order, by object name.
        const QStringList order{
            "edtTelefone",       "optDinheiro",       "OptCheque",        "OptCartao",    "edtCliente",
            "edtNomeLogradouro", "edtBairro",         "edtCidade",        "edtValor",     "edtuf",
            "edtExtenso",        "dtpDataVencimento", "dtpDatapagamento", "btnRecibo",    "btnSair",
            "btnLimpa",          "edtNumero",         "edtCep",           "edtLogradouro"};
        // Collects the names in the order in which the focus chain reaches them.
        QStringList seen;
        QWidget* at = box("edtTelefone");
        // The focus chain is a ring, so the walk starts at the telephone box and ends on coming
        // back to it. The test is at the bottom because the start is also the end.
        do {
            // Widgets not in the list, such as the inner parts of a date box, are passed over, and
            // a repeated name counts once. A control missing from the chain leaves the list short
            // and fails the comparison.
            if (order.contains(at->objectName()) && !seen.contains(at->objectName()))
                seen << at->objectName();
            at = at->nextInFocusChain();
        } while (at != box("edtTelefone"));
        QCOMPARE(seen, order);
    }

    void lookupAtEveryKeystroke() {
        // The window looks up 3, 32 and 322 on the way without finding anybody; only 3221 is a
        // whole number on file.
        QTest::keyClicks(box("edtTelefone"), "3221");
        // Unfinished numbers must not bring up a message, or typing would be interrupted at every
        // key.
        QVERIFY2(boxes().said.isEmpty(), qPrintable(boxes().last()));
        // Compared letter for letter, including the two blanks before "where".
        QCOMPARE(w_->QryCliente->sql(), "select * from VW_CONSULTA_CLIENTE_TEL  where telefone= :Ptelefone");
        QCOMPARE(box("edtCliente")->text(), "ANA");
        QCOMPARE(box("edtLogradouro")->text(), "RUA");

        // Added to what is already there, making 32214455. The numbers in between belong to
        // nobody.
        QTest::keyClicks(box("edtTelefone"), "4455");
        QCOMPARE(box("edtCliente")->text(), "JOSÉ {DA} SILVA");
        QCOMPARE(box("edtNomeLogradouro")->text(), "ANHANGUERA");
        QCOMPARE(box("edtNumero")->text(), "900");
        QCOMPARE(box("edtBairro")->text(), "SETOR OESTE");
        QCOMPARE(box("edtCidade")->text(), "GOIÂNIA");
        QCOMPARE(box("edtuf")->text(), "GO");
        // This street has no kind: the box keeps what the earlier customer put there.
        QCOMPARE(box("edtLogradouro")->text(), "RUA");

        // An unregistered number changes nothing.
        QTest::keyClicks(box("edtTelefone"), "9");
        QCOMPARE(box("edtCliente")->text(), "JOSÉ {DA} SILVA");
        QCOMPARE(box("edtNomeLogradouro")->text(), "ANHANGUERA");

        // A mobile with its ninth digit is found as well.
        app_->database().sql(
            "insert into cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, UF, CEP, "
            "ID_CATEGORIA) values (987654321, 'CELULAR', 10, '1', 1, 1, 'GO', '74000-003', 1)");
        box("edtTelefone")->clear();
        // The customer was inserted while the window was open, and is found because the lookup
        // does not work from a list read at the start.
        QTest::keyClicks(box("edtTelefone"), "987654321");
        QCOMPARE(box("edtCliente")->text(), "CELULAR");
    }

    // The call area's rule for a mobile: its first eight digits, an older mobile of somebody
    // else, fill nothing; a mobile stored with 8 digits is found in today's form.
    void mobilesOfNineDigits() {
        // Two older mobiles of eight digits, chosen so that one number typed digit by digit passes
        // over both.
        for (const char* sql :
             {"insert into cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, UF, CEP, "
              "ID_CATEGORIA) values (99001989, 'OUTRO', 10, '1', 1, 1, 'GO', '74000-003', 1)",
              "insert into cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, UF, CEP, "
              "ID_CATEGORIA) values (90019893, 'ANTIGO', 10, '2', 1, 1, 'GO', '74000-004', 1)"})
            app_->database().sql(sql);
        // This is exactly the first customer's stored number, yet it fills nothing: it may be the
        // beginning of a mobile of nine digits.
        QTest::keyClicks(box("edtTelefone"), "99001989");
        QVERIFY(box("edtCliente")->text().isEmpty());
        // The box now holds 990019893. Without its leading 9 that is 90019893, the second
        // customer's stored number.
        QTest::keyClicks(box("edtTelefone"), "3");
        QCOMPARE(box("edtCliente")->text(), "ANTIGO");
        // House number 2 is the second customer's; the other has 1.
        QCOMPARE(box("edtNumero")->text(), "2");
    }

    // Each row gives the text typed, the words expected afterwards, and whether the window must
    // refuse it with a message.
    void amountInWordsAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("extenso");
        QTest::addColumn<bool>("refused");
        // The words of 1,50, which the test enters first. A row that expects them says that the
        // words were left as they were.
        const QString before = "UM REAL E CINQÜENTA CENTAVOS ";
        QTest::newRow("amount") << "123,45"
                                << "CENTO E VINTE E TRÊS REAIS E QUARENTA E CINCO CENTAVOS " << false;
        // Zero is a valid amount, so there is no message, but it has no words either.
        QTest::newRow("zero") << "0"
                              << "" << false;
        QTest::newRow("not a number keeps the last words") << "1,5x" << before << true;
        QTest::newRow("emptied box has no words") << ""
                                                  << "" << false;
        // The point separates thousands, so 1.50 is not one and a half but the start of something
        // like 1.500.
        QTest::newRow("beginning of an amount keeps the last words") << "1.50" << before << false;
        // It reads as a number but cannot be put in words. Unlike a text that is no number, it
        // clears the earlier words.
        QTest::newRow("negative has no words") << "-2"
                                               << "" << true;
        // Sixteen digits before the comma and two for the cents make 18.
        QTest::newRow("18 digits have no words") << "1000000000000000"
                                                 << "" << true;
    }
    // Starts from a good amount, so that words kept and words cleared can be told apart.
    void amountInWordsAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, extenso);
        QFETCH(bool, refused);
        box("edtValor")->setText("1,50");
        QCOMPARE(box("edtExtenso")->text(), "UM REAL E CINQÜENTA CENTAVOS ");
        // Leaves only the messages caused by the second text to be counted.
        boxes().clear();
        box("edtValor")->setText(typed);
        QCOMPARE(box("edtExtenso")->text(), extenso);
        QCOMPARE(boxes().said.size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(boxes().said[0].kind, ui::BoxKind::Error);
            // Only the presence of a text is checked here; wrongAmountRefusedOnce() compares the
            // wording.
            QVERIFY(!boxes().said[0].text.isEmpty());
        }
    }

    // "1.500,50" typed as the operator types it: its beginnings "1.", "1.5", "1.50" and "1.500,"
    // are no errors, and the words follow the amount.
    void amountTypedKeyByKey() {
        QLineEdit* valor = box("edtValor");
        // Each key with the words expected right after it. From "1." to "1.50" the words of 1
        // stay; at "1.500" the point proves to mark thousands and the words jump to 1500. The last
        // 0 changes nothing, as 1.500,5 and 1.500,50 are the same amount.
        const std::pair<const char*, const char*> steps[] = {
            {"1", "UM REAL "},
            {".", "UM REAL "},
            {"5", "UM REAL "},
            {"0", "UM REAL "},
            {"0", "UM MIL E QUINHENTOS REAIS "},
            {",", "UM MIL E QUINHENTOS REAIS "},
            {"5", "UM MIL E QUINHENTOS REAIS E CINQÜENTA CENTAVOS "},
            {"0", "UM MIL E QUINHENTOS REAIS E CINQÜENTA CENTAVOS "},
        };
        for (const auto& [key, words] : steps) {
            QTest::keyClicks(valor, QString::fromLatin1(key));
            // Checked after each key and not just at the end, so a message at any of the
            // beginnings fails and shows the text that caused it.
            QVERIFY2(boxes().said.isEmpty(), qPrintable(valor->text() + ": " + boxes().last()));
            QCOMPARE(box("edtExtenso")->text(), QString::fromUtf8(words));
        }
        // The window leaves the text as typed and does not rewrite it while the operator is at it.
        QCOMPARE(valor->text(), "1.500,50");
    }

    // A text past mending is refused at the keystroke that made it so, once; mended and spoilt
    // again, it is refused again.
    void wrongAmountRefusedOnce() {
        QLineEdit* valor = box("edtValor");
        // Still a possible beginning of 1.500, so no message comes yet.
        QTest::keyClicks(valor, "1.5");
        QTest::keyClicks(valor, "x");
        QCOMPARE(boxes().said.size(), 1);
        QCOMPARE(boxes().said[0].kind, ui::BoxKind::Error);
        QCOMPARE(boxes().said[0].text, "'1.5x' is not a valid floating point value");
        // The text goes to 1.5xy and 1.5xyz and back to 1.5xy, wrong all along. No further message
        // comes, not even for the deletion.
        QTest::keyClicks(valor, "yz");
        QTest::keyClick(valor, Qt::Key_Backspace);
        QCOMPARE(boxes().said.size(), 1);
        // These words date from the first key, the last moment at which the text was a whole
        // amount.
        QCOMPARE(box("edtExtenso")->text(), "UM REAL ");

        // Two deletions take 1.5xy back to 1.5. Being acceptable again, the text has earned a new
        // message if it is spoilt later.
        for (int i = 0; i < 2; ++i) QTest::keyClick(valor, Qt::Key_Backspace);
        QTest::keyClicks(valor, "00");
        QCOMPARE(valor->text(), "1.500");
        QCOMPARE(boxes().said.size(), 1);
        QCOMPARE(box("edtExtenso")->text(), "UM MIL E QUINHENTOS REAIS ");
        QTest::keyClicks(valor, ".");
        QCOMPARE(boxes().said.size(), 1);  // "1.500." may still become "1.500.000"
        // A comma right after a point can no longer become an amount, so this key brings the
        // second message.
        QTest::keyClicks(valor, ",");
        QCOMPARE(boxes().said.size(), 2);
        QCOMPARE(boxes().said[1].text, "'1.500.,' is not a valid floating point value");

        // An amount without words is refused once too.
        valor->clear();
        QTest::keyClicks(valor, "-1");
        // -12 and -123 stay in the state already refused at -1, so the three texts together add a
        // single message.
        QTest::keyClicks(valor, "23");
        QCOMPARE(boxes().said.size(), 3);
        QCOMPARE(box("edtExtenso")->text(), "");
    }

    void sairAsksFirst() {
        // The spy must be connected before the clicks, as it records only signals emitted
        // afterwards.
        QSignalSpy closed(w_.get(), &QDialog::finished);
        // The reply is set in advance because the question is put and answered within click().
        boxes().answer(false);
        box<QPushButton>("btnSair")->click();
        QCOMPARE(boxes().said.size(), 1);
        QCOMPARE(boxes().said[0].kind, ui::BoxKind::Question);
        QCOMPARE(boxes().said[0].text, "Confirma a saida do Recibo ?");
        QCOMPARE(boxes().said[0].title, "Sair");
        // After a "no" the dialog has not finished, and the same button can be tried again.
        QCOMPARE(closed.count(), 0);
        boxes().answer(true);
        box<QPushButton>("btnSair")->click();
        QCOMPARE(closed.count(), 1);
    }

    void reciboFillsAndOpensTheDocument() {
        const ReceiptPlaces places{QFINDTESTDATA("../../finance/modelo.doc"),
                                   app_->database().dir() + "/Recibos", [this](const QUrl& url) {
                                       opened_ << url.toLocalFile();
                                       return true;
                                   }};
        // The window is given a pointer, so places must live until the receipt has been issued.
        setReceiptPlaces(&places);
        QTest::keyClicks(box("edtTelefone"), "32214455");
        box("edtValor")->setText("3,50");
        // Only the due date is changed. The payment date stays at the clock's 5 March, so a
        // document that swapped the two would be noticed.
        box<QDateEdit>("dtpDataVencimento")->setDate(QDate(2024, 4, 1));
        box<QPushButton>("btnRecibo")->click();

        QVERIFY2(boxes().said.isEmpty(), qPrintable(boxes().last()));
        // One receipt opened once, and it is the same file that the window remembers.
        QCOMPARE(opened_, QStringList{w_->lastReceipt()});
        QVERIFY(w_->lastReceipt().contains("32214455"));
        QFile saved(w_->lastReceipt());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = rtftext::plainText(saved.readAll());
        // This customer's street has no kind on file. RUA is there because typing 32214455 passes
        // through 3221, whose customer filled that box, and the later lookup left it alone. The
        // receipt takes what the boxes show.
        QVERIFY2(text.contains(
                     "Recebemos de JOSÉ {DA} SILVA, residente em RUA ANHANGUERA, nº 900, bairro SETOR OESTE"),
                 qPrintable(text));
        QVERIFY(text.contains("R$ 3,50"));
        QVERIFY(text.contains("TRÊS REAIS E CINQÜENTA CENTAVOS"));
        QVERIFY(text.contains("Data do vencimento: 01/04/2024"));
        QVERIFY(text.contains("Data do pagamento: 05/03/2024"));
        // No payment form was touched, so cash is what the window starts with.
        QVERIFY2(text.contains("( X ) Dinheiro    (   ) Cheque    (   ) Cartão"), qPrintable(text));
    }

    // Nothing on the desktop opens .doc files: the operator is told where the receipt is.
    void reciboWithNoProgramSaysWhereItIs() {
        const ReceiptPlaces places{QFINDTESTDATA("../../finance/modelo.doc"),
                                   app_->database().dir() + "/Recibos", [](const QUrl&) { return false; }};
        setReceiptPlaces(&places);
        QTest::keyClicks(box("edtTelefone"), "32214455");
        // Differs from the starting choice, so the mark in the document must come from this
        // button.
        box<QRadioButton>("OptCartao")->setChecked(true);
        box("edtValor")->setText("10");
        box<QPushButton>("btnRecibo")->click();

        QCOMPARE(boxes().said.size(), 1);
        // Information and not an error, since the receipt has been saved and only the opening
        // failed.
        QCOMPARE(boxes().said[0].kind, ui::BoxKind::Information);
        QCOMPARE(boxes().said[0].text, notOpenedText(w_->lastReceipt()));
        QVERIFY(w_->lastReceipt().startsWith(places.folder));
        QFile saved(w_->lastReceipt());
        // The file named in the message has to exist and be readable.
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(
            rtftext::plainText(saved.readAll()).contains("(   ) Dinheiro    (   ) Cheque    ( X ) Cartão"));
    }
};

MOTOTAXI_TEST(TestReciboWindow)
#include "test_recibo_window.moc"
