// Human resources: a new employee, deleting an account item and the payroll correction,
// with every statement of their transactions failing in turn.
#include "faults_harness.h"

#include "hr/Ajuste_Lanzamiento_Rrhh.h"
#include "hr/hr_fixture.h"

namespace {

// Both operations run on rows seeded once, before the first run. The deletion works on entry 30
// and the correction on entries 1 and 2, so neither check counts the other's rows.
TEST(HrFaults, EveryStatementOfItemDeletionAndCorrection)
{
    const qint64 admin = hr::preparar();
    const qint64 cod = hr::empleado({.nombre = "ANA"});
    // Two rows share entry number 30, so a deletion that removed just one of them would still
    // leave a row for the check below to count.
    hr::movimiento(cod, 30, "RH", "1000", "0");
    hr::movimiento(cod, 30, "RH", "500", "0");
    // The payments start with PAGO texts, so no RH_L row matches 'SUELDO%' until the correction
    // has run.
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz_rh, Cuenta, Obs) VALUES "
                      "('RH', 1, '', 'SUELDO MARZO'), ('RH_L', 1, '', 'PAGO 1'), ('RH_L', 1, '', 'PAGO 1B'), "
                      "('RH', 2, '', 'SUELDO ABRIL'), ('RH_L', 2, '', 'PAGO 2')");
    const auto login = [admin] {
        testsupport::resetProgram();
        usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "TODOS", "0");
    };

    faults::record(faults::run({"account item deletion (ELIMINAR)",
                                [&] {
                                    // Each try starts from a reset program, so the form is looked
                                    // up again here and in the action instead of being kept from
                                    // an earlier try.
                                    login();
                                    RRHH* f = hr::elegir(cod);
                                    f->MSHFlexGrid2->setEnabled(true);
                                    f->MSHFlexGrid2->clickCell(hr::fila(f->MSHFlexGrid2, "30", 8), 1);
                                },
                                [] { RRHH::get()->Command16->click(); },
                                [] { return testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Lanz_rh = 30").toInt() == 0; }}));

    faults::record(faults::run({"payroll correction (CORREGIR)",
                                [&] {
                                    login();
                                    Ajuste_Lanzamiento_Rrhh::get()->Show();
                                },
                                [] { Ajuste_Lanzamiento_Rrhh::get()->Command1->click(); },
                                [] {
                                    // Entry 1 has two RH_L rows and entry 2 has one: 2 + 1 = 3
                                    // rows must carry a SUELDO text. Correcting one payment per
                                    // entry would give 2 and fail.
                                    return testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'RH_L' "
                                                               "AND Obs LIKE 'SUELDO%'").toInt() == 3;
                                }}));
    testsupport::resetProgram();
}

// A new employee (NUEVO, OK): one row, written in a transaction of its own with its mark.
TEST(HrFaults, EveryStatementOfANewEmployee)
{
    const qint64 admin = hr::preparar();
    faults::record(faults::run({"new employee (NUEVO, OK)",
                                [admin] {
                                    testsupport::resetProgram();
                                    usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "TODOS", "0");
                                    RRHH* f = hr::abrir();
                                    hr::llenarNuevo(f);
                                },
                                [] { RRHH::get()->Command21->click(); },
                                [] {
                                    // Exactly one row: 0 means the save was lost, 2 that a
                                    // repeated press stored the employee twice.
                                    return testsupport::scalar("SELECT COUNT(*) FROM Funcionarios WHERE Nombre = 'JUAN PEREZ'")
                                               .toInt() == 1;
                                }}));
    testsupport::resetProgram();
}

}  // namespace
