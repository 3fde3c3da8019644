// Times the start of a run from the moment the login is accepted to the main window ready for
// the first call: its pick lists filled (streets, neighbourhoods, routes, couriers) and shown.
// Usage: bench_startup DATABASE [runs] [user] [password]   (goal: under 1 s with 50,000 streets)
// A database to time: mototaxi-admin init F && mototaxi-admin demo F --streets 50000
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "app/ufrmPrincipal.h"
#include "data/SessionUser.h"
#include "data/modules/DataModules.h"
#include "ui/Messages.h"
#include "ui/ShowModalForm.h"

namespace {

// Types the operator into the login and notes when the dialog accepted.
class TimedLogin : public ui::ModalRunner {
  public:
    TimedLogin(QString user, QString password) : user_(std::move(user)), password_(std::move(password)) {}
    int run(QDialog& login) override {
        login.findChild<QLineEdit*>("edtusuario")->setText(user_);
        login.findChild<QLineEdit*>("edtsenha")->setText(password_);
        login.findChild<QPushButton*>("btnOk")->click();
        accepted.start();
        return login.result();
    }
    QElapsedTimer accepted;

  private:
    QString user_, password_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (argc < 2 || !QFile::exists(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: bench_startup DATABASE [runs] [user] [password]\n");
        return 2;
    }
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const QString user = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("ADMIN");
    const QString password = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("admin123");

    QTemporaryDir dir;
    const QString ini = dir.filePath("mototaxi.ini");
    {
        QFile f(ini);
        f.open(QIODevice::WriteOnly | QIODevice::Text);
        QTextStream(&f) << "[MSSQLConnection]\nDriverName=SQLite\nDataBase=" << file << "\n";
    }

    ui::ScriptedMessages quiet;  // the welcome box
    QVector<double> ms;
    for (int run = 0; run < runs; ++run) {
        // A fresh start each time: the modules (created before the login) and the window.
        DataModules modules(ini);
        TimedLogin login(user, password);
        ui::setModalRunner(&login);
        {
            TfrmPrincipal principal;
            if (!principal.FormCreate()) {
                std::fprintf(stderr, "login refused: %s\n", qPrintable(quiet.texts().join(" / ")));
                return 1;
            }
            principal.showMaximized();
            QApplication::processEvents();  // laid out and painted
            ms << login.accepted.nsecsElapsed() / 1e6;
        }
        ui::setModalRunner(nullptr);
        setSessionUser({});
    }
    std::sort(ms.begin(), ms.end());
    std::printf("Login accepted to ready main window on %s, %d runs\n", argv[1], runs);
    std::printf("best %.1f ms   median %.1f ms   worst %.1f ms\n", ms.first(), ms[ms.size() / 2], ms.last());
    return 0;
}
