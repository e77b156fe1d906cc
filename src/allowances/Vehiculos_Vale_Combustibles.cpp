#include "allowances/Vehiculos_Vale_Combustibles.h"

#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Proyectos.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

using namespace rt;

namespace {

constexpr quint32 kGrey = 0xE0E0E0;

TextBox* grey(TextBox* t)
{
    t->setBackColor(kGrey);
    return t;
}

}  // namespace

Vehiculos_Vale_Combustibles::Vehiculos_Vale_Combustibles()
    : FormOf("Vehiculos_Vale_Combustibles", QStringLiteral("MARVO - CONTROL DE VALES COMBUSTIBLES"), 17445, 9990)
{
    setBackColor(0xC0E0FF);
    Frame3 = new Frame(this, "Frame3", 120, 120, 17055, 9495, QStringLiteral("  ADICIONAR VALE COMBUSTIBLE"));
    Frame3->setVisible(false);
    Frame1 = new Frame(Frame3, "Frame1", 1800, 480, 12735, 8175);
    Frame5 = new Frame(Frame1, "Frame5", 1080, 240, 10575, 4935, QStringLiteral(" DATOS DE VALE COMBUSTIBLE "));
    Label_Motorista = new Label(Frame5, "Label_Motorista", 120, 1890, 1335, 255, QStringLiteral("MOTORISTA"));
    Text13 = new TextBox(Frame5, "Text13", 1560, 1860, 855, 285);
    Text13->setLocked(true);
    Text14 = grey(new TextBox(Frame5, "Text14", 2520, 1860, 7935, 285));
    Text14->setEnabled(false);

    Frame7 = new Frame(Frame5, "Frame7", 120, 3480, 10335, 1095);
    Frame7->setVisible(false);
    Label_Proyecto = new Label(Frame7, "Label_Proyecto", 0, 150, 1335, 255, QStringLiteral("PROYECTO"));
    Text23 = new TextBox(Frame7, "Text23", 1440, 120, 855, 285);
    Text22 = grey(new TextBox(Frame7, "Text22", 2400, 120, 7935, 285));
    Text22->setLocked(true);
    Label_Cliente = new Label(Frame7, "Label_Cliente", 0, 540, 1335, 255, QStringLiteral("CLIENTE"));
    Text24 = grey(new TextBox(Frame7, "Text24", 1440, 510, 855, 285));
    Text24->setLocked(true);
    Text25 = grey(new TextBox(Frame7, "Text25", 2400, 510, 7935, 285));
    Text25->setLocked(true);

    Text13->KeyPress = [this](int& k) { Text13_KeyPress(k); };
    Text23->KeyPress = [this](int& k) { Text23_KeyPress(k); };
    Text13->Change = [this] { Text13_Change(); };
}

void Vehiculos_Vale_Combustibles::Text13_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Funcionario::Label2, QStringLiteral("Vale_Combustibles"));
}

void Vehiculos_Vale_Combustibles::Text23_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Proyectos::Label2, QStringLiteral("Vale_Combustibles"));
    KeyAscii = keys_.NAO_DIJITAR(KeyAscii);
}

void Vehiculos_Vale_Combustibles::Text13_Change()
{
    // Any employee, enabled or not; no such employee empties the name.
    QString name;
    if (const auto code = lookup::codeOf(Text13->Text())) {
        const QVariant v = db::scalar(Comandos_Consultas::MYCONEX(),
                                      QStringLiteral("SELECT Nombre FROM Funcionarios WHERE Cod_Funcionario = ? "
                                                     "ORDER BY Vendedor LIMIT 1"),
                                      {*code});
        if (v.isValid()) name = v.toString();
    }
    Text14->setText(name);
}
