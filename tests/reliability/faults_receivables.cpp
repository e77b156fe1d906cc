// Collections and payments of open documents, each with every statement of its transaction
// failing in turn.
#include "faults_harness.h"

#include "receivables/Deudas_fixture.h"

using namespace deudas;

namespace {

// Runs the collection and payment screens against open documents in guaraníes and lets the harness
// fail their transactions. Each setup starts from a reset program and a new session, loads one
// customer's or supplier's documents, marks rows, and then opens the settling step and picks the
// cash box. The press that follows does the write. The checks count ledger rows by Serie: one row
// for each settled document, and a single cash row for the whole operation.
class ReceivableFaults : public DeudasTest {};

TEST_F(ReceivableFaults, EveryStatementOfCollectionAndPayment)
{
    cliente(12, "JUAN PEREZ");
    proveedor(13, "MADERAS DEL SUR");
    cambio("7300");
    caja(1, "CAJA GS", "G$");
    // The box starts with 1000000, more than the 500000 that the two expenses below add up to.
    deposito(1, "1000000", "G$");
    // Sales 1 and 2 belong to customer 12 and expenses 3 and 4 to supplier 13, so each screen
    // loads two documents of its own. Dates count from today, which keeps the test independent of
    // the day it runs.
    venta({1, 12, "G$", "100000", hoy()});
    venta({2, 12, "G$", "250000", hoy().addDays(3)});
    gasto({3, 13, "G$", "200000", hoy()});
    gasto({4, 13, "G$", "300000", hoy().addDays(2)});

    // Two marked documents must give two CC rows but one L_CC row, as the money enters the box
    // once.
    faults::record(faults::run({"collection (COBRAR)",
                                [] {
                                    testsupport::resetProgram();
                                    sesion();
                                    Cobrar_Cuentas* s = Cobrar_Cuentas::get();
                                    cargar(s, "12");
                                    marcar(s, 1);
                                    marcar(s, 2);
                                    // The rows are marked before this press, and the box is chosen
                                    // after it.
                                    s->Command3->press();
                                    elegirCaja(s, "CAJA GS");
                                    s->Text4->setText("15/03/2026");
                                    s->Text5->setText("pago en efectivo");
                                },
                                [] { Cobrar_Cuentas::get()->Command4->press(); },
                                [] { return count("Serie = 'CC'") == 2 && count("Serie = 'L_CC'") == 1; }}));

    // The same path on the supplier's side: two PC rows and one L_PC row for the money leaving the
    // box.
    faults::record(faults::run({"payment (PAGAR)",
                                [] {
                                    testsupport::resetProgram();
                                    sesion();
                                    Pagar_Cuentas* s = Pagar_Cuentas::get();
                                    cargar(s, "13");
                                    marcar(s, 1);
                                    marcar(s, 2);
                                    s->Command3->press();
                                    elegirCaja(s, "CAJA GS");
                                    s->Text8->setText("R-15");
                                },
                                [] { Pagar_Cuentas::get()->Command4->press(); },
                                [] { return count("Serie = 'PC'") == 2 && count("Serie = 'L_PC'") == 1; }}));
}

// Documents holding guaraní cents settled in full, and a payment's discount spread over
// several documents.
TEST_F(ReceivableFaults, SettlingCentsAndSpreadingADiscount)
{
    cliente(12, "JUAN PEREZ");
    proveedor(13, "MADERAS DEL SUR");
    cambio("7300");
    caja(1, "CAJA GS", "G$");
    deposito(1, "1000000", "G$");
    venta({1, 12, "G$", "250000.50", hoy()});
    // Three equal documents make 450001.50 together, and a discount of 2 cannot be split among
    // them in equal shares of whole guaraníes or cents.
    for (qint64 lanz : {3, 4, 5}) gasto({lanz, 13, "G$", "150000.50", hoy()});

    faults::record(faults::run({"collection of a document with cents (COBRAR)",
                                [] {
                                    testsupport::resetProgram();
                                    sesion();
                                    Cobrar_Cuentas* s = Cobrar_Cuentas::get();
                                    cargar(s, "12");
                                    marcar(s, 1);
                                    s->Command3->press();
                                    elegirCaja(s, "CAJA GS");
                                    s->Text4->setText("15/03/2026");
                                },
                                [] { Cobrar_Cuentas::get()->Command4->press(); },
                                [] {
                                    // The document is settled with its cents, 250000.50, while the
                                    // cash row takes whole guaraníes: 250001.
                                    return count("Serie = 'CC' AND Valor_Pago = 250000.50") == 1 &&
                                           count("Serie = 'L_CC' AND Cuenta_Entrada = 250001") == 1;
                                }}));

    faults::record(faults::run({"payment of documents with cents and a discount (PAGAR)",
                                [] {
                                    testsupport::resetProgram();
                                    sesion();
                                    Pagar_Cuentas* s = Pagar_Cuentas::get();
                                    cargar(s, "13");
                                    for (int r : {1, 2, 3}) marcar(s, r);
                                    s->Command3->press();
                                    elegirCaja(s, "CAJA GS");
                                    // With this option the 2 typed next counts as an amount. As a
                                    // percentage it would take off about 9000, far from the total
                                    // checked below.
                                    s->Option2->setValue(true);
                                    s->Text5->setText("2");
                                },
                                [] { Pagar_Cuentas::get()->Command4->press(); },
                                [] {
                                    // Every document must be paid in full and no share of the
                                    // discount may fall below zero. The cash row holds 450001.50 -
                                    // 2 = 449999.50, rounded to 450000.
                                    return count("Serie = 'PC' AND Valor_Pago = 150000.50") == 3 &&
                                           count("Serie = 'PC' AND Descuento_Valor < 0") == 0 &&
                                           count("Serie = 'L_PC' AND Cuenta_Salida = 450000") == 1;
                                }}));
}

}  // namespace
