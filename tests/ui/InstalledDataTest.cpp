// The installed package's files are found after the program's own places: report projects after
// the working folder's "RELATORIOS", the receipt template after the executable's folder.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "data/Errors.h"
#include "finance/ReceiptDocument.h"
#include "reports/engine/ProjectFiles.h"
#include "tests/support/TestRegistry.h"
#include "ui/InstalledData.h"

namespace {

// Creates the missing parent folders first, since opening a file for writing does not create them.
// The QFile goes out of scope on return, which closes it and puts the content on disk before a
// lookup reads it. A failed QVERIFY leaves only this helper; the calling test records the failure
// and runs on.
void write(const QString& file, const QByteArray& content) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

const QByteArray kProject = R"(<?xml version="1.0" encoding="UTF-8"?>
<reportProject name="RvAdmim">
  <report name="rptTbTrajeto" connection="RvDsTrajeto"><columns><column field="TRAJETO"/></columns></report>
</reportProject>
)";

// A working folder and an installed data folder of the test's own, for its lifetime.
class Places {
  public:
    // The old working folder is read in the initialiser, before anything changes it. Both folders
    // are made before they are used, because QDir::setCurrent fails on a folder that does not
    // exist. The tests ask for the same relative project name, so the loaded projects are dropped
    // once the new folders are in place.
    Places() : previous_(QDir::currentPath()) {
        QDir().mkpath(work());
        QDir().mkpath(installed());
        QDir::setCurrent(work());
        ui::setInstalledDataFolder(installed());
        reports::forgetLoadedProjects();
    }
    // Runs before the members are destroyed, so the process has left the temporary tree by the
    // time dir_ deletes it; some platforms refuse to remove the current folder.
    ~Places() {
        QDir::setCurrent(previous_);
        ui::setInstalledDataFolder({});
        reports::forgetLoadedProjects();
    }
    QString work() const { return QDir(dir_.path()).filePath("trabalho"); }
    QString installed() const { return QDir(dir_.path()).filePath("share/mototaxi"); }

  private:
    QTemporaryDir dir_;
    QString previous_;
};

}  // namespace

class InstalledDataTest : public QObject {
    Q_OBJECT
  private slots:
    void projectsFallBackToTheInstalledFolder() {
        Places places;
        write(places.installed() + "/RELATORIOS/ADM.rav", kProject);
        // Found ignoring case, as in the working folder.
        QCOMPARE(reports::findProjectFile("RELATORIOS\\adm.rav"), places.installed() + "/RELATORIOS/ADM.rav");
        // The report is looked up in lower case although kProject spells it "rptTbTrajeto".
        QVERIFY(reports::loadedProject("RELATORIOS\\adm.rav")->find("rpttbtrajeto"));
    }

    void workingFolderComesFirst() {
        Places places;
        write(places.installed() + "/RELATORIOS/adm.rav", kProject);
        write(places.work() + "/relatorios/adm.rav", kProject);
        // Both folders hold the file, so only the search order decides. The canonical path is
        // expected because the temporary folder may be reached through a symbolic link. The folder
        // keeps its spelling on disk, "relatorios", not the one asked for.
        QCOMPARE(reports::findProjectFile("RELATORIOS\\adm.rav"),
                 QDir(places.work()).canonicalPath() + "/relatorios/adm.rav");
    }

    void missingEverywhereNamesTheWorkingFolder() {
        Places places;
        QVERIFY(reports::findProjectFile("RELATORIOS\\adm.rav").isEmpty());
        try {
            reports::loadedProject("RELATORIOS\\adm.rav");
            QFAIL("no error for a missing project");
        } catch (const AppError& e) {
            // With nothing found there is no spelling on disk to take, so the message keeps the
            // requested "RELATORIOS/adm.rav", with the backslash turned into a slash.
            QCOMPARE(e.message(), QStringLiteral("The following reporting project does not exist: \"%1\"")
                                      .arg(QDir(places.work()).canonicalPath() + "/RELATORIOS/adm.rav"));
        }
    }

    void receiptTemplateFallsBackToTheInstalledOne() {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("modelo.doc");
        // A template beside the executable would be there before and after the installed one is
        // written, and the second comparison below could not tell the two places apart.
        QVERIFY2(!QFileInfo::exists(beside), "the test executable's folder must hold no modelo.doc");
        Places places;
        QCOMPARE(defaultReceiptPlaces().templateFile, beside);  // none installed: the executable's place
        write(places.installed() + "/modelo.doc", "{\\rtf1 <%Cliente%>}");
        QCOMPARE(defaultReceiptPlaces().templateFile, places.installed() + "/modelo.doc");
    }
};

MOTOTAXI_TEST(InstalledDataTest)
#include "InstalledDataTest.moc"
