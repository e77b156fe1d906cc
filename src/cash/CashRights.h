// Which cash boxes a user may work with and send money to.
//
// A user whose scope is "TODOS" may use every box and send transfers to every box. Any
// other user may use a box for each row of `usuarios_permisos_cajas` with his user code,
// the box's code and the access mark "X"; a box is a transfer destination for each such
// row with the transfer mark "X" (the access mark is then not looked at). The test is
// made per rights row, so a box with two matching rows is listed twice.
//
// Lists the screens offer:
//   - usable boxes: the cash boxes (`Banco` '0') the user may use, by `Orden`;
//   - transfer destinations from a box: every `Cuentas` row of the same currency (bank
//     accounts included) that the user may send transfers to, the box itself left out;
//   - exchange destinations from a box: every `Cuentas` row of the other currency that
//     the user may use, the box itself left out.
// Every item carries its box code; screens take the code from the item, never by
// looking the name up again.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class QComboBox;

namespace cash {

// One row of `Cuentas`.
struct Box {
    QString code;      // Cod_Cuenta
    QString name;      // Descripcion
    QString moneda;    // "G$" or "U$D"
    QString sucursal;  // branch of the box
    bool bank = false; // a bank account (`Banco` other than '0')

    bool operator==(const Box&) const = default;
};

// Who asks: the session's user code and whether his scope is "TODOS".
struct BoxUser {
    QString userCode;
    bool todos = false;
};

// Order of a destination list.
enum class BoxOrder { Orden, Descripcion };

QList<Box> usableBoxes(QSqlDatabase conn, const BoxUser& user);
// The cash boxes and bank accounts the user may use, by `Orden` (the lists of the
// collections and payments, where a bank account pays by cheque).
QList<Box> usableAccounts(QSqlDatabase conn, const BoxUser& user);
QList<Box> transferDestinations(QSqlDatabase conn, const BoxUser& user, const Box& from,
                                BoxOrder order = BoxOrder::Orden);
QList<Box> exchangeDestinations(QSqlDatabase conn, const BoxUser& user, const Box& from,
                                BoxOrder order = BoxOrder::Orden);

// The same rule for one box, for checks made where money is written.
bool mayUseBox(QSqlDatabase conn, const BoxUser& user, const QString& code);
bool mayTransferTo(QSqlDatabase conn, const BoxUser& user, const QString& code);

// One `Cuentas` row by code, or by name (the first row returned with that name).
std::optional<Box> boxByCode(QSqlDatabase conn, const QString& code);
std::optional<Box> boxByName(QSqlDatabase conn, const QString& name);

// Fills a list with the boxes' names, each item carrying its code as item data.
void fillBoxList(QComboBox* list, const QList<Box>& boxes);
// The code carried by an item of such a list ("" for none).
QString boxCodeAt(const QComboBox* list, int index);

}  // namespace cash
