// Expense entry: payment from a box and into a travel allowance, confirmation, a shared
// expense, invoicing, cancelling and deleting, each with every statement of its
// transaction failing in turn.
#include "faults_harness.h"

#include "expenses/GastoFixture.h"
#include "lookup/Buscar_Proyectos.h"

#include <QSqlQuery>

namespace gastotest {
namespace {

class ExpenseFaults : public GastoTest {};

TEST_F(ExpenseFaults, EveryStatementOfTheExpenseOperations)
{
    fondo("1", "900000");
    fondo("8", "1000");
    qint64 lanz = 0;
    qint64 contado = 0;
    qint64 pagado = 0;
    qint64 viaje = 0;
    {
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
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Cliente, Cod_Cuenta, Cuenta_Salida, Valor_Pago, Lanz_Caja, "
                      "Confirmado_Pendiente) VALUES ('C_G', ?, 'PAGO PROVEEDOR: FERRETERIA CENTRAL', '1', 250000, 250000, 90, '1')",
                      {pagado});
    testsupport::exec("UPDATE Movimientos SET Cod_Viatico = '15' WHERE Lanz = ?", {viaje});
    testsupport::resetProgram();
    const auto open = [&](bool invoiced, qint64 doc) {
        sesion("ADMIN", "TODOS");
        if (invoiced) testsupport::exec("UPDATE Movimientos SET Reg_Status = '0', Confirmado_Pendiente = '1' WHERE Lanz = ?", {doc});
        Lanz_Gasto* f = abrir();
        cargar(f, doc);
        return f;
    };

    faults::record(faults::run({"expense payment (PAGAR)",
                                [&] {
                                    Lanz_Gasto* f = open(false, contado);
                                    f->Command2->click();
                                    elegirCaja(f, "CAJA CENTRAL");
                                },
                                [] { Lanz_Gasto::get()->Command6->click(); },
                                [&] {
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
                                    return filas("Serie = 'C_G' AND Cod_Viatico = '15' AND Cod_Cuenta = '8'") == 1 &&
                                           estado(viaje) == "01";
                                }}));

    faults::record(faults::run({"expense confirmation (CONFIRMAR)",
                                [&] {
                                    Lanz_Gasto* f = open(true, pagado);
                                    f->Command10->click();
                                },
                                [] { Lanz_Gasto::get()->Command21->click(); },
                                [&] {
                                    return estado(pagado) == "11" &&
                                           fila("Serie = 'C_G' AND Lanz = ?", {pagado})["Cliente"] ==
                                               "PAGO PROVEEDOR: FERRETERIA CENTRAL";
                                }}));

    faults::record(faults::run({"expense invoicing (FACTURAR)", [&] { open(false, lanz); },
                                [] { Lanz_Gasto::get()->Command8->click(); }, [&] { return estado(lanz) == "01"; }}));

    faults::record(faults::run({"expense cancellation (CANCELAR)", [&] { open(true, lanz); },
                                [] { Lanz_Gasto::get()->Command11->click(); }, [&] { return estado(lanz) == "10"; }}));

    faults::record(faults::run({"expense deletion (ELIMINAR)",
                                [&] {
                                    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Valor_Pago) VALUES ('C_G', ?, 5)", {lanz});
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
                                    f->Option9->setChecked(true);
                                    f->Option11->setChecked(true);
                                    for (const QString& p : {"10", "11", "12"}) {
                                        QSqlQuery q(testsupport::db());
                                        q.prepare("SELECT Cod_Cliente, Cliente, Cod_Proyecto, Descripcion FROM proyectos "
                                                  "WHERE Cod_Proyecto = ?");
                                        q.addBindValue(p);
                                        ASSERT_TRUE(q.exec() && q.next());
                                        Buscar_Proyectos::addToSharedGrid(f->MSHFlexGrid4,
                                                                          {q.value(0).toString(), q.value(1).toString(),
                                                                           q.value(2).toString(), q.value(3).toString()});
                                    }
                                },
                                [] { Lanz_Gasto::get()->Command13->click(); },
                                [&] { return filas("Serie = 'G' AND Cod_proyecto IN ('10', '11', '12')") == 3; }}));
}

}  // namespace
}  // namespace gastotest
