// The courier registry window: a courier joins under the next free number or a typed one, is
// changed, and leaves; what the registry refuses, with nothing written.
#include <QTest>
#include <memory>

#include "data/DataSet.h"
#include "data/SessionUser.h"
#include "data/modules/UDMMOTOQUEIRO.h"
#include "registry/CourierRules.h"
#include "registry/ufrmCadMotoqueiro.h"
#include "tests/registry/CourierForm.h"
#include "tests/registry/RegistryFixture.h"
#include "tests/support/TestRegistry.h"
#include "ui/RequiredFields.h"

using namespace courierform;

namespace {

// Checks what the courier registry window does when a courier joins, is changed, leaves or is
// readmitted, by comparing its messages, its labels, the rows stored and the shared list of
// couriers at work. Before each test init stores three couriers: 1234 at work, 5678 holding radio
// 57, and 4000 already gone. Most tests start with lookUp, which types a number and brings in that
// courier or an empty registry for a new one. Refusals are proved by reading the table before and
// after. The heading built here begins the message that names missing boxes.
const QString kRequeridos = QString::fromUtf8(ui::kRequiredHeading) + "\r";

}  // namespace

class CadMotoqueiroTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TfrmCadMotoqueiro> w_;
    // The user logged in by init, whose number is expected in Cd_Usuario of the rows the window
    // saves.
    int user_ = 0;

    TempDatabase& db() { return app_->database(); }
    ui::ScriptedMessages& boxes() { return app_->messages(); }
    // Gives rows as text in one fixed form whatever the column's type: nulls as <null>, date and
    // time as 2009-03-02 10:00:00, and booleans as 1 or 0. Unlike the dates, plain text is not
    // trimmed, so stray spaces would fail a comparison.
    QStringList rows(const QString& sql, const QVector<QVariant>& values = {}) {
        QStringList out;
        for (const auto& row : db().sql(sql, values).rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("<null>")
                          : v.typeId() == QMetaType::QDateTime
                              ? v.toDateTime().toString("yyyy-MM-dd HH:mm:ss")
                          : v.typeId() == QMetaType::Bool ? QString::number(v.toInt())
                                                          : v.toString());
            out << cells.join('|');
        }
        return out;
    }
    // Read before and after a refused save, and counted to show that no courier is lost. Changes
    // in columns other than these six would not be noticed here.
    QStringList couriers() {
        return rows(
            "select Nr_Matricula, Nm_Motoqueiro, Dt_Saida, Ds_Saida, Vl_Limite_Debito, Id_Categoria "
            "from tb_motoqueiro order by Nr_Matricula");
    }
    void open() {
        w_ = std::make_unique<TfrmCadMotoqueiro>();
        show(*w_);
        // Drops whatever was said while opening, so that texts() holds just the test's own
        // messages.
        boxes().clear();
    }
    QWidget* form() { return w_.get(); }
    // Replaces the number in the box and presses Enter, which is what makes the window look the
    // courier up. Afterwards the boxes belong to that number, so values must be typed after this
    // call and not before.
    void lookUp(const QString& matricula) {
        control(form(), "edtMatricula")->setFocus();
        control(form(), "edtMatricula")->selectAll();
        typeAndEnter(matricula);
    }

  private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        user_ = app_->addUser(QStringLiteral("GERENTE"), QStringLiteral("SENHA"), QStringLiteral("3"));
        // The session has to name the user before a save, because the row is stamped with his
        // number.
        setSessionUser({user_, QStringLiteral("GERENTE"), 3});
        registryfixture::references(db());
        // Gives category 1 the name that the combo box is expected to offer, and that sorts before
        // DIÁRIA NOITE in the test of categories.
        db().sql(QString::fromUtf8(
            "update tb_categoria_motoqueiro set Diaria = 'DIÁRIA DIA' where Id_Categoria = 1"));
        // The models and colours are inserted before open(), so the window can offer them; the new
        // courier's row is later expected to hold number 1 for both.
        db().sql(
            "insert into veiculo_Modelo (id_modelo, modelo) values (1, 'HONDA CG 125'), (2, 'YAMAHA YBR')");
        db().sql("insert into veiculo_cor (id_cor, cor) values (1, 'PRETA'), (2, 'VERMELHA')");
        registryfixture::courier(db(), 1234, QString::fromUtf8("JOSÉ DA SILVA"), 1, user_);
        registryfixture::courier(db(), 5678, QStringLiteral("PEDRO COM RADIO"), 2, user_);
        // The rented radio is what stops 5678 from leaving.
        registryfixture::rentRadio(db(), 57, 5678, user_);
        // The last argument makes him a courier who has left, on 01/06/2008 as the expected rows
        // show; his reason is added by the update that follows.
        registryfixture::courier(db(), 4000, QStringLiteral("MARIO SAIU"), 1, user_, true);
        db().sql("update tb_motoqueiro set Ds_Saida = 'PEDIU' where Nr_Matricula = 4000");
        // The couriers were inserted by plain SQL, which this shared list knows nothing about.
        // Reopening it makes it read them before the window is built.
        TDMMOTOQUEIRO::get().cdsTodosMotoqueirosATivos->reopen();
        open();
    }
    void cleanup() {
        w_.reset();
        app_.reset();
    }

    // Enter in the empty number takes the next free one; every box walked with Enter, "&Gravar"
    // pressed with Enter at the end of the walk.
    void joinsUnderTheNextFreeNumber() {
        QCOMPARE(focused(), "edtMatricula");
        typeAndEnter({});
        // Not the highest number plus one: with 1234, 4000 and 5678 taken, the window still offers
        // 1000.
        QCOMPARE(text(form(), "edtMatricula"), "1000");
        QCOMPARE(control<QLabel>(form(), "lblSituacao")->text(), "NOVO MOTOQUEIRO");
        QCOMPARE(focused(), "edtNome");
        // Fills the boxes from the name on and ends on the save button, so the Enter that follows
        // presses it.
        typeNewCourier(QString::fromUtf8("antônio novo"));
        QCOMPARE(focused(), "btnGravar");
        typeAndEnter({});
        QCOMPARE(boxes().texts(), QStringList{"Cadastro realizado com sucesso !"});
        // Reads the row nearly whole, so that a value saved in the wrong column shows. Boxes left
        // empty are stored as null, the capitals are put in by the window, and the last columns
        // check the stamps: the user, the moment of joining, and no leaving date.
        QCOMPARE(
            rows("select Nm_Motoqueiro, Cd_Turno, Id_Categoria, Vl_Limite_Debito, Fl_Servico_Entrega, "
                 "Nr_Telefone, Nr_Celular, Ds_Email, Nr_CPF, Ds_Identidade, Ds_Orgao_Emissor_RG, "
                 "Dt_Nascimento, "
                 "Cd_Estado_Civil, Nm_Pai, Nm_Mae, Nr_CNH, Cd_Categoria_CNH, Dt_Validade_CNH, Qt_Colete, "
                 "Ds_Endereco, numero, Complemento, Nm_Bairro, Nr_CEP, Nm_Cidade, Ds_Estado, "
                 "Id_Veiculomodelo, "
                 "Id_veiculocor, VEICULO_ANO, Veiculoplaca, Id_veiculoConservacao, Ds_OBS, Cd_Usuario, "
                 "Dt_Cadastro, Dt_Saida from tb_motoqueiro where Nr_Matricula = 1000"),
            QStringList{
                QString::fromUtf8(
                    "ANTÔNIO NOVO|2|1|30.5|1|7133334444|<null>|antonio@exemplo.com|123.456.789-00|"
                    "1234567|SSP|1985-05-20 00:00:00|2|JOSÉ|MARIA|01234567890|A|2012-12-31 00:00:00|2|"
                    "RUA DAS FLORES|10|<null>|CENTRO|40000000|SALVADOR|BA|1|1|2008|JKA-1234|<null>|"
                    "SEM RESTRIÇÕES|%1|2009-03-02 10:00:00|<null>")
                    .arg(user_)});
        // The window now holds him as registered; the courier list reads him.
        QCOMPARE(control<QLabel>(form(), "lblSituacao")->text(), "TRABALHANDO");
        // He must be listed once, with no reopening by the test: the save itself has to refresh
        // the list.
        QCOMPARE(registryfixture::column(*TDMMOTOQUEIRO::get().cdsTodosMotoqueirosATivos, "Matricula")
                     .count("1000"),
                 1);
        // "&Novo" offers the next one.
        alt(form(), 'N');
        // 1000 has just been taken, so the next free number is 1001. The cursor goes straight to
        // the name, as the number is already settled.
        QCOMPARE(text(form(), "edtMatricula"), "1001");
        QCOMPARE(text(form(), "edtNome"), QString());
        QCOMPARE(focused(), "edtNome");
    }

    // A typed number unknown to the registry joins under it; a known one shows the courier, whose
    // registry is then changed, his joining stamps kept.
    void typedNumberJoinsAndAKnownOneIsChanged() {
        // A typed number need not follow the automatic ones: 77 lies below the 1000 where those
        // begin.
        lookUp("77");
        QCOMPARE(control<QLabel>(form(), "lblSituacao")->text(), "NOVO MOTOQUEIRO");
        typeNewCourier(QStringLiteral("CARLOS SETE"));
        alt(form(), 'G');
        QCOMPARE(boxes().texts(), QStringList{"Cadastro realizado com sucesso !"});
        QCOMPARE(rows("select Nm_Motoqueiro from tb_motoqueiro where Nr_Matricula = 77"),
                 QStringList{"CARLOS SETE"});

        boxes().clear();
        lookUp("1234");
        QCOMPARE(text(form(), "edtNome"), QString::fromUtf8("JOSÉ DA SILVA"));
        QCOMPARE(text(form(), "edtLimiteDebito"), "50");
        QCOMPARE(text(form(), "edtNascimento"), "01/01/1980");
        QCOMPARE(control<QComboBox>(form(), "cbbTurno")->currentText(), "DIA");
        QCOMPARE(control<QLabel>(form(), "lblSituacao")->text(), "TRABALHANDO");
        // The leaving date is filled in beforehand with the current day, although he is at work;
        // it says nothing of his standing, which the label shows.
        QCOMPARE(text(form(), "edtDataSaida"), "02/03/2009");
        QCOMPARE(focused(), "edtNome");
        control(form(), "edtNome")->selectAll();
        typeAndEnter(QStringLiteral("jose da silva santos"));
        // The letter picks the shift stored as 2; before this he was on DIA.
        typeAndEnter(QStringLiteral("N"));
        // Enter alone passes over the category without changing it, which keeps the walk in step
        // with the boxes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the category as it was
        control(form(), "edtLimiteDebito")->selectAll();
        typeAndEnter(QStringLiteral("65"));
        alt(form(), 'G');
        QCOMPARE(boxes().texts(), QStringList{"Cadastro atualizado com sucesso !"});
        // The new values are stored, while Dt_Cadastro keeps 2008-01-01 instead of the day of the
        // change and the untouched CPF stays 000.
        QCOMPARE(
            rows("select Nm_Motoqueiro, Cd_Turno, Vl_Limite_Debito, Cd_Usuario, Dt_Cadastro, Nr_CPF from "
                 "tb_motoqueiro where Nr_Matricula = 1234"),
            QStringList{QString("JOSE DA SILVA SANTOS|2|65|%1|2008-01-01 00:00:00|000").arg(user_)});
    }

    // What is missing is named, in the window's order; a date that does not exist is refused too.
    void refusesWhatTheRegistryCannotTake_data() {
        QTest::addColumn<QString>("nascimento");
        QTest::addColumn<QString>("said");
        // With the birth date empty, Nascimento stands in the list between CPF and Estado civil.
        QTest::newRow("only a name") << QString()
                                     << kRequeridos + QString::fromUtf8(
                                                          "Turno\rCategoria\rLimite de débito\rTelefone\r"
                                                          "CPF\rNascimento\rEstado civil\rCNH\r"
                                                          "Categoria da CNH\rValidade da CNH\r");
        // The same boxes are missing except Nascimento: 31021985 fills the box, so it does not
        // count as missing, and the check of the day itself is not reached while others are empty.
        QTest::newRow("no such day") << "31021985"
                                     << kRequeridos + QString::fromUtf8(
                                                          "Turno\rCategoria\rLimite de débito\r"
                                                          "Telefone\rCPF\rEstado civil\rCNH\r"
                                                          "Categoria da CNH\rValidade da CNH\r");
    }
    void refusesWhatTheRegistryCannotTake() {
        QFETCH(QString, nascimento);
        QFETCH(QString, said);
        // One reading serves both halves of the test, since neither save may write anything.
        const QStringList before = couriers();
        lookUp("88");
        typeAndEnter(QStringLiteral("SO O NOME"));
        QTest::keyClicks(control(form(), "edtNascimento"), nascimento);
        alt(form(), 'G');
        // One box names everything that is missing, rather than one message per field.
        QCOMPARE(boxes().said.size(), 1);
        QCOMPARE(boxes().said[0].kind, ui::BoxKind::Error);
        QCOMPARE(boxes().last(), said);
        QCOMPARE(couriers(), before);
        // Every required box filled but the day that does not exist.
        if (nascimento.isEmpty()) return;
        boxes().clear();
        lookUp("89");
        typeNewCourier(QStringLiteral("OUTRO"));
        // typeNewCourier has put in a valid birth date, so it is cleared before the impossible one
        // is typed.
        control(form(), "edtNascimento")->clear();
        QTest::keyClicks(control(form(), "edtNascimento"), nascimento);
        alt(form(), 'G');
        // With nothing missing the date itself is judged, and the message quotes it as typed, with
        // its slashes: 31/02/1985.
        QCOMPARE(boxes().texts(),
                 QStringList{QString::fromUtf8("Nascimento: 31/02/1985 não é uma data válida !")});
        QCOMPARE(couriers(), before);
    }

    // Another seat gave the number away while this one was typing: the server refuses it.
    void numberTakenMeanwhileIsRefused() {
        // At this moment 4321 is free, so the window treats him as a new courier; the clash arises
        // just afterwards, when the row is inserted behind its back.
        lookUp("4321");
        typeNewCourier(QStringLiteral("ATRASADO"));
        registryfixture::courier(db(), 4321, QStringLiteral("LIGEIRO"), 1, user_);
        // Read after the other courier was inserted, so that LIGEIRO is part of what must stay
        // unchanged.
        const QStringList before = couriers();
        alt(form(), 'G');
        QCOMPARE(boxes().texts(), QStringList{QString::fromUtf8("A matrícula 4321 já está cadastrada !")});
        QCOMPARE(couriers(), before);
    }

    // Four cases of the same keys, differing in the courier and in the answer. When the leaving
    // can go ahead the question comes first; for 5678 and 4000 the refusal is the sole message, so
    // they are turned away before anything is asked.
    void leaving_data() {
        QTest::addColumn<QString>("matricula");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("stored");  // Dt_Saida|Ds_Saida afterwards
        QTest::newRow("at work, confirmed")
            << "1234" << true
            << QStringList{QString::fromUtf8("Confirma a saída do motoqueiro 1234 - JOSÉ DA SILVA ?"),
                           QString::fromUtf8("Saída registrada !")}
            << "2009-03-01 00:00:00|MUDOU DE CIDADE";
        QTest::newRow("at work, not confirmed")
            << "1234" << false
            << QStringList{QString::fromUtf8("Confirma a saída do motoqueiro 1234 - JOSÉ DA SILVA ?")}
            << "<null>|<null>";
        QTest::newRow("holding a radio")
            << "5678" << true
            << QStringList{QString::fromUtf8("O motoqueiro 5678 está com o rádio 57 locado: receba o rádio "
                                             "antes de registrar a saída !")}
            << "<null>|<null>";
        // The date typed in the test must not replace the one on file: he keeps 2008-06-01 and
        // PEDIU.
        QTest::newRow("gone already")
            << "4000" << true
            << QStringList{QString::fromUtf8("O motoqueiro 4000 já saiu da empresa em "
                                             "01/06/2008 !")}
            << "2008-06-01 00:00:00|PEDIU";
    }
    void leaving() {
        QFETCH(QString, matricula);
        QFETCH(bool, yes);
        QFETCH(QStringList, said);
        QFETCH(QString, stored);
        lookUp(matricula);
        boxes().clear();
        QLineEdit* data = control(form(), "edtDataSaida");
        // The box already holds the current day, so it is cleared before 01032009 is typed, which
        // is stored as 2009-03-01.
        data->clear();
        QTest::keyClicks(data, "01032009");
        QTest::keyClicks(control(form(), "edtMotivoSaida"), "mudou de cidade");
        // Queued in every case, also in those where no question is expected; the list of messages
        // shows whether one was asked.
        boxes().answer(yes);
        alt(form(), 'S');
        QCOMPARE(boxes().texts(), said);
        QCOMPARE(
            rows("select Dt_Saida, Ds_Saida from tb_motoqueiro where Nr_Matricula = ?", {matricula.toInt()}),
            QStringList{stored});
        // The checks below suit just the confirmed leaving of 1234, the one case in which
        // something changes.
        if (matricula != "1234" || !yes) return;
        // Out of the couriers at work, his history kept; the window shows him gone.
        QCOMPARE(control<QLabel>(form(), "lblSituacao")->text(), "SAIU EM 01/03/2009: MUDOU DE CIDADE");
        // He is off the list of couriers at work as soon as the leaving is saved, without the list
        // being reopened here.
        QCOMPARE(registryfixture::column(*TDMMOTOQUEIRO::get().cdsTodosMotoqueirosATivos, "Matricula")
                     .count("1234"),
                 0);
        // The three couriers from init are still on file: a leaving marks the row and does not
        // delete it.
        QCOMPARE(couriers().size(), 3);
    }

    // A leaving asks for the courier looked up, its day and its reason.
    void leavingNeedsACourierADayAndAReason() {
        // No number has been looked up yet, so this is refused before the day and the reason are
        // looked at.
        alt(form(), 'S');
        QCOMPARE(boxes().texts(),
                 QStringList{QString::fromUtf8("Informe a matrícula de um motoqueiro cadastrado.")});
        boxes().clear();
        lookUp("1234");
        // The day is filled in by the window and has to be emptied by hand; the reason is empty
        // from the start. Both are then named in one message.
        control(form(), "edtDataSaida")->clear();
        alt(form(), 'S');
        QCOMPARE(boxes().texts(), QStringList{kRequeridos + QString::fromUtf8("Data da saída\rMotivo\r")});
        QCOMPARE(rows("select Dt_Saida from tb_motoqueiro where Nr_Matricula = 1234"), QStringList{"<null>"});
    }

    // The mirror of leaving: a courier who is gone is asked about and brought back, one at work is
    // refused without a question, and an unknown number is refused as not registered.
    void readmission_data() {
        QTest::addColumn<QString>("matricula");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("stored");  // Dt_Saida|Ds_Saida afterwards
        // Shared by the confirmed and the unconfirmed case, which must show the same question and
        // differ just in what follows.
        const QString question =
            QString::fromUtf8("Confirma a readmissão do motoqueiro 4000 - MARIO SAIU, que saiu em 01/06/2008 ?");
        QTest::newRow("gone, confirmed")
            << "4000" << true << QStringList{question, QString::fromUtf8("Readmissão registrada !")}
            << "<null>|<null>";
        QTest::newRow("gone, not confirmed")
            << "4000" << false << QStringList{question} << "2008-06-01 00:00:00|PEDIU";
        QTest::newRow("at work") << "1234" << true
                                 << QStringList{QString::fromUtf8("O motoqueiro 1234 não saiu da empresa !")}
                                 << "<null>|<null>";
        // A null text, unlike "<null>|<null>", stands for no row at all: the number was typed but
        // nobody was saved under it.
        QTest::newRow("a new number")
            << "4321" << true << QStringList{QString::fromUtf8("Informe a matrícula de um motoqueiro cadastrado.")}
            << QString();
    }
    // "Readmitir", after "Registrar saída" in tab order, brings a courier who left back to work.
    void readmission() {
        QFETCH(QString, matricula);
        QFETCH(bool, yes);
        QFETCH(QStringList, said);
        QFETCH(QString, stored);
        lookUp(matricula);
        boxes().clear();
        boxes().answer(yes);
        // Two tabs from the reason pass "Registrar saída" and land on "Readmitir", so the tab
        // order is tested as well as the button.
        control(form(), "edtMotivoSaida")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focused(), "btnReadmitir");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(boxes().texts(), said);
        const QStringList after =
            rows("select Dt_Saida, Ds_Saida from tb_motoqueiro where Nr_Matricula = ?", {matricula.toInt()});
        // For a null expectation the query must bring no row; otherwise exactly one, with both
        // columns emptied when the readmission went through.
        QCOMPARE(after, stored.isNull() ? QStringList() : QStringList{stored});
        const int atWork = int(registryfixture::column(*TDMMOTOQUEIRO::get().cdsTodosMotoqueirosATivos, "Matricula")
                                   .count(matricula));
        // What follows describes 4000 alone, as a courier back at work or still gone according to
        // the answer.
        if (matricula != "4000") return;
        // Back in the couriers at work under his own number; the window shows him working.
        QCOMPARE(atWork, yes ? 1 : 0);
        QCOMPARE(control<QLabel>(form(), "lblSituacao")->text(), yes ? "TRABALHANDO" : "SAIU EM 01/06/2008: PEDIU");
        QCOMPARE(couriers().size(), 3);
    }

    // "Ca&tegorias" opens the category window; the list offers what it registered.
    void categoriesFromTheRegistry() {
        // Put in the queue before Alt+T, since the category window is worked while that key is
        // still being handled. It ends with Esc to hand control back to the courier window.
        app_->modals().push([](QDialog& categorias) {
            QCOMPARE(categorias.windowTitle(), "Categorias de motoqueiro");
            typeAndEnter(QString::fromUtf8("diária noite"));
            // A decimal comma is typed, and the table is expected to hold 12.5.
            typeAndEnter(QStringLiteral("12,5"));
            typeAndEnter(QStringLiteral("5"));
            QCOMPARE(focused(), "btnGravar");
            typeAndEnter({});
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        alt(form(), 'T');
        QCOMPARE(app_->modals().opened, QStringList{"TfrmCadCategoriaMotoqueiro"});
        QCOMPARE(boxes().texts(), QStringList{"Categoria gravada !"});
        QStringList offered;
        auto* categorias = control<QComboBox>(form(), "cbbCategoria");
        for (int i = 0; i < categorias->count(); ++i) offered << categorias->itemText(i);
        // The courier window was open all along, so its list must have been filled again when the
        // category window closed.
        QCOMPARE(offered, QStringList({QString::fromUtf8("DIÁRIA DIA"), QString::fromUtf8("DIÁRIA NOITE")}));
        QCOMPARE(rows("select Id_Categoria, Diaria, Vl_Categoria, Vl_Atualiza_Limite_Debito from "
                      "tb_categoria_motoqueiro order by Id_Categoria"),
                 QStringList(
                     {QString::fromUtf8("1|DIÁRIA DIA|10|0"), QString::fromUtf8("2|DIÁRIA NOITE|12.5|5")}));
    }

    void escCloses() {
        QVERIFY(w_->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Esc hides the window but does not destroy it: w_ still owns it, which is why it can be
        // asked about here, and cleanup deletes it later.
        QVERIFY(!w_->isVisible());
    }

    // An invalid date means still at work. With a date the day is shown, followed by a colon and
    // the reason: " PEDIU " loses its spaces, and an empty reason takes the colon away with it.
    void standingOfACourier_data() {
        QTest::addColumn<QDateTime>("saida");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("shown");
        QTest::newRow("at work") << QDateTime() << QString() << "TRABALHANDO";
        QTest::newRow("gone") << QDateTime(QDate(2009, 2, 3), QTime(0, 0)) << " PEDIU "
                              << "SAIU EM 03/02/2009: PEDIU";
        QTest::newRow("gone, no reason")
            << QDateTime(QDate(2009, 2, 3), QTime(0, 0)) << QString() << "SAIU EM 03/02/2009";
    }
    void standingOfACourier() {
        QFETCH(QDateTime, saida);
        QFETCH(QString, motivo);
        QFETCH(QString, shown);
        // Calls the rule directly, without the window, so the wording of the label is checked
        // apart from keys and database.
        QCOMPARE(courierregistry::situacao(saida, motivo), shown);
    }
};

MOTOTAXI_TEST(CadMotoqueiroTest)
#include "test_cad_motoqueiro.moc"
