#pragma once
// Customer receipts: the RTF template "modelo.doc" beside the executable, its placeholders
// replaced by the receipt's values, saved as a new document and opened in the desktop's word
// processor. The template itself is never changed.
#include <QDate>
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVector>
#include <functional>

struct ReceiptValues {
    QString telefone;  // names the saved file only
    QString cliente;
    QString logradouro;  // kind of street
    QString endereco;    // street name
    QString numero;
    QString bairro;
    QString cidade;
    QString uf;
    QString cep;
    QString valor;  // the amount, printed as 1.500,00
    QString extenso;
    QDate dataVencimento;
    QDate dataPagamento;
    QString formaPagamento;  // "Dinheiro", "Cheque" or "Cartão"; empty when none was chosen
};

// The payment forms of the receipt, the chosen one marked: "( X ) Dinheiro    (   ) Cheque ...".
QString paymentFormMarks(const QString& chosen);

// Placeholders with their values, in the order they are replaced: the twelve of every template,
// then "<%FormaPagamento%>" of ours (a template without it is filled all the same).
QVector<QPair<QString, QString>> receiptReplacements(const ReceiptValues& values);

// Plain text as RTF text: backslashes and braces escaped, anything past ASCII as \uN?.
QString rtfEscape(const QString& text);

// Every occurrence of each placeholder replaced by its escaped value. A value never counts as
// template text, so a value that looks like a placeholder stays as typed.
QString fillTemplate(const QString& rtfTemplate, const ReceiptValues& values);

// Where receipts come from and go to, and how they are shown; tests put their own.
struct ReceiptPlaces {
    QString templateFile;                   // modelo.doc beside the executable, else the installed one
    QString folder;                         // "Recibos" in the user's documents folder
    std::function<bool(const QUrl&)> open;  // the desktop's default handler
};

ReceiptPlaces defaultReceiptPlaces();
const ReceiptPlaces& receiptPlaces();
void setReceiptPlaces(const ReceiptPlaces* places);  // nullptr: the defaults again

// "Recibo_<telefone>_yyyyMMdd_HHmmss.doc" in the folder, with "_2", "_3"... when taken. A folder
// made for it is its owner's only (0700), as is the receipt (0600), whatever the umask.
// Writes the whole document under a temporary name first, so no half-written receipt is ever
// left; returns the path. AppError naming the file for a missing template or an unwritable folder.
QString saveReceipt(const ReceiptValues& values, const QDateTime& stamp,
                    const ReceiptPlaces& places = receiptPlaces());

// Saves the receipt and opens it. A receipt that no program opens is saved all the same:
// opened is false, and notOpenedText says where the file is.
struct IssuedReceipt {
    QString file;
    bool opened = false;
};
IssuedReceipt issueReceipt(const ReceiptValues& values, const QDateTime& stamp,
                           const ReceiptPlaces& places = receiptPlaces());
QString notOpenedText(const QString& file);
