// Project lookup: finds a furniture project by any part of its number, its customer's
// code or name, or its description, and returns customer code, customer name, project
// number and description to the screen named by the caller tag in Label2: into four
// fields, or, for an expense shared among projects, into a row of that screen's grid.
#pragma once

#include "lookup/Lookup.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

class Buscar_Proyectos : public lookup::Dialog<Buscar_Proyectos> {
public:
    static constexpr const char* kName = "Buscar_Proyectos";
    Buscar_Proyectos();

    rt::TextBox* Text2;  // search text, upper case
    rt::Label* Label2;            // caller tag (hidden)
    rt::Timer* Timer1;            // the deferred search

    void Form_Load() override;
    void Timer1_Timer();
    void Text2_Change();
    void Text2_KeyPress(int& KeyAscii);

    // Puts a picked project into a shared-expense project grid: into row 1 while that
    // row holds no project number (column 2), otherwise into a new last row.
    static void addToSharedGrid(rt::FlexGrid* grid, const lookup::Row& row);

    // The usual target: customer code, customer name, project number and description
    // into Text24, Text25, Text23 and Text22 of the screen, each written right after it
    // is read.
    template <class Screen>
    static void writeProjectFields(Screen* s, const lookup::Row& r)
    {
        s->Text24->setText(r[0]);
        s->Text25->setText(r[1]);
        s->Text23->setText(r[2]);
        s->Text22->setText(r[3]);
    }

    static constexpr int kRowLimit = 100;
    static constexpr int kProjectCol = 2;

    // The caller tag of the pick.
    QString callerTag() const { return Label2->Caption(); }

private:
    void titles();
};
