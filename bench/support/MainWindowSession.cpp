#include "bench/support/MainWindowSession.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/ufrmPrincipal.h"
#include "bench/support/Bench.h"
#include "data/SessionUser.h"
#include "data/modules/DataModules.h"

namespace bench {

int LoginRunner::run(QDialog& window) {
    opened << QString::fromLatin1(window.metaObject()->className());
    if (opened.last() != QLatin1String("Tfrmlog")) return QDialog::Rejected;
    window.findChild<QLineEdit*>(QStringLiteral("edtusuario"))->setText(user_);
    window.findChild<QLineEdit*>(QStringLiteral("edtsenha"))->setText(password_);
    window.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    return window.result();
}

MainWindowSession::MainWindowSession(const QString& database, const QString& user, const QString& password)
    : login_(user, password) {
    const bool server = database.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive);
    modules_ = std::make_unique<DataModules>(server ? database : settingsFor(database, dir_));
    ui::setModalRunner(&login_);
    window_ = std::make_unique<TfrmPrincipal>();
    if (!window_->FormCreate()) {
        std::fprintf(stderr, "login refused: %s\n",
                     qPrintable(messages_.texts().join(QStringLiteral(" / "))));
        std::exit(1);
    }
    // The one-second refresh of the radio list is not a keystroke's work.
    window_->timer->stop();
    window_->showMaximized();
    settle();
    messages_.clear();
}

MainWindowSession::~MainWindowSession() {
    window_.reset();
    ui::setModalRunner(nullptr);
    setSessionUser({});
}

QLineEdit* MainWindowSession::box(const char* name) const {
    auto* found = window_->findChild<QLineEdit*>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "no box %s in the main window\n", name);
        std::exit(1);
    }
    return found;
}

void MainWindowSession::type(QWidget* box, QChar key) {
    sendKey(box, key);
    settle();
}

void MainWindowSession::sendKey(QWidget* box, QChar key) {
    if (key.unicode() < 0x80) {
        QTest::keyClick(box, key.toLatin1());
    } else {  // accented letters come as text, as the keyboard layout sends them
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(key), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(key), Qt::NoModifier);
    }
}

void MainWindowSession::settle() {
    QApplication::processEvents();
    // Objects released with deleteLater (the main window's layout animations) go here, as
    // they do when control returns to the program's event loop: kept, they would pile up and
    // make every later processEvents walk them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace bench
