/*
 * Searches suppliers with one pattern over code, name, trade name and product list. Timer1 only
 * brings the focus to the search text after loading, while Timer2 is armed by each change and runs
 * the query. Both stop themselves on their tick. Titles and widths are set again after each tick,
 * whether or not it queried.
 */
#include "lookup/Buscar_Proveedores.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

using namespace rt;
using lookup::Row;

namespace {

constexpr int kCodeCol = 0;

}  // namespace

Buscar_Proveedores::Buscar_Proveedores()
    : Dialog(QStringLiteral("MARVO  - BUSCAR PROVEEDORES"), 11610, 7800, kCodeCol)
{
    constexpr lookup::Layout layout{.searchCaption = "DIGITE PARA BUSCAR", .width = 11355, .cols = 4};
    setBackColor(lookup::kDialogBackColor);
    lookup::addSearch(this, layout, Text2, "Text2");
    lookup::addList(this, layout);
    Label2 = lookup::addTagLabel(this, layout, "Label2");
    Timer1 = new Timer(this, "Timer1", 1);
    Timer2 = new Timer(this, "Timer2", 0);

    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Timer2->OnTimer = [this] { Timer2_Timer(); };
    Text2->Change = [this] { Text2_Change(); };
    Text2->KeyPress = [this](int& k) { Text2_KeyPress(k); };
}

void Buscar_Proveedores::titles()
{
    lookup::setWidths(MSHFlexGrid1, {600, 4600, 3200, 2500});
    lookup::setTitles(MSHFlexGrid1, {"COD", "NOMBRE", "FANTASIA", "PRODUTOS"});
}

void Buscar_Proveedores::Form_Load()
{
    // Arms the focus tick on each load, because Timer1_Timer leaves the interval at 0.
    Timer1->setInterval(1);
    titles();
}

void Buscar_Proveedores::Timer1_Timer()
{
    Timer1->setInterval(0);
    Text2->SetFocus();
}

void Buscar_Proveedores::Text2_Change()
{
    lookup::armSearch(Timer2);
}

void Buscar_Proveedores::Timer2_Timer()
{
    Timer2->setInterval(0);
    const QString text = Text2->Text();
    // An empty text skips the query and leaves the last list standing.
    if (!text.isEmpty()) {
        // Only the four shown columns; the one pattern serves the four conditions.
        const QString pattern = db::likeContains(text);
        // The code is matched by pattern too, so "12" finds suppliers 12, 112 and 120. There is no
        // row limit.
        QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(),
                               QStringLiteral("SELECT Cod_Proveedores AS COD, Proveedor AS PROVEEDOR, "
                                              "Proveedor_Fantasia AS FANTASIA, Produtos AS PRODUTOS "
                                              "FROM Proveedores "
                                              "WHERE Proveedor LIKE ? OR Cod_Proveedores LIKE ? "
                                              "OR Proveedor_Fantasia LIKE ? OR Produtos LIKE ? "
                                              "ORDER BY Cod_Proveedores"),
                               {pattern, pattern, pattern, pattern});
        lookup::fill(MSHFlexGrid1, q);
    }
    // Needed after fill, which blanks the title row when nothing matches.
    titles();
    // Makes the title row current again, so no supplier is current until the user goes to the
    // list.
    lookup::home(MSHFlexGrid1);
}

void Buscar_Proveedores::Text2_KeyPress(int& KeyAscii)
{
    lookup::searchKeyPress(this, Timer2, MSHFlexGrid1, kCodeCol, Text2, KeyAscii);
}

