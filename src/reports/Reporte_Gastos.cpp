/*
 * Sets up the expense screen with the flag `false` and opens it only when puedeInformes() allows.
 */
#include "reports/Reporte_Gastos.h"

using namespace reports;

namespace {

ReportLook pantalla()
{
    ReportLook l;
    l.name = "Reporte_Gastos";
    l.caption = QStringLiteral("MARVO - REPORTE DE GASTOS");
    l.width = 15405;
    l.height = 10350;
    l.stripColor = 0x0080C0FF;
    l.expense = true;
    // Matches the four titles writeLoadHeader() writes.
    l.gridCols = 4;
    return l;
}

}  // namespace

Reporte_Gastos::Reporte_Gastos() : FormOf(pantalla(), false)
{
}

void Reporte_Gastos::Mostrar()
{
    abrir<Reporte_Gastos>(puedeInformes());
}
