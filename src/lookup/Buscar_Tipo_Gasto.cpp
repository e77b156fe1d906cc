/*
 * Lists the expense types of one cost centre, which the opening screen hands over in the hidden
 * Label100. There is no separate first load: Timer1 starts armed, and its first tick fills the
 * list. Later ticks come from changes of the text and run the same query, with a description
 * filter when there is text.
 */
#include "lookup/Buscar_Tipo_Gasto.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

using namespace rt;
using lookup::Row;

namespace {

constexpr int kCodeCol = 0;

}  // namespace

Buscar_Tipo_Gasto::Buscar_Tipo_Gasto()
    : Dialog(QStringLiteral("MARVO - BUSCAR TIPO DE GASTO"), 9840, 7800, kCodeCol)
{
    constexpr lookup::Layout layout{.searchCaption = " DIGITE PARA BUSCAR ", .width = 9585, .cols = 3};
    setBackColor(lookup::kDialogBackColor);
    lookup::addSearch(this, layout, Text1, "Text1");
    lookup::addList(this, layout);
    Label2 = lookup::addTagLabel(this, layout, "Label2");
    // Hidden, because it only carries the centre's code from the caller to the query.
    Label100 = new Label(this, "Label100", 2760, layout.bottomTop(), 1500, 255);
    Label100->setVisible(false);
    Timer1 = new Timer(this, "Timer1", 1);

    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Text1->Change = [this] { Text1_Change(); };
    Text1->KeyPress = [this](int& k) { Text1_KeyPress(k); };
}

void Buscar_Tipo_Gasto::widths()
{
    lookup::setWidths(MSHFlexGrid1, {1000, 5000, 3000});
    lookup::home(MSHFlexGrid1);
}

void Buscar_Tipo_Gasto::Text1_Change()
{
    lookup::armSearch(Timer1);
}

void Buscar_Tipo_Gasto::Timer1_Timer()
{
    Timer1->setInterval(0);
    // Only the types of the caller's cost centre, whatever is typed.
    QString sql = QStringLiteral("SELECT Cod_Tipo_Gasto AS CODIGO, Descripcion AS DESCRIPCION, Central_Costo AS TIPO "
                                 "FROM Tipo_Gasto WHERE Cod_Central_Costo = ?");
    // The centre is read at each tick, so the caller must have set it before the first one.
    QVariantList binds{Label100->Caption()};
    // An empty text adds no filter, so all types of the centre are listed. Condition and bind go
    // together, after the centre's.
    if (!Text1->Text().isEmpty()) {
        sql += QStringLiteral(" AND Descripcion LIKE ?");
        binds << db::likeContains(Text1->Text());
    }
    sql += QStringLiteral(" ORDER BY Descripcion");
    QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(), sql, binds);
    lookup::fill(MSHFlexGrid1, q);
    widths();
}

void Buscar_Tipo_Gasto::Text1_KeyPress(int& KeyAscii)
{
    lookup::searchKeyPress(this, Timer1, MSHFlexGrid1, kCodeCol, Text1, KeyAscii);
}

