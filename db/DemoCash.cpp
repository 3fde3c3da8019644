// The rentals of radios and the cash book of the demonstration company.
#include <limits>

#include "db/DemoSeeder.h"

namespace db::demo {

// Shifts worked with a radio, rentals, returns, account movements and the cash book, in the
// order they happened so that every key grows with time.
void Seeder::rentalsAndCash() {
    // The generator works in two passes. This one draws the shifts, and the later one replays them
    // as dated events, because what a courier pays depends on the balance left by everything that
    // happened before. Times are seconds counted from the start of day 0.
    QVector<ShiftSpan> spans;
    for (int ci = 0; ci < couriers_.size(); ++ci) {
        const Courier& c = couriers_[ci];
        for (int d = -1; d < o_.days; ++d) {
            qint64 start = 0, end = 0;
            const qint64 base = kDay * d;
            // The windows leave a gap at the change of shift: a day shift ends between 18:40 and
            // 19:00 and the night shift starts from 19:00, while night and 24-hour shifts end
            // before 07:00. A continue inside this switch skips the day for that courier, so no
            // span is stored.
            switch (c.shift) {
                case kDia:
                    if (!rng_.chance(0.86)) continue;
                    start = base + 7 * kHour + rng_.below(1200);
                    end = base + 18 * kHour + 40 * 60 + rng_.below(1140);
                    break;
                case kNoite:
                    if (!rng_.chance(0.86)) continue;
                    start = base + 19 * kHour + rng_.below(1200);
                    end = base + kDay + 6 * kHour + 40 * 60 + rng_.below(1140);
                    break;
                case kFree:
                    if (!rng_.chance(0.6)) continue;
                    start = base + kHour * rng_.between(8, 13) + rng_.below(3600);
                    end = start + kHour * rng_.between(4, 8);
                    break;
                default:
                    // Alternate days, staggered by the courier's index: index 3 works days 1, 3, 5
                    // and index 4 works days 0, 2, 4.
                    if ((d + ci) % 2 != 0) continue;
                    start = base + 7 * kHour + rng_.below(1200);
                    end = base + kDay + 6 * kHour + 40 * 60 + rng_.below(1140);
            }
            // A shift must start inside the generated period and after hiring, and end before the
            // courier leaves. One that is still running at now_ is kept and marked open.
            if (start < 0 || start >= now_ || start <= c.hired || end >= c.left) continue;
            spans.push_back({ci, start, end, end >= now_});
        }
    }

    QVector<Event> events;
    int seq = 0;
    // The last field of an event changes meaning with its kind: here it is an index into spans,
    // for monthly fees and receipts an index into couriers_, and for advances the employee's id
    // itself. An open span gets no end event, so its rental stays unreturned.
    for (int i = 0; i < spans.size(); ++i) {
        events.push_back({spans[i].start, seq++, kRentStart, i});
        if (!spans[i].open) events.push_back({spans[i].end, seq++, kRentEnd, i});
    }
    for (int ci = 0; ci < couriers_.size(); ++ci) {
        const Courier& c = couriers_[ci];
        for (int d = 0; d < o_.days; ++d) {
            const qint64 at = kDay * d + 10 * kHour + rng_.below(6 * 3600);
            if (at >= now_ || at <= c.hired || at >= c.left) continue;
            // A kMensalista courier is billed when the date falls on the 5th of the month. The
            // others have a 1 in 12 chance a day of a payment towards their debt, whose amount is
            // settled only during the replay.
            if (c.category == kMensalista && moments_.date(at).day() == 5)
                events.push_back({at, seq++, kMonthly, ci});
            else if (c.category != kMensalista && rng_.chance(1.0 / 12))
                events.push_back({at, seq++, kReceipt, ci});
        }
    }
    for (int d = 0; d < o_.days; ++d) {
        for (int k = rng_.below(3); k > 0; --k) {
            const qint64 at = kDay * d + 8 * kHour + rng_.below(10 * 3600);
            if (at < now_) events.push_back({at, seq++, kExpense, 0});
        }
        if (moments_.date(kDay * d).dayOfWeek() == 5)  // advances are paid on Fridays
            for (int e = 2; e < employees_.size(); ++e)
                if (rng_.chance(0.35)) {
                    const qint64 at = kDay * d + 16 * kHour + rng_.below(2 * 3600);
                    if (at < now_) events.push_back({at, seq++, kVale, int(employees_[e])});
                }
    }
    // std::sort does not keep equal elements in order, so seq breaks ties and makes the result
    // repeatable.
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.at != b.at ? a.at < b.at : a.seq < b.seq; });

    Statement rent(db_,
                   "INSERT INTO tb_locacao_radio (Cd_Radio, Nr_Matricula, Dt_Locacao, Cd_Usuario, "
                   "Id_Categoria, Vl_Pagamento, Vl_Locacao, Id_Status_Radio) VALUES (?,?,?,?,1,?,?,?)");
    Statement giveBack(db_,
                       "UPDATE tb_locacao_radio SET Id_Status_Radio = ?, Dt_Devolucao = ?, "
                       "Vl_Pagamento_Devolucao = ?, Cd_Usuario_Devolucao = ? WHERE Id_Locacao = ?");
    Statement move(
        db_,
        "INSERT INTO tb_motoqueiro_movimento (Nr_Matricula, Id_Locacao, Fl_Credito, Vl_Movimento, "
        "Id_Tipo_Lancamento, Cd_Usuario, Dt_Movimento) VALUES (?,?,?,?,?,?,?)");
    Statement cash(db_,
                   "INSERT INTO tb_caixa_movimento (Id_Caixa, Id_Tipo_Lancamento, Vl_Lancamento, "
                   "Nr_Matricula, Id_Funcionario, Cd_Usuario, Ds_Historico, Dt_Lancamento) "
                   "VALUES (?,?,?,?,?,?,?,?)");

    // Running balance per courier, negative when he owes. It must change by the same amounts as
    // the rows written through move, or later payments will not fit the recorded account.
    QVector<qint64> balance(couriers_.size(), 0);  // cents
    // Rental id per span. It stays 0 when the rental was refused, which tells the end event to do
    // nothing.
    QVector<qint64> rentalOf(spans.size(), 0);
    static const char* const expenses[] = {"MATERIAL DE LIMPEZA",   "ÁGUA MINERAL",
                                           "LANCHE DOS ATENDENTES", "CONTA DE LUZ",
                                           "CONTA DE TELEFONE",     "MATERIAL DE ESCRITÓRIO"};
    static const char* const repairs[] = {"CONSERTO DE RÁDIO", "BATERIA DE RÁDIO", "ANTENA DE RÁDIO"};
    for (const Event& e : events) {
        switch (e.kind) {
            case kRentStart: {
                const ShiftSpan& sp = spans[e.who];
                const Courier& c = couriers_[sp.courier];
                const qint64 price = kCourierCategories[c.category - 1].price * 100;
                qint64& bal = balance[sp.courier];
                // The payment box takes whole amounts up to 99; the limit must hold after the rental.
                const qint64 minPay = std::max<qint64>(0, price - bal - c.limitCents);
                qint64 pay = 0;
                if (price > 0) {
                    // 65% pay in full, 20% pay nothing and 15% pay half, before the debt limit is
                    // applied.
                    const double r = rng_.unit();
                    pay = r < 0.65 ? price : r < 0.85 ? 0 : price / 2;
                }
                // The minimum is rounded up to a whole unit. With price 2500, balance -3000 and
                // limit 2000, minPay is 3500, and paying it leaves the balance at exactly -2000.
                pay = std::max(pay, (minPay + 99) / 100 * 100);
                // This continues the event loop before anything is written, so the balance and
                // rentalOf stay untouched.
                if (pay > 9900) continue;  // refused: the courier could not pay his debt
                rent.run({c.radio, c.matricula, text(sp.start), admin_, amount(pay), amount(price),
                          kStatusLocado});
                const qint64 id = rent.lastId();
                rentalOf[e.who] = id;
                if (price > 0)
                    move.run(
                        {c.matricula, id, 0, amount(price), kTipoAvulso, admin_, text(sp.start + 20)});
                // A free rental still gets a credit row, even of zero, whereas a priced one left
                // unpaid has only its debit. The cash book below takes positive amounts only.
                if (pay > 0 || price == 0)
                    move.run({c.matricula, id, 1, amount(pay), kTipoDiaria, admin_, text(sp.start + 25)});
                if (pay > 0)
                    cash.run({kCaixa, kTipoDiaria, amount(pay), c.matricula, QVariant(), admin_,
                              "LOCAÇÃO DE RÁDIO", text(sp.start + 30)});
                bal += pay - price;
                break;
            }
            case kRentEnd: {
                const ShiftSpan& sp = spans[e.who];
                const qint64 id = rentalOf[e.who];
                if (id == 0) break;
                const Courier& c = couriers_[sp.courier];
                qint64& bal = balance[sp.courier];
                qint64 pay = 0;
                // In 70% of returns with a debt the courier settles it, rounded up and capped at
                // 99.00: a balance of -2050 pays 2100 and ends at +50, while -12000 pays 9900 and
                // still owes 2100.
                if (bal < 0 && rng_.chance(0.7)) pay = std::min<qint64>(9900, (-bal + 99) / 100 * 100);
                giveBack.run({kStatusDevolvido, text(sp.end), amount(pay), admin_, id});
                move.run({c.matricula, id, 1, amount(pay), kTipoDiaria, admin_, text(sp.end + 20)});
                if (pay > 0)
                    cash.run({kCaixa, kTipoDiaria, amount(pay), c.matricula, QVariant(), admin_,
                              "DEVOLUÇÃO DE RÁDIO", text(sp.end + 30)});
                bal += pay;
                break;
            }
            case kMonthly:
            case kReceipt: {
                const Courier& c = couriers_[e.who];
                qint64& bal = balance[e.who];
                // The monthly fee is fixed whatever the balance. A receipt covers the debt rounded
                // up to a whole unit, at most 999.00; with no debt the formula gives zero or less
                // (+500 gives -400) and the event is dropped.
                const qint64 value = e.kind == kMonthly
                                         ? kMonthlyFee * 100
                                         : std::min<qint64>(99900, (-bal + 99) / 100 * 100);
                if (value <= 0) break;
                const qint64 user = someUser();
                cash.run({kCaixa, kTipoAvulso, amount(value), c.matricula, QVariant(), user,
                          e.kind == kMonthly ? "MENSALIDADE" : "RECEBIMENTO AVULSO", text(e.at)});
                move.run({c.matricula, QVariant(), 1, amount(value), kTipoAvulso, user, text(e.at + 10)});
                bal += value;
                break;
            }
            case kExpense: {
                const double r = rng_.unit();
                const int kind = r < 0.6 ? kTipoDespesa : r < 0.8 ? kTipoManutencao : kTipoCombustivel;
                const QString what = kind == kTipoDespesa      ? s(rng_.pick(expenses))
                                     : kind == kTipoManutencao ? s(rng_.pick(repairs))
                                                               : QString("GASOLINA DA MOTO DE APOIO");
                const qint64 value =
                    (kind == kTipoDespesa ? rng_.between(8, 180) : rng_.between(20, 120)) * 100 +
                    (rng_.chance(0.4) ? 50 : 0);
                cash.run({kCaixa, kind, amount(value), QVariant(), QVariant(), admin_, what, text(e.at)});
                break;
            }
            case kVale: {
                // From 20.00 to 150.00 in steps of 10.00.
                const qint64 value = rng_.between(2, 15) * 1000;
                cash.run(
                    {kCaixa, kTipoVale, amount(value), QVariant(), e.who, admin_, "VALE", text(e.at)});
                break;
            }
        }
    }

    // The registry's statuses follow the rentals; a few idle radios are away.
    execSql(db_,
            "UPDATE tb_radio SET Id_Status_Radio = 5 WHERE Cd_Radio IN (SELECT Cd_Radio FROM "
            "tb_locacao_radio)");
    // Must follow the update above, which touches all radios ever rented: one with both finished
    // and current rentals has to end at 2.
    execSql(db_,
            "UPDATE tb_radio SET Id_Status_Radio = 2 WHERE Cd_Radio IN "
            "(SELECT Cd_Radio FROM tb_locacao_radio WHERE Id_Status_Radio = 2)");
    Statement away(db_,
                   "UPDATE tb_radio SET Id_Status_Radio = ? WHERE Cd_Radio IN (SELECT Cd_Radio FROM "
                   "tb_radio WHERE Id_Status_Radio = ? ORDER BY Cd_Radio DESC LIMIT ?)");
    // Takes the highest codes first. The second run sees the result of this one, so it picks the
    // next radio down; if fewer are available, fewer change.
    away.run({kStatusManutencao, kStatusDisponivel, 2});
    away.run({kStatusExtraviado, kStatusDisponivel, 1});
}

}  // namespace db::demo
