// The payment history and its detail, and the settlement receipts: IMPRIMIR from the marked
// items, the receipt of a saved settlement, and RE-IMPRIMIR from the detail.
#include "recibo_fixture.h"

using testsupport::Boxes;
using rt::Printer;

namespace {

// A payroll entry row with its date and texts.
void entrada(qint64 cod, int lanz, const QString& serie, const QString& credito, const QString& debito,
             const QString& tipo, const QString& desc, const QString& obs, const QString& fecha = "2024-03-01")
{
    // The Lanz_rh given here is the number a settlement line refers to, so it must match the Linea
    // that settles the entry. Lanz_Caja is left out, which keeps the entry apart from the
    // settlement rows.
    testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Cod_Funcionario, Funcionario, Lanz_rh, RH_Credito, RH_Debito, "
                      "Debito_Credito_rh, Cod_Asiento_rh, Asiento_rh, Obs, Confirmado_Pendiente, Cod_Tipo_Gasto, Tipo_Gasto) "
                      "VALUES (?, ?, ?, 'X', ?, ?, ?, ?, '10', ?, ?, '1', '53', 'SUELDO BASE')",
                      {serie, fecha, cod, lanz, credito, debito, tipo, desc, obs});
}

// One saved settlement: a line per item (amount on the side opposite the item) and the cash row.
struct Linea {
    int lanzRh;
    // Plain digits without a sign; the side it is stored on tells whether it pays a credit or
    // recovers a debit.
    QString valor;
    // True when the settled item is itself a debit, such as an advance.
    bool debito = false;
};
// Lines and cash row share lanzCaja, the settlement's number. An item {1, "500000"} is stored as
// RH_Debito and Valor_Pago 500000; {2, "300000", true} is stored as RH_Credito 300000 with
// Valor_Pago 0.
void liquidacion(qint64 cod, int lanzCaja, const QString& fecha, const QList<Linea>& lineas, const QString& pagado)
{
    for (const Linea& l : lineas)
        testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Funcionario, Lanz_rh, Lanz_Caja, RH_Credito, "
                          "RH_Debito, Valor_Pago, Debito_Credito_rh, Confirmado_Pendiente, Cod_Cuenta, Cuenta) "
                          "VALUES ('RH_L', ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', '1', 'CAJA CENTRAL')",
                          {fecha, fecha, cod, l.lanzRh, lanzCaja, l.debito ? l.valor : "0", l.debito ? "0" : l.valor,
                           l.debito ? "0" : l.valor, l.debito ? "1" : "0"});
    // The cash row takes pagado as given and does not check it against the lines, so the caller
    // must pass the net: 500000 less 300000 recovered is 200000.
    testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Funcionario, Lanz_Caja, Cuenta_Salida, Obs, "
                      "Asiento_rh, Produto, Confirmado_Pendiente, Cod_Cuenta, Cuenta) VALUES ('RH_LC', ?, ?, ?, ?, ?, "
                      "'LIQUIDACION DE SUELDO', 'LIQUIDACION DE SUELDO', 'LIQUIDACION DE SUELDO', '1', '1', 'CAJA CENTRAL')",
                      {fecha, fecha, cod, lanzCaja, pagado});
}

// Reads the first cols cells of row r, hidden columns included. Unlike hr::fila, which searches
// for a text and returns its row number, this returns the texts themselves.
QStringList fila(rt::FlexGrid* g, int r, int cols)
{
    QStringList out;
    for (int c = 0; c < cols; ++c) out << g->TextMatrix(r, c);
    return out;
}

// Gives every test the same account: entry 1 is paid in two settlements and keeps 600.000 open,
// while entries 2 and 3 are closed by one settlement each. The expected totals and balances below
// depend on these amounts.
class Payments : public hr::ReciboTest {
protected:
    void SetUp() override
    {
        ReciboTest::SetUp();
        ana = empleadoConCi("ANA");
        entrada(ana, 1, "RH", "1500000", "0", "0", "SUELDO", "SUELDO MARZO");
        entrada(ana, 2, "RH_A", "0", "300000", "1", "ANTECIPO", "ADELANTO");
        entrada(ana, 3, "RH", "800000", "0", "0", "COMISION", "PROYECTO 12");
        // Exists so that the May 2014 settlement below has an entry to settle.
        entrada(ana, 9, "RH", "100000", "0", "0", "SUELDO", "MAYO 2014", "2014-05-01");
        // Two settlements: the salary in two parts, the advance paid back, the commission.
        liquidacion(ana, 10, "2024-03-10", {{1, "500000"}, {2, "300000", true}}, "200000");
        liquidacion(ana, 11, "2024-04-10", {{1, "400000"}, {3, "800000"}}, "1200000");
        // Before June 2014: never listed.
        liquidacion(ana, 5, "2014-05-20", {{9, "100000"}}, "100000");
        // Another employee's settlement.
        const qint64 beto = hr::empleado({.nombre = "BETO"});
        // Dated inside the listed period, so a history that failed to filter by employee would
        // show a third settlement.
        entrada(beto, 20, "RH", "50000", "0", "0", "SUELDO", "OTRO");
        liquidacion(beto, 12, "2024-04-11", {{20, "50000"}}, "50000");
    }
    // Opens the detail of history line `r`.
    static void detalle(RRHH* f, int r)
    {
        // The click just arms Timer4, and the detail loads when that fires. The history must
        // already be open; row 0 is the title, so r starts at 1. A failed ASSERT leaves this
        // helper but not the calling test.
        f->MSHFlexGrid4->clickCell(r, 1);
        ASSERT_TRUE(f->Timer4->fireIfArmed());
    }
    qint64 ana = 0;
};

TEST_F(Payments, HistoryIsTheSettlementsSinceJune2014WithTheirTotals)
{
    RRHH* f = hr::elegir(ana);
    f->Command24->click();
    rt::FlexGrid* g = f->MSHFlexGrid4;
    EXPECT_TRUE(f->Frame16->isVisibleTo(f));
    // The title and two settlements: number 5 falls before the date limit and number 12 belongs to
    // BETO.
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(fila(g, 0, 5), (QStringList{"LANZ", "FECHA", "ASIENTO", "OBSERVACION", "TOTAL MES"}));
    // TOTAL MES counts RH_Debito of the settlement lines: the advance paid back carries none.
    EXPECT_EQ(fila(g, 1, 5),
              (QStringList{"10", "10/03/2024", "LIQUIDACION DE SUELDO", "LIQUIDACION DE SUELDO", "500.000"}));
    EXPECT_EQ(fila(g, 2, 5),
              (QStringList{"11", "10/04/2024", "LIQUIDACION DE SUELDO", "LIQUIDACION DE SUELDO", "1.200.000"}));
    // Sum of the TOTAL MES column, 500.000 + 1.200.000. Adding the cash rows instead would give
    // 1.400.000.
    EXPECT_EQ(f->Text31->text(), "1.700.000");

    // The title row opens nothing.
    g->clickCell(0, 1);
    // False means the click did not arm the timer, so no detail can load later.
    EXPECT_FALSE(f->Timer4->fireIfArmed());
    EXPECT_FALSE(f->Frame18->isVisibleTo(f));

    f->Command25->click();
    EXPECT_FALSE(f->Frame16->isVisibleTo(f));
}

TEST_F(Payments, DetailSubtractsEarlierSettlementsFromTheBalance)
{
    RRHH* f = hr::elegir(ana);
    f->Command24->click();
    detalle(f, 2);
    rt::FlexGrid* d = f->MSHFlexGrid5;
    EXPECT_TRUE(f->Frame18->isVisibleTo(f));
    // The history stays locked while a detail is open, so another settlement can be chosen after
    // Command28 closes this one.
    EXPECT_FALSE(f->MSHFlexGrid4->isEnabled());
    EXPECT_EQ(f->Label65->Caption(), "11");
    EXPECT_EQ(f->Label64->Caption(), "1.200.000");
    ASSERT_EQ(d->Rows(), 3);
    EXPECT_EQ(fila(d, 0, 7), (QStringList{"FECHA", "DESCRIPCION", "OBSERVACION", "CREDITO", "DEBITO", "PAGO", "SALDO"}));
    // 1.500.000 owed, 500.000 paid by the first settlement, 400.000 by this one: 600.000 stay.
    EXPECT_EQ(fila(d, 1, 9),
              (QStringList{"01/03/2024", "SUELDO", "SUELDO MARZO", "1.500.000", "", "400.000", "600.000", "0", "1"}));
    EXPECT_EQ(fila(d, 2, 7), (QStringList{"01/03/2024", "COMISION", "PROYECTO 12", "800.000", "", "800.000", "0"}));
    // Column 7 carries data but has no width, which is why the nine-cell read above sees more than
    // the user does.
    EXPECT_EQ(d->ColWidth(7), 0);

    // Back, and the first settlement: its balance counts only what was paid before it.
    f->Command28->click();
    EXPECT_TRUE(f->MSHFlexGrid4->isEnabled());
    EXPECT_FALSE(f->Frame18->isVisibleTo(f));
    detalle(f, 1);
    ASSERT_EQ(d->Rows(), 3);
    // The net of the cash row: 500.000 of salary less the 300.000 advance.
    EXPECT_EQ(f->Label64->Caption(), "200.000");
    EXPECT_EQ(fila(d, 1, 7), (QStringList{"01/03/2024", "SUELDO", "SUELDO MARZO", "1.500.000", "", "500.000", "1.000.000"}));
    // An advance paid back shows a negative PAGO.
    EXPECT_EQ(fila(d, 2, 7), (QStringList{"01/03/2024", "ANTECIPO", "ADELANTO", "", "300.000", "-300.000", "0"}));

    // A settlement whose cash row is gone shows no stale amount.
    f->Command28->click();
    // Deleted after the history was loaded, so row 2 can still be clicked. The label last showed
    // 200.000, and a 0 proves it was reset.
    testsupport::exec("DELETE FROM Movimientos WHERE Serie = 'RH_LC' AND Lanz_Caja = 11");
    detalle(f, 2);
    EXPECT_EQ(f->Label64->Caption(), "0");
}

TEST_F(Payments, EmployeeWithoutSettlementsHasAnEmptyHistory)
{
    const qint64 caro = hr::empleado({.nombre = "CARO"});
    RRHH* f = hr::elegir(caro);
    f->Command24->click();
    // An empty history keeps one blank row under the title, and clicking that row must not arm the
    // timer either.
    EXPECT_EQ(f->MSHFlexGrid4->Rows(), 2);
    EXPECT_EQ(fila(f->MSHFlexGrid4, 1, 5), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(f->Text31->text(), "0");
    f->MSHFlexGrid4->clickCell(1, 0);
    EXPECT_FALSE(f->Timer4->fireIfArmed());
}

TEST_F(Payments, ReprintPrintsTheDetailAndEndsAtTheSignature)
{
    RRHH* f = hr::elegir(ana);
    f->Command24->click();
    detalle(f, 2);
    // The answer has to be queued before the click that raises the question.
    Boxes::expect("Desea Re-Imprimir la LIQUIDACION?", rt::vbNo);
    f->Command26->click();
    EXPECT_EQ(Printer::recorder().count(), 0);

    Boxes::expect("Desea Re-Imprimir la LIQUIDACION?", rt::vbYes);
    f->Command26->click();
    ASSERT_EQ(Printer::recorder().count(), 1);
    const rt::PrintedDocument& doc = Printer::recorder().last();
    EXPECT_EQ(Printer::recorder().dialogsShown(), 0);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList lines = doc.pages[0].lines();
    // The blank DEBITO cell prints nothing, so the line has six parts under seven headings.
    EXPECT_TRUE(lines.contains("01/03/2024 | SUELDO | SUELDO MARZO | 1.500.000 | 400.000 | 600.000")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("FECHA | DESCRIPCION | OBSERVACION | CREDITO | DEBITO | PAGO | SALDO"));
    EXPECT_TRUE(lines.contains("TOTAL G$: 1.200.000"));
    EXPECT_TRUE(lines.contains("Recibi de: QOR TELECOMUNUCIACIONES S.A., en la Fecha: ___/___/20____"));
    EXPECT_TRUE(lines.contains("La suma de G$: 1.200.000"));
    EXPECT_TRUE(lines.contains("Son en Guaranies: UN MILLON DOSCIENTOS MIL.- ")) << lines.join("\n").toStdString();
    const QStringList t = doc.texts();
    EXPECT_EQ(t.last(), "Firma del Empleado");
    // The filter matches part of a text, so this rejects the month's credit line whatever its
    // amount.
    EXPECT_EQ(t.filter("Total acreditado").size(), 0);
    EXPECT_FALSE(t.contains("Aclaración"));
    EXPECT_FALSE(t.contains("Cedula"));
    // The reprint has its own layout: IMPRIMIR's receipt puts this total at column 140 and
    // balances at 175.
    EXPECT_EQ(doc.find("TOTAL G$: 1.200.000")->column, 159);
    EXPECT_EQ(doc.find("600.000")->column, 176);
    EXPECT_EQ(doc.find("Firma del Empleado")->column, 150);
    EXPECT_EQ(doc.find(QString(36, '_'))->column, 140);
    EXPECT_EQ(doc.find(QString(240, '-'))->column, 15);
    EXPECT_EQ(doc.find("DETALLES DE LA LIQUIDACION: ")->fontSize, 8);
    // The reprint keeps the printer's own face.
    EXPECT_EQ(doc.find("SUELDO MARZO")->fontName, "Arial");
}

TEST_F(Payments, SavedSettlementPrintsFromItsStoredLines)
{
    // No employee is picked: the settlement number alone must be enough to find the lines and the
    // person.
    RRHH* f = hr::abrir();
    Boxes::expect("Desea Imprimir la LIQUIDACION?", rt::vbYes);
    EXPECT_TRUE(f->imprimirLiquidacion(11));
    ASSERT_EQ(Printer::recorder().count(), 1);
    QStringList lines = Printer::recorder().last().pages[0].lines();
    // What each item still owed before this settlement, what it paid and what stays.
    EXPECT_TRUE(lines.contains("01/03/2024 | SUELDO | SUELDO MARZO | 1.000.000 | 0 | 400.000 | 600.000"))
        << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("01/03/2024 | COMISION | PROYECTO 12 | 800.000 | 0 | 800.000 | 0"));
    EXPECT_TRUE(lines.contains("NOMBRE O ENTIDAD: ANA | USUARIO:  ADMIN"));
    EXPECT_TRUE(lines.contains("CI OU RUC: 4567890 | SUCURSAL:  QUELMA"));
    EXPECT_TRUE(lines.contains("TOTAL G$: 1.200.000"));
    // Adds the open credits before this settlement, 1.000.000 + 800.000, not the amounts paid.
    EXPECT_TRUE(lines.contains("Total acreditado en el mes 1.800.000G$."));

    Boxes::expect("Desea Imprimir la LIQUIDACION?", rt::vbYes);
    EXPECT_TRUE(f->imprimirLiquidacion(10));
    lines = Printer::recorder().last().pages[0].lines();
    EXPECT_TRUE(lines.contains("01/03/2024 | ANTECIPO | ADELANTO | 0 | 300.000 | -300.000 | 0")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("La suma de G$: 200.000"));

    // An unknown number raises this box in place of the print question, returns false and leaves
    // the count at the two receipts above.
    Boxes::expect("LIQUIDACION NO ENCONTRADA", rt::vbOK);
    EXPECT_FALSE(f->imprimirLiquidacion(99));
    EXPECT_EQ(Printer::recorder().count(), 2);
}

}  // namespace
