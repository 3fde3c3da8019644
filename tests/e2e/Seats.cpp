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

qint64 cents(const QVariant& v) {
    return v.isNull() ? 0 : std::llround(v.toDouble() * 100.0);
}

// A direct connection to the file, as the checks read it.
struct Reader {
    db::EmbeddedServer& server;
    db::ResultSet sql(const QString& text, const QVector<QVariant>& values = {}) { return server.exec(text, values); }
    QVariant scalar(const QString& text, const QVector<QVariant>& values = {}) {
        const db::ResultSet rs = sql(text, values);
        return rs.rows.isEmpty() || rs.rows[0].isEmpty() ? QVariant() : rs.rows[0][0];
    }
};

qint64 count(Reader& db, const QString& sql, const QVector<QVariant>& values = {}) {
    return db.scalar(sql, values).toLongLong();
}

// A box's text as the seat wrote it on one line: line breaks as \n, backslashes doubled.
QString unescaped(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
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

void seedSmallCompany(db::EmbeddedServer& server, int orders) {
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
    db::seedDemo(server, o);
}

int SeatLog::successes() const {
    int n = int(orders.size() + customers.size() + rents.size() + returns.size());
    for (const auto& amounts : receipts) n += int(amounts.size());
    return n;
}

SeatLog parseSeatLog(const QByteArray& out) {
    SeatLog log;
    const QList<QByteArray> lines = out.split('\n');
    // The last piece has no line break: a seat killed while writing it.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        const QStringList w = line.split(u' ');
        if (w[0] == "READY") log.ready = true;
        else if (w[0] == "DONE" && w.size() == 3) log.done = true, log.operations = w[1].toInt();
        else if (w[0] == "FATAL") log.fatal = line.mid(6);
        else if (w[0] == "NO") ++log.attempts;
        else if (w[0] == "BOX" && w.size() >= 2 && (w[1] == "E" || w[1] == "W")) log.errors << unescaped(line.mid(6));
        else if (w[0] == "OK" && w.size() >= 3) {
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
    auto p = std::make_unique<QProcess>();
    p->setProgram(seatProgram());
    p->setArguments({ini, QString::number(seed), QString::number(seconds), QStringLiteral("--now"),
                     companyNow().toString(Qt::ISODate)});
    p->setStandardOutputFile(outFile);
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start();
    return p;
}

SeatLog readSeatLog(const QString& outFile) {
    QFile f(outFile);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return parseSeatLog(f.readAll());
}

Baseline baseline(db::EmbeddedServer& server) {
    Reader db{server};
    Baseline b;
    b.rental = count(db, "select coalesce(max(Id_Locacao), 0) from tb_locacao_radio");
    b.movement = count(db, "select coalesce(max(ID_MOVIMENTACAO), 0) from tb_motoqueiro_movimento");
    b.cash = count(db, "select coalesce(max(Id_Movimento_Caixa), 0) from tb_caixa_movimento");
    b.customers = count(db, "select count(*) from cliente");
    for (const auto& row : db.sql("select Id_Locacao from tb_locacao_radio where Id_Status_Radio = 2").rows)
        b.openRentals << row[0].toInt();
    return b;
}

QStringList integrity(db::EmbeddedServer& server) {
    Reader db{server};
    QStringList found;
    for (const auto& row : db.sql("PRAGMA integrity_check").rows)
        if (row[0].toString() != "ok") found << "integrity_check: " + row[0].toString();
    for (const auto& row : db.sql("PRAGMA foreign_key_check").rows)
        found << "foreign key broken in " + row[0].toString() + " row " + row[1].toString();
    // Every telephone's count of calls is the number of its orders, whoever wrote them.
    for (const auto& row : db.sql("SELECT p.telefone, p.n, coalesce(ch.chamadas, 0) FROM "
                                  "(SELECT telefone, count(*) AS n FROM pedido WHERE telefone IS NOT NULL "
                                  "GROUP BY telefone) p "
                                  "LEFT JOIN tb_chamadas_telefone ch ON ch.telefone = p.telefone "
                                  "WHERE coalesce(ch.chamadas, 0) <> p.n")
                               .rows)
        found << QString("telephone %1: %2 orders, counted %3")
                     .arg(row[0].toString(), row[1].toString(), row[2].toString());
    return found;
}

QStringList rentalsOneAtATime(db::EmbeddedServer& server) {
    Reader db{server};
    QStringList found;
    for (const char* key : {"Cd_Radio", "Nr_Matricula"}) {
        const auto rs = db.sql(QString("select %1, Id_Locacao, Dt_Locacao, Dt_Devolucao, Id_Status_Radio "
                                       "from tb_locacao_radio order by %1, Id_Locacao")
                                   .arg(key));
        for (int i = 1; i < rs.rows.size(); ++i) {
            const auto& a = rs.rows[i - 1];
            const auto& b = rs.rows[i];
            if (a[0] != b[0]) continue;
            const QString where = QString("%1 %2: rentals %3 and %4").arg(key, a[0].toString(), a[1].toString(),
                                                                       b[1].toString());
            if (a[4].toInt() == 2) found << where + " open at once";
            else if (a[3].isNull()) found << where + ": the first has no return time";
            else if (a[3].toDateTime() > b[2].toDateTime()) found << where + " overlap";
        }
    }
    return found;
}

QStringList bookingsComplete(db::EmbeddedServer& server, const Baseline& before) {
    Reader db{server};
    QStringList found;
    // Movements since the baseline, by rental and kind.
    QHash<int, QVector<qint64>> debits, credits;  // rental -> amounts
    QHash<int, QVector<qint64>> receipts;         // courier -> amounts of credits without a rental
    for (const auto& row : db.sql("select Id_Locacao, Fl_Credito, Vl_Movimento, Id_Tipo_Lancamento, Nr_Matricula "
                                  "from tb_motoqueiro_movimento where ID_MOVIMENTACAO > ?",
                                  {before.movement})
                               .rows) {
        const bool credit = row[1].toInt() != 0;
        const int kind = row[3].toInt();
        if (row[0].isNull()) {
            if (!credit || kind != 3) found << "movement without rental that is not a receipt: courier " + row[4].toString();
            else receipts[row[4].toInt()] << cents(row[2]);
        } else if (credit) {
            if (kind != 1) found << "rental credit of kind " + QString::number(kind);
            credits[row[0].toInt()] << cents(row[2]);
        } else {
            if (kind != 3) found << "rental debit of kind " + QString::number(kind);
            debits[row[0].toInt()] << cents(row[2]);
        }
    }
    QHash<int, QVector<qint64>> cashDaily, cashReceipts;  // courier -> amounts
    for (const auto& row : db.sql("select Id_Tipo_Lancamento, Vl_Lancamento, Nr_Matricula from tb_caixa_movimento "
                                  "where Id_Movimento_Caixa > ?",
                                  {before.cash})
                               .rows)
        (row[0].toInt() == 1 ? cashDaily : cashReceipts)[row[2].toInt()] << cents(row[1]);

    // What the rules make of each rental and return since the baseline.
    QHash<int, QVector<qint64>> wantDebits, wantCredits, wantCash;
    for (const auto& row : db.sql("select Id_Locacao, Nr_Matricula, Vl_Locacao, Vl_Pagamento, Dt_Devolucao, "
                                  "Vl_Pagamento_Devolucao from tb_locacao_radio where Id_Locacao > ? or "
                                  "Id_Status_Radio <> 2",
                                  {before.rental})
                               .rows) {
        const int id = row[0].toInt(), courier = row[1].toInt();
        const qint64 price = cents(row[2]), paid = cents(row[3]);
        const bool rentedNow = id > before.rental;
        const bool returnedNow = !row[4].isNull() && (rentedNow || before.openRentals.contains(id));
        if (rentedNow) {
            if (price > 0) wantDebits[id] << price;
            if (price == 0 || paid > 0) wantCredits[id] << paid;
            if (paid > 0) wantCash[courier] << paid;
        }
        if (returnedNow) {
            const qint64 back = cents(row[5]);
            wantCredits[id] << back;
            if (back > 0) wantCash[courier] << back;
        }
    }
    const auto compare = [&found](const char* what, QHash<int, QVector<qint64>> want, QHash<int, QVector<qint64>> have) {
        QSet<int> keys;
        for (auto it = want.cbegin(); it != want.cend(); ++it) keys << it.key();
        for (auto it = have.cbegin(); it != have.cend(); ++it) keys << it.key();
        for (int k : keys) {
            QVector<qint64> w = want.value(k), h = have.value(k);
            std::sort(w.begin(), w.end());
            std::sort(h.begin(), h.end());
            if (w != h) found << QString("%1 %2: expected %3 entries, found %4").arg(what).arg(k).arg(w.size()).arg(h.size());
        }
    };
    compare("debits of rental", wantDebits, debits);
    compare("credits of rental", wantCredits, credits);
    compare("rental cash of courier", wantCash, cashDaily);
    compare("receipt cash of courier", receipts, cashReceipts);
    return found;
}

QStringList balancesAgree(db::EmbeddedServer& server) {
    Reader db{server};
    QStringList found;
    QHash<int, qint64> sums;
    for (const auto& row : db.sql("select Nr_Matricula, Fl_Credito, Vl_Movimento from tb_motoqueiro_movimento").rows)
        sums[row[0].toInt()] += (row[1].toInt() ? 1 : -1) * cents(row[2]);
    for (const auto& row : db.sql("select Nr_Matricula from tb_motoqueiro").rows) {
        const int courier = row[0].toInt();
        const db::ResultSet rs = server.callProcedure("PRC_SALDO_MOTOQUEIRO", {QString::number(courier)});
        const qint64 saldo = rs.rows.isEmpty() ? -1 : cents(rs.rows[0][0]);
        if (saldo != sums.value(courier))
            found << QString("courier %1: balance %2, movements add up to %3").arg(courier).arg(saldo).arg(sums.value(courier));
    }
    return found;
}

QStringList successesStored(db::EmbeddedServer& server, const QVector<SeatLog>& logs, const Baseline& before, bool exact) {
    Reader db{server};
    QStringList found;
    QSet<QString> remarks, telephones;
    qint64 orderRows = 0;
    for (const auto& row : db.sql("select rtrim(OBS) from pedido where OBS glob 'SEAT[0-9]*-[0-9]*'").rows) {
        remarks << row[0].toString();
        ++orderRows;
    }
    if (orderRows != remarks.size()) found << QString("%1 orders stored twice").arg(orderRows - remarks.size());
    for (const auto& row : db.sql("select TELEFONE from cliente").rows) telephones << row[0].toString();
    QHash<int, QVector<QVariant>> rentals;
    for (const auto& row : db.sql("select Id_Locacao, Cd_Radio, Nr_Matricula, Vl_Pagamento, Id_Status_Radio, "
                                  "Vl_Pagamento_Devolucao from tb_locacao_radio where Id_Locacao > ? or "
                                  "Id_Status_Radio <> 2",
                                  {before.rental})
                               .rows)
        rentals.insert(row[0].toInt(), row);
    QHash<int, QVector<qint64>> receipts;
    for (const auto& row : db.sql("select Nr_Matricula, Vl_Movimento from tb_motoqueiro_movimento where "
                                  "ID_MOVIMENTACAO > ? and Id_Locacao is null",
                                  {before.movement})
                               .rows)
        receipts[row[0].toInt()] << cents(row[1]);

    int logged = 0;
    QHash<int, int> receiptCount;
    for (const SeatLog& log : logs) {
        logged += log.successes();
        for (const QString& key : log.orders)
            if (!remarks.contains(key)) found << "order " + key + " reported but not stored";
        for (const QString& t : log.customers)
            if (!telephones.contains(t)) found << "customer " + t + " reported but not stored";
        for (const Rent& r : log.rents) {
            const auto row = rentals.value(r.id);
            if (row.isEmpty() || row[1].toInt() != r.radio || row[2].toInt() != r.courier || cents(row[3]) != r.paidCents)
                found << QString("rental %1 of radio %2 reported but not stored as reported").arg(r.id).arg(r.radio);
        }
        for (const Return& r : log.returns) {
            const auto row = rentals.value(r.id);
            if (row.isEmpty() || row[2].toInt() != r.courier || row[4].toInt() == 2 || cents(row[5]) != r.paidCents)
                found << QString("return of rental %1 reported but not stored as reported").arg(r.id);
        }
        for (auto it = log.receipts.cbegin(); it != log.receipts.cend(); ++it) receiptCount[it.key()] += int(it->size());
    }
    for (auto it = receiptCount.cbegin(); it != receiptCount.cend(); ++it)
        if (receipts.value(it.key()).size() < it.value())
            found << QString("courier %1: %2 receipts reported, %3 stored").arg(it.key()).arg(it.value()).arg(receipts.value(it.key()).size());

    // What the database holds that no seat reported: nothing for seats that ended normally, at most
    // the operation in progress of each seat that was killed.
    qint64 stored = orderRows + count(db, "select count(*) from cliente") - before.customers +
                    count(db, "select count(*) from tb_locacao_radio where Id_Locacao > ?", {before.rental});
    for (const auto& row : db.sql("select Id_Locacao from tb_locacao_radio where Id_Status_Radio <> 2").rows)
        if (row[0].toInt() > before.rental || before.openRentals.contains(row[0].toInt())) ++stored;
    for (const auto& amounts : receipts) stored += amounts.size();
    const qint64 unreported = stored - logged;
    if (unreported < 0 || (exact && unreported != 0) || (!exact && unreported > logs.size()))
        found << QString("%1 operations reported, %2 stored").arg(logged).arg(stored);
    return found;
}

bool isExpectedRefusal(const QString& text) {
    static const QStringList refusals = {
        QString::fromUtf8("O Rádio selecionado não esta disponivel "),
        QString::fromUtf8("Motoqueiro já tem Rádio locado "),
        QString::fromUtf8("Limite do motoqueiro insuficiente para uma nova locação !"),
        QString::fromUtf8("Locação não encontrada ou já devolvida !"),
        QString::fromUtf8("Nenhuma locação em aberto para a matricula "),
    };
    for (const QString& r : refusals)
        if (text.startsWith(r)) return true;
    // Two seats registering the same new number at once: the second is told it is taken.
    return text == operatorText(DatabaseFailure::Duplicate, QStringLiteral("UNIQUE constraint failed: cliente.TELEFONE"));
}

}  // namespace seats
