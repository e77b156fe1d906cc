// Project lookup: finds a furniture project by any part of its number, its customer's
// code or name, or its description, and returns customer code, customer name, project
// number and description to the screen named by the caller tag in Label2: into four
// fields, or, for an expense shared among projects, into a row of that screen's grid.
#pragma once

#include "lookup/Lookup.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

class Buscar_Proyectos : public rt::FormOf<Buscar_Proyectos> {
public:
    Buscar_Proyectos();

    rt::Frame* Frame1;
    rt::TextBox* Text2;  // search text, upper case
    rt::Label* Label1;
    rt::FlexGrid* MSHFlexGrid1;
    rt::CommandButton* Command6;  // VOLVER
    rt::Label* Label2;            // caller tag (hidden)
    rt::Timer* Timer1;            // the deferred search

    void Form_Load() override;
    void Timer1_Timer();
    void Text2_Change();
    void Text2_KeyPress(int& KeyAscii);
    void Command6_Click();
    void MSHFlexGrid1_KeyPress(int& KeyAscii);
    void MSHFlexGrid1_Click();

    // The pick of one grid row: a row with a project number is written to the targets of
    // the tag in Label2; then the dialog closes.
    void pick(int row);

    // Caller tags and what a pick writes for each (columns 0 to 3).
    static std::span<const lookup::Target> targets();

    // Puts a picked project into a shared-expense project grid: into row 1 while that
    // row holds no project number (column 2), otherwise into a new last row.
    static void addToSharedGrid(rt::FlexGrid* grid, const lookup::Row& row);

    static constexpr int kRowLimit = 100;
    static constexpr int kProjectCol = 2;

private:
    void titles();
};
