// The texts an allowance composes from its box's name ("RECIBIDO DE CAJA<box>" when it is
// funded, "ENVIADO A <box>" when money returns to it) fit the ledger's `Produto`: a name as
// long as the register allows is cut where the column ends, and the rows are written whole.
#include "viaticos_fixture.h"

using namespace viaticostest;
using testsupport::Boxes;

namespace {

class ViaticosTextos : public ViaticosTest {};

TEST_F(ViaticosTextos, TextsNamingTheBoxAreCutAtTheColumn)
{
    // 239 fills "RECIBIDO DE CAJA" and the name to the column exactly.
    const int largos[] = {239, 246, 255};
    for (const int largo : largos) {
        SCOPED_TRACE(largo);
        TearDown();
        SetUp();
        const QString caja = QString(largo - 1, QLatin1Char('C')) + QLatin1Char('1');
        testsupport::exec("UPDATE Cuentas SET Descripcion = ? WHERE Cod_Cuenta = 1", {caja});
        abrir();
        nuevo(caja, "250.000");
        confirmarNuevo();
        elegir(1);
        devolver("80.000");
        EXPECT_EQ(Boxes::seen().size(), 2) << Boxes::texts().join(" / ").toStdString();
        EXPECT_EQ(valor("SELECT CONCAT_WS('|', Cod_Caja, CAJA, VALOR) FROM control_viaticos"), "1|" + caja + "|250000.00");
        const QString recibido = "RECIBIDO DE CAJA" + caja;
        const QString enviado = "ENVIADO A " + caja;
        EXPECT_EQ(columna("SELECT CONCAT_WS('|', Serie, Cod_Cuenta, Cuenta, Produto, Obs, Cuenta_Entrada, Cuenta_Salida, "
                          "Cod_Viatico) FROM Movimientos WHERE Serie LIKE 'TR_V%' ORDER BY Cod_Movimientos"),
                  (QStringList{"TR_V_E|1|" + caja + "|ENVIADO A VIATICO Nº1|ENVIADO A VIATICO Nº1|0.00|250000.00|1",
                               "TR_V_R|7|CAJA VIATICOS G$ QLM|" + recibido.left(255) + "|" + recibido +
                                   "|250000.00|0.00|1",
                               "TR_V_E|7|CAJA VIATICOS G$ QLM|" + enviado.left(255) + "|" + enviado + "|0.00|80000.00|1",
                               "TR_V_R|1|" + caja + "|RECIBIDO DEV. VIATICO Nº 1|RECIBIDO DEV. VIATICO Nº 1|80000.00|"
                                                    "0.00|0"}));
    }
}

}  // namespace
