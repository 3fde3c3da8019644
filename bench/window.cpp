// Times the caller lookup as the operator feels it: each digit typed into the telephone box of
// the real main window, from the key event to the window repainted with what the lookup changed
// (boxes, last-orders grid, order panel). The raw sqlite3 lookup of the same text runs right
// after each keystroke, so both see the same machine at the same moment.
// Then the complete number of a caller with thousands of orders against one with five: the
// cost of a lookup must not grow with the caller's history. Then the repaint alone of what a
// complete number changed, with no lookup before it: the least any keystroke that shows a new
// caller can cost while Qt paints those widgets. Last, a census of the widgets a keystroke
// repaints (untimed), to see what the window touches that did not change.
// Usage: bench_window DATABASE [numbers]
// Goals: p99 under 1 ms and under 2.5 times raw sqlite3; the heavy caller within 1.2 times the
// light one. A database: mototaxi-admin demo F --customers 100000 --orders 1000000 --streets 50000
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPaintEvent>
#include <QPointer>
#include <cstdio>

#include "app/Startup.h"
#include "app/ufrmPrincipal.h"
#include "bench/support/Bench.h"
#include "bench/support/MainWindowSession.h"
#include "bench/support/RawLookup.h"
#include "data/DataSet.h"
#include "data/modules/UDMBUSCA.h"

namespace {

using bench::MainWindowSession;
using bench::Samples;

qint64 handlerNs = 0, keyCpuNs = 0;
qint64 timedKey(QLineEdit* box, QChar digit) {
    bench::Stopwatch t;
    const qint64 cpu = bench::WallAndCpu::processCpuNow();
    MainWindowSession::sendKey(box, digit);
    handlerNs = t.nsecsElapsed();
    MainWindowSession::settle();
    keyCpuNs = bench::WallAndCpu::processCpuNow() - cpu;
    return t.nsecsElapsed();
}

// The customer view alone through the program's query, as LookupCaller runs it.
qint64 customerView(const QString& telephone) {
    bench::Stopwatch t;
    FreeQuery& customer = *TDMBUSCA::get().QryConsultaCliente;
    customer.close();
    customer.setSql(QStringLiteral("select * from VW_CONSULTA_CLIENTE_TEL where fone= :Pfone"));
    customer.setParam(QStringLiteral("pfone"), telephone);
    customer.open();
    return t.nsecsElapsed();
}

// How a number is typed: over the previous caller's number (the call area stays as it was until
// a registered number is reached), or into a call area cleared by "&Limpar" after an order, where
// the complete number shows the grid and the order panel anew.
enum class Start { OverPrevious, Cleared };

void startNumber(MainWindowSession& session, Start start) {
    QLineEdit* telefone = session.box("edtTelefone");
    if (start == Start::Cleared) {
        session.window().ClearCallForm();
    } else {
        telefone->setFocus();
        telefone->selectAll();  // the first digit replaces the previous number
    }
    MainWindowSession::settle();
}

struct Typing {
    Samples window, raw, windowComplete, rawComplete, handler, completeCpu;
};

Typing typeNumbers(MainWindowSession& session, bench::RawLookup& raw, const QStringList& telephones,
                   Start start) {
    QLineEdit* telefone = session.box("edtTelefone");
    Typing out;
    for (int pass = 0; pass < 2; ++pass) {  // the first pass warms the caches and is not counted
        for (const QString& telephone : telephones) {
            startNumber(session, start);
            for (int digits = 1; digits <= telephone.size(); ++digits) {
                const qint64 a = timedKey(telefone, telephone[digits - 1]);
                const qint64 b = raw.keystroke(telephone.left(digits).toLatin1());
                if (pass == 0) continue;
                out.window.add(a);
                out.raw.add(b);
                if (digits == telephone.size()) {
                    out.windowComplete.add(a);
                    out.rawComplete.add(b);
                    out.handler.add(handlerNs);
                    out.completeCpu.add(keyCpuNs);
                }
            }
        }
    }
    if (telefone->text() != telephones.last() || session.messages().said.size() > 0) {
        std::fprintf(stderr, "the window did not take the keys as typed (%s; %s)\n",
                     qPrintable(telefone->text()),
                     qPrintable(session.messages().texts().join(QStringLiteral(" / "))));
        std::exit(1);
    }
    return out;
}

void typingNumbers(MainWindowSession& session, bench::RawLookup& raw, const QStringList& telephones) {
    const Typing over = typeNumbers(session, raw, telephones, Start::OverPrevious);
    const Typing cleared = typeNumbers(session, raw, telephones, Start::Cleared);
    std::printf("Keystrokes into edtTelefone, to the repainted window (%d numbers)\n",
                int(telephones.size()));
    std::printf("typed over the previous number:\n");
    bench::printRow("main window, every keystroke", over.window);
    bench::printRow("raw sqlite3, every keystroke", over.raw);
    bench::printRow("main window, complete number", over.windowComplete);
    bench::printRow("  of which the handlers, before the repaint", over.handler);
    bench::printRow("raw sqlite3, complete number", over.rawComplete);
    std::printf("ratio window / raw: p50 %.2f, p99 %.2f (complete number p99 %.2f)\n",
                over.window.medianMs() / over.raw.medianMs(),
                over.window.percentileMs(0.99) / over.raw.percentileMs(0.99),
                over.windowComplete.percentileMs(0.99) / over.rawComplete.percentileMs(0.99));
    std::printf("typed after \"&Limpar\" (the complete number shows the grid and the order panel):\n");
    bench::printRow("main window, every keystroke", cleared.window);
    bench::printRow("main window, complete number", cleared.windowComplete);
    bench::printRow("  of which the handlers, before the repaint", cleared.handler);
    bench::figure("window_lookup_p99_ms", over.window.percentileMs(0.99), "ms");
    bench::figure("window_lookup_ratio_p99", over.window.percentileMs(0.99) / over.raw.percentileMs(0.99),
                  "x");
    bench::figure("window_new_call_p99_ms", cleared.window.percentileMs(0.99), "ms");
    // How every new call begins: the keystroke that completes the number on a cleared form.
    bench::figureWithCpu("new_call_window_p99", cleared.windowComplete.percentileMs(0.99),
                         cleared.completeCpu.percentileMs(0.99));
    bench::figure("new_call_window_ratio_p99",
                  cleared.windowComplete.percentileMs(0.99) / cleared.rawComplete.percentileMs(0.99), "x");
}

// Which widgets a keystroke repaints, and how much of each: what the window touches that did not
// change shows up here before it shows up in the timings.
class PaintCensus : public QObject {
  public:
    struct Painted {
        int times = 0;
        qint64 pixels = 0;
    };
    QMap<QString, Painted> painted;
    QVector<QPointer<QWidget>> widgets;  // each painted widget once, in the order first painted

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            if (auto* w = static_cast<QWidget*>(watched); !widgets.contains(w)) widgets << w;
            Painted& p = painted[path(watched)];
            ++p.times;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                p.pixels += qint64(r.width()) * r.height();
        }
        return false;
    }

  private:
    // The widget's name under the nearest ancestor of the window's own (Qt's inner widgets are
    // named qt_… or not at all).
    static QString path(QObject* o) {
        QString name;
        for (; o; o = o->parent()) {
            const QString own = o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                                          : o->objectName();
            name = name.isEmpty() ? own : own + u'/' + name;
            if (!o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_"))) break;
        }
        return name;
    }
};

void paintCensus(MainWindowSession& session, const QStringList& telephones) {
    QLineEdit* telefone = session.box("edtTelefone");
    PaintCensus second, last, cleared;
    // Counts what the given census sees while the digit is typed and the window repainted.
    const auto typeSeen = [telefone](PaintCensus* census, QChar digit) {
        if (census) qApp->installEventFilter(census);
        MainWindowSession::type(telefone, digit);
        if (census) qApp->removeEventFilter(census);
    };
    for (const QString& telephone : telephones) {
        startNumber(session, Start::OverPrevious);
        for (int d = 0; d < telephone.size(); ++d)
            typeSeen(d == 1 ? &second : d + 1 == telephone.size() ? &last : nullptr, telephone[d]);
    }
    startNumber(session, Start::Cleared);
    for (QChar digit : telephones.last()) typeSeen(&cleared, digit);
    const auto report = [](const char* what, const PaintCensus& census) {
        std::printf("%s:\n", what);
        for (auto p = census.painted.cbegin(); p != census.painted.cend(); ++p)
            std::printf("  %-55s x%-4d %9lld px\n", qPrintable(p.key()), p->times,
                        static_cast<long long>(p->pixels));
    };
    std::printf("\nWidgets repainted, %d numbers typed over the previous one\n", int(telephones.size()));
    report("the second digit (an incomplete number)", second);
    report("the last digit (the complete number)", last);
    report("one number typed after \"&Limpar\", all its digits", cleared);
}

// The widgets the last digit repainted are marked for repainting again, whole, and the window
// repainted: the same pixels, without the lookup, the box texts set or the grid read.
void repaintAlone(MainWindowSession& session, bench::RawLookup& raw, const QStringList& telephones) {
    QLineEdit* telefone = session.box("edtTelefone");
    Samples repaint, sqlite;
    for (int pass = 0; pass < 2; ++pass) {  // the first pass warms the caches and is not counted
        for (const QString& telephone : telephones) {
            startNumber(session, Start::OverPrevious);
            for (int d = 0; d + 1 < telephone.size(); ++d) MainWindowSession::type(telefone, telephone[d]);
            PaintCensus painted;
            qApp->installEventFilter(&painted);
            MainWindowSession::type(telefone, telephone.back());
            qApp->removeEventFilter(&painted);
            bench::Stopwatch t;
            for (QWidget* w : painted.widgets)
                if (w) w->update();
            MainWindowSession::settle();
            const qint64 ns = t.nsecsElapsed();
            const qint64 rawNs = raw.keystroke(telephone.toLatin1());
            if (pass == 0) continue;
            repaint.add(ns);
            sqlite.add(rawNs);
        }
    }
    std::printf("\nThe repaint alone of what a complete number changed (%d numbers)\n", int(telephones.size()));
    bench::printRow("repaint of the same widgets, no lookup", repaint);
    bench::printRow("raw sqlite3, complete number", sqlite);
    bench::figure("window_repaint_alone_p99_ms", repaint.percentileMs(0.99), "ms");
    bench::figure("window_repaint_alone_ratio_p99", repaint.percentileMs(0.99) / sqlite.percentileMs(0.99), "x");
}

void heavyAgainstLight(MainWindowSession& session, bench::RawLookup& raw, const bench::CallerPair& callers) {
    QLineEdit* telefone = session.box("edtTelefone");
    Samples heavy, light, heavyView, lightView, heavyRaw, lightRaw;
    const int reps = bench::repetitions(400, 40);
    for (int i = 0; i < reps + 20; ++i) {  // alternately, so both see the same machine
        for (const bool isHeavy : {true, false}) {
            const QString& telephone = isHeavy ? callers.heavy : callers.light;
            startNumber(session, Start::OverPrevious);
            for (int d = 0; d + 1 < telephone.size(); ++d) MainWindowSession::type(telefone, telephone[d]);
            const qint64 key = timedKey(telefone, telephone.back());
            const qint64 view = customerView(telephone);
            const qint64 sqlite = raw.customerOnly(telephone.toLatin1());
            if (i < 20) continue;
            (isHeavy ? heavy : light).add(key);
            (isHeavy ? heavyView : lightView).add(view);
            (isHeavy ? heavyRaw : lightRaw).add(sqlite);
        }
    }
    std::printf("\nComplete number of a caller with %lld orders against one with %lld\n",
                static_cast<long long>(callers.heavyOrders), static_cast<long long>(callers.lightOrders));
    bench::printRow("heavy caller, keystroke to repaint", heavy);
    bench::printRow("light caller, keystroke to repaint", light);
    bench::printRow("heavy caller, customer view (data layer)", heavyView);
    bench::printRow("light caller, customer view (data layer)", lightView);
    bench::printRow("heavy caller, customer view (raw sqlite3)", heavyRaw);
    bench::printRow("light caller, customer view (raw sqlite3)", lightRaw);
    bench::figure("heavy_caller_ratio", heavy.medianMs() / light.medianMs(), "x");
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOperatorScreen();
    setUpProcess();  // as the program does at start
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString database = bench::databaseArgument(argc, argv, "DATABASE [numbers]");
    const int numbers = argc > 2 ? std::atoi(argv[2]) : bench::repetitions(1000, 100);

    MainWindowSession session(database);
    bench::RawLookup raw(database);
    typingNumbers(session, raw, bench::sampleTelephones(database, numbers, false));
    heavyAgainstLight(session, raw, bench::heavyAndLightCallers(database, 5));
    repaintAlone(session, raw, bench::sampleTelephones(database, bench::repetitions(300, 30), false));
    paintCensus(session, bench::sampleTelephones(database, 50, false));
    std::printf("(checksum %lld)\n", static_cast<long long>(raw.sink));
    return 0;
}
