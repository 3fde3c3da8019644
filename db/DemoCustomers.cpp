// The customers of the demonstration company and their orders: made by a helper thread while
// this one writes them, many rows per statement.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "db/DemoSeeder.h"

namespace db::demo {

// An order as it goes into pedido, its texts in UTF-8: its customer's, or its own when it has one.
struct OrderRow {
    // The ids here already count from 1, as in the database; courier 0 means that none was
    // assigned.
    int telefone, street, origin, destination, route, courier, category;
    double fare;
    qint64 user;
    // Borrowed texts: they point into callerTexts_ or at the remark literals, so those must
    // outlive the row. One left unset is an empty view.
    std::string_view requester, numero, complemento, antiga, remark;
    // Texts the row owns. A null one means that the borrowed text applies. No view into these is
    // stored in the row, so moving it between threads leaves nothing dangling.
    QByteArray ownRequester, ownNumero, moment;
};
using OrderChunk = std::vector<OrderRow>;

// Chunks of rows from the thread that makes them to the one that writes them, a few at a time.
class Handoff {
  public:
    // False when the writer gave up.
    bool give(OrderChunk chunk) {
        std::unique_lock lock(mutex_);
        // Waits for room, so a maker faster than the database cannot pile up orders without limit.
        // Cancelling also ends the wait.
        changed_.wait(lock, [this] { return cancelled_ || chunks_.size() < kRoom; });
        if (cancelled_) return false;
        chunks_.push_back(std::move(chunk));
        // Both sides wait on the same condition variable, so every waiter is woken and checks its
        // own condition again.
        changed_.notify_all();
        return true;
    }
    // Nothing once the maker is done and every chunk taken.
    std::optional<OrderChunk> take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return closed_ || !chunks_.empty(); });
        // Empty after the wait means closed. Chunks still queued when close() is called are handed
        // out first, so none is lost.
        if (chunks_.empty()) return std::nullopt;
        OrderChunk chunk = std::move(chunks_.front());
        chunks_.pop_front();
        // There is room again for a maker waiting in give().
        changed_.notify_all();
        return chunk;
    }
    // Called by the maker's side when no more chunks will come; cancel() is the writer's way to
    // stop the maker.
    void close() { set(closed_); }
    void cancel() { set(cancelled_); }

  private:
    // With chunks of 4096 rows, at most 65536 orders wait in the queue.
    static constexpr size_t kRoom = 16;
    // The flag changes under the mutex: otherwise a thread that had just tested it could go to
    // sleep after the notification and never wake.
    void set(bool& flag) {
        std::lock_guard lock(mutex_);
        flag = true;
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<OrderChunk> chunks_;
    bool closed_ = false, cancelled_ = false;
};

// The orders go in kBatch rows to a statement, which spares most of a statement's own work
// (starting, the key sequence kept in sqlite_sequence, finishing) per row.
class OrderWriter {
  public:
    explicit OrderWriter(sqlite3* db)
        : batch_(db, sql(kBatch).constData()), single_(db, sql(1).constData()) {}

    // Full batches first, then the remainder row by row: 100 rows make one batch of 64 and 36
    // single inserts. A full chunk of 4096 is exactly 64 batches.
    void write(const OrderChunk& rows) {
        size_t i = 0;
        for (; i + kBatch <= rows.size(); i += kBatch) {
            // Row r takes the 15 parameters after r * 15, so row 2 fills 31 to 45. Each one is
            // bound again every time, so no value stays from the batch before.
            for (int r = 0; r < kBatch; ++r) bind(batch_, r * kColumns, rows[i + r]);
            batch_.step();
        }
        for (; i < rows.size(); ++i) {
            bind(single_, 0, rows[i]);
            single_.step();
        }
    }

  private:
    // kColumns must match the column list and the groups of question marks in sql(). 64 rows of 15
    // make 960 parameters, under 999, SQLite's older default limit; a larger batch could pass it.
    static constexpr int kColumns = 15, kBatch = 64;
    static QByteArray sql(int rows) {
        QByteArray out =
            "INSERT INTO pedido (telefone, solicitante, id_logradouro, numero, complemento, antiga, "
            "id_bairro, id_destino, id_trajeto, VALOR, ID_MOTOQUEIRO, ID_CATEGORIA, ID_USUARIO, OBS, "
            "datacad) VALUES ";
        for (int r = 0; r < rows; ++r)
            out += r == 0 ? "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)" : ",(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
        return out;
    }
    static std::string_view view(const QByteArray& b) { return {b.constData(), size_t(b.size())}; }
    // at is the number of parameters before this row; the + 1 is there because SQLite counts them
    // from 1.
    static void bind(Statement& st, int at, const OrderRow& o) {
        st.bindInt(at + 1, o.telefone);
        // Tests for null, not for empty, so an own text that is empty would still replace the
        // customer's.
        st.bindText(at + 2, o.ownRequester.isNull() ? o.requester : view(o.ownRequester));
        st.bindInt(at + 3, o.street);
        st.bindText(at + 4, o.ownNumero.isNull() ? o.numero : view(o.ownNumero));
        st.bindText(at + 5, o.complemento);
        st.bindText(at + 6, o.antiga);
        st.bindInt(at + 7, o.origin);
        st.bindInt(at + 8, o.destination);
        st.bindInt(at + 9, o.route);
        st.bindDouble(at + 10, o.fare);
        st.bindInt(at + 11, o.courier);
        st.bindInt(at + 12, o.category);
        st.bindInt(at + 13, o.user);
        st.bindText(at + 14, o.remark);
        st.bindText(at + 15, view(o.moment));
    }
    Statement batch_, single_;
};

// Draws until the number is new and remembers it in phones_, so no two customers share one.
// Mobiles start at 81000000 and other lines at 32000000, so the two ranges cannot meet.
int Seeder::newPhone(int category) {
    for (;;) {
        const int n =
            category == kCelular ? 81000000 + rng_.below(18999999) : 32000000 + rng_.below(7999999);
        if (!phones_.contains(n)) {
            phones_.insert(n);
            return n;
        }
    }
}

// Makes the customers in memory; insertCustomerRows() writes them later. The streets must exist by
// then, as each customer refers to one by index.
void Seeder::customers() {
    QVector<int> catWeights;
    int catTotal = 0;
    for (const auto& c : kPhoneCategories) {
        catWeights << c.weight;
        catTotal += c.weight;
    }
    customers_.reserve(o_.customers);
    for (int i = 0; i < o_.customers; ++i) {
        Customer c;
        // The draw gives an index from 0, PhoneCategory counts from 1.
        c.category = rng_.weighted(catWeights, catTotal) + 1;
        c.telefone = newPhone(c.category);
        c.street = rng_.below(int(streets_.size()));
        const Street& street = streets_[c.street];
        if (c.category == kComercial)
            c.nome = s(rng_.pick(kBusinessKinds)) + " " + s(rng_.pick(kBusinessNames));
        else if (c.category == kOrelhao)
            c.nome = QString("ORELHÃO %1 %2").arg(street.kind, street.name).left(50);
        else
            c.nome = personName(rng_.chance(0.55));
        c.numero = QString::number(rng_.between(1, 1999));
        if (rng_.chance(0.35))
            c.complemento = rng_.chance(0.6) ? QString::asprintf("APTO %d%02d", rng_.between(1, 12),
                                                                 rng_.between(1, 4))
                                             : s(rng_.pick(kComplements));
        if (rng_.chance(0.1))
            c.antiga = QString::number(rng_.between(1, 300)) + (rng_.chance(0.3) ? "-A" : "");
        c.user = someUser();
        // Between 1 and 900 days before the first day, from 8:00 to 20:00, so every customer is
        // older than any order.
        c.since = text(-kDay * rng_.between(1, 900) + rng_.between(8 * 3600, 20 * 3600));
        c.reference = rng_.chance(0.2) ? QVariant(s(rng_.pick(kReferences))) : QVariant();
        customers_ << c;
    }
}

// In key order: each row goes at the end of the table.
void Seeder::insertCustomerRows() {
    Statement st(
        db_,
        "INSERT INTO cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, COMPLEMENTO, ANTIGA, ID_BAIRRO, "
        "ID_CIDADE, UF, CEP, ID_CATEGORIA, ID_USUARIO, DATACAD, REFERENCIA) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // Sorts pointers, leaving customers_ in the order in which it was made.
    std::vector<const Customer*> byPhone;
    byPhone.reserve(customers_.size());
    for (const Customer& c : customers_) byPhone.push_back(&c);
    std::sort(byPhone.begin(), byPhone.end(),
              [](const Customer* a, const Customer* b) { return a->telefone < b->telefone; });
    for (const Customer* c : byPhone) {
        const Street& street = streets_[c->street];
        st.run({c->telefone, c->nome, c->street + 1, c->numero, c->complemento, c->antiga,
                street.bairro + 1, 1, "BA", street.cep, c->category, c->user, c->since, c->reference});
    }
}

// Calls per hour of the day: quiet before dawn, busy in the morning and at the evening rush.
qint64 Seeder::orderMoment() {
    // The weights add up to 150, so the hour from 8:00, with 10, gets about one call in 15.
    static const QVector<int> hours = {3, 2, 1, 1, 1, 2,  4,  8, 10, 9, 8, 8,
                                       9, 8, 8, 8, 9, 10, 10, 9, 7,  6, 5, 4};
    static const int total = [] {
        int t = 0;
        for (int h : hours) t += h;
        return t;
    }();
    // Draws again when the moment is not before now, so the last day holds orders just up to the
    // present hour. now_ has to be after the start of the first day, or no draw could pass.
    for (;;) {
        const qint64 m =
            kDay * rng_.below(o_.days) + kHour * rng_.weighted(hours, total) + rng_.below(3600);
        if (m < now_) return m;
    }
}

// Returns the registration number of a courier at work at that moment, or 0 when twelve random
// tries find none.
int Seeder::courierFor(qint64 moment) {
    const int hour = int((moment - Moments::dayOf(moment) * kDay) / kHour);
    // From 7:00 to 18:59; free couriers count as working by day.
    const bool daytime = hour >= 7 && hour < 19;
    for (int attempt = 0; attempt < 12; ++attempt) {
        const Courier& c = couriers_[rng_.below(int(couriers_.size()))];
        const bool covers = c.shift == k24h || (c.shift == kFree && daytime) ||
                            (c.shift == kDia && daytime) || (c.shift == kNoite && !daytime);
        // He must have been hired before the order and not yet have left.
        if (covers && c.hired < moment && moment < c.left) return c.matricula;
    }
    return 0;
}

// The customers' rows go in while a helper thread makes the orders (it alone draws numbers
// meanwhile), then the orders as they come.
void Seeder::customerAndOrderRows() {
    // Before the thread starts, so that the maker finds its callers complete and does not touch
    // customers_ while the rows are written.
    gatherCallers();
    Handoff handoff;
    std::exception_ptr failure;
    std::thread maker([&] {
        try {
            makeOrders(handoff);
        } catch (...) {
            // An exception that escaped from the thread's function would end the program, so it is
            // kept and thrown again after the join.
            failure = std::current_exception();
        }
        // Runs after a failure too; without it take() would wait forever for another chunk.
        handoff.close();
    });
    try {
        // The customers go in before any order that refers to them; meanwhile the maker fills the
        // queue and then waits for room.
        insertCustomerRows();
        OrderWriter writer(db_);
        while (const std::optional<OrderChunk> chunk = handoff.take()) writer.write(*chunk);
    } catch (...) {
        // Cancel before joining: the maker may be waiting for room in give(), and the join would
        // never return.
        handoff.cancel();
        maker.join();
        throw;
    }
    maker.join();
    // Read after the join, so no lock is needed. Chunks handed over before the failure have been
    // written by now.
    if (failure) std::rethrow_exception(failure);
}

// Puts the callers' texts end to end in one string and gives each caller views into it, so orders
// can share them without copying.
void Seeder::gatherCallers() {
    std::vector<size_t> ends;  // of each text in callerTexts_
    for (const Customer& c : customers_)
        for (const QString& t : {c.nome.left(50), c.numero, c.complemento, c.antiga}) {
            callerTexts_ += t.toStdString();
            ends.push_back(callerTexts_.size());
        }
    // Taken once the string is complete, because growing it could move the text away from under
    // the views. It must not change afterwards either.
    const std::string_view all(callerTexts_);
    size_t k = 0, at = 0;
    // Each call returns the next text: with ANA and 12 stored, ends holds 3 and 5, giving
    // positions 0 to 3, then 3 to 5. An empty text repeats the previous end. The calls must follow
    // the order of storing: name, number, complement, old number.
    const auto text = [&] {
        const std::string_view t = all.substr(at, ends[k] - at);
        at = ends[k++];
        return t;
    };
    callers_.reserve(customers_.size());
    for (const Customer& c : customers_)  // a braced list runs its calls in order
        callers_.push_back({c.telefone, c.street, streets_[c.street].bairro, c.category, text(), text(),
                            text(), text()});
}

void Seeder::makeOrders(Handoff& handoff) {
    QVector<qint64> when(o_.orders);
    for (qint64& m : when) m = orderMoment();
    // Sorted before the orders are made, so they are inserted in order of time.
    std::sort(when.begin(), when.end());
    // A multiple of the writer's batch of 64, so that just the last chunk may need single inserts.
    constexpr size_t kChunk = 4096;
    OrderChunk chunk;
    chunk.reserve(kChunk);
    // There must be at least one caller if there are orders. The power below favours low indexes:
    // with 1000 callers a draw of 0.5 gives 0.5 to the 2.2, about 0.218, so caller 217, and half
    // of the calls come from the first 22%. The minimum keeps the index inside the list.
    const int n = int(callers_.size());
    for (const qint64 m : when) {
        // A few regular callers make most of the calls.
        const Caller& c = callers_[std::min(n - 1, int(n * std::pow(rng_.unit(), 2.2)))];
        const int origin = c.bairro;
        const int destination = neighbourhoodByWeight();
        const bool home = rng_.chance(0.9);
        const int street = home ? c.street : rng_.below(int(streets_.size()));
        OrderRow o;
        if ((c.category == kResidencial || c.category == kCelular) && rng_.chance(0.7))
            o.requester = c.nome;
        else
            o.ownRequester = name(rng_.chance(0.5)).left(50).toUtf8();
        // From PITUBA (14) to BARRA (9) this is 14 * 40 + 9 = 569, the cell for both route and
        // fare.
        const int pair = origin * kNeighbourhoodCount + destination;
        o.telefone = c.telefone;
        o.street = street + 1;
        if (home) {
            o.numero = c.numero;
            o.complemento = c.complemento;
            o.antiga = c.antiga;
        } else {
            o.ownNumero = QByteArray::number(rng_.between(1, 1999));
        }
        o.origin = origin + 1;
        o.destination = destination + 1;
        o.route = routeId_[pair];
        o.fare = double(routeFare_[pair]);
        // 3% are left without a courier on purpose; courierFor() adds those for which it finds
        // nobody.
        o.courier = rng_.chance(0.03) ? 0 : courierFor(m);
        o.category = c.category;
        o.user = someUser();
        if (rng_.chance(0.12)) o.remark = rng_.pick(kOrderRemarks);
        o.moment = moments_.bytes(m);
        chunk.push_back(std::move(o));
        if (chunk.size() == kChunk) {
            // The writer has given up, so the remaining orders are not made.
            if (!handoff.give(std::move(chunk))) return;
            // A vector that has been moved from has no defined content, so a new one is started.
            chunk = OrderChunk();
            chunk.reserve(kChunk);
        }
    }
    // The last chunk is usually not full. The answer does not matter here, as nothing follows.
    if (!chunk.empty()) handoff.give(std::move(chunk));
}

}  // namespace db::demo
