/*
 * Finds projects by one pattern over four fields and also holds the helper that adds a picked
 * project to another screen's grid. A change arms Timer1, whose tick refills the list and restores
 * its titles. The project number in column 2, not the customer code in column 0, decides whether a
 * row can be picked. The field order of the query is also the order in which picks are written.
 */
#include "lookup/Buscar_Proyectos.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

using namespace rt;
using lookup::Row;

void Buscar_Proyectos::addToSharedGrid(rt::FlexGrid* grid, const Row& row)
{
    // A grid with titles only gets its first data row here, since the next test reads row 1.
    if (grid->Rows() < 2) grid->setRows(2);
    int target = 1;
    // With three rows and row 1 in use, the grid grows to four and the target is row 3. A blank
    // row 1 is reused even if later rows are filled.
    if (!grid->TextMatrix(1, kProjectCol).trimmed().isEmpty()) {
        grid->setRows(grid->Rows() + 1);
        target = grid->Rows() - 1;
    }
    // setText writes to the current cell, so the row must be set before the loop moves along the
    // columns.
    grid->setRow(target);
    // Stops at the shorter of four columns and the row's own cells, so a short row is never read
    // past its end.
    for (int c = 0; c < 4 && c < row.size(); ++c) {
        grid->setCol(c);
        grid->setText(row[c]);
    }
    grid->setCol(3);
}

Buscar_Proyectos::Buscar_Proyectos()
    : Dialog(QStringLiteral("MARVO - BUSCAR PROYECTOS"), 10995, 7800, kProjectCol, 0)
{
    // The back colour stays the system's default.
    constexpr lookup::Layout layout{.searchCaption = "DIGITE PARA BUSCAR", .width = 10740, .cols = 4};
    lookup::addSearch(this, layout, Text2, "Text2");
    lookup::addList(this, layout);
    Label2 = lookup::addTagLabel(this, layout, "Label2");
    Timer1 = new Timer(this, "Timer1", 0);
    setTabOrder(Text2, MSHFlexGrid1);

    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Text2->Change = [this] { Text2_Change(); };
    Text2->KeyPress = [this](int& k) { Text2_KeyPress(k); };
}

void Buscar_Proyectos::titles()
{
    // The third column 780 wide, not 600, so that its title "Nº PROY." shows whole.
    lookup::setWidths(MSHFlexGrid1, {600, 4600, 780, 4600});
    lookup::setTitles(MSHFlexGrid1, {"COD", "CLIENTE", "Nº PROY.", "DESCRIPCION"});
}

void Buscar_Proyectos::Form_Load()
{
    titles();
}

void Buscar_Proyectos::Text2_Change()
{
    lookup::armSearch(Timer1);
}

void Buscar_Proyectos::Timer1_Timer()
{
    Timer1->setInterval(0);
    const QString text = Text2->Text();
    // With no text the previous list stays; only titles and position are renewed.
    if (!text.isEmpty()) {
        const QString pattern = db::likeContains(text);
        QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(),
                               QStringLiteral("SELECT Cod_Cliente AS COD, Cliente AS CLIENTE, "
                                              "Cod_Proyecto AS `Nº PROY.`, Descripcion AS DESCRIPCION "
                                              "FROM proyectos "
                                              "WHERE Cod_Proyecto LIKE ? OR Cod_Cliente LIKE ? OR Cliente LIKE ? "
                                              "OR Descripcion LIKE ? "
                                              "ORDER BY Cod_Proyecto LIMIT 0, %1")
                                   .arg(kRowLimit),
                               {pattern, pattern, pattern, pattern});
        lookup::fill(MSHFlexGrid1, q);
    }
    titles();
    lookup::home(MSHFlexGrid1);
}

void Buscar_Proyectos::Text2_KeyPress(int& KeyAscii)
{
    lookup::searchKeyPress(this, Timer1, MSHFlexGrid1, kProjectCol, Text2, KeyAscii);
}

