// Expense entry: payment from a box and into a travel allowance, confirmation, a shared
// expense, invoicing, cancelling and deleting, each with every statement of its
// transaction failing in turn.
#include "faults_harness.h"

#include "expenses/GastoFixture.h"
#include "lookup/Buscar_Proyectos.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

#include <QSqlQuery>

namespace gastotest {
namespace {

// Seeds expenses through the entry screen itself, adds with SQL what that screen does not write,
// then passes each operation to faults::run with a setup, a click and a query for the result. The
// setups log in again, open the screen and load a document by number, so a case does not rely on
// the screen left by another. The documents themselves are shared: some cases use the same one in
// turn, and the setup puts it in the state it needs. The second test covers the writes whose
// result must come from the stored document and not from the screen.
class ExpenseFaults : public GastoTest {};

TEST_F(ExpenseFaults, EveryStatementOfTheExpenseOperations)
{
    // Money for the payments below: box 1 in G$ and box 8 for the travel expense in U$D, where
    // 1000 covers the 100 to be paid.
    fondo("1", "900000");
    fondo("8", "1000");
    // These numbers are known only once the screen has saved the documents. They are declared
    // outside the block because the lambdas below capture them by reference, and they stay
    // unchanged after it.
    qint64 lanz = 0;
    qint64 contado = 0;
    qint64 pagado = 0;
    qint64 viaje = 0;
    {
        // The block limits f to the seeding: the reset further down ends the program that this
        // screen belongs to. Four documents are saved, two with the default entry, one on credit
        // and one of 100 U$D.
        Lanz_Gasto* f = abrir();
        contado = guardar(f);
        Entrada e;
        e.credito = true;
        lanz = guardar(f, e);
        pagado = guardar(f);
        Entrada v;
        v.moneda = "U$D";
        v.valor = "100";
        viaje = guardar(f, v);
    }
    // A paid document awaiting CONFIRMAR, and a travel expense of allowance 15.
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Cod_Proveedor, Cliente, Cod_Cuenta, Cuenta_Salida, Valor_Pago, "
                      "Lanz_Caja, Confirmado_Pendiente) VALUES ('C_G', ?, '1', 'PAGO PROVEEDOR: FERRETERIA CENTRAL', '1', 250000, "
                      "250000, 90, '1')",
                      {pagado});
    // The entry screen used here saves the expense without an allowance, so the link to 15 is
    // added by hand. The payment case expects to find the same 15 on the payment's row.
    testsupport::exec("UPDATE Movimientos SET Cod_Viatico = '15' WHERE Lanz = ?", {viaje});
    testsupport::resetProgram();
    // Logs in and opens a document, first forcing it into the invoiced state if asked. The update
    // must come before cargar(), because the screen works from the document as it was when loaded.
    const auto open = [&](bool invoiced, qint64 doc) {
        sesion("ADMIN", "TODOS");
        if (invoiced) testsupport::exec("UPDATE Movimientos SET Reg_Status = '0', Confirmado_Pendiente = '1' WHERE Lanz = ?", {doc});
        Lanz_Gasto* f = abrir();
        cargar(f, doc);
        return f;
    };

    faults::record(faults::run({"new expense (OK), its list reloaded",
                                [&] {
                                    sesion("ADMIN", "TODOS");
                                    Lanz_Gasto* f = abrir();
                                    Entrada e;
                                    // This text appears on no seeded document, so the check can
                                    // find the new expense by it without knowing its number.
                                    e.obs = "TONER DE IMPRESORA";
                                    llenar(f, e);
                                },
                                // The list reloads on the screen's timer once the save is done.
                                [] { Lanz_Gasto::get()->Command21->click(); },
                                [&] {
                                    return filas("Serie = 'G' AND Obs = 'TONER DE IMPRESORA'") == 1;
                                }}));

    faults::record(faults::run({"expense payment (PAGAR)",
                                [&] {
                                    Lanz_Gasto* f = open(false, contado);
                                    // Command2 starts the payment and the box is chosen next;
                                    // Command6 then only has to write it.
                                    f->Command2->click();
                                    elegirCaja(f, "CAJA CENTRAL");
                                },
                                [] { Lanz_Gasto::get()->Command6->click(); },
                                [&] {
                                    // The payment's row and the expense's new state must both be
                                    // there. One without the other would mean that half of the
                                    // payment was kept.
                                    return filas("Serie = 'C_G' AND Lanz = " + QString::number(contado)) == 1 &&
                                           estado(contado) == "01";
                                }}));

    faults::record(faults::run({"travel expense payment (PAGAR)",
                                [&] {
                                    Lanz_Gasto* f = open(false, viaje);
                                    f->Command2->click();
                                    elegirCaja(f, "CAJA VIATICOS U$D QLM");
                                },
                                [] { Lanz_Gasto::get()->Command6->click(); },
                                [&] {
                                    // Both the allowance and the box are checked: the payment must
                                    // carry over the 15 from its expense and be booked in box 8.
                                    return filas("Serie = 'C_G' AND Cod_Viatico = '15' AND Cod_Cuenta = '8'") == 1 &&
                                           estado(viaje) == "01";
                                }}));

    faults::record(faults::run({"expense confirmation (CONFIRMAR)",
                                [&] {
                                    // Confirming needs a document already paid, so the state is
                                    // set again on each setup. Command10 starts the confirmation
                                    // and Command21, which saves a new expense elsewhere,
                                    // completes it.
                                    Lanz_Gasto* f = open(true, pagado);
                                    f->Command10->click();
                                },
                                [] { Lanz_Gasto::get()->Command21->click(); },
                                [&] {
                                    // The name on the payment must still be the one seeded with
                                    // it; the confirmation may change the state but not that text.
                                    return estado(pagado) == "11" &&
                                           fila("Serie = 'C_G' AND Lanz = ?", {pagado})["Cliente"] ==
                                               "PAGO PROVEEDOR: FERRETERIA CENTRAL";
                                }}));

    faults::record(faults::run({"expense invoicing (FACTURAR)", [&] { open(false, lanz); },
                                [] { Lanz_Gasto::get()->Command8->click(); }, [&] { return estado(lanz) == "01"; }}));

    // Works on the document just invoiced, yet open(true) sets the invoiced state itself, so this
    // case does not need the result of the one before.
    faults::record(faults::run({"expense cancellation (CANCELAR)", [&] { open(true, lanz); },
                                [] { Lanz_Gasto::get()->Command11->click(); }, [&] { return estado(lanz) == "10"; }}));

    faults::record(faults::run({"expense deletion (ELIMINAR)",
                                [&] {
                                    // Adds a payment row under the same Lanz, so that the deletion
                                    // has more to remove than the expense alone. The check then
                                    // counts the rows of that number whatever their series.
                                    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Cod_Proveedor, Valor_Pago) VALUES ('C_G', ?, '1', 5)",
                                                      {lanz});
                                    open(false, lanz);
                                },
                                [] { Lanz_Gasto::get()->Command4->click(); },
                                [&] { return filas("Lanz = " + QString::number(lanz)) == 0; }}));

    faults::record(faults::run({"shared expense (G.C.)",
                                [&] {
                                    sesion("ADMIN", "TODOS");
                                    Lanz_Gasto* f = abrir();
                                    Entrada e;
                                    e.centro = "PROYECTOS";
                                    e.tipo = "60";
                                    e.clase = "IVA 10 %";
                                    llenar(f, e);
                                    // The two options are set after the ordinary fields are filled
                                    // in, and turn the entry into one shared among the projects
                                    // listed below.
                                    f->Option9->setChecked(true);
                                    f->Option11->setChecked(true);
                                    for (const QString& p : {"10", "11", "12"}) {
                                        // The project is read from the table so that its customer
                                        // and names are real ones. A project missing there stops
                                        // the setup at the assertion.
                                        QSqlQuery q(testsupport::db());
                                        q.prepare("SELECT Cod_Cliente, Cliente, Cod_Proyecto, Descripcion FROM proyectos "
                                                  "WHERE Cod_Proyecto = ?");
                                        q.addBindValue(p);
                                        ASSERT_TRUE(q.exec() && q.next());
                                        // Fills the grid directly, without opening the search
                                        // window. The four values go in the order of the query:
                                        // customer code, customer, project code, description.
                                        Buscar_Proyectos::addToSharedGrid(f->MSHFlexGrid4,
                                                                          {q.value(0).toString(), q.value(1).toString(),
                                                                           q.value(2).toString(), q.value(3).toString()});
                                    }
                                },
                                [] { Lanz_Gasto::get()->Command13->click(); },
                                [&] { return filas("Serie = 'G' AND Cod_proyecto IN ('10', '11', '12')") == 3; }}));
}

// The writes that copy from the document as stored: a project expense's payment books the
// project, type and customer read under the document's lock; CONFIRMAR keeps the stored
// payment kind and amount; the travel screen's save reads back the document its payment pays.
TEST_F(ExpenseFaults, EveryStatementOfTheWritesThatCopyTheStoredDocument)
{
    fondo("1", "900000");
    qint64 proyecto = 0;
    qint64 credito = 0;
    {
        // One expense on project 10 with type 176, and one on credit. As above, the screen is not
        // used again after the block.
        Lanz_Gasto* f = abrir();
        Entrada p;
        p.centro = "PROYECTOS";
        p.tipo = "176";
        p.proyecto = "10";
        p.clase = "IVA 10 %";
        proyecto = guardar(f, p);
        Entrada c;
        c.credito = true;
        credito = guardar(f, c);
    }
    // Puts the credit expense in the invoiced state, the one from which it can be confirmed.
    testsupport::exec("UPDATE Movimientos SET Reg_Status = '0', Confirmado_Pendiente = '1' WHERE Lanz = ?", {credito});
    // The amount here, 100000, differs on purpose of the check from the expense's own 250000: if
    // the confirmation took its amount from this row, the comparison below would show it.
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Valor_Pago, Moneda, Cod_Cuenta, Confirmado_Pendiente, Reg_Status, "
                      "Credito_contado) VALUES ('PC', ?, 100000, 'G$', '1', '1', '0', '1')",
                      {credito});
    testsupport::resetProgram();
    const auto open = [&](qint64 doc) {
        sesion("ADMIN", "TODOS");
        Lanz_Gasto* f = abrir();
        cargar(f, doc);
        return f;
    };

    faults::record(faults::run({"project expense payment (PAGAR)",
                                [&] {
                                    Lanz_Gasto* f = open(proyecto);
                                    f->Command2->click();
                                    elegirCaja(f, "CAJA CENTRAL");
                                },
                                [] { Lanz_Gasto::get()->Command6->click(); },
                                [&] {
                                    // Customer 21 and centre 2 are not entered by this setup or by
                                    // the seed above, which names only the project, the type and
                                    // the centre's description. Finding them on the payment shows
                                    // that it was completed from stored data.
                                    auto p = fila("Serie = 'C_G' AND Lanz = ?", {proyecto});
                                    return estado(proyecto) == "01" && p["Cod_proyecto"] == "10" &&
                                           p["Cod_Tipo_Gasto"] == "176" && p["Cod_Cliente"] == "21" &&
                                           p["Cod_Central_Costo"] == "2";
                                }}));

    faults::record(faults::run({"credit expense confirmation (CONFIRMAR)",
                                [&] {
                                    Lanz_Gasto* f = open(credito);
                                    f->Command10->click();
                                    // The payment option is touched on the screen after the
                                    // confirmation has started. The stored kind, '1', and the
                                    // amount of 250000 must come through regardless.
                                    f->Option2->setChecked(true);
                                },
                                [] { Lanz_Gasto::get()->Command21->click(); },
                                [&] {
                                    auto g = fila("Serie = 'G' AND Lanz = ?", {credito});
                                    return estado(credito) == "11" && g["Credito_contado"] == "1" &&
                                           dec(g["Valor"]) == dec("250000");
                                }}));

    faults::record(faults::run({"travel expense save (OK), amount as its currency shows it",
                                [&] {
                                    sesion("ADMIN", "TODOS");
                                    // The travel screen calls this hook to have the allowance
                                    // reloaded. No allowance screen is open in this test, so an
                                    // empty function takes its place, set before the screen is
                                    // used.
                                    Lanz_Gasto_Viaticos::recargarViatico = [] {};
                                    Lanz_Gasto_Viaticos* v = Lanz_Gasto_Viaticos::get();
                                    v->Command1->click();
                                    // Gives the expense its allowance number, after Command1 has
                                    // started the new entry and before the save. The check finds
                                    // the row by this 16.
                                    v->Label30->setCaption("16");
                                    v->Show();
                                    Entrada e;
                                    e.fobrix = "SI";
                                    llenar(v, e);
                                    // Set after llenar(), which fills in an amount of its own.
                                    // 1500,5 has a decimal comma and must be stored as 1501,
                                    // rounded to a whole unit.
                                    v->Text6->setText("1500,5");
                                },
                                [] { Lanz_Gasto_Viaticos::get()->Command21->click(); },
                                [&] {
                                    // The size is tested before the first value is read, so an
                                    // empty result gives false and not an access out of range. Two
                                    // rows, from a save written twice, give false as well.
                                    const QStringList v =
                                        columna("SELECT Valor FROM Movimientos WHERE Serie = 'G' AND Cod_Viatico = '16'");
                                    // The payment frame follows the save; a save left pending
                                    // cannot go on to it until it is found out.
                                    return v.size() == 1 && dec(v[0]) == dec("1501") &&
                                           (Lanz_Gasto_Viaticos::get()->Frame4->Visible() ||
                                            rt::db::pending(Comandos_Consultas::BD_S()));
                                }}));
}

}  // namespace
}  // namespace gastotest
