// Finalisation into the ledger: one credit "G" document per project, in one transaction,
// only from pending, with dates and amounts as values.
#include "OrdenFixture.h"

#include "cash/Pagar_Cuentas.h"
#include "reports/Reporte_Gastos.h"
#include "runtime/Formats.h"
#include "session/Comandos_Consultas.h"

using namespace ordentest;
using testsupport::Boxes;

namespace {

// Takes a stored order through the order screen's finalisation and then compares the rows written
// to Movimientos with the state left in orden_compra. Each test seeds an order and its lines,
// enters the invoice date, number and amount, and presses Command3. Success writes one document
// per project and marks the order with state 1 and a document number; a refusal must leave both
// tables as they were and the invoice frame open. Other tests change the data behind the screen's
// back, make the database fail halfway, or follow the amount on to its payment and the expense
// report.
class Finalizar : public OrdenTest {
protected:
    // Supplier 1 exists in every test because finalising looks the supplier up. The trigger is
    // dropped here as well as in TearDown: a run that stopped midway would leave it in the
    // database, where it would reject rows of project 8 in later tests.
    void SetUp() override
    {
        OrdenTest::SetUp();
        proveedor(1, "FERRETERIA SUR", "021 111", "LUQUE", "80012345", "6");
        testsupport::exec("DROP TRIGGER IF EXISTS falla_movimiento");
    }
    // The trigger goes before the base class tears down, while the fixture is still whole.
    void TearDown() override
    {
        testsupport::exec("DROP TRIGGER IF EXISTS falla_movimiento");
        OrdenTest::TearDown();
    }
    // Opens the order, FINALIZAR and the invoice data; Enter in the amount formats it.
    void datosFactura(int o, const QString& fecha, const QString& nro, const QString& valor, bool enterEnValor = true)
    {
        abrir();
        elegir(o);
        f->Command5->press();
        f->Maskedbox1->setText(fecha);
        f->Text10->setText(nro);
        f->Text7->setText(valor);
        // Without Enter the amount stays as bare digits, "4500" and not "4.500", and the screen
        // refuses that as a mismatch.
        if (enterEnValor) enter(f->Text7);
    }
    // The same, and the button.
    void finalizar(int o, const QString& fecha, const QString& nro, const QString& valor, bool enterEnValor = true)
    {
        datosFactura(o, fecha, nro, valor, enterEnValor);
        f->Command3->press();
    }
    // Sorting by Cod_Movimientos gives the rows in the order they were written. CONCAT_WS skips
    // NULL but keeps empty strings, so a NULL column shows as a missing separator in the expected
    // text.
    QStringList filas(const QString& cols)
    {
        return columna("SELECT CONCAT_WS('|', " + cols + ") FROM Movimientos ORDER BY Cod_Movimientos");
    }
};

// The lines come to 2 x 1000 + 10 x 150 + 500 = 4000. Project 7 gathers 2000 + 500 = 2500 from two
// lines that are not adjacent, and project 8 takes 1500.
TEST_F(Finalizar, DosProyectosDosDocumentosConsecutivos)
{
    // An earlier "G" document numbered 41 makes the new ones 42 and 43. It is deleted after the
    // finalisation, so that the lists below hold the new rows alone.
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz) VALUES ('G', 41)");
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR", "0", "PARA OBRA");
    item(o, "50", "BISAGRA", "2", "1000", "7", "COCINA PEREZ", "5", "JUAN PEREZ");
    item(o, "", "TORNILLO", "10", "150", "8", "DORMITORIO GOMEZ", "6", "ANA GOMEZ");
    item(o, "", "TUERCA", "1", "500", "7", "COCINA PEREZ", "5", "JUAN PEREZ");
    finalizar(o, "15/03/2024", "001-001-123", "4000");
    testsupport::exec("DELETE FROM Movimientos WHERE Lanz = 41");
    // The group of the newest line goes first.
    EXPECT_EQ(filas("Serie, Lanz, Cod_proyecto, Proyecto, Cod_Cliente, Cliente, Valor, Valor_Iva_10"),
              (QStringList{"G|42|7|COCINA PEREZ|5|JUAN PEREZ|2500.00|2500.00",
                           "G|43|8|DORMITORIO GOMEZ|6|ANA GOMEZ|1500.00|1500.00"}));
    // The due date is the invoice date plus 30 days: 15 March gives 14 April. Both documents carry
    // the same texts, hence the list of two equal strings.
    EXPECT_EQ(filas("Fecha, Venc, Factura_Legal, Produto, Obs"),
              QStringList(2, QString("2024-03-15|2024-04-14|001-001-123|ORDEN COMPRA Nº %1|ORDEN COMPRA Nº %1 - PARA OBRA")
                                 .arg(o)));
    // The city and the tax number come from the supplier's row, the latter joined with its check
    // digit as 80012345-6.
    EXPECT_EQ(filas("Usuario, Sucursal, Clase_Movimiento, Cod_Cuenta, Reg_Status, Confirmado_Pendiente, Ciudad, "
                    "Cod_Central_Costo, Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, Moneda, Credito_contado, "
                    "Cod_Proveedor, Proveedor, Ruc, Recibo"),
              QStringList(2, "OPERADOR|QUELMA|4|0|1|0|LUQUE|2|GASTOS OPERATIVOS|117|HERRAJES Y OTROS|G$|1|1|"
                             "FERRETERIA SUR|80012345-6|0"));
    // The time varies from run to run, so its presence is checked and not its value.
    EXPECT_EQ(columna("SELECT COUNT(*) FROM Movimientos WHERE Hora IS NOT NULL"), QStringList{"2"});
    // With two documents written, the order keeps the number of the last one, 43, and the amount
    // of the whole invoice, 4000.
    EXPECT_EQ(uno("SELECT CONCAT_WS('|', Estado, Lanz_Gasto, Fecha_Factura, Nro_Factura, Valor_Abastecido) "
                  "FROM orden_compra"),
              "1|43|2024-03-15|001-001-123|4000.00");
    EXPECT_FALSE(f->Frame3->isVisibleTo(f));
    // The list shows the new state once Timer2 has reloaded it.
    f->Timer2->fireIfArmed();
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 5), "FINALIZADO");
}

// Lines without a project form a single group, 1500 + 200 = 1700. Movimientos is empty beforehand,
// so numbering starts at 1. The adjoining bars show that the project columns hold empty strings
// and not NULL.
TEST_F(Finalizar, ItemsSinProyectoUnSoloDocumento)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    item(o, "", "TORNILLO", "10", "150");
    item(o, "", "TUERCA", "2", "100");
    finalizar(o, "15/03/2024", "77", "1700");
    EXPECT_EQ(filas("Lanz, Cod_proyecto, Proyecto, Valor"), QStringList{"1|||1700.00"});
}

// Refusals: nothing is written and the order stays pending.
struct Rechazo {
    const char* nombre;
    QString fecha, nro, valor;
    // Whether Enter is pressed in the amount, which formats it.
    bool enter;
    QString mensaje;
};

// The order totals 3 x 1500 = 4500. The first case has the right value in the wrong form, the
// second the right form with another value; the others lack a field or give 30 February, a day
// that does not exist.
TEST_F(Finalizar, Rechazos)
{
    const Rechazo casos[] = {
        {"digitos sin Enter", "15/03/2024", "77", "4500", false, Control_Orden_Compra::mensajeValor()},
        {"otro valor", "15/03/2024", "77", "4400", true, Control_Orden_Compra::mensajeValor()},
        {"sin numero", "15/03/2024", "", "4500", true, Control_Orden_Compra::mensajeCampos()},
        {"sin valor", "15/03/2024", "77", "", false, Control_Orden_Compra::mensajeCampos()},
        {"fecha invalida", "30/02/2024", "77", "4500", true, Control_Orden_Compra::mensajeCampos()},
    };
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    item(o, "", "TORNILLO", "3", "1500");
    for (const Rechazo& c : casos) {
        SCOPED_TRACE(c.nombre);
        Boxes::expect(c.mensaje);
        finalizar(o, c.fecha, c.nro, c.valor, c.enter);
        // The frame and the caption stay as they were, so the user can correct the data and press
        // again.
        EXPECT_TRUE(f->Frame3->isVisibleTo(f));
        EXPECT_EQ(f->Command3->Caption(), "FINALIZAR");
        // Leaves the refused attempt, so that the next case can open the same order afresh.
        f->Command10->press();
        f->Command1->press();
    }
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Movimientos"), "0");
    EXPECT_EQ(uno("SELECT Estado FROM orden_compra"), "0");
    // Enter in the amount formats it as the total shows, and the finalisation goes through.
    finalizar(o, "15/03/2024", "77", "4500", true);
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Movimientos"), "1");
}

// The order holds a name for supplier 12, but no supplier has that code. The stored name is not
// enough to finalise.
TEST_F(Finalizar, ProveedorInexistente)
{
    const int o = orden("QUELMA", "2024-03-01", 12, "YA NO EXISTE");
    item(o, "", "TORNILLO", "1", "100");
    Boxes::expect(Control_Orden_Compra::mensajeProveedor());
    finalizar(o, "15/03/2024", "77", "100");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Movimientos"), "0");
    EXPECT_EQ(uno("SELECT Estado FROM orden_compra"), "0");
}

TEST_F(Finalizar, DosEstacionesUnaSolaFinalizacion)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    item(o, "", "TORNILLO", "1", "100");
    // The data is typed while the order is still pending, so the screen keeps an outdated state
    // when the button is pressed. The check has to read the row again, and the other station's
    // number 900 must survive.
    datosFactura(o, "15/03/2024", "77", "100");
    // Another station finalised the order meanwhile.
    testsupport::exec("UPDATE orden_compra SET Estado = '1', Lanz_Gasto = 900 WHERE Cod_Mov_Orden = ?", {o});
    Boxes::expect(Control_Orden_Compra::mensajeNoPendiente());
    f->Command3->press();
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Movimientos"), "0");
    EXPECT_EQ(uno("SELECT Lanz_Gasto FROM orden_compra"), "900");
}

// The amount typed is compared with the lines as they are when the payables are written:
// a line that another station added, changed or deleted after this screen loaded the
// order refuses the finalisation with the mismatch message, nothing written; the lines
// and their total are shown again, and the new total then goes through.
TEST_F(Finalizar, LineasCambiadasEnOtraEstacionNoSeFinalizan)
{
    struct Caso {
        const char* nombre;
        const char* cambio;  // run by the other station on order ? (once for each ?)
        const char* nuevoTotal;
        // The group of the newest line comes first here too, so the added line of project 8 goes
        // ahead of project 7.
        QStringList grupos;  // Cod_proyecto|Valor of the payables then written
    };
    // The order starts at 1000 + 500 = 1500. The added line makes 2000, the changed one 4 x 1000 +
    // 500 = 4500, and the deleted one leaves 1000.
    const Caso casos[] = {
        {"a line added",
         "INSERT INTO orden_compra_itens (Cod_Orden, Produto, Cantidad, Precio, Total, Cod_proyecto, Proyecto) "
         "VALUES (?, 'TUERCA', 1, 500, 500, '8', 'DORMITORIO')",
         "2.000", {"8|500.00", "7|1500.00"}},
        {"a line changed", "UPDATE orden_compra_itens SET Cantidad = 4, Total = 4000 WHERE Cod_Orden = ? AND Produto = 'BISAGRA'",
         "4.500", {"7|4500.00"}},
        {"a line deleted", "DELETE FROM orden_compra_itens WHERE Cod_Orden = ? AND Produto = 'TORNILLO'", "1.000",
         {"7|1000.00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The queries below carry no order number, so every case needs the tables to itself.
        testsupport::truncate({"orden_compra", "orden_compra_itens", "Movimientos"});
        const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
        item(o, "", "BISAGRA", "1", "1000", "7", "COCINA");
        item(o, "", "TORNILLO", "1", "500", "7", "COCINA");
        datosFactura(o, "15/03/2024", "77", "1500");
        // Proves that the screen had loaded the old total before the other station's change;
        // otherwise the refusal would show nothing.
        ASSERT_EQ(f->Label1->Caption(), "1.500");
        testsupport::exec(c.cambio, {o});

        Boxes::expect(Control_Orden_Compra::mensajeValor());
        f->Command3->press();
        EXPECT_EQ(uno("SELECT COUNT(*) FROM Movimientos"), "0");
        EXPECT_EQ(uno("SELECT CONCAT_WS('|', Estado, Lanz_Gasto, Valor_Abastecido) FROM orden_compra"), "0|0|0.00");
        EXPECT_TRUE(f->Frame3->isVisibleTo(f));
        EXPECT_EQ(f->Command3->Caption(), "FINALIZAR");
        // The refusal itself must arm the reload. Unless the timer fires, the label would still
        // show the old total.
        ASSERT_TRUE(f->Timer1->fireIfArmed());
        EXPECT_EQ(f->Label1->Caption(), c.nuevoTotal);

        // The new total is already written with its separator, so Enter is not needed.
        f->Text7->setText(c.nuevoTotal);
        f->Command3->press();
        EXPECT_EQ(filas("Cod_proyecto, Valor"), c.grupos);
        EXPECT_EQ(uno("SELECT Estado FROM orden_compra"), "1");
        // Closes the screen so that the next case loads its own order.
        f->Unload();
    }
}

// The newest line belongs to project 7, so its document is inserted first and succeeds; the
// trigger then rejects project 8. Swapping the two lines would make the first insert fail and
// leave the rollback untested.
TEST_F(Finalizar, FallaEnLaSegundaFilaNoDejaNada)
{
    testsupport::exec("CREATE TRIGGER falla_movimiento BEFORE INSERT ON Movimientos FOR EACH ROW "
                      "BEGIN IF NEW.Cod_proyecto = '8' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco lleno'; "
                      "END IF; END");
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    item(o, "", "TORNILLO", "1", "100", "8", "DORMITORIO");
    item(o, "", "TUERCA", "1", "100", "7", "COCINA");
    Boxes::expect({});
    finalizar(o, "15/03/2024", "77", "200");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Movimientos"), "0");
    // The order's own update must be undone along with the inserted row.
    EXPECT_EQ(uno("SELECT CONCAT_WS('|', Estado, Lanz_Gasto) FROM orden_compra"), "0|0");
    EXPECT_TRUE(f->Frame3->isVisibleTo(f));
}

// Supplier 2 exists, so a code left over from the cancelled change would not be refused: it would
// reach the ledger under the wrong supplier.
TEST_F(Finalizar, CambioCanceladoNoLlegaAlLibro)
{
    proveedor(2, "MADERAS NORTE");
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    item(o, "", "TORNILLO", "1", "100");
    abrir();
    elegir(o);
    f->Command13->press();
    f->Text9->setText("2");
    f->Command2->press();
    // Runs the reload that follows the cancel before finalising.
    f->Timer1->fireIfArmed();
    f->Command5->press();
    f->Maskedbox1->setText("15/03/2024");
    f->Text10->setText("77");
    f->Text7->setText("100");
    enter(f->Text7);
    f->Command3->press();
    EXPECT_EQ(filas("Cod_Proveedor, Proveedor"), QStringList{"1|FERRETERIA SUR"});
}

}  // namespace

// Lines bought by the metre give halves of a guaraní: each line is whole on the screen and in
// its row, and the order, its payable, the payment of that payable, the box and the expense
// report all hold one same whole amount.
TEST_F(Finalizar, UnaOrdenPorMetroEsUnMismoMontoEnteroHastaElPago)
{
    // These tables belong to the payment and report screens, and the test fills them with exactly
    // the rows it needs.
    testsupport::truncate({"Cuentas", "Tipo_Gasto", "Cambio"});
    testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES (CURDATE(), 7300)");
    testsupport::exec("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo) "
                      "VALUES (117, 'HERRAJES Y OTROS', 2, 'GASTOS OPERATIVOS')");
    testsupport::exec("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Banco) "
                      "VALUES (1, 'CAJA CENTRAL', 'G$', 'QUELMA', '0')");
    // Puts 1.000.000 into the box, enough to cover the payment.
    testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Entrada, Moneda, Confirmado_Pendiente, "
                      "Fecha_Cobro) VALUES ('TR_C', '1', 1000000, 'G$', '1', CURDATE())");
    abrir();
    nuevo("01/03/2024", "1");
    linea({}, "PERFIL DE ALUMINIO", "12,5", "3333");  // 41.662,5
    EXPECT_EQ(f->Text13->Text(), "41.663,");
    // The second equal line tells the two ways of rounding apart: rounded line by line the order
    // is 2 x 41.663 = 83.326, while rounding the sum would give 83.325.
    linea({}, "BURLETE", "12,5", "3333");
    EXPECT_EQ(columna("SELECT Total FROM orden_compra_itens ORDER BY Cod_Mov"), (QStringList{"41663", "41663"}));
    // FINALIZAR on the order as it stands on the screen.
    f->Command5->press();
    f->Maskedbox1->setText("15/03/2024");
    f->Text10->setText("001-001-777");
    f->Text7->setText("83.326");
    enter(f->Text7);
    f->Command3->press();
    EXPECT_EQ(uno("SELECT CONCAT_WS('|', Estado, Valor_Abastecido) FROM orden_compra"), "1|83326.00");
    // The box's opening entry is still in the table, which is why a TR_C row precedes the payable.
    EXPECT_EQ(filas("Serie, Valor"), (QStringList{"TR_C|0.00", "G|83326.00"}));
    // The order screen is finished with here. Payment and report each start from a reset program
    // and a new session, so the amount can reach them through the database alone.
    testsupport::resetProgram();

    // The payable, once its expense is confirmed, is paid in full from the box.
    testsupport::exec("UPDATE Movimientos SET Confirmado_Pendiente = '1' WHERE Serie = 'G'");
    testsupport::beginSession(QStringLiteral("7"), QStringLiteral("OPERADOR"), QStringLiteral("TODOS"));
    Pagar_Cuentas* p = Pagar_Cuentas::get();
    p->Text1->setText("1");
    rt::arm(p->Timer3);
    p->Timer3->fireIfArmed();
    ASSERT_EQ(p->MSHFlexGrid1->TextMatrix(1, 8), "83.326");
    // Clicking column 9 picks the payable for payment; Command3 then shows the sum picked.
    p->MSHFlexGrid1->clickCell(1, 9);
    p->Command3->press();
    EXPECT_EQ(p->Label21->Caption(), "83.326");
    const int i = p->Text14->findText("CAJA CENTRAL");
    ASSERT_GE(i, 0);
    p->Text14->setCurrentIndex(i);
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the signal
    // is sent by hand to run the screen's handler.
    emit p->Text14->activated(i);
    Boxes::expect("Esta seguro que desea PAGAR ESTA CUENTA", rt::vbYes);
    p->Command4->press();
    EXPECT_EQ(uno("SELECT CONCAT_WS('|', Valor_Pago, Descuento_Valor) FROM Movimientos WHERE Serie = 'PC'"), "83326.00|0.00");
    // The box entry is a row of its own, so the money that left is checked apart from the payment
    // that settles the debt.
    EXPECT_EQ(uno("SELECT Cuenta_Salida FROM Movimientos WHERE Serie = 'L_PC'"), "83326");
    // Nothing is left owed.
    EXPECT_EQ(uno("SELECT SUM(Valor) - SUM(Valor_Pago) FROM Movimientos WHERE Serie IN ('G', 'PC') AND Lanz = "
                  "(SELECT Lanz FROM Movimientos WHERE Serie = 'G')"),
              "0");
    testsupport::resetProgram();

    // The expense report of the day counts what left the box.
    testsupport::beginSession(QStringLiteral("7"), QStringLiteral("OPERADOR"), QStringLiteral("TODOS"));
    Reporte_Gastos* r = Reporte_Gastos::get();
    r->Show();
    // Today is taken from the database, the same clock that dated the rows seeded with CURDATE().
    const QString hoy = rt::FormatDate(QDate::fromString(uno("SELECT CURDATE()"), Qt::ISODate));
    for (rt::MaskEdBox* m : {r->MaskEdBox1, r->MaskEdBox2}) {
        m->setText(hoy);
        testsupport::press(m, Qt::Key_Return);
    }
    r->Command1->press();
    EXPECT_EQ(r->Text1->Text(), "83.326");
}
