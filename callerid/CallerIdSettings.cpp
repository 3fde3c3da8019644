/*
 * Reads one section of the ini file into a checked CallerIdSettings. fromFile takes the number
 * rules first, then the fields of the source that is named. The read functions fill their
 * structure as they go and return the first fault as text for the operator, or an empty string. A
 * structure with a problem may therefore be half filled, so problem must be looked at before the
 * rest is used.
 */
#include "callerid/CallerIdSettings.h"

#include <QFileInfo>
#include <QSettings>

#include "data/Connection.h"
#include "data/modules/UDMPRINCIPAL.h"

namespace callerid {

namespace {

const char* const kSection = "CallerID";

// QSettings reads an unquoted comma as a list; a text value is put back together.
QString textValue(const QSettings& ini, const QString& key) {
    // CarrierCodes=15,21 arrives as a list of two items and leaves as the text "15,21".
    const QVariant value = ini.value(key);
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
    return value.toString();
}

// Blank items are dropped and the others trimmed: "15, ,21" gives 15 and 21.
QStringList listValue(const QSettings& ini, const QString& key) {
    QStringList items;
    for (const QString& item : textValue(ini, key).split(u',', Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty()) items << item.trimmed();
    return items;
}

// True for an empty text, so callers that need digits check the length as well. An empty
// CountryCode passes, and normalise then removes no country code.
bool isDigits(const QString& text) {
    for (QChar c : text)
        if (!c.isDigit()) return false;
    return true;
}

bool breaksLines(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

QString readNumbers(const QSettings& ini, NumberRules& rules) {
    // An absent key keeps the default of NumberRules, while a key that is present but empty clears
    // it.
    if (ini.contains(QStringLiteral("CountryCode")))
        rules.countryCode = textValue(ini, QStringLiteral("CountryCode")).trimmed();
    rules.areaCode = textValue(ini, QStringLiteral("AreaCode")).trimmed();
    rules.carrierCodes = listValue(ini, QStringLiteral("CarrierCodes"));
    if (!isDigits(rules.countryCode)) return QStringLiteral("CountryCode deve ter só dígitos");
    if (!rules.areaCode.isEmpty() && (rules.areaCode.size() != 2 || !isDigits(rules.areaCode)))
        return QStringLiteral("AreaCode deve ter 2 dígitos");
    // Two digits exactly, because normalise compares the codes with the first two digits of a
    // number.
    for (const QString& code : rules.carrierCodes)
        if (code.size() != 2 || !isDigits(code)) return QStringLiteral("CarrierCodes: códigos de 2 dígitos");
    return {};
}

QString readExchange(const QSettings& ini, ExchangeSettings& s) {
    s.host = textValue(ini, QStringLiteral("HostName")).trimmed();
    s.user = textValue(ini, QStringLiteral("User_Name")).trimmed();
    // Not trimmed, unlike the other fields: spaces at its ends may belong to the secret.
    s.secret = textValue(ini, QStringLiteral("Secret"));
    s.channelPrefix = textValue(ini, QStringLiteral("Channel")).trimmed();
    s.queue = textValue(ini, QStringLiteral("Queue")).trimmed();
    const QString port = textValue(ini, QStringLiteral("Port")).trimmed();
    if (!port.isEmpty()) {
        bool ok = false;
        const uint value = port.toUInt(&ok);
        // Checked before the narrowing to 16 bits, where 65537 would become 1. An empty Port keeps
        // the default.
        if (!ok || value == 0 || value > 65535) return QStringLiteral("Port inválida");
        s.port = quint16(value);
    }
    if (s.host.isEmpty()) return QStringLiteral("falta HostName");
    if (s.user.isEmpty()) return QStringLiteral("falta User_Name");
    // A line break would end the login and start another action.
    if (breaksLines(s.user) || breaksLines(s.secret))
        return QStringLiteral("User_Name ou Secret com quebra de linha");
    if (s.channelPrefix.isEmpty() && s.queue.isEmpty()) return QStringLiteral("informe Channel ou Queue");
    return {};
}

QString readSerial(const QSettings& ini, SerialSettings& s) {
    s.device = textValue(ini, QStringLiteral("Device")).trimmed();
    if (s.device.isEmpty()) return QStringLiteral("falta Device");
    const QString speed = textValue(ini, QStringLiteral("Speed")).trimmed();
    if (!speed.isEmpty()) {
        static const QList<int> speeds = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
        // toInt gives 0 for text that is not a number, and 0 is not in the list, so one test
        // refuses both kinds of bad value.
        s.speed = speed.toInt();
        if (!speeds.contains(s.speed)) return QStringLiteral("Speed inválida");
    }
    const QString init = textValue(ini, QStringLiteral("Init")).trimmed();
    if (breaksLines(init)) return QStringLiteral("Init com quebra de linha");
    s.init = init.toLatin1();
    // Read untrimmed, so a single space counts as a character. One character stands for itself and
    // 0x opens a hexadecimal code: "3" gives the byte 0x33, "0x03" the byte 3.
    const QString terminator = textValue(ini, QStringLiteral("Terminator"));
    if (terminator.size() == 1 && terminator.at(0).unicode() < 0x80) {
        s.terminator = char(terminator.at(0).unicode());
    } else if (terminator.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        bool ok = false;
        const uint byte = terminator.mid(2).toUInt(&ok, 16);
        // Zero is refused because in this field it means that there is no terminator.
        if (!ok || byte == 0 || byte > 0x7f) return QStringLiteral("Terminator inválido");
        s.terminator = char(byte);
    } else if (!terminator.isEmpty()) {
        return QStringLiteral("Terminator: um caractere ou 0xNN");
    }
    return {};
}

}  // namespace

std::optional<CallerIdSettings> CallerIdSettings::fromFile(const QString& iniFile) {
    // No file or no section gives nullopt; a section with a fault gives settings whose problem is
    // filled, so the two cases can be told apart.
    if (!QFileInfo(iniFile).isReadable()) return std::nullopt;
    QSettings ini(iniFile, QSettings::IniFormat);
    if (!ini.childGroups().contains(QLatin1String(kSection))) return std::nullopt;
    ini.beginGroup(QLatin1String(kSection));
    CallerIdSettings s;
    const QString source = textValue(ini, QStringLiteral("Source")).trimmed();
    QString problem = readNumbers(ini, s.numbers);
    if (source.compare(QStringLiteral("AMI"), Qt::CaseInsensitive) == 0) {
        s.source = Source::Exchange;
        // A fault in the number rules is reported first, and the source's own fields are then not
        // read.
        if (problem.isEmpty()) problem = readExchange(ini, s.exchange);
    } else if (source.compare(QStringLiteral("Serial"), Qt::CaseInsensitive) == 0) {
        s.source = Source::Serial;
        if (problem.isEmpty()) problem = readSerial(ini, s.serial);
    } else {
        // Replaces any fault found in the number rules.
        problem = QStringLiteral("Source deve ser AMI ou Serial");
    }
    // A missing host reads "Identificador de chamadas desligado: falta HostName em [CallerID]".
    if (!problem.isEmpty())
        s.problem = QStringLiteral("Identificador de chamadas desligado: ") + problem +
                    QStringLiteral(" em [CallerID]");
    return s;
}

QString settingsFileInUse() {
    // get is reached only when exists has said yes; otherwise the default place is used.
    if (TDMPRINCIPAL::exists()) return TDMPRINCIPAL::get().sqlconnection.settingsFile();
    return ConnectionSettings::defaultFile();
}

}  // namespace callerid
