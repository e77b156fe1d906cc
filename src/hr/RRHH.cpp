#include "hr/RRHH.h"

#include "lookup/Buscar_Proyectos.h"
#include "lookup/Lookup.h"

using namespace rt;

RRHH::RRHH()
    : FormOf("RRHH", QStringLiteral("MARVO - FUNCIONARIOS"), 20160, 10710)
{
    Frame9 = new Frame(this, "Frame9", 18600, 360, 9735, 5535, QStringLiteral("ADICIONAR ASIENTO"));
    Frame9->setVisible(false);
    Frame19 = new Frame(Frame9, "Frame19", 120, 3120, 9495, 1095);
    Frame19->setVisible(false);
    Label68 = new Label(Frame19, "Label68", 120, 270, 1215, 255, QStringLiteral("PROYECTO"));
    Text32 = new TextBox(Frame19, "Text32", 1440, 240, 855, 285);
    Text33 = readOnly(new TextBox(Frame19, "Text33", 2400, 240, 6975, 285));
    Label69 = new Label(Frame19, "Label69", 120, 660, 1215, 255, QStringLiteral("CLIENTE"));
    Text35 = readOnly(new TextBox(Frame19, "Text35", 1440, 630, 855, 285));
    Text34 = readOnly(new TextBox(Frame19, "Text34", 2400, 630, 6975, 285));

    Text32->KeyPress = [this](int& k) { Text32_KeyPress(k); };
}

void RRHH::Text32_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Proyectos::Label2, QStringLiteral("RRHH_Comision"));
    KeyAscii = keys_.NAO_DIJITAR(KeyAscii);
}
