/*
 * Turns typed passwords into Argon2id strings and checks them against stored values, which may be
 * hashes or clear text. Hashing, matching and digesting all strip trailing spaces and upper-case
 * first, so they agree on which passwords are equal. The decision lies in match(); verify() merely
 * reduces its answer to yes or no.
 */
#include "session/Passwords.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace Passwords {

namespace {
void initSodium()
{
    // sodium_init() returns 1 when the library is already initialised, hence >= 0. The result is
    // kept, so after a failure every later call throws too.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not be initialised");
}

bool hashOpens(const QByteArray& h, const QString& password)
{
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}
}  // namespace

QString significant(const QString& typed)
{
    QString text = typed;
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

QString hash(const QString& typed)
{
    initSodium();
    const QByteArray pw = significant(typed).toUpper().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a login takes a fraction of a second.
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

Match match(const QString& typed, const QString& stored)
{
    const QString up = significant(typed).toUpper();
    if (up.isEmpty() || significant(stored).isEmpty()) return Match::None;
    // Stored "Abc " and typed "abc" both become "ABC", which gives Outdated.
    if (!isHash(stored)) {
        // Clear text compares as a padding collation compares it: whatever the case, and
        // with the spaces that end either side ignored.
        const QByteArray a = up.toUtf8(), b = significant(stored.toUpper()).toUtf8();
        // Sizes are compared first because sodium_memcmp reads the same number of bytes from both
        // buffers.
        const bool equal = a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
        return equal ? Match::Outdated : Match::None;
    }
    initSodium();
    const QByteArray h = stored.toLatin1();
    if (hashOpens(h, up)) return Match::Current;
    // Hashes written while trailing spaces still counted: the password with one trailing
    // space, or with the spaces typed now.
    const QString asTyped = typed.toUpper();
    const QString oneSpace = up + QLatin1Char(' ');
    if (hashOpens(h, oneSpace)) return Match::Outdated;
    // A hash of "ABC" plus two spaces opens only here, when typed with both. The inequalities skip
    // repeating a slow verification already made above.
    if (asTyped != oneSpace && asTyped != up && hashOpens(h, asTyped)) return Match::Outdated;
    return Match::None;
}

bool verify(const QString& typed, const QString& stored)
{
    return match(typed, stored) != Match::None;
}

QString random(int length)
{
    initSodium();
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    // The - 1 leaves out the terminating NUL, so the index runs evenly over 0 to 31. A length of
    // zero or less gives an empty string.
    for (int i = 0; i < length; ++i) out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}

QString pressDigest(const QString& typed)
{
    initSodium();
    // Drawn once per process, after initSodium(), so digests are comparable only within one run.
    static const QByteArray key = [] {
        QByteArray k(crypto_generichash_KEYBYTES, '\0');
        randombytes_buf(k.data(), size_t(k.size()));
        return k;
    }();
    const QByteArray pw = significant(typed).toUpper().toUtf8();
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(pw.constData()), quint64(pw.size()),
                       reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex());
}

}  // namespace Passwords
