// mototaxi-seat FILE.ini SEED SECONDS [OPERATOR]: one operator seat working at random on the
// database of FILE.ini for SECONDS, through the program's own windows. Used to try several seats
// at once and seats killed in the middle of their work; see Seat.h for what it prints.
#include <QElapsedTimer>
#include <QLocale>
#include <cstdio>

#include "app/Startup.h"
#include "data/modules/DataModules.h"
#include "tools/seat/Seat.h"
#include "ui/ErrorHandler.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    MotoTaxiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || args.size() > 5) {
        std::fprintf(stderr, "usage: mototaxi-seat FILE.ini SEED SECONDS [OPERATOR]\n");
        return 1;
    }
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
