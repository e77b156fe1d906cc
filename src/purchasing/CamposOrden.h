// The field handlers of the purchase order: the header, the item line and the invoice
// fields. The purchase-order screen and the project checking screen carry these fields
// under the same names and answer keys, clicks and changes with the same steps; each
// screen derives from `CamposOrden<itself>`, which holds the one implementation, and
// wires it with `conectarCampos()` once its controls exist. Only the tag under which the
// lookup dialogs are opened differs between the screens.
#pragma once

#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Produto.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Buscar_Proyectos.h"
#include "lookup/Lookup.h"
#include "purchasing/PanelLinea.h"
#include "runtime/Controls.h"
#include "runtime/Decimal.h"
#include "runtime/Fields.h"
#include "runtime/Formats.h"

#include <QString>
#include <stdexcept>

namespace orden_compra {

// Price and line total as Enter in the quantity or the price shows them.
inline const QString kFmtLineaEnter = QStringLiteral("#,###.#0");
// The invoice amount as Enter shows it.
inline const QString kFmtValorEnter = QStringLiteral("#,##0");

template <class S>
class CamposOrden {
public:
    // `pantalla` names the screen's key filters; `tag` is the caller tag of its dialogs.
    CamposOrden(const QString& pantalla, const QString& tag)
        : keys_(rt::KeyFilters::of(pantalla)), tag_(tag)
    {
    }

    // "CADASTRADO": the product is given by its code; the name comes from the look-up.
    void Option1_Click()
    {
        S* s = self();
        s->Text6->setBackColor(rt::vbWhite);
        s->Text6->setLocked(false);
        s->Text6->setEnabled(true);
        s->Text5->setBackColor(rt::vbInactiveTitleBar);
        s->Text5->setLocked(true);
    }

    // "A VULSO": the name is typed; the code field takes nothing.
    void Option2_Click()
    {
        S* s = self();
        s->Text5->setBackColor(rt::vbWhite);
        s->Text5->setLocked(false);
        s->Text6->setBackColor(rt::vbInactiveTitleBar);
        s->Text6->setLocked(true);
        s->Text6->setEnabled(false);
    }

    // The price as its field shows it once formatted (two decimals): the line's price and
    // the factor of its total.
    static rt::Decimal precioMostrado(const rt::Decimal& precio) { return precio.round(2); }
    // A line's total in the whole guaraníes an order is paid in (a quantity by the metre
    // times a price gives halves): the line, the order's sum, its payable and the payment
    // of that payable all hold the same whole amount.
    static rt::Decimal totalLinea(const rt::Decimal& producto) { return producto.round(0); }

    // When quantity and price are numbers, the price is rewritten in `fmt` and the line
    // total becomes the quantity times the price as rewritten, in `fmt`; otherwise (or
    // when the product cannot be computed) both fields keep their text and the result is
    // false.
    bool recalcular(const QString& fmt)
    {
        S* s = self();
        const auto precio = rt::ParseAmount(s->Text11->Text());
        const auto cant = rt::ParseAmount(s->Text4->Text());
        const auto total = precio && cant ? rt::BoundedProduct(*cant, precioMostrado(*precio)) : std::nullopt;
        if (!total) return false;
        s->Text11->setText(rt::Format(precioMostrado(*precio), fmt));
        s->Text13->setText(rt::Format(totalLinea(*total), fmt));
        return true;
    }

    // The supplier look-up by the code in Text9, on every change.
    void Text9_Change() { mostrarProveedor(self()); }

    // Enter: the supplier look-up, and the responsible employee next when it was found.
    void Text9_KeyPress(int& KeyAscii)
    {
        S* s = self();
        if (KeyAscii == rt::vbKeyReturn) {
            KeyAscii = 0;
            if (mostrarProveedor(s)) rt::focusIfPossible(s->Text18);
            return;
        }
        if (KeyAscii == rt::vbKeyEscape) lookup::open(&Buscar_Proveedores::Label2, tag_);
    }

    void Text18_KeyPress(int& KeyAscii)
    {
        rt::enterMovesOn(KeyAscii, self()->Command4);
        if (KeyAscii == rt::vbKeyEscape) lookup::open(&Buscar_Funcionario::Label2, tag_);
        KeyAscii = keys_.SOLONUMERO(KeyAscii);
    }

    // The last purchase price of the product in Text6, on every change.
    void Text6_Change() { mostrarUltimoPrecio(self()); }

    // Enter: the product's name into Text5 and the quantity next, when the product exists.
    void Text6_KeyPress(int& KeyAscii)
    {
        S* s = self();
        if (KeyAscii == rt::vbKeyReturn) {
            if (const auto nombre = nombreProducto(s->Text6->Text())) {
                s->Text5->setText(*nombre);
                rt::focusIfPossible(s->Text4);
            }
        }
        if (KeyAscii == rt::vbKeyEscape) lookup::open(&Buscar_Produto::Label10, tag_);
        KeyAscii = keys_.SOLONUMERO(KeyAscii);
    }

    void Text4_KeyPress(int& KeyAscii)
    {
        if (KeyAscii == rt::vbKeyReturn) {
            recalcular(kFmtLineaEnter);
            rt::focusIfPossible(self()->Text11);
        }
        KeyAscii = keys_.SOLONUMERO(KeyAscii);
    }

    // Enter in an empty price does nothing.
    void Text11_KeyPress(int& KeyAscii)
    {
        S* s = self();
        if (KeyAscii == rt::vbKeyReturn && !s->Text11->Text().isEmpty()) {
            recalcular(kFmtLineaEnter);
            rt::focusIfPossible(s->Text23);
        }
        KeyAscii = keys_.SOLONUMERO(KeyAscii);
    }

    void Text23_KeyPress(int& KeyAscii)
    {
        rt::enterMovesOn(KeyAscii, self()->Command11);
        if (KeyAscii == rt::vbKeyEscape) lookup::open(&Buscar_Proyectos::Label2, tag_);
    }

    void Text7_KeyPress(int& KeyAscii)
    {
        S* s = self();
        if (KeyAscii != rt::vbKeyReturn) return;
        if (const auto v = rt::ParseAmount(s->Text7->Text())) s->Text7->setText(rt::Format(*v, kFmtValorEnter));
        rt::focusIfPossible(s->Command3);
    }

    // Enter adds no line break: it moves on to the confirm button.
    void Text14_KeyPress(int& KeyAscii) { rt::enterDiscarded(KeyAscii, self()->Command3); }

protected:
    // Wires every handler above, the plain Enter moves and filters, and the upper case of
    // the six fields that force it (a name filled by a look-up shows in capitals too).
    void conectarCampos()
    {
        using rt::enterMovesOn;
        S* s = self();
        for (rt::TextBox* t : {s->Text1, s->Text5, s->Text7, s->Text8, s->Text10}) t->UpperCase = true;
        s->Text14->UpperCase = true;

        s->Option1->Click = [this] { Option1_Click(); };
        s->Option2->Click = [this] { Option2_Click(); };
        s->Option1->KeyPress = [s](int& k) { enterMovesOn(k, s->Text6); };
        s->Option2->KeyPress = [s](int& k) { enterMovesOn(k, s->Text5); };
        s->Text3->KeyPress = [s](int& k) { enterMovesOn(k, s->Text9); };
        s->Text1->KeyPress = [s](int& k) { enterMovesOn(k, s->Text5); };
        s->Text5->KeyPress = [s](int& k) { enterMovesOn(k, s->Text4); };
        s->Text10->KeyPress = [s](int& k) { enterMovesOn(k, s->Text7); };
        s->Text2->KeyPress = [this, s](int& k) {
            enterMovesOn(k, s->Text13);
            k = keys_.NAO_DIJITAR(k);
        };
        rt::blockDeleteOn({s->Text2});
        s->Text9->KeyPress = [this](int& k) { Text9_KeyPress(k); };
        s->Text18->KeyPress = [this](int& k) { Text18_KeyPress(k); };
        s->Text6->KeyPress = [this](int& k) { Text6_KeyPress(k); };
        s->Text4->KeyPress = [this](int& k) { Text4_KeyPress(k); };
        s->Text11->KeyPress = [this](int& k) { Text11_KeyPress(k); };
        s->Text23->KeyPress = [this](int& k) { Text23_KeyPress(k); };
        s->Text7->KeyPress = [this](int& k) { Text7_KeyPress(k); };
        s->Text14->KeyPress = [this](int& k) { Text14_KeyPress(k); };
        s->Text9->Change = [this] { Text9_Change(); };
        s->Text6->Change = [this] { Text6_Change(); };
        // The quantity, the price and the invoice's value keep the two decimals of their columns.
        for (rt::TextBox* t : {s->Text4, s->Text11, s->Text7}) t->setQuantity(2);
    }

private:
    S* self() { return static_cast<S*>(this); }

    const rt::KeyFilters keys_;
    const QString tag_;
};

}  // namespace orden_compra
