/*
 * Sets up the expense screen with the flag `true` and opens it only when puedeInformes() allows.
 */
#include "reports/Reporte_Gastos_con_Fobrix.h"

using namespace reports;

namespace {

ReportLook pantalla()
{
    ReportLook l;
    l.name = "Reporte_Gastos_con_Fobrix";
    l.caption = QStringLiteral("MARVO - REPORTE DE GASTOS CON FOBRIX");
    l.width = 18945;
    l.height = 10710;
    l.maximized = true;
    l.backColor = 0x00C0E0FF;
    l.stripColor = 0x0080C0FF;
    // Without this the base constructor leaves Command4 null and shows the currency frame.
    l.expense = true;
    l.gridCols = 4;
    return l;
}

}  // namespace

Reporte_Gastos_con_Fobrix::Reporte_Gastos_con_Fobrix() : FormOf(pantalla(), true)
{
}

void Reporte_Gastos_con_Fobrix::Mostrar()
{
    abrir<Reporte_Gastos_con_Fobrix>(puedeInformes());
}
