// The database lost in the middle of a session (moved away, removed, made read-only, locked by
// another program, the disk full): the operator is told what happened in Portuguese and in the
// database's own words, the program goes on, nothing is left half-written, and work resumes once
// the database is back.
#include <QFile>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "data/Errors.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "tests/e2e/Operator.h"
#include "tests/support/TestRegistry.h"

using e2e::Operator;

namespace {

enum class Loss { Moved, Removed, ReadOnly, Locked, Full };

// Root writes to files without write permission; the immutable attribute stops root too.
bool setReadOnly(const QString& file, bool on) {
    if (geteuid() != 0) {
        const auto rw = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        return QFile::setPermissions(file, on ? rw & ~QFile::Permissions(QFile::WriteOwner) : rw);
    }
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// Statements on the program's own connection, to stand in for a full disk or a long lock.
void onProgramConnection(const QString& pragma) {
    TDMPRINCIPAL::get().sqlconnection.run(pragma, {});
}

// Told in Portuguese what happened, then in the database's own words.
bool anyTells(const QStringList& texts, DatabaseFailure failure, const QString& databaseText) {
    for (const QString& t : texts)
        if (t.startsWith(failureAdvice(failure) + u'\n') && t.contains(databaseText)) return true;
    return false;
}

}  // namespace

class LostDatabaseTest : public QObject {
    Q_OBJECT
  private slots:
    void databaseLostAndBack_data() {
        QTest::addColumn<int>("loss");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("said");
        using F = DatabaseFailure;
        QTest::newRow("moved away") << int(Loss::Moved) << int(F::Unreachable) << "unable to open database file";
        QTest::newRow("removed, restored from a copy")
            << int(Loss::Removed) << int(F::Unreachable) << "unable to open database file";
        QTest::newRow("made read-only")
            << int(Loss::ReadOnly) << int(F::ReadOnly) << "attempt to write a readonly database";
        QTest::newRow("locked by another program") << int(Loss::Locked) << int(F::Busy) << "database is locked";
        QTest::newRow("disk full") << int(Loss::Full) << int(F::DiskFull) << "database or disk is full";
    }
    void databaseLostAndBack() {
        QFETCH(int, loss);
        QFETCH(int, failure);
        QFETCH(QString, said);
        const auto tells = [&](const QStringList& texts) { return anyTells(texts, DatabaseFailure(failure), said); };
        Operator op;
        const QString file = op.app.database().file();
        op.registerOrder("ANTES");
        QCOMPARE(op.errors(), QStringList());
        const seats::Baseline before = seats::baseline(*op.look());
        const Operator::Rental rental = op.freeCourierAndRadio();
        QStringList stored = {"ANTES"}, notStored;

        // The loss.
        const QString copy = op.app.database().dir() + "/copia.db";
        std::unique_ptr<QProcess> holder;
        struct Undo {
            QString file;
            bool readOnly = false;
            ~Undo() {
                if (readOnly) setReadOnly(file, false);
            }
        } undo{file};
        switch (Loss(loss)) {
            case Loss::Moved:
                QVERIFY(QFile::rename(file, file + ".fora"));
                break;
            case Loss::Removed:
                op.look()->exec("VACUUM INTO ?", {copy});
                for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(file + suffix);
                break;
            case Loss::ReadOnly:
                if (!setReadOnly(file, true)) QSKIP("this system refuses to make the file read-only");
                undo.readOnly = true;
                if (QFileInfo(file).isWritable()) QSKIP("this file system cannot make the file read-only");
                break;
            case Loss::Locked:
                holder = std::make_unique<QProcess>();
                holder->start(seats::seatProgram(), {"lock", op.app.database().settingsFile(), "60"});
                QVERIFY(holder->waitForReadyRead(20000));
                QCOMPARE(holder->readLine().trimmed(), QByteArray("LOCKED"));
                // The lock outlasts the program's wait for it: the wait shortened rather than the test lengthened.
                onProgramConnection("PRAGMA busy_timeout = 300");
                break;
            case Loss::Full: {
                onProgramConnection("PRAGMA max_page_count = 1");  // no page beyond those in use
                // Orders go in while the last pages have room; the one that needs a new page is refused.
                for (int i = 0; i < 1000 && op.errors().isEmpty(); ++i) {
                    const QString remark = QString("CHEIO %1 ").arg(i).leftJustified(200, u'X');
                    op.registerOrder(remark);
                    (op.errors().isEmpty() ? stored : notStored) << remark;
                }
                break;
            }
        }
        // As long as the longest the disk-full loop tried, so that it needs the page it cannot have.
        const QString during = QStringLiteral("DURANTE ").leftJustified(200, u'X');
        op.registerOrder(during);
        notStored << during;
        const QStringList errors = op.errors();
        QVERIFY2(tells(errors), qPrintable(errors.join(" | ")));
        // A rental tried meanwhile: refused as a whole, or, with room left on the full disk, booked
        // as a whole (the bookings check below sees either).
        op.app.messages().clear();
        op.rentRadio(rental);
        if (Loss(loss) != Loss::Full || !op.errors().isEmpty())
            QVERIFY2(tells(op.errors()), qPrintable(op.errors().join(" | ")));

        // The database back.
        switch (Loss(loss)) {
            case Loss::Moved: QVERIFY(QFile::rename(file + ".fora", file)); break;
            case Loss::Removed: QVERIFY(QFile::copy(copy, file)); break;
            case Loss::ReadOnly: QVERIFY(setReadOnly(file, false)); undo.readOnly = false; break;
            case Loss::Locked:
                holder->kill();
                QVERIFY(holder->waitForFinished(10000));
                break;
            case Loss::Full: onProgramConnection("PRAGMA max_page_count = 1073741823"); break;
        }
        op.app.messages().clear();
        op.registerOrder("DEPOIS");
        QCOMPARE(op.errors(), QStringList());
        stored << "DEPOIS";
        op.rentRadio(op.freeCourierAndRadio());
        QCOMPARE(op.errors(), QStringList());
        QVERIFY(op.app.messages().texts().contains(QString::fromUtf8("locacão realizada com sucesso !")));

        for (const QString& remark : stored) QVERIFY2(op.ordersWithRemark(remark) == 1, qPrintable(remark));
        for (const QString& remark : notStored) QVERIFY2(op.ordersWithRemark(remark) == 0, qPrintable(remark));
        const auto server = op.look();
        const QStringList found = seats::integrity(*server) + seats::bookingsComplete(*server, before) +
                                  seats::balancesAgree(*server) + seats::rentalsOneAtATime(*server);
        QVERIFY2(found.isEmpty(), qPrintable(found.join("\n")));
    }
};

MOTOTAXI_TEST(LostDatabaseTest)
#include "test_lost_database.moc"
