// The cash-box screen: a transfer, an exchange, the confirmation of a pending transfer and
// the deletion of a cash document (an expense payment, an employee's advance), each with
// every statement of its transaction failing.
#include "faults_harness.h"

#include "cash/caja_fixture.h"

namespace caja {
namespace {

// Seeds the cash boxes and their documents, then passes each button of the screen to faults::run
// with a setup, a press and a query for the finished result. The setups reset the program, log in
// and open the box again, while the rows seeded at the top of a test serve all its cases. Each
// case works on a document number of its own (40, 41, 42, 83) or on new rows, and the queries are
// keyed on these numbers. Changing a seeded row therefore means checking the counts further down.
class CashFaults : public Fixture {
protected:
    // Books today's incoming movement so that the box has money to pay out. The amount is in the
    // currency given, which must be the one the box is kept in.
    static void fondos(const QString& caja, const char* monto, const QString& moneda = "G$")
    {
        mov({.caja = caja, .fechaCobro = hoy(), .entrada = monto, .serie = "L_CC", .lanzCaja = 1, .moneda = moneda});
    }
    static void clic(Ing_Egre_Caja* f, const QString& doc)
    {
        // Row 0 is the heading, so a document that is found has a row of 1 or more. A failed
        // ASSERT leaves this helper only; the setup that called it goes on.
        const int r = fila(f->MSHFlexGrid1, 0, doc);
        ASSERT_GE(r, 1) << doc.toStdString();
        f->MSHFlexGrid1->clickCell(r, 5);
    }
    static void choose(rt::ComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to run what the screen does on a choice.
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
};

TEST_F(CashFaults, EveryStatementOfTheCashOperations)
{
    fondos(kCentral, "5000000");
    fondos(kDolares, "1000", "U$D");
    // A pending transfer 40 from the central box to the small one; an expense paid by cash
    // document 41.
    mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "1000", .confirmado = "0", .lanzCaja = 40});
    // Both legs share cash document 40 and are unconfirmed; the confirmation must change the two
    // together.
    mov({.caja = kChica, .fechaCobro = hoy(), .entrada = "1000", .confirmado = "0", .lanzCaja = 40});
    mov({.caja = "0", .fechaCobro = hoy(), .serie = "G", .confirmado = "1", .lanz = 120, .valorPago = "900"});
    // The payment is tied to its expense by Lanz 120, while 41 is the number shown in the box and
    // used to pick it for deletion.
    mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "900", .serie = "C_G", .lanzCaja = 41, .lanz = 120});
    // An employee's advance out of the central box, cash document 42, item 9, not settled.
    testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cliente, Fecha, Fecha_Cobro, Cuenta_Salida, RH_Debito, "
                      "Debito_Credito_rh, Lanz_Caja, Lanz_rh, Cod_Funcionario, Confirmado_Pendiente, Moneda, Usuario) "
                      "VALUES ('RH_A', '1', 'EMPLEADO', CURDATE(), CURDATE(), 300, 300, '1', 42, 9, '5', '1', 'G$', 'ANA')");
    const auto again = [] {
        testsupport::resetProgram();
        sesion(true);
    };

    // The count covers every unconfirmed TR_C row in the table, not only those of this transfer,
    // so one more such row in the seed would change the expected 4.
    faults::record(faults::run({"box transfer (TRANSFERIR)",
                                [&] {
                                    again();
                                    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
                                    f->Command3->press();
                                    choose(f->Combo3, "CAJA CHICA G$");
                                    f->Text9->setText("1000");
                                },
                                [] { Ing_Egre_Caja::get()->Command6->press(); },
                                [] { return cuenta("Serie = 'TR_C' AND Confirmado_Pendiente = '0'") == 4; }}));

    faults::record(faults::run({"currency exchange (CAMBIO)",
                                [&] {
                                    again();
                                    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
                                    f->Command2->press();
                                    choose(f->Combo4, "CAJA DOLARES");
                                    // 73004 taken from the G$ box must arrive as exactly 10 in the
                                    // dollar box.
                                    f->Text6->setText("73004");
                                    f->show();
                                    // The amount is entered with Return on a shown screen, so that
                                    // the field's own key handling has run before Command5 books
                                    // the exchange.
                                    testsupport::press(f->Text6, Qt::Key_Return);
                                },
                                [] { Ing_Egre_Caja::get()->Command5->press(); },
                                [] { return cuenta("Serie = 'TR_C' AND Moneda = 'U$D' AND Cuenta_Entrada = 10") == 1; }}));

    faults::record(faults::run({"transfer confirmation (CONFIRMAR)",
                                [&] {
                                    again();
                                    // Opened on the small box, the receiving side of transfer 40,
                                    // because the confirmation is made from there.
                                    Ing_Egre_Caja* f = abrirCaja("CAJA CHICA G$");
                                    clic(f, "40");
                                },
                                [] { Ing_Egre_Caja::get()->Command30->press(); },
                                [] { return cuenta("Lanz_Caja = 40 AND Confirmado_Pendiente = '1'") == 2; }}));

    faults::record(faults::run({"cash-document deletion (ELIMINAR)",
                                [&] {
                                    again();
                                    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
                                    clic(f, "41");
                                },
                                [] { Ing_Egre_Caja::get()->Command14->press(); },
                                [] { return cuenta("Lanz_Caja = 41") == 0; }}));

    // The same button as in the case before; the row selected, here an employee's advance, is what
    // differs. The check goes by item number 9 rather than by the cash document.
    faults::record(faults::run({"advance deletion (ELIMINAR)",
                                [&] {
                                    again();
                                    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
                                    clic(f, "42");
                                },
                                [] { Ing_Egre_Caja::get()->Command14->press(); },
                                [] { return cuenta("Lanz_rh = 9") == 0; }}));
}

// The payment of a travel expense of a pending allowance (cash document 83): its deletion
// reads the allowance under lock and takes its turn before it deletes.
TEST_F(CashFaults, EveryStatementOfDeletingAnAllowancesPayment)
{
    // The table is emptied before and after the test, so allowance 5 neither meets rows left by
    // others nor stays behind for them.
    testsupport::truncate({"control_viaticos"});
    // The allowance's own cash document is 80, distinct from the payment's 83, so the check on 83
    // concerns the payment alone.
    testsupport::exec("INSERT INTO control_viaticos (Cod_Mov_Viatico, Sucursal, Cod_Caja, CAJA, VALOR, MONEDA, ESTADO, "
                      "Lanz_Caja) VALUES (5, 'QUELMA', '1', 'CAJA CENTRAL G$', 500000, 'G$', '0', 80)");
    mov({.caja = "0", .fechaCobro = hoy(), .serie = "G", .confirmado = "1", .lanz = 130, .valorPago = "30000"});
    mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "30000", .serie = "C_G", .lanzCaja = 83, .lanz = 130});
    // The expense and its payment share Lanz 130, so this one update ties both rows to allowance
    // 5.
    testsupport::exec("UPDATE Movimientos SET Cod_Viatico = '5' WHERE Lanz = 130");
    faults::record(faults::run({"allowance payment deletion (ELIMINAR)",
                                [] {
                                    testsupport::resetProgram();
                                    sesion(true);
                                    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
                                    clic(f, "83");
                                },
                                [] { Ing_Egre_Caja::get()->Command14->press(); },
                                [] {
                                    // The payment has to be gone while its expense stays, with
                                    // Reg_Status back at '1'. Checking only the first half would
                                    // accept a deletion that took the expense along or left it
                                    // marked as paid.
                                    return cuenta("Lanz_Caja = 83") == 0 &&
                                           cuenta("Serie = 'G' AND Lanz = 130 AND Reg_Status = '1'") == 1;
                                }}));
    testsupport::truncate({"control_viaticos"});
}

}  // namespace
}  // namespace caja
