// A seat on a server across a network: the real main window on PostgreSQL through the delay relay
// of bench/support (127.0.0.1, half the round trip each way), at 2 ms and at 20 ms round trip.
// For each: start-up (the data modules connected, the login typed and checked, the main window
// shown and painted with its working lists, in this process); the completing keystroke of a number
// typed on a cleared form, to the window repainted with the caller and his last five orders; the
// longest the window's thread is held by one keystroke, which is how long a key pressed meanwhile
// waits before it shows in the box; the one-second radio refresh, its round trips and how long
// it holds the window; and an order, from "&Registra" answered Yes to the status line telling
// its number. Beside each, the round trip itself.
// Usage: bench_pg_remote INI [numbers]
// Goals: the new call within one round trip plus 3 ms; no key waits a frame (17 ms); start-up
// under 1.5 s at 20 ms with 50,000 streets; the radio refresh at most one round trip a second; the
// order within two round trips plus 5 ms.
#include <libpq-fe.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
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

// Customers' telephones, read straight from the server: customers whose neighbourhood and kind of
// telephone are known, as an order needs them, under a number the box takes as it stands (not an
// older mobile's 8 digits). The same ones in every run.
QStringList telephones(const QString& ini, int count) {
    PGconn* c = pg::connectSession(ConnectionSettings::fromFile(ini));
    PQclear(PQexec(c, "select setseed(0.2009)"));
    PGresult* r =
        PQexec(c, QByteArray("select TELEFONE from cliente where id_bairro is not null and "
                             "id_categoria is not null and (length(TELEFONE::text) = 9 or "
                             "left(TELEFONE::text, 1) between '2' and '5') order by random() limit " +
                             QByteArray::number(count))
                      .constData());
    QStringList out;
    for (int i = 0; i < PQntuples(r); ++i) out << QString::fromLatin1(PQgetvalue(r, i, 0));
    PQclear(r);
    PQfinish(c);
    return out;
}

// A street, a neighbourhood and a route of the company, for the order panel.
struct PanelKeys {
    QString street, streetName, destination, destinationName, route, routeName;
};

PanelKeys panelKeys(const QString& ini) {
    PGconn* c = pg::connectSession(ConnectionSettings::fromFile(ini));
    const auto first = [c](const char* sql) {
        PGresult* r = PQexec(c, sql);
        const QStringList row = PQntuples(r) > 0 ? QStringList{QString::fromUtf8(PQgetvalue(r, 0, 0)),
                                                               QString::fromUtf8(PQgetvalue(r, 0, 1))}
                                                 : QStringList{QString(), QString()};
        PQclear(r);
        return row;
    };
    const QStringList street =
        first("select id_logradouro, nome_logradouro from logradouro order by 1 limit 1");
    const QStringList destination = first("select id_bairro, bairro from bairro order by 1 limit 1");
    const QStringList route = first("select id_trajeto, trajeto from trajeto2009 order by 1 limit 1");
    PQfinish(c);
    return {street[0], street[1], destination[0], destination[1], route[0], route[1]};
}

// "&Registra" for the caller on the form, with no courier, answered Yes; to the status line
// telling the new order.
qint64 registerOrder(MainWindowSession& session, const PanelKeys& keys) {
    const std::pair<const char*, QString> values[] = {
        {"edtSolicitante", QStringLiteral("JOAO")},
        {"Edtnome_logradouroPD", keys.streetName},
        {"edtnumeropd", QStringLiteral("120")},
        {"edtDestino", keys.destinationName},
        {"edtTrajeto", keys.routeName},
        {"edtValorDia", QStringLiteral("8")},
        {"edtValornoite", QStringLiteral("10")},
        {"EdtMotoPD", QStringLiteral("0")},
        {"edt_id_logradouroPd", keys.street},
        {"edt_id_destinoPd", keys.destination},
        {"edt_idTrajeto", keys.route},
    };
    for (const auto& [name, value] : values) session.box(name)->setText(value);
    session.messages().answer(true);
    session.window().statusBar()->clearMessage();
    bench::Stopwatch t;
    session.window().findChild<QPushButton*>(QStringLiteral("btnRegistraPD"))->click();
    MainWindowSession::settle();
    const qint64 ns = t.nsecsElapsed();
    if (session.window().statusBar()->currentMessage().isEmpty()) {
        std::fprintf(stderr, "the order was not registered: %s (%s %s %s)\n",
                     qPrintable(session.messages().texts().join(QStringLiteral(" / "))),
                     qPrintable(session.box("edtTelefone")->text()),
                     qPrintable(session.box("edt_id_bairro")->text()),
                     qPrintable(session.box("edt_id_ct_telefone")->text()));
        std::exit(1);
    }
    session.messages().clear();
    return ns;
}

// The key to the window repainted; with a window given, to its caller shown, which a server seat
// reads off the window's thread.
qint64 handlerNs = 0;
qint64 timedKey(QLineEdit* box, QChar digit, TfrmPrincipal* window = nullptr) {
    bench::Stopwatch t;
    MainWindowSession::sendKey(box, digit);
    handlerNs = t.nsecsElapsed();
    MainWindowSession::settle();
    while (window && window->awaitsCaller()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (window) MainWindowSession::settle();
    return t.nsecsElapsed();
}

void atRoundTrip(bench::DelayRelay& relay, const QString& ini, const QStringList& numbers,
                 const PanelKeys& keys, int rttMicros) {
    relay.setRoundTrip(rttMicros);
    const double rtt = rttMicros / 1000.0;
    const QByteArray tag = QByteArray::number(rttMicros / 1000) + "ms";
    bench::WallAndCpu start;
    const qint64 startTurns = relay.turns();
    MainWindowSession session(ini);
    const double startMs = start.wallNs() / 1e6, startCpu = start.cpuNs() / 1e6;
    const qint64 startRoundTrips = relay.turns() - startTurns;

    QLineEdit* telefone = session.box("edtTelefone");
    bench::Samples complete, held, order;
    for (int i = 0; i < numbers.size(); ++i) {
        const QString& number = numbers[i];
        session.window().ClearCallForm();
        MainWindowSession::settle();
        for (int d = 0; d < number.size(); ++d) {
            const bool last = d + 1 == number.size();
            const qint64 ns = timedKey(telefone, number[d], last ? &session.window() : nullptr);
            // A person's next key comes a tenth of a second or more later: the lookup of the
            // number so far has had its answer (keys sent back to back would have the completing
            // one wait for the read still under way, up to a round trip more).
            while (!last && session.window().awaitsCaller())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            held.add(handlerNs);
            if (last) complete.add(ns);
        }
        if (telefone->text() != number) {
            std::fprintf(stderr, "the window did not take the keys as typed (%s)\n",
                         qPrintable(telefone->text()));
            std::exit(1);
        }
        if (i % 4 == 3) order.add(registerOrder(session, keys));  // now and then the call ends in an order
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
    std::printf("%-44s %9.1f ms (processor %.1f ms, %lld round trips)\n", "start-up to the window ready",
                startMs, startCpu, static_cast<long long>(startRoundTrips));
    bench::printRow("complete number, to the repainted window", complete);
    bench::printRow("the window held by one keystroke", held);
    bench::printRow("radio refresh, the window held", refresh);
    bench::printRow("order, \"&Registra\" to the status line", order);
    std::printf("%-44s %9.1f round trips a refresh\n", "radio refresh", turnsPerTick);
    bench::figure(("remote_start_to_ready_" + tag + "_ms").constData(), startMs, "ms");
    bench::figure(("remote_start_round_trips_" + tag).constData(), double(startRoundTrips), "x");
    bench::figure(("remote_new_call_p99_" + tag + "_ms").constData(), complete.percentileMs(0.99), "ms");
    bench::figure(("remote_new_call_over_rtt_p99_" + tag + "_ms").constData(),
                  complete.percentileMs(0.99) - rtt, "ms");
    bench::figure(("remote_key_wait_max_" + tag + "_ms").constData(), held.maxMs(), "ms");
    bench::figure(("remote_order_" + tag + "_ms").constData(), order.medianMs(), "ms");
    bench::figure(("remote_order_over_rtt_" + tag + "_ms").constData(), order.medianMs() - 2 * rtt, "ms");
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
        const PanelKeys keys = panelKeys(QString::fromLocal8Bit(argv[1]));
        for (const int rtt : {2000, 20000}) atRoundTrip(relay, ini, numbers, keys, rtt);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pg_remote: %s\n", e.what());
        return 1;
    }
    return 0;
}
