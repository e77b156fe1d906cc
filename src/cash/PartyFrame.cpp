/*
 * Fills the party fields from the first row of the caller's query, run with the code as its bound
 * value.
 */
#include "cash/PartyFrame.h"

#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

#include <QSqlQuery>

namespace cash {

void loadParty(const QString& sql, const PartyFields& fields)
{
    const auto code = lookup::codeOf(fields.code->Text());
    if (!code) return;
    QSqlQuery q = rt::db::exec(Comandos_Consultas::MYCONEX(), sql, {*code});
    if (!q.next()) return;
    const QString ruc = q.value(0).toString();
    // Ruc 80012 with Ruc_Id 3 shows 80012-3; an empty Ruc shows Ci alone.
    fields.taxNumber->setText(ruc.isEmpty() ? q.value(1).toString() : ruc + QLatin1Char('-') + q.value(2).toString());
    fields.name->setText(q.value(3).toString());
    fields.city->setText(q.value(4).toString());
}

}  // namespace cash
