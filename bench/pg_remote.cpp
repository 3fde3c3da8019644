// A seat on a server across a network: the real main window on PostgreSQL through the delay relay
// of bench/support (127.0.0.1, half the round trip each way), at 2 ms and at 20 ms round trip.
// For each: start-up (the data modules connected, the login typed and checked, the main window
// shown and painted with its working lists, in this process); the completing keystroke of a number
// typed on a cleared form, to the window repainted with the caller and his last five orders; the
// longest the window's thread is held by one keystroke, which is how long a key pressed meanwhile
// waits before it shows in the box; and the one-second radio refresh, its round trips and how long
// it holds the window. Beside each, the round trip itself.
// Usage: bench_pg_remote INI [numbers]
// Goals: the new call within one round trip plus 3 ms; no key waits a frame (17 ms); start-up
// under 1.5 s at 20 ms with 50,000 streets; the radio refresh at most one round trip a second.
#include <libpq-fe.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/Startup.h"
#include "app/ufrmPrincipal.h"
#include "bench/support/Bench.h"
#include "bench/support/DelayRelay.h"
#include "bench/support/MainWindowSession.h"
#include "data/Connection.h"
#include "data/PgBackend.h"

namespace {

using bench::MainWindowSession;

// The settings file with its HostName turned to the relay's port.
QString throughRelay(const QString& ini, quint16 port, const QTemporaryDir& dir, quint16* serverPort) {
    QFile in(ini);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(ini));
        std::exit(2);
    }
    QString text = QString::fromUtf8(in.readAll());
    const QRegularExpression host(QStringLiteral("(?m)^HostName=([^:\\n]*)(?::(\\d+))?$"));
    const QRegularExpressionMatch m = host.match(text);
    *serverPort = m.hasMatch() && !m.captured(2).isEmpty() ? quint16(m.captured(2).toUInt()) : 5432;
    if (port) text.replace(host, QStringLiteral("HostName=127.0.0.1:%1").arg(port));
    const QString out = dir.filePath(QStringLiteral("remote.ini"));
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) std::exit(2);
    f.write(text.toUtf8());
    return out;
}

// Customers' telephones, read straight from the server.
QStringList telephones(const QString& ini, int count) {
    PGconn* c = pg::connectSession(ConnectionSettings::fromFile(ini));
    PGresult* r = PQexec(c, QByteArray("select TELEFONE from cliente order by random() limit " +
                                       QByteArray::number(count)).constData());
    QStringList out;
    for (int i = 0; i < PQntuples(r); ++i) out << QString::fromLatin1(PQgetvalue(r, i, 0));
    PQclear(r);
    PQfinish(c);
    return out;
}

qint64 handlerNs = 0;
qint64 timedKey(QLineEdit* box, QChar digit) {
    bench::Stopwatch t;
    MainWindowSession::sendKey(box, digit);
    handlerNs = t.nsecsElapsed();
    MainWindowSession::settle();
    return t.nsecsElapsed();
}

void atRoundTrip(bench::DelayRelay& relay, const QString& ini, const QStringList& numbers, int rttMicros) {
    relay.setRoundTrip(rttMicros);
    const double rtt = rttMicros / 1000.0;
    const QByteArray tag = QByteArray::number(rttMicros / 1000) + "ms";
    bench::WallAndCpu start;
    MainWindowSession session(ini);
    const double startMs = start.wallNs() / 1e6, startCpu = start.cpuNs() / 1e6;

    QLineEdit* telefone = session.box("edtTelefone");
    bench::Samples complete, held;
    for (const QString& number : numbers) {
        session.window().ClearCallForm();
        MainWindowSession::settle();
        for (int d = 0; d < number.size(); ++d) {
            const qint64 ns = timedKey(telefone, number[d]);
            held.add(handlerNs);
            if (d + 1 == number.size()) complete.add(ns);
        }
    }
    if (telefone->text() != numbers.last()) {
        std::fprintf(stderr, "the window did not take the keys as typed (%s)\n", qPrintable(telefone->text()));
        std::exit(1);
    }

    bench::Samples refresh;
    const qint64 turnsBefore = relay.turns();
    const int ticks = bench::repetitions(10, 3);
    for (int i = 0; i < ticks; ++i) {
        bench::Stopwatch t;
        session.window().timerTick();  // what the one-second timer runs
        MainWindowSession::settle();
        refresh.add(t.nsecsElapsed());
    }
    const double turnsPerTick = double(relay.turns() - turnsBefore) / ticks;

    std::printf("\nRound trip %.0f ms, %d numbers typed on a cleared form\n", rtt, int(numbers.size()));
    std::printf("%-44s %9.1f ms (processor %.1f ms)\n", "start-up to the window ready", startMs, startCpu);
    bench::printRow("complete number, to the repainted window", complete);
    bench::printRow("the window held by one keystroke", held);
    bench::printRow("radio refresh, the window held", refresh);
    std::printf("%-44s %9.1f round trips a refresh\n", "radio refresh", turnsPerTick);
    bench::figure(("remote_start_to_ready_" + tag + "_ms").constData(), startMs, "ms");
    bench::figure(("remote_new_call_p99_" + tag + "_ms").constData(), complete.percentileMs(0.99), "ms");
    bench::figure(("remote_new_call_over_rtt_p99_" + tag + "_ms").constData(), complete.percentileMs(0.99) - rtt,
                  "ms");
    bench::figure(("remote_key_wait_max_" + tag + "_ms").constData(), held.maxMs(), "ms");
    bench::figure(("remote_radio_refresh_" + tag + "_ms").constData(), refresh.medianMs(), "ms");
    bench::figure(("remote_radio_turns_" + tag).constData(), turnsPerTick, "x");
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOperatorScreen();
    setUpProcess();  // as the program does at start
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_pg_remote INI [numbers]\n");
        return 2;
    }
    const int count = argc > 2 ? std::atoi(argv[2]) : bench::repetitions(40, 5);
    try {
        QTemporaryDir dir;
        quint16 serverPort = 0;
        throughRelay(QString::fromLocal8Bit(argv[1]), 0, dir, &serverPort);
        bench::DelayRelay relay(serverPort, 0);
        const QString ini = throughRelay(QString::fromLocal8Bit(argv[1]), relay.port(), dir, &serverPort);
        const QStringList numbers = telephones(QString::fromLocal8Bit(argv[1]), count);
        if (numbers.isEmpty()) {
            std::fprintf(stderr, "the database has no customers (mototaxi-admin demo)\n");
            return 2;
        }
        for (const int rtt : {2000, 20000}) atRoundTrip(relay, ini, numbers, rtt);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pg_remote: %s\n", e.what());
        return 1;
    }
    return 0;
}
