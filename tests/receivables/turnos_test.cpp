// PAGAR and COBRAR take the turn of each document they settle (the turn the expense screen's
// CANCELAR, ELIMINAR and SALVAR take for their document), so that a document changed or
// deleted on one node of a cluster and settled on another conflict.
#include "Deudas_fixture.h"

using namespace deudas;
using testsupport::Boxes;

namespace {

class Turnos : public DeudasTest {};

qint64 turno(qint64 lanz)
{
    return testsupport::scalar("SELECT COALESCE(MAX(ultimo), 0) FROM numeradores WHERE nombre = ?",
                               {QStringLiteral("Movimientos.documento.%1").arg(lanz)})
        .toLongLong();
}

TEST_F(Turnos, EachSettledDocumentsTurnIsTakenByThePosting)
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
    gasto({5, 13, "G$", "300000", hoy().addDays(2)});
    {
        SCOPED_TRACE("PAGAR of documents 3 and 4");
        Pagar_Cuentas* s = Pagar_Cuentas::get();
        cargar(s, "13");
        marcar(s, 1);
        marcar(s, 2);
        s->Command3->press();
        elegirCaja(s, "CAJA GS");
        Boxes::expect("Esta seguro que desea PAGAR ESTA CUENTA", rt::vbYes);
        s->Command4->press();
        EXPECT_EQ(count("Serie = 'PC'"), 2);
        EXPECT_EQ(turno(3), 1);
        EXPECT_EQ(turno(4), 1);
        EXPECT_EQ(turno(5), 0) << "a document not paid";
    }
    {
        SCOPED_TRACE("COBRAR of documents 1 and 2");
        testsupport::resetProgram();
        sesion();
        Cobrar_Cuentas* s = Cobrar_Cuentas::get();
        cargar(s, "12");
        marcar(s, 1);
        marcar(s, 2);
        s->Command3->press();
        elegirCaja(s, "CAJA GS");
        s->Text4->setText("15/03/2026");
        Boxes::expect("Esta seguro que desea COBRAR ESTA CUENTA ", rt::vbYes);
        s->Command4->press();
        EXPECT_EQ(count("Serie = 'CC'"), 2);
        EXPECT_EQ(turno(1), 1);
        EXPECT_EQ(turno(2), 1);
    }
}

}  // namespace
