// Amounts written in Spanish words, for printed receipts ("Son en Guaranies: ...").
#pragma once

#include <QString>

namespace WordNumber {

// Rewrites `value` so that its numbers are written out in Spanish words.
//
// mode 0 (what the receipts use): the value is split at every single blank; each piece
//   that is a number (an optional "+" or "-", digits, and an optional "." with decimals)
//   is replaced by its words, "menos " before a negative one; any other piece is kept
//   as it is ("Total 1500 Gs" -> "Total MIL QUINIENTOS Gs"). Decimals are not written:
//   a number with a fraction is written by its whole part ("5.9" -> "CINCO",
//   "-5.9" -> "menos CINCO"). The point is the only decimal mark and there is no
//   thousands separator, whatever the machine's locale, so "1.500" is 1.5 ("UNO") and
//   "1,250,000" is no number and stays as written; callers pass plain digits.
// mode 1: one whole number (a leading sign is dropped, a fraction rounded half away from
//   zero), followed by `singular` when it is exactly 1 and by `plural` otherwise.
// mode 2: the bare words of one group of three digits ("" for 0).
//
// `spare1` and `spare2` are not read. An empty unit name adds nothing. Numbers of more
// than 123 digits are written "?". A number that cannot be read in mode 1 or 2 gives "".
QString Numero_Letras(const QString& value, const QString& singular, const QString& plural,
                      const QString& spare1, const QString& spare2, int mode);

}  // namespace WordNumber
