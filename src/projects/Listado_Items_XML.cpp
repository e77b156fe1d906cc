/*
 * Builds the list window in the constructor and fills it in the timer handler with one query per
 * run. The hidden labels are that query's parameters, so they must hold their codes before the
 * timer fires. Prices are summed while the rows are written, and the sum replaces the caption of
 * Label10 after the last row.
 */
#include "projects/Listado_Items_XML.h"

#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "session/Comandos_Consultas.h"

#include <QSqlQuery>

using namespace rt;

Listado_Items_XML::Listado_Items_XML()
    : FormOf("Listado_Items_XML", QStringLiteral("MARVO - LISTADO DE ITEMS XML"), 14160, 8430)
{
    MSHFlexGrid1 = new FlexGrid(this, "MSHFlexGrid1", 120, 120, 13935, 6615);
    MSHFlexGrid1->setCols(11);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(0);
    Frame6 = new Frame(this, "Frame6", 8880, 6840, 3015, 855, QStringLiteral(" TOTAL PEDIDO "));
    Label10 = new Label(Frame6, "Label10", 120, 360, 2775, 375, QStringLiteral("PENDIENTE"));
    Label10->setAlignmentVb(1);
    Label10->setFont(QString(), 12, true);
    Frame1 = new Frame(this, "Frame1", 12000, 6840, 2055, 855);
    Command3 = new CommandButton(Frame1, "Command3", 120, 240, 1815, 495, QStringLiteral("SALIR"));
    Label1 = new Label(this, "Label1", 120, 6960, 1215, 255);
    Label2 = new Label(this, "Label2", 1440, 6960, 1215, 255);
    Label3 = new Label(this, "Label3", 2760, 6960, 1215, 255);
    for (Label* l : {Label1, Label2, Label3}) l->setVisible(false);
    Timer1 = new Timer(this, "Timer1", 1);
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Command3->Click = [this] { Command3_Click(); };
}

void Listado_Items_XML::Timer1_Timer()
{
    // Zeroed first, so that one arming gives one reading and the query does not repeat while the
    // list is open.
    Timer1->setInterval(0);
    MSHFlexGrid1->setVisible(false);
    Frame6->setVisible(true);
    MSHFlexGrid1->Clear();
    // The title row plus one blank row, which stays on show when the upload has no items.
    MSHFlexGrid1->setRows(2);
    QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(),
                           QStringLiteral("SELECT GRUPO, FAMILIA, REFERENCIA, CANTIDAD, DESCRIPCION, Depth, Height, "
                                          "Width, PRECIO, USUARIO, Fecha_Registro AS FECHA FROM lista_produtos_xml "
                                          "WHERE Cod_Ord_xml = ? AND Cod_Ambiente = ? AND Cod_Proyecto = ? ORDER BY Cod"),
                           {lookup::codeOf(Label1->Caption()).value_or(-1), lookup::codeOf(Label2->Caption()).value_or(-1),
                            lookup::codeOf(Label3->Caption()).value_or(-1)});
    Decimal total;
    int fila = 1;
    while (q.next()) {
        // The first item uses row 1, already there; the second finds fila = 2 with 2 rows and
        // grows the grid to 3.
        if (fila >= MSHFlexGrid1->Rows()) MSHFlexGrid1->setRows(fila + 1);
        const Decimal precio = Decimal::fromVariant(q.value(8));
        // The stored price is added as it is, without multiplying it by CANTIDAD.
        total += precio;
        for (int c = 0; c < 8; ++c) MSHFlexGrid1->setTextMatrix(fila, c, q.value(c).toString());
        MSHFlexGrid1->setTextMatrix(fila, 8, Format(precio, QStringLiteral("#,##0.#0")));
        MSHFlexGrid1->setTextMatrix(fila, 9, q.value(9).toString());
        MSHFlexGrid1->setTextMatrix(fila, 10, Format(db::wallClock(q.value(10)), QStringLiteral("dd/mm/yyyy hh:mm")));
        ++fila;
    }
    Label10->setCaption(Format(total, QStringLiteral("#,##0.#0")));
    // Widths and titles follow the column order of the SELECT. Depth, Height and Width are filled
    // but get no width.
    lookup::setWidths(MSHFlexGrid1, {1200, 1200, 1200, 800, 5800, 0, 0, 0, 800, 1100, 1500});
    lookup::setTitles(MSHFlexGrid1, {"GRUPO", "FAMILIA", "REFERENCIA", "CANT.", "DESCRIPCION", "Depth", "Height", "Width", "PRECIO",
                          "USUARIO", "FECHA"});
    MSHFlexGrid1->setRowColors(0, 0xC0FFC0, 0);
    MSHFlexGrid1->setVisible(true);
}

void Listado_Items_XML::Command3_Click()
{
    Unload();
}
