// Collections and payments of open documents, each with every statement of its transaction
// failing in turn.
#include "faults_harness.h"

#include "receivables/Deudas_fixture.h"

using namespace deudas;

namespace {

class ReceivableFaults : public DeudasTest {};

TEST_F(ReceivableFaults, EveryStatementOfCollectionAndPayment)
{
    cliente(12, "JUAN PEREZ");
    proveedor(13, "MADERAS DEL SUR");
    cambio("7300");
    caja(1, "CAJA GS", "G$");
    deposito(1, "1000000", "G$");
    venta({1, 12, "G$", "100000", hoy()});
    venta({2, 12, "G$", "250000", hoy().addDays(3)});
    gasto({3, 13, "G$", "200000", hoy()});
    gasto({4, 13, "G$", "300000", hoy().addDays(2)});

    faults::record(faults::run({"collection (COBRAR)",
                                [] {
                                    testsupport::resetProgram();
                                    sesion();
                                    Cobrar_Cuentas* s = Cobrar_Cuentas::get();
                                    cargar(s, "12");
                                    marcar(s, 1);
                                    marcar(s, 2);
                                    s->Command3->press();
                                    elegirCaja(s, "CAJA GS");
                                    s->Text4->setText("15/03/2026");
                                    s->Text5->setText("pago en efectivo");
                                },
                                [] { Cobrar_Cuentas::get()->Command4->press(); },
                                [] { return count("Serie = 'CC'") == 2 && count("Serie = 'L_CC'") == 1; }}));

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

}  // namespace
