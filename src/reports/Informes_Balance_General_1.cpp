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

Informes_Balance_General_1::Informes_Balance_General_1() : FormOf(pantalla(), true)
{
    Frame6 = detailFrame(this, "Frame6", QStringLiteral(" DETALHE DE BALANCE"), 12735, 8655, 0x8000000A);
    MSFlexGrid3 = new FlexGrid(Frame6, "MSFlexGrid3", 120, 840, 12495, 7695);
    MSFlexGrid3->setRows(2);
    MSFlexGrid3->setFixedRows(1);
    MSFlexGrid3->setFixedCols(0);
    MSFlexGrid3->setCols(4);
    Label39 = detailLabel(Frame6, "Label39", 240, 360, 6975, 285);
    Label42 = detailLabel(Frame6, "Label42", 7680, 360, 735, 285, QStringLiteral("TOTAL"));
    Label41 = detailLabel(Frame6, "Label41", 8460, 360, 1935, 285, QString(), true);
    Command9 = volverButton(Frame6, "Command9", 10680, 240);
    Label9 = detailLabel(Frame6, "Label9", 240, 360, 1695, 285, QStringLiteral("TIPO DE GASTO:"));
    Label8 = detailLabel(Frame6, "Label8", 1980, 360, 5535, 285);
    Label5 = detailLabel(Frame6, "Label5", 7680, 360, 735, 285, QStringLiteral("TOTAL"));
    Label3 = detailLabel(Frame6, "Label3", 8460, 360, 1935, 285, QString(), true);
    for (Label* l : {Label9, Label8, Label5, Label3}) l->setVisible(false);

    Frame7 = detailFrame(Frame6, "Frame7", QStringLiteral(" DETALHES AVANZADOS"), 10575, 7695, 0x80000003);
    MSHFlexGrid2 = new FlexGrid(Frame7, "MSHFlexGrid2", 120, 840, 10335, 6735);
    MSHFlexGrid2->setRows(2);
    MSHFlexGrid2->setFixedRows(1);
    MSHFlexGrid2->setFixedCols(0);
    MSHFlexGrid2->setCols(6);
    MSHFlexGrid2->setFont(QStringLiteral("Arial"), 8.25);
    Label40 = detailLabel(Frame7, "Label40", 240, 360, 1695, 285, QStringLiteral("TIPO DE GASTO:"));
    Label13 = detailLabel(Frame7, "Label13", 1980, 360, 4095, 285);
    Label12 = detailLabel(Frame7, "Label12", 6180, 360, 735, 285, QStringLiteral("TOTAL:"));
    Label11 = detailLabel(Frame7, "Label11", 6960, 360, 1455, 285, QString(), true);
    Command5 = volverButton(Frame7, "Command5", 8520, 240);
    Label7 = detailLabel(Frame7, "Label7", 6180, 7200, 735, 285, QStringLiteral("TOTAL"));
    Label6 = detailLabel(Frame7, "Label6", 6960, 7200, 1455, 285, QString(), true);
    Label7->setVisible(false);
    Label6->setVisible(false);

    Command9->Click = [this] { Command9_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    MSFlexGrid3->Click = [this] { MSFlexGrid3_Click(); };
}

void Informes_Balance_General_1::Mostrar()
{
    abrir<Informes_Balance_General_1>(puedeInformes());
}

void Informes_Balance_General_1::Command9_Click()
{
    Frame6->setVisible(false);
    Frame7->setVisible(false);
}

void Informes_Balance_General_1::Command5_Click()
{
    Frame7->setVisible(false);
}

void Informes_Balance_General_1::MSFlexGrid3_Click()
{
    const int row = MSFlexGrid3->MouseRow();
    if (row < 0) return;
    MSFlexGrid3->setRow(row);
    if (row != 0 && Label8->Caption() == QLatin1String("GASTOS GENERALES")) armTimer2(row);
}

void Informes_Balance_General_1::Timer1_Timer()
{
    // The type breakdown: it looks for the "GASTOS GENERALES" heading in column 0 at or
    // above the clicked line. The balance grid carries customer codes in that column and
    // its cost-centre headings in column 1, so the search never finds it and nothing
    // opens; only the grid's current cell moves to where the search stopped.
    MSFlexGrid3->Clear();
    MSFlexGrid3->setRows(1);
    const int row = clickedRow();
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(1);
    QString found;
    for (int r = row; r >= 1; --r) {
        MSFlexGrid1->setRow(r);
        MSFlexGrid1->setCol(0);
        found = MSFlexGrid1->TextMatrix(r, 0);
        if (!found.isEmpty()) break;
    }
    if (found != QLatin1String("GASTOS GENERALES")) return;
}
