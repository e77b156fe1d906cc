/*
 * Searches customers while the user types, without a query per keystroke. A change arms Timer1,
 * and its tick queries Clientes and refills the grid; Enter runs a waiting search at once and may
 * then narrow the list to one code. Both queries share kColumns, and titles() follows each refill
 * because an empty result also blanks the title row.
 */
#include "lookup/Buscar_Cliente.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

using namespace rt;
using lookup::Row;

namespace {

constexpr int kCodeCol = 0;

// The field order must match the widths and titles below, and Cod_Cliente must stay at kCodeCol.
// The trailing space lets a WHERE be appended.
const QString kColumns = QStringLiteral(
    "SELECT Cod_Cliente AS COD, CI, RUC, Nombre AS `RAZON SOCIAL O NOMBRE`, Fantasia AS FANTASIA, "
    "Ciudad AS CIUDAD FROM Clientes ");

}  // namespace

Buscar_Cliente::Buscar_Cliente()
    : Dialog(QStringLiteral("MARVO - BUSCAR CLIENTE"), 13980, 7800, kCodeCol)
{
    constexpr lookup::Layout layout{.searchCaption = "DIGITE PARA BUSCAR", .width = 13725, .cols = 6};
    setBackColor(lookup::kDialogBackColor);
    lookup::addSearch(this, layout, Text2, "Text2");
    lookup::addList(this, layout);
    Label10 = lookup::addTagLabel(this, layout, "Label10", QStringLiteral("Formulario"));
    Timer1 = new Timer(this, "Timer1", 1);

    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Text2->Change = [this] { Text2_Change(); };
    Text2->KeyPress = [this](int& k) { Text2_KeyPress(k); };
}

void Buscar_Cliente::Form_Load()
{
    lookup::setWidths(MSHFlexGrid1, {900, 1300, 1200, 4000, 3900, 2000});
    lookup::setTitles(MSHFlexGrid1, {"COD", "CI", "RUC", "CLIENTE", "FANTASIA", "CIUDAD"});
}

void Buscar_Cliente::titles()
{
    lookup::setWidths(MSHFlexGrid1, {900, 1300, 1200, 4000, 3900, 2000});
    lookup::setTitles(MSHFlexGrid1, {"COD", "CI", "RUC", "RAZON SOCIAL O NOMBRE", "FANTASIA", "CIUDAD"});
    lookup::home(MSHFlexGrid1);
}

void Buscar_Cliente::Text2_Change()
{
    lookup::armSearch(Timer1);
}

void Buscar_Cliente::Timer1_Timer()
{
    // Interval 0 makes the tick a one-shot; otherwise the query would repeat until the next
    // change.
    Timer1->setInterval(0);
    const QString text = Text2->Text();
    if (text.isEmpty()) {
        // An empty text empties the list instead of matching customers by an empty pattern.
        lookup::clearToEmptyRow(MSHFlexGrid1);
    } else {
        // A text that is not a plain number compares the code with -1, which no customer has.
        const qlonglong code = lookup::codeOf(text).value_or(-1);
        const QString pattern = db::likeContains(text);
        // Highest codes come first, so the limit cuts the lowest. Typing "12" can miss customer 12
        // when fifty higher codes have 12 in their names, which narrowToCode makes good on Enter.
        QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(),
                               kColumns + QStringLiteral("WHERE Nombre LIKE ? OR Cod_Cliente = ? OR Fantasia LIKE ? "
                                                         "ORDER BY Cod_Cliente DESC LIMIT %1")
                                              .arg(kRowLimit),
                               {pattern, code, pattern});
        lookup::fill(MSHFlexGrid1, q);
    }
    titles();
}

void Buscar_Cliente::Text2_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        // A waiting search runs first (searchKeyPress then finds none waiting); a number
        // then narrows the list to that exact customer code before Enter goes to the list.
        lookup::flushSearch(Timer1);
        if (MSHFlexGrid1->Rows() > 1) narrowToCode();
    }
    lookup::searchKeyPress(this, Timer1, MSHFlexGrid1, kCodeCol, Text2, KeyAscii);
}

// Replaces the name matches with the customer of that code. If there is none, fill leaves a blank
// row, which is not pickable, so Enter keeps the focus in the search text. A text that is not a
// plain number leaves the list as it is.
void Buscar_Cliente::narrowToCode()
{
    const auto code = lookup::codeOf(Text2->Text());
    if (!code) return;
    QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(),
                           kColumns + QStringLiteral("WHERE Cod_Cliente = ? ORDER BY Cod_Cliente DESC LIMIT %1")
                                          .arg(kRowLimit),
                           {*code});
    lookup::fill(MSHFlexGrid1, q);
    titles();
}

