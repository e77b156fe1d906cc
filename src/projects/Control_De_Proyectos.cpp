#include "projects/Control_De_Proyectos.h"

#include "lookup/Buscar_Cliente.h"
#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

using namespace rt;

namespace {

// The supplier's name for the code in `code`, into `name`; a code that names no supplier
// leaves the name as it was.
void supplierName(const TextBox* code, TextBox* name)
{
    const auto c = lookup::codeOf(code->Text());
    if (!c) return;
    const QVariant v = db::scalar(Comandos_Consultas::MYCONEX(),
                                  QStringLiteral("SELECT Proveedor FROM Proveedores WHERE Cod_Proveedores = ? "
                                                 "ORDER BY Proveedor"),
                                  {*c});
    if (v.isValid()) name->setText(v.toString());
}

}  // namespace

Control_De_Proyectos::Control_De_Proyectos()
    : FormOf("Control_De_Proyectos", QStringLiteral("MARVO - CONTROL DE  PROYECTOS"), 20160, 10950)
{
    Frame5 = new Frame(this, "Frame5", 120, -2040, 18015, 10455);
    Frame5->setVisible(false);

    Frame3 = new Frame(Frame5, "Frame3", 2400, 120, 12015, 3015, QStringLiteral(" DATOS DEL CLIENTE "));
    Label_Cliente = new Label(Frame3, "Label_Cliente", 120, 750, 855, 255, QStringLiteral("CLIENTE"));
    Text27 = readOnly(new TextBox(Frame3, "Text27", 1080, 720, 855, 285));
    Text5 = readOnly(new TextBox(Frame3, "Text5", 2040, 720, 3735, 285));
    Text5->setFocusPolicy(Qt::ClickFocus);
    Label_RT = new Label(Frame3, "Label_RT", 120, 1500, 855, 255, QStringLiteral("RT"));
    Text45 = readOnly(new TextBox(Frame3, "Text45", 1080, 1470, 855, 285));
    Text43 = readOnly(new TextBox(Frame3, "Text43", 2040, 1470, 2655, 285));
    Text43->setFocusPolicy(Qt::ClickFocus);
    Label_Proyec = new Label(Frame3, "Label_Proyec", 120, 1890, 855, 255, QStringLiteral("PROYEC."));
    Text11 = readOnly(new TextBox(Frame3, "Text11", 1080, 1860, 855, 285));
    Text14 = readOnly(new TextBox(Frame3, "Text14", 2040, 1860, 2655, 285));
    Text14->setFocusPolicy(Qt::ClickFocus);

    Frame1 = new Frame(Frame5, "Frame1", 2280, 3240, 12135, 5175, QStringLiteral("  DATOS DEL PROYECTO "));
    Frame1->setVisible(false);
    Frame22 = new Frame(Frame1, "Frame22", 120, 2640, 11895, 2415, QStringLiteral(" RESERVAS "));
    Frame27 = new Frame(Frame22, "Frame27", 0, 0, 11895, 2415, QStringLiteral(" DATOS DE RESERVA "));
    Frame27->setVisible(false);
    Label_Proveedor = new Label(Frame27, "Label_Proveedor", 120, 390, 1095, 255, QStringLiteral("PROVEEDOR"));
    Text46 = readOnly(new TextBox(Frame27, "Text46", 1320, 360, 855, 285));
    Text44 = readOnly(new TextBox(Frame27, "Text44", 2280, 360, 4935, 285));

    Frame26 = new Frame(Frame5, "Frame26", 3720, 2760, 7335, 1335, QStringLiteral(" DATOS DE DUPLICACION "));
    Frame26->setVisible(false);
    Text41 = new TextBox(Frame26, "Text41", 120, 360, 855, 285);
    Text42 = readOnly(new TextBox(Frame26, "Text42", 1080, 360, 6015, 285));

    Text27->KeyPress = [this](int& k) { Text27_KeyPress(k); };
    Text5->KeyPress = [this](int& k) { Text5_KeyPress(k); };
    Text41->KeyPress = [this](int& k) { Text41_KeyPress(k); };
    Text45->KeyPress = [this](int& k) { Text45_KeyPress(k); };
    Text46->KeyPress = [this](int& k) { Text46_KeyPress(k); };
    Text11->KeyPress = [this](int& k) { Text11_KeyPress(k); };
    Text41->Change = [this] { Text41_Change(); };
    Text45->Change = [this] { Text45_Change(); };
    Text46->Change = [this] { Text46_Change(); };
}

void Control_De_Proyectos::Text27_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Cliente::Label10, QStringLiteral("Control_De_Proyectos"));
}

void Control_De_Proyectos::Text5_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Cliente::Label10, QStringLiteral("Comodato"));
}

void Control_De_Proyectos::Text41_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Cliente::Label10, QStringLiteral("Presupuesto_Duplicar"));
}

void Control_De_Proyectos::Text45_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape)
        lookup::open(&Buscar_Proveedores::Label2, QStringLiteral("Control_Proyectos_Indicador"));
    KeyAscii = keys_.NAO_DIJITAR(KeyAscii);
}

void Control_De_Proyectos::Text46_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Proveedores::Label2, QStringLiteral("Control_Proyectos_Reserva"));
    KeyAscii = keys_.NAO_DIJITAR(KeyAscii);
}

void Control_De_Proyectos::Text11_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Funcionario::Label2, QStringLiteral("Proyectista_Proyectos"));
    KeyAscii = keys_.NAO_DIJITAR(KeyAscii);
}

void Control_De_Proyectos::Text41_Change()
{
    if (Text41->Text().isEmpty()) return;
    const auto code = lookup::codeOf(Text41->Text());
    if (!code) return;
    const QVariant v = db::scalar(Comandos_Consultas::MYCONEX(),
                                  QStringLiteral("SELECT Nombre FROM Clientes WHERE Cod_Cliente = ?"), {*code});
    if (v.isValid()) Text42->setText(v.toString());
}

void Control_De_Proyectos::Text45_Change()
{
    supplierName(Text45, Text43);
}

void Control_De_Proyectos::Text46_Change()
{
    supplierName(Text46, Text44);
}
