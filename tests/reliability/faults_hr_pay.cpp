// Human resources with money: an account entry paid out of a box, the settlement of an
// employee's account and the monthly salary run, each with every statement of its
// transactions failing in turn.
#include "faults_harness.h"

#include "hr/pago_fixture.h"

namespace {

int count(const QString& where)
{
    return pago::cuenta(where);
}

// The three operations share one set of employees, entries and box funds. Each check filters on a
// Serie, amount or text that the seeded rows lack, and compares with an exact count, so a missing
// row and a duplicated one both fail.
TEST(HrPaymentFaults, EveryStatementOfEntrySettlementAndSalaryRun)
{
    const qint64 admin = hr::preparar();
    pago::datos();
    const qint64 ana = hr::empleado({.nombre = "ANA"});
    // The second employee makes the salary run write more than one row, which its check counts
    // below.
    hr::empleado({.nombre = "BETO", .sueldo = "2500000"});
    // Both the entry and the settlement choose CAJA CENTRAL as their box, so it gets its money
    // before either runs.
    pago::fondos(pago::kCentral, "5000000");
    hr::movimiento(ana, 5, "RH", "300000", "0");
    hr::movimiento(ana, 7, "RH_A", "0", "100000", "1", "ANTECIPO");
    const auto login = [admin] {
        testsupport::resetProgram();
        usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "TODOS", "0");
    };

    faults::record(faults::run({"account entry out of a box (PAGAR)",
                                [&] {
                                    login();
                                    RRHH* f = hr::elegir(ana);
                                    f->Command30->click();
                                    pago::elegir(f->Text14, "ANTECIPO");
                                    f->Text9->setText("300");
                                    // Setting the text sends no key, so the Return handler is
                                    // called directly, as if ENTER followed the amount.
                                    int k = rt::vbKeyReturn;
                                    f->Text9_KeyPress(k);
                                    pago::elegir(f->Combo1, "CAJA CENTRAL");
                                    f->Text10->setText("primera quincena");
                                },
                                [] { RRHH::get()->Command6->click(); },
                                [] { return count("Serie = 'RH_A' AND RH_Debito = 300") == 1; }}));

    faults::record(faults::run({"account settlement (LIQUIDAR)",
                                [&] {
                                    login();
                                    RRHH* f = hr::elegir(ana);
                                    pago::liquidar(f);
                                    pago::elegir(f->Combo2, "CAJA CENTRAL");
                                },
                                [] { RRHH::get()->Command8->click(); },
                                [] { return count("Serie = 'RH_L'") == 2 && count("Serie = 'RH_LC'") == 1; }}));

    faults::record(faults::run({"salary run (GENERAR SUELDO)",
                                [&] {
                                    login();
                                    hr::abrir();
                                },
                                [] { RRHH::get()->Command15->click(); },
                                [] { return count("Serie = 'RH' AND Obs LIKE 'SUELDO MES DE %'") == 2; }}));
    testsupport::resetProgram();
}

}  // namespace
