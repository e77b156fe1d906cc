// A database filled by an earlier program may hold two documents of one number, each of its
// own supplier. Paying one of them reads and changes that document's rows only: the payment
// row copies its classification, the invoice number goes on its own expense, and the other
// supplier's document stays as it was, still listed on its own line.
#include "Deudas_fixture.h"

#include "runtime/Db.h"

#include <QSqlQuery>

using namespace deudas;
using testsupport::Boxes;

namespace {

class NumeroCompartido : public DeudasTest {
protected:
    void SetUp() override
    {
        DeudasTest::SetUp();
        proveedor(11, "FERRETERIA CENTRAL");
        proveedor(12, "MADERAS DEL SUR");
        cambio("7300");
        caja(1, "CAJA GS", "G$", "0", 1, "CENTRAL");
        deposito(1, "1000000", "G$");
        // The other supplier's expense of the same number comes first, in another branch,
        // classed under another cost centre, type, customer and project.
        Gasto otro{500, 12, "G$", "300000", hoy().addDays(3)};
        otro.factura = "B-1";
        otro.sucursal = "ENCARNACION";
        gasto(otro);
        testsupport::exec("UPDATE Movimientos SET Cod_Central_Costo = '9', Central_Costo = 'CENTRO 9', "
                          "Cod_Tipo_Gasto = '99', Tipo_Gasto = 'TIPO 99', Cod_Cliente = '13', Cliente = 'CLIENTE 13', "
                          "Cod_proyecto = '88', Proyecto = 'PROY 88' WHERE Cod_Proveedor = '12'");
        Gasto propio{500, 11, "G$", "100000", hoy().addDays(1)};
        propio.factura = "A-1";
        gasto(propio);
    }
};

TEST_F(NumeroCompartido, APaymentTouchesOnlyTheSuppliersOwnDocument)
{
    // Each supplier's list shows its own document of number 500, with its own amounts.
    struct Lista {
        const char* proveedor;
        QStringList saldo;
        QStringList factura;
    };
    const Lista antes[] = {{"11", {"100.000"}, {"A-1"}}, {"12", {"300.000"}, {"B-1"}}};
    for (const Lista& l : antes) {
        SCOPED_TRACE(l.proveedor);
        Pagar_Cuentas* s = Pagar_Cuentas::get();
        cargar(s, l.proveedor);
        EXPECT_EQ(columna(s->MSHFlexGrid1, 0), QStringList{"500"});
        EXPECT_EQ(columna(s->MSHFlexGrid1, 8), l.saldo);
        EXPECT_EQ(columna(s->MSHFlexGrid1, 1), l.factura);
        s->Unload();
    }

    Pagar_Cuentas* s = Pagar_Cuentas::get();
    cargar(s, "11");
    marcar(s, 1);
    s->Command3->press();
    ASSERT_TRUE(s->Frame4->Visible());
    elegirCaja(s, "CAJA GS");
    s->Text8->setText("R-9");
    s->Check1->setValue(1);
    s->Text4->setText("001-001-0000500");
    Boxes::expect("Esta seguro que desea PAGAR ESTA CUENTA", rt::vbYes);
    s->Command4->press();

    // The payment row: the paid document's classification and branch, not the other's.
    QSqlQuery q = rt::db::exec(testsupport::db(),
                               "SELECT Lanz, Cod_Proveedor, Valor_Pago, Factura_Legal, Cod_Central_Costo, Central_Costo, "
                               "Cod_Tipo_Gasto, Tipo_Gasto, Cod_Cliente, Cliente, Cod_proyecto, Proyecto, Sucursal "
                               "FROM Movimientos WHERE Serie = 'PC'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 500);
    EXPECT_EQ(q.value(1).toString(), "11");
    EXPECT_EQ(Decimal::fromVariant(q.value(2)), dec("100000"));
    EXPECT_EQ(q.value(3).toString(), "001-001-0000500");
    const QStringList clase = {q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                               q.value(7).toString(), q.value(8).toString(), q.value(9).toString(),
                               q.value(10).toString(), q.value(11).toString(), q.value(12).toString()};
    EXPECT_EQ(clase, (QStringList{"5", "CENTRO 5", "46", "TIPO 46", "12", "CLIENTE 12", "77", "PROY 77", "CENTRAL"}));
    EXPECT_FALSE(q.next());
    EXPECT_EQ(amount("SELECT Cuenta_Salida FROM Movimientos WHERE Serie = 'L_PC'"), dec("100000"));

    // The new invoice number is on the paid expense only.
    EXPECT_EQ(value("SELECT Factura_Legal FROM Movimientos WHERE Serie = 'G' AND Cod_Proveedor = '11'"),
              "001-001-0000500");
    EXPECT_EQ(value("SELECT Factura_Legal FROM Movimientos WHERE Serie = 'G' AND Cod_Proveedor = '12'"), "B-1");

    // The paid supplier owes nothing more; the other one still owes its whole document.
    const Lista despues[] = {{"11", {""}, {""}}, {"12", {"300.000"}, {"B-1"}}};
    for (const Lista& l : despues) {
        SCOPED_TRACE(l.proveedor);
        Pagar_Cuentas* f = Pagar_Cuentas::get();
        cargar(f, l.proveedor);
        EXPECT_EQ(columna(f->MSHFlexGrid1, 8), l.saldo);
        EXPECT_EQ(columna(f->MSHFlexGrid1, 1), l.factura);
        f->Unload();
    }
}

}  // namespace
