/*
 * Hashing and checking both start libsodium first and expect text the caller has already put
 * through upperAsciiLetters, since neither changes the case itself.
 */
#include "data/Passwords.h"

#include <sodium.h>

#include <mutex>
#include <stdexcept>

namespace {

// Runs the start once, even with several threads; a failure is remembered, so later calls throw
// too.
void ensureSodium() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

QString upperAsciiLetters(const QString& text) {
    QString out = text;
    // Only a to z move: "aé1" becomes "Aé1".
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

QString hashPassword(const QString& upperCasedPassword) {
    ensureSodium();
    const QByteArray pw = upperCasedPassword.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing the password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& upperCasedPassword) {
    ensureSodium();
    const QByteArray h = hash.trimmed().toLatin1();  // char columns may come back padded
    // crypto_pwhash_STRBYTES includes the closing zero, so a genuine verifier is always shorter.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray pw = upperCasedPassword.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(),
                                    static_cast<unsigned long long>(pw.size())) == 0;
}
