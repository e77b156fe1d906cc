// The station's day in the screens, on a server whose clock names another day: what the
// screens store as "today" and what they show for "today" is the station's calendar.
#include "zona_estacion.h"

#include "receivables/Deudas_fixture.h"

#include "cash/Deudas.h"

namespace {

using namespace deudas;

class DiaDeudas : public DeudasTest {};

// A document falls due on its date: on the station's day of its due date it is VENCIDO (red,
// counted overdue), one due on the station's tomorrow is not yet; both screens.
TEST_F(DiaDeudas, DocumentsFallDueOnTheStationsDay)
{
    ASSERT_NE(zona::hoyServidor(), zona::hoyEstacion());
    const QDate hoy = zona::hoyEstacion();
    struct Caso {
        const char* what;
        bool pagar;
        std::function<void()> datos;
        QStringList gs;  // TOTAL, VENCIDO, A VENCER
    };
    const Caso casos[] = {
        {"receivables", false,
         [&] {
             venta({1, 12, "G$", "100000", hoy});
             venta({2, 12, "G$", "250000", hoy.addDays(1)});
         },
         {"350.000", "100.000", "250.000"}},
        {"payables", true,
         [&] {
             gasto({1, 12, "G$", "100000", hoy});
             gasto({2, 12, "G$", "250000", hoy.addDays(1)});
         },
         {"350.000", "100.000", "250.000"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        testsupport::resetProgram();
        testsupport::truncate({"Movimientos", "Clientes", "Proveedores"});
        sesion();
        cliente(12, "JUAN PEREZ", "800", "");
        proveedor(12, "MADERAS");
        c.datos();
        cash::Deudas* s = c.pagar ? static_cast<cash::Deudas*>(Pagar_Cuentas::get()) : Cobrar_Cuentas::get();
        cargar(s, "12");
        ASSERT_EQ(columna(s->MSHFlexGrid1, 0), (QStringList{"1", "2"}));
        QStringList rojos;
        for (int r = 1; r < s->MSHFlexGrid1->Rows(); ++r)
            if (s->MSHFlexGrid1->cellBackColor(r, 4) == 255) rojos << s->MSHFlexGrid1->TextMatrix(r, 0);
        EXPECT_EQ(rojos, QStringList{"1"});
        EXPECT_EQ((QStringList{s->Label26->Caption(), s->Label25->Caption(), s->Label24->Caption()}), c.gs);
    }
}

}  // namespace
