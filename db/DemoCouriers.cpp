// The couriers of the demonstration company, their vehicles and radios.
#include <QHash>

#include "db/DemoSeeder.h"

namespace db::demo {

// Fills the four vehicle lists. Their ids run from 1 in table order, which insertCourierRows()
// relies on when it draws an id between 1 and the size of the same table.
void Seeder::vehicles() {
    // Taking the list by reference to auto keeps it an array of known length, so one lambda serves
    // tables of different sizes.
    const auto fill = [this](const char* sql, const auto& list) {
        Statement st(db_, sql);
        int id = 1;
        for (const char* v : list) st.run({id++, s(v)});
    };
    fill("INSERT INTO veiculo_Modelo (id_modelo, modelo) VALUES (?,?)", kModels);
    fill("INSERT INTO veiculo_cor (id_cor, cor) VALUES (?,?)", kColours);
    fill("INSERT INTO veiculo_conservacao (id_conservacao, conservacao) VALUES (?,?)", kConditions);
    fill("INSERT INTO veiculo_documentacao (id_documentacao, documentacao) VALUES (?,?)", kPapers);
}

// Writes the categories, then makes the couriers in memory. Their own rows are written later, by
// insertCourierRows() at the end of radios().
void Seeder::couriers() {
    Statement cat(db_,
                  "INSERT INTO tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria, "
                  "Vl_Atualiza_Limite_Debito) VALUES (?,?,?,?)");
    int id = 1;
    // Counting from 1 gives each row the value its name has in CourierCategory.
    for (const auto& c : kCourierCategories)
        cat.run({id++, s(c.name), double(c.price), double(c.limitStep)});

    const int n = o_.couriers;
    QVector<int> shifts;
    // A third by day, a third by night, two fifteenths free and the remainder round the clock. For
    // 30 couriers that is 10, 10, 4 and 6. The divisions round down, so what they lose ends up as
    // k24h; with 2 couriers both do.
    const int day = n / 3, night = n / 3, free = n * 2 / 15;
    for (int i = 0; i < n; ++i)
        shifts << (i < day ? kDia : i < day + night ? kNoite : i < day + night + free ? kFree : k24h);
    // The numbers handed out below are ascending, so without the shuffle the lowest would all
    // belong to the day shift.
    rng_.shuffle(shifts);
    QSet<int> used;
    QVector<int> numbers;
    // Redraws until n different four-digit numbers are found. There are 9000 of them, so n has to
    // stay within that.
    while (numbers.size() < n) {
        const int m = rng_.between(1000, 9999);
        if (!used.contains(m)) {
            used.insert(m);
            numbers << m;
        }
    }
    // Puts couriers_, and so the rows inserted from it, in ascending order of registration number.
    std::sort(numbers.begin(), numbers.end());
    // One in fifteen, but at least one from 10 couriers up: 10 give 1, 30 give 2. A smaller
    // company loses nobody.
    const int leaving = n >= 10 ? std::max(1, n / 15) : 0;
    for (int i = 0; i < n; ++i) {
        Courier c;
        c.matricula = numbers[i];
        c.nome = personName(rng_.chance(0.06)).left(80);
        c.shift = shifts[i];
        // 15% pay by the month whatever their shift; for the others the category follows from the
        // shift.
        c.category = rng_.chance(0.15)   ? kMensalista
                     : c.shift == kDia   ? kDiariaDia
                     : c.shift == kNoite ? kDiariaNoite
                     : c.shift == kFree  ? kFreeLancer
                                         : kDiaria24;
        static const int limits[] = {30, 40, 50, 60, 80, 100};
        // In cents: 5000 for a monthly courier, from 3000 to 10000 for the others.
        c.limitCents = (c.category == kMensalista ? 50 : rng_.pick(limits)) * 100;
        // Moments are seconds from the start of the first day, so the negative days put the hiring
        // 30 to 1500 days before it, between 9:00 and 17:00.
        c.hired = -kDay * rng_.between(30, 1500) + 9 * kHour + rng_.below(8 * 3600);
        // The largest value means still employed. courierFor() can then compare moments without a
        // special case, while insertCourierRows() tests for it to write nulls.
        c.left = std::numeric_limits<qint64>::max();
        c.radio = 0;
        couriers_ << c;
    }
    // A courier drawn twice keeps his first date, so fewer than the intended number may leave.
    for (int k = 0; k < leaving; ++k) {
        Courier& c = couriers_[rng_.below(n)];
        if (c.left != std::numeric_limits<qint64>::max()) continue;
        // In a period of 30 days this falls on day 10 to 28, counted from 0, between 10:00 and
        // 17:00.
        c.left = kDay * rng_.between(std::min(10, o_.days - 1), std::max(0, o_.days - 2)) + 10 * kHour +
                 rng_.below(7 * 3600);
        // Nobody leaves in the future: a later moment is pulled back to one hour before now.
        if (c.left >= now_) c.left = now_ - kHour;
    }
}

// Needs couriers_ filled, since it sorts them by shift and sets their radio, and finishes by
// writing their rows.
void Seeder::radios() {
    // Day and night couriers share a radio in pairs; the others have one each.
    QVector<int> day, night, others;
    for (int i = 0; i < couriers_.size(); ++i) {
        const int sh = couriers_[i].shift;
        (sh == kDia ? day : sh == kNoite ? night : others) << i;
    }
    // With 10 by day, 10 by night and 10 others, the pairs take 10 radios and the others 10, so 20
    // are needed.
    const int needed = int(std::max(day.size(), night.size()) + others.size());
    // Never fewer than needed, which keeps next inside numbers below; radios beyond that stay
    // without partners.
    const int count = std::max(o_.radios, needed);
    QVector<int> numbers;
    for (int i = 0; i < count; ++i) numbers << 101 + i;
    rng_.shuffle(numbers);
    int next = 0;
    struct Partners {
        QString dia, noite;
    };
    QHash<int, Partners> partners;
    // Runs to the longer of the two lists, so each index is checked against its own list before
    // use.
    for (int i = 0; i < std::max(day.size(), night.size()); ++i) {
        const int radio = numbers[next++];
        if (i < day.size()) {
            couriers_[day[i]].radio = radio;
            partners[radio].dia = QString::number(couriers_[day[i]].matricula);
        }
        if (i < night.size()) {
            couriers_[night[i]].radio = radio;
            partners[radio].noite = QString::number(couriers_[night[i]].matricula);
        }
    }
    for (int i : others) {
        const int radio = numbers[next++];
        couriers_[i].radio = radio;
        partners[radio].dia = QString::number(couriers_[i].matricula);
        // A round-the-clock courier fills both halves of the pair; a free one is entered just for
        // the day.
        if (couriers_[i].shift == k24h) partners[radio].noite = partners[radio].dia;
    }
    // Must come after the radios are handed out, as it undoes the shuffle. The partners are found
    // by radio number, not position, so they still match.
    std::sort(numbers.begin(), numbers.end());
    Statement st(db_,
                 "INSERT INTO tb_radio (Cd_Radio, NR_SERIAL, Id_Status_Radio, Ds_Modelo, Dt_Cadastro) "
                 "VALUES (?,?,?,?,?)");
    Statement par(db_,
                  "INSERT INTO tb_Radio_Parceiro (radio, ParceiroDia, Parceironoite) VALUES (?,?,?)");
    static const char* const models[] = {"MOTOROLA EP450", "MOTOROLA DEP450", "KENWOOD TK-3302"};
    for (int r : numbers) {
        st.run({r, QString("%1TKM%2").arg(rng_.between(100, 999)).arg(digits(rng_, 4)), kStatusDisponivel,
                s(rng_.pick(models)), text(-kDay * rng_.between(100, 1500) + 11 * kHour)});
        // For a spare radio value() returns empty partners without adding an entry to the hash.
        const Partners p = partners.value(r);
        par.run({QString::number(r), p.dia, p.noite});
    }
    insertCourierRows();
}

// Binds by position: the list given to run() has to keep the order of the columns named here.
void Seeder::insertCourierRows() {
    Statement st(
        db_,
        "INSERT INTO tb_motoqueiro (Nr_Matricula, Nm_Motoqueiro, Cd_Turno, Ds_Endereco, Id_Logradouro, "
        "numero, Complemento, Nm_Bairro, id_bairro, Nr_CEP, Nm_Cidade, ID_cidade, Ds_Origem, Ds_Estado, "
        "Nr_Telefone, Nr_CPF, Ds_Identidade, Fl_Sexo, Dt_Nascimento, Nm_Pai, Nm_Mae, Cd_Categoria_CNH, "
        "Cd_Usuario, Dt_Cadastro, Ds_Email, Vl_Limite_Debito, Nr_CNH, Dt_Validade_CNH, Qt_Colete, "
        "Nr_Celular, Cd_Estado_Civil, Ds_Foto, Fl_Servico_Entrega, Dt_Saida, Ds_Saida, Ds_OBS, "
        "Veiculoplaca, Id_Categoria, Id_Veiculomodelo, Id_veiculocor, Id_veiculoConservacao, "
        "Id_veiculo_Documentacao, Id_Veiculo_Municipio, id_veiculoCidade, Ds_Orgao_Emissor_RG, "
        "cd_localnascimento, Rg_dataexpedicao, VEICULO_ANO) VALUES "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?"
        ")");
    const QDate today = firstDay_.addDays(o_.days - 1);
    for (const Courier& c : couriers_) {
        // The index is kept as well as the street, because the street's id is index + 1.
        const int si = rng_.below(int(streets_.size()));
        const Street& street = streets_[si];
        const QString numero = QString::number(rng_.between(1, 999));
        // An id counted from 1, hence the - 1 when the city's name is looked up.
        const int birthCity = rng_.chance(0.7) ? 1 : rng_.between(2, int(std::size(kCities)));
        // Days stop at 28 so that every month and year drawn gives a valid date.
        const QDate birth(rng_.between(1962, 1991), rng_.between(1, 12), rng_.between(1, 28));
        const bool left = c.left != std::numeric_limits<qint64>::max();
        // Bahia's plates of the time: JKA to JSZ
        const QString plate = QString("J%1%2-%3")
                                  .arg(QChar(u'K' + rng_.below(9)))
                                  .arg(QChar(u'A' + rng_.below(26)))
                                  .arg(digits(rng_, 4));
        // A braced list is evaluated from left to right, so the random draws happen in this order;
        // moving an entry changes which draw the later ones receive.
        st.run({c.matricula,
                c.nome,
                c.shift,
                (street.kind + " " + street.name + ", " + numero).left(100),
                si + 1,
                numero,
                rng_.chance(0.2) ? QVariant(s(rng_.pick(kComplements)).left(20)) : QVariant(),
                bairroName(street.bairro).left(40),
                street.bairro + 1,
                QString(street.cep).remove(u'-').toInt(),
                "SALVADOR",
                1,
                s(kCities[birthCity - 1].name),
                "BA",
                phoneText(30000000 + rng_.below(9999999)),
                cpf(rng_),
                digits(rng_, 10),
                rng_.chance(0.94),
                birth.toString("yyyy-MM-dd 00:00:00"),
                personName(false).left(80),
                personName(true).left(80),
                rng_.chance(0.8) ? "A" : "AB",
                admin_,
                text(c.hired),
                asciiLower(c.nome.section(' ', 0, 0)) + QString::number(c.matricula) + "@hotmail.com",
                amount(c.limitCents),
                digits(rng_, 11),
                today.addDays(rng_.between(-60, 1500)).toString("yyyy-MM-dd 00:00:00"),
                "2",
                phoneText(81000000 + rng_.below(18999999)),
                rng_.between(1, 5),
                QVariant(),
                rng_.chance(0.3),
                left ? QVariant(text(c.left)) : QVariant(),
                left ? QVariant(s(rng_.pick(kLeaving))) : QVariant(),
                QVariant(),
                plate,
                c.category,
                rng_.between(1, int(std::size(kModels))),
                rng_.between(1, int(std::size(kColours))),
                rng_.between(1, int(std::size(kConditions))),
                rng_.chance(0.8) ? 1 : rng_.between(2, int(std::size(kPapers))),
                1,
                1,
                "SSP/BA",
                birthCity,
                birth.addYears(18).toString("yyyy-MM-dd 00:00:00"),
                QString::number(rng_.between(2001, 2012))});
    }
}

}  // namespace db::demo
