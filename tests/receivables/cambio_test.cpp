// The rate of a collection or payment: a rate typed or stored at which the marked amounts
// cannot be converted is refused as a wrong value before anything is written, the screen
// stays usable, and the same posting goes through at a sound rate.
#include "Deudas_fixture.h"

using namespace deudas;
using testsupport::Boxes;

namespace {

class CambioDeudas : public DeudasTest {};

// One U$D document of `valor` of party 12 on the payables or the receivables screen, marked,
// its summary open with the guaraní box CAJA GS chosen (and a collection date).
struct Resumen {
    cash::Deudas* s = nullptr;
    Cobrar_Cuentas* cobrar = nullptr;
    Pagar_Cuentas* pagar = nullptr;
};

Resumen abrirResumen(bool pagar, const QString& valor)
{
    Resumen r;
    if (pagar) {
        proveedor(12, "MADERAS DEL SUR");
        gasto({1, 12, "U$D", valor, hoy()});
        r.s = r.pagar = Pagar_Cuentas::get();
    } else {
        cliente(12, "JUAN PEREZ");
        venta({1, 12, "U$D", valor, hoy()});
        r.s = r.cobrar = Cobrar_Cuentas::get();
    }
    cargar(r.s, "12");
    EXPECT_EQ(r.s->Moneda_Lista, cash::USD);
    marcar(r.s, 1);
    r.s->Command3->press();
    EXPECT_TRUE(r.s->Frame4->Visible());
    elegirCaja(r.s, "CAJA GS");
    if (r.cobrar) r.cobrar->Text4->setText("15/03/2026");
    return r;
}

void enterEnCambio(const Resumen& r)
{
    int enter = rt::vbKeyReturn;
    if (r.pagar)
        r.pagar->Label19_KeyPress(enter);
    else
        r.cobrar->Label19_KeyPress(enter);
}

QString pregunta(const Resumen& r)
{
    return r.pagar ? Pagar_Cuentas::preguntaPagar() : Cobrar_Cuentas::preguntaCobrar();
}

}  // namespace

TEST_F(CambioDeudas, ARateTheMarkedAmountsCannotBeConvertedAtIsRefused)
{
    struct Case {
        const char* name;
        bool pagar;
        const char* guardado;  // the latest rate of table Cambio
        const char* tecleado;  // typed over it; none keeps the stored one
        bool sinGs;            // the guaraní amount shown empty (it follows a readable rate at once
                               // on the receivables screen, on Enter only on the payables one)
    };
    const Case cases[] = {
        {"receivables, stored rate beyond what a conversion holds", false, "1000000000", nullptr, true},
        {"receivables, typed rate beyond what a conversion holds", false, "7300", "1000000000", true},
        {"receivables, conversion beyond the bound of amounts", false, "7300", "100000", true},
        {"receivables, rate beyond the bound", false, "7300", "99.999.999.999", true},
        {"receivables, more digits than any amount", false, "7300", "99999999999999999999", false},
        {"payables, stored rate beyond what a conversion holds", true, "1000000000", nullptr, true},
        {"payables, rate beyond the bound", true, "7300", "99.999.999.999", false},
        {"payables, more digits than any amount", true, "7300", "99999999999999999999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        cambio(c.guardado);
        caja(1, "CAJA GS", "G$");
        deposito(1, "8000000000", "G$");
        // The summary opens at a stored rate it cannot convert at: the dollars are shown, the
        // guaraníes stay empty.
        const Resumen r = abrirResumen(c.pagar, "1000000");
        cash::Deudas* s = r.s;
        if (c.tecleado) s->Label19->setText(c.tecleado);
        EXPECT_EQ(s->Label18->Caption(), "1.000.000,00");
        if (c.sinGs) EXPECT_EQ(s->Label21->Caption(), "");

        // Enter in the rate field and OK are both refused as a wrong value; nothing is written.
        Boxes::expect("VALOR INCORRECTO");
        enterEnCambio(r);
        Boxes::expect("VALOR INCORRECTO");
        s->Command4->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_TRUE(s->Frame4->Visible());
        EXPECT_EQ(count("Serie IN ('CC', 'L_CC', 'PC', 'L_PC')"), 0);

        // At a sound rate the same posting goes through.
        s->Label19->setText("7300");
        Boxes::expect(pregunta(r), rt::vbYes);
        s->Command4->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(amount("SELECT Cuenta_Entrada + Cuenta_Salida FROM Movimientos WHERE Serie IN ('L_CC', 'L_PC')"),
                  dec("7300000000"));
    }
}

// The rate of a collection or payment is one rate: the summary shows the amounts at the rate
// the field holds after every key (Enter or not), the posting converts at that same rate,
// in whole guaraníes, and stores it with every row, also when a rate with cents was typed.
TEST_F(CambioDeudas, WhatTheSummaryShowsIsWhatTheBoxMovesAtTheRateStored)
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
        const Resumen r = abrirResumen(c.pagar, valor);
        cash::Deudas* s = r.s;
        if (c.tecleado) s->Label19->setText(QString::fromLatin1(c.tecleado));
        if (c.enter) enterEnCambio(r);
        // The question is answered with this on the screen.
        EXPECT_EQ(s->Label21->Caption(), QString::fromLatin1(c.gs));
        Boxes::expect(pregunta(r), rt::vbYes);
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
