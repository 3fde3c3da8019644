/*
 * Holds the constant tables and codes from which the demonstration data are drawn; the seeding
 * code reads them and nothing here runs. Position carries meaning: where a table becomes reference
 * rows, the entry at index i gets id i + 1, and the code that refers to those rows does the same
 * sum. Inserting or reordering entries therefore moves ids, and the enums that name some of them
 * must follow. Weights are shares relative to the sum of their own table, not percentages.
 */
#pragma once
// The demonstration company's city and its reference lists: neighbourhoods, cities, names, streets'
// kinds, vehicles, telephone, fare and courier categories, and the codes of the reference rows.
#include <iterator>

namespace db::demo {

// The city

struct Neighbourhood {
    const char* name;
    // The wider zone of the city, repeated in each row; several neighbourhoods share one.
    const char* sector;
    double x, y;  // km, for the fare categories
    int weight;   // share of streets, customers and destinations
    int cep;      // first five digits of its postal codes
};

// An entry's index is the neighbourhood's number in memory and index + 1 its id in the database:
// PITUBA is index 14, id 15. The weights add up to 175, so PITUBA with 9 stands for about 5 in 100
// draws. Being inline, the table is one object shared by the sources that include this header.
inline const Neighbourhood kNeighbourhoods[] = {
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
// Also the width of a row in the origin and destination tables, where a pair sits at origin *
// count + destination. With 40 neighbourhoods that makes 1600 pairs, so those tables must be built
// from this same count.
constexpr int kNeighbourhoodCount = int(std::size(kNeighbourhoods));

// A city's id is its position in kCities plus one; uf is the two-letter state.
struct City {
    const char* name;
    const char* uf;
};
// SALVADOR must stay first: customers and couriers are written with the fixed city id 1, and a
// courier's birthplace is city 1 in 70% of cases, else one drawn from id 2 to the last.
inline const City kCities[] = {{"SALVADOR", "BA"},         {"LAURO DE FREITAS", "BA"}, {"CAMAÇARI", "BA"},
                        {"SIMÕES FILHO", "BA"},     {"CANDEIAS", "BA"},         {"DIAS D'ÁVILA", "BA"},
                        {"FEIRA DE SANTANA", "BA"}, {"ITAPARICA", "BA"},        {"VERA CRUZ", "BA"},
                        {"MATA DE SÃO JOÃO", "BA"}};

inline const char* const kMaleNames[] = {
    "JOSÉ",     "JOÃO",      "ANTÔNIO",   "FRANCISCO", "CARLOS",  "PAULO",      "PEDRO",      "LUCAS",
    "LUIZ",     "MARCOS",    "LUÍS",      "GABRIEL",   "RAFAEL",  "DANIEL",     "MARCELO",    "BRUNO",
    "EDUARDO",  "FELIPE",    "RAIMUNDO",  "RODRIGO",   "MANOEL",  "NELSON",     "ROBERTO",    "FÁBIO",
    "JORGE",    "SÉRGIO",    "EDSON",     "ANDERSON",  "ADRIANO", "RICARDO",    "GILBERTO",   "WASHINGTON",
    "CLÁUDIO",  "VALDIR",    "ROQUE",     "EDNALDO",   "JAILSON", "ALEXSANDRO", "CRISTIANO",  "GENIVALDO",
    "UBIRATAN", "ERIVALDO",  "JOSENILDO", "DIEGO",     "THIAGO",  "LEANDRO",    "WELLINGTON", "ALMIR",
    "CAETANO",  "DORIVAL",   "HÉLIO",     "IVAN",      "JACKSON", "KLEBER",     "MILTON",     "NILTON",
    "OSVALDO",  "REGINALDO", "SIDNEI",    "VAGNER"};
inline const char* const kFemaleNames[] = {
    "MARIA",     "ANA",       "FRANCISCA", "ANTÔNIA",   "ADRIANA",  "JULIANA", "MÁRCIA",  "FERNANDA",
    "PATRÍCIA",  "ALINE",     "SANDRA",    "CAMILA",    "AMANDA",   "BRUNA",   "JÉSSICA", "LETÍCIA",
    "JÚLIA",     "LUCIANA",   "VANESSA",   "MARIANA",   "GABRIELA", "VALÉRIA", "ADRIELE", "SIMONE",
    "ROSÂNGELA", "CRISTIANE", "EDNA",      "GILVANETE", "IVONE",    "JOSEFA",  "LÚCIA",   "MARLENE",
    "NEIDE",     "RAIMUNDA",  "SÔNIA",     "TEREZA",    "VERA",     "ZÉLIA",   "CLÁUDIA", "DANIELA",
    "ELIANE",    "FABIANA",   "GISELE",    "HELENA",    "IARA",     "JANAÍNA", "KÁTIA",   "LÍVIA",
    "MIRIAM",    "NÁDIA"};
inline const char* const kSurnames[] = {
    "SILVA",      "SANTOS",   "OLIVEIRA",   "SOUZA",   "LIMA",     "PEREIRA", "FERREIRA",   "COSTA",
    "RODRIGUES",  "ALMEIDA",  "NASCIMENTO", "ALVES",   "CARVALHO", "ARAÚJO",  "RIBEIRO",    "GOMES",
    "MARTINS",    "ROCHA",    "BARBOSA",    "MELO",    "CARDOSO",  "REIS",    "TEIXEIRA",   "CORREIA",
    "MOREIRA",    "JESUS",    "CONCEIÇÃO",  "BISPO",   "PASSOS",   "BONFIM",  "SACRAMENTO", "ANUNCIAÇÃO",
    "CRUZ",       "MACHADO",  "NUNES",      "MENDES",  "FREITAS",  "PINTO",   "DIAS",       "MOURA",
    "CAVALCANTI", "BRITO",    "VIANA",      "QUEIROZ", "MATOS",    "SAMPAIO", "BARRETO",    "GUIMARÃES",
    "TAVARES",    "AMORIM",   "PAIXÃO",     "FONSECA", "MIRANDA",  "LOPES",   "BATISTA",    "CAMPOS",
    "VIEIRA",     "ANDRADE",  "MONTEIRO",   "PORTO",   "SOARES",   "BORGES",  "AZEVEDO",    "CUNHA",
    "XAVIER",     "PIMENTEL", "SENA",       "GÓIS",    "LEAL",     "BASTOS"};
// Each entry brings its own particle, so it can follow a first name or another surname with just a
// space between.
inline const char* const kCompoundSurnames[] = {"DA SILVA",      "DOS SANTOS",  "DE JESUS",  "DA CONCEIÇÃO",
                                         "DO NASCIMENTO", "DE OLIVEIRA", "DE SOUZA",  "DA CRUZ",
                                         "DOS REIS",      "DO ROSÁRIO",  "DE ARAÚJO", "DA PAIXÃO"};

inline const char* const kStreetTitles[] = {"DR.",  "PROF.", "CEL.", "GAL.",    "DEP.",  "VER.",   "MAJ.",     "PE.",
                                     "FREI", "DES.",  "ENG.", "MAESTRO", "POETA", "CÔNEGO", "MONSENHOR"};
// The preposition is part of the text where the name needs one, so that a kind from kStreetKinds
// can stand directly before it: RUA + DAS FLORES.
inline const char* const kStreetThemes[] = {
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
inline const char* const kOldStreetNames[] = {
    "DO CAMPO",  "DA FONTE NOVA", "DO CURRAL",   "DO ENGENHO",   "DA BICA",     "DO CANO",
    "DA LAMA",   "DOS ALAGADOS",  "DA CAPELA",   "DA BOIADA",    "DO QUIABO",   "DA JAQUEIRA",
    "DO BURACO", "DA PEDREIRA",   "DO CAMPINHO", "DA GAMELEIRA", "DO CAJUEIRO", "DA OLARIA",
    "DO TANQUE", "DA CACIMBA",    "DO ARRAIAL",  "DA ROÇA"};

// A text with its share of the draws. The share counts against the sum of the weights in the same
// table, so adding an entry lowers the others' chances without editing them.
struct Weighted {
    const char* text;
    int weight;
};
// These weights happen to add up to 100, so they read as percentages: 58 streets in 100 are a RUA.
inline const Weighted kStreetKinds[] = {{"RUA", 58},    {"AVENIDA", 9}, {"TRAVESSA", 14},
                                 {"LADEIRA", 5}, {"ALAMEDA", 5}, {"PRAÇA", 3},
                                 {"VILA", 2},    {"ESTRADA", 2}, {"LARGO", 2}};

// Used for customers and couriers alike. A courier's is cut to 20 characters, which the present
// entries fit; the longest, COND. SOL NASCENTE, has 18.
inline const char* const kComplements[] = {"CASA 2",         "CASA 3",   "FUNDOS",
                                    "TÉRREO",         "LOJA 3",   "SALA 405",
                                    "BLOCO B",        "1º ANDAR", "COND. SOL NASCENTE",
                                    "EDIF. ATLÂNTICO"};
inline const char* const kReferences[] = {
    "PRÓXIMO AO MERCADO",   "EM FRENTE À PRAÇA",     "AO LADO DA FARMÁCIA",      "PRÉDIO AZUL",
    "PORTÃO VERDE",         "ESQUINA COM A PADARIA", "PERTO DO PONTO DE ÔNIBUS", "ATRÁS DA IGREJA",
    "EM FRENTE AO COLÉGIO", "AO LADO DO POSTO"};
// Joined with a space to an entry of kBusinessNames to name a commercial customer. The 15 kinds
// and 20 names give 300 combinations, so in a large set of customers names repeat; the telephone
// tells them apart.
inline const char* const kBusinessKinds[] = {"FARMÁCIA",    "PADARIA", "MERCADINHO",    "CLÍNICA",     "LANCHONETE",
                                      "RESTAURANTE", "OFICINA", "ESCRITÓRIO",    "HOTEL",       "POUSADA",
                                      "LOJA",        "SALÃO",   "DISTRIBUIDORA", "CONSULTÓRIO", "ACADEMIA"};
inline const char* const kBusinessNames[] = {
    "SÃO JOSÉ",    "BOM JESUS",        "PÃO QUENTE", "ESTRELA",      "DO POVO", "CENTRAL",   "NOVA ERA",
    "DOIS IRMÃOS", "SANTA LUZIA",      "BOA VISTA",  "DO BAIRRO",    "REAL",    "PRIMAVERA", "ATLÂNTICO",
    "BAHIA",       "SENHOR DO BONFIM", "IEMANJÁ",    "SOL NASCENTE", "PRAIA",   "RECÔNCAVO"};
// An order's remark points straight at these literals instead of copying them, which holds because
// they last as long as the program.
inline const char* const kOrderRemarks[] = {"LEVAR TROCO PARA 50",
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
// Written as the reason for leaving, together with the leaving date, for couriers who have left;
// the others get null in both columns.
inline const char* const kLeaving[] = {"PEDIU DEMISSÃO", "MUDOU DE CIDADE", "DESLIGADO POR FALTAS",
                                "ARRUMOU EMPREGO FIXO", "MOTO ROUBADA"};

// Becomes veiculo_Modelo with ids from 1; a courier's vehicle is then drawn as an id between 1 and
// the size of this list, so a new model needs no other change.
inline const char* const kModels[] = {
    "HONDA CG 125 TITAN", "HONDA CG 150 FAN", "YAMAHA YBR 125",  "YAMAHA FACTOR 125",  "SUZUKI YES 125",
    "HONDA BIZ 125",      "HONDA POP 100",    "DAFRA SPEED 150", "HONDA NXR 150 BROS", "YAMAHA FAZER 250"};
inline const char* const kColours[] = {"PRETA", "VERMELHA", "PRATA", "AZUL", "BRANCA", "CINZA", "AMARELA", "VERDE"};
inline const char* const kConditions[] = {"ÓTIMO", "BOM", "REGULAR", "RUIM"};
// EM DIA must stay first: 80% of the couriers get id 1, and the rest draw from id 2 to the last.
inline const char* const kPapers[] = {"EM DIA", "LICENCIAMENTO ATRASADO", "IPVA PENDENTE", "VENCIDA"};

// Telephone categories and their share of the customers.
enum PhoneCategory { kResidencial = 1, kComercial, kCelular, kOrelhao };
// In the order of PhoneCategory, since the drawn index plus one is stored as the category: index
// 2, CELULAR, becomes kCelular = 3. Swapping rows without the enum would give customers the wrong
// kind of number and name.
inline const Weighted kPhoneCategories[] = {
    {"RESIDENCIAL", 55}, {"COMERCIAL", 15}, {"CELULAR", 25}, {"ORELHÃO/PÚBLICO", 5}};

// Fare categories: up to `km` of distance between the neighbourhoods' centres.
struct FareCategory {
    // Repeats the limit that km holds, so the two have to be changed together.
    const char* description;
    double km;
    // Prices in whole currency units, the night one higher in each row.
    int day, night;
};
// Ascending by km, so the first row whose km is not below the distance is the right one. COMÉRCIO
// at (0, 0) and PITUBA at (6, -1.8) are about 6.3 km apart in a straight line: above 5, within 8,
// hence category 3, 10 by day and 12 by night. The 1e9 of the last row leaves no distance without
// a category.
inline const FareCategory kFares[] = {
    {"CATEGORIA 1 - ATÉ 3 KM", 3, 6, 7},         {"CATEGORIA 2 - DE 3 A 5 KM", 5, 8, 10},
    {"CATEGORIA 3 - DE 5 A 8 KM", 8, 10, 12},    {"CATEGORIA 4 - DE 8 A 11 KM", 11, 12, 15},
    {"CATEGORIA 5 - DE 11 A 14 KM", 14, 15, 18}, {"CATEGORIA 6 - DE 14 A 17 KM", 17, 18, 22},
    {"CATEGORIA 7 - DE 17 A 20 KM", 20, 22, 26}, {"CATEGORIA 8 - ACIMA DE 20 KM", 1e9, 25, 30}};

// Courier categories (tb_categoria_motoqueiro).
enum CourierCategory { kMensalista = 1, kDiariaDia, kDiariaNoite, kDiaria24, kFreeLancer };
// A row of tb_categoria_motoqueiro without its id, which comes from the position in the table.
struct CourierCategoryDef {
    const char* name;
    // In whole currency units, unlike a courier's debit limit, which is kept in cents.
    int price;
    // Goes to Vl_Atualiza_Limite_Debito, also in whole units.
    int limitStep;
};
// Same order as CourierCategory, because ids are counted from 1 while the rows are inserted: FREE
// LANCER is the fifth row and kFreeLancer is 5.
inline const CourierCategoryDef kCourierCategories[] = {{"MENSALISTA", 0, 10},
                                                 {"DIÁRIA DIA", 15, 5},
                                                 {"DIÁRIA NOITE", 12, 5},
                                                 {"DIÁRIA 24 HORAS", 25, 5},
                                                 {"FREE LANCER", 8, 5}};
// Kept apart because MENSALISTA has price 0 in kCourierCategories, so its fee cannot be read from
// there.
constexpr int kMonthlyFee = 250;

// Stored as the courier's Cd_Turno. Not interchangeable with CourierCategory: kDia is 1 where
// kDiariaDia is 2, and kFree is 3 where kFreeLancer is 5.
enum Shift { kDia = 1, kNoite, kFree, k24h };

// Codes of the reference data (00_tables.sql).
constexpr int kCaixa = 15;
// The numbers must equal the ids in the reference rows; 2 has no name here, so the run is not
// continuous.
constexpr int kTipoDiaria = 1, kTipoAvulso = 3, kTipoDespesa = 4, kTipoVale = 5, kTipoManutencao = 6,
              kTipoCombustivel = 7;
// A new radio is stored with kStatusDisponivel as its Id_Status_Radio.
constexpr int kStatusDisponivel = 1, kStatusLocado = 2, kStatusManutencao = 3, kStatusExtraviado = 4,
              kStatusDevolvido = 5;

}  // namespace db::demo
