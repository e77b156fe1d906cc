// Stored passwords: a salted, slow hash (Argon2id) of the upper-cased password.
// Trailing spaces of a password never count, wherever a password is asked: it is hashed and
// compared without them, so a password once typed with a trailing space opens without it.
#pragma once

#include <QString>

namespace Passwords {

// The password as it counts: the typed text without its trailing spaces. Empty when
// nothing but spaces was typed.
QString significant(const QString& typed);
// The hash to store for a typed password (upper-cased, without its trailing spaces).
QString hash(const QString& typed);

// What a typed password does against a stored value.
enum class Match {
    None,      // refused
    Current,   // opens, and the stored value is the hash hash() makes of it
    Outdated,  // opens, but the stored value is clear text, or the hash of the password
               // with trailing spaces: the caller may store hash() of it in its place
};
// Clear text matches when equal apart from case and trailing spaces. A hash matches the
// password without its trailing spaces. A hash made before trailing spaces stopped
// counting, of a password typed with them, matches it typed with those same spaces, and a
// hash of it with one trailing space matches it whatever its trailing spaces (Outdated).
// An empty password (or only spaces) never matches.
Match match(const QString& typed, const QString& stored);
// True when the typed password opens the stored value.
bool verify(const QString& typed, const QString& stored);
// True when the stored value is a hash of this module (not clear text).
bool isHash(const QString& stored);
// A random password for a new account (letters and digits).
QString random(int length = 12);
// Tells two typed passwords apart within one run of the program, as a press's document
// needs it (the new password of a change): a keyed digest whose key is drawn when first
// needed and never leaves the program's memory, so that the digest, kept on the disk with
// a write left pending, cannot be checked against a guessed password. Equal for passwords
// that count alike (case and trailing spaces aside).
QString pressDigest(const QString& typed);

}  // namespace Passwords
