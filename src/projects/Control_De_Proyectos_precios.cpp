// The quantity, unit price and total of an ambiente, the discount slider, and CALCULAR.
#include "projects/Control_De_Proyectos.h"

#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"

#include <QSqlQuery>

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
    // A product that cannot be computed (values stored before they were bounded) leaves it too.
    if (const auto total = BoundedProduct(*cantidad, *precio)) Text28->setText(formatoMoneda(*total));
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

// ---------------------------------------------------------------- CALCULAR

// The sale price of the ambiente from its PROMOB total, its reservations and the discount:
// DORVEL (total + 45 % + reservations) x 2,30, KORVENSTAL the same x 2,70, MARVO the
// reservations alone; commissioned reservations count twice (five times for MARVO).
void Control_De_Proyectos::Command25_Click()
{
    const QString titulo = QStringLiteral("MARVO");
    if (Label41->BackColor() == 0x0000FF && !Option2->Value()) {
        MsgBox(QStringLiteral("POR FAVOR PRIMERO SUBA EL ARCHIVO XML DEL PROMOB"), vbExclamation, titulo);
        return;
    }
    const bool marvo = Option2->Value();

    // False when a value is no number; whatever fails inside (the reservations that cannot
    // be read, an amount past what can be computed) throws. Either way the calculation
    // ends there with one message, and a field already written keeps its new text.
    auto calcular = [&]() -> bool {
        Decimal reservas;
        if (!Label59->Caption().isEmpty()) {
            QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(),
                                   QStringLiteral("SELECT Total, Comisiona FROM proyectos_reservas "
                                                  "WHERE Cod_Ambiente = ? AND Cod_proyecto = ? ORDER BY Cod_Mov DESC"),
                                   {lookup::codeOf(Label60->Caption()).value_or(-1),
                                    lookup::codeOf(Label4->Caption()).value_or(-1)});
            while (q.next()) {
                const Decimal total = Decimal::fromVariant(q.value(0));
                const bool comisiona = q.value(1).toString() == QStringLiteral("1");
                reservas += comisiona ? total * (marvo ? 5 : 2) : total;
            }
        }

        // P − P × s / 100 in one quotient, rounded once by the currency's format: nothing is
        // rounded before the unit price.
        const int decimales = esGuaranies() ? 0 : 2;
        const Decimal sinDescuento = Decimal(100) - Slider1->Value();
        Decimal precio;
        if (Option1->Value() || Option7->Value()) {
            const auto xml = ParseAmount(Label100->Caption());
            if (!xml) return false;
            // 100 × S, with S = R + L + L × 45 / 100; P = S × (100 + 130 or 170) / 100.
            const Decimal suma100 = reservas * 100 + *xml * 145;
            const int factor = Option1->Value() ? 230 : 270;
            precio = Decimal::mulDiv(suma100, sinDescuento * factor, 1'000'000, decimales);
        } else if (marvo) {
            precio = Decimal::mulDiv(reservas, sinDescuento, 100, decimales);
        }
        Text22->setText(formatoMoneda(precio));

        // The total is taken from the unit price as written, rounded.
        const auto unitario = ParseAmount(Text22->Text());
        const auto cantidad = ParseAmount(Text19->Text());
        const auto total = unitario && cantidad ? BoundedProduct(*unitario, *cantidad) : std::nullopt;
        if (!total) return false;
        Text28->setText(formatoMoneda(*total));
        return true;
    };
    bool calculado = false;
    try {
        calculado = calcular();
    } catch (const std::exception&) {
        calculado = false;
    }
    if (!calculado)
        MsgBox(QStringLiteral("POR FAVOR CONFIRME TODOS LOS VALORES QUE DEVE HAVER ALGUN ERROR"), vbExclamation, titulo);
}
