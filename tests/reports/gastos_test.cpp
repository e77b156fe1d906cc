// The expense report and its FOBRIX twin: the payments of the period per type and cost
// centre with the grand total, the movements behind a type line, and a figure checked
// against a plain per-movement computation over a generated ledger.
#include "ReportsFixture.h"

#include "reports/Reporte_Gastos.h"
#include "reports/Reporte_Gastos_con_Fobrix.h"
#include "app/Menu_Principal.h"

#include <QRandomGenerator>
#include <map>

namespace reportes {
namespace {

using Gastos = Fixture;

// The period used by nearly every test below. pago() called without a date gives 05/03/2024, which
// lies inside it.
const QDate kDesde(2024, 3, 1);
const QDate kHasta(2024, 3, 31);

// Sets columns of the ledger row written last.
void ultimo(const QString& set, const QVariantList& binds)
{
    // The highest Cod_Movimientos stands for the row written last. MySQL refuses an UPDATE whose
    // subquery reads the table being updated, so the MAX is wrapped in a derived table, which is
    // worked out first.
    testsupport::exec("UPDATE Movimientos SET " + set +
                          " WHERE Cod_Movimientos = (SELECT m FROM (SELECT MAX(Cod_Movimientos) m FROM Movimientos) x)",
                      binds);
}

void abrirLinea(reports::ExpenseScreen* f, int row)
{
    // The click records the row and arms the timer, and firing it by hand opens the list without
    // waiting for the event loop. The result of fireIfArmed() is ignored, so the helper also
    // serves for rows that open nothing.
    f->MSFlexGrid1->clickCell(row, 1);
    f->Timer1->fireIfArmed();
}

// Two centres with movements (100 and 50), one between them and one after them without any.
void dosCentros()
{
    tipo(1, "LUZ", 1, "ADMINISTRACION");
    tipo(2, "AGUA", 1, "ADMINISTRACION");
    tipo(3, "CEMENTO", 5, "OBRAS");
    tipo(4, "NAFTA", 2, "VEHICULOS");
    tipo(5, "PEAJE", 9, "ZONA FRANCA");
    mov(pago("1", "60"));
    mov(pago("2", "40"));
    mov(pago("4", "50"));
    // This payment and the next one miss the period by a single day on each side, which leaves
    // OBRAS and ZONA FRANCA with types but no movement that counts.
    Mov fuera = pago("3", "7", QDate(2024, 4, 1));  // after HASTA
    mov(fuera);
    fuera = pago("5", "9", QDate(2024, 2, 29));  // before DESDE
    mov(fuera);
}

TEST_F(Gastos, EveryCentreCountsInTheTotalAndEmptyCentresLeaveNoLine)
{
    dosCentros();
    Reporte_Gastos* f = abrir<Reporte_Gastos>(kDesde, kHasta);
    f->Command1->press();
    // Each centre gives a heading, its type lines and a subtotal in the last column. Types are
    // sorted by description, not by code: AGUA has code 2 and comes before LUZ with code 1.
    EXPECT_EQ(filas(f->MSFlexGrid1), QStringList({"ADMINISTRACION|||", "|AGUA|40|", "|LUZ|60|", "|||100",
                                                  "VEHICULOS|||", "|NAFTA|50|", "|||50"}));
    // The centre that sorts last counts like every other.
    EXPECT_EQ(f->Text1->Text(), "150");
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(0, 0), "CENTRO DE COSTO");
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(0, 3), "TOTAL");
    // The first heading has to take over the blank row of a fresh grid, not follow it.
    EXPECT_FALSE(f->MSFlexGrid1->TextMatrix(1, 0).isEmpty());
    // CellFontBold reads the current cell, so the row and the column are set first.
    f->MSFlexGrid1->setRow(1);
    f->MSFlexGrid1->setCol(0);
    EXPECT_FALSE(f->MSFlexGrid1->CellFontBold());
    EXPECT_TRUE(f->Command2->isEnabled());
}

// Nothing is found in two ways: first with no expense types at all, then with types whose payments
// all lie outside January 2023. A finished run without results leaves one row and "0", which
// differs from a screen that has not calculated, with its blank second row and empty total.
TEST_F(Gastos, AnEmptyPeriodOrNoExpenseTypeLeavesTheTitleRowAndZero)
{
    Reporte_Gastos* f = abrir<Reporte_Gastos>(kDesde, kHasta);
    f->Command1->press();
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 1);
    EXPECT_EQ(f->Text1->Text(), "0");
    dosCentros();
    fecha(f->MaskEdBox1, "01/01/2023");
    fecha(f->MaskEdBox2, "31/01/2023");
    f->Command1->press();
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 1);
    EXPECT_EQ(f->Text1->Text(), "0");
}

// A centre is left out for having no payments, never for its sum. Here -80 and 30 give a subtotal
// of -50, a single payment of 0 still gives VEHICULOS its three lines, and the grand total is -50
// + 0 = -50.
TEST_F(Gastos, ACentreThatNetsToZeroOrLessKeepsItsLinesAndItsSubtotal)
{
    tipo(1, "DEVOLUCION", 1, "ADMINISTRACION");
    tipo(2, "LUZ", 1, "ADMINISTRACION");
    tipo(3, "NAFTA", 2, "VEHICULOS");
    mov(pago("1", "-80"));
    mov(pago("2", "30"));
    mov(pago("3", "0"));
    Reporte_Gastos* f = abrir<Reporte_Gastos>(kDesde, kHasta);
    f->Command1->press();
    EXPECT_EQ(filas(f->MSFlexGrid1), QStringList({"ADMINISTRACION|||", "|DEVOLUCION|-80|", "|LUZ|30|", "|||-50",
                                                  "VEHICULOS|||", "|NAFTA|0|", "|||0"}));
    EXPECT_EQ(f->Text1->Text(), "-50");
}

TEST_F(Gastos, FlagBranchSeriesAndPeriodBounds)
{
    // Each amount below is a different power of two, so a total tells exactly which payments were
    // counted. A new case should take the next free power.
    tipo(1, "LUZ", 1, "ADMINISTRACION");
    Mov m = pago("1", "1", kDesde);  // the first day counts
    mov(m);
    m = pago("1", "2", kHasta);  // the last day counts
    m.sucursal = "CENTRO";
    mov(m);
    m = pago("1", "4");
    m.serie = "PC";
    mov(m);
    m = pago("1", "8");
    m.serie = "RH_L";
    m.fobrix = "1";  // salary settlements are never FOBRIX payments
    mov(m);
    m = pago("1", "16");
    m.serie = "C_C_C";
    mov(m);
    m = pago("1", "32");
    m.fobrix = "1";
    mov(m);
    m = pago("1", "64");
    m.serie = "PC";
    m.fobrix = "1";
    m.sucursal = "CENTRO";
    mov(m);
    m = pago("1", "128");
    m.serie = "G";  // an expense document, not a payment
    mov(m);
    m = pago("1", "256");
    m.confirmado = "0";  // payments count whatever their state
    mov(m);
    m = pago("1", "512", QDate(2024, 4, 1));
    mov(m);

    struct Case {
        bool fobrix;
        const char* sucursal;
        const char* total;
    };
    // TODAS is 1 + 2 + 4 + 8 + 16 + 256 = 287, of which CENTRO has the 2 and QUELMA the other 285.
    // With FOBRIX it is 32 + 64 = 96, and CENTRO has the 64. The 128 (series G) and the 512 (after
    // HASTA) are in none of them.
    for (const Case& c : {Case{false, "TODAS", "287"}, Case{false, "CENTRO", "2"}, Case{false, "QUELMA", "285"},
                          Case{true, "TODAS", "96"}, Case{true, "CENTRO", "64"}}) {
        SCOPED_TRACE(std::string(c.fobrix ? "FOBRIX " : "") + c.sucursal);
        // Both branches of the conditional need one common type; with the first cast to the shared
        // base, the second converts by itself.
        reports::ExpenseScreen* f = c.fobrix ? static_cast<reports::ExpenseScreen*>(abrir<Reporte_Gastos_con_Fobrix>(kDesde, kHasta))
                                             : abrir<Reporte_Gastos>(kDesde, kHasta);
        sucursal(f, QString::fromLatin1(c.sucursal));
        f->Command1->press();
        EXPECT_EQ(f->Text1->Text(), c.total);
        // Row 1 is the centre's heading, so the single type is in row 2 and its figure equals the
        // grand total.
        EXPECT_EQ(f->MSFlexGrid1->TextMatrix(2, 2), c.total);
        // The movements behind the line add up to it.
        abrirLinea(f, 2);
        EXPECT_EQ(f->Label41->Caption(), QString::fromLatin1(c.total) + " GS");
        f->Command9->press();
        f->Command3->press();
    }
}

// A payment's own rate wins. Without one, the latest rate other than 0 dated on or before Fecha
// applies, and a payment older than every rate takes the first one.
TEST_F(Gastos, DollarPaymentsTakeTheirOwnRateElseTheRateOfTheirDate)
{
    cambio(QDate(2024, 3, 10), "7000");
    cambio(QDate(2024, 3, 20), "7300");
    cambio(QDate(2024, 3, 20), "7350");  // two rows of a day: the one recorded last
    cambio(QDate(2024, 3, 25), "0");     // no rate
    tipo(1, "LUZ", 1, "ADMINISTRACION");
    Mov m = pago("1", "10", QDate(2024, 3, 22));
    m.moneda = "U$D";
    mov(m);  // 73.500
    m = pago("1", "1", QDate(2024, 3, 26));
    m.moneda = "U$D";
    mov(m);  // 7.350: the 0 is no rate
    m = pago("1", "2", QDate(2024, 3, 5));
    m.moneda = "U$D";
    mov(m);  // before every rate: the first one, 14.000
    m = pago("1", "3", QDate(2024, 3, 22));
    m.moneda = "U$D";
    m.cambio = "6500";
    mov(m);  // its own rate: 19.500
    // The rate follows Fecha (21/03: 7.350), not Fecha_Cobro (15/03: 7.000).
    m = pago("1", "1.5", QDate(2024, 3, 21));
    m.moneda = "U$D";
    m.fechaCobro = QDate(2024, 3, 15);
    mov(m);  // 11.025
    Reporte_Gastos* f = abrir<Reporte_Gastos>(kDesde, kHasta);
    f->Command1->press();
    // 73.500 + 7.350 + 14.000 + 19.500 + 11.025 = 125.375. Using Fecha_Cobro for the last payment
    // would give 10.500 in place of 11.025.
    EXPECT_EQ(f->Text1->Text(), "125.375");
    abrirLinea(f, 2);
    EXPECT_EQ(f->Label41->Caption(), "125.375 GS");
    QStringList valores;
    // Column 3 holds the amounts already converted to guaraníes, so they can be compared with the
    // summary directly.
    for (int r = 1; r < f->MSHFlexGrid3->Rows(); ++r) valores << f->MSHFlexGrid3->TextMatrix(r, 3);
    // By Fecha: 05/03 (14.000), 21/03 (11.025), 22/03 (73.500, 19.500), 26/03 (7.350).
    EXPECT_EQ(valores, QStringList({"14.000", "11.025", "73.500", "19.500", "7.350"}));
}

TEST_F(Gastos, NoRateAtAllRefusesTheRun)
{
    tipo(1, "LUZ", 1, "ADMINISTRACION");
    Mov m = pago("1", "10");
    m.moneda = "U$D";
    mov(m);
    Reporte_Gastos* f = abrir<Reporte_Gastos>(kDesde, kHasta);
    Boxes::expect("NO HAY COTIZACION REGISTRADA");
    f->Command1->press();
    // A refused run leaves the screen as it was on opening: the blank row, an empty total and no
    // printing. An empty period ends differently, with one row and "0".
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(1, 1), "");
    // The grid has to be on view even when the run stops early.
    EXPECT_TRUE(f->MSFlexGrid1->isVisible());
    EXPECT_EQ(f->Text1->Text(), "");
    EXPECT_FALSE(f->Command2->isEnabled());
}

TEST_F(Gastos, TheListBehindALine)
{
    tipo(1, "LUZ", 1, "ADMINISTRACION");
    tipo(2, "AGUA", 1, "ADMINISTRACION");
    Mov m = pago("1", "150000");
    // Valor and Valor_Pago differ on purpose: with the full 400.000 the caption would read 405.000
    // GS, not 155.000 GS.
    m.valor = "400000";  // a partial payment: the list shows what was paid
    m.proveedor = "ANDE";
    m.funcionario = "PEDRO";
    m.cliente = "CLIENTE X";
    m.obs = "FACTURA 1";
    m.lanz = 77;
    mov(m);
    m = pago("1", "2000", QDate(2024, 3, 2));
    m.funcionario = "PEDRO";
    m.cliente = "CLIENTE X";
    mov(m);
    m = pago("1", "3000", QDate(2024, 3, 3));
    m.cliente = "CLIENTE X";
    mov(m);
    // A payment of another type in the same centre, which must stay out of LUZ's list and its sum.
    mov(pago("2", "10"));
    Reporte_Gastos* f = abrir<Reporte_Gastos>(kDesde, kHasta);
    f->Command1->press();
    const int luz = fila(f->MSFlexGrid1, 1, "LUZ");
    // Row 0 holds the titles, so only a result above it can be a type line worth clicking.
    ASSERT_GT(luz, 0);
    abrirLinea(f, luz);
    EXPECT_EQ(f->Fila_Seleccionada, luz);
    EXPECT_TRUE(f->Frame5->isVisibleTo(f));
    EXPECT_EQ(f->Frame5->Top(), 480);
    EXPECT_EQ(f->Frame5->Left(), 120);
    EXPECT_EQ(f->Label39->Caption(), "LUZ");
    EXPECT_EQ(f->Label41->Caption(), "155.000 GS");
    rt::FlexGrid* g = f->MSHFlexGrid3;
    // The title row and the three payments of LUZ.
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->TextMatrix(0, 0), "LANZ");
    EXPECT_EQ(g->TextMatrix(0, 2), "DESTINATARIO");
    EXPECT_EQ(g->TextMatrix(0, 8), "OBSERVACION");
    // Ordered by Fecha with every branch: 02/03 (an employee and a customer), 03/03 (a
    // customer only), 05/03 (a supplier too).
    EXPECT_EQ(g->TextMatrix(1, 1), "02/03/2024");
    // DESTINATARIO takes the supplier if there is one, else the employee, else the customer. This
    // row has PEDRO and CLIENTE X and shows PEDRO, the next has just the customer, and the last
    // has all three and shows ANDE.
    EXPECT_EQ(g->TextMatrix(1, 2), "PEDRO");
    EXPECT_EQ(g->TextMatrix(1, 3), "2.000");
    EXPECT_EQ(g->TextMatrix(2, 2), "CLIENTE X");
    EXPECT_EQ(g->TextMatrix(3, 0), "77");
    EXPECT_EQ(g->TextMatrix(3, 1), "05/03/2024");
    EXPECT_EQ(g->TextMatrix(3, 2), "ANDE");
    EXPECT_EQ(g->TextMatrix(3, 3), "150.000");
    EXPECT_EQ(g->TextMatrix(3, 8), "FACTURA 1");
    EXPECT_EQ(g->ColWidth(2), 4500);
    EXPECT_EQ(g->ColWidth(8), 4000);
    // A width of 0 hides the column while its cells stay in the grid.
    EXPECT_EQ(g->ColWidth(5), 0);
    // The summary keeps the clicked row selected.
    EXPECT_EQ(f->MSFlexGrid1->Row(), luz);
    f->Command9->press();
    EXPECT_FALSE(f->Frame5->isVisibleTo(f));
}

TEST_F(Gastos, HeadingsAndSubtotalsOpenNothing)
{
    dosCentros();
    Reporte_Gastos* f = abrir<Reporte_Gastos>(kDesde, kHasta);
    f->Command1->press();
    // In the seven lines of dosCentros(), 1 and 5 are headings and 4 and 7 are subtotals; rows 2,
    // 3 and 6 are the types that would open a list.
    for (int row : {1, 4, 5, 7}) {
        abrirLinea(f, row);
        EXPECT_FALSE(f->Frame5->isVisibleTo(f)) << row;
        // The caption is filled when a list opens, so it must still be empty here.
        EXPECT_EQ(f->Label39->Caption(), "") << row;
    }
    // A click on the header row arms nothing.
    f->MSFlexGrid1->clickCell(0, 1);
    EXPECT_EQ(f->Timer1->Interval(), 0);
}

TEST_F(Gastos, TwoTypesOfOneDescriptionInOneCentreEachOpenTheirOwn)
{
    tipo(1, "VARIOS", 1, "ADMINISTRACION");
    tipo(2, "VARIOS", 1, "ADMINISTRACION");
    tipo(3, "VARIOS", 2, "VENTAS");
    mov(pago("1", "100"));
    mov(pago("2", "20"));
    mov(pago("3", "3"));
    Reporte_Gastos* f = abrir<Reporte_Gastos>(kDesde, kHasta);
    f->Command1->press();
    EXPECT_EQ(filas(f->MSFlexGrid1), QStringList({"ADMINISTRACION|||", "|VARIOS|100|", "|VARIOS|20|", "|||120",
                                                  "VENTAS|||", "|VARIOS|3|", "|||3"}));
    // Rows 2, 3 and 6 all read VARIOS. A list found by description would mix types 1 and 2 and
    // show 120, so each line has to lead back to its own type code.
    for (int row : {2, 3, 6}) {
        abrirLinea(f, row);
        EXPECT_EQ(f->Label41->Caption(), f->MSFlexGrid1->TextMatrix(row, 2) + " GS") << row;
        EXPECT_EQ(f->MSHFlexGrid3->Rows(), 2) << row;
        f->Command9->press();
    }
}

TEST_F(Gastos, TheListFollowsTheLastCalculationAndAnEmptyListShowsNothingOld)
{
    tipo(1, "LUZ", 1, "ADMINISTRACION");
    tipo(2, "AGUA", 1, "ADMINISTRACION");
    mov(pago("1", "100"));
    Mov m = pago("1", "5");
    m.sucursal = "CENTRO";
    mov(m);
    mov(pago("2", "40"));
    Reporte_Gastos* f = abrir<Reporte_Gastos>(kDesde, kHasta);
    // With QUELMA the line counts 100 and leaves out the 5 paid in CENTRO.
    sucursal(f, "QUELMA");
    f->Command1->press();
    // The criteria change after CALCULAR: the list still shows what the line counted.
    sucursal(f, "TODAS");
    fecha(f->MaskEdBox1, "01/01/2020");
    const int luz = fila(f->MSFlexGrid1, 1, "LUZ");
    abrirLinea(f, luz);
    // If the list read the fields as they stand now, TODAS from 01/01/2020, it would show 105 GS
    // and one row more.
    EXPECT_EQ(f->Label41->Caption(), "100 GS");
    EXPECT_EQ(f->MSHFlexGrid3->Rows(), 2);
    f->Command9->press();
    // The movements of AGUA disappear after CALCULAR: its list opens empty, not with LUZ's.
    testsupport::exec("DELETE FROM Movimientos WHERE Cod_Tipo_Gasto = '2'");
    // The criteria are kept from the calculation, but the movements are read again when the line
    // is opened. LUZ's list was filled just before, so anything left over from it would show here.
    abrirLinea(f, fila(f->MSFlexGrid1, 1, "AGUA"));
    EXPECT_EQ(f->Label39->Caption(), "AGUA");
    EXPECT_EQ(f->Label41->Caption(), "0 GS");
    // An empty list still has its title row and one blank row.
    EXPECT_EQ(f->MSHFlexGrid3->Rows(), 2);
    EXPECT_EQ(f->MSHFlexGrid3->TextMatrix(1, 0), "");
    EXPECT_EQ(f->MSHFlexGrid3->TextMatrix(0, 0), "LANZ");
}

TEST_F(Gastos, TheListOfABranchIsInTheOrderTheRowsWereWritten)
{
    tipo(1, "LUZ", 1, "ADMINISTRACION");
    Mov m = pago("1", "1", QDate(2024, 3, 20));
    m.lanz = 1;
    mov(m);
    // The stamps run in the order of writing, against the order of Fecha: by Fecha the second
    // payment (05/03) comes first, by writing the first one (20/03) does. The two sort orders can
    // then be told apart by which lanz is in row 1.
    ultimo("Fecha_Generado = '2024-03-01 10:00:00'", {});
    m = pago("1", "2", QDate(2024, 3, 5));
    m.lanz = 2;
    mov(m);
    ultimo("Fecha_Generado = '2024-03-21 10:00:00'", {});
    Reporte_Gastos* f = abrir<Reporte_Gastos>(kDesde, kHasta);
    f->Command1->press();
    abrirLinea(f, 2);
    EXPECT_EQ(f->MSHFlexGrid3->TextMatrix(1, 0), "2");
    f->Command9->press();
    sucursal(f, "QUELMA");
    // Choosing a branch does not touch an existing result; the list changes its order only after a
    // new calculation.
    f->Command1->press();
    abrirLinea(f, 2);
    EXPECT_EQ(f->MSHFlexGrid3->TextMatrix(1, 0), "1");
}

TEST_F(Gastos, FiguresEqualAPlainPerMovementComputation)
{
    // A generated ledger: 12 types over 4 centres, 600 payments in two currencies with and
    // without their own rate, of both flags, several series and branches, in and out of
    // the period.
    for (int t = 1; t <= 12; ++t) tipo(t, QStringLiteral("TIPO %1").arg(t, 2, 10, QLatin1Char('0')), (t - 1) / 3 + 1,
                                       QStringLiteral("CENTRO %1").arg((t - 1) / 3 + 1));
    std::vector<std::pair<QDate, Decimal>> rates;
    // A rate every third day from 01/02 to 29/03, rising by 30 each time. They are stored in date
    // order, which rateOn relies on.
    for (int d = 0; d < 60; d += 3) {
        const QDate day = QDate(2024, 2, 1).addDays(d);
        const Decimal r = Decimal(7000 + d * 10) + dec("0.25");
        cambio(day, r.toSql());
        rates.push_back({day, r});
    }
    // Starts with the first rate, so a day before all of them still gets one, then keeps the last
    // rate dated on or before the day. For 05/02 that is the rate of 04/02, 7030.25.
    auto rateOn = [&](const QDate& day) {
        Decimal r = rates.front().second;
        for (const auto& [d, v] : rates)
            if (d <= day) r = v;
        return r;
    };
    // The fixed seed gives the same ledger in every run, so a failure can be repeated.
    QRandomGenerator rnd(20240301);
    const char* series[] = {"C_G", "PC", "RH_L", "C_C_C", "G", "CC"};
    std::map<int, Decimal> expected;  // per type, REPORTE DE GASTOS, branch QUELMA
    Decimal total;
    for (int i = 0; i < 600; ++i) {
        Mov m = pago(QString::number(rnd.bounded(1, 13)), QString());
        const int cents = int(rnd.bounded(1, 2000000));
        m.valorPago = Decimal::fromRaw(qint64(cents) * 100).toSql();
        m.serie = QString::fromLatin1(series[rnd.bounded(6)]);
        // Fecha (01/02 to 10/04) chooses the rate and Fecha_Cobro (20/02 to 09/04) decides whether
        // the payment is in the period. They are drawn independently, so confusing the two would
        // change the totals.
        m.fecha = QDate(2024, 2, 1).addDays(rnd.bounded(70));
        m.fechaCobro = QDate(2024, 2, 20).addDays(rnd.bounded(50));
        m.moneda = rnd.bounded(3) == 0 ? "U$D" : "G$";
        if (m.moneda == "U$D" && rnd.bounded(2) == 0) m.cambio = QString::number(6800 + rnd.bounded(400));
        m.fobrix = rnd.bounded(4) == 0 ? "1" : "0";
        m.sucursal = rnd.bounded(3) == 0 ? "CENTRO" : "QUELMA";
        mov(m);
        const bool payment = m.serie != "G" && m.serie != "CC";
        // RH_L and C_C_C belong to this report even when their flag is 1; for C_G and PC the flag
        // decides.
        const bool nonFobrix = m.fobrix == "0" || m.serie == "RH_L" || m.serie == "C_C_C";
        if (!payment || !nonFobrix || m.sucursal != "QUELMA" || m.fechaCobro < kDesde || m.fechaCobro > kHasta) continue;
        Decimal amount = *Decimal::fromSql(m.valorPago);
        // Each movement in the whole guaraníes it moved (a guaraní amount with cents too).
        if (m.moneda == "U$D") amount = amount * (m.cambio != "0" ? *Decimal::fromSql(m.cambio) : rateOn(m.fecha));
        // Rounding comes before adding, because the order matters: two payments of 0.40 count as 0
        // + 0 = 0, while rounding their sum of 0.80 would give 1.
        amount = amount.round(0);
        expected[m.codTipo.toInt()] += amount;
        total += amount;
    }
    Reporte_Gastos* f = abrir<Reporte_Gastos>(kDesde, kHasta);
    sucursal(f, "QUELMA");
    f->Command1->press();
    EXPECT_EQ(f->Text1->Text(), rt::Format(total, "#,##0"));
    int lines = 0;
    for (const auto& [t, amount] : expected) {
        // The map holds just the types with a counted payment, and each of those must have its
        // line in the grid.
        const int row = fila(f->MSFlexGrid1, 1, QStringLiteral("TIPO %1").arg(t, 2, 10, QLatin1Char('0')));
        ASSERT_GT(row, 0) << t;
        EXPECT_EQ(f->MSFlexGrid1->TextMatrix(row, 2), rt::Format(amount, "#,##0")) << t;
        abrirLinea(f, row);
        EXPECT_EQ(f->Label41->Caption(), rt::Format(amount, "#,##0") + " GS") << t;
        f->Command9->press();
        ++lines;
    }
    // Keeps the loop from passing with little or nothing compared: at least 9 of the 12 types must
    // have had a line.
    EXPECT_GT(lines, 8);
}

TEST_F(Gastos, OpenedFromTheMenuWithTheScopeTodosOnly)
{
    Menu_Principal* m = Menu_Principal::get();
    m->menu_reporte_Gastos->trigger();
    ASSERT_TRUE(Reporte_Gastos::isLoaded());
    Reporte_Gastos* f = Reporte_Gastos::peek();
    EXPECT_EQ(f->windowTitle(), "MARVO - REPORTE DE GASTOS");
    EXPECT_EQ(f->objectName(), "Reporte_Gastos");
    EXPECT_FALSE(f->Frame4->isVisibleTo(f));
    EXPECT_EQ(f->MSFlexGrid1->Cols(), 4);
    EXPECT_EQ(f->Command4->Caption(), "IMPRIMIR DETALLES");
    // This button waits for the dates, not for a calculation: the printout tests press it as soon
    // as both are entered.
    EXPECT_FALSE(f->Command4->isEnabled());
    EXPECT_EQ(f->Text1->Text(), "");
    EXPECT_EQ(f->Label3->Caption(), "TOTAL");
    EXPECT_FALSE(f->Frame5->isVisibleTo(f));
    EXPECT_EQ(f->Frame5->Caption(), " DETALHE DE GASTOS ");
    m->menu_reporte_Gastos_Fobrix->trigger();
    ASSERT_TRUE(Reporte_Gastos_con_Fobrix::isLoaded());
    EXPECT_EQ(Reporte_Gastos_con_Fobrix::peek()->windowTitle(), "MARVO - REPORTE DE GASTOS CON FOBRIX");
    // Both screens are still loaded from the menu, so isLoaded() could not show a refusal without
    // this reset. The connection is opened again after it and before the session without the scope
    // is set up.
    testsupport::resetProgram();
    Comandos_Consultas::Abrir_MYCONEX();
    sesion(false);
    Boxes::expect("NO TIENES PERMISO");
    Reporte_Gastos::Mostrar();
    EXPECT_FALSE(Reporte_Gastos::isLoaded());
    Boxes::expect("NO TIENES PERMISO");
    Reporte_Gastos_con_Fobrix::Mostrar();
    EXPECT_FALSE(Reporte_Gastos_con_Fobrix::isLoaded());
}

}  // namespace
}  // namespace reportes
