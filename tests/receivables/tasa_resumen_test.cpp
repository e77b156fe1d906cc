// The rate of a collection or payment is one rate: the summary shows the amounts at the rate
// the field holds after every key (Enter or not), the posting converts at that same rate,
// in whole guaraníes, and stores it with every row, also when a rate with cents was typed.
#include "Deudas_fixture.h"

using namespace deudas;
using testsupport::Boxes;

namespace {

class TasaResumen : public DeudasTest {};

}  // namespace

TEST_F(TasaResumen, WhatTheSummaryShowsIsWhatTheBoxMovesAtTheRateStored)
{
    struct Case {
        const char* name;
        bool pagar;
        const char* dolares;  // the marked document, in U$D
        const char* tecleado;
        bool enter;
        const char* gs;     // the summary's guaraníes, and the box's entry or exit
        const char* tasa;   // stored in Cambio of every row
    };
    const Case cases[] = {
        {"payment, day's rate untouched", true, "1000", nullptr, false, "7.300.000", "7300"},
        {"payment, a rate with cents, no Enter", true, "1000", "7450,5", false, "7.451.000", "7451"},
        {"payment, a rate with cents and Enter", true, "1000", "7450,5", true, "7.451.000", "7451"},
        {"payment, a new rate, no Enter", true, "1000", "7500", false, "7.500.000", "7500"},
        {"payment, a new rate and Enter", true, "1000", "7500", true, "7.500.000", "7500"},
        {"payment, cents at a rate ending in 50", true, "100,55", "7450", false, "749.098", "7450"},
        {"payment, cents at a lower rate", true, "100,55", "7449,4", true, "748.997", "7449"},
        {"collection, a rate with cents", false, "1000", "7450,5", false, "7.451.000", "7451"},
        {"collection, a new rate and Enter", false, "1000", "7500", true, "7.500.000", "7500"},
        {"collection, cents at a rate ending in 50", false, "100,55", "7450", true, "749.098", "7450"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        cambio("7300");
        caja(1, "CAJA GS", "G$");
        deposito(1, "100000000", "G$");
        const QString valor = QString::fromLatin1(c.dolares).replace(',', '.');
        Cobrar_Cuentas* cobrar = nullptr;
        Pagar_Cuentas* pagar = nullptr;
        cash::Deudas* s = nullptr;
        if (c.pagar) {
            proveedor(12, "MADERAS DEL SUR");
            gasto({1, 12, "U$D", valor, hoy()});
            s = pagar = Pagar_Cuentas::get();
        } else {
            cliente(12, "JUAN PEREZ");
            venta({1, 12, "U$D", valor, hoy()});
            s = cobrar = Cobrar_Cuentas::get();
        }
        cargar(s, "12");
        ASSERT_EQ(s->Moneda_Lista, cash::USD);
        marcar(s, 1);
        s->Command3->press();
        ASSERT_TRUE(s->Frame4->Visible());
        elegirCaja(s, "CAJA GS");
        if (cobrar) cobrar->Text4->setText("15/03/2026");
        if (c.tecleado) s->Label19->setText(QString::fromLatin1(c.tecleado));
        if (c.enter) {
            int enter = rt::vbKeyReturn;
            if (pagar)
                pagar->Label19_KeyPress(enter);
            else
                cobrar->Label19_KeyPress(enter);
        }
        // The question is answered with this on the screen.
        EXPECT_EQ(s->Label21->Caption(), QString::fromLatin1(c.gs));
        Boxes::expect(pagar ? "Esta seguro que desea PAGAR ESTA CUENTA" : "Esta seguro que desea COBRAR ESTA CUENTA ",
                      rt::vbYes);
        s->Command4->press();
        EXPECT_EQ(Boxes::pending(), 0);
        const Decimal gs = dec(QString::fromLatin1(c.gs).remove('.').toLatin1().constData());
        EXPECT_EQ(amount("SELECT Cuenta_Entrada + Cuenta_Salida FROM Movimientos WHERE Serie IN ('L_CC', 'L_PC')"), gs);
        // Every row of the operation records the rate the money moved at.
        EXPECT_EQ(count("Serie IN ('CC', 'L_CC', 'PC', 'L_PC')"), 2);
        EXPECT_EQ(count("Serie IN ('CC', 'L_CC', 'PC', 'L_PC') AND Cambio = ?", {QString::fromLatin1(c.tasa)}), 2);
        // The document's dollars at the stored rate are the guaraníes that moved.
        EXPECT_EQ((dec(valor.toLatin1().constData()) * dec(c.tasa)).round(0), gs);
    }
}
