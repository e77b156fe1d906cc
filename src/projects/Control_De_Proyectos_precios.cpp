// The quantity, unit price and total of an ambiente, and the discount slider.
#include "projects/Control_De_Proyectos.h"

#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Permisos.h"

using namespace rt;

namespace {
constexpr int kDescuentoMaximo = 15;
constexpr int kDescuentoAviso = 12;  // above it the discount shows in red
}  // namespace

void Control_De_Proyectos::Text19_KeyPress(int& KeyAscii)
{
    KeyAscii = keys_.SOLONUMERO(KeyAscii);
    if (KeyAscii != vbKeyReturn) return;
    if (Text19->Text().size() > 3) MsgBox(QStringLiteral("POR FAVOR CONFIRME LA CANTIDAD"));
    focusIfPossible(Command25);
}

void Control_De_Proyectos::Text22_KeyPress(int& KeyAscii)
{
    KeyAscii = keys_.SOLONUMERO(KeyAscii);
    if (KeyAscii != vbKeyReturn) return;
    if (const auto v = ParseAmount(Text22->Text())) Text22->setText(formatoMoneda(*v));
    focusIfPossible(Text28);
}

void Control_De_Proyectos::Text28_KeyPress(int& KeyAscii)
{
    KeyAscii = keys_.SOLONUMERO(KeyAscii);
    if (KeyAscii != vbKeyReturn) return;
    if (const auto v = ParseAmount(Text28->Text())) Text28->setText(formatoMoneda(*v));
    focusIfPossible(Command15);
}

// The total follows the quantity as well as the unit price.
void Control_De_Proyectos::Text19_Change()
{
    recalcularTotalAmbiente();
}

void Control_De_Proyectos::Text22_Change()
{
    recalcularTotalAmbiente();
}

// Total := quantity x unit price, when both hold numbers; otherwise the total stays.
void Control_De_Proyectos::recalcularTotalAmbiente()
{
    if (Text22->Text().isEmpty() || Text19->Text().isEmpty()) return;
    const auto cantidad = ParseAmount(Text19->Text());
    const auto precio = ParseAmount(Text22->Text());
    if (!cantidad || !precio) return;
    Text28->setText(formatoMoneda(*cantidad * *precio));
}

// The discount never passes 15 %; permission 24 only decides whether the refusal is shown.
void Control_De_Proyectos::Slider1_Scroll()
{
    if (Slider1->Value() > kDescuentoMaximo) {
        sliderPorCodigo_ = true;
        Slider1->setValue(kDescuentoMaximo);
        sliderPorCodigo_ = false;
        if (!Permisos::tiene(Permisos::Codigo::PROYECTOS_DESCUENTO)) {
            MsgBox(QStringLiteral("NO TIENES PERMISO PARA VER EL LISTADO DE ITENS"), vbExclamation, QStringLiteral("MARVO"));
            Label39->setCaption(QString::number(kDescuentoMaximo) + QLatin1Char('%'));
            Command25->press();
            return;
        }
    }
    Command25->press();
    Label39->setCaption(QString::number(Slider1->Value()) + QLatin1Char('%'));
    Label39->setForeColor(Slider1->Value() > kDescuentoAviso ? vbRed : vbBlack);
}
