// The rides booked ahead held to one behaviour on every engine the suite runs: a repetition books
// the same days everywhere (none on a weekend for weekdays), each refusal in the same words with
// nothing written, a ride dispatched once however many seats try, and the listing's states.
// SQL Server's scripts are held to the catalogue by test_tsql_scripts.cpp.
#include <QTest>
#include <atomic>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>

#include "data/Connection.h"
#include "data/Errors.h"
#include "db/BookingDays.h"
#include "tests/contract/EngineSeats.h"
#include "tests/support/TestRegistry.h"

namespace {

using namespace contractfixture;

// The telephone doubles as the customer's key. The fixture registers this number alone, so the
// refusal table can use 32000000 as a caller nobody registered.
constexpr int kCustomer = 32345678;

// Dates travel as year, day, month: 5 January 2029 at 07:30 becomes "2029/05/01 07:30:00".
// Swapping dd and MM would still look right for days up to 12 and name another date, so each date
// sent as text goes through here.
QString ydm(const QDateTime& moment) {
    return moment.toString("yyyy/dd/MM HH:mm:ss");
}

// The first Friday at least a week ahead: the weekend after it is in the future on every engine.
QDate comingFriday() {
    // Starting seven days ahead and stepping at most six more gives a day 7 to 13 days from now.
    // Run on a Friday, the loop does not turn and the answer is that day next week.
    QDate day = QDate::currentDate().addDays(7);
    while (day.dayOfWeek() != Qt::Friday) day = day.addDays(1);
    return day;
}

// One customer in PITUBA on RUA DAS FLORES, the route PITUBA/BARRA at 8 by day and 10 by night.
class Agenda : public EngineSeats {
  public:
    // The base class has already opened the administrator's and the seat's connections when this
    // body runs, so the rows go in through sql() and the procedures later find them through
    // call().
    explicit Agenda(const QString& engine) : EngineSeats(engine), engine_(engine) {
        // Rows that others name come first: the city and neighbourhoods before the street, the
        // fare category before the route. The keys are written out here because booking() and
        // order() repeat them as plain numbers (street 2, route 2, destination 2).
        for (const char* text :
             {"insert into usuario (usuario, senha, acesso) values ('OPERADOR', 'x', '1')",
              "insert into cidade (id_cidade, cidade, Uf) values (1, 'SALVADOR', 'BA')",
              "insert into bairro (ID_BAIRRO, BAIRRO, PONTO) values (1, 'PITUBA', 'P1')",
              "insert into bairro (ID_BAIRRO, BAIRRO, PONTO) values (2, 'BARRA', 'P2')",
              "insert into categoria_telefone (id_categoria, categoria_telefone) values (1, 'RESIDENCIAL')",
              "insert into logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, id_cidade) "
              "values (2, 'RUA', 'RUA DAS FLORES', 1, 1)",
              "insert into categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao) "
              "values (1, 8, 10, 'CATEGORIA 1')",
              "insert into trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, id_bairro_origem, "
              "id_bairro_destino) values (2, 'PITUBA/BARRA', 1, 1, 2)"})
            sql(QString::fromUtf8(text));
        // The insert leaves the user's number to the database, so it is read back by name. The
        // customer's row below needs it, and so do the arguments booking() and order() build
        // later.
        user = sql("select id_usuario from usuario where usuario = 'OPERADOR'").rows[0][0].toInt();
        sql("insert into cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, ID_BAIRRO, ID_CIDADE, UF, "
            "ID_CATEGORIA, ID_USUARIO) values (:t, 'MARIA DA SILVA', 2, '120', 1, 1, 'BA', 1, :u)",
            {kCustomer, user});
    }

    // A valid single booking that the tests alter through with(). It leaves out @aagenda, @adias
    // and @aate, which call() therefore sends as null; a test that changes an existing ride adds
    // @aagenda, and one that repeats adds the other two.
    Args booking(const QDateTime& when) const {
        return {{"@adata", ydm(when)},      {"@arepeticao", 0},  {"@atelefone", kCustomer},
                {"@asolicitante", "MARIA"}, {"@alogradouro", 2}, {"@anumero", "120"},
                {"@adestino", 2},           {"@atrajeto", 2},    {"@avalor", 8},
                {"@aobs", "LEVAR TROCO"},   {"@ausuario", user}};
    }
    // The arguments that turn a booked ride into an order, valid for the fixture's rows. Only the
    // ride's number varies; order(0) serves as a base whose @aagenda is then replaced.
    Args order(int ride) const {
        return {{"@aagenda", ride},  {"@atelefone", kCustomer}, {"@asolicitante", "MARIA"},
                {"@alogradouro", 2}, {"@anumero", "120"},       {"@abairro", 1},
                {"@adestino", 2},    {"@atrajeto", 2},          {"@avalor", 8},
                {"@amotoqueiro", 7}, {"@acategoria", 1},        {"@ausuario", user}};
    }
    // Exactly one of the two databases exists, depending on the engine given to the constructor.
    // On the server this is the seat's settings file, not the administrator's, so further
    // connections have the operators' login.
    QString seatSettings() const { return file_ ? file_->settingsFile() : server_->settingsFile(); }
    // The statement and values of a call, as a seat sends them.
    static std::pair<QString, QVector<QVariant>> statement(const QString& procedure, const Args& given) {
        // The entry found here gives the official name and the parameter order, so the procedure
        // has to be one the catalogue holds. The text is built as in EngineSeats::call but
        // returned instead of run, which lets any connection, including one in another thread,
        // send it.
        const db::ServerObject* o = db::findServerObject(procedure);
        QStringList marks;
        QVector<QVariant> values;
        for (const db::CatalogueParam& p : o->params) {
            // The leading '@' gives way to ':', so "@aagenda" becomes the mark ":aagenda".
            marks << ":" + p.name.mid(1);
            // Values are pushed in the same loop as the marks, which keeps the two lists in step.
            // An argument missing from the map yields an invalid QVariant, sent as null; the
            // lookup is in lower case because that is how Args keys are written.
            values << given.value(p.name.toLower());
        }
        return {"exec " + o->name + " " + marks.join(","), values};
    }
    // A second seat on the same database, as another PC of the switchboard.
    db::ResultSet callFromOtherSeat(const QString& procedure, const Args& given) {
        // Opened at the first call and kept, so later calls come from the same second seat.
        if (!other_) other_ = std::make_unique<Connection>(seatSettings());
        const auto [text, values] = statement(procedure, given);
        return other_->run(text, values);
    }
    // Each ride becomes one line of text holding its date, then " cancelada" if cancelled and "
    // pedido" if an order is linked. Comparing two such lists shows at once a ride added, moved,
    // cancelled or dispatched; sorting by date keeps the comparison independent of the order in
    // which an engine returns rows.
    QStringList rides() {
        QStringList out;
        for (const auto& row :
             sql("select dt_corrida, fl_cancelada, id_pedido from agenda_corrida order by dt_corrida").rows)
            out << row[0].toDateTime().toString("ddd dd/MM HH:mm") + (row[1].toBool() ? " cancelada" : "") +
                       (row[2].isNull() ? "" : " pedido");
        return out;
    }
    // Counts the whole table. The fixture itself inserts no order, so whatever is counted was
    // written by a dispatch in the running test.
    int orders() { return sql("select count(*) from pedido").rows[0][0].toInt(); }
    // Gives the message as a value so that a test can look for its words. A call that goes through
    // yields "accepted", which contains none of the expected messages, so the check fails and
    // prints that word. Exceptions other than DatabaseError pass on to the caller.
    QString refusal(const QString& procedure, const Args& args) {
        try {
            call(procedure, args);
        } catch (const DatabaseError& e) {
            return e.message();
        }
        return "accepted";
    }

    // Filled by the constructor once the operator's row exists; booking() and order() read it, so
    // they are meaningful only on a finished object.
    int user = 0;

  private:
    QString engine_;
    // Null until callFromOtherSeat() is first used. As a member of the derived class it is
    // destroyed before the base's members, so this connection closes before the temporary database
    // goes away.
    std::unique_ptr<Connection> other_;
};

// Writes days in the format rides() uses for a ride neither cancelled nor dispatched, so the two
// lists compare directly. The formats have to change together, and the days must come in ascending
// order.
QStringList expectedRides(const QVector<QDate>& days, const QTime& time) {
    QStringList out;
    for (const QDate& d : days) out << QDateTime(d, time).toString("ddd dd/MM HH:mm");
    return out;
}

}  // namespace

// Except for the calendar rule, which needs no database, each test builds its own Agenda from the
// engine named in its data row. No ride or order passes from one row to the next, which is why
// many queries here read a table without a condition.
class AgendaProceduresTest : public QObject {
    Q_OBJECT

  private slots:
    // The plain rule each engine follows, by the calendar: 5 January 2029 is a Friday.
    void bookingDaysFollowTheWeek_data() {
        QTest::addColumn<int>("repetition");
        // A bit for each weekday, Monday being 1 and doubling up to Sunday at 64. It counts only
        // for repetition 3; the other rows leave it at 0.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("days");  // day of the month, from Friday the 5th to Wednesday the 10th
        // A ride booked once keeps its first day alone, although the call below still passes the
        // 10th as the last day.
        QTest::newRow("once") << 0 << 0 << "5";
        QTest::newRow("every day") << 1 << 0 << "5 6 7 8 9 10";
        QTest::newRow("weekdays skip the weekend") << 2 << 0 << "5 8 9 10";
        // 32 is Saturday and 1 is Monday, so from Friday the 5th the rule gives the 6th and the
        // 8th. The first day is itself skipped because Friday is not among those chosen.
        QTest::newRow("Saturday and Monday") << 3 << (32 | 1) << "6 8";
        // With no bit set the rule simply returns no days. The booking procedure answers the same
        // input with a refusal, which the table of refusals covers.
        QTest::newRow("chosen days with none chosen") << 3 << 0 << "";
    }
    void bookingDaysFollowTheWeek() {
        QFETCH(int, repetition);
        QFETCH(int, chosen);
        QFETCH(QString, days);
        QStringList got;
        for (const QDate& d :
             db::bookingDays(QDate(2029, 1, 5), db::Repetition(repetition), chosen, QDate(2029, 1, 10)))
            got << QString::number(d.day());
        QCOMPARE(got.join(' '), days);
    }

    // The servers book the same days: a weekday repetition from a Friday has no ride on the
    // weekend, and every ride of it is one row of the same repetition.
    void repetitionsBookTheSameDays_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("repetition");
        QTest::addColumn<int>("chosen");
        for (const QString& e : engineNames()) {
            QTest::newRow(qPrintable(e + ": weekdays")) << e << 2 << 0;
            QTest::newRow(qPrintable(e + ": every day")) << e << 1 << 0;
            // 64 is Sunday and 2 is Tuesday: starting from a Friday, these are two and four days
            // later. The repetition therefore begins on a day other than the one sent in @adata.
            QTest::newRow(qPrintable(e + ": Sunday and Tuesday")) << e << 3 << (64 | 2);
        }
    }
    void repetitionsBookTheSameDays() {
        QFETCH(QString, engine);
        QFETCH(int, repetition);
        QFETCH(int, chosen);
        Agenda s(engine);
        const QDate friday = comingFriday();
        const QTime at(7, 30);
        // Friday plus five is the Wednesday after. Weekdays then give four rides (Friday, Monday,
        // Tuesday, Wednesday), every day gives six, and Sunday with Tuesday gives two.
        const QDate until = friday.addDays(5);
        // The last day is sent as midnight, since an invalid QTime beside a valid date counts as
        // 00:00, while the rides are at 07:30. The Wednesday ride is still expected, so the
        // procedure has to treat the limit as a whole day, not as a moment.
        const db::ResultSet booked =
            s.call("proc_cad_agenda",
                   with(s.booking(QDateTime(friday, at)), {{"@arepeticao", repetition},
                                                           {"@adias", chosen},
                                                           {"@aate", ydm(QDateTime(until, QTime()))}}));
        const QVector<QDate> days = db::bookingDays(friday, db::Repetition(repetition), chosen, until);
        QCOMPARE(s.rides(), expectedRides(days, at));
        // The procedure answers with one row: the number of the first ride, then how many rides
        // were booked.
        QCOMPARE(booked.rows[0][1].toInt(), days.size());
        // One distinct id_serie over all rows means the rides form a single repetition, which
        // cancelling "this and the following" depends on.
        QCOMPARE(s.sql("select count(distinct id_serie) from agenda_corrida").rows[0][0].toInt(), 1);
        // The number handed back has to be the smallest one written, that of the first ride; other
        // tests use it to dispatch or cancel.
        QCOMPARE(s.sql("select min(id_agenda) from agenda_corrida").rows[0][0].toInt(),
                 booked.rows[0][0].toInt());
        // Checks the stored dates directly, without relying on db::bookingDays(). Qt numbers
        // Monday 1 and Saturday 6, so anything below Saturday is a weekday.
        if (repetition == 2)  // weekdays: no ride on the Saturday or the Sunday after the Friday
            for (const auto& row : s.sql("select dt_corrida from agenda_corrida").rows)
                QVERIFY2(row[0].toDateTime().date().dayOfWeek() < Qt::Saturday,
                         qPrintable(row[0].toString()));
    }

    void refusalsInTheSameWordsWriteNothing_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("procedure");
        // Holds just the arguments that differ from the procedure's typical call; the test lays
        // them over it.
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<QString>("message");
        // The same moment as the typical booking in the test below, so limits can be counted from
        // it: one day earlier lies before the first ride, and 366 days later is past the year
        // allowed.
        const QDateTime tomorrow(QDate::currentDate().addDays(1), QTime(10, 0));
        const QDate friday = comingFriday();
        // Each case spoils one condition and leaves the rest valid, so the message can be traced
        // to it. In the Saturday case the period runs from Friday plus 3, a Monday, to Friday plus
        // 7, the next Friday: no Saturday falls inside, though the mask and the limit are each
        // acceptable.
        const QVector<std::tuple<const char*, const char*, QVariantMap, const char*>> cases = {
            {"no date",
             "proc_cad_agenda",
             {{"@adata", QVariant()}},
             "Informe a data e a hora da corrida agendada !"},
            {"a moment passed",
             "proc_cad_agenda",
             {{"@adata", ydm(QDateTime::currentDateTime().addSecs(-3600))}},
             "A data e a hora da corrida agendada já passaram !"},
            {"a caller not registered",
             "proc_cad_agenda",
             {{"@atelefone", 32000000}},
             "Cliente não cadastrado !"},
            {"a repetition with no last day",
             "proc_cad_agenda",
             {{"@arepeticao", 1}},
             "Informe até que dia a corrida se repete !"},
            {"a last day before the first",
             "proc_cad_agenda",
             {{"@arepeticao", 1}, {"@aate", ydm(tomorrow.addDays(-1))}},
             "Informe até que dia a corrida se repete !"},
            {"longer than a year",
             "proc_cad_agenda",
             {{"@arepeticao", 2}, {"@aate", ydm(tomorrow.addDays(366))}},
             "Uma corrida se repete por no máximo um ano !"},
            {"chosen days, none chosen",
             "proc_cad_agenda",
             {{"@arepeticao", 3}, {"@adias", 0}, {"@aate", ydm(tomorrow.addDays(7))}},
             "Escolha os dias da semana em que a corrida se repete !"},
            {"Saturdays from Monday to Friday",
             "proc_cad_agenda",
             {{"@adata", ydm(QDateTime(friday.addDays(3), QTime(8, 0)))},
              {"@arepeticao", 3},
              {"@adias", 32},
              {"@aate", ydm(QDateTime(friday.addDays(7), QTime()))}},
             "Nenhum dia do período escolhido cai na repetição !"},
            {"an unknown ride changed",
             "proc_cad_agenda",
             {{"@aagenda", 999}},
             "Corrida agendada não encontrada !"},
            {"an unknown ride cancelled",
             "proc_cancela_agenda",
             {{"@aagenda", 999}},
             "Corrida agendada não encontrada !"},
            {"an unknown ride dispatched",
             "proc_despacha_agenda",
             {{"@aagenda", 999}},
             "Corrida agendada não encontrada !"},
        };
        for (const QString& e : engineNames())
            for (const auto& [name, procedure, changes, message] : cases)
                QTest::newRow(qPrintable(e + ": " + name))
                    << e << procedure << changes << QString::fromUtf8(message);
    }
    void refusalsInTheSameWordsWriteNothing() {
        QFETCH(QString, engine);
        QFETCH(QString, procedure);
        QFETCH(QVariantMap, changes);
        QFETCH(QString, message);
        Agenda s(engine);
        // One ride is booked beforehand so that the list compared afterwards is not empty; a
        // refused call that altered or removed an existing ride would show as well as one that
        // added a ride.
        s.call("proc_cad_agenda", s.booking(QDateTime(QDate::currentDate().addDays(2), QTime(9, 0))));
        const QStringList before = s.rides();
        // The base depends on the procedure: a valid booking for tomorrow, a full order, or for a
        // cancellation just the operator, its ride number coming from the changes.
        Args args = procedure == "proc_cad_agenda"
                        ? s.booking(QDateTime(QDate::currentDate().addDays(1), QTime(10, 0)))
                    : procedure == "proc_despacha_agenda" ? s.order(0)
                                                          : Args{{"@ausuario", s.user}};
        // The changes win over the base. An invalid QVariant replaces the value too, which is how
        // the "no date" case ends up sending null.
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) args[it.key()] = it.value();
        const QString said = s.refusal(procedure, args);
        // Looks for the words inside the message, so an engine may put its own text around them.
        QVERIFY2(said.contains(message), qPrintable(said));
        QCOMPARE(s.rides(), before);
        QCOMPARE(s.orders(), 0);
    }

    // Two seats take the same ride: the first writes its order, linked to the ride; the second is
    // refused and writes nothing, the caller's count going up once.
    void aRideIsDispatchedOnce_data() {
        QTest::addColumn<QString>("engine");
        for (const QString& e : engineNames()) QTest::newRow(qPrintable(e)) << e;
    }
    void aRideIsDispatchedOnce() {
        QFETCH(QString, engine);
        Agenda s(engine);
        const QDateTime when(QDate::currentDate().addDays(1), QTime(10, 0));
        const int ride = s.call("proc_cad_agenda", s.booking(when)).rows[0][0].toInt();
        // The answer's first column is the number of the new order, compared below with the one
        // stored on the ride.
        const int order = s.call("proc_despacha_agenda", s.order(ride)).rows[0][0].toInt();
        try {
            // Sent with the very same arguments but over a second connection, so the refusal must
            // come from the ride's state in the database and not from anything the first
            // connection remembers.
            s.callFromOtherSeat("proc_despacha_agenda", s.order(ride));
            QFAIL("the second seat dispatched the ride again");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains(QString::fromUtf8("A corrida agendada já foi despachada !")),
                     qPrintable(e.message()));
        }
        QCOMPARE(s.orders(), 1);
        QCOMPARE(
            s.sql("select id_pedido from agenda_corrida where id_agenda = :a", {ride}).rows[0][0].toInt(),
            order);
        // Reads back what the dispatch copied from order(): the route of each value from parameter
        // to column is what is tested. The trailing blanks of the name are cut so that a padded
        // column compares equal.
        const db::ResultSet written =
            s.sql("select telefone, rtrim(solicitante), ID_MOTOQUEIRO, id_destino, ID_USUARIO from pedido");
        QCOMPARE(written.rows[0][0].toInt(), kCustomer);
        QCOMPARE(written.rows[0][1].toString(), QString("MARIA"));
        // The number order() sends in @amotoqueiro. Agenda inserts no courier, so this also shows
        // that the number is stored as given.
        QCOMPARE(written.rows[0][2].toInt(), 7);
        QCOMPARE(written.rows[0][3].toInt(), 2);
        QCOMPARE(written.rows[0][4].toInt(), s.user);
        QCOMPARE(s.sql("select chamadas from tb_chamadas_telefone where telefone = :t", {kCustomer})
                     .rows[0][0]
                     .toInt(),
                 1);
        // Dispatched, it can be neither changed nor cancelled.
        QVERIFY(s.refusal("proc_cad_agenda", with(s.booking(when), {{"@aagenda", ride}}))
                    .contains(QString::fromUtf8("A corrida agendada já foi despachada !")));
        QVERIFY(s.refusal("proc_cancela_agenda", {{"@aagenda", ride}, {"@ausuario", s.user}})
                    .contains(QString::fromUtf8("A corrida agendada já foi despachada !")));
    }

    // Seats pressing "&Registra" on the same ride at the same moment, each on its own connection:
    // one order per ride, every other seat refused in the server's words (never a lock's).
    void seatsAtOnceDispatchARideOnce_data() {
        QTest::addColumn<QString>("engine");
        for (const QString& e : engineNames()) QTest::newRow(qPrintable(e)) << e;
    }
    void seatsAtOnceDispatchARideOnce() {
        QFETCH(QString, engine);
        Agenda s(engine);
        // Four seats and five rides make twenty attempts, of which five must succeed and fifteen
        // be refused.
        constexpr int kSeats = 4, kRides = 5;
        const QDateTime first(QDate::currentDate().addDays(1), QTime(10, 0));
        QVector<int> rides;
        for (int k = 0; k < kRides; ++k)
            rides << s.call("proc_cad_agenda", s.booking(first.addSecs(60 * k))).rows[0][0].toInt();
        // Shared by the threads of all rounds. The counter is atomic and the list below is guarded
        // by the mutex; the test reads them after the threads are joined.
        std::atomic<int> dispatched{0};
        std::mutex guard;
        QStringList unexpected;
        for (const int ride : rides) {
            // Built once, outside the threads. Each lambda then takes its own copies by
            // init-capture, so no thread reads the arguments through these bindings.
            const auto [text, values] = Agenda::statement("proc_despacha_agenda", s.order(ride));
            // A latch opens once and cannot be reset, hence a new one for each ride. It is
            // released when all four seats have arrived or counted down.
            std::latch start(kSeats);
            std::vector<std::thread> seats;
            for (int i = 0; i < kSeats; ++i)
                seats.emplace_back([&, text = text, values = values] {
                    // Made inside the thread, so that no two seats share a connection and the
                    // fixture's own ones stay out of the race.
                    Connection seat(s.seatSettings());
                    try {
                        seat.run("select 1", {});  // connected before the race begins
                    } catch (const DatabaseError& e) {
                        // A seat that failed to connect still has to be counted, or the others
                        // would wait at the latch for ever and the join below would never return.
                        start.count_down();
                        const std::lock_guard<std::mutex> lock(guard);
                        unexpected << e.message();
                        return;
                    }
                    start.arrive_and_wait();
                    try {
                        seat.run(text, values);
                        // Reached only when the statement did not throw, so it counts successful
                        // dispatches and nothing else.
                        ++dispatched;
                    } catch (const DatabaseError& e) {
                        // This refusal is the expected end for three of the four seats. Any other
                        // message, such as one about a locked database, is kept and fails the
                        // test.
                        if (e.message().contains(QString::fromUtf8("A corrida agendada já foi despachada !")))
                            return;
                        const std::lock_guard<std::mutex> lock(guard);
                        unexpected << e.message();
                    }
                });
            // The threads hold references to this round's latch, so they must all finish before
            // the loop body ends and destroys it.
            for (std::thread& t : seats) t.join();
        }
        // Compared first because it prints the messages themselves, which explain a wrong count
        // better than the numbers do.
        QCOMPARE(unexpected, QStringList());
        QCOMPARE(dispatched.load(), kRides);
        QCOMPARE(s.orders(), kRides);
        // count(distinct) passes over nulls, so a ride left without an order lowers the figure
        // just as two rides sharing one order would.
        QCOMPARE(s.sql("select count(distinct id_pedido) from agenda_corrida").rows[0][0].toInt(), kRides);
    }

    // The listing tells each ride's state as of now; cancelling one with the following ones of its
    // repetition leaves those before it, and a cancelled ride is dispatched by no seat.
    void statesAndCancelling_data() {
        QTest::addColumn<QString>("engine");
        for (const QString& e : engineNames()) QTest::newRow(qPrintable(e)) << e;
    }
    void statesAndCancelling() {
        QFETCH(QString, engine);
        Agenda s(engine);
        const QDate first = QDate::currentDate().addDays(1);
        // Every day from the first to three days later makes four rides. The value kept is the
        // number of the first ride, which the update below uses to move that ride ten minutes into
        // the past.
        const int serie =
            s.call("proc_cad_agenda",
                   with(s.booking(QDateTime(first, QTime(10, 0))),
                        {{"@arepeticao", 1}, {"@aate", ydm(QDateTime(first.addDays(3), QTime()))}}))
                .rows[0][0]
                .toInt();
        // A ride whose time went by without a dispatch, as yesterday's would be.
        s.sql("update agenda_corrida set dt_corrida = :d where id_agenda = :a",
              {QDateTime::currentDateTime().addSecs(-600), serie});
        // The moved ride is still the earliest, so sorting by date keeps the rides in their booked
        // order: row 0 lost, row 1 to dispatch, rows 2 and 3 to cancel.
        const db::ResultSet ids = s.sql("select id_agenda from agenda_corrida order by dt_corrida");
        const int second = ids.rows[1][0].toInt(), third = ids.rows[2][0].toInt();
        s.call("proc_despacha_agenda", s.order(second));
        // With @aseguintes true the cancellation starts at the third ride and takes in the fourth;
        // the answer is how many were cancelled, hence 2.
        QCOMPARE(
            s.call("proc_cancela_agenda", {{"@aagenda", third}, {"@ausuario", s.user}, {"@aseguintes", true}})
                .rows[0][0]
                .toInt(),
            2);
        // The window opens a day ago and closes at the end of the day after the last ride, wide
        // enough for both the ride moved into the past and the last one.
        const db::ResultSet listed =
            s.call("prs_agenda", {{"@datainicio", ydm(QDateTime::currentDateTime().addDays(-1))},
                                  {"@datafim", ydm(QDateTime(first.addDays(4), QTime(23, 59, 59)))}});
        // State and number of following rides are joined into one text per ride, with the columns
        // found by name so their position does not matter. The count is 0 on each row: the second
        // ride is dispatched and the last two cancelled, leaving none waiting behind any of them.
        QStringList states;
        for (const auto& row : listed.rows)
            states << row[listed.columnIndex("SITUACAO")].toString() + " " +
                          row[listed.columnIndex("QT_SEGUINTES")].toString();
        QCOMPARE(states, QStringList({"PERDIDA 0", "DESPACHADA 0", "CANCELADA 0", "CANCELADA 0"}));
        // The listing shows names where the ride stores numbers, so these lines check its lookups
        // of customer, street, destination, route and operator against the fixture's rows.
        QCOMPARE(listed.rows[0][listed.columnIndex("NOME")].toString(), QString("MARIA DA SILVA"));
        QCOMPARE(listed.rows[0][listed.columnIndex("LOGRADOURO")].toString(), QString("RUA DAS FLORES"));
        QCOMPARE(listed.rows[0][listed.columnIndex("DESTINO")].toString(), QString("BARRA"));
        QCOMPARE(listed.rows[0][listed.columnIndex("TRAJETO")].toString(), QString("PITUBA/BARRA"));
        QCOMPARE(listed.rows[0][listed.columnIndex("USUARIO")].toString(), QString("OPERADOR"));
        QVERIFY(s.refusal("proc_despacha_agenda", s.order(third))
                    .contains(QString::fromUtf8("A corrida agendada está cancelada !")));
        // The one order is the second ride's; the refused dispatch of the cancelled ride added
        // none.
        QCOMPARE(s.orders(), 1);
    }
};

MOTOTAXI_TEST(AgendaProceduresTest)
#include "test_agenda_procedures.moc"
