#include "lookup/Buscar_Central_Costo.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

using namespace rt;
using lookup::Row;

namespace {

constexpr int kCodeCol = 1;

}  // namespace

Buscar_Central_Costo::Buscar_Central_Costo()
    : Dialog(QStringLiteral("MARVO - BUSCAR CENTRAL DE COSTO"), 7005, 7800, kCodeCol)
{
    constexpr lookup::Layout layout{.searchCaption = " DIGITE PARA BUSCAR ", .width = 6735, .cols = 2, .fixedCols = 1};
    setBackColor(lookup::kDialogBackColor);
    lookup::addSearch(this, layout, Text1, "Text1");
    lookup::addList(this, layout);
    Timer2 = new Timer(this, "Timer2", 0);

    Timer2->OnTimer = [this] { Timer2_Timer(); };
    Text1->Change = [this] { Text1_Change(); };
    Text1->KeyPress = [this](int& k) { Text1_KeyPress(k); };
}

void Buscar_Central_Costo::widths()
{
    // The code column 1590 wide, not 1000, so that its title "Cod_Central_Costos" shows whole.
    lookup::setWidths(MSHFlexGrid1, {200, 1590, 5000});
}

void Buscar_Central_Costo::search()
{
    // Both columns of the table; the header shows their names.
    QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(),
                           QStringLiteral("SELECT Cod_Central_Costos, Descripcion FROM Central_Costo "
                                          "WHERE Descripcion LIKE ? ORDER BY Descripcion"),
                           {db::likeStarts(Text1->Text())});
    MSHFlexGrid1->bind(q);
    widths();
}

void Buscar_Central_Costo::Form_Load()
{
    search();
}

void Buscar_Central_Costo::Text1_Change()
{
    const QString up = Text1->Text().toUpper();
    if (up != Text1->Text()) {
        Text1->setText(up);  // the change that this raises arms the search
        return;
    }
    Text1->setCursorPosition(int(up.size()));
    lookup::armSearch(Timer2);
}

void Buscar_Central_Costo::Timer2_Timer()
{
    Timer2->setInterval(0);
    search();
}

void Buscar_Central_Costo::ShowModalFor(rt::Form* caller)
{
    setCaller(caller);
    ShowModal();
}

void Buscar_Central_Costo::Text1_KeyPress(int& KeyAscii)
{
    lookup::searchKeyPress(this, Timer2, MSHFlexGrid1, kCodeCol, Text1, KeyAscii);
}

void Buscar_Central_Costo::MSHFlexGrid1_Click()
{
    // A click writes and leaves the dialog open; Enter, VOLVER or the close box close it.
    write(MSHFlexGrid1->MouseRow());
}
