// A fuel voucher's finalisation (the ledger's payable and the finished voucher), with every
// statement of its transaction failing in turn.
#include "faults_harness.h"

#include "allowances/vale_fixture.h"

using namespace valetest;

namespace {

class VoucherFaults : public ValeTest {};

TEST_F(VoucherFaults, EveryStatementOfTheFinalisation)
{
    const qint64 vale = crearVale(Vale());
    faults::record(faults::run({"voucher finalisation (FINALIZAR)",
                                [vale] {
                                    testsupport::resetProgram();
                                    iniciarSesion("TODOS");
                                    prepararFinalizar(abrir(), vale, "07/03/2024", "4567", "1.000.000", "200");
                                },
                                [] { Vehiculos_Vale_Combustibles::get()->Command3->press(); },
                                [] {
                                    return filasG() == 1 &&
                                           fila("SELECT Estado FROM control_vale_combustibles").value("Estado") != "0";
                                }}));
}

// A new voucher (ADICIONAR): the type's centre's turn, the type read again and the voucher,
// with every statement failing in turn.
TEST_F(VoucherFaults, EveryStatementOfTheIssue)
{
    faults::record(faults::run({"voucher issue (ADICIONAR)",
                                [] {
                                    testsupport::resetProgram();
                                    iniciarSesion("TODOS");
                                    llenarNuevo(abrir());
                                },
                                [] { Vehiculos_Vale_Combustibles::get()->Command3->press(); },
                                [] {
                                    return contar("SELECT COUNT(*) FROM control_vale_combustibles WHERE Cod_Tipo_Gasto = '10' "
                                                  "AND Estado = '0'") == 1;
                                }}));
}

}  // namespace
