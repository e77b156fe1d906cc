// A cash expense dated the station's today and paid at once: its payment is dated that day,
// and the server's own record of the moment (hora_registro) names the same day.
#include "zona_estacion.h"

#include "expenses/GastoFixture.h"

#include "runtime/Formats.h"

namespace {

using namespace gastotest;

class DiaGasto : public GastoTest {};

TEST_F(DiaGasto, ACashExpensePaidAtOnceIsPaidOnTheStationsDay)
{
    ASSERT_NE(zona::hoyServidor(), zona::hoyEstacion());
    const QDate hoy = zona::hoyEstacion();
    fondo("1", "250000");
    Lanz_Gasto* f = abrir();
    Entrada e;
    e.fecha = rt::FormatDate(hoy);
    const qint64 lanz = guardar(f, e);
    pagar(f, lanz, "CAJA CENTRAL");
    EXPECT_TRUE(f->Timer1->fireIfArmed());

    EXPECT_EQ(estado(lanz), "01") << "posted";
    auto p = fila("Serie = 'C_G'");
    EXPECT_EQ(p["Fecha_Cobro"], hoy.toString("yyyy-MM-dd"));
    EXPECT_EQ(columna("SELECT DATE(hora_registro) FROM Movimientos WHERE Serie = 'C_G'"),
              QStringList{hoy.toString("yyyy-MM-dd")});
    EXPECT_EQ(columna("SELECT Fecha FROM Movimientos WHERE Serie = 'G' AND Lanz = ?", {lanz}),
              QStringList{hoy.toString("yyyy-MM-dd")});
}

}  // namespace
