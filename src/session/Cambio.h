// The exchange rate (guaraníes for one dollar) of table Cambio, read in one place by
// every screen. Nothing here writes the table; its rows come from outside.
//
// Every reader queries afresh through MYCONEX and answers "no rate" (nullopt) when no
// row fits or when the row's rate is not above 0, so a caller never divides by a
// missing rate: it refuses its operation with avisarSinCambio() or shows an empty field.
#pragma once

#include "runtime/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Cambio {

using Tasa = std::optional<rt::Decimal>;

// The latest rate: the row with the highest Cod_Cambio (the most recently recorded,
// whatever its date).
Tasa ultimo();

// The rate of a day: the day's own row, else the latest day before it. With several
// rows on the deciding day, the one recorded last (highest Cod_Cambio) counts.
Tasa hasta(const QDate& fecha);

// The rate recorded for exactly that day; none when the day has no row.
Tasa delDia(const QDate& fecha);

// The rate as the screens show it ("#,##0"); "" for no rate.
QString texto(const Tasa& tasa);

// The refusal shown when an operation needs a rate and there is none.
QString mensajeSinCambio();
void avisarSinCambio();

}  // namespace Cambio
