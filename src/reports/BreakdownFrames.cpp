/*
 * Builds two nested detail frames on the screen that owns them and connects their buttons and grid
 * to the handlers below. The screen calls typeBreakdown() with a clicked line of its main grid;
 * that empties MSFlexGrid3 and moves the main grid's current cell, and shows neither frame. A
 * click in MSFlexGrid3 goes the other way, back to the screen through its second timer. screen_ is
 * a plain pointer, so the screen has to live as long as this object.
 */
#include "reports/BreakdownFrames.h"

#include "reports/ReportScreen.h"

using namespace rt;

namespace reports {

BreakdownFrames::BreakdownFrames(ReportScreen* s) : screen_(s)
{
    Frame6 = s->detailFrame(s, "Frame6", QStringLiteral(" DETALHE DE BALANCE"), 12735, 8655, 0x8000000A);
    MSFlexGrid3 = ReportScreen::grid(Frame6, "MSFlexGrid3", 120, 840, 12495, 7695, 4, 0x0080C0FF);
    Label39 = s->detailLabel(Frame6, "Label39", 240, 360, 6975, 285);
    Label42 = s->detailLabel(Frame6, "Label42", 7680, 360, 735, 285, QStringLiteral("TOTAL"));
    Label41 = s->detailLabel(Frame6, "Label41", 8460, 360, 1935, 285, QString(), true);
    Command9 = s->volverButton(Frame6, "Command9", 10680, 240);
    Label9 = s->detailLabel(Frame6, "Label9", 240, 360, 1695, 285, QStringLiteral("TIPO DE GASTO:"));
    Label8 = s->detailLabel(Frame6, "Label8", 1980, 360, 5535, 285);
    Label5 = s->detailLabel(Frame6, "Label5", 7680, 360, 735, 285, QStringLiteral("TOTAL"));
    Label3 = s->detailLabel(Frame6, "Label3", 8460, 360, 1935, 285, QString(), true);
    // These four lie on the same places as Label39, Label42 and Label41, so only one of the two
    // sets can be visible at a time.
    for (Label* l : {Label9, Label8, Label5, Label3}) l->setVisible(false);

    Frame7 = s->detailFrame(Frame6, "Frame7", QStringLiteral(" DETALHES AVANZADOS"), 10575, 7695, 0x80000003);
    MSHFlexGrid2 = ReportScreen::grid(Frame7, "MSHFlexGrid2", 120, 840, 10335, 6735, 6, 0x00FFC0C0);
    MSHFlexGrid2->setFont(QStringLiteral("Arial"), 8.25);
    Label40 = s->detailLabel(Frame7, "Label40", 240, 360, 1695, 285, QStringLiteral("TIPO DE GASTO:"));
    Label13 = s->detailLabel(Frame7, "Label13", 1980, 360, 4095, 285);
    Label12 = s->detailLabel(Frame7, "Label12", 6180, 360, 735, 285, QStringLiteral("TOTAL:"));
    Label11 = s->detailLabel(Frame7, "Label11", 6960, 360, 1455, 285, QString(), true);
    Command5 = s->volverButton(Frame7, "Command5", 8520, 240);
    Label7 = s->detailLabel(Frame7, "Label7", 6180, 7200, 735, 285, QStringLiteral("TOTAL"));
    Label6 = s->detailLabel(Frame7, "Label6", 6960, 7200, 1455, 285, QString(), true);
    Label7->setVisible(false);
    Label6->setVisible(false);

    Command9->Click = [this] { Command9_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    MSFlexGrid3->Click = [this] { MSFlexGrid3_Click(); };
}

void BreakdownFrames::Command9_Click()
{
    Frame6->setVisible(false);
    // Frame7 is hidden on its own account too: as a child of Frame6 it would otherwise reappear
    // the next time Frame6 is shown.
    Frame7->setVisible(false);
}

void BreakdownFrames::Command5_Click()
{
    Frame7->setVisible(false);
}

void BreakdownFrames::MSFlexGrid3_Click()
{
    const int row = MSFlexGrid3->MouseRow();
    // A negative row means that the pointer is on no row, and it must not reach setRow().
    if (row < 0) return;
    MSFlexGrid3->setRow(row);
    if (row != 0 && Label8->Caption() == QLatin1String("GASTOS GENERALES")) screen_->armTimer2(row);
}

void BreakdownFrames::typeBreakdown(FlexGrid* main, int row)
{
    MSFlexGrid3->Clear();
    MSFlexGrid3->setRows(1);
    main->setRow(row);
    main->setCol(1);
    QString found;
    // Walks up to the nearest line with text in column 0. With row 5 clicked and text in row 3,
    // the current cell ends at row 3, column 0; without any text it ends at row 1. Row 0 skips the
    // loop and stays at column 1.
    for (int r = row; r >= 1; --r) {
        main->setRow(r);
        main->setCol(0);
        found = main->TextMatrix(r, 0);
        if (!found.isEmpty()) break;
    }
    // "GASTOS GENERALES" is never found there: the second level is not reached.
    (void)found;
}

}  // namespace reports
