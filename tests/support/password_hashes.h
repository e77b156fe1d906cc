// Stored password hashes for the tests, made and checked byte for byte: the hash an
// earlier version stored of a password exactly as typed (trailing spaces included), and
// whether a stored hash is of exactly a given text.
#pragma once

#include <sodium.h>

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace testsupport {

// The hash of exactly this text (no upper-casing, no trimming).
inline QString hashOf(const QString& exact)
{
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    const QByteArray pw = exact.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

// True when the stored value is a hash of exactly this text.
inline bool isHashOf(const QString& stored, const QString& exact)
{
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    const QByteArray h = stored.toLatin1(), pw = exact.toUtf8();
    return stored.startsWith(QLatin1String("$argon2")) &&
           crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

}  // namespace testsupport
