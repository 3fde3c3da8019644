// Neighbourhood and employee registration through their server procedures.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "registry/ufrmCadBairro.h"
#include "registry/ufrmCadfuncionario.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestRegistry.h"

// Fills the neighbourhood and employee windows, clicks their buttons and compares the messages
// with what the tables then hold. Each test has its own TestApp, so rows written by one do not
// reach the next. Query results are turned into text lines by rows, which lets one comparison
// cover several columns. A refusal is expected as a single message of kind Error, with nothing
// added to the table and the window still holding what was typed.
class CadastrosTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;

    // One string per row, cells joined by a bar, as in 32214455|99887766. NULL is spelled out
    // because a null QVariant converts to an empty text, which would hide the difference the
    // telephone test looks for.
    QStringList rows(const QString& sql) {
        QStringList out;
        for (const auto& row : app_->database().sql(sql).rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join('|');
        }
        return out;
    }

  private slots:
    void init() { app_ = std::make_unique<TestApp>(); }
    void cleanup() { app_.reset(); }

    void neighbourhoodIsRegisteredOnce() {
        TfrmCadBairro w;
        QCOMPARE(w.windowTitle(), "frmCadBairro");
        // The focus starts on "&Cadastra", then "C&ancela", the name and the stand.
        QCOMPARE(w.focusWidget(), w.findChild<QPushButton*>("btnCadastra"));
        QStringList chain;
        // The focus chain is a ring over all the widgets of the window, so those that Tab does not
        // reach are passed over and the walk ends at four names. The comparison above has made
        // sure that it starts on a widget.
        for (QWidget* at = w.focusWidget(); chain.size() < 4; at = at->nextInFocusChain())
            if (at->focusPolicy() & Qt::TabFocus) chain << at->objectName();
        QCOMPARE(chain, (QStringList{"btnCadastra", "btnCancela", "edtBairro", "edtPonto"}));

        // The blank at the end is typed on purpose: the box keeps it, the stored name does not.
        testsupport::typeText(w.findChild<QLineEdit*>("edtBairro"), QStringLiteral("Jardim Goiás "));
        QTest::keyClicks(w.findChild<QLineEdit*>("edtPonto"), "P9");
        auto* cadastra = w.findChild<QPushButton*>("btnCadastra");
        cadastra->click();
        QCOMPARE(app_->messages().texts(), QStringList{"Cadastrado com sucesso !"});
        // Stays open with the fields as typed; the same name again is the procedure's refusal.
        QCOMPARE(w.findChild<QLineEdit*>("edtBairro")->text(), "JARDIM GOIÁS ");
        app_->messages().clear();
        cadastra->click();
        // Checked before said[0] is read; it also shows that the refusal comes without a success
        // message.
        QCOMPARE(app_->messages().said.size(), 1);
        QCOMPARE(app_->messages().said[0].kind, ui::BoxKind::Error);
        QVERIFY2(app_->messages().last().contains("já está cadastrado"), qPrintable(app_->messages().last()));
        // Stored without the blank typed after it.
        QCOMPARE(rows("select BAIRRO, PONTO from bairro where ID_BAIRRO <> 0"),
                 QStringList{"JARDIM GOIÁS|P9"});
    }

    void employeeTelephones_data() {
        QTest::addColumn<QString>("telefone");
        QTest::addColumn<QString>("celular");
        QTest::addColumn<QString>("refusedFor");  // empty: registered
        QTest::addColumn<QString>("stored");
        QTest::newRow("numbers") << "32214455"
                                 << "99887766"
                                 << ""
                                 << "32214455|99887766";
        // Empty boxes have to reach the table as NULL, not as 0 or an empty text.
        QTest::newRow("empty telephones are no numbers") << ""
                                                         << ""
                                                         << ""
                                                         << "<null>|<null>";
        // In the refused rows refusedFor is a part of the message that names the value at fault,
        // so each row also proves that the right box was blamed.
        QTest::newRow("telephone with letters") << "3221A455"
                                                << "99887766"
                                                << "@TELEFONE"
                                                << "";
        QTest::newRow("mobile with a dash") << "32214455"
                                            << "9988-7766"
                                            << "@CELULAR"
                                            << "";
        // All digits, but above 2147483647, the largest 32-bit int: only the range can refuse it.
        QTest::newRow("beyond an int") << "99999999999"
                                       << ""
                                       << "@TELEFONE"
                                       << "";
    }
    void employeeTelephones() {
        QFETCH(QString, telefone);
        QFETCH(QString, celular);
        QFETCH(QString, refusedFor);
        QFETCH(QString, stored);
        TfrmCadfuncionario w;
        QCOMPARE(w.windowTitle(), "Cadastro de funcionário ");
        // Typed in lower case and expected in capitals. The mobile comes before the telephone
        // here, the reverse of the data columns.
        const std::pair<const char*, QString> typed[] = {
            {"edtNome", "maria"},    {"edtEndereco", "rua t-25"}, {"edtBairro", "centro"},
            {"edtcelular", celular}, {"edttelefone", telefone},   {"edtEmail", "m@x.com"}};
        for (const auto& [box, text] : typed) QTest::keyClicks(w.findChild<QLineEdit*>(box), text);
        w.findChild<QPushButton*>("btnOK")->click();

        if (refusedFor.isEmpty()) {
            QCOMPARE(app_->messages().texts(), QStringList{"Cadastro realizado com sucesso !"});
            QCOMPARE(rows("select nm_funcionario, Ds_Endereco, Nm_Bairro, Ds_Email from tb_funcionario"),
                     QStringList{"MARIA|RUA T-25|CENTRO|M@X.COM"});
            QCOMPARE(rows("select Nr_Telefone, Nr_Celular from tb_funcionario"), QStringList{stored});
        } else {
            QCOMPARE(app_->messages().said.size(), 1);
            QCOMPARE(app_->messages().said[0].kind, ui::BoxKind::Error);
            QVERIFY2(app_->messages().last().contains(refusedFor), qPrintable(app_->messages().last()));
            // A refused telephone stops the whole registration, not just its own column.
            QCOMPARE(app_->database().scalar("select count(*) from tb_funcionario").toInt(), 0);
            QCOMPARE(w.findChild<QLineEdit*>("edttelefone")->text(), telefone);
        }
    }
};

MOTOTAXI_TEST(CadastrosTest)
#include "test_cadastros.moc"
