// Finalisation into the ledger: one credit "G" document per project, in one transaction,
// only from pending, with dates and amounts as values.
#include "OrdenFixture.h"

#include "session/Comandos_Consultas.h"

using namespace ordentest;
using testsupport::Boxes;

namespace {

class Finalizar : public OrdenTest {
protected:
    void SetUp() override
    {
        OrdenTest::SetUp();
        proveedor(1, "FERRETERIA SUR", "021 111", "LUQUE", "80012345", "6");
        testsupport::exec("DROP TRIGGER IF EXISTS falla_movimiento");
    }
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
        if (enterEnValor) enter(f->Text7);
    }
    // The same, and the button.
    void finalizar(int o, const QString& fecha, const QString& nro, const QString& valor, bool enterEnValor = true)
    {
        datosFactura(o, fecha, nro, valor, enterEnValor);
        f->Command3->press();
    }
    QStringList filas(const QString& cols)
    {
        return columna("SELECT CONCAT_WS('|', " + cols + ") FROM Movimientos ORDER BY Cod_Movimientos");
    }
};

TEST_F(Finalizar, DosProyectosDosDocumentosConsecutivos)
{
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
    EXPECT_EQ(filas("Fecha, Venc, Factura_Legal, Produto, Obs"),
              QStringList(2, QString("2024-03-15|2024-04-14|001-001-123|ORDEN COMPRA Nº %1|ORDEN COMPRA Nº %1 - PARA OBRA")
                                 .arg(o)));
    EXPECT_EQ(filas("Usuario, Sucursal, Clase_Movimiento, Cod_Cuenta, Reg_Status, Confirmado_Pendiente, Ciudad, "
                    "Cod_Central_Costo, Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, Moneda, Credito_contado, "
                    "Cod_Proveedor, Proveedor, Ruc, Recibo"),
              QStringList(2, "OPERADOR|QUELMA|4|0|1|0|LUQUE|2|GASTOS OPERATIVOS|117|HERRAJES Y OTROS|G$|1|1|"
                             "FERRETERIA SUR|80012345-6|0"));
    EXPECT_EQ(columna("SELECT COUNT(*) FROM Movimientos WHERE Hora IS NOT NULL"), QStringList{"2"});
    EXPECT_EQ(uno("SELECT CONCAT_WS('|', Estado, Lanz_Gasto, Fecha_Factura, Nro_Factura, Valor_Abastecido) "
                  "FROM orden_compra"),
              "1|43|2024-03-15|001-001-123|4000.00");
    EXPECT_FALSE(f->Frame3->isVisibleTo(f));
    f->Timer2->fireIfArmed();
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 5), "FINALIZADO");
}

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
    bool enter;
    QString mensaje;
};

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
        EXPECT_TRUE(f->Frame3->isVisibleTo(f));
        EXPECT_EQ(f->Command3->Caption(), "FINALIZAR");
        f->Command10->press();
        f->Command1->press();
    }
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Movimientos"), "0");
    EXPECT_EQ(uno("SELECT Estado FROM orden_compra"), "0");
    // Enter in the amount formats it as the total shows, and the finalisation goes through.
    finalizar(o, "15/03/2024", "77", "4500", true);
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Movimientos"), "1");
}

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
        QStringList grupos;  // Cod_proyecto|Valor of the payables then written
    };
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
        testsupport::truncate({"orden_compra", "orden_compra_itens", "Movimientos"});
        const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
        item(o, "", "BISAGRA", "1", "1000", "7", "COCINA");
        item(o, "", "TORNILLO", "1", "500", "7", "COCINA");
        datosFactura(o, "15/03/2024", "77", "1500");
        ASSERT_EQ(f->Label1->Caption(), "1.500");
        testsupport::exec(c.cambio, {o});

        Boxes::expect(Control_Orden_Compra::mensajeValor());
        f->Command3->press();
        EXPECT_EQ(uno("SELECT COUNT(*) FROM Movimientos"), "0");
        EXPECT_EQ(uno("SELECT CONCAT_WS('|', Estado, Lanz_Gasto, Valor_Abastecido) FROM orden_compra"), "0|0|0.00");
        EXPECT_TRUE(f->Frame3->isVisibleTo(f));
        EXPECT_EQ(f->Command3->Caption(), "FINALIZAR");
        ASSERT_TRUE(f->Timer1->fireIfArmed());
        EXPECT_EQ(f->Label1->Caption(), c.nuevoTotal);

        f->Text7->setText(c.nuevoTotal);
        f->Command3->press();
        EXPECT_EQ(filas("Cod_proyecto, Valor"), c.grupos);
        EXPECT_EQ(uno("SELECT Estado FROM orden_compra"), "1");
        f->Unload();
    }
}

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
    EXPECT_EQ(uno("SELECT CONCAT_WS('|', Estado, Lanz_Gasto) FROM orden_compra"), "0|0");
    EXPECT_TRUE(f->Frame3->isVisibleTo(f));
}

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
