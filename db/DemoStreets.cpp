// The city of the demonstration company: its cities, neighbourhoods, streets, telephone
// categories and the routes between the neighbourhoods with their fares.
#include <cmath>

#include "db/DemoSeeder.h"

namespace db::demo {

// Keys run from 1 in the order of kCities, and streets() writes city 1 for every street, so the
// first entry has to be the city that those rows name.
void Seeder::cities() {
    Statement st(db_, "INSERT INTO cidade (id_cidade, cidade, Uf) VALUES (?,?,?)");
    int id = 1;
    for (const City& c : kCities) st.run({id++, s(c.name), s(c.uf)});
}

void Seeder::neighbourhoods() {
    Statement st(db_, "INSERT INTO bairro (ID_BAIRRO, BAIRRO, PONTO, datacad) VALUES (?,?,?,?)");
    // The key is the array index plus one; key 0 already belongs to the schema. The date is a
    // negative moment, at ten in the morning before the history begins: 400 days back gives
    // -34560000 + 36000 seconds, which reads as 10:00:00 on that day.
    for (int i = 0; i < kNeighbourhoodCount; ++i)
        st.run({i + 1, bairroName(i), QString::asprintf("PONTO %02d", i + 1),
                text(-kDay * rng_.between(400, 3000) + 10 * kHour)});
}

// Draws until a name comes up that no street has yet, at most 60 times, then falls back to a
// numbered one.
QString Seeder::streetName() {
    for (int attempt = 0; attempt < 60; ++attempt) {
        QString n;
        const double r = rng_.unit();
        if (r < 0.12)
            n = s(rng_.pick(kStreetThemes));
        else if (r < 0.55)
            n = s(rng_.pick(kStreetTitles)) + " " + name(false) + " " + s(rng_.pick(kSurnames));
        else
            n = name(rng_.chance(0.25)) + " " + surname() + " " + s(rng_.pick(kSurnames));
        // Cut before the lookup, so that two names equal in their first 70 characters count as the
        // same.
        n = n.left(70);
        if (!streetNames_.contains(n)) {
            streetNames_.insert(n);
            return n;
        }
    }
    // The set grows with each name handed out, so two fallback names never get the same number.
    const QString n = QString("PROJETADA %1").arg(streetNames_.size() + 1);
    streetNames_.insert(n);
    return n;
}

void Seeder::streets() {
    Statement st(db_,
                 "INSERT INTO logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, "
                 "BAIRRO_INICIO, BAIRRO_FIM, REFERENCIA, CIDADE, UF, CEP, ANTIGA, id_cidade) "
                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    Statement old(db_, "INSERT INTO RUA_ANTIGA (ANTIGA, NOME, BAIRRO, SETOR, CEP) VALUES (?,?,?,?,?)");
    // The weights stand in the order of kStreetKinds, since weighted() returns a position that is
    // used as an index there.
    QVector<int> kindWeights;
    int kindTotal = 0;
    for (const auto& k : kStreetKinds) {
        kindWeights << k.weight;
        kindTotal += k.weight;
    }
    QVector<int> cepNext(kNeighbourhoodCount, 0);
    for (int i = 0; i < o_.streets; ++i) {
        Street street;
        street.kind = s(kStreetKinds[rng_.weighted(kindWeights, kindTotal)].text);
        street.name = streetName();
        // The first streets go one to each neighbourhood, so none is left without a street when
        // there are enough to go round; the rest follow the weights.
        street.bairro = i < kNeighbourhoodCount ? i : neighbourhoodByWeight();
        const Neighbourhood& nb = kNeighbourhoods[street.bairro];
        // Each neighbourhood counts its own suffix upwards in steps of 1 to 9. The remainder keeps
        // it at three digits: 995 plus 7 is written as 002.
        cepNext[street.bairro] += rng_.between(1, 9);
        street.cep = formatCep(nb.cep, cepNext[street.bairro] % 1000);
        int end = street.bairro;
        if (rng_.chance(0.3)) end = nearestOther(street.bairro);
        // Stays null for the streets without an earlier name, and is then bound as NULL.
        QVariant oldName;
        if (rng_.chance(0.2)) {
            oldName =
                (QString(rng_.chance(0.7) ? "RUA " : "TRAV. ") + s(rng_.pick(kOldStreetNames))).left(20);
            old.run({oldName, street.kind + " " + street.name, bairroName(street.bairro), s(nb.sector),
                     street.cep});
        }
        st.run({i + 1, street.kind, street.name, street.bairro + 1, bairroName(street.bairro),
                bairroName(end),
                rng_.chance(0.1) ? QVariant(s(rng_.pick(kReferences)).left(50)) : QVariant(), "SALVADOR",
                "BA", street.cep, oldName, 1});
        // The position in streets_ is the street's key minus one.
        streets_ << street;
    }
}

int Seeder::nearestOther(int b) const {
    // Starts on a neighbourhood other than b. The strict comparison below gives a tie to the lower
    // index.
    int best = b == 0 ? 1 : 0;
    double bestD = 1e18;
    for (int i = 0; i < kNeighbourhoodCount; ++i) {
        if (i == b) continue;
        const double d = distance(b, i);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

double Seeder::distance(int a, int b) {
    return std::hypot(kNeighbourhoods[a].x - kNeighbourhoods[b].x,
                      kNeighbourhoods[a].y - kNeighbourhoods[b].y);
}

void Seeder::phoneCategories() {
    Statement st(db_, "INSERT INTO categoria_telefone (id_categoria, categoria_telefone) VALUES (?,?)");
    int id = 1;
    for (const auto& c : kPhoneCategories) st.run({id++, s(c.text)});
}

void Seeder::routes() {
    Statement cat(db_,
                  "INSERT INTO categoria_valor (id_categoria_valor, valorDia, valorNoite, Descricao) "
                  "VALUES (?,?,?,?)");
    int id = 1;
    for (const auto& f : kFares) cat.run({id++, double(f.day), double(f.night), s(f.description)});

    struct Pair {
        QString name;
        int o, d;
    };
    QVector<Pair> pairs;
    for (int o = 0; o < kNeighbourhoodCount; ++o)
        for (int d = 0; d < kNeighbourhoodCount; ++d)
            pairs.push_back({bairroName(o) + "/" + bairroName(d), o, d});
    // Sorted before numbering, so the route keys follow the alphabetical order of the names.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.name < b.name; });

    Statement route(db_,
                    "INSERT INTO trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, id_bairro_origem, "
                    "id_bairro_destino) VALUES (?,?,?,?,?)");
    Statement old(db_,
                  "INSERT INTO trajeto (ID_TRAJETO, TRAJETO, valorDia, ValorNoite, PONTO, DATACAD) "
                  "VALUES (?,?,?,?,?,?)");
    // Indexed by origin times the count plus destination, as the keys don't follow that order:
    // with 10 neighbourhoods, from 2 to 3 is entry 23.
    routeId_.assign(kNeighbourhoodCount * kNeighbourhoodCount, 0);
    routeFare_.assign(kNeighbourhoodCount * kNeighbourhoodCount, 0);
    int rid = 1;
    for (const Pair& p : pairs) {
        const double km = distance(p.o, p.d);
        // Takes the first fare whose limit reaches the distance, so kFares must rise by km and its
        // last limit cover the longest route. With limits 2, 5 and 9, a distance of 4 gives index
        // 1, key 2.
        int c = 0;
        while (km > kFares[c].km) ++c;
        route.run({rid, p.name, c + 1, p.o + 1, p.d + 1});
        // The 2008 table charged a little less, in four decimals.
        old.run({rid, p.name, kFares[c].day * 0.9, kFares[c].night * 0.9,
                 QString::asprintf("PONTO %02d", p.o + 1),
                 QString("2008-%1-%2 10:00:00")
                     .arg(rng_.between(1, 12), 2, 10, QChar(u'0'))
                     .arg(rng_.between(1, 28), 2, 10, QChar(u'0'))});
        routeId_[p.o * kNeighbourhoodCount + p.d] = rid;
        // Only the day fare is kept here.
        routeFare_[p.o * kNeighbourhoodCount + p.d] = kFares[c].day;
        ++rid;
    }
}

}  // namespace db::demo
