/*
 * Finds the controls of the program's real windows by object name, sets their text, clicks their
 * buttons and judges the outcome by the message boxes raised. start() must come first: it sets the
 * session user, creates the main window and loads the lists the operations draw from. Each step()
 * then runs one of five operations, which fills a window, clears the recorded boxes, clicks and
 * asks LoggedBoxes what was said. LoggedBoxes and AcceptingLogin register themselves with the ui
 * layer while they live, so they are created before the seat.
 */
#include "tools/seat/Seat.h"

#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

#include "app/ufrmPrincipal.h"
#include "data/DataSet.h"
#include "data/Regional.h"
#include "data/SessionUser.h"
#include "data/Telephone.h"
#include "data/modules/UDMBUSCA.h"
#include "data/modules/UDMPRINCIPAL.h"
#include "finance/ufrmLancamentosAvulso.h"
#include "radio/ufrmRadioDevolucao.h"
#include "radio/ufrmRadioLocar.h"
#include "registry/ufrmCadCliente.h"
#include "ui/ErrorHandler.h"

namespace seat {

void emitLine(const QString& line) {
    QString one = line;
    // Backslashes are doubled first; done last, this would also double the ones written for line
    // breaks. Each \r counts as a break of its own, so a Windows line end comes out as two \n
    // marks.
    one.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\n"));
    const QByteArray bytes = one.toUtf8() + '\n';
    // One write per line, flushed at once: a seat killed at any moment leaves whole lines only.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

LoggedBoxes::LoggedBoxes() {
    ui::setMessages(this);
}
LoggedBoxes::~LoggedBoxes() {
    // Sets null rather than whatever was registered before, so two of these must not overlap: the
    // first one destroyed would unregister the other. AcceptingLogin follows the same pattern.
    ui::setMessages(nullptr);
}
void LoggedBoxes::put(char kind, const QString& text) {
    emitLine(QStringLiteral("BOX ") + QChar::fromLatin1(kind) + u' ' + text);
}
void LoggedBoxes::information(const QString& text, const QString&) {
    informations_ << text;
    put('I', text);
}
void LoggedBoxes::warning(const QString& text, const QString&) {
    // A warning counts as an error, so an operation that raises one is reported as refused.
    ++errors_;
    put('W', text);
}
void LoggedBoxes::error(const QString& text, const QString&) {
    ++errors_;
    put('E', text);
}
bool LoggedBoxes::question(const QString& text, const QString&, ui::QuestionIcon) {
    // Logged, but counted neither as an error nor as an information, so a question by itself does
    // not decide an operation's outcome.
    put('Q', text);
    return true;
}
// step() calls this before each operation, and the operations call it again just before their
// click, so boxes raised while filling the form are not taken for the answer to the button.
void LoggedBoxes::reset() {
    errors_ = 0;
    informations_.clear();
}

AcceptingLogin::AcceptingLogin() {
    ui::setModalRunner(this);
}
AcceptingLogin::~AcceptingLogin() {
    ui::setModalRunner(nullptr);
}
int AcceptingLogin::run(QDialog& window) {
    // The window is not shown; its result is returned straight away. The QByteArray makes this a
    // comparison of the text, where two plain C strings would compare addresses.
    if (QByteArray(window.metaObject()->className()) == "Tfrmlog") return QDialog::Accepted;
    return QDialog::Rejected;
}

namespace {

// Searches the whole tree of children by object name and type. A control that is missing or of
// another type raises an error naming it, so callers can use the result without a null check.
template <typename W = QLineEdit>
W* control(QWidget* window, const char* name) {
    W* found = window->findChild<W*>(QString::fromLatin1(name));
    if (!found) throw AppError(QStringLiteral("seat: no control ") + QString::fromLatin1(name));
    return found;
}

// setText emits textChanged but not textEdited or editingFinished, so what a window does only on
// real typing does not happen. That is why the operations fill the id boxes themselves beside the
// names.
void fill(QWidget* window, const char* box, const QString& text) {
    control(window, box)->setText(text);
}

// click() runs directly connected slots before it returns, so the boxes can be examined right
// after it. On a disabled button it does nothing.
void press(QWidget* window, const char* button) {
    control<QPushButton>(window, button)->click();
}

db::ResultSet read(const char* sql) {
    return TDMPRINCIPAL::get().sqlconnection.run(QString::fromLatin1(sql), {});
}

}  // namespace

// The seed starts the generator and also goes into each order's key, so seats running together
// need different seeds to keep their keys apart.
Seat::Seat(quint64 seed, LoggedBoxes& boxes) : seed_(seed), rng_(seed), boxes_(boxes) {}

// Defined here, where TfrmPrincipal is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
Seat::~Seat() = default;

// Gives 0 to size - 1. A size of 0 or 1 gives 0 without drawing, so any() on an empty list would
// read past its end; start() refuses empty lists for that reason.
int Seat::pick(int size) {
    return size <= 1 ? 0 : int(std::uniform_int_distribution<int>(0, size - 1)(rng_));
}

void Seat::start(const QString& userName) {
    CommandDataSet& who = *TDMBUSCA::get().cdsVerificaUsuario;
    who.close();
    who.setParam(0, userName);
    who.open();
    if (who.isEmpty()) throw AppError(QStringLiteral("seat: no operator ") + userName);
    // Set before the main window is created, because the login window is accepted without anyone
    // filling it in.
    setSessionUser({who.integer(QStringLiteral("id_usuario")), userName,
                    regional::toInt(who.text(QStringLiteral("acesso")))});

    main_ = std::make_unique<TfrmPrincipal>();
    if (!main_->FormCreate()) throw AppError(QStringLiteral("seat: the main window did not open"));

    for (const auto& row : read("select TELEFONE from cliente").rows) telephones_ << row[0].toString();
    // Couriers with a leaving date are left out, so the seat works with current ones.
    for (const auto& row : read("select Nr_Matricula from tb_motoqueiro where Dt_Saida is null").rows)
        couriers_ << row[0].toInt();
    for (const auto& row : read("select Cd_Radio from tb_radio").rows) radios_ << row[0].toInt();
    for (const auto& row : read("select id_cidade, cidade, Uf from cidade").rows)
        cities_ << Place{row[0].toInt(), row[1].toString().trimmed(), row[2].toString().trimmed()};
    for (const auto& row : read("select id_categoria, categoria_telefone from categoria_telefone").rows)
        categories_ << Place{row[0].toInt(), row[1].toString().trimmed(), {}};

    // The next three lists are walked in the shared datasets without opening them, so these must
    // already be open at this point.
    TDMBUSCA& busca = TDMBUSCA::get();
    DataSet& streets = *busca.cdsListalogradouro;
    for (streets.first(); !streets.eof(); streets.next())
        streets_ << Street{streets.integer(QStringLiteral("id_logradouro")),
                           streets.text(QStringLiteral("nome_logradouro")).trimmed()};
    DataSet& places = *busca.cdslistabairro;
    for (places.first(); !places.eof(); places.next())
        neighbourhoods_ << Place{places.integer(QStringLiteral("id_bairro")),
                                 places.text(QStringLiteral("bairro")).trimmed(), {}};
    DataSet& routes = *busca.cdsListatrajeto;
    // The fare is kept as formatted text because it goes straight back into edit boxes.
    for (routes.first(); !routes.eof(); routes.next())
        routes_ << Route{routes.integer(QStringLiteral("id_trajeto")), routes.text(QStringLiteral("trajeto")),
                         regional::moneyText(routes.money(QStringLiteral("valordia")))};
    if (telephones_.isEmpty() || streets_.isEmpty() || neighbourhoods_.isEmpty() || cities_.isEmpty() ||
        categories_.isEmpty() || routes_.isEmpty() || couriers_.isEmpty() || radios_.isEmpty())
        throw AppError(QStringLiteral("seat: the database lacks customers, streets, routes, couriers or radios"));
}

// Counts the operation before running it, so the first order key of a run ends in at least 1. The
// dice gives 40 in 100 to orders, 12 to customers, 20 to rentals, 16 to returns and 12 to
// receipts: a 71 is a rental, a 72 a return.
bool Seat::step() {
    ++operations_;
    boxes_.reset();
    const int dice = pick(100);
    bool ok = false;
    const char* name = "";
    const bool ran = ui::guarded([&] {
        // The name is assigned before the call, so the NO line can still tell which operation it
        // was when the call throws.
        if (dice < 40) name = "ORDER", ok = registerOrder();
        else if (dice < 52) name = "CUSTOMER", ok = registerCustomer();
        else if (dice < 72) name = "RENT", ok = rentRadio();
        else if (dice < 88) name = "RETURN", ok = returnRadio();
        else name = "RECEIPT", ok = bookReceipt();
    });
    // The operations write their own OK line, and a refusal or exception is written here, so a
    // step ends with one or the other.
    if (!ran || !ok) {
        emitLine(QStringLiteral("NO ") + QString::fromLatin1(name));
        return false;
    }
    ++succeeded_;
    return true;
}

QString Seat::newTelephone() {
    // A mobile as numbers are given today: nine digits, the first a 9.
    return QString::number(
        std::uniform_int_distribution<qint64>(telephone::kNinthDigit, telephone::kLastMobile)(rng_));
}

QString Seat::personName() {
    // The sizes 8 and 6 passed to pick below must follow the length of these two arrays.
    static const char* const first[] = {"JOÃO", "MARIA", "JOSÉ", "ANTÔNIO", "CONCEIÇÃO", "PEDRO", "ANA", "LUÍS"};
    static const char* const last[] = {"DA SILVA", "CONCEIÇÃO", "ARAÚJO", "SOUZA", "BRANDÃO", "LIMA"};
    return QString::fromUtf8(first[pick(8)]) + u' ' + QString::fromUtf8(last[pick(6)]);
}

QStringList Seat::couriersHoldingRadios() {
    CommandDataSet& rentals = *TDMBUSCA::get().cdsRelRadioLocado;
    // Closed and opened again to run the query anew, since rentals change with this seat's own
    // work and with that of others on the same database.
    rentals.close();
    rentals.open();
    QStringList holders;
    for (rentals.first(); !rentals.eof(); rentals.next()) holders << rentals.text(QStringLiteral("Nr_Matricula"));
    return holders;
}

bool Seat::registerOrder() {
    QWidget* w = main_.get();
    main_->ClearCallForm();
    // Called as callers dial today: an older mobile with its ninth digit.
    fill(w, "edtTelefone", telephone::todaysForm(any(telephones_)));
    // The name box was not filled here, so an empty one means the window did not find the customer
    // by the telephone, and the order is given up.
    if (boxes_.saidError() || control(w, "edtNome")->text().isEmpty()) return false;

    const Street& street = any(streets_);
    const Place& destination = any(neighbourhoods_);
    const Route& route = any(routes_);
    const QStringList holders = couriersHoldingRadios();
    // Seed 7 in its twelfth operation gives SEAT7-12. The key is stored as the remark, which lets
    // an order in the database be matched to its OK line.
    const QString key = QStringLiteral("SEAT%1-%2").arg(seed_).arg(operations_);
    fill(w, "edtSolicitante", personName());
    fill(w, "Edtnome_logradouroPD", street.name);
    fill(w, "edt_id_logradouroPd", QString::number(street.id));
    fill(w, "edtnumeropd", QString::number(pick(2000) + 1));
    fill(w, "edtComplementoPD", pick(2) ? QStringLiteral("APTO %1").arg(pick(900) + 100) : QString());
    fill(w, "edtAntigaPd", QString());
    fill(w, "edtDestino", destination.name);
    fill(w, "edt_id_destinoPd", QString::number(destination.id));
    fill(w, "edtTrajeto", route.name);
    fill(w, "edt_idTrajeto", QString::number(route.id));
    fill(w, "edtValorDia", route.fare);
    fill(w, "edtValornoite", route.fare);
    // One order in four gets 0 in place of a courier, as does every order while nobody holds a
    // radio; the rest get a courier from the current rentals.
    fill(w, "EdtMotoPD", holders.isEmpty() || pick(4) == 0 ? QStringLiteral("0") : holders[pick(int(holders.size()))]);
    fill(w, "edtOBSpd", key);
    boxes_.reset();
    press(w, "btnRegistraPD");
    if (boxes_.saidError()) return false;
    emitLine(QStringLiteral("OK ORDER ") + key);
    return true;
}

bool Seat::registerCustomer() {
    const QString telephone = newTelephone();
    const Street& street = any(streets_);
    const Place& place = any(neighbourhoods_);
    const Place& city = any(cities_);
    const Place& category = any(categories_);
    TfrmCadCliente window(main_.get());
    QWidget* w = &window;
    fill(w, "edtTelefone", telephone);
    fill(w, "edtNome", personName());
    fill(w, "edtNome_logradouro", street.name);
    fill(w, "edt_id_logradouro", QString::number(street.id));
    fill(w, "edtNumero", QString::number(pick(2000) + 1));
    fill(w, "edtComplemento", pick(2) ? QStringLiteral("CASA %1").arg(pick(9) + 1) : QString());
    fill(w, "edtAntiga", QString());
    fill(w, "edtBairro", place.name);
    fill(w, "edt_id_bairro", QString::number(place.id));
    fill(w, "edtCidade", city.name);
    fill(w, "edt_idCidade", QString::number(city.id));
    fill(w, "edtUF", city.uf);
    // The number is padded to three digits, so 7 gives 41007-000.
    fill(w, "edtCep", QStringLiteral("41%1-000").arg(pick(1000), 3, 10, QLatin1Char('0')));
    fill(w, "edt_ct_telefone", category.name);
    fill(w, "edt_id_ct_telefone", QString::number(category.id));
    boxes_.reset();
    press(w, "btnCadastrar");
    // The whole text is compared, so it must equal the window's message character by character; a
    // reworded message would turn every success into a NO. The same holds for the other windows.
    if (boxes_.saidError() || !boxes_.saidInformation(QStringLiteral("Cadastro realizado com sucesso !"))) return false;
    // Added once the registration has succeeded, so later orders can come from this customer too.
    telephones_ << telephone;
    emitLine(QStringLiteral("OK CUSTOMER ") + telephone);
    return true;
}

bool Seat::rentRadio() {
    // Mostly a courier without a radio and a radio nobody holds, as an operator would choose;
    // now and then one that the window must refuse.
    CommandDataSet& rentals = *TDMBUSCA::get().cdsRelRadioLocado;
    rentals.close();
    rentals.open();
    QSet<int> busyCouriers, busyRadios;
    for (rentals.first(); !rentals.eof(); rentals.next()) {
        busyCouriers << rentals.integer(QStringLiteral("Nr_Matricula"));
        busyRadios << rentals.integer(QStringLiteral("Cd_Radio"));
    }
    QVector<int> freeCouriers, freeRadios;
    for (int c : couriers_)
        if (!busyCouriers.contains(c)) freeCouriers << c;
    for (int r : radios_)
        if (!busyRadios.contains(r)) freeRadios << r;
    // One time in ten, or when no free courier or radio is left, both are drawn from the full
    // lists, where a busy one may come up.
    const bool wrong = pick(10) == 0 || freeCouriers.isEmpty() || freeRadios.isEmpty();
    const int courier = wrong ? any(couriers_) : any(freeCouriers);
    const int radio = wrong ? any(radios_) : any(freeRadios);

    TfrmRadioLocar window;
    QWidget* w = &window;
    fill(w, "edtMatricula", QString::number(courier));
    fill(w, "edtRadio", QString::number(radio));
    // Filling the two numbers can already raise a refusal, so this is checked before the price is
    // read from the window.
    if (boxes_.saidError()) return false;
    const Money price = regional::toMoney(control(w, "edtvalorlocacao")->text());
    const qint64 whole = price.wholeCents() / 100;
    // Whole currency units: a price of 1250 cents gives 12, and the choices are 12, 12, 0, 6 and
    // 17, so full payment, none, half and too much all occur.
    const qint64 choices[] = {whole, whole, 0, whole / 2, whole + 5};
    const QString paid = QString::number(choices[pick(5)]);
    fill(w, "edtvalorpagamento", paid);
    boxes_.reset();
    press(w, "btnLocar");
    if (boxes_.saidError() || !boxes_.saidInformation(QString::fromUtf8("locacão realizada com sucesso !")))
        return false;
    emitLine(QStringLiteral("OK RENT %1 %2 %3 %4").arg(TfrmRadioLocar::id_locacao()).arg(radio).arg(courier).arg(paid));
    return true;
}

bool Seat::returnRadio() {
    const QStringList holders = couriersHoldingRadios();
    // With no radio out there is nothing to return; the step then ends in a NO line with no box
    // before it.
    if (holders.isEmpty()) return false;
    const QString courier = holders[pick(int(holders.size()))];
    // Nothing is paid one time in three, otherwise 1 to 20.
    const QString paid = QString::number(pick(3) == 0 ? 0 : pick(20) + 1);
    TfrmRadioDevolucao window;
    QWidget* w = &window;
    fill(w, "edtMatricula", courier);
    fill(w, "edtvalorpagamento", paid);
    boxes_.reset();
    // The return window's button has the same object name as the one in the rental window.
    press(w, "btnLocar");
    if (boxes_.saidError() || !boxes_.saidInformation(QString::fromUtf8("Devolulção cadastrada com sucesso !")))
        return false;
    // The two strings are put in by one arg call, so a percent mark inside the first could not be
    // taken for a placeholder.
    emitLine(QStringLiteral("OK RETURN %1 %2 %3").arg(TfrmRadioDevolucao::IdLocacao()).arg(courier, paid));
    return true;
}

bool Seat::bookReceipt() {
    const int courier = any(couriers_);
    const QString amount = QString::number(pick(30) + 1);
    TfrmLancamentosAvulso window;
    QWidget* w = &window;
    fill(w, "edtMatricula", QString::number(courier));
    fill(w, "edtValorPagamento", amount);
    boxes_.reset();
    press(w, "btnCredito");
    // The blank at the end belongs to the window's message and is needed for the match.
    if (boxes_.saidError() || !boxes_.saidInformation(QStringLiteral("Recebimento Cadastrado com sucesso ! ")))
        return false;
    emitLine(QStringLiteral("OK RECEIPT %1 %2").arg(courier).arg(amount));
    return true;
}

}  // namespace seat
