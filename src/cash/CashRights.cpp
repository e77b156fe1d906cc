/*
 * Turns `Cuentas` rows into Box values and lets the SQL itself apply the user's rights. The list
 * functions and the two yes/no checks all go through `listed`, which chooses between a plain query
 * and a join with the rights table; the lookups by code or name go straight to `read` and apply no
 * rights, so a caller who needs them must ask separately. No result is kept between calls: every
 * answer comes from the connection passed in. The last two functions carry the codes into a combo
 * box and back.
 */
#include "cash/CashRights.h"

#include "runtime/Db.h"

#include <QComboBox>

namespace cash {

namespace {

// `read` takes these columns by position, so a change of order here must be made there too. Every
// query must name `Cuentas` as `c`.
const QString kColumns = QStringLiteral("c.Cod_Cuenta, c.Descripcion, c.Moneda, c.Sucursal, c.Banco");

QList<Box> read(QSqlDatabase conn, const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = rt::db::exec(conn, sql, binds);
    QList<Box> out;
    while (q.next()) {
        Box b;
        b.code = q.value(0).toString();
        b.name = q.value(1).toString();
        b.moneda = q.value(2).toString();
        b.sucursal = q.value(3).toString();
        // An empty `Banco` also counts as a bank account, in step with `usableBoxes`, which keeps
        // only '0'.
        b.bank = q.value(4).toString() != QLatin1String("0");
        out << b;
    }
    return out;
}

// Begins with a space because it is glued to the condition; the code comes last to settle ties.
QString orderBy(BoxOrder order)
{
    return order == BoxOrder::Descripcion ? QStringLiteral(" ORDER BY c.Descripcion, c.Orden, c.Cod_Cuenta")
                                          : QStringLiteral(" ORDER BY c.Orden, c.Cod_Cuenta");
}

// Rows of `Cuentas` matching `where` for a "TODOS" user, or joined with the user's rights
// rows carrying "X" in `mark` (once per matching rights row) for anyone else.
QList<Box> listed(QSqlDatabase conn, const BoxUser& user, const QString& where, QVariantList binds,
                  const char* mark, BoxOrder order)
{
    if (user.todos)
        return read(conn, QStringLiteral("SELECT %1 FROM Cuentas c WHERE %2%3").arg(kColumns, where, orderBy(order)),
                    binds);
    // Without a user code there are no rights to look up, so nothing is listed.
    if (user.userCode.isEmpty()) return {};
    // Goes last because its placeholder follows those of `where`: a transfer binds currency, box
    // code, user code.
    binds << user.userCode;
    // `mark` becomes a column name in the SQL text, which cannot be bound, so it must stay a fixed
    // literal of the callers here.
    return read(conn,
                QStringLiteral("SELECT %1 FROM Cuentas c JOIN usuarios_permisos_cajas p "
                               "ON c.Cod_Cuenta = p.Cod_Caja "
                               "WHERE %2 AND p.Cod_Usuario = ? AND p.%3 = 'X'%4, p.Cod_Permiso_Caja")
                    .arg(kColumns, where, QLatin1String(mark), orderBy(order)),
                binds);
}

}  // namespace

QList<Box> usableBoxes(QSqlDatabase conn, const BoxUser& user)
{
    return listed(conn, user, QStringLiteral("c.Banco = '0'"), {}, "Acceso", BoxOrder::Orden);
}

QList<Box> usableAccounts(QSqlDatabase conn, const BoxUser& user)
{
    // An always-true condition, since the rights test is appended to it with AND.
    return listed(conn, user, QStringLiteral("1 = 1"), {}, "Acceso", BoxOrder::Orden);
}

QList<Box> transferDestinations(QSqlDatabase conn, const BoxUser& user, const Box& from, BoxOrder order)
{
    return listed(conn, user, QStringLiteral("c.Moneda = ? AND c.Cod_Cuenta <> ?"), {from.moneda, from.code},
                  "Transferencia", order);
}

QList<Box> exchangeDestinations(QSqlDatabase conn, const BoxUser& user, const Box& from, BoxOrder order)
{
    return listed(conn, user, QStringLiteral("c.Moneda <> ? AND c.Cod_Cuenta <> ?"), {from.moneda, from.code},
                  "Acceso", order);
}

bool mayUseBox(QSqlDatabase conn, const BoxUser& user, const QString& code)
{
    return !listed(conn, user, QStringLiteral("c.Cod_Cuenta = ?"), {code}, "Acceso", BoxOrder::Orden).isEmpty();
}

// Looks at neither currency nor source box; `transferDestinations` does.
bool mayTransferTo(QSqlDatabase conn, const BoxUser& user, const QString& code)
{
    return !listed(conn, user, QStringLiteral("c.Cod_Cuenta = ?"), {code}, "Transferencia", BoxOrder::Orden)
                .isEmpty();
}

std::optional<Box> boxByCode(QSqlDatabase conn, const QString& code)
{
    const QList<Box> b = read(conn, QStringLiteral("SELECT %1 FROM Cuentas c WHERE c.Cod_Cuenta = ?").arg(kColumns),
                              {code});
    if (b.isEmpty()) return std::nullopt;
    return b.first();
}

std::optional<Box> boxByName(QSqlDatabase conn, const QString& name)
{
    // With two boxes of the same name, the lowest code wins.
    const QList<Box> b = read(
        conn, QStringLiteral("SELECT %1 FROM Cuentas c WHERE c.Descripcion = ? ORDER BY c.Cod_Cuenta LIMIT 1").arg(kColumns),
        {name});
    if (b.isEmpty()) return std::nullopt;
    return b.first();
}

void fillBoxList(QComboBox* list, const QList<Box>& boxes)
{
    // Appends to whatever the list already holds.
    for (const Box& b : boxes) list->addItem(b.name, b.code);
}

QString boxCodeAt(const QComboBox* list, int index)
{
    // Covers -1, the index of a combo box with no selection.
    if (index < 0 || index >= list->count()) return {};
    return list->itemData(index).toString();
}

}  // namespace cash
