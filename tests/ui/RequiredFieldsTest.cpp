/*
 * Checks how empty required fields are turned into one refusal message, first from a plain list of
 * values and labels, then from marked boxes in a window. The table rows feed both the function
 * that builds the message and the one that throws it as an AppError, so the two must agree. When
 * nothing is missing the message is empty and the check returns without throwing.
 */
#include <QLineEdit>
#include <QTest>

#include "data/Errors.h"
#include "tests/support/TestRegistry.h"
#include "ui/RequiredFields.h"

using Fields = QVector<ui::RequiredField>;
// Lets QTest carry the list as a column and QFETCH read it back; it has to stand at namespace
// scope, before the first use.
Q_DECLARE_METATYPE(Fields)

class RequiredFieldsTest : public QObject {
    Q_OBJECT
  private slots:
    void message_data() {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("lineBreak");
        QTest::addColumn<QString>("expected");
        const QString heading =
            QStringLiteral("Os Seguintes campos são requeridos para conclusão do pedido : ");
        // The heading, then each missing label, is followed by one line break, so the message also
        // ends with one.
        QTest::newRow("every field empty, in the order given")
            << Fields{{"", "Solicitante"}, {"", "Número"}, {"", "Destino"}} << "\r"
            << heading + "\rSolicitante\rNúmero\rDestino\r";
        // Values are not trimmed: a single space passes, and only "Rádio" is named.
        QTest::newRow("blanks count as filled")
            << Fields{{" ", "Solicitante"}, {"", "Rádio"}} << "\r" << heading + "\rRádio\r";
        QTest::newRow("other line break") << Fields{{"", "Telefone"}, {"X", "Nome"}, {"", "Cep"}} << "\n"
                                          << heading + "\nTelefone\nCep\n";
        // With nothing missing even the heading is left out, and the empty text is what message()
        // takes as "must not throw".
        QTest::newRow("all filled") << Fields{{"A", "Solicitante"}, {"  ", "Número"}} << "\r" << QString();
    }
    void message() {
        QFETCH(Fields, fields);
        QFETCH(QString, lineBreak);
        QFETCH(QString, expected);
        QCOMPARE(ui::missingFieldsMessage(fields, lineBreak), expected);
        if (expected.isEmpty()) {
            // No try block here: an exception would escape and fail the test.
            ui::checkRequired(fields, lineBreak);
        } else {
            try {
                ui::checkRequired(fields, lineBreak);
                QFAIL("no refusal");
            } catch (const AppError& e) {
                QCOMPARE(e.message(), expected);
            }
        }
    }

    // Creation order decides, not position or tab order; unmarked boxes are never named.
    void windowBoxesInCreationOrder() {
        QWidget window;
        auto* solicitante = new QLineEdit(&window);
        auto* panel = new QWidget(&window);
        auto* numero = new QLineEdit(panel);
        new QLineEdit(&window);  // not required
        auto* destino = new QLineEdit(&window);
        auto* filled = new QLineEdit(" ", &window);
        ui::markRequired(solicitante, "Solicitante");
        ui::markRequired(numero, "Número");
        ui::markRequired(destino, "Destino");
        ui::markRequired(filled, "Trajeto");
        // The number 1 must still count as a mark, and the label given above is still the one
        // named.
        destino->setProperty("required", 1);  // the tag form of the mark
        // Puts Destino before Solicitante in tab order, yet the message lists Solicitante first.
        // Número sits inside the panel, which was created between the two, and is named between
        // them.
        QWidget::setTabOrder(destino, solicitante);
        try {
            ui::checkRequiredBoxes(&window);
            QFAIL("no refusal");
        } catch (const AppError& e) {
            QCOMPARE(e.message(),
                     QString::fromUtf8(ui::kRequiredHeading) + "\rSolicitante\rNúmero\rDestino\r");
        }
        // The marks stay on; only the texts change. The unmarked box is still empty here and must
        // not cause a refusal.
        solicitante->setText("A");
        numero->setText("1");
        destino->setText("B");
        ui::checkRequiredBoxes(&window);
    }
};

MOTOTAXI_TEST(RequiredFieldsTest)
#include "RequiredFieldsTest.moc"
