// An existing database whose earlier program numbered without a lock: two expense documents
// share number 500, and a payment and a customer's collection share cash document 900. Every
// action names its own document's rows; where they cannot be told apart it writes nothing.
// Also the payable a finished purchase order or fuel voucher wrote, which stays while they
// name it.
#include "GastoFixture.h"

#include "cash/Ing_Egre_Caja.h"
#include "ledger/Ledger.h"
#include "runtime/MsgBox.h"

#include <functional>

using testsupport::Boxes;
using testsupport::exec;

namespace gastotest {
namespace {

// What a case starts from.
struct Base {
    // Goes into A's Credito_contado as "1" or "0". A is otherwise fixed: supplier 1, FERRETERIA
    // CENTRAL, 100000 G$.
    bool aCredito = false;
    const char* aEstado = "10";  // Reg_Status and Confirmado_Pendiente of A
    bool aPagado = false;        // A paid out of CAJA CENTRAL (cash document 902)
    const char* bProveedor = "2";
    bool bCredito = false;  // B paid through the payables ("PC", cash document 901) instead of "C_G"
    // Currency and amount of B's expense row alone. Whichever way B is paid, its payment rows stay
    // at 300000 G$, so a case that changes these two leaves the box balances as they were.
    const char* bMoneda = "G$";
    const char* bValor = "300000";
};

// Document A belongs to supplier 1 and B to bProveedor, both under number 500, so the supplier
// code is what separates them. The helpers write the rows directly with SQL, the actions go
// through the real screens, and the results are read back from the table and the ledger.
class Repetidos : public GastoTest {
protected:
    void SetUp() override
    {
        GastoTest::SetUp();
        testsupport::truncate({"orden_compra", "control_vale_combustibles"});
        // Box 3 is added once per test. The loop over the cases empties only Movimientos, so the
        // box has to be there from the start for every case that reads its balance or opens it.
        exec("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Banco) VALUES (3, 'CAJA CHICA', 'G$', '0')");
    }

    // Writes one expense row, series "G". The estado text holds two flags side by side: "10" is
    // stored as Reg_Status 1 and Confirmado_Pendiente 0. Without a produto the row gets the plain
    // text "GASTO - Nº 500", which names no order or voucher.
    static void gasto(const char* proveedor, const char* nombre, const char* obs, const char* valor, const char* moneda,
                      bool credito, const char* estado, qint64 lanz = 500, const QString& produto = {})
    {
        const QString e = QString::fromLatin1(estado);
        exec("INSERT INTO Movimientos (Serie, Lanz, Sucursal, Fecha, Venc, Credito_contado, Cod_Proveedor, Proveedor, Ruc, "
             "Ciudad, Obs, Valor, Recibo, Factura_Legal, Moneda, Reg_Status, Confirmado_Pendiente, Cod_Central_Costo, "
             "Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, Usuario, Fobrix, Produto) VALUES ('G', ?, 'QUELMA', '2024-03-01', "
             "'2024-03-01', ?, ?, ?, '80012345', 'ASUNCION', ?, ?, '11', '0', ?, ?, ?, '1', 'ADMINISTRACION', '10', "
             "'PAPELERIA', 'ADMIN', '0', ?)",
             {lanz, credito ? "1" : "0", proveedor, nombre, obs, valor, moneda, e.left(1), e.mid(1),
              produto.isEmpty() ? QStringLiteral("GASTO - Nº %1").arg(lanz) : produto});
    }
    // Writes a cash payment, series "C_G", always for number 500. It refers to its expense by that
    // number and the supplier code only, so two expenses of one supplier leave it ambiguous.
    // Cuenta_Salida is the amount that leaves the box.
    static void pagoCaja(const char* proveedor, const char* valor, int lanzCaja)
    {
        exec("INSERT INTO Movimientos (Serie, Lanz, Cod_Proveedor, Cod_Cuenta, Cuenta, Valor, Valor_Pago, Cuenta_Salida, "
             "Lanz_Caja, Fecha, Fecha_Cobro, Reg_Status, Confirmado_Pendiente, Moneda, Cliente, Produto) VALUES ('C_G', 500, ?, "
             "'1', 'CAJA CENTRAL', ?, ?, ?, ?, CURDATE(), CURDATE(), '1', '1', 'G$', 'PAGO PROVEEDOR', 'PAGO GASTO Nº 500')",
             {proveedor, valor, valor, valor, lanzCaja});
    }

    // The order of the inserts shows in the results: filas500 sorts by key, so A comes first, then
    // A's payment if there is one, then B and its payment. Expected strings must follow the same
    // order.
    static void preparar(const Base& b)
    {
        gasto("1", "FERRETERIA CENTRAL", "CLAVOS", "100000", "G$", b.aCredito, b.aEstado);
        // A's payment has a cash document of its own, 902, so deleting document 900 must leave it
        // alone.
        if (b.aPagado) pagoCaja("1", "100000", 902);
        gasto(b.bProveedor, "MADERAS DEL SUR", "TABLAS", b.bValor, b.bMoneda, b.bCredito, "11");
        if (!b.bCredito) {
            pagoCaja(b.bProveedor, "300000", 900);
        } else {
            // The payables payment sets no Valor, which is why it is listed as PC/2/11/0.00 in the
            // expected rows.
            exec("INSERT INTO Movimientos (Serie, Lanz, Cod_Proveedor, Cod_Cuenta, Valor_Pago, Lanz_Caja, Fecha_Cobro, "
                 "Reg_Status, Confirmado_Pendiente, Credito_contado, Moneda) VALUES ('PC', 500, ?, '1', 300000, 901, "
                 "CURDATE(), '1', '1', '1', 'G$')",
                 {b.bProveedor});
            // The cash side of the same payment, tied to it by cash document 901. It carries no
            // Lanz, so filas500 does not list it; only the balance of CAJA CENTRAL reveals whether
            // it was touched.
            exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Salida, Lanz_Caja, Fecha_Cobro, Confirmado_Pendiente, "
                 "Moneda, Cliente) VALUES ('L_PC', '1', 300000, 901, CURDATE(), '1', 'G$', 'PAGO DE CUENTA - CREDITO')");
        }
        // A customer's collection into CAJA CHICA under the same cash document number.
        exec("INSERT INTO Movimientos (Serie, Cod_Cliente, Cliente, Cod_Cuenta, Cuenta_Entrada, Lanz_Caja, Fecha_Cobro, "
             "Confirmado_Pendiente, Moneda) VALUES ('L_CC', '21', 'JUAN PEREZ', '3', 500, 900, CURDATE(), '1', 'G$')");
        // The collection's other half, on number 77. Neither half appears in filas500, so CAJA
        // CHICA's 500.00 is what shows that the collection is still there.
        exec("INSERT INTO Movimientos (Serie, Lanz, Cod_Cliente, Cod_Cuenta, Valor_Pago, Lanz_Caja, Fecha_Cobro, "
             "Confirmado_Pendiente, Moneda) VALUES ('CC', 77, '21', '3', 500, 900, CURDATE(), '1', 'G$')");
        // With 1000000 in CAJA CENTRAL, B's payment of 300000 leaves 700000.00, the balance
        // expected wherever an action moves no money there.
        fondo("1", "1000000");
    }

    // Every row of number 500, in key order: series, supplier, state, amount.
    static QString filas500()
    {
        // CONCAT_WS skips NULL values, so a row lacking one of these columns would show fewer
        // parts instead of making the whole text NULL.
        return columna("SELECT CONCAT_WS('/', Serie, Cod_Proveedor, CONCAT(Reg_Status, Confirmado_Pendiente), Valor) "
                       "FROM Movimientos WHERE Lanz = 500 ORDER BY Cod_Movimientos")
            .join(',');
    }
    static QString saldo(const char* caja)
    {
        return ledger::boxBalance(testsupport::db(), QString::fromLatin1(caja)).toSql(2);
    }

    // Clicks the list line of number `lanz` and supplier `proveedor`.
    static void cargarDe(Lanz_Gasto* f, qint64 lanz, const QString& proveedor)
    {
        f->Timer1->fireIfArmed();
        // Row 0 is the heading. Column 0 holds the number and column 4 the supplier code; when
        // both documents have the same supplier, the first matching line is clicked.
        for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
            if (f->MSHFlexGrid1->TextMatrix(r, 0) == QString::number(lanz) && f->MSHFlexGrid1->TextMatrix(r, 4) == proveedor) {
                f->MSHFlexGrid1->clickCell(r, 1);
                return;
            }
        // This records a failure but does not stop the caller, so a test that depends on the right
        // document being open should check it before pressing anything.
        ADD_FAILURE() << "no line of " << lanz << " for supplier " << proveedor.toStdString();
    }

    // ELIMINAR LANZAMIENTO of cash document `doc` as the box `caja` shows it.
    static void borrarEnCaja(const QString& caja, const QString& doc)
    {
        Ing_Egre_Caja* c = Ing_Egre_Caja::abrir();
        // A failed ASSERT leaves only this helper. The calling test goes on, and its own
        // expectations then fail as well.
        ASSERT_NE(c, nullptr);
        const int i = c->Combo1->findText(caja);
        ASSERT_GE(i, 0) << caja.toStdString();
        c->Combo1->setCurrentIndex(i);
        // In Qt, setting the index from code does not send activated, which is sent when a user
        // picks an entry, so it is emitted by hand to make the screen react.
        emit c->Combo1->activated(i);
        rt::FlexGrid* g = c->MSHFlexGrid1;
        // Stays at -1 when no line matches, which the assertion below turns into a failure. If
        // several lines match, the last one is taken.
        int fila = -1;
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 0) == doc) fila = r;
        ASSERT_GE(fila, 1) << "no movement " << doc.toStdString() << " in " << caja.toStdString();
        g->clickCell(fila, 5);
        ASSERT_TRUE(c->Command14->Visible());
        c->Command14->press();
    }
};

// Common start of the refusal; each case appends the verb of the action refused, and deleting a
// payment from the cash screen uses ELIMINAR too.
const QString kRepetido = QStringLiteral("EL NUMERO 500 ESTA REPETIDO EN LA BASE DE DATOS, NO SE PUEDE ");

// The first five act on A through the expense screen. The last two delete cash document 900
// through the cash screen, and the box chosen there decides which of its two movements is meant.
enum class Accion { Eliminar, Facturar, Cancelar, Confirmar, Pagar, BorrarPagoB, BorrarCobro };

struct Caso {
    const char* nombre;
    Base base;
    Accion accion;
    // The boxes the action shows, in order, each answered Yes (a question) or OK.
    QStringList cajas;
    QString filas;    // the rows of number 500 afterwards
    QString central;  // CAJA CENTRAL's balance afterwards
    QString chica;    // CAJA CHICA's balance afterwards
    // What another station does while the question is on screen.
    std::function<void()> entretanto = {};
};

// Each case builds its rows anew, queues the answers, performs one action and compares the boxes,
// the rows of number 500 and both balances. Comparing all the rows also catches a change to the
// document that was not meant.
TEST_F(Repetidos, EachActionNamesItsOwnDocumentsRows)
{
    const Base contado{};
    const Base aCredito{.aCredito = true};
    const Base posteado{.aCredito = true, .aEstado = "01"};
    const Base bEnCuenta{.aCredito = true, .aEstado = "01", .bCredito = true};
    const Base aPagado{.aEstado = "11", .aPagado = true};
    // B gets A's supplier code but keeps its own name, so number and code no longer identify one
    // document.
    const Base iguales{.bProveedor = "1"};
    const Base igualesCredito{.aCredito = true, .bProveedor = "1"};
    // B's expense and its payment when nothing has touched them. Most cases where the suppliers
    // differ end with this text unchanged.
    const QString b = "G/2/11/300000.00,C_G/2/11/300000.00";
    const QString bIgual = "G/1/11/300000.00,C_G/1/11/300000.00";
    // The states show what each action did to A: FATURAR and PAGAR take it from 10 to 01, CANCELAR
    // from 01 back to 10, CONFIRMAR from 01 to 11. Balances follow the money: PAGAR gives 700000 -
    // 100000 = 600000. Deleting B's payment while A is paid starts from 1000000 - 100000 - 300000
    // = 600000 and returns 300000, giving 900000, with B back at 10.
    const Caso casos[] = {
        {"ELIMINAR deletes A alone", contado, Accion::Eliminar, {"Esta seguro que desea ELIMINAR"}, b, "700000.00", "500.00"},
        {"FATURAR posts A alone", aCredito, Accion::Facturar, {"Esta seguro que desea FACTURAR"}, "G/1/01/100000.00," + b,
         "700000.00", "500.00"},
        {"CANCELAR of A ignores B's payables payment", bEnCuenta, Accion::Cancelar,
         {"Esta seguro que desea CANCELAR ESTE GASTO?"}, "G/1/10/100000.00,G/2/11/300000.00,PC/2/11/0.00", "700000.00",
         "500.00"},
        {"CONFIRMAR rewrites A alone", posteado, Accion::Confirmar, {"Esta seguro que desea CONFIRMAR"},
         "G/1/11/100000.00," + b, "700000.00", "500.00"},
        {"PAGAR pays A alone", contado, Accion::Pagar, {"Esta seguro que desea COBRAR"},
         "G/1/01/100000.00," + b + ",C_G/1/11/100000.00", "600000.00", "500.00"},
        {"deleting B's payment sets back B and keeps the collection", aPagado, Accion::BorrarPagoB,
         {"Esta seguro que desea ELIMINAR "}, "G/1/11/100000.00,C_G/1/11/100000.00,G/2/10/300000.00", "900000.00",
         "500.00"},
        {"deleting the collection keeps B's payment", contado, Accion::BorrarCobro, {"Esta seguro que desea ELIMINAR "},
         "G/1/10/100000.00," + b, "700000.00", "0.00"},
        // One number and one supplier: nothing tells the rows apart, nothing is written.
        {"ELIMINAR refused", iguales, Accion::Eliminar, {kRepetido + "ELIMINAR"}, "G/1/10/100000.00," + bIgual, "700000.00",
         "500.00"},
        {"FATURAR refused", igualesCredito, Accion::Facturar, {kRepetido + "FACTURAR"}, "G/1/10/100000.00," + bIgual,
         "700000.00", "500.00"},
        {"PAGAR refused", iguales, Accion::Pagar, {kRepetido + "PAGAR"}, "G/1/10/100000.00," + bIgual, "700000.00",
         "500.00"},
        {"deleting B's payment refused", iguales, Accion::BorrarPagoB, {kRepetido + "ELIMINAR"},
         "G/1/10/100000.00," + bIgual, "700000.00", "500.00"},
        // Repeated while the question was on screen: found again under lock.
        {"ELIMINAR refused inside the write", contado, Accion::Eliminar,
         {"Esta seguro que desea ELIMINAR", kRepetido + "ELIMINAR"}, "G/1/10/100000.00,G/1/11/300000.00,C_G/2/11/300000.00",
         "700000.00", "500.00",
         [] { exec("UPDATE Movimientos SET Cod_Proveedor = '1' WHERE Serie = 'G' AND Cod_Proveedor = '2'"); }},
        {"deleting B's payment refused inside the write", contado, Accion::BorrarPagoB,
         {"Esta seguro que desea ELIMINAR ", kRepetido + "ELIMINAR"}, "G/1/10/100000.00,G/1/11/300000.00,C_G/1/11/300000.00",
         "700000.00", "500.00", [] { exec("UPDATE Movimientos SET Cod_Proveedor = '1' WHERE Lanz = 500"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        testsupport::truncate({"Movimientos"});
        testsupport::resetProgram();
        sesion("ADMIN", "TODOS");
        Boxes::reset();
        // The rows are written before a screen is opened, so that its list already contains them.
        preparar(c.base);
        for (int i = 0; i < c.cajas.size(); ++i) {
            // Answers are queued before the action because the boxes come up during the button
            // press. A text starting with "Esta seguro" is a question and gets Yes; anything else
            // is a notice and gets OK.
            const bool pregunta = c.cajas[i].startsWith("Esta seguro");
            // The other station's change is tied to the question, so it lands after the screen's
            // first check and before the write. A check made only before asking would miss it.
            if (pregunta && c.entretanto)
                Boxes::expect(c.cajas[i], rt::vbYes, c.entretanto);
            else
                Boxes::expect(c.cajas[i], pregunta ? rt::vbYes : rt::vbOK);
        }
        if (c.accion == Accion::BorrarPagoB || c.accion == Accion::BorrarCobro) {
            // Both boxes list a document 900: CAJA CENTRAL has B's payment, CAJA CHICA the
            // customer's collection.
            borrarEnCaja(c.accion == Accion::BorrarPagoB ? "CAJA CENTRAL" : "CAJA CHICA", "900");
        } else {
            Lanz_Gasto* f = abrir();
            cargarDe(f, 500, "1");
            // Where both documents have supplier 1, only the name proves that the clicked line was
            // A's, since B is MADERAS DEL SUR.
            ASSERT_EQ(f->Text2->Text(), "FERRETERIA CENTRAL");
            switch (c.accion) {
            case Accion::Eliminar:
                f->Command4->press();
                break;
            case Accion::Facturar:
                f->Command8->press();
                break;
            case Accion::Cancelar:
                f->Command11->press();
                break;
            case Accion::Confirmar:
                // Command10 opens the document for changes; the question comes from the OK button,
                // Command21.
                f->Command10->press();
                f->Command21->press();
                break;
            case Accion::Pagar:
                f->Command2->press();
                elegirCaja(f, "CAJA CENTRAL");
                f->Command6->press();
                break;
            default:
                break;
            }
        }
        EXPECT_EQ(Boxes::pending(), 0);
        // Compares the full texts in order, so an extra box fails too. It also keeps the two
        // deletions apart: the cash screen's question ends in a space after ELIMINAR, the expense
        // screen's does not.
        EXPECT_EQ(Boxes::texts(), c.cajas);
        EXPECT_EQ(filas500(), c.filas);
        EXPECT_EQ(saldo("1"), c.central);
        EXPECT_EQ(saldo("3"), c.chica);
    }
}

TEST_F(Repetidos, TheListShowsEachDocumentOnItsOwnLine)
{
    // A different currency for B makes a mixed-up line visible: G$ is shown without decimals as
    // 100.000, U$D with two as 300,00.
    preparar({.bMoneda = "U$D", .bValor = "300"});
    Lanz_Gasto* f = abrir();
    rt::FlexGrid* g = f->MSHFlexGrid1;
    QStringList lineas;
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 0) == "500")
            lineas << g->TextMatrix(r, 5) + " " + g->TextMatrix(r, 7) + " " + g->TextMatrix(r, 8) + " " + g->TextMatrix(r, 9);
    EXPECT_EQ(lineas, QStringList({"FERRETERIA CENTRAL 100.000 G$ PENDIENTE", "MADERAS DEL SUR 300,00 U$D LANZADO"}));

    // B opens, with its own payment.
    cargarDe(f, 500, "2");
    EXPECT_EQ(f->Text12->Text(), "500");
    EXPECT_EQ(f->Text2->Text(), "MADERAS DEL SUR");
    EXPECT_EQ(f->Text6->Text(), "300,00");
    EXPECT_EQ(f->Combo2->Text(), "U$D");
    // The payment is found although it is in G$ and the expense in U$D, because number and
    // supplier match.
    EXPECT_TRUE(f->Frame9->Visible());
    EXPECT_EQ(f->Text17->Text(), "CAJA CENTRAL");
    // A opens as the pending document it is, without B's payment.
    f->Command3->press();
    cargarDe(f, 500, "1");
    EXPECT_EQ(f->Text2->Text(), "FERRETERIA CENTRAL");
    EXPECT_EQ(f->Text6->Text(), "100.000");
    // B's payment was on screen just before, so this also checks that loading A hides it again.
    EXPECT_FALSE(f->Frame9->Visible());
    EXPECT_TRUE(f->Command4->isEnabled());
}

// The payable a finished purchase order or fuel voucher wrote: ELIMINAR is refused while
// they name it.
TEST_F(Repetidos, ThePayableOfAnOrderOrVoucherStays)
{
    // A case lists the boxes expected for one document; queda tells whether its row is still there
    // after ELIMINAR.
    struct CasoOrigen {
        const char* nombre;
        qint64 lanz;
        const char* proveedor;
        QStringList cajas;
        bool queda;
        std::function<void()> entretanto = {};
    };
    const QString kOrden = "ESTE GASTO FUE GENERADO POR LA ORDEN DE COMPRA Nº ";
    const QString kVale = "ESTE GASTO FUE GENERADO POR EL VALE DE COMBUSTIBLE Nº 4";
    // An order holds a single number in Lanz_Gasto, so order 13 points at 602 only. Document 601
    // is tied to it just by its Produto, "ORDEN COMPRA Nº 13", and must be refused as well.
    // Document 605 is the reverse: its Produto names no order, and only the update made during the
    // question links it to order 14, so the refusal comes after the Yes.
    const CasoOrigen casos[] = {
        {"an order's only document", 600, "1", {kOrden + "12"}, true},
        {"an order's first project", 601, "1", {kOrden + "13"}, true},
        {"an order's last project", 602, "1", {kOrden + "13"}, true},
        {"a fuel voucher's document", 603, "2", {kVale}, true},
        {"a plain expense", 604, "1", {"Esta seguro que desea ELIMINAR"}, false},
        {"an order finished while asked", 605, "1", {"Esta seguro que desea ELIMINAR", kOrden + "14"}, true,
         [] { exec("UPDATE orden_compra SET Estado = '1', Lanz_Gasto = 605 WHERE Cod_Mov_Orden = 14"); }},
    };
    for (const CasoOrigen& c : casos) {
        SCOPED_TRACE(c.nombre);
        testsupport::truncate({"Movimientos", "orden_compra", "control_vale_combustibles"});
        testsupport::resetProgram();
        sesion("ADMIN", "TODOS");
        Boxes::reset();
        // Order 14 starts unfinished and without a document, so nothing prevents the question for
        // 605 from being asked.
        exec("INSERT INTO orden_compra (Cod_Mov_Orden, Cod_Provedor, Proveedor, Estado, Lanz_Gasto) VALUES "
             "(12, '1', 'FERRETERIA CENTRAL', '1', 600), (13, '1', 'FERRETERIA CENTRAL', '1', 602), "
             "(14, '1', 'FERRETERIA CENTRAL', '0', 0)");
        exec("INSERT INTO control_vale_combustibles (Cod_Vale, Cod_Surtidor, Surtidor, Estado, Lanz) VALUES "
             "(4, '2', 'MADERAS DEL SUR', '1', 603)");
        gasto("1", "FERRETERIA CENTRAL", "ORDEN", "50000", "G$", true, "10", 600, "ORDEN COMPRA Nº 12");
        gasto("1", "FERRETERIA CENTRAL", "ORDEN", "20000", "G$", true, "10", 601, "ORDEN COMPRA Nº 13");
        gasto("1", "FERRETERIA CENTRAL", "ORDEN", "30000", "G$", true, "10", 602, "ORDEN COMPRA Nº 13");
        gasto("2", "MADERAS DEL SUR", "VALE", "90000", "G$", true, "10", 603, "VALE COMBUSTIBLE Nº 4, PARA CAMION MB");
        gasto("1", "FERRETERIA CENTRAL", "PAPEL", "10000", "G$", false, "10", 604);
        gasto("1", "FERRETERIA CENTRAL", "ORDEN", "40000", "G$", true, "10", 605);
        for (const QString& t : c.cajas)
            if (t.startsWith("Esta seguro") && c.entretanto)
                Boxes::expect(t, rt::vbYes, c.entretanto);
            else
                Boxes::expect(t, t.startsWith("Esta seguro") ? rt::vbYes : rt::vbOK);
        Lanz_Gasto* f = abrir();
        cargarDe(f, c.lanz, c.proveedor);
        f->Command4->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(Boxes::texts(), c.cajas);
        EXPECT_EQ(filas(QStringLiteral("Lanz = %1").arg(c.lanz)), c.queda ? 1 : 0);
        // Six expenses are written for each case. Counting them all shows that a deletion removed
        // just the chosen one and a refusal removed none.
        EXPECT_EQ(filas("Serie = 'G'"), c.queda ? 6 : 5);
    }
}

}  // namespace
}  // namespace gastotest
