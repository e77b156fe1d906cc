/*
 * Shows the enabled employees at once and narrows them by name as the user types. Form_Load fills
 * the grid directly, while later lists go through Timer1, which each change of the text arms and
 * each tick stops. Both paths end in format(), and both queries must return code and name in that
 * order.
 */
#include "lookup/Buscar_Funcionario.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

using namespace rt;
using lookup::Row;

namespace {

constexpr int kCodeCol = 0;

}  // namespace

Buscar_Funcionario::Buscar_Funcionario()
    : Dialog(QStringLiteral("MARVO - BUSCAR FUNCIONARIO"), 7005, 7800, kCodeCol)
{
    constexpr lookup::Layout layout{.searchCaption = " DIGITE PARA BUSCAR ", .width = 6735, .cols = 2};
    setBackColor(lookup::kDialogBackColor);
    lookup::addSearch(this, layout, Text1, "Text1");
    lookup::addList(this, layout);
    Label2 = lookup::addTagLabel(this, layout, "Label2");
    Timer1 = new Timer(this, "Timer1", 0);

    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Text1->Change = [this] { Text1_Change(); };
    Text1->KeyPress = [this](int& k) { Text1_KeyPress(k); };
}

void Buscar_Funcionario::format()
{
    // The widths add up to 6500, which stays within the layout's 6735.
    lookup::setWidths(MSHFlexGrid1, {1000, 5500});
    // Moves the current cell back to the title row, so a refilled list starts with no employee row
    // current.
    lookup::home(MSHFlexGrid1);
}

void Buscar_Funcionario::Form_Load()
{
    // The first list: every enabled employee, by code.
    QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(),
                           QStringLiteral("SELECT Cod_Funcionario AS CODIGO, Nombre AS NOMBRE FROM Funcionarios "
                                          "WHERE Habilitado = ? ORDER BY Cod_Funcionario"),
                           {QStringLiteral("1")});
    MSHFlexGrid1->bind(q);
    format();
}

void Buscar_Funcionario::Text1_Change()
{
    lookup::armSearch(Timer1);
}

void Buscar_Funcionario::Timer1_Timer()
{
    // Stops the timer before the query, so one pause in typing gives one search.
    Timer1->setInterval(0);
    // Matches are sorted by name, unlike the first list. The enabled test is repeated here, or
    // typing would bring disabled employees back.
    QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(),
                           QStringLiteral("SELECT Cod_Funcionario AS CODIGO, Nombre AS NOMBRE FROM Funcionarios "
                                          "WHERE Habilitado = ? AND Nombre LIKE ? ORDER BY Nombre"),
                           {QStringLiteral("1"), db::likeContains(Text1->Text())});
    lookup::fill(MSHFlexGrid1, q);
    format();
}

void Buscar_Funcionario::Text1_KeyPress(int& KeyAscii)
{
    lookup::searchKeyPress(this, Timer1, MSHFlexGrid1, kCodeCol, Text1, KeyAscii);
}

