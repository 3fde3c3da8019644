#include "db/DemoData.h"

#include <sqlite3.h>

#include <QDate>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "db/EmbeddedServer.h"
#include "db/Error.h"

namespace db {
namespace {

// ---------------------------------------------------------------------------------------
// Determinism: our own generator, so the same seed gives the same company everywhere.
// ---------------------------------------------------------------------------------------

class Rng {
  public:
    explicit Rng(quint64 seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x6A09E667F3BCC909ull) {}
    quint64 next() {  // splitmix64
        quint64 z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % quint64(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }
    template <class C>
    const auto& pick(const C& c) {
        return c[below(int(std::size(c)))];
    }
    int weighted(const QVector<int>& weights, int total) {
        int r = below(total);
        for (int i = 0; i < weights.size(); ++i) {
            if (r < weights[i]) return i;
            r -= weights[i];
        }
        return int(weights.size()) - 1;
    }
    template <class T>
    void shuffle(QVector<T>& v) {
        for (int i = int(v.size()) - 1; i > 0; --i) std::swap(v[i], v[below(i + 1)]);
    }

  private:
    quint64 s_;
};

// A prepared statement run once per row.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) fail(sql);
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void run(std::initializer_list<QVariant> values) {
        int i = 1;
        for (const QVariant& v : values) bind(i++, v);
        step();
    }
    void step() {
        const int rc = sqlite3_step(st_);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            const QString text = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_reset(st_);
            throw Error(text);
        }
        sqlite3_reset(st_);
    }
    qint64 lastId() const { return sqlite3_last_insert_rowid(db_); }

    // Values bound directly, for the rows that go in by the million. The text must stay as it
    // is until the next step().
    void bindInt(int i, qint64 v) { check(sqlite3_bind_int64(st_, i, v)); }
    void bindDouble(int i, double v) { check(sqlite3_bind_double(st_, i, v)); }
    void bindText(int i, std::string_view utf8) {
        check(sqlite3_bind_text(st_, i, utf8.data() ? utf8.data() : "", int(utf8.size()), SQLITE_STATIC));
    }

  private:
    void bind(int i, const QVariant& v) {
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(st_, i);
        } else {
            switch (v.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                case QMetaType::LongLong:
                    rc = sqlite3_bind_int64(st_, i, v.toLongLong());
                    break;
                case QMetaType::Double:
                    rc = sqlite3_bind_double(st_, i, v.toDouble());
                    break;
                default: {
                    const QByteArray u = v.toString().toUtf8();
                    rc = sqlite3_bind_text(st_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                }
            }
        }
        check(rc);
    }
    void check(int rc) {
        if (rc != SQLITE_OK) fail("bind");
    }
    [[noreturn]] void fail(const char* what) {
        throw Error(QString::fromUtf8(sqlite3_errmsg(db_)) + " (" + QString::fromUtf8(what) + ")");
    }
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

void execSql(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString text = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
        throw Error(text);
    }
}

qint64 scalar(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw Error(QString::fromUtf8(sqlite3_errmsg(db)));
    const qint64 v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return v;
}

// ---------------------------------------------------------------------------------------
// Moments: seconds from midnight of the first day of the history, in local time.
// ---------------------------------------------------------------------------------------

constexpr qint64 kDay = 86400;
constexpr qint64 kHour = 3600;

class Moments {
  public:
    Moments(const QDate& first, int days) : first_(first) {
        for (int d = 0; d <= days; ++d) dayText_ << first.addDays(d).toString("yyyy-MM-dd").toLatin1();
    }
    QDate date(qint64 s) const { return first_.addDays(dayOf(s)); }
    QString text(qint64 s) const { return QString::fromLatin1(bytes(s)); }
    // The same text in bytes, for the rows that go in by the million.
    QByteArray bytes(qint64 s) const {
        const qint64 d = dayOf(s);
        const int r = int(s - d * kDay);
        const QByteArray day = d >= 0 && d < dayText_.size()
                                   ? dayText_[int(d)]
                                   : first_.addDays(d).toString("yyyy-MM-dd").toLatin1();
        QByteArray out(day.size() + 9, ' ');  // " hh:mm:ss" written digit by digit
        std::copy(day.cbegin(), day.cend(), out.begin());
        char* p = out.data() + day.size() + 1;
        for (const int part : {r / 3600, r / 60 % 60, r % 60}) {
            *p++ = char('0' + part / 10);
            *p++ = char('0' + part % 10);
            if (p < out.data() + out.size()) *p++ = ':';
        }
        return out;
    }
    static qint64 dayOf(qint64 s) { return s >= 0 ? s / kDay : -((-s + kDay - 1) / kDay); }

  private:
    QDate first_;
    QList<QByteArray> dayText_;
};

// ---------------------------------------------------------------------------------------
// The city
// ---------------------------------------------------------------------------------------

struct Neighbourhood {
    const char* name;
    const char* sector;
    double x, y;  // km, for the fare categories
    int weight;   // share of streets, customers and destinations
    int cep;      // first five digits of its postal codes
};

const Neighbourhood kNeighbourhoods[] = {
    {"COMÉRCIO", "CIDADE BAIXA", 0.0, 0.0, 3, 40015},
    {"PELOURINHO", "CENTRO", 0.6, 0.4, 2, 40026},
    {"NAZARÉ", "CENTRO", 1.2, 0.3, 4, 40040},
    {"TORORÓ", "CENTRO", 1.6, 0.0, 3, 40050},
    {"BARRIS", "CENTRO", 1.4, -0.6, 3, 40070},
    {"CAMPO GRANDE", "CENTRO", 1.0, -1.0, 3, 40080},
    {"VITÓRIA", "CENTRO", 0.6, -1.6, 3, 40081},
    {"GARCIA", "CENTRO", 1.8, -1.2, 3, 40100},
    {"GRAÇA", "CENTRO", 1.4, -2.0, 4, 40150},
    {"BARRA", "ORLA", 0.8, -2.8, 6, 40140},
    {"ONDINA", "ORLA", 2.2, -3.2, 4, 40170},
    {"FEDERAÇÃO", "CENTRO", 2.8, -2.0, 5, 40210},
    {"RIO VERMELHO", "ORLA", 3.6, -2.8, 6, 41940},
    {"AMARALINA", "ORLA", 4.8, -2.4, 4, 41900},
    {"PITUBA", "ORLA", 6.0, -1.8, 9, 41810},
    {"ITAIGARA", "MIOLO", 6.4, -0.6, 4, 41815},
    {"CAMINHO DAS ÁRVORES", "MIOLO", 6.8, 0.2, 5, 41820},
    {"BROTAS", "CENTRO", 3.4, -0.4, 8, 40255},
    {"CANDEAL", "CENTRO", 4.2, -0.2, 3, 40296},
    {"STIEP", "ORLA", 8.4, -0.2, 4, 41770},
    {"COSTA AZUL", "ORLA", 7.6, -1.0, 4, 41760},
    {"ARMAÇÃO", "ORLA", 8.2, -0.8, 3, 41750},
    {"BOCA DO RIO", "ORLA", 9.0, 0.0, 6, 41705},
    {"IMBUÍ", "ORLA", 9.6, 1.0, 5, 41720},
    {"PATAMARES", "ORLA", 11.2, 2.0, 3, 41680},
    {"PIATÃ", "ORLA", 12.8, 3.0, 3, 41650},
    {"ITAPUÃ", "ORLA", 15.0, 4.2, 7, 41620},
    {"STELLA MARIS", "ORLA", 17.0, 5.6, 3, 41600},
    {"LIBERDADE", "MIOLO", 2.4, 2.4, 7, 40325},
    {"BARBALHO", "CENTRO", 1.8, 1.4, 3, 40301},
    {"SÃO CAETANO", "MIOLO", 3.6, 3.8, 5, 40391},
    {"CABULA", "MIOLO", 5.6, 2.6, 6, 41150},
    {"PERNAMBUÉS", "MIOLO", 6.8, 2.2, 6, 41100},
    {"PAU DA LIMA", "MIOLO", 9.0, 4.6, 5, 41235},
    {"CAJAZEIRAS", "MIOLO", 12.0, 7.6, 6, 41340},
    {"CALÇADA", "CIDADE BAIXA", 1.0, 2.6, 3, 40410},
    {"RIBEIRA", "CIDADE BAIXA", 0.6, 4.6, 3, 40420},
    {"BONFIM", "CIDADE BAIXA", 0.8, 4.0, 3, 40415},
    {"PERIPERI", "SUBÚRBIO", 2.2, 9.4, 4, 40720},
    {"PARIPE", "SUBÚRBIO", 3.0, 11.6, 4, 40800},
};
constexpr int kNeighbourhoodCount = int(std::size(kNeighbourhoods));

struct City {
    const char* name;
    const char* uf;
};
const City kCities[] = {{"SALVADOR", "BA"},         {"LAURO DE FREITAS", "BA"}, {"CAMAÇARI", "BA"},
                        {"SIMÕES FILHO", "BA"},     {"CANDEIAS", "BA"},         {"DIAS D'ÁVILA", "BA"},
                        {"FEIRA DE SANTANA", "BA"}, {"ITAPARICA", "BA"},        {"VERA CRUZ", "BA"},
                        {"MATA DE SÃO JOÃO", "BA"}};

const char* const kMaleNames[] = {
    "JOSÉ",     "JOÃO",      "ANTÔNIO",   "FRANCISCO", "CARLOS",  "PAULO",      "PEDRO",      "LUCAS",
    "LUIZ",     "MARCOS",    "LUÍS",      "GABRIEL",   "RAFAEL",  "DANIEL",     "MARCELO",    "BRUNO",
    "EDUARDO",  "FELIPE",    "RAIMUNDO",  "RODRIGO",   "MANOEL",  "NELSON",     "ROBERTO",    "FÁBIO",
    "JORGE",    "SÉRGIO",    "EDSON",     "ANDERSON",  "ADRIANO", "RICARDO",    "GILBERTO",   "WASHINGTON",
    "CLÁUDIO",  "VALDIR",    "ROQUE",     "EDNALDO",   "JAILSON", "ALEXSANDRO", "CRISTIANO",  "GENIVALDO",
    "UBIRATAN", "ERIVALDO",  "JOSENILDO", "DIEGO",     "THIAGO",  "LEANDRO",    "WELLINGTON", "ALMIR",
    "CAETANO",  "DORIVAL",   "HÉLIO",     "IVAN",      "JACKSON", "KLEBER",     "MILTON",     "NILTON",
    "OSVALDO",  "REGINALDO", "SIDNEI",    "VAGNER"};
const char* const kFemaleNames[] = {
    "MARIA",     "ANA",       "FRANCISCA", "ANTÔNIA",   "ADRIANA",  "JULIANA", "MÁRCIA",  "FERNANDA",
    "PATRÍCIA",  "ALINE",     "SANDRA",    "CAMILA",    "AMANDA",   "BRUNA",   "JÉSSICA", "LETÍCIA",
    "JÚLIA",     "LUCIANA",   "VANESSA",   "MARIANA",   "GABRIELA", "VALÉRIA", "ADRIELE", "SIMONE",
    "ROSÂNGELA", "CRISTIANE", "EDNA",      "GILVANETE", "IVONE",    "JOSEFA",  "LÚCIA",   "MARLENE",
    "NEIDE",     "RAIMUNDA",  "SÔNIA",     "TEREZA",    "VERA",     "ZÉLIA",   "CLÁUDIA", "DANIELA",
    "ELIANE",    "FABIANA",   "GISELE",    "HELENA",    "IARA",     "JANAÍNA", "KÁTIA",   "LÍVIA",
    "MIRIAM",    "NÁDIA"};
const char* const kSurnames[] = {
    "SILVA",      "SANTOS",   "OLIVEIRA",   "SOUZA",   "LIMA",     "PEREIRA", "FERREIRA",   "COSTA",
    "RODRIGUES",  "ALMEIDA",  "NASCIMENTO", "ALVES",   "CARVALHO", "ARAÚJO",  "RIBEIRO",    "GOMES",
    "MARTINS",    "ROCHA",    "BARBOSA",    "MELO",    "CARDOSO",  "REIS",    "TEIXEIRA",   "CORREIA",
    "MOREIRA",    "JESUS",    "CONCEIÇÃO",  "BISPO",   "PASSOS",   "BONFIM",  "SACRAMENTO", "ANUNCIAÇÃO",
    "CRUZ",       "MACHADO",  "NUNES",      "MENDES",  "FREITAS",  "PINTO",   "DIAS",       "MOURA",
    "CAVALCANTI", "BRITO",    "VIANA",      "QUEIROZ", "MATOS",    "SAMPAIO", "BARRETO",    "GUIMARÃES",
    "TAVARES",    "AMORIM",   "PAIXÃO",     "FONSECA", "MIRANDA",  "LOPES",   "BATISTA",    "CAMPOS",
    "VIEIRA",     "ANDRADE",  "MONTEIRO",   "PORTO",   "SOARES",   "BORGES",  "AZEVEDO",    "CUNHA",
    "XAVIER",     "PIMENTEL", "SENA",       "GÓIS",    "LEAL",     "BASTOS"};
const char* const kCompoundSurnames[] = {"DA SILVA",      "DOS SANTOS",  "DE JESUS",  "DA CONCEIÇÃO",
                                         "DO NASCIMENTO", "DE OLIVEIRA", "DE SOUZA",  "DA CRUZ",
                                         "DOS REIS",      "DO ROSÁRIO",  "DE ARAÚJO", "DA PAIXÃO"};

const char* const kStreetTitles[] = {"DR.",  "PROF.", "CEL.", "GAL.",    "DEP.",  "VER.",   "MAJ.",     "PE.",
                                     "FREI", "DES.",  "ENG.", "MAESTRO", "POETA", "CÔNEGO", "MONSENHOR"};
const char* const kStreetThemes[] = {
    "DAS FLORES",       "DO SOSSEGO",       "SETE DE SETEMBRO", "DOIS DE JULHO",
    "DAS MANGUEIRAS",   "DO CANAL",         "DA PAZ",           "DA FÉ",
    "DA ESPERANÇA",     "DO SOL",           "DA LUA",           "DAS PALMEIRAS",
    "DOS COQUEIROS",    "DO FAROL",         "DA IGREJA",        "DA LIBERDADE",
    "DA INDEPENDÊNCIA", "DOS MARTÍRIOS",    "DA MATRIZ",        "DO MERCADO",
    "DA FEIRA",         "DO CRUZEIRO",      "DAS ACÁCIAS",      "DOS IPÊS",
    "DAS ORQUÍDEAS",    "DA BAHIA",         "DO ATLÂNTICO",     "DOS PESCADORES",
    "DAS BAIANAS",      "DO GRAVATÁ",       "DA AMIZADE",       "DA UNIÃO",
    "DO PROGRESSO",     "DA VITÓRIA RÉGIA", "DOS OPERÁRIOS",    "DO RIO",
    "DA LAGOA",         "DO MIRANTE",       "DA ALEGRIA",       "DA CONQUISTA"};
const char* const kOldStreetNames[] = {
    "DO CAMPO",  "DA FONTE NOVA", "DO CURRAL",   "DO ENGENHO",   "DA BICA",     "DO CANO",
    "DA LAMA",   "DOS ALAGADOS",  "DA CAPELA",   "DA BOIADA",    "DO QUIABO",   "DA JAQUEIRA",
    "DO BURACO", "DA PEDREIRA",   "DO CAMPINHO", "DA GAMELEIRA", "DO CAJUEIRO", "DA OLARIA",
    "DO TANQUE", "DA CACIMBA",    "DO ARRAIAL",  "DA ROÇA"};

struct Weighted {
    const char* text;
    int weight;
};
const Weighted kStreetKinds[] = {{"RUA", 58},    {"AVENIDA", 9}, {"TRAVESSA", 14},
                                 {"LADEIRA", 5}, {"ALAMEDA", 5}, {"PRAÇA", 3},
                                 {"VILA", 2},    {"ESTRADA", 2}, {"LARGO", 2}};

const char* const kComplements[] = {"CASA 2",         "CASA 3",   "FUNDOS",
                                    "TÉRREO",         "LOJA 3",   "SALA 405",
                                    "BLOCO B",        "1º ANDAR", "COND. SOL NASCENTE",
                                    "EDIF. ATLÂNTICO"};
const char* const kReferences[] = {
    "PRÓXIMO AO MERCADO",   "EM FRENTE À PRAÇA",     "AO LADO DA FARMÁCIA",      "PRÉDIO AZUL",
    "PORTÃO VERDE",         "ESQUINA COM A PADARIA", "PERTO DO PONTO DE ÔNIBUS", "ATRÁS DA IGREJA",
    "EM FRENTE AO COLÉGIO", "AO LADO DO POSTO"};
const char* const kBusinessKinds[] = {"FARMÁCIA",    "PADARIA", "MERCADINHO",    "CLÍNICA",     "LANCHONETE",
                                      "RESTAURANTE", "OFICINA", "ESCRITÓRIO",    "HOTEL",       "POUSADA",
                                      "LOJA",        "SALÃO",   "DISTRIBUIDORA", "CONSULTÓRIO", "ACADEMIA"};
const char* const kBusinessNames[] = {
    "SÃO JOSÉ",    "BOM JESUS",        "PÃO QUENTE", "ESTRELA",      "DO POVO", "CENTRAL",   "NOVA ERA",
    "DOIS IRMÃOS", "SANTA LUZIA",      "BOA VISTA",  "DO BAIRRO",    "REAL",    "PRIMAVERA", "ATLÂNTICO",
    "BAHIA",       "SENHOR DO BONFIM", "IEMANJÁ",    "SOL NASCENTE", "PRAIA",   "RECÔNCAVO"};
const char* const kOrderRemarks[] = {"LEVAR TROCO PARA 50",
                                     "CLIENTE AGUARDA NA PORTARIA",
                                     "URGENTE",
                                     "LEVAR CAPACETE EXTRA",
                                     "ENTREGA DE DOCUMENTOS",
                                     "BUSCAR NA ESQUINA",
                                     "CLIENTE COM BAGAGEM",
                                     "IDA E VOLTA",
                                     "PAGAMENTO NO DESTINO",
                                     "LIGAR AO CHEGAR",
                                     "ENTREGA DE REMÉDIO",
                                     "BUSCAR ENCOMENDA"};
const char* const kLeaving[] = {"PEDIU DEMISSÃO", "MUDOU DE CIDADE", "DESLIGADO POR FALTAS",
                                "ARRUMOU EMPREGO FIXO", "MOTO ROUBADA"};

const char* const kModels[] = {
    "HONDA CG 125 TITAN", "HONDA CG 150 FAN", "YAMAHA YBR 125",  "YAMAHA FACTOR 125",  "SUZUKI YES 125",
    "HONDA BIZ 125",      "HONDA POP 100",    "DAFRA SPEED 150", "HONDA NXR 150 BROS", "YAMAHA FAZER 250"};
const char* const kColours[] = {"PRETA", "VERMELHA", "PRATA", "AZUL", "BRANCA", "CINZA", "AMARELA", "VERDE"};
const char* const kConditions[] = {"ÓTIMO", "BOM", "REGULAR", "RUIM"};
const char* const kPapers[] = {"EM DIA", "LICENCIAMENTO ATRASADO", "IPVA PENDENTE", "VENCIDA"};

// Telephone categories and their share of the customers.
enum PhoneCategory { kResidencial = 1, kComercial, kCelular, kOrelhao };
const Weighted kPhoneCategories[] = {
    {"RESIDENCIAL", 55}, {"COMERCIAL", 15}, {"CELULAR", 25}, {"ORELHÃO/PÚBLICO", 5}};

// Fare categories: up to `km` of distance between the neighbourhoods' centres.
struct FareCategory {
    const char* description;
    double km;
    int day, night;
};
const FareCategory kFares[] = {
    {"CATEGORIA 1 - ATÉ 3 KM", 3, 6, 7},         {"CATEGORIA 2 - DE 3 A 5 KM", 5, 8, 10},
    {"CATEGORIA 3 - DE 5 A 8 KM", 8, 10, 12},    {"CATEGORIA 4 - DE 8 A 11 KM", 11, 12, 15},
    {"CATEGORIA 5 - DE 11 A 14 KM", 14, 15, 18}, {"CATEGORIA 6 - DE 14 A 17 KM", 17, 18, 22},
    {"CATEGORIA 7 - DE 17 A 20 KM", 20, 22, 26}, {"CATEGORIA 8 - ACIMA DE 20 KM", 1e9, 25, 30}};

// Courier categories (tb_categoria_motoqueiro).
enum CourierCategory { kMensalista = 1, kDiariaDia, kDiariaNoite, kDiaria24, kFreeLancer };
struct CourierCategoryDef {
    const char* name;
    int price;
    int limitStep;
};
const CourierCategoryDef kCourierCategories[] = {{"MENSALISTA", 0, 10},
                                                 {"DIÁRIA DIA", 15, 5},
                                                 {"DIÁRIA NOITE", 12, 5},
                                                 {"DIÁRIA 24 HORAS", 25, 5},
                                                 {"FREE LANCER", 8, 5}};
constexpr int kMonthlyFee = 250;

enum Shift { kDia = 1, kNoite, kFree, k24h };

// Codes of the reference data (00_tables.sql).
constexpr int kCaixa = 15;
constexpr int kTipoDiaria = 1, kTipoAvulso = 3, kTipoDespesa = 4, kTipoVale = 5, kTipoManutencao = 6,
              kTipoCombustivel = 7;
constexpr int kStatusDisponivel = 1, kStatusLocado = 2, kStatusManutencao = 3, kStatusExtraviado = 4,
              kStatusDevolvido = 5;

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}
double amount(qint64 cents) {
    return double(cents) / 100.0;
}

QString digits(Rng& rng, int n) {
    QString out;
    for (int i = 0; i < n; ++i) out += QChar(u'0' + rng.below(10));
    return out;
}

QString formatCep(int prefix, int suffix) {
    return QString::asprintf("%05d-%03d", prefix, suffix);
}

QString cpf(Rng& rng) {
    int d[11];
    for (int i = 0; i < 9; ++i) d[i] = rng.below(10);
    for (int k = 9; k <= 10; ++k) {
        int sum = 0;
        for (int i = 0; i < k; ++i) sum += d[i] * (k + 1 - i);
        const int r = sum * 10 % 11;
        d[k] = r == 10 ? 0 : r;
    }
    return QString::asprintf("%d%d%d.%d%d%d.%d%d%d-%d%d", d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7],
                             d[8], d[9], d[10]);
}

QString phoneText(int number) {
    return QString::asprintf("(71) %04d-%04d", number / 10000, number % 10000);
}

QString asciiLower(const QString& text) {
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() >= 128) continue;
        if (c.isLetterOrNumber())
            out += c.toLower();
        else if (c == u' ')
            out += u'.';
    }
    return out;
}

struct Street {
    QString kind, name;
    int bairro;  // index into kNeighbourhoods
    QString cep;
};

struct Customer {
    int telefone;
    QString nome;
    int street;
    QString numero, complemento, antiga;
    int category;
    qint64 user;
    QString since;
    QVariant reference;
};

struct Courier {
    int matricula;
    QString nome;
    int shift;
    int category;
    qint64 limitCents;
    qint64 hired;  // moment
    qint64 left;   // moment; max when still working
    int radio;     // Cd_Radio
};

struct ShiftSpan {
    int courier;
    qint64 start, end;
    bool open;
};

enum EventKind { kRentStart, kRentEnd, kMonthly, kReceipt, kExpense, kVale };
struct Event {
    qint64 at;
    int seq;
    EventKind kind;
    int who;  // courier index, span index or employee id
};

// ---------------------------------------------------------------------------------------
// The orders: made by a helper thread while this one writes them, many rows per statement
// ---------------------------------------------------------------------------------------

// What an order takes from its customer, close together: the orders pick customers at random.
// The texts are UTF-8, in one block that lasts the whole load.
struct Caller {
    int telefone, street, bairro, category;
    std::string_view nome, numero, complemento, antiga;
};

// An order as it goes into pedido, its texts in UTF-8: its customer's, or its own when it has one.
struct OrderRow {
    int telefone, street, origin, destination, route, courier, category;
    double fare;
    qint64 user;
    std::string_view requester, numero, complemento, antiga, remark;
    QByteArray ownRequester, ownNumero, moment;
};
using OrderChunk = std::vector<OrderRow>;

// Chunks of rows from the thread that makes them to the one that writes them, a few at a time.
class Handoff {
  public:
    // False when the writer gave up.
    bool give(OrderChunk chunk) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return cancelled_ || chunks_.size() < kRoom; });
        if (cancelled_) return false;
        chunks_.push_back(std::move(chunk));
        changed_.notify_all();
        return true;
    }
    // Nothing once the maker is done and every chunk taken.
    std::optional<OrderChunk> take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return closed_ || !chunks_.empty(); });
        if (chunks_.empty()) return std::nullopt;
        OrderChunk chunk = std::move(chunks_.front());
        chunks_.pop_front();
        changed_.notify_all();
        return chunk;
    }
    void close() { set(closed_); }
    void cancel() { set(cancelled_); }

  private:
    static constexpr size_t kRoom = 16;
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

    void write(const OrderChunk& rows) {
        size_t i = 0;
        for (; i + kBatch <= rows.size(); i += kBatch) {
            for (int r = 0; r < kBatch; ++r) bind(batch_, r * kColumns, rows[i + r]);
            batch_.step();
        }
        for (; i < rows.size(); ++i) {
            bind(single_, 0, rows[i]);
            single_.step();
        }
    }

  private:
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
    static void bind(Statement& st, int at, const OrderRow& o) {
        st.bindInt(at + 1, o.telefone);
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

// ---------------------------------------------------------------------------------------
// The generator
// ---------------------------------------------------------------------------------------

class Seeder {
  public:
    Seeder(sqlite3* db, const DemoOptions& o, const QDateTime& now)
        : db_(db),
          o_(o),
          rng_(o.seed),
          firstDay_(now.date().addDays(-(o.days - 1))),
          moments_(firstDay_, o.days) {
        now_ = qint64(o.days - 1) * kDay + now.time().msecsSinceStartOfDay() / 1000;
    }

    void run() {
        employeesAndUsers();
        cities();
        neighbourhoods();
        streets();
        phoneCategories();
        routes();
        vehicles();
        couriers();
        radios();
        customers();
        customerAndOrderRows();
        rentalsAndCash();
    }

  private:
    QString name(bool female) {
        QString n = s(female ? rng_.pick(kFemaleNames) : rng_.pick(kMaleNames));
        if (rng_.chance(0.25)) n += " " + s(female ? rng_.pick(kFemaleNames) : rng_.pick(kMaleNames));
        return n;
    }
    QString surname() { return s(rng_.chance(0.15) ? rng_.pick(kCompoundSurnames) : rng_.pick(kSurnames)); }
    QString personName(bool female) {
        QString full = name(female) + " " + surname();
        if (rng_.chance(0.6)) {
            const QString last = surname();
            if (!full.endsWith(last)) full += " " + last;
        }
        return full.left(50);
    }
    int neighbourhoodByWeight() {
        static const auto weights = [] {
            QVector<int> w;
            for (const auto& n : kNeighbourhoods) w << n.weight;
            return w;
        }();
        static const int total = [] {
            int t = 0;
            for (const auto& n : kNeighbourhoods) t += n.weight;
            return t;
        }();
        return rng_.weighted(weights, total);
    }
    QString bairroName(int i) const { return s(kNeighbourhoods[i].name); }
    QString text(qint64 moment) const { return moments_.text(moment); }

    void employeesAndUsers() {
        Statement emp(db_,
                      "INSERT INTO tb_funcionario (nm_funcionario, Ds_Endereco, Nm_Bairro, Nr_Telefone, "
                      "Nr_Celular, Ds_Email, Dt_Cadastro) VALUES (?,?,?,?,?,?,?)");
        for (int i = 0; i < 12; ++i) {
            const bool female = rng_.chance(0.6);
            const QString nome = personName(female);
            const int b = rng_.below(kNeighbourhoodCount);
            emp.run({nome, QString("RUA %1, %2").arg(s(rng_.pick(kStreetThemes))).arg(rng_.between(1, 900)),
                     bairroName(b), 30000000 + rng_.below(9999999), 81000000 + rng_.below(18999999),
                     asciiLower(nome.section(' ', 0, 0)) + QString::number(i + 1) + "@zelvora.com.br",
                     text(-kDay * rng_.between(200, 2000) + 9 * kHour)});
            employees_ << emp.lastId();
        }
        if (!o_.passwordHasher) throw Error("seedDemo: no password hasher given");
        Statement user(db_,
                       "INSERT INTO usuario (usuario, senha, acesso, id_funcionario, Dt_Cadastro) "
                       "VALUES (?,?,?,?,?)");
        user.run({o_.adminName, o_.passwordHasher(o_.adminPassword), "3", employees_[0], text(-kDay * 900)});
        admin_ = user.lastId();
        user.run(
            {o_.operatorName, o_.passwordHasher(o_.operatorPassword), "1", employees_[1], text(-kDay * 600)});
        operator_ = user.lastId();
    }

    qint64 someUser() { return rng_.chance(0.8) ? operator_ : admin_; }

    void cities() {
        Statement st(db_, "INSERT INTO cidade (id_cidade, cidade, Uf) VALUES (?,?,?)");
        int id = 1;
        for (const City& c : kCities) st.run({id++, s(c.name), s(c.uf)});
    }

    void neighbourhoods() {
        Statement st(db_, "INSERT INTO bairro (ID_BAIRRO, BAIRRO, PONTO, datacad) VALUES (?,?,?,?)");
        for (int i = 0; i < kNeighbourhoodCount; ++i)
            st.run({i + 1, bairroName(i), QString::asprintf("PONTO %02d", i + 1),
                    text(-kDay * rng_.between(400, 3000) + 10 * kHour)});
    }

    QString streetName() {
        for (int attempt = 0; attempt < 60; ++attempt) {
            QString n;
            const double r = rng_.unit();
            if (r < 0.12)
                n = s(rng_.pick(kStreetThemes));
            else if (r < 0.55)
                n = s(rng_.pick(kStreetTitles)) + " " + name(false) + " " + s(rng_.pick(kSurnames));
            else
                n = name(rng_.chance(0.25)) + " " + surname() + " " + s(rng_.pick(kSurnames));
            n = n.left(70);
            if (!streetNames_.contains(n)) {
                streetNames_.insert(n);
                return n;
            }
        }
        const QString n = QString("PROJETADA %1").arg(streetNames_.size() + 1);
        streetNames_.insert(n);
        return n;
    }

    void streets() {
        Statement st(db_,
                     "INSERT INTO logradouro (ID_LOGRADOURO, LOGRADOURO, NOME_LOGRADOURO, ID_BAIRRO, "
                     "BAIRRO_INICIO, BAIRRO_FIM, REFERENCIA, CIDADE, UF, CEP, ANTIGA, id_cidade) "
                     "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        Statement old(db_, "INSERT INTO RUA_ANTIGA (ANTIGA, NOME, BAIRRO, SETOR, CEP) VALUES (?,?,?,?,?)");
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
            street.bairro = i < kNeighbourhoodCount ? i : neighbourhoodByWeight();
            const Neighbourhood& nb = kNeighbourhoods[street.bairro];
            cepNext[street.bairro] += rng_.between(1, 9);
            street.cep = formatCep(nb.cep, cepNext[street.bairro] % 1000);
            int end = street.bairro;
            if (rng_.chance(0.3)) end = nearestOther(street.bairro);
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
            streets_ << street;
        }
    }

    int nearestOther(int b) const {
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
    static double distance(int a, int b) {
        return std::hypot(kNeighbourhoods[a].x - kNeighbourhoods[b].x,
                          kNeighbourhoods[a].y - kNeighbourhoods[b].y);
    }

    void phoneCategories() {
        Statement st(db_, "INSERT INTO categoria_telefone (id_categoria, categoria_telefone) VALUES (?,?)");
        int id = 1;
        for (const auto& c : kPhoneCategories) st.run({id++, s(c.text)});
    }

    void routes() {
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
        std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.name < b.name; });

        Statement route(db_,
                        "INSERT INTO trajeto2009 (id_trajeto, trajeto, id_categoria_Valor, id_bairro_origem, "
                        "id_bairro_destino) VALUES (?,?,?,?,?)");
        Statement old(db_,
                      "INSERT INTO trajeto (ID_TRAJETO, TRAJETO, valorDia, ValorNoite, PONTO, DATACAD) "
                      "VALUES (?,?,?,?,?,?)");
        routeId_.assign(kNeighbourhoodCount * kNeighbourhoodCount, 0);
        routeFare_.assign(kNeighbourhoodCount * kNeighbourhoodCount, 0);
        int rid = 1;
        for (const Pair& p : pairs) {
            const double km = distance(p.o, p.d);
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
            routeFare_[p.o * kNeighbourhoodCount + p.d] = kFares[c].day;
            ++rid;
        }
    }

    void vehicles() {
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

    void couriers() {
        Statement cat(db_,
                      "INSERT INTO tb_categoria_motoqueiro (Id_Categoria, Diaria, Vl_Categoria, "
                      "Vl_Atualiza_Limite_Debito) VALUES (?,?,?,?)");
        int id = 1;
        for (const auto& c : kCourierCategories)
            cat.run({id++, s(c.name), double(c.price), double(c.limitStep)});

        const int n = o_.couriers;
        QVector<int> shifts;
        const int day = n / 3, night = n / 3, free = n * 2 / 15;
        for (int i = 0; i < n; ++i)
            shifts << (i < day ? kDia : i < day + night ? kNoite : i < day + night + free ? kFree : k24h);
        rng_.shuffle(shifts);
        QSet<int> used;
        QVector<int> numbers;
        while (numbers.size() < n) {
            const int m = rng_.between(1000, 9999);
            if (!used.contains(m)) {
                used.insert(m);
                numbers << m;
            }
        }
        std::sort(numbers.begin(), numbers.end());
        const int leaving = n >= 10 ? std::max(1, n / 15) : 0;
        for (int i = 0; i < n; ++i) {
            Courier c;
            c.matricula = numbers[i];
            c.nome = personName(rng_.chance(0.06)).left(80);
            c.shift = shifts[i];
            c.category = rng_.chance(0.15)   ? kMensalista
                         : c.shift == kDia   ? kDiariaDia
                         : c.shift == kNoite ? kDiariaNoite
                         : c.shift == kFree  ? kFreeLancer
                                             : kDiaria24;
            static const int limits[] = {30, 40, 50, 60, 80, 100};
            c.limitCents = (c.category == kMensalista ? 50 : rng_.pick(limits)) * 100;
            c.hired = -kDay * rng_.between(30, 1500) + 9 * kHour + rng_.below(8 * 3600);
            c.left = std::numeric_limits<qint64>::max();
            c.radio = 0;
            couriers_ << c;
        }
        for (int k = 0; k < leaving; ++k) {
            Courier& c = couriers_[rng_.below(n)];
            if (c.left != std::numeric_limits<qint64>::max()) continue;
            c.left = kDay * rng_.between(std::min(10, o_.days - 1), std::max(0, o_.days - 2)) + 10 * kHour +
                     rng_.below(7 * 3600);
            if (c.left >= now_) c.left = now_ - kHour;
        }
    }

    void radios() {
        // Day and night couriers share a radio in pairs; the others have one each.
        QVector<int> day, night, others;
        for (int i = 0; i < couriers_.size(); ++i) {
            const int sh = couriers_[i].shift;
            (sh == kDia ? day : sh == kNoite ? night : others) << i;
        }
        const int needed = int(std::max(day.size(), night.size()) + others.size());
        const int count = std::max(o_.radios, needed);
        QVector<int> numbers;
        for (int i = 0; i < count; ++i) numbers << 101 + i;
        rng_.shuffle(numbers);
        int next = 0;
        struct Partners {
            QString dia, noite;
        };
        QHash<int, Partners> partners;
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
            if (couriers_[i].shift == k24h) partners[radio].noite = partners[radio].dia;
        }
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
            const Partners p = partners.value(r);
            par.run({QString::number(r), p.dia, p.noite});
        }
        insertCourierRows();
    }

    void insertCourierRows() {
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
            const int si = rng_.below(int(streets_.size()));
            const Street& street = streets_[si];
            const QString numero = QString::number(rng_.between(1, 999));
            const int birthCity = rng_.chance(0.7) ? 1 : rng_.between(2, int(std::size(kCities)));
            const QDate birth(rng_.between(1962, 1991), rng_.between(1, 12), rng_.between(1, 28));
            const bool left = c.left != std::numeric_limits<qint64>::max();
            // Bahia's plates of the time: JKA to JSZ
            const QString plate = QString("J%1%2-%3")
                                      .arg(QChar(u'K' + rng_.below(9)))
                                      .arg(QChar(u'A' + rng_.below(26)))
                                      .arg(digits(rng_, 4));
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

    int newPhone(int category) {
        for (;;) {
            const int n =
                category == kCelular ? 81000000 + rng_.below(18999999) : 32000000 + rng_.below(7999999);
            if (!phones_.contains(n)) {
                phones_.insert(n);
                return n;
            }
        }
    }

    void customers() {
        QVector<int> catWeights;
        int catTotal = 0;
        for (const auto& c : kPhoneCategories) {
            catWeights << c.weight;
            catTotal += c.weight;
        }
        customers_.reserve(o_.customers);
        for (int i = 0; i < o_.customers; ++i) {
            Customer c;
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
            c.since = text(-kDay * rng_.between(1, 900) + rng_.between(8 * 3600, 20 * 3600));
            c.reference = rng_.chance(0.2) ? QVariant(s(rng_.pick(kReferences))) : QVariant();
            customers_ << c;
        }
    }

    // In key order: each row goes at the end of the table.
    void insertCustomerRows() {
        Statement st(
            db_,
            "INSERT INTO cliente (TELEFONE, NOME, ID_LOGRADOURO, NUMERO, COMPLEMENTO, ANTIGA, ID_BAIRRO, "
            "ID_CIDADE, UF, CEP, ID_CATEGORIA, ID_USUARIO, DATACAD, REFERENCIA) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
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
    qint64 orderMoment() {
        static const QVector<int> hours = {3, 2, 1, 1, 1, 2,  4,  8, 10, 9, 8, 8,
                                           9, 8, 8, 8, 9, 10, 10, 9, 7,  6, 5, 4};
        static const int total = [] {
            int t = 0;
            for (int h : hours) t += h;
            return t;
        }();
        for (;;) {
            const qint64 m =
                kDay * rng_.below(o_.days) + kHour * rng_.weighted(hours, total) + rng_.below(3600);
            if (m < now_) return m;
        }
    }

    int courierFor(qint64 moment) {
        const int hour = int((moment - Moments::dayOf(moment) * kDay) / kHour);
        const bool daytime = hour >= 7 && hour < 19;
        for (int attempt = 0; attempt < 12; ++attempt) {
            const Courier& c = couriers_[rng_.below(int(couriers_.size()))];
            const bool covers = c.shift == k24h || (c.shift == kFree && daytime) ||
                                (c.shift == kDia && daytime) || (c.shift == kNoite && !daytime);
            if (covers && c.hired < moment && moment < c.left) return c.matricula;
        }
        return 0;
    }

    // The customers' rows go in while a helper thread makes the orders (it alone draws numbers
    // meanwhile), then the orders as they come.
    void customerAndOrderRows() {
        gatherCallers();
        Handoff handoff;
        std::exception_ptr failure;
        std::thread maker([&] {
            try {
                makeOrders(handoff);
            } catch (...) {
                failure = std::current_exception();
            }
            handoff.close();
        });
        try {
            insertCustomerRows();
            OrderWriter writer(db_);
            while (const std::optional<OrderChunk> chunk = handoff.take()) writer.write(*chunk);
        } catch (...) {
            handoff.cancel();
            maker.join();
            throw;
        }
        maker.join();
        if (failure) std::rethrow_exception(failure);
    }

    void gatherCallers() {
        std::vector<size_t> ends;  // of each text in callerTexts_
        for (const Customer& c : customers_)
            for (const QString& t : {c.nome.left(50), c.numero, c.complemento, c.antiga}) {
                callerTexts_ += t.toStdString();
                ends.push_back(callerTexts_.size());
            }
        const std::string_view all(callerTexts_);
        size_t k = 0, at = 0;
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

    void makeOrders(Handoff& handoff) {
        QVector<qint64> when(o_.orders);
        for (qint64& m : when) m = orderMoment();
        std::sort(when.begin(), when.end());
        constexpr size_t kChunk = 4096;
        OrderChunk chunk;
        chunk.reserve(kChunk);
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
            o.courier = rng_.chance(0.03) ? 0 : courierFor(m);
            o.category = c.category;
            o.user = someUser();
            if (rng_.chance(0.12)) o.remark = rng_.pick(kOrderRemarks);
            o.moment = moments_.bytes(m);
            chunk.push_back(std::move(o));
            if (chunk.size() == kChunk) {
                if (!handoff.give(std::move(chunk))) return;
                chunk = OrderChunk();
                chunk.reserve(kChunk);
            }
        }
        if (!chunk.empty()) handoff.give(std::move(chunk));
    }

    // Shifts worked with a radio, rentals, returns, account movements and the cash book, in the
    // order they happened so that every key grows with time.
    void rentalsAndCash() {
        QVector<ShiftSpan> spans;
        for (int ci = 0; ci < couriers_.size(); ++ci) {
            const Courier& c = couriers_[ci];
            for (int d = -1; d < o_.days; ++d) {
                qint64 start = 0, end = 0;
                const qint64 base = kDay * d;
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
                        if ((d + ci) % 2 != 0) continue;
                        start = base + 7 * kHour + rng_.below(1200);
                        end = base + kDay + 6 * kHour + 40 * 60 + rng_.below(1140);
                }
                if (start < 0 || start >= now_ || start <= c.hired || end >= c.left) continue;
                spans.push_back({ci, start, end, end >= now_});
            }
        }

        QVector<Event> events;
        int seq = 0;
        for (int i = 0; i < spans.size(); ++i) {
            events.push_back({spans[i].start, seq++, kRentStart, i});
            if (!spans[i].open) events.push_back({spans[i].end, seq++, kRentEnd, i});
        }
        for (int ci = 0; ci < couriers_.size(); ++ci) {
            const Courier& c = couriers_[ci];
            for (int d = 0; d < o_.days; ++d) {
                const qint64 at = kDay * d + 10 * kHour + rng_.below(6 * 3600);
                if (at >= now_ || at <= c.hired || at >= c.left) continue;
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

        QVector<qint64> balance(couriers_.size(), 0);  // cents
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
                        const double r = rng_.unit();
                        pay = r < 0.65 ? price : r < 0.85 ? 0 : price / 2;
                    }
                    pay = std::max(pay, (minPay + 99) / 100 * 100);
                    if (pay > 9900) continue;  // refused: the courier could not pay his debt
                    rent.run({c.radio, c.matricula, text(sp.start), admin_, amount(pay), amount(price),
                              kStatusLocado});
                    const qint64 id = rent.lastId();
                    rentalOf[e.who] = id;
                    if (price > 0)
                        move.run(
                            {c.matricula, id, 0, amount(price), kTipoAvulso, admin_, text(sp.start + 20)});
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
        execSql(db_,
                "UPDATE tb_radio SET Id_Status_Radio = 2 WHERE Cd_Radio IN "
                "(SELECT Cd_Radio FROM tb_locacao_radio WHERE Id_Status_Radio = 2)");
        Statement away(db_,
                       "UPDATE tb_radio SET Id_Status_Radio = ? WHERE Cd_Radio IN (SELECT Cd_Radio FROM "
                       "tb_radio WHERE Id_Status_Radio = ? ORDER BY Cd_Radio DESC LIMIT ?)");
        away.run({kStatusManutencao, kStatusDisponivel, 2});
        away.run({kStatusExtraviado, kStatusDisponivel, 1});
    }

    sqlite3* db_;
    const DemoOptions& o_;
    Rng rng_;
    QDate firstDay_;
    Moments moments_;
    qint64 now_ = 0;
    QVector<qint64> employees_;
    qint64 admin_ = 0, operator_ = 0;
    QVector<Street> streets_;
    QSet<QString> streetNames_;
    std::vector<int> routeId_, routeFare_;
    QVector<Courier> couriers_;
    QSet<int> phones_;
    QVector<Customer> customers_;
    std::string callerTexts_;
    std::vector<Caller> callers_;
};

// ---------------------------------------------------------------------------------------
// The load: a new file written in one go
// ---------------------------------------------------------------------------------------

// At most 2 GiB, only what the load needs.
constexpr const char* kLoadCache = "PRAGMA cache_size = -2097152";

// While the company goes in, the file's settings are those of a bulk load into a file nobody
// else uses yet: a cache large enough that no page is written twice, the undo journal in memory
// (an error still undoes everything; the commit writes each page once, and waits for the disk as
// the file's setting asks), no key checked row by row (the keys are checked once at the end).
// The file's own settings come back afterwards, also on error.
class BulkLoad {
  public:
    explicit BulkLoad(sqlite3* db) : db_(db) {
        journal_ = text("PRAGMA journal_mode");
        cache_ = scalar(db, "PRAGMA cache_size");
        execSql(db, "PRAGMA foreign_keys = OFF");
        execSql(db, kLoadCache);
        execSql(db, "PRAGMA threads = 4");  // the indexes sorted by helper threads
        // Leaving WAL needs the file to itself; when another connection holds it, WAL it stays.
        sqlite3_exec(db, "PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr);
    }
    ~BulkLoad() {
        sqlite3_exec(db_, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, ("PRAGMA journal_mode = " + journal_).constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db_, ("PRAGMA cache_size = " + QByteArray::number(cache_)).constData(), nullptr, nullptr,
                     nullptr);
        sqlite3_exec(db_, "PRAGMA threads = 0", nullptr, nullptr, nullptr);
    }
    BulkLoad(const BulkLoad&) = delete;
    BulkLoad& operator=(const BulkLoad&) = delete;

  private:
    QByteArray text(const char* sql) {
        sqlite3_stmt* st = nullptr;
        QByteArray out;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }
    sqlite3* db_;
    QByteArray journal_;
    qint64 cache_ = -2000;
};

// An index or trigger set aside for the load: the statement that makes it again, as the schema
// wrote it, and for an index whether its keys come in the order the rows went in (the orders go
// in by time).
struct BulkObject {
    QString sql;
    bool keysInOrder;
};

// The own indexes and triggers of the orders and the customers, dropped while a million rows go
// in: an index built once from sorted rows costs a fraction of keeping it up row by row, and the
// generator writes no text wider than its column.
QVector<BulkObject> setAsideBulkObjects(sqlite3* db) {
    QVector<BulkObject> recreate;
    QStringList drop;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(
            db,
            "SELECT type, name, sql, type = 'index' AND tbl_name = 'pedido' AND (SELECT name "
            "FROM pragma_index_info(m.name) WHERE seqno = 0) = 'datacad' FROM sqlite_master m "
            "WHERE tbl_name IN ('pedido', 'cliente') AND type IN ('index', 'trigger') AND sql IS "
            "NOT NULL ORDER BY type, name",
            -1, &st, nullptr) != SQLITE_OK)
        throw Error(QString::fromUtf8(sqlite3_errmsg(db)));
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto column = [st](int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        };
        drop << "DROP " + column(0).toUpper() + " \"" + column(1) + "\"";
        recreate.push_back({column(2), sqlite3_column_int(st, 3) != 0});
    }
    sqlite3_finalize(st);
    for (const QString& sql : drop) execSql(db, sql.toUtf8().constData());
    return recreate;
}

// SQLite sorts the keys of a new index in runs as large as the page cache, each run by a helper
// thread, and then merges them: runs of a few MiB make the orders' indexes in about half the
// time of one sort of all their keys in memory. Keys that come in order are quicker in one run.
// Meanwhile the small cache may write pages of the load out early; the undo journal still holds
// what a rollback needs.
void makeAgain(sqlite3* db, const QVector<BulkObject>& objects) {
    for (const BulkObject& o : objects) {
        execSql(db, o.keysInOrder ? kLoadCache : "PRAGMA cache_size = -4096");
        execSql(db, o.sql.toUtf8().constData());
    }
    execSql(db, kLoadCache);
}

// The calls of each telephone counted from the orders written, as the schema's step 2 counts
// those of a file that had none.
void recountCalls(sqlite3* db) {
    QFile step(QStringLiteral(":/db/sql/steps/002_chamadas.sql"));
    if (!step.open(QIODevice::ReadOnly)) throw Error("seedDemo: the schema's counting of calls is missing");
    execSql(db, step.readAll().constData());
}

}  // namespace

void seedDemo(EmbeddedServer& server, const DemoOptions& options) {
    if (options.customers < 1 || options.streets < 1 || options.days < 1 || options.orders < 0 ||
        options.couriers < 4 || options.radios < 0)
        throw Error("seedDemo: customers, streets and days must be at least 1, couriers at least 4");
    if (options.streets > 200000) throw Error("seedDemo: at most 200000 streets");
    sqlite3* db = server.handle();
    // The neighbourhood of key 0 (the destination not given) is the schema's, not data.
    if (scalar(db,
               "SELECT (SELECT count(*) FROM usuario) + (SELECT count(*) FROM bairro WHERE ID_BAIRRO <> 0) + "
               "(SELECT count(*) FROM pedido)") > 0)
        throw Error("the database already holds data; demo data goes into a new database");
    const QDateTime now = options.now.isValid() ? options.now : QDateTime::currentDateTime();

    BulkLoad load(db);
    try {
        execSql(db, "BEGIN IMMEDIATE");
        const QVector<BulkObject> bulkObjects = setAsideBulkObjects(db);
        Seeder(db, options, now).run();
        makeAgain(db, bulkObjects);
        recountCalls(db);
        // The demonstration's rows were generated, not typed by an operator: no history of them.
        execSql(db, "DELETE FROM historico");
        if (scalar(db, "SELECT count(*) FROM pragma_foreign_key_check") > 0)
            throw Error("seedDemo: generated rows break a foreign key");
        execSql(db, "COMMIT");
    } catch (...) {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace db
