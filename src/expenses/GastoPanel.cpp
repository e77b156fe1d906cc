#include "expenses/GastoPanel.h"

#include "lookup/Buscar_Central_Costo.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Buscar_Proyectos.h"
#include "lookup/Buscar_Tipo_Gasto.h"
#include "lookup/Lookup.h"
#include "runtime/Form.h"

using namespace rt;

namespace {

constexpr quint32 kFrameGrey = 0xE0E0E0;

bool isVehicleRow(const QString& costCentre, const QString& type)
{
    return costCentre == QLatin1String("3") || type == QLatin1String("46");
}

bool needsKilometrage(const QString& type)
{
    static const QStringList types = {QStringLiteral("121"), QStringLiteral("87"), QStringLiteral("35"),
                                      QStringLiteral("34"), QStringLiteral("119"), QStringLiteral("149")};
    return types.contains(type);
}

}  // namespace

GastoPanel::GastoPanel(rt::Form* form, const QString& tag)
    : form_(form), tag_(tag), keys_(KeyFilters::of(tag))
{
    Frame3 = new Frame(form, "Frame3", 1680, 120, 9495, 6375);
    Frame3->setBackColor(kFrameGrey);
    Frame3->setVisible(false);
    Frame3->setEnabled(false);

    Label4 = new Label(Frame3, "Label4", 120, 2790, 1455, 255, QStringLiteral("PROVEEDOR"));
    Text5 = new TextBox(Frame3, "Text5", 1680, 2760, 615, 285);

    Label13 = new Label(Frame3, "Label13", 120, 3870, 1455, 255, QStringLiteral("CENTRAL COSTO"));
    Text9 = new TextBox(Frame3, "Text9", 1680, 3840, 615, 285);
    Text9->setVisible(false);

    Label8 = new Label(Frame3, "Label8", 120, 4275, 1455, 255, QStringLiteral("TIPO GASTO"));
    Text11 = new TextBox(Frame3, "Text11", 1680, 4245, 615, 285);
    Text7 = readOnly(new TextBox(Frame3, "Text7", 2400, 4245, 6495, 285));

    Label10 = new Label(Frame3, "Label10", 120, 4710, 1455, 255, QStringLiteral("VEHICULO"));
    Label10->setVisible(false);
    Combo4 = new ComboBox(Frame3, "Combo4", 1680, 4680, 7215, 315);
    Combo4->setText(QStringLiteral("Seleccionar Vehiculo"));
    Combo4->setVisible(false);

    Label7 = new Label(Frame3, "Label7", 1200, 4690, 435, 255, QStringLiteral("OBS"));
    Text18 = new TextArea(Frame3, "Text18", 1680, 4680, 7215, 680);
    Text18->UpperCase = true;
    Text18->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Frame14 = new Frame(Frame3, "Frame14", 6480, 4680, 2535, 315);
    Frame14->setFlat(true);
    Frame14->setVisible(false);
    Label27 = new Label(Frame14, "Label27", 0, 30, 1275, 255, QStringLiteral("KILOMETRAGE"));
    Text15 = new TextBox(Frame14, "Text15", 1320, 0, 1095, 285);

    Label25 = new Label(Frame3, "Label25", 120, 5505, 1455, 255, QStringLiteral("PROYECTO"));
    Text23 = new TextBox(Frame3, "Text23", 1680, 5475, 855, 285);
    Text22 = readOnly(new TextBox(Frame3, "Text22", 2640, 5475, 6255, 285));
    Label26 = new Label(Frame3, "Label26", 120, 5910, 1455, 255, QStringLiteral("CLIENTE"));
    Text24 = readOnly(new TextBox(Frame3, "Text24", 1680, 5880, 855, 285));
    Text25 = readOnly(new TextBox(Frame3, "Text25", 2640, 5880, 6255, 285));
    for (QWidget* w : std::initializer_list<QWidget*>{Label25, Text23, Text22, Label26, Text24, Text25})
        w->setVisible(false);

    Frame15 = new Frame(form, "Frame15", 1680, 5520, 9495, 2055);
    Frame15->setBackColor(kFrameGrey);
    Frame15->setVisible(false);
    MSHFlexGrid4 = new FlexGrid(Frame15, "MSHFlexGrid4", 120, 240, 7935, 1695);
    MSHFlexGrid4->setCols(5);
    MSHFlexGrid4->setRows(2);
    MSHFlexGrid4->setFixedRows(1);
    MSHFlexGrid4->setFixedCols(0);
    Command14 = new CommandButton(Frame15, "Command14", 8160, 240, 495, 495, QStringLiteral("+"));
    Command14->setToolTip(QStringLiteral("ADICIONAR PROYECTO"));

    Text5->KeyPress = [this](int& k) { Text5_KeyPress(k); };
    Text9->KeyPress = [this](int& k) { Text9_KeyPress(k); };
    Text11->KeyPress = [this](int& k) { Text11_KeyPress(k); };
    Text11->Change = [this] { Text11_Change(); };
    Text23->KeyPress = [this](int& k) { Text23_KeyPress(k); };
    Command14->Click = [this] { Command14_Click(); };
}

void GastoPanel::Text5_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Proveedores::Label2, tag_);
}

void GastoPanel::Text9_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyEscape) return;
    Buscar_Central_Costo::get()->ShowModalFor(form_);
}

void GastoPanel::Text11_KeyPress(int& KeyAscii)
{
    // The dialog lists the expense types of the cost centre in Text9.
    if (KeyAscii == vbKeyEscape)
        lookup::open(&Buscar_Tipo_Gasto::Label2, tag_, &Buscar_Tipo_Gasto::Label100, Text9->Text());
    KeyAscii = keys_.NAO_DIJITAR(KeyAscii);
}

void GastoPanel::Text23_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Proyectos::Label2, tag_);
    KeyAscii = keys_.NAO_DIJITAR(KeyAscii);
}

void GastoPanel::Command14_Click()
{
    lookup::open(&Buscar_Proyectos::Label2, tag_ + QStringLiteral("_Compartilhado"));
}

void GastoPanel::Text11_Change()
{
    Combo4->setVisible(false);
    Label10->setVisible(false);
    Text18->setTop(4635);
    Label7->setTop(4615);
    if (isVehicleRow(Text9->Text(), Text11->Text())) {
        Combo4->setVisible(true);
        Label10->setVisible(true);
        Text18->setTop(5115);
        Label7->setTop(5100);
        if (needsKilometrage(Text11->Text())) {
            Combo4->setWidth(4815);
            Frame14->setVisible(true);
        } else {
            Frame14->setVisible(false);
            Combo4->setWidth(7335);
        }
    }
}
