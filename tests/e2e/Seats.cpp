/*
 * Builds the small company the tests work on, starts seat processes against it and turns what they
 * print into a SeatLog. A seat started by startSeat writes into a file; readSeatLog reads that
 * file, even while the seat still runs, and parseSeatLog sorts its whole lines into orders,
 * customers, rents, returns and receipts. companyNow() is both the end of the seeded history and
 * the clock handed to a seat, so the two stay in step.
 */
#include "tests/e2e/Seats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "data/Errors.h"
#include "data/Passwords.h"
#include "db/DemoData.h"

namespace seats {

namespace {

// A box's text as the seat wrote it on one line: line breaks as \n, backslashes doubled.
QString unescaped(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A pair is consumed as one, so two backslashes and an n give one backslash and an n, not
        // a line break. A single backslash at the very end has no partner and is kept.
        if (text[i] == u'\\' && i + 1 < text.size()) {
            ++i;
            out += text[i] == u'n' ? QChar(u'\n') : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

QString seatProgram() {
    const QString fromEnv = qEnvironmentVariable("MOTOTAXI_SEAT");
    if (!fromEnv.isEmpty()) return fromEnv;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../tools/seat/mototaxi-seat");
}

QString adminProgram() {
    const QString fromEnv = qEnvironmentVariable("MOTOTAXI_ADMIN");
    if (!fromEnv.isEmpty()) return fromEnv;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../tools/mototaxi-admin");
}

QDateTime companyNow() { return QDateTime(QDate(2009, 3, 2), QTime(10, 0)); }

db::DemoOptions smallCompany(int orders) {
    db::DemoOptions o;
    o.now = companyNow();
    o.customers = 300;
    o.orders = orders;
    o.days = 10;
    o.streets = 100;
    o.couriers = 40;
    o.radios = 50;
    o.seed = 77;
    o.passwordHasher = [](const QString& p) { return hashPassword(upperAsciiLetters(p)); };
    return o;
}

void seedSmallCompany(db::EmbeddedServer& server, int orders) {
    db::seedDemo(server, smallCompany(orders));
}

// Receipts count by amount, not by courier: two receipts of one courier are two successes.
int SeatLog::successes() const {
    int n = int(orders.size() + customers.size() + rents.size() + returns.size());
    for (const auto& amounts : receipts) n += int(amounts.size());
    return n;
}

SeatLog parseSeatLog(const QByteArray& out) {
    SeatLog log;
    // "OK ORDER a\nOK OR" splits into two pieces and only the first is read; output that ends in a
    // line break leaves an empty last piece.
    const QList<QByteArray> lines = out.split('\n');
    // The last piece has no line break: a seat killed while writing it.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        // Even an empty line gives one piece, so w[0] exists; the later words are read only after
        // a size test.
        const QStringList w = line.split(u' ');
        if (w[0] == "READY") log.ready = true;
        else if (w[0] == "DONE" && w.size() == 3) log.done = true, log.operations = w[1].toInt();
        else if (w[0] == "FATAL") log.fatal = line.mid(6);
        else if (w[0] == "NO") ++log.attempts;
        else if (w[0] == "BOX" && w.size() >= 2 && (w[1] == "E" || w[1] == "W")) log.errors << unescaped(line.mid(6));
        else if (w[0] == "OK" && w.size() >= 3) {
            // Counted before the kind is looked at, so OK and NO lines together give the attempts.
            // "OK RENT 7 12 30 25" becomes rental 7, radio 12, courier 30 and 25 * 100 = 2500
            // cents.
            ++log.attempts;
            if (w[1] == "ORDER") log.orders << w[2];
            else if (w[1] == "CUSTOMER") log.customers << w[2];
            else if (w[1] == "RENT" && w.size() == 6)
                log.rents.push_back({w[2].toInt(), w[3].toInt(), w[4].toInt(), w[5].toLongLong() * 100});
            else if (w[1] == "RETURN" && w.size() == 5)
                log.returns.push_back({w[2].toInt(), w[3].toInt(), w[4].toLongLong() * 100});
            else if (w[1] == "RECEIPT" && w.size() == 4) log.receipts[w[2].toInt()] << w[3].toLongLong() * 100;
        }
    }
    return log;
}

std::unique_ptr<QProcess> startSeat(const QString& ini, quint64 seed, double seconds, const QString& outFile) {
    // The caller owns the process, and destroying a QProcess kills a seat that still runs.
    auto p = std::make_unique<QProcess>();
    p->setProgram(seatProgram());
    p->setArguments({ini, QString::number(seed), QString::number(seconds), QStringLiteral("--now"),
                     companyNow().toString(Qt::ISODate)});
    p->setStandardOutputFile(outFile);
    p->setStandardErrorFile(QProcess::nullDevice());
    // Returns without waiting: a program that cannot be started shows only in the state of the
    // process later.
    p->start();
    return p;
}

SeatLog readSeatLog(const QString& outFile) {
    QFile f(outFile);
    // A file that is not there yet gives an empty log, as from a seat that has said nothing, so a
    // caller can poll.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return parseSeatLog(f.readAll());
}

bool isExpectedRefusal(const QString& text) {
    static const QStringList refusals = {
        QString::fromUtf8("O Rádio selecionado não esta disponivel "),
        QString::fromUtf8("Motoqueiro já tem Rádio locado "),
        QString::fromUtf8("Limite do motoqueiro insuficiente para uma nova locação !"),
        QString::fromUtf8("Locação não encontrada ou já devolvida !"),
        QString::fromUtf8("Nenhuma locação em aberto para a matricula "),
    };
    // Only the beginning is compared, so whatever follows the fixed words is accepted; the
    // duplicate number's text below must match whole.
    for (const QString& r : refusals)
        if (text.startsWith(r)) return true;
    // Two seats registering the same new number at once: the second is told it is taken.
    return text == operatorText(DatabaseFailure::Duplicate, QStringLiteral("UNIQUE constraint failed: cliente.TELEFONE"));
}

}  // namespace seats
