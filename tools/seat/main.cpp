// mototaxi-seat FILE.ini SEED SECONDS [OPERATOR] [--now yyyy-MM-ddTHH:mm:ss]: one operator seat
// working at random on the database of FILE.ini for SECONDS, through the program's own windows.
// Used to try several seats at once and seats killed in the middle of their work; see Seat.h for
// what it prints. --now stops the clock at that local time, for the program and for the rows it
// stamps, so that a run does not depend on the day or the hour it happens at.
// mototaxi-seat lock FILE.ini SECONDS: another program holding the database's write lock.
#include <QElapsedTimer>
#include <QLocale>
#include <QThread>
#include <cstdio>

#include "app/Startup.h"
#include "data/Clock.h"
#include "data/Connection.h"
#include "data/modules/DataModules.h"
#include "db/EmbeddedServer.h"
#include "tools/seat/Seat.h"
#include "ui/ErrorHandler.h"

namespace {

int holdLock(const QString& ini, double seconds) {
    try {
        auto server = db::EmbeddedServer::open(ConnectionSettings::fromFile(ini).dataBase);
        server->exec(QStringLiteral("BEGIN EXCLUSIVE"), {});
        seat::emitLine(QStringLiteral("LOCKED"));
        QThread::msleep(quint64(seconds * 1000));
        server->rollback();
        return 0;
    } catch (...) {
        seat::emitLine(QStringLiteral("FATAL ") + ui::currentErrorText());
        return 2;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    MotoTaxiApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "lock") return holdLock(args[2], args[3].toDouble());
    const qsizetype nowAt = args.indexOf(QStringLiteral("--now"));
    QDateTime now;
    if (nowAt > 0 && nowAt + 1 < args.size()) {
        now = QDateTime::fromString(args[nowAt + 1], Qt::ISODate);
        args.remove(nowAt, 2);
    }
    if (args.size() < 4 || args.size() > 5 || nowAt + 1 == app.arguments().size() || (nowAt > 0 && !now.isValid())) {
        std::fprintf(stderr, "usage: mototaxi-seat FILE.ini SEED SECONDS [OPERATOR] [--now yyyy-MM-ddTHH:mm:ss]\n"
                             "       mototaxi-seat lock FILE.ini SECONDS\n");
        return 1;
    }
    if (now.isValid()) appclock::set([now] { return now; });
    bool seedOk = false, secondsOk = false;
    const quint64 seed = args[2].toULongLong(&seedOk);
    const double seconds = args[3].toDouble(&secondsOk);
    if (!seedOk || !secondsOk || seconds < 0) {
        std::fprintf(stderr, "mototaxi-seat: SEED must be a whole number and SECONDS a number\n");
        return 1;
    }
    const QString operatorName = args.size() == 5 ? args[4] : QStringLiteral("OPERADOR");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    seat::LoggedBoxes boxes;
    seat::AcceptingLogin login;
    int code = 0;
    try {
        DataModules modules(args[1]);
        seat::Seat seat(seed, boxes);
        seat.start(operatorName);
        seat::emitLine(QStringLiteral("READY %1").arg(seed));
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < qint64(seconds * 1000)) {
            seat.step();
            // The main window's timer and queued work run between operations, as between calls.
            QCoreApplication::processEvents();
        }
        seat::emitLine(QStringLiteral("DONE %1 %2").arg(seat.operations()).arg(seat.succeeded()));
    } catch (...) {
        seat::emitLine(QStringLiteral("FATAL ") + ui::currentErrorText());
        code = 2;
    }
    return code;
}
