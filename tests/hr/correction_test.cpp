// The payroll correction: asks, runs for "TODOS" only, touches only lines without a box
// name, and a second press changes nothing.
#include "hr_fixture.h"

#include "hr/Ajuste_Lanzamiento_Rrhh.h"
#include "runtime/Db.h"

using testsupport::Boxes;
using namespace rt;

namespace {

// Runs the payroll correction through its button and compares the settlement lines (Serie RH_L)
// before and after. lineas() gives each line as item:Cuenta/Obs in the order of Cod_Movimientos,
// so a corrected line shows its old Obs moved to Cuenta and the text of its item in Obs. Each test
// inserts its own rows, queues the expected message boxes before the click that raises them, and
// resets the program at its end.
QStringList lineas()
{
    return usuarios::columna("SELECT CONCAT(Lanz_rh, ':', Cuenta, '/', Obs) FROM Movimientos WHERE Serie = 'RH_L' "
                             "ORDER BY Cod_Movimientos");
}

TEST(Correction, OnePressSecondPressAndDeletedItem)
{
    const qint64 admin = hr::preparar();
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz_rh, Cuenta, Obs) VALUES "
                      "('RH', 1, '', 'SUELDO MARZO'), ('RH_L', 1, '', 'PAGO 1'), "
                      "('RH_A', 2, 'CAJA CENTRAL', 'ANTECIPO'), ('RH_L', 2, 'CAJA CENTRAL', 'PAGO 2'), "
                      "('RH_L', 3, '', 'PAGO SIN ITEM')");
    Ajuste_Lanzamiento_Rrhh* f = Ajuste_Lanzamiento_Rrhh::get();
    f->Show();

    Boxes::expect("Esta seguro que desea CORREGIR los lanzamientos de RRHH", vbNo);
    f->Command1->click();
    EXPECT_EQ(lineas(), (QStringList{"1:/PAGO 1", "2:CAJA CENTRAL/PAGO 2", "3:/PAGO SIN ITEM"}));

    Boxes::expect("Esta seguro que desea CORREGIR los lanzamientos de RRHH", vbYes);
    Boxes::expect("REGISTROS CORREGIDOS: 1", vbOK);
    f->Command1->click();
    EXPECT_EQ(lineas(), (QStringList{"1:PAGO 1/SUELDO MARZO", "2:CAJA CENTRAL/PAGO 2", "3:/PAGO SIN ITEM"}));

    Boxes::expect("Esta seguro que desea CORREGIR los lanzamientos de RRHH", vbYes);
    Boxes::expect("REGISTROS CORREGIDOS: 0", vbOK);
    f->Command1->click();
    EXPECT_EQ(lineas(), (QStringList{"1:PAGO 1/SUELDO MARZO", "2:CAJA CENTRAL/PAGO 2", "3:/PAGO SIN ITEM"}));

    // A user whose scope is a branch may not run it.
    testsupport::resetProgram();
    const qint64 u = usuarios::crearUsuario("PEDRO", "X", "QUELMA");
    usuarios::iniciarSesion("PEDRO", "X", u, "QUELMA", "0");
    testsupport::exec("UPDATE Movimientos SET Cuenta = '' WHERE Lanz_rh = 1 AND Serie = 'RH_L'");
    f = Ajuste_Lanzamiento_Rrhh::get();
    // The refusal comes instead of the question; no answer is queued for one.
    Boxes::expect("NO TIENES PERMISO", vbOK);
    f->Command1->click();
    EXPECT_EQ(lineas().first(), "1:/SUELDO MARZO");
    EXPECT_EQ(Boxes::pending(), 0);
    (void)admin;
    testsupport::resetProgram();
}

TEST(Correction, ARunAgainAfterADeadlockCountsItsOwnLinesOnly)
{
    const qint64 admin = hr::preparar();
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz_rh, Cuenta, Obs) VALUES "
                      "('RH', 1, '', 'SUELDO MARZO'), ('RH_L', 1, '', 'PAGO 1'), "
                      "('RH_A', 2, 'CAJA CENTRAL', 'ANTECIPO'), ('RH_L', 2, '', 'PAGO 2')");
    // The second line's update fails once as a deadlock, after the first was corrected.
    testsupport::deadlockOnce("Movimientos", "UPDATE", 2);
    // retries() is a running total, so the test measures the difference.
    const int antes = rt::db::retries();
    Ajuste_Lanzamiento_Rrhh* f = Ajuste_Lanzamiento_Rrhh::get();
    f->Show();
    Boxes::expect("Esta seguro que desea CORREGIR los lanzamientos de RRHH", vbYes);
    // The failed try had already corrected one line. A counter kept across tries would report 1 +
    // 2 = 3.
    Boxes::expect("REGISTROS CORREGIDOS: 2", vbOK);
    f->Command1->click();
    testsupport::clearDeadlocks();
    EXPECT_EQ(rt::db::retries() - antes, 1);
    EXPECT_EQ(lineas(), (QStringList{"1:PAGO 1/SUELDO MARZO", "2:PAGO 2/ANTECIPO"}));
    EXPECT_EQ(Boxes::pending(), 0);
    (void)admin;
    testsupport::resetProgram();
}

// An old database gave item number 1 to two employees: each settlement line takes the text
// of its own employee's item.
TEST(Correction, EachLineTakesItsOwnEmployeesItem)
{
    const qint64 admin = hr::preparar();
    // The lines are inserted in the opposite order to the items, so neither the item number alone
    // nor the position gives the right pairs; Cod_Funcionario must match too.
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz_rh, Cod_Funcionario, Cuenta, Obs) VALUES "
                      "('RH', 1, '5', '', 'SUELDO MARZO'), ('RH', 1, '7', '', 'COMISION ABRIL'), "
                      "('RH_L', 1, '7', '', 'PAGO 7'), ('RH_L', 1, '5', '', 'PAGO 5')");
    Ajuste_Lanzamiento_Rrhh* f = Ajuste_Lanzamiento_Rrhh::get();
    f->Show();
    Boxes::expect("Esta seguro que desea CORREGIR los lanzamientos de RRHH", vbYes);
    Boxes::expect("REGISTROS CORREGIDOS: 2", vbOK);
    f->Command1->click();
    EXPECT_EQ(lineas(), (QStringList{"1:PAGO 7/COMISION ABRIL", "1:PAGO 5/SUELDO MARZO"}));
    EXPECT_EQ(Boxes::pending(), 0);
    (void)admin;
    testsupport::resetProgram();
}

}  // namespace
