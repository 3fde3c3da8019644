// Times the start of the program as the operator sees it, in a fresh process each time: from
// the moment the process is spawned to the login window painted, and from the accepted login
// to the main window painted and ready for the first digit (pick lists filled). The login is
// typed and "&Ok" pressed as a person does it, the welcome box shown as the program shows it and
// answered with Enter once painted: from "&Ok" to the welcome box painted, and from Enter on it to
// the main window ready, each also as the process's processor time. The child is this executable
// running the program's own start-up (runProgram) with a login typed for it.
// Then the password check alone, in this process: its cost and the memory it leaves behind.
// Usage: bench_startup DATABASE [runs] [user] [password]
// Goals: start to login under 150 ms; "&Ok" to the welcome box under 120 ms and its answer to
// the main window ready under 30 ms, at 50,000 streets.
// A database: mototaxi-admin demo F --streets 50000
#include "app/Startup.h"

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "app/ufrmPrincipal.h"
#include "bench/support/Bench.h"
#include "data/DataSet.h"
#include "data/Passwords.h"
#include "data/modules/DataModules.h"
#include "data/modules/UDMBUSCA.h"
#include "ui/Messages.h"
#include "ui/ShowModalForm.h"

extern char** environ;

namespace {

qint64 monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// ---------------------------------------------------------------- the child: one start

// Notes the first paint of a window and the end of the event processing that painted it.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(std::function<bool(QWidget*)> which) : which_(std::move(which)) {
        qApp->installEventFilter(this);
    }
    bool painted() const { return painted_; }
    std::function<void()> then;
    qint64* shownAt = nullptr;  // when given, the moment of the first paint and its processor time
    qint64* shownCpuAt = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            which_(static_cast<QWidget*>(watched)->window())) {
            painted_ = true;
            if (shownAt) *shownAt = monotonicNs();
            if (shownCpuAt) *shownCpuAt = bench::WallAndCpu::processCpuNow();
            if (then) QTimer::singleShot(0, qApp, then);  // after the rest of this repaint
        }
        return false;
    }

  private:
    std::function<bool(QWidget*)> which_;
    bool painted_ = false;
};

// Shows the login as exec() would, waits for it to be painted, then types the login and presses
// "&Ok".
class TimedLogin : public ui::ModalRunner {
  public:
    TimedLogin(qint64 start, QString user, QString password)
        : start_(start), user_(std::move(user)), password_(std::move(password)) {}
    int run(QDialog& login) override {
        FirstPaint shown([&login](QWidget* w) { return w == &login; });
        login.show();
        while (!shown.painted()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        loginShown = monotonicNs() - start_;
        login.findChild<QLineEdit*>(QStringLiteral("edtusuario"))->setText(user_);
        login.findChild<QLineEdit*>(QStringLiteral("edtsenha"))->setText(password_);
        okPressed = monotonicNs();
        okPressedCpu = bench::WallAndCpu::processCpuNow();
        // The check, the welcome box answered, then accept().
        QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
        accepted = monotonicNs();
        okClick = accepted - okPressed;
        return login.result();
    }
    qint64 loginShown = 0, accepted = 0, okClick = 0, okPressed = 0, okPressedCpu = 0;

  private:
    qint64 start_;
    QString user_, password_;
};

// The box the program shows (the welcome) noted when painted, then answered with Enter.
class AnsweredBox {
  public:
    AnsweredBox()
        : painted_([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }) {
        painted_.then = [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            text = box->text();
            answered = monotonicNs();
            answeredCpu = bench::WallAndCpu::processCpuNow();
            QTest::keyClick(box, Qt::Key_Return);
        };
        painted_.shownAt = &shown;
        painted_.shownCpuAt = &shownCpu;
    }
    qint64 shown = 0, shownCpu = 0, answered = 0, answeredCpu = 0;
    QString text;

  private:
    FirstPaint painted_;
};

int child(int argc, char** argv) {
    // argv: --child START_NS SETTINGS USER PASSWORD
    const qint64 start = std::atoll(argv[2]);
    const qint64 mainEntered = monotonicNs() - start;
    MotoTaxiApplication app(argc, argv);
    AnsweredBox welcome;  // "Seja bem vindo", answered once painted
    TimedLogin login(start, QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]));
    ui::setModalRunner(&login);
    FirstPaint ready([](QWidget* w) { return qobject_cast<TfrmPrincipal*>(w) != nullptr; });
    qint64 readyAt = 0, readyCpu = 0;
    ready.then = [&readyAt, &readyCpu] {
        readyAt = monotonicNs();
        readyCpu = bench::WallAndCpu::processCpuNow();
        QApplication::quit();
    };
    runProgram(QString::fromLocal8Bit(argv[3]));
    if (readyAt == 0 || welcome.shown == 0) {
        std::fprintf(stderr, "the main window did not open: %s\n", qPrintable(welcome.text));
        return 1;
    }
    std::printf("%lld %lld %lld %lld %lld %lld %lld %lld\n", static_cast<long long>(mainEntered),
                static_cast<long long>(login.loginShown), static_cast<long long>(login.okClick),
                static_cast<long long>(readyAt - login.accepted),
                static_cast<long long>(welcome.shown - login.okPressed),
                static_cast<long long>(welcome.shownCpu - login.okPressedCpu),
                static_cast<long long>(readyAt - welcome.answered),
                static_cast<long long>(readyCpu - welcome.answeredCpu));
    return 0;
}

// ---------------------------------------------------------------- the parent

struct Start {
    double toMain = 0, toLogin = 0, okClick = 0, loginToReady = 0;
    double okToWelcome = 0, okToWelcomeCpu = 0, welcomeToReady = 0, welcomeToReadyCpu = 0;
};

bool spawnOnce(const char* self, const QString& settings, const QString& user, const QString& password,
               Start* out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const QByteArray s = settings.toLocal8Bit(), u = user.toLocal8Bit(), p = password.toLocal8Bit();
    const qint64 start = monotonicNs();
    const QByteArray startText = QByteArray::number(start);
    char* args[] = {const_cast<char*>(self),
                    const_cast<char*>("--child"),
                    const_cast<char*>(startText.constData()),
                    const_cast<char*>(s.constData()),
                    const_cast<char*>(u.constData()),
                    const_cast<char*>(p.constData()),
                    nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return false;
    }
    QByteArray output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const QList<QByteArray> v = output.trimmed().split(' ');
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || v.size() != 8) return false;
    *out = {v[0].toLongLong() / 1e6, v[1].toLongLong() / 1e6, v[2].toLongLong() / 1e6,
            v[3].toLongLong() / 1e6, v[4].toLongLong() / 1e6, v[5].toLongLong() / 1e6,
            v[6].toLongLong() / 1e6, v[7].toLongLong() / 1e6};
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void startUps(const char* self, const QString& settings, const QString& user, const QString& password,
              int runs) {
    std::vector<double> toMain, toLogin, okClick, ready, toWelcome, toWelcomeCpu, welcomeToReady,
        welcomeToReadyCpu;
    for (int run = 0; run <= runs; ++run) {
        Start s;
        if (!spawnOnce(self, settings, user, password, &s)) {
            std::fprintf(stderr, "the program did not start and log in as %s\n", qPrintable(user));
            std::exit(1);
        }
        if (run == 0) continue;  // the first start reads the files into the page cache
        toMain.push_back(s.toMain);
        toLogin.push_back(s.toLogin);
        okClick.push_back(s.okClick);
        ready.push_back(s.loginToReady);
        toWelcome.push_back(s.okToWelcome);
        toWelcomeCpu.push_back(s.okToWelcomeCpu);
        welcomeToReady.push_back(s.welcomeToReady);
        welcomeToReadyCpu.push_back(s.welcomeToReadyCpu);
    }
    auto row = [](const char* what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        std::printf("%-44s best %7.1f ms   median %7.1f ms   worst %7.1f ms\n", what, v.front(), median(v),
                    v.back());
    };
    std::printf("Program start in a new process, %d runs\n", runs);
    row("process spawned to main()", toMain);
    row("process spawned to the login window painted", toLogin);
    row("\"&Ok\" pressed to the welcome box painted", toWelcome);
    row("  its processor time", toWelcomeCpu);
    row("\"&Ok\" pressed to the login accepted", okClick);
    row("welcome answered to the main window painted", welcomeToReady);
    row("  its processor time", welcomeToReadyCpu);
    row("login accepted to the main window painted", ready);
    bench::figure("start_to_login_ms", median(toLogin), "ms");
    bench::figure("login_to_ready_ms", median(ready), "ms");
    bench::figureWithCpu("ok_to_welcome", median(toWelcome), median(toWelcomeCpu));
    bench::figureWithCpu("welcome_to_ready", median(welcomeToReady), median(welcomeToReadyCpu));
}

void passwordCheck(const QString& settings, const QString& user, const QString& password) {
    DataModules modules(settings);
    CommandDataSet& operators = *TDMBUSCA::get().cdsVerificaUsuario;
    operators.setParam(0, upperAsciiLetters(user));
    operators.open();
    const QString stored = operators.text(QStringLiteral("senha"));
    const QString typed = upperAsciiLetters(password);
    std::vector<double> ms;
    qint64 before = 0, after = 0, peakGrowth = 0;
    for (int i = 0; i < bench::repetitions(7, 2); ++i) {
        before = bench::residentKiB();
        QElapsedTimer t;
        t.start();
        if (!verifyPassword(stored, typed)) {
            std::fprintf(stderr, "the password of %s does not match\n", qPrintable(user));
            std::exit(1);
        }
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        after = bench::residentKiB();
        peakGrowth = std::max(peakGrowth, after - before);
    }
    std::printf("\nPassword check (Argon2id, as stored for %s)\n", qPrintable(user));
    std::printf("%-44s median %7.1f ms\n", "verifyPassword", median(ms));
    std::printf("%-44s %7lld KiB (largest growth of one check)\n", "resident memory kept after a check",
                static_cast<long long>(peakGrowth));
    bench::figure("password_check_ms", median(ms), "ms");
    bench::figure("password_rss_kept_kib", double(peakGrowth), "KiB");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 6 && std::strcmp(argv[1], "--child") == 0) return child(argc, argv);
    bench::useOperatorScreen();
    setUpProcess();  // as the program does at start
    QApplication app(argc, argv);
    const QString database = bench::databaseArgument(argc, argv, "DATABASE [runs] [user] [password]");
    const QString user = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("ADMIN");
    const QString password = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("admin123");
    QTemporaryDir dir;
    const QString settings = bench::settingsFor(database, dir);
    const QByteArray self = QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    const int runs = argc > 2 ? std::atoi(argv[2]) : bench::repetitions(11, 3);
    startUps(self.constData(), settings, user, password, runs);
    passwordCheck(settings, user, password);
    return 0;
}
