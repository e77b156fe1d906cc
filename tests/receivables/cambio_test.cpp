// The rate of a collection or payment: a rate typed or stored at which the marked amounts
// cannot be converted is refused as a wrong value before anything is written, the screen
// stays usable, and the same posting goes through at a sound rate.
#include "Deudas_fixture.h"

using namespace deudas;
using testsupport::Boxes;

namespace {

class CambioDeudas : public DeudasTest {};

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
        Cobrar_Cuentas* cobrar = nullptr;
        Pagar_Cuentas* pagar = nullptr;
        cash::Deudas* s = nullptr;
        if (c.pagar) {
            proveedor(12, "MADERAS DEL SUR");
            gasto({1, 12, "U$D", "1000000", hoy()});
            s = pagar = Pagar_Cuentas::get();
        } else {
            cliente(12, "JUAN PEREZ");
            venta({1, 12, "U$D", "1000000", hoy()});
            s = cobrar = Cobrar_Cuentas::get();
        }
        cargar(s, "12");
        ASSERT_EQ(s->Moneda_Lista, cash::USD);
        marcar(s, 1);
        // The summary opens at a stored rate it cannot convert at: the dollars are shown, the
        // guaraníes stay empty.
        s->Command3->press();
        ASSERT_TRUE(s->Frame4->Visible());
        elegirCaja(s, "CAJA GS");
        if (cobrar) cobrar->Text4->setText("15/03/2026");
        if (c.tecleado) s->Label19->setText(c.tecleado);
        EXPECT_EQ(s->Label18->Caption(), "1.000.000,00");
        if (c.sinGs) EXPECT_EQ(s->Label21->Caption(), "");

        // Enter in the rate field and OK are both refused as a wrong value; nothing is written.
        Boxes::expect("VALOR INCORRECTO");
        int enter = rt::vbKeyReturn;
        if (pagar)
            pagar->Label19_KeyPress(enter);
        else
            cobrar->Label19_KeyPress(enter);
        Boxes::expect("VALOR INCORRECTO");
        s->Command4->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_TRUE(s->Frame4->Visible());
        EXPECT_EQ(count("Serie IN ('CC', 'L_CC', 'PC', 'L_PC')"), 0);

        // At a sound rate the same posting goes through.
        s->Label19->setText("7300");
        Boxes::expect(pagar ? "Esta seguro que desea PAGAR ESTA CUENTA" : "Esta seguro que desea COBRAR ESTA CUENTA ",
                      rt::vbYes);
        s->Command4->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(amount("SELECT Cuenta_Entrada + Cuenta_Salida FROM Movimientos WHERE Serie IN ('L_CC', 'L_PC')"),
                  dec("7300000000"));
    }
}
