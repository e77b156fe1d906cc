#include "session/Passwords.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace Passwords {

namespace {
void initSodium()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not be initialised");
}

QString withoutTrailingSpaces(QString text)
{
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}
}  // namespace

QString hash(const QString& typed)
{
    initSodium();
    const QByteArray pw = typed.toUpper().toUtf8();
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

bool verify(const QString& typed, const QString& stored)
{
    if (stored.isEmpty()) return false;
    const QString up = typed.toUpper();
    if (!isHash(stored)) {
        // Clear text compares as a padding collation compares it: whatever the case, and
        // with the spaces that end either side ignored.
        const QByteArray a = withoutTrailingSpaces(up).toUtf8(), b = withoutTrailingSpaces(stored.toUpper()).toUtf8();
        return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
    }
    initSodium();
    const QByteArray pw = up.toUtf8();
    const QByteArray h = stored.toLatin1();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

QString random(int length)
{
    initSodium();
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    for (int i = 0; i < length; ++i) out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}

}  // namespace Passwords
