/*
 * Serialises writes on one cost centre through a named turn and checks an expense type under it.
 */
#include "ledger/TiposGasto.h"

#include "runtime/Db.h"

namespace ledger {

void takeCentreTurn(QSqlDatabase conn, const QString& centro)
{
    rt::db::takeTurn(conn, QStringLiteral("Central_Costo.") + centro);
}

bool typeStillUnderCentre(QSqlDatabase conn, const QString& centro, const QString& tipo)
{
    takeCentreTurn(conn, centro);
    // The shared lock ends with the transaction, so the caller's save belongs in the same one.
    return rt::db::exists(conn,
                          QStringLiteral("SELECT 1 FROM Tipo_Gasto WHERE CAST(Cod_Tipo_Gasto AS CHAR) = ? "
                                         "AND Cod_Central_Costo = ? LIMIT 1 LOCK IN SHARE MODE"),
                          {tipo, centro});
}

}  // namespace ledger
