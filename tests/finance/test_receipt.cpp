// Receipt documents: the template filled with escaped values, saved as new files, then opened.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "data/Errors.h"
#include "finance/ReceiptDocument.h"
#include "tests/finance/RtfText.h"
#include "tests/support/FileMode.h"
#include "tests/support/TestRegistry.h"

namespace {

// Every placeholder twice, so that each occurrence must be replaced.
const char* const kTemplate =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard "
    "C=<%Cliente%>|L=<%logradouro%>|E=<%Endereco%>|N=<%Numero%>|B=<%Bairro%>|D=<%Cidade%>|U=<%Uf%>|"
    "P=<%cep%>|V=<%valor%>|X=<%Extenso%>|DV=<%datavencimento%>|DP=<%DataPagamento%>\\par "
    "<%Cliente%>;<%logradouro%>;<%Endereco%>;<%Numero%>;<%Bairro%>;<%Cidade%>;<%Uf%>;<%cep%>;<%valor%>;"
    "<%Extenso%>;<%datavencimento%>;<%DataPagamento%>\\par}";

// Values picked to strain the filling: braces and a backslash that RTF reserves, accented letters,
// a number with a letter in it, and words ending in a blank. formaPagamento is left unset; the
// tests that need it set it themselves.
ReceiptValues sampleValues() {
    ReceiptValues v;
    v.telefone = "32214455";
    v.cliente = "JOSÉ {DA} SILVA \\ FILHO";
    v.logradouro = "AV";
    v.endereco = "CONCEIÇÃO";
    v.numero = "12-B";
    v.bairro = "SÃO JOÃO";
    v.cidade = "GOIÂNIA";
    v.uf = "GO";
    v.cep = "74000-000";
    v.valor = "3,50";
    // The closing blank must survive, which is why the expected lines have it before "|" and ";".
    v.extenso = "TRÊS REAIS E CINQÜENTA CENTAVOS ";
    // The 5th of March tells day from month: it has to come out as 05/03/2024, padded with zeros.
    v.dataVencimento = QDate(2024, 3, 5);
    v.dataPagamento = QDate(2024, 12, 31);
    return v;
}

// Gives empty bytes when the file cannot be opened, so a missing file shows up as a failed
// comparison of content in the test that asked for it.
QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Fills a small template in a temporary folder and reads the saved receipts back as plain text, so
// most checks concern what a reader sees rather than RTF codes. places_ carries the template, the
// target folder and the function that opens a file; a test swaps any of them to set up its case,
// and init() puts the usual ones back. The temporary folder and this object are shared by all the
// tests, so each has to start from a rewritten template and no receipts.
class TestReceipt : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Path of the small template made from kTemplate, not of the shipped one.
    QString template_;
    ReceiptPlaces places_;
    // Files handed to the opener, in order of the calls.
    QStringList opened_;

  private slots:
    void init() {
        QVERIFY(dir_.isValid());
        template_ = dir_.filePath("modelo.doc");
        QFile f(template_);
        // Every test writes to this same path; truncating leaves nothing of the earlier content.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kTemplate);
        // Closing writes out the buffered bytes before a receipt reads the template through
        // another handle.
        f.close();
        opened_.clear();
        // The receipts folder is only named, not created: making it is part of what is tested. The
        // opener records the file and answers true, meaning that a program took it.
        places_ = {template_, dir_.filePath("Recibos"), [this](const QUrl& url) {
                       opened_ << url.toLocalFile();
                       return true;
                   }};
    }
    // Receipts left over would change later results. Two tests use the same telephone and the
    // stamp 20240305_143000, so an old file would push the first name of the second test to the
    // "_2" form.
    void cleanup() { QDir(dir_.filePath("Recibos")).removeRecursively(); }

    void escapes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rtf");
        // Ê is 202 in decimal and ca in hexadecimal, hence both numbers.
        QTest::newRow("accent") << "TRÊS"
                                << "TR\\u202\\'caS";
        // Ü is 220, or dc. The E that follows is also a hexadecimal digit, but the code takes
        // exactly two, so it stays a letter.
        QTest::newRow("diaeresis") << "CINQÜENTA"
                                   << "CINQ\\u220\\'dcENTA";
        // RTF uses these three characters for its own structure; a backslash in front makes each
        // of them plain text.
        QTest::newRow("braces and backslash") << "{a}\\b"
                                              << "\\{a\\}\\\\b";
        QTest::newRow("outside Latin-1") << "€"
                                         << "\\u8364?";
        // Digits, blanks and the comma pass unchanged; only º, 186 or ba, is escaped.
        QTest::newRow("plain") << "RUA 7, Nº"
                               << "RUA 7, N\\u186\\'ba";
    }
    void escapes() {
        QFETCH(QString, text);
        QFETCH(QString, rtf);
        QCOMPARE(rtfEscape(text), rtf);
    }

    void everyOccurrenceFilledAndReadBack() {
        const QString file =
            saveReceipt(sampleValues(), QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)), places_);
        const QString line1 =
            "C=JOSÉ {DA} SILVA \\ FILHO|L=AV|E=CONCEIÇÃO|N=12-B|B=SÃO JOÃO|D=GOIÂNIA|U=GO|P=74000-000|V=3,50|"
            "X=TRÊS REAIS E CINQÜENTA CENTAVOS |DV=05/03/2024|DP=31/12/2024";
        const QString line2 =
            "JOSÉ {DA} SILVA \\ FILHO;AV;CONCEIÇÃO;12-B;SÃO JOÃO;GOIÂNIA;GO;74000-000;3,50;"
            "TRÊS REAIS E CINQÜENTA CENTAVOS ;05/03/2024;31/12/2024";
        // Each \par of the template reads back as a line break. The second line repeats all the
        // values without labels, so a replacement that stopped at the first occurrence would show
        // there.
        QCOMPARE(rtftext::plainText(readAll(file)), line1 + "\n" + line2 + "\n");
    }

    // A value is never taken for a placeholder, whatever its text.
    void valueLookingLikeAPlaceholderStaysAsTyped() {
        ReceiptValues v = sampleValues();
        v.cliente = "<%Endereco%>";
        // If the values were put in by one pass after another, the customer's text would itself be
        // replaced and C would read CONCEIÇÃO. Latin-1 is enough for the filled text because
        // accented values are already escaped to ASCII.
        const QString text = rtftext::plainText(fillTemplate(kTemplate, v).toLatin1());
        QVERIFY2(text.startsWith("C=<%Endereco%>|L=AV|E=CONCEIÇÃO|"), qPrintable(text));
    }

    void shippedTemplateHoldsEveryPlaceholder() {
        const QString shipped = QFINDTESTDATA("../../finance/modelo.doc");
        // QFINDTESTDATA gives an empty string when it finds nothing, so a wrong path fails here
        // and not further down.
        QVERIFY(!shipped.isEmpty());
        // Latin-1 turns each byte into one character, which keeps the counts and searches below
        // exact whatever the bytes are.
        const QString rtf = QString::fromLatin1(readAll(shipped));
        QVERIFY(rtf.startsWith("{\\rtf1"));
        // Escaped braces are text and are subtracted; the ones left open and close groups and must
        // come out even.
        QCOMPARE(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
        // Each placeholder must stand unbroken in the raw file, since formatting codes in the
        // middle of one would keep it from being found. A placeholder added to
        // receiptReplacements() has to be added to modelo.doc as well.
        for (const auto& [placeholder, value] : receiptReplacements(sampleValues()))
            QVERIFY2(rtf.contains(placeholder), qPrintable(placeholder));

        places_.templateFile = shipped;
        const QString text =
            rtftext::plainText(readAll(saveReceipt(sampleValues(), QDateTime::currentDateTime(), places_)));
        // No opening mark may be left, which also catches a placeholder in the document that the
        // code doesn't know.
        QVERIFY2(!text.contains("<%"), qPrintable(text));
        QVERIFY(text.contains("Recebemos de JOSÉ {DA} SILVA \\ FILHO, residente em AV CONCEIÇÃO"));
        QVERIFY(text.contains("TRÊS REAIS E CINQÜENTA CENTAVOS"));
    }

    // Both receipts have the same telephone and the same second, the case in which their names
    // would collide.
    void twoReceiptsInARowGiveTwoFilesAndLeaveTheTemplate() {
        const QByteArray before = readAll(template_);
        const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 30, 0));
        const QString first = issueReceipt(sampleValues(), stamp, places_).file;
        ReceiptValues second = sampleValues();
        second.cliente = "MARIA";
        const QString other = issueReceipt(second, stamp, places_).file;

        QCOMPARE(readAll(template_), before);
        QVERIFY(first != other);
        QCOMPARE(QFileInfo(first).fileName(), "Recibo_32214455_20240305_143000.doc");
        // The name is taken, so "_2" is added and the first receipt is not overwritten.
        QCOMPARE(QFileInfo(other).fileName(), "Recibo_32214455_20240305_143000_2.doc");
        QVERIFY(rtftext::plainText(readAll(first)).startsWith("C=JOSÉ"));
        QVERIFY(rtftext::plainText(readAll(other)).startsWith("C=MARIA"));
        QCOMPARE(opened_, (QStringList{first, other}));
        // Nothing but the two receipts: no temporary files left behind.
        QCOMPARE(QDir(places_.folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // The error has to name the missing path, and it must come before anything is saved or opened.
    void missingTemplateNamesItAndWritesNothing() {
        places_.templateFile = dir_.filePath("nao-existe.doc");
        try {
            issueReceipt(sampleValues(), QDateTime::currentDateTime(), places_);
            // Reached only if nothing was thrown; an error of another type than AppError is not
            // caught here.
            QFAIL("no error for a missing template");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(places_.templateFile), qPrintable(e.message()));
        }
        QVERIFY(opened_.isEmpty());
        // A folder that doesn't exist lists as empty too, so this holds whether or not it was
        // made. Hidden files are counted to catch temporary ones.
        QCOMPARE(QDir(places_.folder).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    // Receipts name customers and addresses: neither the folders made for them nor the receipt
    // itself are open to other users, whatever the umask.
    void receiptsAreTheOwnersOnly() {
        // With a mask of 0 the system takes no permission away, so the modes read below are
        // exactly those the code asked for. The mask belongs to the whole process and is put back
        // before the checks, because a failed QCOMPARE leaves the function at once.
        const mode_t before = ::umask(0);
        // Neither level exists yet, so both have to be created, each with its own mode.
        places_.folder = dir_.filePath("Recibos/2024");
        const QString saved = saveReceipt(sampleValues(), QDateTime::currentDateTime(), places_);
        ::umask(before);
        QCOMPARE(fileMode(dir_.filePath("Recibos")), 0700);
        QCOMPARE(fileMode(places_.folder), 0700);
        QCOMPARE(fileMode(saved), 0600);

        // A folder the user already keeps is left as it is.
        QVERIFY(::chmod(QFile::encodeName(places_.folder).constData(), 0750) == 0);
        // Setting the mode at every save, and not just at creation, would turn 0750 back into 0700
        // here.
        saveReceipt(sampleValues(), QDateTime::currentDateTime(), places_);
        QCOMPARE(fileMode(places_.folder), 0750);
    }

    void noProgramToOpenNamesTheSavedFile() {
        // Answers false, as when the desktop has no program for the file.
        places_.open = [](const QUrl&) { return false; };
        // A refusal by the opener is no exception: the caller gets the file name and opened as
        // false.
        const IssuedReceipt issued =
            issueReceipt(sampleValues(), QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)), places_);
        const QString saved = QDir(places_.folder).filePath("Recibo_32214455_20240305_090000.doc");
        QVERIFY(!issued.opened);
        QCOMPARE(issued.file, saved);
        QCOMPARE(notOpenedText(issued.file),
                 "O recibo foi gravado em " + saved + ", mas não há programa para abri-lo.");
        // The receipt itself is whole, ready to be opened by hand.
        QVERIFY(rtftext::plainText(readAll(saved)).endsWith("31/12/2024\n"));
    }

    void chosenPaymentFormIsMarked_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("marks");
        QTest::newRow("dinheiro") << "Dinheiro"
                                  << "( X ) Dinheiro    (   ) Cheque    (   ) Cartão";
        QTest::newRow("cheque") << "Cheque"
                                << "(   ) Dinheiro    ( X ) Cheque    (   ) Cartão";
        QTest::newRow("cartão") << "Cartão"
                                << "(   ) Dinheiro    (   ) Cheque    ( X ) Cartão";
        // With nothing chosen, all three forms stay listed and unmarked.
        QTest::newRow("none") << ""
                              << "(   ) Dinheiro    (   ) Cheque    (   ) Cartão";
    }
    void chosenPaymentFormIsMarked() {
        QFETCH(QString, chosen);
        QFETCH(QString, marks);
        QCOMPARE(paymentFormMarks(chosen), marks);
        // The shipped template is needed here, because the small one has no place for the payment
        // form.
        places_.templateFile = QFINDTESTDATA("../../finance/modelo.doc");
        ReceiptValues v = sampleValues();
        v.formaPagamento = chosen;
        const QString text =
            rtftext::plainText(readAll(saveReceipt(v, QDateTime::currentDateTime(), places_)));
        QVERIFY2(text.contains("Forma de pagamento:  " + marks), qPrintable(text));
    }

    // A company's own template of twelve placeholders is filled as before.
    void templateWithoutThePaymentPlaceholderIsFilled() {
        ReceiptValues v = sampleValues();
        v.formaPagamento = "Cheque";
        const QString text =
            rtftext::plainText(readAll(saveReceipt(v, QDateTime::currentDateTime(), places_)));
        QVERIFY2(text.startsWith("C=JOSÉ {DA} SILVA \\ FILHO|L=AV|"), qPrintable(text));
        QVERIFY(!text.contains("<%"));
        // A chosen form with no placeholder to receive it simply doesn't appear.
        QVERIFY(!text.contains("Cheque"));
    }
};

MOTOTAXI_TEST(TestReceipt)
#include "test_receipt.moc"
