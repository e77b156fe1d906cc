// A document that holds cents its currency's format does not show (a guaraní amount stored
// with cents by an older version or another program) settles in full: marked at the amount
// its grid shows, the collection or payment takes its exact open amount, and the box moves
// whole guaraníes.
#include "Deudas_fixture.h"

using namespace deudas;
using testsupport::Boxes;

namespace {

enum class Pantalla { Cobrar, Pagar };

struct Caso {
    const char* name;
    Pantalla pantalla;
    const char* moneda;    // of the document
    const char* valor;     // stored open amount
    const char* saldo;     // SALDO as the grid shows it
    const char* editado;   // typed in V. SELEC. (none: marked at the whole balance)
    const char* box;
    const char* pagado;    // Valor_Pago written
    const char* queda;     // open amount left
    const char* caja;      // amount entering or leaving the box
};

class Centavos : public DeudasTest {
protected:
    void SetUp() override
    {
        DeudasTest::SetUp();
        cliente(12, "JUAN PEREZ");
        proveedor(13, "MADERAS DEL SUR");
        cambio("7300");
        caja(1, "CAJA GS", "G$");
        caja(2, "CAJA USD", "U$D");
        deposito(1, "10000000", "G$");
        deposito(2, "10000", "U$D");
    }
};

}  // namespace

TEST_F(Centavos, MarkedAtTheAmountShownTheDocumentSettlesInFull)
{
    const std::vector<Caso> casos = {
        {"payment, half a guarani", Pantalla::Pagar, "G$", "250000.50", "250.001", nullptr, "CAJA GS", "250000.50", "0",
         "250001"},
        {"payment, the shown amount typed", Pantalla::Pagar, "G$", "250000.50", "250.001", "250.001", "CAJA GS",
         "250000.50", "0", "250001"},
        {"payment, cents rounded down", Pantalla::Pagar, "G$", "250000.49", "250.000", nullptr, "CAJA GS", "250000.49",
         "0", "250000"},
        {"payment, a part typed with cents is whole", Pantalla::Pagar, "G$", "250000.50", "250.001", "100000,6",
         "CAJA GS", "100001", "149999.50", "100001"},
        {"payment, what shows as 1", Pantalla::Pagar, "G$", "0.50", "1", nullptr, "CAJA GS", "0.50", "0", "1"},
        {"payment, what shows as 0", Pantalla::Pagar, "G$", "0.40", "0", nullptr, "CAJA GS", "0.40", "0", "0"},
        {"payment from a dollar box", Pantalla::Pagar, "G$", "250000.50", "250.001", nullptr, "CAJA USD", "250000.50",
         "0", "34.25"},
        {"payment, dollars", Pantalla::Pagar, "U$D", "150.25", "150,25", nullptr, "CAJA GS", "150.25", "0", "1096825"},
        {"collection, half a guarani", Pantalla::Cobrar, "G$", "250000.50", "250.001", nullptr, "CAJA GS", "250000.50",
         "0", "250001"},
        {"collection, the shown amount typed", Pantalla::Cobrar, "G$", "250000.50", "250.001", "250001", "CAJA GS",
         "250000.50", "0", "250001"},
        {"collection, cents rounded down", Pantalla::Cobrar, "G$", "1000.25", "1.000", nullptr, "CAJA GS", "1000.25", "0",
         "1000"},
        {"collection, a part typed with cents is whole", Pantalla::Cobrar, "G$", "250000.50", "250.001", "1500,5",
         "CAJA GS", "1501", "248499.50", "1501"},
        {"collection into a dollar box", Pantalla::Cobrar, "G$", "250000.50", "250.001", nullptr, "CAJA USD", "250000.50",
         "0", "34.25"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        testsupport::resetProgram();
        sesion();
        testsupport::exec("DELETE FROM Movimientos WHERE Serie <> 'TR_C'");
        const bool cobrar = c.pantalla == Pantalla::Cobrar;
        if (cobrar)
            venta({1, 12, c.moneda, c.valor, hoy()});
        else
            gasto({1, 13, c.moneda, c.valor, hoy()});
        cash::Deudas* s = cobrar ? static_cast<cash::Deudas*>(Cobrar_Cuentas::get()) : Pagar_Cuentas::get();
        cargar(s, cobrar ? "12" : "13");
        if (cobrar && QString::fromLatin1(c.moneda) == "U$D") s->Command7->press();
        ASSERT_EQ(columna(s->MSHFlexGrid1, 0), QStringList{"1"});
        EXPECT_EQ(columna(s->MSHFlexGrid1, 8), QStringList{c.saldo});
        marcar(s, 1);
        const int colVal = cobrar ? 13 : 10;
        EXPECT_EQ(s->MSHFlexGrid1->TextMatrix(1, colVal), c.saldo);
        if (c.editado) editar(s, 1, c.editado);
        s->Command3->press();
        ASSERT_TRUE(s->Frame4->Visible());
        elegirCaja(s, c.box);
        if (cobrar) Cobrar_Cuentas::get()->Text4->setText("15/03/2026");
        Boxes::expect(cobrar ? "Esta seguro que desea COBRAR ESTA CUENTA " : "Esta seguro que desea PAGAR ESTA CUENTA",
                      rt::vbYes);
        // Any other box (a station blamed, a debt too small) fails the case.
        (cobrar ? Cobrar_Cuentas::get()->Command4 : Pagar_Cuentas::get()->Command4)->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(amount(QStringLiteral("SELECT Valor_Pago FROM Movimientos WHERE Serie = '%1' AND Lanz = 1")
                             .arg(cobrar ? "CC" : "PC")),
                  dec(c.pagado));
        EXPECT_EQ(amount("SELECT SUM(Valor - Valor_Pago) FROM Movimientos WHERE Lanz = 1"), dec(c.queda));
        EXPECT_EQ(amount(cobrar ? "SELECT Cuenta_Entrada FROM Movimientos WHERE Serie = 'L_CC'"
                                : "SELECT Cuenta_Salida FROM Movimientos WHERE Serie = 'L_PC'"),
                  dec(c.caja));
    }
}
