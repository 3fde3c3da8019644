#pragma once
// One engine's database for the back office's procedure tests: the embedded file or a throw-away
// PostgreSQL database, with an administrator's connection that sets rows up and reads them back,
// and a seat's (the operators' login on a server) that calls the procedures as the windows do.
#include <QHash>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <cstdio>
#include <memory>

#include "data/Connection.h"
#include "db/Catalogue.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestServer.h"

namespace contractfixture {

using Args = QHash<QString, QVariant>;  // by parameter name, lower case, '@' included

// A procedure's typical call with some of its arguments changed.
inline Args with(Args args, const Args& changes) {
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) args[it.key()] = it.value();
    return args;
}

// A call the server must refuse in these words, writing nothing.
struct Refusal {
    const char* name;
    const char* procedure;
    Args args;  // over the procedure's typical call
    const char* message;
};

// The engines a table of cases runs on: the embedded file, and PostgreSQL where a server is up.
inline QStringList engineNames() {
    QStringList names{"embedded"};
    if (testserver::available())
        names << "postgresql";
    else
        std::printf("back-office procedures: postgresql skipped (%s)\n",
                    qPrintable(testserver::unavailableReason()));
    return names;
}

class EngineSeats {
  public:
    explicit EngineSeats(const QString& engine) {
        QString adminIni, seatIni;
        if (engine == "postgresql") {
            server_ = std::make_unique<TempServerDatabase>();
            adminIni = server_->adminSettingsFile();
            seatIni = server_->settingsFile();
        } else {
            file_ = std::make_unique<TempDatabase>();
            adminIni = seatIni = file_->settingsFile();
        }
        admin_ = std::make_unique<Connection>(adminIni);
        seat_ = std::make_unique<Connection>(seatIni);
        seatIni_ = seatIni;
    }

    // Another seat's connection, as a second operator's program opens it.
    std::unique_ptr<Connection> anotherSeat() const { return std::make_unique<Connection>(seatIni_); }
    Connection& admin() { return *admin_; }

    db::ResultSet sql(const QString& text, const QVector<QVariant>& values = {}) {
        return admin_->run(text, values);
    }

    // The procedure called by its catalogue parameters, in their order; a parameter not given is null.
    db::ResultSet call(const QString& procedure, const Args& given) {
        const db::ServerObject* o = db::findServerObject(procedure);
        QStringList marks;
        QVector<QVariant> values;
        for (const db::CatalogueParam& p : o->params) {
            marks << ":" + p.name.mid(1);
            values << given.value(p.name.toLower());
        }
        return seat_->run("exec " + o->name + " " + marks.join(","), values);
    }

  protected:
    std::unique_ptr<TempDatabase> file_;
    std::unique_ptr<TempServerDatabase> server_;
    std::unique_ptr<Connection> admin_, seat_;
    QString seatIni_;
};

// The rows of a table of refusals: one per engine and refusal, columns "engine" and "refusal"
// (the refusal's index).
inline void refusalRows(const QVector<Refusal>& refusals) {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("refusal");
    for (const QString& e : engineNames())
        for (int i = 0; i < refusals.size(); ++i) QTest::newRow(qPrintable(e + ": " + refusals[i].name)) << e << i;
}

// The call is refused in the refusal's words, and what state() reads is as it was.
template <class Call, class State>
void expectRefused(const Refusal& r, Call call, State state) {
    const auto before = state();
    try {
        call();
        QFAIL("accepted");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(QString::fromUtf8(r.message)), qPrintable(e.message()));
    }
    QCOMPARE(state(), before);
}

}  // namespace contractfixture
