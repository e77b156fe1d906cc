// The cash box's day view lists the station's today: the money of the day is neither missed
// nor split because the server's clock names another day.
#include "zona_estacion.h"

#include "cash/caja_fixture.h"

namespace {

using namespace caja;

class DiaCaja : public Fixture {};

TEST_F(DiaCaja, TheDayViewIsTheStationsToday)
{
    ASSERT_NE(zona::hoyServidor(), zona::hoyEstacion());
    const QDate d0 = zona::hoyEstacion();
    mov({.caja = kCentral, .fechaCobro = d0.addDays(-1), .entrada = "1000000", .lanzCaja = 1});
    mov({.caja = kCentral, .fechaCobro = d0, .entrada = "200000", .lanzCaja = 2});
    mov({.caja = kCentral, .fechaCobro = d0, .salida = "30000", .serie = "C_G", .lanzCaja = 3});
    mov({.caja = kCentral, .fechaCobro = d0.addDays(1), .entrada = "999", .lanzCaja = 4});
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    EXPECT_EQ(columna(f->MSHFlexGrid1, 0), (QStringList{"3", "2"}));
    EXPECT_EQ(f->Label14->Caption(), "1.000.000");
    EXPECT_EQ(f->Label15->Caption(), "200.000");
    EXPECT_EQ(f->Label3->Caption(), "30.000");
    EXPECT_EQ(f->Label17->Caption(), "1.170.000");
}

}  // namespace
