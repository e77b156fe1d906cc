// The detail frames of the screens whose click runs the type breakdown (the FOBRIX general
// balance and the receivables): " DETALHE DE BALANCE" (Frame6, with the breakdown grid
// MSFlexGrid3) and, inside it, " DETALHES AVANZADOS" (Frame7). The breakdown looks for the
// cost-centre heading "GASTOS GENERALES" in column 0 at or above the clicked line; the main
// grids of these screens hold customer codes in that column, so the search never finds it,
// nothing opens and only the main grid's current cell moves to where the search stopped.
//
// A screen takes the frames as a second base:
//   class X : public rt::FormOf<X, reports::ReportScreen>, public reports::BreakdownFrames {
//       X() : FormOf(look()), BreakdownFrames(this) {}
//       void Timer1_Timer() override { typeBreakdown(MSFlexGrid1, clickedRow()); }
//   };
#pragma once

#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"

namespace reports {

class ReportScreen;

class BreakdownFrames {
public:
    explicit BreakdownFrames(ReportScreen* screen);

    // " DETALHE DE BALANCE" (never shown)
    rt::Frame* Frame6;
    rt::FlexGrid* MSFlexGrid3;
    rt::Label* Label39;
    rt::Label* Label42;  // "TOTAL"
    rt::Label* Label41;
    rt::CommandButton* Command9;  // VOLVER
    rt::Label* Label9;   // "TIPO DE GASTO:"
    rt::Label* Label8;
    rt::Label* Label5;   // "TOTAL"
    rt::Label* Label3;
    // " DETALHES AVANZADOS", inside Frame6
    rt::Frame* Frame7;
    rt::FlexGrid* MSHFlexGrid2;
    rt::Label* Label40;  // "TIPO DE GASTO:"
    rt::Label* Label13;
    rt::Label* Label12;  // "TOTAL:"
    rt::Label* Label11;
    rt::CommandButton* Command5;  // VOLVER
    rt::Label* Label7;   // "TOTAL"
    rt::Label* Label6;

    void MSFlexGrid3_Click();
    void Command9_Click();
    void Command5_Click();

    // The type breakdown of a clicked line of the main grid: empties MSFlexGrid3 and
    // searches upwards for the line's heading; the main grid's current cell ends where the
    // search stopped. Opens nothing (see above).
    void typeBreakdown(rt::FlexGrid* main, int row);

private:
    ReportScreen* screen_;
};

}  // namespace reports
