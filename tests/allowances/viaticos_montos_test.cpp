// A typed amount of the allowance screen is stored as its currency's field shows it: whole
// guaraníes for "G$", cents for "U$D", whether Enter formatted it or not.
#include "viaticos_fixture.h"

namespace {

using testsupport::Boxes;

class ViaticosMontos : public viaticostest::ViaticosTest {};

TEST_F(ViaticosMontos, CadaMontoTecleadoSeGuardaComoLoMuestraSuMoneda)
{
    using namespace viaticostest;
    enum Op { Apertura, Antecipo, Devolucion };
    struct Caso {
        Op op;
        const char* moneda;
        const char* tecleado;
        const char* guardado;  // nullptr: refused with "VALOR INVALIDO", nothing written
    };
    // Halves round up at the last place the currency shows: 1500,5 G$ becomes 1501 and 1500,49
    // becomes 1500, while 10,005 U$D becomes 10.01. In "2.000,75" the dot groups thousands, giving
    // 2001. "0,4" G$ rounds to zero and is refused.
    const Caso casos[] = {
        {Apertura, "G$", "1500,5", "1501.00"},    {Apertura, "G$", "1500,49", "1500.00"},
        {Apertura, "U$D", "10,005", "10.01"},     {Antecipo, "G$", "1500,5", "1501.00"},
        {Antecipo, "U$D", "10,005", "10.01"},     {Antecipo, "G$", "0,4", nullptr},
        {Devolucion, "G$", "1500,5", "1501.00"},  {Devolucion, "U$D", "10,005", "10.01"},
        {Devolucion, "G$", "2.000,75", "2001.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.moneda) + " " + c.tecleado + " op " + std::to_string(int(c.op)));
        const bool gs = QString(c.moneda) == "G$";
        // Called by hand because gtest runs it once per test, not per case. The exchange rate has
        // to follow it, since it empties Cambio too.
        SetUp();  // empty allowances and ledger, funded boxes
        testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES ('2026-03-01', 7000)");
        QString sql;
        if (c.op == Apertura) {
            abrir();
            nuevo(gs ? kCentral : kDolares, c.tecleado);
            confirmarNuevo();
            sql = "SELECT CONCAT_WS('|', v.VALOR, m.Cuenta_Salida) FROM control_viaticos v JOIN Movimientos m "
                  "ON m.Serie = 'TR_V_E' AND m.Cod_Viatico = v.Cod_Mov_Viatico";
        } else {
            // Written straight into the table because opening through the screen adds a TR_V_E row
            // of its own, which would mix with the row of the return read below.
            const qint64 v = viatico(c.moneda, "100000", "0", "2026-03-05 14:30:00", 500);
            abrir();
            elegir(v);
            if (c.op == Antecipo) {
                elegirTipo("ANTECIPO");
                f->Text26->setText(c.tecleado);
                if (c.guardado) Boxes::expect("Esta seguro que desea ADICIONAR ESTE ANTECIPO?", rt::vbYes);
                else Boxes::expect("VALOR INVALIDO");
                f->Command13->press();
                sql = "SELECT CONCAT_WS('|', Valor, Cuenta_Salida) FROM Movimientos WHERE Serie = 'RH_A'";
            } else {
                devolver(c.tecleado);
                sql = "SELECT CONCAT_WS('|', Valor, Cuenta_Salida) FROM Movimientos WHERE Serie = 'TR_V_E'";
            }
        }
        // Both columns must hold the same rounded amount, as "1501.00|1501.00". A refused amount
        // must leave no row at all.
        if (c.guardado)
            EXPECT_EQ(columna(sql), QStringList{QString("%1|%1").arg(c.guardado)});
        else
            EXPECT_EQ(columna(sql), QStringList{});
    }
}

}  // namespace
