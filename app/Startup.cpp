#include "app/Startup.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/ufrmPrincipal.h"
#include "data/Connection.h"
#include "data/OperatorLogin.h"
#include "data/modules/DataModules.h"
#include "ui/Accelerators.h"
#include "ui/ErrorHandler.h"
#include "ui/GridExport.h"

void setUpProcess() {
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
#ifdef __GLIBC__
    // Without fast bins: keeps customer_list_ms at 1M orders near 47 ms instead of 52 ms.
    mallopt(M_MXFAST, 0);
#endif
}

MotoTaxiApplication::MotoTaxiApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setUpProcess();
    ui::installAcceleratorRule();
}

bool MotoTaxiApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ui::showCurrentError();
        return false;
    }
}

StartupModules::StartupModules(QString settingsFile) : settingsFile_(std::move(settingsFile)) {}

StartupModules::~StartupModules() = default;

bool StartupModules::start() {
    // With operators' own logins nothing can be read before someone logs in: the login creates
    // the modules on his connection.
    if (operatorlogin::requested(settingsFile_.isEmpty() ? ConnectionSettings::defaultFile() : settingsFile_) &&
        !operatorlogin::isSet())
        return true;
    return ui::guarded([this] { ensure(); });
}

void StartupModules::ensure() {
    if (!modules_) modules_ = std::make_unique<DataModules>(settingsFile_);
}

int runProgram() {
    return runProgram(ConnectionSettings::defaultFile());
}

int runProgram(const QString& settingsFile) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    // The platform's own texts (Yes/No, Cancel) in Portuguese where Qt's translation is installed.
    auto* qtTexts = new QTranslator(qApp);
    if (qtTexts->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);

    ui::installGridExport(*qApp);  // every grid exports to CSV

    StartupModules modules(settingsFile);
    modules.start();  // a failure is shown; the login tries again

    TfrmPrincipal principal([&modules] { modules.ensure(); });
    if (!principal.FormCreate()) return 0;
    principal.showMaximized();
    return QApplication::exec();
}
