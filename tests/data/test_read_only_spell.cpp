// A read-only spell of the database file on a seat: writes are refused naming the file to fix;
// once the database file is writable again, the -shm that SQLite made during the spell (with the
// database's read-only mode) is named; and once that one is fixed too, writing comes back by
// itself, without a restart of the program.
#include <sys/stat.h>

#include <QTest>

#include "data/Connection.h"
#include "data/Errors.h"
#include "tests/support/FileMode.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/WithoutFileOverride.h"

namespace {

bool setMode(const QString& file, int mode) {
    return ::chmod(QFile::encodeName(file).constData(), mode_t(mode)) == 0;
}

}  // namespace

class ReadOnlySpellTest : public QObject {
    Q_OBJECT
  private slots:
    void writingComesBackOnceTheFilesAreWritable() {
        TempDatabase tdb;
        const QString file = tdb.file(), shm = file + "-shm";
        Connection seat(tdb.settingsFile());
        const auto write = [&](const QString& name) {
            seat.callProcedure("proc_cad_bairro", {{"@bairro", name}, {"@ponto", QString("PONTO 01")}});
        };
        // What the operator is told when the write is refused; empty when it went in.
        const auto refusal = [&](const QString& name) {
            try {
                write(name);
            } catch (const DatabaseError& e) {
                return e.message();
            }
            return QString();
        };
        write("ANTES");
        tdb.disconnect();  // the seat's connection is the file's only one
        WithoutFileOverride asAnOperator;

        QVERIFY(setMode(file, 0400));
        QString said = refusal("DURANTE");
        QVERIFY2(said.startsWith(failureAdvice(DatabaseFailure::ReadOnly) + u'\n'), qPrintable(said));
        QVERIFY2(said.contains(notWritableLine(file, false) + u'\n'), qPrintable(said));
        QCOMPARE(fileMode(shm), 0400);  // made during the spell, with the database's mode

        QVERIFY(setMode(file, 0600));
        said = refusal("COM O SHM");
        QVERIFY2(said.contains(notWritableLine(shm, false) + u'\n'), qPrintable(said));
        QVERIFY2(said.endsWith("attempt to write a readonly database"), qPrintable(said));

        for (const QString& part : {shm, file + "-wal"})
            if (QFileInfo::exists(part)) QVERIFY(setMode(part, 0600));
        QCOMPARE(refusal("DEPOIS"), QString());
        QCOMPARE(tdb.scalar("select group_concat(rtrim(BAIRRO), ',') from (select BAIRRO from bairro where "
                            "ID_BAIRRO <> 0 order "
                            "by ID_BAIRRO)")
                     .toString(),
                 QString("ANTES,DEPOIS"));
    }
};

MOTOTAXI_TEST(ReadOnlySpellTest)
#include "test_read_only_spell.moc"
