// The history of collections and payments: lines with an amount, newest first, each
// amount in the format of its own currency.
#include "Deudas_fixture.h"

#include "app/Menu_Principal.h"

using namespace deudas;

namespace {

// Puts collection and payment rows straight into Movimientos, loads party 12 into the receivables
// or payables screen, and reads back the history grid that Command1 opens in Frame10. The column
// name passed to linea decides whether a row belongs to a customer or to a supplier. Both history
// tests mix in rows that must stay out, so comparing columns 0 and 8 from top to bottom checks
// selection, order and number format together. The last test drives the same two screens from the
// main menu instead.
void linea(const char* serie, const char* parteCol, const char* lanz, const char* valor, const char* moneda,
           const char* registrada)
{
    // A column name cannot be bound as a parameter, so arg() splices it into the text while the
    // values stay bound.
    testsupport::exec(QStringLiteral("INSERT INTO Movimientos (Serie, %1, Lanz, Valor_Pago, Moneda, Usuario, Fecha_Cobro, "
                                     "Venc, Factura_Legal, Recibo, Cuenta, Obs, hora_registro) VALUES (?, '12', ?, ?, ?, "
                                     "'ANA', '2026-02-03', '2026-01-31', 'F-9', 'R-9', 'CAJA GS', 'OBS', ?)")
                          .arg(QLatin1String(parteCol)),
                      {serie, lanz, valor, moneda, registrada});
}

}  // namespace

TEST_F(DeudasTest, HistoryOfCollections)
{
    cliente(12, "JUAN PEREZ");
    linea("CC", "Cod_Cliente", "1", "1500000", "G$", "2026-02-03 10:00:00");
    linea("CC_C", "Cod_Cliente", "2", "1234.5", "U$D", "2026-02-04 10:00:00");
    linea("CC", "Cod_Cliente", "3", "0", "G$", "2026-02-05 10:00:00");
    linea("PC", "Cod_Proveedor", "4", "99", "G$", "2026-02-06 10:00:00");
    Cobrar_Cuentas* s = Cobrar_Cuentas::get();
    s->Command1->setEnabled(true);
    s->Command1->press();
    EXPECT_FALSE(s->Frame10->Visible()) << "an empty code opens nothing";
    cargar(s, "12");
    s->Command1->press();
    ASSERT_TRUE(s->Frame10->Visible());
    EXPECT_EQ(s->Frame10->Caption(), "HISTORICO DE COBROS ");
    const rt::FlexGrid* g = s->MSHFlexGrid2;
    EXPECT_EQ(columna(g, 0), (QStringList{"2", "1"}));
    EXPECT_EQ(columna(g, 8), (QStringList{"1.234,50", "1.500.000"}));
    EXPECT_EQ(g->TextMatrix(1, 2), "03/02/2026");
    EXPECT_EQ(g->TextMatrix(1, 3), "31/01/2026");
    EXPECT_EQ(g->TextMatrix(0, 2), "FECHA COBRO");
    EXPECT_EQ(g->TextMatrix(0, 7), "OBS");
    EXPECT_EQ(g->TextMatrix(0, 8), "VALOR");
    // Zero width hides this column for collections; the payments history shows it at 1100 with the
    // receipt number.
    EXPECT_EQ(g->ColWidth(5), 0);
    s->Command6->press();
    EXPECT_FALSE(s->Frame10->Visible());

    // A customer without collections: the title row only.
    cliente(13, "OTRO");
    cargar(s, "13");
    s->Command1->press();
    EXPECT_EQ(g->Rows(), 1);
}

TEST_F(DeudasTest, HistoryOfPayments)
{
    proveedor(12, "MADERAS");
    linea("PC", "Cod_Proveedor", "4", "99", "G$", "2026-02-06 10:00:00");
    linea("PC", "Cod_Proveedor", "5", "10.25", "U$D", "2026-02-07 10:00:00");
    linea("CC", "Cod_Cliente", "1", "1500000", "G$", "2026-02-03 10:00:00");
    Pagar_Cuentas* s = Pagar_Cuentas::get();
    cargar(s, "12");
    s->Command1->press();
    EXPECT_EQ(s->Frame10->Caption(), "HISTORICO DE PAGOS");
    const rt::FlexGrid* g = s->MSHFlexGrid2;
    EXPECT_EQ(columna(g, 0), (QStringList{"5", "4"}));
    EXPECT_EQ(columna(g, 8), (QStringList{"10,25", "99"}));
    EXPECT_EQ(columna(g, 5), (QStringList{"R-9", "R-9"}));
    EXPECT_EQ(g->TextMatrix(0, 2), "FECHA PAGO");
    EXPECT_EQ(g->TextMatrix(0, 8), "VALOR PAGO");
    EXPECT_EQ(g->ColWidth(5), 1100);
}

// The menu items open the screens; the receivables item empties the code field.
TEST_F(DeudasTest, MenuItemsOpenTheScreens)
{
    cliente(12, "JUAN PEREZ");
    Cobrar_Cuentas* c = Cobrar_Cuentas::get();
    c->Text1->setText("12");
    c->Timer3->setInterval(0);
    Menu_Principal::get()->Menu_Cobrar_Cuentas->trigger();
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->Text1->Text(), "");
    Menu_Principal::get()->menu_pagar_cuentas->trigger();
    // Asked before get(), which would hand out a screen even if the menu item had opened none.
    ASSERT_TRUE(Pagar_Cuentas::isLoaded());
    EXPECT_TRUE(Pagar_Cuentas::get()->isVisible());
    EXPECT_EQ(Pagar_Cuentas::get()->windowTitle(), "MARVO - PAGO DE CUENTAS");
    EXPECT_EQ(c->windowTitle(), "MARVO - COBRAR CUENTAS");
}
