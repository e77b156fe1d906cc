/*
 * Sets up the FOBRIX balance screen: pantalla supplies its look, Mostrar opens it under the
 * puedeInformes condition, and Timer1_Timer hands the main grid and the clicked row to
 * typeBreakdown.
 */
#include "reports/Informes_Balance_General_1.h"

using namespace rt;
using namespace reports;

namespace {

ReportLook pantalla()
{
    ReportLook l;
    l.name = "Informes_Balance_General_1";
    l.caption = QStringLiteral("MARVO - BALANCE GENERAL FOBRIX");
    l.width = 20160;
    l.height = 10950;
    l.backColor = 0x80000003;
    return l;
}

}  // namespace

Informes_Balance_General_1::Informes_Balance_General_1() : FormOf(pantalla(), true), BreakdownFrames(this)
{
}

void Informes_Balance_General_1::Mostrar()
{
    abrir<Informes_Balance_General_1>(puedeInformes());
}

void Informes_Balance_General_1::Timer1_Timer()
{
    typeBreakdown(MSFlexGrid1, clickedRow());
}
