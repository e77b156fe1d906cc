// Stored passwords: a salted, slow hash (Argon2id) of the upper-cased password.
#pragma once

#include <QString>

namespace Passwords {

// The hash to store for a typed password (upper-cased first).
QString hash(const QString& typed);
// True when the typed password matches the stored value. A stored value that is still
// clear text (written before hashing) matches when equal apart from case and trailing
// spaces; callers then store hash() of the password as typed.
bool verify(const QString& typed, const QString& stored);
// True when the stored value is a hash of this module (not clear text).
bool isHash(const QString& stored);
// A random password for a new account (letters and digits).
QString random(int length = 12);

}  // namespace Passwords
