/*
 * Turns the values of a receipt into a saved RTF document and shows it. issueReceipt runs the
 * whole path: saveReceipt reads the template, fillTemplate puts the escaped values in, the bytes
 * go to a temporary file and a rename gives them their final name, and then places.open is called
 * on the result. Template, folder and opener travel together in a ReceiptPlaces, either the
 * defaults or the set that setReceiptPlaces holds for the whole process. A failed read or write
 * raises AppError, while a failed opening only clears a flag.
 */
#include "finance/ReceiptDocument.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <optional>

#include "data/DateTexts.h"
#include "data/Errors.h"
#include "ui/InstalledData.h"

namespace {

// Empty means that the defaults apply. Being local to the function, it is built at first use and
// does not depend on the order in which globals are initialised.
std::optional<ReceiptPlaces>& overridden() {
    static std::optional<ReceiptPlaces> places;
    return places;
}

// The Latin-1 decoding pairs with toLatin1 in saveReceipt: each byte maps to the code point of the
// same number and back, so the template's own bytes reach the receipt unchanged.
QString readTemplate(const QString& file) {
    QFile in(file);
    if (!in.exists()) throw AppError(QStringLiteral("Modelo do recibo não encontrado: %1").arg(file));
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(
            QStringLiteral("Não foi possível ler o modelo do recibo %1: %2").arg(file, in.errorString()));
    // RTF is 7-bit text; Latin-1 keeps any other byte as it was.
    return QString::fromLatin1(in.readAll());
}

// Keeps ASCII digits only, so nothing typed in the telephone box can add a separator to the file
// name: "(11) 5555-0100" gives "1155550100".
QString digitsOnly(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits.isEmpty() ? QStringLiteral("sem-telefone") : digits;
}

// Receipts name customers, their addresses and what they paid: the folder, and any folder above
// it made for it, is its owner's alone whatever the umask. A folder already there is left as the
// user keeps it.
bool makePrivateFolder(const QString& path) {
    // Made absolute and cleaned of a trailing slash, so that path() below yields the real parent.
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(folder).isDir()) return true;
    const QString parent = QFileInfo(folder).path();
    // Parents are made first, from the top down. The root is its own parent, and the comparison
    // ends the recursion there.
    if (parent != folder && !makePrivateFolder(parent)) return false;
    return QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
           QFileInfo(folder).isDir();  // another seat made it meanwhile
}

}  // namespace

// The comparison is exact, accent included: an empty or unknown form leaves all three unmarked.
QString paymentFormMarks(const QString& chosen) {
    QStringList forms;
    for (const QString& form :
         {QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Cartão")})
        forms << (form == chosen ? QStringLiteral("( X ) ") : QStringLiteral("(   ) ")) + form;
    return forms.join(QStringLiteral("    "));
}

QVector<QPair<QString, QString>> receiptReplacements(const ReceiptValues& v) {
    return {
        {QStringLiteral("<%Cliente%>"), v.cliente},
        {QStringLiteral("<%logradouro%>"), v.logradouro},
        {QStringLiteral("<%Endereco%>"), v.endereco},
        {QStringLiteral("<%Numero%>"), v.numero},
        {QStringLiteral("<%Bairro%>"), v.bairro},
        {QStringLiteral("<%Cidade%>"), v.cidade},
        {QStringLiteral("<%Uf%>"), v.uf},
        {QStringLiteral("<%cep%>"), v.cep},
        {QStringLiteral("<%valor%>"), v.valor},
        {QStringLiteral("<%Extenso%>"), v.extenso},
        {QStringLiteral("<%datavencimento%>"), datetexts::receiptDate(v.dataVencimento)},
        {QStringLiteral("<%DataPagamento%>"), datetexts::receiptDate(v.dataPagamento)},
        {QStringLiteral("<%FormaPagamento%>"), paymentFormMarks(v.formaPagamento)},
    };
}

QString rtfEscape(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += u'\\';
            out += c;
        } else if (u == u'\n') {
            // The blank ends the control word and is not printed; without it a following letter
            // would be read as part of the word.
            out += QStringLiteral("\\line ");
        } else if (u == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (u < 0x20) {
            continue;  // other control characters have no place in a printed receipt
        } else if (u < 0x80) {
            out += c;
        } else {
            // Unicode for every reader, with the Windows-1252 byte as fallback where there is one.
            out += QStringLiteral("\\u%1").arg(qint16(u));
            out += u <= 0xFF && u >= 0xA0 ? QStringLiteral("\\'%1").arg(int(u), 2, 16, QChar(u'0'))
                                          : QStringLiteral("?");
        }
    }
    return out;
}

QString fillTemplate(const QString& rtfTemplate, const ReceiptValues& values) {
    // Pieces of the document; inserted values are never searched again.
    struct Piece {
        QString text;
        bool value;
    };
    // Starts as one stretch of template text and is cut finer with each placeholder: "A
    // <%Cliente%> B" with "Ana" becomes "A ", the value "Ana" and " B".
    QVector<Piece> pieces{{rtfTemplate, false}};
    for (const auto& [placeholder, value] : receiptReplacements(values)) {
        const QString escaped = rtfEscape(value);
        QVector<Piece> next;
        for (const Piece& p : pieces) {
            if (p.value) {
                next.push_back(p);
                continue;
            }
            // Case counts in the match. A placeholder found n times gives n + 1 parts with a value
            // between neighbours; one that is absent gives a single part, the text as it was.
            const QStringList parts = p.text.split(placeholder);
            for (int i = 0; i < parts.size(); ++i) {
                if (i > 0) next.push_back({escaped, true});
                if (!parts[i].isEmpty()) next.push_back({parts[i], false});
            }
        }
        pieces = std::move(next);
    }
    QString out;
    for (const Piece& p : pieces) out += p.text;
    return out;
}

ReceiptPlaces defaultReceiptPlaces() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) documents = QDir::homePath();
    // Beside the executable first; the installed package's copy when there is none there.
    QString templateFile =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("modelo.doc"));
    if (!QFileInfo::exists(templateFile)) {
        // When no installed copy is found either, the path beside the executable stays, and
        // readTemplate names it in its error.
        const QString installed = ui::installedDataFile(QStringLiteral("modelo.doc"));
        if (!installed.isEmpty()) templateFile = installed;
    }
    return {templateFile, QDir(documents).filePath(QStringLiteral("Recibos")),
            [](const QUrl& url) { return QDesktopServices::openUrl(url); }};
}

const ReceiptPlaces& receiptPlaces() {
    // The reference points into the override itself, so it must not be kept across a call to
    // setReceiptPlaces.
    if (overridden()) return *overridden();
    static const ReceiptPlaces defaults = defaultReceiptPlaces();
    return defaults;
}

void setReceiptPlaces(const ReceiptPlaces* places) {
    if (places)
        overridden() = *places;
    else
        overridden().reset();
}

QString saveReceipt(const ReceiptValues& values, const QDateTime& stamp, const ReceiptPlaces& places) {
    // Done before any folder or file is made, so a missing template leaves nothing on disk.
    // rtfEscape yields only ASCII, so toLatin1 loses nothing of the values.
    const QByteArray document = fillTemplate(readTemplate(places.templateFile), values).toLatin1();

    QDir folder(places.folder);
    if (!makePrivateFolder(places.folder))
        throw AppError(QStringLiteral("Não foi possível criar a pasta dos recibos: %1").arg(places.folder));

    // Made readable and writable by its owner only (QTemporaryFile's 0600), and kept so by the rename.
    QTemporaryFile temp(folder.filePath(QStringLiteral(".recibo-XXXXXX.tmp")));
    // The flush pushes buffered bytes out, so a full disk shows here and not after the rename. On
    // a throw the temporary file is removed with its object.
    if (!temp.open() || temp.write(document) != document.size() || !temp.flush())
        throw AppError(QStringLiteral("Não foi possível gravar o recibo em %1: %2")
                           .arg(places.folder, temp.errorString()));
    temp.close();

    // The name says whose receipt it is and when; an existing receipt is never replaced.
    const QString base =
        QStringLiteral("Recibo_%1_%2")
            .arg(digitsOnly(values.telefone), stamp.toString(QStringLiteral("yyyyMMdd_HHmmss")));
    for (int n = 1; n < 10000; ++n) {
        const QString name =
            n == 1 ? base + QStringLiteral(".doc") : QStringLiteral("%1_%2.doc").arg(base).arg(n);
        const QString target = folder.filePath(name);
        // A taken name moves on to the next number: base.doc, base_2.doc, base_3.doc.
        if (QFileInfo::exists(target)) continue;
        if (QFile::rename(temp.fileName(), target)) return target;  // rename never overwrites
        // If the target has appeared since the check, the next number is tried. If it is still
        // absent, the rename failed for another reason and further numbers would not help.
        if (!QFileInfo::exists(target)) break;
    }
    throw AppError(QStringLiteral("Não foi possível gravar o recibo %1 em %2.").arg(base, places.folder));
}

IssuedReceipt issueReceipt(const ReceiptValues& values, const QDateTime& stamp, const ReceiptPlaces& places) {
    IssuedReceipt issued;
    issued.file = saveReceipt(values, stamp, places);
    // An empty opener is allowed and counts as not opened; calling it would throw.
    issued.opened = places.open && places.open(QUrl::fromLocalFile(issued.file));
    return issued;
}

QString notOpenedText(const QString& file) {
    return QStringLiteral("O recibo foi gravado em %1, mas não há programa para abri-lo.").arg(file);
}
