// Salary settlement: the selection mode, the payment panel (box, balance, rate, cheques)
// and the "RH_L" / "RH_LC" rows written under one cash document.
#include "pago_fixture.h"

#include <array>
#include <vector>

using testsupport::Boxes;

namespace {

// Drives the salary settlement screen through its widgets, then reads the Movimientos rows to see
// what was written. The usual path is: items are stored, hr::elegir opens the employee's account,
// pago::liquidar brings up the payment panel, a box is chosen, and ok confirms. Message boxes are
// queued with Boxes::expect before the click that raises them, and a callback given there runs
// while the question is open, standing in for another station. The tests share the fixture's
// employee code, cod, which names the account they settle.
class Settlement : public ::testing::Test {
protected:
    void SetUp() override
    {
        hr::preparar();
        pago::datos();
        cod = hr::empleado({.nombre = "ANA"});
    }
    void TearDown() override
    {
        // A message still pending here was expected but never appeared, so a refusal that stopped
        // being raised fails the test even where nothing else would show it.
        EXPECT_EQ(Boxes::pending(), 0);
        // AFailingRowLeavesNothing drops its trigger itself, but if it stopped early the trigger
        // would stay and make every later RH_LC insert fail. IF EXISTS lets the other tests pass
        // through here.
        testsupport::exec("DROP TRIGGER IF EXISTS falla_rrhh");
        testsupport::resetProgram();
    }
    // Types an amount into column 6, VALOR. The cell is clicked first so that the text belongs to
    // that row, and Return goes through the key handler to commit it.
    static void valor(RRHH* f, int row, const QString& typed)
    {
        f->MSHFlexGrid2->clickCell(row, 6);
        f->Text30->setText(typed);
        int k = rt::vbKeyReturn;
        f->Text30_KeyPress(k);
    }
    // The Yes is queued before the click because Command8 asks its question during the click.
    static void ok(RRHH* f)
    {
        Boxes::expect("Esta seguro que desea LIQUIDAR", rt::vbYes);
        f->Command8->click();
    }
    qint64 cod = 0;
};

// Items of 1.000 and 500 tell the two cancels apart. With item 2 unmarked the net is 1.000;
// Command11 leaves it so, while Command13 and the reload bring back 1.500.
TEST_F(Settlement, SelectionModeAndBothCancels)
{
    hr::movimiento(cod, 1, "RH", "1000", "0");
    hr::movimiento(cod, 2, "RH", "500", "0");
    RRHH* f = hr::elegir(cod);
    rt::FlexGrid* g = f->MSHFlexGrid2;
    // Command14 opens the payment panel, so it stays hidden until Command4 turns the selection
    // mode on.
    EXPECT_FALSE(f->Command14->isVisibleTo(f));
    f->Command4->click();
    EXPECT_TRUE(g->isEnabled());
    EXPECT_FALSE(f->Command4->isVisibleTo(f));
    EXPECT_FALSE(f->Command30->isVisibleTo(f));
    EXPECT_TRUE(f->Command13->isVisibleTo(f));
    EXPECT_TRUE(f->Command14->isVisibleTo(f));
    EXPECT_TRUE(f->Command9->isVisibleTo(f));

    // Column 5 holds the mark and column 8 the item number, by which hr::fila finds the row
    // whatever the grid's order. Clicking a marked cell clears it: 1.500 less 500 leaves 1.000.
    g->clickCell(hr::fila(g, "2", 8), 5);
    EXPECT_EQ(f->Label33->Caption(), "1.000");
    f->Command14->click();
    EXPECT_TRUE(f->Frame10->isVisible());
    EXPECT_FALSE(f->Frame4->isVisible());
    EXPECT_EQ(f->Label28->Caption(), "1.000");
    // The payment panel's CANCELAR keeps the selection.
    f->Command11->click();
    EXPECT_FALSE(f->Frame10->isVisible());
    EXPECT_TRUE(f->Frame4->isVisible());
    EXPECT_EQ(g->TextMatrix(hr::fila(g, "2", 8), 5), "");
    EXPECT_EQ(f->Label33->Caption(), "1.000");
    // The account's CANCELAR reloads it.
    f->Command13->click();
    // The grid takes clicks only in selection mode, so leaving the mode has to disable it again.
    EXPECT_FALSE(g->isEnabled());
    EXPECT_TRUE(f->Command4->isVisibleTo(f));
    EXPECT_FALSE(f->Command9->isVisibleTo(f));
    // The reload hangs on Timer3 and not on the click itself, so the test fires the timer by hand.
    // Without it the grid would still show item 2 unmarked.
    ASSERT_TRUE(f->Timer3->fireIfArmed());
    EXPECT_EQ(g->TextMatrix(hr::fila(g, "2", 8), 5), "X");
    EXPECT_EQ(f->Label33->Caption(), "1.500");
}

// The amount is chosen to show the rounding of the rate: 1.460.000 divided by 7.300 is exactly
// 200,00, while the stored 7300.4 would give 199,99.
TEST_F(Settlement, RateAndDollarAmount)
{
    hr::movimiento(cod, 1, "RH", "1460000", "0");
    RRHH* f = hr::elegir(cod);
    // No rate: the dollar amount stays empty.
    pago::liquidar(f);
    EXPECT_EQ(f->Label28->Caption(), "1.460.000");
    EXPECT_TRUE(f->Label29->Caption().isEmpty());
    EXPECT_TRUE(f->Label30->Caption().isEmpty());
    // The panel is closed and opened again for each rate, because the rate is read when Command14
    // opens it.
    f->Command11->click();
    // A rate of 0 is no rate either.
    testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES ('2024-01-01', 0)");
    f->Command14->click();
    EXPECT_TRUE(f->Label30->Caption().isEmpty());
    f->Command11->click();
    // The latest rate, rounded as shown, divides the amount.
    testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES ('2024-01-05', 7400), ('2024-01-03', 7300.4)");
    f->Command14->click();
    // Latest means the last one stored, not the greatest Fecha: 7300.4 is dated 2024-01-03 but was
    // inserted after the 7400 of 2024-01-05, and it is the one shown.
    EXPECT_EQ(f->Label29->Caption(), "7.300");
    EXPECT_EQ(f->Label30->Caption(), "200,00");
}

// Goes through the refusals on one open screen: negative net, nothing marked, no box, a box short
// of money, and the answer No. Nothing may be written before the last step, which pays 1.000 from
// a box holding exactly that.
TEST_F(Settlement, RefusalsWriteNothing)
{
    pago::fondos(pago::kCentral, "1000");
    hr::movimiento(cod, 1, "RH", "1000", "0");
    hr::movimiento(cod, 2, "RH_A", "0", "1200", "1", "ANTECIPO");
    RRHH* f = hr::elegir(cod);
    rt::FlexGrid* g = f->MSHFlexGrid2;
    // A credit of 1.000 less an advance of 1.200.
    EXPECT_EQ(f->Label33->Caption(), "-200");

    // A negative net.
    pago::liquidar(f);
    pago::elegir(f->Combo2, "CAJA CENTRAL");
    Boxes::expect("NO PUEDES PAGAR SALDO NEGATIVO");
    f->Command8->click();
    // The panel is closed so that the marks can be changed in the grid.
    f->Command11->click();

    // Nothing marked, with or without a box.
    g->clickCell(1, 5);
    g->clickCell(2, 5);
    // An empty selection nets 0 just as a credit and an equal advance do. The second is settled in
    // NetZeroWithMarksAndTheFirstCashDocument, so the refusal has to look at the marks and not at
    // the amount.
    EXPECT_EQ(f->Label33->Caption(), "0");
    f->Command14->click();
    // The box is chosen again on every opening.
    EXPECT_TRUE(f->Combo2->Text().isEmpty());
    EXPECT_TRUE(f->Label45->Caption().isEmpty());
    // Missing marks are reported ahead of a missing box, and the same message comes again once a
    // box is chosen.
    Boxes::expect("POR FAVOR SELECCIONE ALGUN VALOR");
    f->Command8->click();
    pago::elegir(f->Combo2, "CAJA CENTRAL");
    EXPECT_EQ(f->Label45->Caption(), "1.000");
    Boxes::expect("POR FAVOR SELECCIONE ALGUN VALOR");
    f->Command8->click();
    f->Command11->click();

    // A box is required.
    g->clickCell(1, 5);
    // Only item 1 is marked again, so from here on the amount to pay is 1.000 and no longer the
    // negative net of both.
    f->Command14->click();
    Boxes::expect("POR FAVOR SELECCIONE EL CAJA");
    f->Command8->click();

    // The balance plus one.
    pago::elegir(f->Combo2, "CAJA CHICA");
    EXPECT_EQ(f->Label45->Caption(), "0");
    Boxes::expect("EL CAJA NO TIENE FONDO");
    f->Command8->click();
    // CAJA CHICA now holds 999 against 1.000 to pay, one short. The row arrives after the box was
    // chosen and its 0 shown, so the 999 checked below proves that Command8 reads the balance
    // again.
    testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Entrada) VALUES ('TR_C', ?, 999)", {pago::kChica});
    Boxes::expect("EL CAJA NO TIENE FONDO");
    f->Command8->click();
    EXPECT_EQ(f->Label45->Caption(), "999");
    // CAJA CENTRAL holds enough, so the checks pass and the question is reached. Answering No
    // leaves the panel open and writes nothing.
    Boxes::expect("Esta seguro que desea LIQUIDAR", rt::vbNo);
    pago::elegir(f->Combo2, "CAJA CENTRAL");
    f->Command8->click();
    EXPECT_TRUE(f->Frame10->isVisible());
    EXPECT_EQ(pago::cuenta("Serie IN ('RH_L', 'RH_LC')"), 0);

    // The balance exactly.
    ok(f);
    EXPECT_EQ(pago::filas("Serie, Cuenta_Salida, Cod_Cuenta, Cuenta", "Serie = 'RH_LC'"),
              (QStringList{"RH_LC|1000.00|1|CAJA CENTRAL"}));
    // A balance equal to the amount is enough: 1.000 in and 1.000 out leave the box at zero.
    EXPECT_EQ(ledger::boxBalance(testsupport::db(), "1"), rt::Decimal());
}

// Settles a commission, a salary and an advance together: 300.000 + 2.000.000 - 400.000 =
// 1.900.000. Each item gets an RH_L row with its amount on the opposite side, which closes it, and
// a single RH_LC row takes the net out of the box. All four rows share one Lanz_Caja.
TEST_F(Settlement, ThreeItemsOneCashDocument)
{
    pago::fondos(pago::kCentral, "5000000");
    // The highest cash number in use is 70 and sits on a row of another series; the settlement
    // still has to continue from it and take 71.
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz_Caja) VALUES ('L_PC', 70)");
    // This item carries a client, a project and expense details so that the test can see them
    // copied to its RH_L row.
    testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Cod_Funcionario, Lanz_rh, RH_Credito, Debito_Credito_rh, "
                      "Asiento_rh, Obs, Confirmado_Pendiente, Cod_Asiento_rh, Cod_Central_Costo, Central_Costo, "
                      "Cod_Tipo_Gasto, Tipo_Gasto, Cod_Cliente, Cliente, Cod_proyecto, Proyecto) VALUES "
                      "('RH', '2024-03-05', ?, 5, 300000, '0', 'COMISION VENTA', 'VENTA COCINA', '1', '12', '8', "
                      "'VENTAS', '54', 'COMISIONES', '77', 'CLIENTE SA', '1203', 'COCINA LOPEZ')",
                      {cod});
    // A salary of the monthly run leaves the kind unset.
    testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Cod_Funcionario, Lanz_rh, RH_Credito, Asiento_rh, Obs, "
                      "Confirmado_Pendiente, Cod_Asiento_rh, Cod_Tipo_Gasto, Tipo_Gasto) VALUES "
                      "('RH', '2024-03-01', ?, 6, 2000000, 'SUELDO BASE', 'SUELDO MES DE MARZO', '1', '10', '53', 'SUELDO BASE')",
                      {cod});
    hr::movimiento(cod, 7, "RH_A", "0", "400000", "1", "ANTECIPO");
    RRHH* f = hr::elegir(cod);
    EXPECT_EQ(f->Label33->Caption(), "1.900.000");
    pago::liquidar(f);
    pago::elegir(f->Combo2, "CAJA CENTRAL");
    // A cash box pays without a cheque, so the cheque panel stays hidden.
    EXPECT_FALSE(f->Frame100->isVisibleTo(f->Frame10));
    ok(f);

    // The item rows keep the items' own dates, not today's. Items without a client take the
    // employee's name with client code 0. Valor_Pago holds what is paid to the employee, so the
    // advance, which is written as a credit of 400000.00, has 0.00 there.
    EXPECT_EQ(pago::filas("Serie, Lanz_rh, Lanz_Caja, Fecha, Venc, RH_Credito, RH_Debito, Debito_Credito_rh, Valor_Pago, "
                          "Cod_Cliente, Cliente, Cod_proyecto, Proyecto, Produto, Obs, Cod_Asiento_rh, Asiento_rh, "
                          "Cod_Tipo_Gasto, Cod_Cuenta, Cuenta, Confirmado_Pendiente, Moneda, Funcionario",
                          "Serie = 'RH_L'"),
              (QStringList{
                  "RH_L|5|71|2024-03-05|2024-03-05|0.00|300000.00|0|300000.00|77|CLIENTE SA|1203|COCINA LOPEZ|"
                  "COMISION VENTA|VENTA COCINA|12|COMISION VENTA|54|1|CAJA CENTRAL|1|G$|ANA",
                  "RH_L|6|71|2024-03-01|2024-03-01|0.00|2000000.00|0|2000000.00|0|ANA|0||SUELDO BASE|SUELDO MES DE MARZO|"
                  "10|SUELDO BASE|53|1|CAJA CENTRAL|1|G$|ANA",
                  "RH_L|7|71|2024-03-01|2024-03-01|400000.00|0.00|1|0.00|0|ANA|0||ANTECIPO|OBS|0|ANTECIPO|0|1|"
                  "CAJA CENTRAL|1|G$|ANA",
              }));
    // Unlike the item rows, the cash row is dated today in Venc, Fecha and Fecha_Cobro. Its
    // Lanz_rh is 0 because it belongs to no single item.
    EXPECT_EQ(pago::filas("Serie, Lanz_Caja, Lanz_rh, Cuenta_Salida, Produto, Obs, Asiento_rh, Confirmado_Pendiente, "
                          "Pago_Cheque, Venc = CURDATE(), Fecha = CURDATE(), Fecha_Cobro = CURDATE(), Cliente, Usuario, "
                          "Sucursal",
                          "Serie = 'RH_LC'"),
              (QStringList{"RH_LC|71|0|1900000.00|LIQUIDACION DE SUELDO|LIQUIDACION DE SUELDO|LIQUIDACION DE SUELDO|1|0|"
                           "1|1|1|ANA|ADMIN|QUELMA"}));
    // The three RH_L rows and the RH_LC row; the original items are not renumbered into the cash
    // document.
    EXPECT_EQ(pago::cuenta(QString("Cod_Funcionario = '%1' AND Lanz_Caja = 71").arg(cod)), 4);
    // The account has nothing open; the screen starts afresh.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM (SELECT Lanz_rh FROM Movimientos WHERE Cod_Funcionario = ? "
                                  "AND Serie IN ('RH', 'RH_L', 'RH_A') GROUP BY Lanz_rh "
                                  "HAVING SUM(RH_Credito - RH_Debito) <> 0) t",
                                  {cod})
                  .toInt(),
              0);
    // A completed payment replaces the screen with a new instance. From here f is the replaced
    // one, so only its address is compared.
    RRHH* fresco = RRHH::peek();
    ASSERT_NE(fresco, nullptr);
    EXPECT_NE(fresco, f);
}

// A credit of 300 and an advance of 300 cancel out, yet both are marked and must be closed. The
// RH_LC row is written even though no money moves, and as no row has a cash number yet, the
// document gets number 1.
TEST_F(Settlement, NetZeroWithMarksAndTheFirstCashDocument)
{
    hr::movimiento(cod, 1, "RH", "300", "0");
    hr::movimiento(cod, 2, "RH_A", "0", "300", "1", "ANTECIPO");
    RRHH* f = hr::elegir(cod);
    EXPECT_EQ(f->Label33->Caption(), "0");
    pago::liquidar(f);
    pago::elegir(f->Combo2, "CAJA CHICA");  // an empty box pays 0
    ok(f);
    EXPECT_EQ(pago::filas("Serie, Lanz_Caja, Cuenta_Salida", "Serie IN ('RH_L', 'RH_LC')"),
              (QStringList{"RH_L|1|0.00", "RH_L|1|0.00", "RH_LC|1|0.00"}));
}

// Pays part of each item: 1.000 of 1.500 and 100 of 300 give a net of 900. What stays open is 500
// and 200, so the account then shows 300.
TEST_F(Settlement, LoweredValorLeavesTheRestOpen)
{
    pago::fondos(pago::kCentral, "5000");
    hr::movimiento(cod, 1, "RH", "1500", "0");
    hr::movimiento(cod, 2, "RH_A", "0", "300", "1", "ANTECIPO");
    RRHH* f = hr::elegir(cod);
    pago::liquidar(f);
    // The panel is closed to edit the amounts; the selection mode that pago::liquidar turned on is
    // still active, so Command14 can reopen it directly.
    f->Command11->click();
    valor(f, hr::fila(f->MSHFlexGrid2, "1", 8), "1.000");
    valor(f, hr::fila(f->MSHFlexGrid2, "2", 8), "100");
    EXPECT_EQ(f->Label33->Caption(), "900");
    f->Command14->click();
    pago::elegir(f->Combo2, "CAJA CENTRAL");
    ok(f);
    // The lines carry the typed amounts and not the open ones, with the advance on the credit
    // side.
    EXPECT_EQ(pago::filas("Serie, Lanz_rh, RH_Credito, RH_Debito", "Serie IN ('RH_L', 'RH_LC')"),
              (QStringList{"RH_L|1|0.00|1000.00", "RH_L|2|100.00|0.00", "RH_LC|0|0.00|0.00"}));
    EXPECT_EQ(pago::filas("Cuenta_Salida", "Serie = 'RH_LC'"), (QStringList{"900.00"}));

    // The account is opened again in a new session, so the figures below come from the stored rows
    // and not from what the old screen remembered.
    testsupport::resetProgram();
    usuarios::iniciarSesion("ADMIN", "ADMIN", testsupport::scalar("SELECT Cod_Usuario FROM Usuarios").toLongLong(),
                            "TODOS", "0");
    f = hr::elegir(cod);
    rt::FlexGrid* g = f->MSHFlexGrid2;
    // Columns 3 and 4 show the open credit and debit: 1.500 - 1.000 = 500 and 300 - 100 = 200.
    EXPECT_EQ(g->TextMatrix(hr::fila(g, "1", 8), 3), "500");
    EXPECT_EQ(g->TextMatrix(hr::fila(g, "2", 8), 4), "200");
    EXPECT_EQ(f->Label33->Caption(), "300");
}

// A bank box needs a book, a cheque number and a real date before the question is asked. The steps
// supply them one at a time and check the refusal for each one still missing.
TEST_F(Settlement, ChequeBookOffersItsFreeNumbersAndThePaymentIsPending)
{
    pago::fondos(pago::kBanco, "10000000");
    // Used cheques refer to the book by this code, not by its printed number A-100, so the code is
    // kept for the rows inserted below.
    const qint64 book = pago::chequera("A-100", 1001, 1010);
    pago::chequera("B-200", 1, 5);
    // Cheques 1001 and 1003 of this book and account are used; 1002 only in another account.
    testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cod_Chequera, N_cheque) VALUES "
                      "('L_PC', ?, ?, '1001'), ('C_G', ?, ?, '1003'), ('C_G', 99, ?, '1002')",
                      {pago::kBanco, book, pago::kBanco, book, book});
    hr::movimiento(cod, 1, "RH", "750000", "0");
    RRHH* f = hr::elegir(cod);
    pago::liquidar(f);
    pago::elegir(f->Combo2, "BANCO ITAU G$");
    EXPECT_TRUE(f->Frame100->isVisibleTo(f->Frame10));
    EXPECT_FALSE(f->MaskEdBox100->isVisibleTo(f->Frame10));
    EXPECT_EQ(pago::items(f->Combo100), (QStringList{"B-200", "A-100"}));  // newest first
    EXPECT_EQ(f->Label45->Caption(), "10.000.000");

    // First no book is chosen, then a book without a cheque number; both raise the same message.
    Boxes::expect("SELECCIONE LOS CHEQUES");
    f->Command8->click();
    pago::elegir(f->Combo100, "A-100");
    EXPECT_TRUE(f->MaskEdBox100->isVisibleTo(f->Frame10));
    EXPECT_EQ(f->Text200->text(), QString::number(book));
    // The range includes its last number, so 1010 is offered.
    EXPECT_EQ(pago::items(f->Combo101),
              (QStringList{"1002", "1004", "1005", "1006", "1007", "1008", "1009", "1010"}));
    Boxes::expect("SELECCIONE LOS CHEQUES");
    f->Command8->click();
    pago::elegir(f->Combo101, "1004");

    // The cheque date must be a real date.
    for (const char* fecha : {"", "31/02/2024", "29/02/2023"}) {
        // 29/02/2023 is well formed, but 2023 is not a leap year. Each date is refused before the
        // question, which is why no Yes is queued here.
        f->MaskEdBox100->setText(fecha);
        Boxes::expect("FECHA INCORRETA");
        f->Command8->click();
    }
    f->MaskEdBox100->setText("15/04/2024");
    // Another station writes cheque 1004 after the list was read.
    Boxes::expect("Esta seguro que desea LIQUIDAR", rt::vbYes, [&] {
        // Runs while the question is open, when the checks made before it have already passed.
        // Only a check made after the Yes can find 1004 taken.
        testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cod_Chequera, N_cheque) VALUES ('L_PC', ?, ?, '1004')",
                          {pago::kBanco, book});
    });
    Boxes::expect("EL CHEQUE SELECCIONADO YA FUE UTILIZADO");
    f->Command8->click();
    // The refusal comes after the Yes, and still no row of the settlement may remain.
    EXPECT_EQ(pago::cuenta("Serie IN ('RH_L', 'RH_LC')"), 0);

    // Choosing the book again reads its used numbers again, so 1004 is now missing from the list.
    pago::elegir(f->Combo100, "A-100");
    EXPECT_EQ(pago::items(f->Combo101).first(), "1002");
    EXPECT_FALSE(pago::items(f->Combo101).contains("1004"));
    pago::elegir(f->Combo101, "1005");
    f->MaskEdBox100->setText("15/04/2024");
    ok(f);
    // Venc takes the cheque's date, and Confirmado_Pendiente is 0 while the cheque is pending. The
    // item's own RH_L row is confirmed at once and names no cheque.
    EXPECT_EQ(pago::filas("Serie, Confirmado_Pendiente, Pago_Cheque, Cod_Chequera, N_chequera, N_cheque, Venc, "
                          "Cuenta_Salida, Cod_Cuenta, Cuenta",
                          "Serie = 'RH_LC'"),
              (QStringList{QString("RH_LC|0|1|%1|A-100|1005|2024-04-15|750000.00|3|BANCO ITAU G$").arg(book)}));
    EXPECT_EQ(pago::filas("Confirmado_Pendiente, Pago_Cheque, N_cheque", "Serie = 'RH_L'"), (QStringList{"1|0|"}));
}

// A book and a date are already filled in when the payment moves from the bank to a cash box. None
// of it may reach the row: no cheque number, book 0, confirmed, and Venc today instead of
// 15/04/2024.
TEST_F(Settlement, ACashBoxHidesTheChequePanelAgain)
{
    pago::chequera("A-100", 1001, 1010);
    hr::movimiento(cod, 1, "RH", "100", "0");
    pago::fondos(pago::kCentral, "100");
    RRHH* f = hr::elegir(cod);
    pago::liquidar(f);
    pago::elegir(f->Combo2, "BANCO ITAU G$");
    pago::elegir(f->Combo100, "A-100");
    f->MaskEdBox100->setText("15/04/2024");
    pago::elegir(f->Combo2, "CAJA CENTRAL");
    EXPECT_FALSE(f->Frame100->isVisibleTo(f->Frame10));
    EXPECT_FALSE(f->MaskEdBox100->isVisibleTo(f->Frame10));
    ok(f);
    EXPECT_EQ(pago::filas("Confirmado_Pendiente, Pago_Cheque, N_cheque, Cod_Chequera, Venc = CURDATE()", "Serie = 'RH_LC'"),
              (QStringList{"1|0||0|1"}));
}

TEST_F(Settlement, AFailingRowLeavesNothing)
{
    pago::fondos(pago::kCentral, "5000");
    hr::movimiento(cod, 1, "RH", "1000", "0");
    hr::movimiento(cod, 2, "RH", "500", "0");
    // Only the RH_LC row is rejected, so the RH_L rows by themselves would be accepted. Finding
    // none of them afterwards shows that a settlement is written whole or not at all.
    testsupport::exec("CREATE TRIGGER falla_rrhh BEFORE INSERT ON Movimientos FOR EACH ROW "
                      "IF NEW.Serie = 'RH_LC' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco lleno'; END IF");
    RRHH* f = hr::elegir(cod);
    pago::liquidar(f);
    pago::elegir(f->Combo2, "CAJA CENTRAL");
    Boxes::expect("Esta seguro que desea LIQUIDAR", rt::vbYes);
    Boxes::expect("");  // the failure is reported
    f->Command8->click();
    EXPECT_EQ(pago::cuenta("Serie IN ('RH_L', 'RH_LC')"), 0);
    EXPECT_TRUE(f->Frame10->isVisible());
    // The screen is replaced only after a payment that went through, so after a failure the same
    // instance is still there with its selection.
    EXPECT_EQ(RRHH::peek(), f);
    // The screen stays usable: the same settlement goes through.
    testsupport::exec("DROP TRIGGER falla_rrhh");
    ok(f);
    // The retry gets number 1: the number taken by the failed attempt was undone together with its
    // rows.
    EXPECT_EQ(pago::filas("Serie, Lanz_Caja", "Serie IN ('RH_L', 'RH_LC')"),
              (QStringList{"RH_L|1", "RH_L|1", "RH_LC|1"}));
}

// The balance is checked on both sides of the question. At first 1.000 covers 1.000 and the
// question appears; the callback then lowers the box to 999, and the check after the Yes refuses.
TEST_F(Settlement, TheBoxBalanceIsReadAgainWhenPaying)
{
    pago::fondos(pago::kCentral, "1000");
    hr::movimiento(cod, 1, "RH", "1000", "0");
    RRHH* f = hr::elegir(cod);
    pago::liquidar(f);
    pago::elegir(f->Combo2, "CAJA CENTRAL");
    EXPECT_EQ(f->Label45->Caption(), "1.000");
    // Another station takes one guaraní out of the box between the question and the write.
    Boxes::expect("Esta seguro que desea LIQUIDAR", rt::vbYes, [] {
        testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Salida) VALUES ('C_G', ?, 1)", {pago::kCentral});
    });
    Boxes::expect("EL CAJA NO TIENE FONDO");
    f->Command8->click();
    EXPECT_EQ(pago::cuenta("Serie IN ('RH_L', 'RH_LC')"), 0);
    // The label is brought up to the balance that caused the refusal, so the user sees why.
    EXPECT_EQ(f->Label45->Caption(), "999");
    EXPECT_TRUE(f->Frame10->isVisible());
}

// The 400 goes on the same item number, so only 600 of the marked 1.000 is still open. The payment
// is refused as a whole and not cut down to the 600.
TEST_F(Settlement, AnItemSettledMeanwhileIsNotPaidTwice)
{
    pago::fondos(pago::kCentral, "5000");
    hr::movimiento(cod, 1, "RH", "1000", "0");
    RRHH* f = hr::elegir(cod);
    pago::liquidar(f);
    pago::elegir(f->Combo2, "CAJA CENTRAL");
    // Another station settles 400 of the item while this one is open.
    Boxes::expect("Esta seguro que desea LIQUIDAR", rt::vbYes, [&] { hr::movimiento(cod, 1, "RH_L", "0", "400"); });
    Boxes::expect("LA CUENTA DEL FUNCIONARIO FUE MODIFICADA. POR FAVOR CANCELE Y VUELVA A INTENTAR");
    f->Command8->click();
    EXPECT_EQ(pago::cuenta("Serie = 'RH_LC'"), 0);
    // The one RH_L row is the other station's; this settlement added none.
    EXPECT_EQ(pago::cuenta("Serie = 'RH_L'"), 1);
}

// A dollar salary becomes whole guaraníes (1500,50 U$D at 7.301 = 10.955.150,50 G$: the run
// stores 10.955.151, what the box pays). One an earlier program stored with its cents shows
// "10.955.151" in the grid; marked at that amount it is settled for its exact open amount,
// and the box pays the whole guaraníes shown. Paid one less, the 0,50 left shows "1" and is
// settled the same way.
TEST_F(Settlement, ADollarSalaryWithCentsSettlesInFull)
{
    pago::fondos(pago::kCentral, "20000000");
    testsupport::exec("UPDATE Funcionarios SET Sueldo = 1500.50, Moneda = 'U$D' WHERE Cod_Funcionario = ?", {cod});
    testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES (CURDATE(), 7301)");
    hr::abrir()->Command15->click();
    ASSERT_EQ(pago::filas("RH_Credito", "Serie = 'RH'"), QStringList{"10955151.00"});
    // The run stores whole guaraníes, so the row with cents has to be made by hand from the exact
    // product.
    testsupport::exec("UPDATE Movimientos SET RH_Credito = 10955150.50 WHERE Serie = 'RH'");
    // Sums both sides of all the employee's rows, so it reaches 0 only when the account is closed
    // to the last cent.
    const QString abierto = "SELECT COALESCE(SUM(RH_Credito - RH_Debito), 0) FROM Movimientos WHERE Cod_Funcionario = ?";
    testsupport::resetProgram();
    usuarios::iniciarSesion("ADMIN", "ADMIN", testsupport::scalar("SELECT Cod_Usuario FROM Usuarios").toLongLong(), "TODOS",
                            "0");

    // One payment on the same item. The steps depend on their order, as each starts from what the
    // one before left open.
    struct Paso {
        const char* valor;       // typed into VALOR; nullptr: the whole item as marked
        const char* mostrado;    // the item's CREDITO and VALOR as the grid shows them
        const char* linea;       // the RH_L line written
        const char* salida;      // Cuenta_Salida of the RH_LC row
        const char* queda;       // open amount left
    };
    // Step one types 10.955.150 against 10.955.150,50 and leaves 0,50. Step two pays that rest as
    // it stands: the line takes the exact 0.50 while the box pays the 1 shown.
    const Paso pasos[] = {
        {"10.955.150", "10.955.151", "10955150.00", "10955150.00", "0.50"},
        {nullptr, "1", "0.50", "1.00", "0.00"},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.mostrado);
        RRHH* f = hr::elegir(cod);
        rt::FlexGrid* g = f->MSHFlexGrid2;
        const int r = hr::fila(g, "1", 8);
        ASSERT_GT(r, 0);
        EXPECT_EQ(g->TextMatrix(r, 3), p.mostrado);
        EXPECT_EQ(g->TextMatrix(r, 6), p.mostrado);
        pago::liquidar(f);
        // Without a typed value the amount that came with the mark is kept, which is the case
        // where the exact open amount has to be settled instead of the rounded one.
        if (p.valor) {
            f->Command11->click();
            valor(f, r, p.valor);
            f->Command14->click();
        }
        pago::elegir(f->Combo2, "CAJA CENTRAL");
        // Rows up to this key are from the setup and earlier steps; the comparison below takes
        // only what this payment writes.
        const qint64 antes = testsupport::scalar("SELECT COALESCE(MAX(Cod_Movimientos), 0) FROM Movimientos").toLongLong();
        ok(f);
        EXPECT_EQ(pago::filas("Serie, RH_Debito, Valor_Pago, Cuenta_Salida",
                              QString("Cod_Movimientos > %1 AND Serie IN ('RH_L', 'RH_LC')").arg(antes)),
                  (QStringList{QString("RH_L|%1|%1|0.00").arg(p.linea), QString("RH_LC|0.00|0.00|%1").arg(p.salida)}));
        EXPECT_EQ(rt::Decimal::fromVariant(testsupport::scalar(abierto, {cod})), rt::Decimal::fromSql(QString(p.queda)).value());
        testsupport::resetProgram();
        usuarios::iniciarSesion("ADMIN", "ADMIN", testsupport::scalar("SELECT Cod_Usuario FROM Usuarios").toLongLong(),
                                "TODOS", "0");
    }
    // Nothing is left open and the box paid the whole guaraníes of the salary.
    RRHH* f = hr::elegir(cod);
    // A closed item is no longer listed in the account, so its number is not found.
    EXPECT_EQ(hr::fila(f->MSHFlexGrid2, "1", 8), -1);
    EXPECT_EQ(ledger::boxBalance(testsupport::db(), "1"), rt::Decimal(20000000 - 10955151));
}

// Items stored with cents by other programs (or before amounts were kept whole): each one
// marked at what the grid shows is settled for its exact open amount, and none is left
// open; the box pays their exact net in whole guaraníes, as the panel shows it; an unpaid
// one is deleted whole.
TEST_F(Settlement, ItemsStoredWithCentsSettleAndDeleteInFull)
{
    // One account, with the net it must show and the amount the box must pay for it.
    struct Caso {
        const char* que;
        std::vector<std::array<const char*, 4>> filas;  // serie, credito, debito, kind
        const char* neto;                               // SALDO G$ as shown
        const char* salida;                             // Cuenta_Salida
    };
    // The net is rounded once, from the exact sum: 2.500.000,40 - 300.000,90 = 2.199.999,50 gives
    // 2.200.000. Rounding each item first would give 11 - 5 - 5 = 1 instead of 0 in the case with
    // two advances, and 22 instead of 21 for the two credits of 10,50.
    const Caso casos[] = {
        {"a credit of 0,40 shown as 0", {{"RH", "0.40", "0", "0"}}, "0", "0.00"},
        {"a credit of 1.000,50 paid 1.000 before", {{"RH", "1000.50", "0", "0"}, {"RH_L", "0", "1000", "0"}}, "1", "1.00"},
        {"a salary and an advance with cents",
         {{"RH", "2500000.40", "0", "0"}, {"RH_A", "0", "300000.90", "1"}},
         "2.200.000",
         "2200000.00"},
        {"an advance of 0,50 against a credit of 1", {{"RH", "1", "0", "0"}, {"RH_A", "0", "0.50", "1"}}, "1", "1.00"},
        {"a credit of 10,50 against two advances of 5,25",
         {{"RH", "10.50", "0", "0"}, {"RH_A", "0", "5.25", "1"}, {"RH_A", "0", "5.25", "1"}},
         "0",
         "0.00"},
        {"two credits of 10,50", {{"RH", "10.50", "0", "0"}, {"RH", "10.50", "0", "0"}}, "21", "21.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Each case starts from an empty table, so its items are numbered from 1 and the queries
        // find only its own rows. The box funds go with it and are stored again.
        testsupport::exec("DELETE FROM Movimientos");
        pago::fondos(pago::kCentral, "5000000");
        int lanz = 0;
        for (const auto& fila : c.filas) {
            // An RH_L row is a payment of the item before it and keeps that number; the other
            // series open a new item. In the second case both rows get 1, which leaves 0,50 open.
            // The std::string makes this a comparison of text and not of pointers.
            if (fila[0] != std::string("RH_L")) ++lanz;
            hr::movimiento(cod, lanz, fila[0], fila[1], fila[2], fila[3]);
        }
        RRHH* f = hr::elegir(cod);
        EXPECT_EQ(f->Label33->Caption(), c.neto);
        pago::liquidar(f);
        EXPECT_EQ(f->Label28->Caption(), c.neto);
        pago::elegir(f->Combo2, "CAJA CENTRAL");
        ok(f);
        EXPECT_EQ(pago::filas("Cuenta_Salida", "Serie = 'RH_LC'"), QStringList{c.salida});
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM (SELECT Lanz_rh FROM Movimientos WHERE Cod_Funcionario = ? "
                                      "AND Serie IN ('RH', 'RH_L', 'RH_A') GROUP BY Lanz_rh "
                                      "HAVING SUM(RH_Credito - RH_Debito) <> 0) t",
                                      {cod})
                      .toInt(),
                  0);
        testsupport::resetProgram();
        usuarios::iniciarSesion("ADMIN", "ADMIN", testsupport::scalar("SELECT Cod_Usuario FROM Usuarios").toLongLong(),
                                "TODOS", "0");
    }

    // An unpaid item with cents goes whole.
    testsupport::exec("DELETE FROM Movimientos");
    hr::movimiento(cod, 9, "RH", "1000.50", "0");
    RRHH* f = hr::elegir(cod);
    f->Command4->click();
    // Command16 deletes the item of the clicked row, so the click has to come first. It goes to
    // column 1 because column 5 would change the mark.
    f->MSHFlexGrid2->clickCell(hr::fila(f->MSHFlexGrid2, "9", 8), 1);
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
    f->Command16->click();
    // Counts the item's rows in every series, so a rest of 0,50 left behind in a row of its own
    // would show too.
    EXPECT_EQ(pago::cuenta("Lanz_rh = 9"), 0);
}

}  // namespace
