/*
 * Finds a RUC's registered name and check digit in `ruc_set`, turning the typed text into a number
 * before it queries.
 */
#include "catalogs/RucSet.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

namespace catalogs {

std::optional<RucRegistrado> buscarRuc(const QString& ruc)
{
    return buscarRuc(Comandos_Consultas::MYCONEX(), ruc);
}

std::optional<RucRegistrado> buscarRuc(QSqlDatabase conn, const QString& ruc)
{
    const QString digits = ruc.trimmed();
    if (digits.isEmpty()) return std::nullopt;
    // Checked by hand because toLongLong would also accept a sign: "-5" must find nothing.
    for (QChar c : digits)
        if (c < u'0' || c > u'9') return std::nullopt;
    bool ok = false;
    const qlonglong numero = digits.toLongLong(&ok);
    if (!ok) return std::nullopt;  // longer than any number the registry holds

    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT Razon_Social, Digito_Verificador FROM ruc_set "
                                              "WHERE ci = ? ORDER BY Cod_Ruc DESC LIMIT 1"),
                               {numero});
    // No row gives nullopt, which differs from a row whose name is empty.
    if (!q.next()) return std::nullopt;
    return RucRegistrado{q.value(0).toString(), q.value(1).toString()};
}

}  // namespace catalogs
