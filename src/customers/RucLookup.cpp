#include "customers/RucLookup.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

#include <QSqlQuery>

namespace customers {

namespace {
// Digits only, blanks at both ends ignored, small enough for the registry's column.
std::optional<qlonglong> comoNumero(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return t.toLongLong();
}
}  // namespace

std::optional<RucRegistrado> buscarRuc(const QString& numero)
{
    const std::optional<qlonglong> n = comoNumero(numero);
    if (!n) return std::nullopt;
    // Columns by position: 2 the registered name, 3 the check digit.
    QSqlQuery q = rt::db::exec(Comandos_Consultas::MYCONEX(),
                               QStringLiteral("SELECT * FROM ruc_set WHERE ci = ? ORDER BY 1"), {*n});
    std::optional<RucRegistrado> found;
    while (q.next()) found = RucRegistrado{q.value(2).toString(), q.value(3).toString()};
    return found;
}

}  // namespace customers
