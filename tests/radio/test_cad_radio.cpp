// The radio registry window: a radio added with its number and serial, its status changed, a
// radio retired; a rented radio keeps its status and cannot be retired; nothing half-written.
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/Errors.h"
#include "radio/RadioRental.h"
#include "radio/ufrmCadRadio.h"
#include "tests/radio/RadioFixture.h"
#include "tests/support/OperatorKeys.h"
#include "tests/support/TestRegistry.h"
#include "ui/RequiredFields.h"

using namespace operatorkeys;

// Qt Test calls init before, and cleanup after, each test function and each row of a data table,
// so every case starts with its own RadioWorld and its own window. The tests act through the
// keyboard focus, then compare up to three results: the message boxes recorded, the situation
// label, and the rows of tb_radio read back by SQL.
class CadRadioTest : public QObject {
    Q_OBJECT
    std::unique_ptr<RadioWorld> w_;
    // Declared after w_, so that even without cleanup the window is destroyed before the world it
    // works on.
    std::unique_ptr<TfrmCadRadio> f_;

    ui::ScriptedMessages& boxes() { return w_->app.messages(); }
    QWidget* form() { return f_.get(); }
    // A snapshot with one text per radio, in number order, so two snapshots can be compared whole.
    // A null model reads "<null>" to keep it apart from an empty text, as in
    // "57|57TKM0057|1|<null>".
    QStringList radios() {
        QStringList out;
        for (const auto& row : w_->sql("SELECT Cd_Radio, NR_SERIAL, Id_Status_Radio, Ds_Modelo FROM tb_radio "
                                       "ORDER BY Cd_Radio")
                                   .rows)
            out << QString("%1|%2|%3|%4")
                       .arg(row[0].toInt())
                       .arg(row[1].toString(), row[2].toString(),
                            row[3].isNull() ? "<null>" : row[3].toString());
        return out;
    }
    int status(int radio) {
        return w_->scalar("SELECT Id_Status_Radio FROM tb_radio WHERE Cd_Radio = ?", {radio}).toInt();
    }
    QString situacao() { return control<QLabel>(form(), "lblSituacao")->text(); }
    // The old content is selected first so that the typed number replaces it instead of being
    // added to it.
    void lookUp(const QString& radio) {
        control(form(), "edtRadio")->setFocus();
        control(form(), "edtRadio")->selectAll();
        typeAndEnter(radio);
    }
    // Chooses the status whose text starts with the letter, and presses "Alterar s&tatus".
    void changeStatus(const char* letter) {
        // The focus must already be on the status box: looking up a registered radio leaves it
        // there, and any other caller has to set it first.
        QCOMPARE(focused(), "cbbStatus");
        typeAndEnter(QString::fromLatin1(letter));
        QCOMPARE(focused(), "btnStatus");
        typeAndEnter({});
    }

  private slots:
    void init() {
        w_ = std::make_unique<RadioWorld>();
        f_ = std::make_unique<TfrmCadRadio>();
        show(*f_);
        // Boxes shown while opening are dropped, because the tests compare the whole list of
        // texts.
        boxes().clear();
    }
    void cleanup() {
        f_.reset();
        w_.reset();
    }

    void listsEveryRadioWithItsStanding() {
        QAbstractItemModel* grid = control<QTableView>(form(), "grdRadios")->model();
        QStringList shown;
        for (int row = 0; row < grid->rowCount(); ++row) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->index(row, c).data().toString().trimmed();
            shown << cells.join('|');
        }
        // Six cells make each row. The last two, the renter's number and name, are filled only for
        // the rented radio 102. The order is numeric: sorted as text, 101 would come before 12.
        QCOMPARE(shown, QStringList({QString::fromUtf8("12|12TKM0012||DISPONÍVEL||"),
                                     QString::fromUtf8("57|57TKM0057||DISPONÍVEL||"),
                                     QString::fromUtf8("101|101TKM0101||DEVOLVIDO||"),
                                     QString::fromUtf8("102|102TKM0102||LOCADO|123|CARLOS TRES"),
                                     QString::fromUtf8("103|103TKM0103||EM MANUTENÇÃO||")}));
        // Only the statuses set by hand are offered.
        auto* status = control<QComboBox>(form(), "cbbStatus");
        QStringList offered;
        for (int i = 0; i < status->count(); ++i) offered << status->itemText(i);
        // LOCADO, DEVOLVIDO and BAIXADO are standings a radio can have, yet they must not appear
        // here.
        QCOMPARE(offered, QStringList({QString::fromUtf8("DISPONÍVEL"), QString::fromUtf8("EM MANUTENÇÃO"),
                                       QStringLiteral("EXTRAVIADO")}));
    }

    // A number not in the list takes a serial and a model and is added with Enter all the way;
    // the rental finds it free at once.
    void addsARadio() {
        QCOMPARE(focused(), "edtRadio");
        typeAndEnter("58");
        QCOMPARE(situacao(), QString::fromUtf8("NOVO RÁDIO"));
        QCOMPARE(focused(), "edtSerial");
        typeAndEnter("58tkm0058");
        typeAndEnter("motorola ep450");
        QCOMPARE(focused(), "btnIncluir");
        typeAndEnter({});
        QCOMPARE(boxes().texts(), QStringList{QString::fromUtf8("Rádio 58 cadastrado com sucesso !")});
        // The serial and model typed in small letters are stored in capitals, and a new radio
        // starts with status 1.
        QVERIFY(radios().contains("58|58TKM0058|1|MOTOROLA EP450"));
        // Adding a radio also writes one row for it in tb_Radio_Parceiro.
        QCOMPARE(w_->scalar("SELECT count(*) FROM tb_Radio_Parceiro WHERE radio = '58'").toInt(), 1);
        QCOMPARE(situacao(), QString::fromUtf8("DISPONÍVEL"));
        // The rental check is given the number as three digits, "058", while the registry was
        // given "58"; both must reach the same radio.
        QCOMPARE(ChecaRadioDisponivel("058").NrSerial.trimmed(), "58TKM0058");
    }

    // A known number shows its radio; Enter goes on to its status, which changes by hand.
    void changesTheStatus() {
        lookUp("57");
        QCOMPARE(text(form(), "edtSerial"), "57TKM0057");
        // A registered number cannot be added again from the window, so the button is off.
        QVERIFY(!control<QPushButton>(form(), "btnIncluir")->isEnabled());
        // Two offered texts start with E. The first in the list is taken, which gives status 3,
        // not EXTRAVIADO; reordering the list would change what this key chooses.
        changeStatus("E");  // EM MANUTENÇÃO
        QCOMPARE(boxes().texts(), QStringList{QString::fromUtf8("Status do rádio 57 alterado !")});
        QCOMPARE(status(57), 3);
        QCOMPARE(situacao(), QString::fromUtf8("EM MANUTENÇÃO"));
        // Status 3 keeps the radio from being rented: the check throws instead of returning it.
        QVERIFY_THROWS_EXCEPTION(AppError, ChecaRadioDisponivel("057"));
        boxes().clear();
        // The focus is put back by hand because changeStatus begins by requiring it on the status
        // box.
        control<QComboBox>(form(), "cbbStatus")->setFocus();
        changeStatus("D");
        QCOMPARE(boxes().texts(), QStringList{QString::fromUtf8("Status do rádio 57 alterado !")});
        QCOMPARE(status(57), 1);
        QCOMPARE(ChecaRadioDisponivel("057").NrSerial.trimmed(), "57TKM0057");
    }

    // A registered radio's serial and model typed over and saved with Enter on "Alterar s&erial",
    // rented or not; the rental finds it under its new serial. A serial another radio has is
    // refused in the server's words, nothing written.
    void correctsTheSerial_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("stored");
        QTest::newRow("corrected") << "57" << "57tkm0999" << QStringList{QString::fromUtf8("Rádio 57 alterado !")}
                                   << "57|57TKM0999|1|MOTOROLA EP450";
        // The status stays 2: correcting the serial does not disturb the rental.
        QTest::newRow("rented") << "102" << "102TKM9" << QStringList{QString::fromUtf8("Rádio 102 alterado !")}
                                << "102|102TKM9|2|MOTOROLA EP450";
        // The leading space and small letters show that the serial is trimmed and put in capitals
        // before it is compared: " 12tkm0012" still meets radio 12's 12TKM0012. The model typed
        // along with it is not stored either, so it stays "<null>".
        QTest::newRow("another radio's")
            << "57" << " 12tkm0012" << QStringList{QString::fromUtf8("O serial 12TKM0012 já é do rádio 12 !")}
            << "57|57TKM0057|1|<null>";
        QTest::newRow("blank") << "57" << QString()
                               << QStringList{QString::fromUtf8(ui::kRequiredHeading) + "\rSerial\r"}
                               << "57|57TKM0057|1|<null>";
    }
    void correctsTheSerial() {
        QFETCH(QString, radio);
        QFETCH(QString, serial);
        QFETCH(QStringList, said);
        QFETCH(QString, stored);
        lookUp(radio);
        QCOMPARE(focused(), "cbbStatus");
        alt(form(), 'S');
        QCOMPARE(focused(), "edtSerial");
        // The look-up filled these boxes with the stored values; they are emptied so that only the
        // typed text is saved.
        for (const char* box : {"edtSerial", "edtModelo"}) control(form(), box)->clear();
        typeAndEnter(serial);
        typeAndEnter("motorola ep450");
        QCOMPARE(focused(), "btnSerial");
        typeAndEnter({});
        QCOMPARE(boxes().texts(), said);
        // The bar in the pattern ends the number, so "57" picks radio 57 alone and not one such as
        // 570.
        QCOMPARE(radios().filter(QRegularExpression("^" + radio + "\\|")), QStringList{stored});
        // Only the "corrected" row gets in here: the refusals for radio 57 do not start with
        // "Rádio", and 102 is rented, so the check for a free radio does not apply to it.
        if (radio == "57" && said.size() == 1 && said[0].startsWith(QString::fromUtf8("Rádio")))
            QCOMPARE(ChecaRadioDisponivel("057").NrSerial.trimmed(), "57TKM0999");
    }

    void retires_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("status");
        QTest::newRow("confirmed") << true << 6;
        QTest::newRow("not confirmed") << false << 1;
    }
    void retires() {
        QFETCH(bool, yes);
        QFETCH(int, status);
        lookUp("57");
        // The reply is set before the key press, since the question is asked and answered while
        // the press is being handled.
        boxes().answer(yes);
        alt(form(), 'B');
        QStringList said{QString::fromUtf8("Confirma a baixa do rádio 57 ?")};
        if (yes) said << QString::fromUtf8("Rádio 57 baixado !");
        QCOMPARE(boxes().texts(), said);
        // The fetched column named status hides the method of that name, hence this->.
        QCOMPARE(this->status(57), status);
        if (!yes) return;
        QCOMPARE(situacao(), QStringLiteral("BAIXADO"));
        QVERIFY_THROWS_EXCEPTION(AppError, ChecaRadioDisponivel("057"));
        // Retired for good: neither its status nor a second retirement.
        boxes().clear();
        // Both presses must be refused outright: the expected list has two refusals and no second
        // "Confirma a baixa", so no reply is prepared.
        alt(form(), 'T');
        alt(form(), 'B');
        QCOMPARE(boxes().texts(), QStringList({QString::fromUtf8("O rádio 57 foi baixado !"),
                                               QString::fromUtf8("O rádio 57 já foi baixado !")}));
        QCOMPARE(this->status(57), 6);
    }

    // What the registry refuses, in the words of the server, with nothing written; "meanwhile"
    // is another seat's write between the look-up and the press.
    void refusals_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<char>("press");
        QTest::addColumn<QString>("said");
        QTest::newRow("status of a rented radio")
            << "102" << QString() << QString() << 'T'
            << QString::fromUtf8("O rádio 102 está locado: o status muda na devolução !");
        QTest::newRow("retiring a rented radio")
            << "102" << QString() << QString() << 'B'
            << QString::fromUtf8("O rádio 102 está locado e não pode ser baixado !");
        QTest::newRow("radio 0") << "0"
                                 << "ZERO" << QString() << 'I'
                                 << QString::fromUtf8("O número do rádio deve ser de 1 a 999 !");
        QTest::newRow("serial of another radio")
            << "59"
            << "57tkm0057" << QString() << 'I' << QString::fromUtf8("O serial 57TKM0057 já é do rádio 57 !");
        // At the look-up 59 is still free, so the window goes on as for a new radio; the refusal
        // can only come when the radio is being written.
        QTest::newRow("number added meanwhile")
            << "59"
            << "59TKM0059"
            << "INSERT INTO tb_radio (Cd_Radio, NR_SERIAL) VALUES (59, 'OUTRO')" << 'I'
            << QString::fromUtf8("O rádio 59 já está cadastrado !");
        // The window looked 57 up as available, so the rental has to be noticed at the press, not
        // from what is on screen.
        QTest::newRow("rented meanwhile, retired")
            << "57" << QString()
            << "INSERT INTO tb_locacao_radio (Cd_Radio, Nr_Matricula, Cd_Usuario, Id_Categoria, Vl_Locacao, "
               "Id_Status_Radio) VALUES (57, 1234, 1, 1, 15, 2)"
            << 'B' << QString::fromUtf8("O rádio 57 está locado e não pode ser baixado !");
        QTest::newRow("without a serial") << "59" << QString() << QString() << 'I'
                                          << QString::fromUtf8(ui::kRequiredHeading) + "\rSerial\r";
    }
    void refusals() {
        QFETCH(QString, radio);
        QFETCH(QString, serial);
        QFETCH(QString, meanwhile);
        QFETCH(char, press);
        QFETCH(QString, said);
        lookUp(radio);
        // With no serial the step is skipped: for a registered radio the focus is on the status
        // box, and for 59 the serial box has to stay empty.
        if (!serial.isEmpty()) typeAndEnter(serial);
        if (!meanwhile.isEmpty()) w_->sql(meanwhile);
        // Taken after the other seat's write, so that its row belongs to the expected state and
        // only a change made by the press would show.
        const QStringList before = radios();
        boxes().clear();
        // A yes stands ready, so a question could not stop the action by itself.
        boxes().answer(true);
        alt(form(), press);
        // The refusal must be the only box, so a rented radio is refused before any confirmation
        // is asked.
        QCOMPARE(boxes().texts(), QStringList{said});
        QCOMPARE(boxes().said.value(0).kind, ui::BoxKind::Error);
        QCOMPARE(radios(), before);
    }

    // Picking a row of the list shows that radio, as typing its number does.
    void pickingARowShowsItsRadio() {
        auto* grid = control<QTableView>(form(), "grdRadios");
        grid->setFocus();
        // Rows count from 0 in the order 12, 57, 101, 102, 103, so row 3 is radio 102.
        grid->setCurrentIndex(grid->model()->index(3, 0));
        QCOMPARE(text(form(), "edtRadio"), "102");
        QCOMPARE(situacao(), "LOCADO A 123 - CARLOS TRES");
        QVERIFY(!control<QPushButton>(form(), "btnIncluir")->isEnabled());
    }

    void escCloses() {
        // The key goes to the control that has the focus, as from a real keyboard, and must work
        // its way up to the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!f_->isVisible());
    }
};

// The .moc include after this line is needed because a Q_OBJECT class is defined in a .cpp file.
MOTOTAXI_TEST(CadRadioTest)
#include "test_cad_radio.moc"
