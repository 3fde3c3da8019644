// Times caller ID from the ring to the caller's boxes: a fake exchange on 127.0.0.1 sends the
// event of a registered customer ringing, and the clock stops when the real main window
// (offscreen) has the number typed and the call area filled by the lookup.
// Usage: bench_ring DATABASE [calls] [user] [password]   (goal: p99 under 50 ms)
// A database to time: mototaxi-admin init F && mototaxi-admin demo F
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/ufrmPrincipal.h"
#include "data/modules/DataModules.h"
#include "tests/callerid/FakeExchange.h"
#include "ui/Messages.h"
#include "ui/ShowModalForm.h"

namespace {

class Login : public ui::ModalRunner {
  public:
    Login(QString user, QString password) : user_(std::move(user)), password_(std::move(password)) {}
    int run(QDialog& login) override {
        login.findChild<QLineEdit*>("edtusuario")->setText(user_);
        login.findChild<QLineEdit*>("edtsenha")->setText(password_);
        login.findChild<QPushButton*>("btnOk")->click();
        return login.result();
    }

  private:
    QString user_, password_;
};

// Registered customers whose key the telephone box takes today: landlines of 8 digits (an
// 8-digit number beginning with 6 to 9 is an older mobile, which the box asks to be typed in
// today's form).
QStringList customers(const QString& file) {
    sqlite3* db = nullptr;
    QStringList numbers;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return numbers;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "select TELEFONE from cliente where length(TELEFONE) = 8 "
                       "and substr(TELEFONE, 1, 1) between '2' and '5'",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) numbers << QString::number(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return numbers;
}

// Runs the event loop until done() or the deadline; false on the deadline.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    QTimer wake;  // the loop wakes at least this often to look at the deadline
    wake.start(20);
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

QtMessageHandler previousHandler = nullptr;

// The offscreen platform says this at every layout change of the call area.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("propagateSizeHints"))) return;
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

double percentile(QVector<double> ms, double p) {
    std::sort(ms.begin(), ms.end());
    return ms.isEmpty() ? 0 : ms[std::min<qsizetype>(ms.size() - 1, qsizetype(p * double(ms.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (argc < 2 || !QFile::exists(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: bench_ring DATABASE [calls] [user] [password]\n");
        return 2;
    }
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int calls = argc > 2 ? std::atoi(argv[2]) : 500;
    const QString user = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("ADMIN");
    const QString password = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("admin123");
    const QStringList numbers = customers(file);
    if (numbers.isEmpty()) {
        std::fprintf(stderr, "no customers with 8-digit numbers in %s\n", argv[1]);
        return 2;
    }

    testsupport::FakeExchange exchange;
    QTemporaryDir dir;
    const QString ini = dir.filePath("mototaxi.ini");
    {
        QFile f(ini);
        f.open(QIODevice::WriteOnly | QIODevice::Text);
        f.write(QStringLiteral("[MSSQLConnection]\nDriverName=SQLite\nDataBase=%1\n\n[CallerID]\nSource=AMI\n"
                               "HostName=127.0.0.1\nPort=%2\nUser_Name=mototaxi\nSecret=s3gr3d0\n"
                               "Channel=PJSIP/tronco-\nAreaCode=71\n")
                    .arg(file)
                    .arg(exchange.port())
                    .toUtf8());
    }

    ui::ScriptedMessages quiet;  // the welcome box
    DataModules modules(ini);
    Login login(user, password);
    ui::setModalRunner(&login);
    TfrmPrincipal principal;
    if (!principal.FormCreate()) {
        std::fprintf(stderr, "login refused: %s\n", qPrintable(quiet.texts().join(" / ")));
        return 1;
    }
    principal.showMaximized();
    if (!waitFor([&] { return exchange.loggedIn(); }, 5000)) {
        std::fprintf(stderr, "the window's caller ID did not log in to the fake exchange\n");
        return 1;
    }

    auto* telephone = principal.findChild<QLineEdit*>("edtTelefone");
    auto* panel = principal.findChild<QWidget*>("pnPedido");
    auto* clear = principal.findChild<QPushButton*>("BitBtn4");
    QRandomGenerator random(20090302);
    const int warmUp = 20;
    QVector<double> ms;
    for (int i = 0; i < warmUp + calls; ++i) {
        clear->click();  // "&Limpar": between calls again
        const QString number = numbers[random.bounded(int(numbers.size()))];
        const QString id = QStringLiteral("1700000000.%1").arg(i);
        // As trunks present it: with the country and area code, or the trunk's 0 and area code.
        const QString presented = (i % 2 ? QStringLiteral("+5571") : QStringLiteral("071")) + number;
        QElapsedTimer t;
        t.start();
        exchange.ring(id, presented);
        const bool filled = waitFor([&] { return telephone->text() == number && panel->isVisible(); }, 5000);
        const double elapsed = t.nsecsElapsed() / 1e6;
        if (!filled) {
            std::fprintf(stderr, "call %d (%s) did not reach the boxes\n", i, qPrintable(number));
            return 1;
        }
        if (i >= warmUp) ms << elapsed;
        exchange.hangUp(id);
    }
    ui::setModalRunner(nullptr);

    std::printf("Ring event to the caller's boxes filled, main window offscreen, %d calls on %s\n", calls,
                argv[1]);
    std::printf("p50 %.2f ms   p99 %.2f ms   max %.2f ms\n", percentile(ms, 0.5), percentile(ms, 0.99),
                percentile(ms, 1.0));
    std::printf("figure ring_to_boxes_p99_ms %.2f ms\n", percentile(ms, 0.99));
    return 0;
}
