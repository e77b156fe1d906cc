#include "lookup/Buscar_Funcionario.h"

#include "session/Crear_Usuario.h"

#include "allowances/Control_Viaticos.h"
#include "allowances/Vehiculos_Vale_Combustibles.h"
#include "projects/Control_De_Proyectos.h"
#include "purchasing/Control_Orden_Compra.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

using namespace rt;
using lookup::Row;

namespace {

// Code first, then the name: a code field's change handler runs before the name is written.
const lookup::Target kTargets[] = {
    {"Crear_Usuario", [](const Row& r) { Crear_Usuario::get()->Text2->setText(r[0]); }},
    {"Proyectista_Proyectos",
     [](const Row& r) {
         Control_De_Proyectos::get()->Text11->setText(r[0]);
         Control_De_Proyectos::get()->Text14->setText(r[1]);
     }},
    {"Vale_Combustibles",
     [](const Row& r) {
         Vehiculos_Vale_Combustibles::get()->Text13->setText(r[0]);
         Vehiculos_Vale_Combustibles::get()->Text14->setText(r[1]);
     }},
    {"Orden_Compra",
     [](const Row& r) {
         Control_Orden_Compra::get()->Text18->setText(r[0]);
         Control_Orden_Compra::get()->Text16->setText(r[1]);
     }},
    {"Control_Viatico",
     [](const Row& r) {
         Control_Viaticos::get()->Text18->setText(r[0]);
         Control_Viaticos::get()->Text16->setText(r[1]);
     }},
    {"Control_Viatico_Antecipo",
     [](const Row& r) {
         Control_Viaticos::get()->Text14->setText(r[0]);
         Control_Viaticos::get()->Text20->setText(r[1]);
     }},
};

constexpr int kCodeCol = 0;

}  // namespace

std::span<const lookup::Target> Buscar_Funcionario::targets()
{
    return kTargets;
}

Buscar_Funcionario::Buscar_Funcionario()
    : FormOf("Buscar_Funcionario", QStringLiteral("MARVO - BUSCAR FUNCIONARIO"), 7005, 7800)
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
    lookup::setWidths(MSHFlexGrid1, {1000, 5500});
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
    Timer1->setInterval(0);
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

void Buscar_Funcionario::Command6_Click()
{
    Unload();
}

void Buscar_Funcionario::MSHFlexGrid1_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    KeyAscii = 0;
    pick(MSHFlexGrid1->Row());
}

void Buscar_Funcionario::MSHFlexGrid1_Click()
{
    pick(MSHFlexGrid1->MouseRow());
}

void Buscar_Funcionario::pick(int row)
{
    lookup::pickRow(MSHFlexGrid1, row, kCodeCol, targets(), Label2->Caption());
    Unload();
}
