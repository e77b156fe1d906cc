// Travel allowances: opening, a return, an advance and FINALIZAR, with every statement of
// their transactions failing in turn.
#include "faults_harness.h"

#include "allowances/viaticos_fixture.h"

using namespace viaticostest;

namespace {

// Runs each allowance operation through faults::run as four parts: a label, a setup, the button
// press under test and a query that tells whether the work is in the database. The setups call
// again() first, so an attempt starts from a newly opened screen and not from what the previous
// one left. The presses look the screen up with Control_Viaticos::get() instead of keeping a
// pointer. Two allowances are seeded for all four operations, and the expected counts depend on
// them.
class AllowanceFaults : public ViaticosTest {
protected:
    void again()
    {
        testsupport::resetProgram();
        sesion(QStringLiteral("TODOS"));
        abrir();
    }
};

TEST_F(AllowanceFaults, EveryStatementOfTheAllowanceOperations)
{
    const qint64 v = viatico("G$", "100000", "0", "2026-03-05 14:30:00", 500);
    movimiento(v, "C_G", "20000", "20000", 900);
    // One whose movements add up to its value: it can be finished.
    const qint64 cerrado = viatico("G$", "1000", "0", "2026-03-05 15:30:00", 501);
    movimiento(cerrado, "C_G", "1000", "1000", 901);

    // The expected 3 is the two allowances seeded above plus the one opened here, so seeding
    // another one changes this number too.
    faults::record(faults::run({"allowance opening (TRANSFERIR)",
                                [this] {
                                    again();
                                    nuevo(kCentral, "250.000");
                                },
                                [] { Control_Viaticos::get()->Command14->press(); },
                                [] { return valor("SELECT COUNT(*) FROM control_viaticos") == "3"; }}));

    faults::record(faults::run({"allowance return (DEVOLUCION)",
                                [this, v] {
                                    again();
                                    elegir(v);
                                    elegirTipo("DEVOLUCION");
                                    // The dot groups thousands: 30.000 typed here is the 30000
                                    // that the check looks for.
                                    f->Text10->setText("30.000");
                                },
                                [] { Control_Viaticos::get()->Command18->press(); },
                                [] {
                                    // A finished return has two movements. The amount may stand in
                                    // either column, so both the outgoing and the incoming side
                                    // are counted, and one side alone does not pass.
                                    return valor("SELECT COUNT(*) FROM Movimientos WHERE Serie LIKE 'TR_V%' "
                                                 "AND (Cuenta_Entrada = 30000 OR Cuenta_Salida = 30000)") == "2";
                                }}));

    faults::record(faults::run({"allowance advance (ANTECIPO)",
                                [this, v] {
                                    again();
                                    elegir(v);
                                    elegirTipo("ANTECIPO");
                                    f->Text26->setText("30.000");
                                    f->Text27->setText("combustible");
                                },
                                [] { Control_Viaticos::get()->Command13->press(); },
                                [] { return valor("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'RH_A'") == "1"; }}));

    faults::record(faults::run({"allowance FINALIZAR",
                                [this, cerrado] {
                                    again();
                                    elegir(cerrado);
                                },
                                [] { Control_Viaticos::get()->Command5->press(); },
                                [cerrado] {
                                    // Looked up by its own code, so the state of the other
                                    // allowance cannot satisfy the check.
                                    return valor("SELECT ESTADO FROM control_viaticos WHERE Cod_Mov_Viatico = ?", {cerrado}) == "1";
                                }}));
}

}  // namespace
