// Numbered permissions: granted when the session scope is "TODOS" or when
// Usuario_Permisos holds a row for the session's user and the code (asked afresh).
//
// Every screen asks through tiene(); the login's menu pass compares the stored codes
// through codigo(). Both read a stored code as a number, so "22", "022" and 22 agree
// whatever the column's type.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace Permisos {

// The codes the system asks for, named by what they guard.
namespace Codigo {
// Menu items shown at login.
constexpr int MENU_RRHH = 1;                   // "RRHH" (CONTROL FUNCIONARIOS)
constexpr int MENU_CONTROL_VIATICOS = 11;      // "CONTROL VIATICOS" under GASTOS
constexpr int MENU_CAJA = 16;                  // "CAJA" under FINANCIERO
constexpr int MENU_REPORTES_FINANCIERO = 19;   // "REPORTES" under FINANCIERO (never hidden)
constexpr int MENU_RESUMEN_GENERAL = 21;       // "RESUMEN GENERAL" under INFORMES
constexpr int MENU_PROYECTOS = 22;             // "PROYECTOS"
constexpr int MENU_FINANCIERO = 26;            // "FINANCIERO"
constexpr int MENU_COBRAR_CUENTAS = 27;        // "COBRAR CUENTAS"
constexpr int MENU_PAGAR_CUENTAS = 28;         // "PAGAR CUENTAS"
constexpr int MENU_ORDEN_COMPRA = 29;          // "ORDENS DE COMPRA"
constexpr int MENU_VALE_COMBUSTIBLE = 30;      // "VALE COMBUSTIBLE"
constexpr int MENU_GASTOS = 31;                // "GASTOS" (and "LANZ. DE GASTOS")

// Human resources (RRHH), asked on load.
constexpr int RRHH_LISTAR_JERARQUIA_A = 2;     // the list leaves out hierarchy "1" instead of "A"
constexpr int RRHH_BUSCAR_NO_HABILITADOS = 3;  // a name search also lists employees not enabled
constexpr int RRHH_VER_TOTALES = 4;            // the "DATOS" frame with the salary totals
constexpr int RRHH_ELIMINAR_ASIENTO = 5;       // deleting a payroll entry
constexpr int RRHH_MODIFICAR_FUNCIONARIO = 6;  // editing the employee's data
constexpr int RRHH_VER_SUELDO = 7;             // uncovers the salary fields
constexpr int RRHH_GENERAR_SUELDO = 8;         // "GENERAR SUELDO"

// Expenses (Lanz_Gasto, Lanz_Gasto_Viaticos).
constexpr int GASTO_CANCELAR = 12;             // CANCELAR a confirmed credit expense
constexpr int GASTO_CONFIRMAR = 13;            // CONFIRMAR
constexpr int GASTO_ELIMINAR = 14;             // ELIMINAR an unconfirmed expense
constexpr int GASTO_FATURAR = 15;              // FATURAR an unconfirmed credit expense
constexpr int GASTO_ELEGIR_SUCURSAL = 107;     // the branch list of the expense

// Cash boxes (Ing_Egre_Caja).
constexpr int CAJA_REPORTE = 17;               // REPORTE (period report)
constexpr int CAJA_ELIMINAR_LANZAMIENTO = 18;  // ELIMINAR LANZAMIENTO

// Furniture projects (Control_De_Proyectos).
constexpr int PROYECTOS_LISTADO_ITENS = 23;    // the item list of the XML import
constexpr int PROYECTOS_DESCUENTO = 24;        // discount slider above 15 (message only)
constexpr int PROYECTOS_VALORES_FACTURACION = 25;  // typing the invoicing amounts
constexpr int PROYECTOS_VER_TODOS = 32;        // projects of every user in the list
constexpr int PROYECTOS_ELIMINAR = 33;         // ELIMINAR a project

// Customers (Clientes).
constexpr int CLIENTES_ACCESO = 53;            // asked on load; nothing depends on it
constexpr int CLIENTES_VER_QUELMA = 72;        // first branch of the list filter (no effect)
constexpr int CLIENTES_VER_ENCARNACION = 73;   // the list also shows "ENCARNACION"
constexpr int CLIENTES_ELIMINAR = 190;         // ELIMINAR a customer

// Products (Cat_Productos).
constexpr int PRODUCTOS_MODIFICAR_PRECIOS = 89;  // price fields on MODIFICAR
constexpr int PRODUCTOS_AUTORIZAR = 274;         // AUTORIZAR a product

// Payables (Pagar_Cuentas).
constexpr int PAGAR_MODIFICAR_CAMBIO = 311;    // typing the exchange rate

// Not a permission: membership of the message group "TORRES". "TODOS" does not give it.
constexpr int GRUPO_TORRES = 181;
}  // namespace Codigo

// True when the session user holds the permission `code`: the session scope is "TODOS",
// or Usuario_Permisos has a row for the session's user code and the code (asked now,
// never cached). For Codigo::GRUPO_TORRES only a row counts (the scope gives no
// membership). Without a session (no user code in session::Session) nothing is granted.
// A failing query raises rt::DbError.
bool tiene(int code);
// True when there is a session and its scope is "TODOS" (exact, upper case).
bool esTodos();
// True when the session user has a row for `code`, whatever the scope.
bool tieneFila(int code);

// A stored permission code as a number ("022" -> 22, " 7 " -> 7); nullopt when the
// value is not a whole number.
std::optional<int> codigo(const QVariant& stored);

}  // namespace Permisos
