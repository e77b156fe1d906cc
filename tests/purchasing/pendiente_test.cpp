// A line of an order left pending (the answer of its write lost while the server was out of
// reach, the question answered CANCELAR), then another line added on the same screen: the
// user is told what became of the pending line by its name, the new line is stored as its own
// and the pending one once or not at all.
#include "OrdenFixture.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "support/Pending.h"

using namespace ordentest;
using testsupport::Boxes;

namespace {

TEST_F(OrdenTest, OtraLineaTrasUnaPendienteSeGrabaComoPropiaYLaPendienteSeNombra)
{
    const struct {
        bool guardada;  // the pending line's COMMIT reached the server
        const char* dicho;
        QStringList lineas;
    } casos[] = {
        {true, "FUE GUARDADA", {"TUERCA|4.00|320.00", "ARANDELA|3.00|3.00", "TORNILLO|10.00|1500.00"}},
        {false, "NO FUE GUARDADA", {"TUERCA|4.00|320.00", "TORNILLO|10.00|1500.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dicho);
        TearDown();
        SetUp();
        proveedor(1, "FERRETERIA SUR");
        const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
        item(o, "", "TORNILLO", "10", "150");
        abrir();
        elegir(o);
        f->Command13->press();
        const QString pendiente = QString("ARANDELA EN LA ORDEN DE COMPRA Nº %1").arg(o);
        testsupport::PendingScope scope;
        testsupport::leavePending(c.guardada, [this] { linea({}, "ARANDELA", "3", "1"); }, pendiente);
        EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra_itens WHERE Produto = 'ARANDELA'"), c.guardada ? "1" : "0");
        testsupport::reachable();

        // The next line on the same screen: its own press, no question about it.
        Boxes::reset();
        Boxes::expect(QString("LA OPERACION QUE QUEDO PENDIENTE (%1) %2").arg(pendiente, c.dicho));
        linea({}, "TUERCA", "4", "80");
        EXPECT_EQ(Boxes::texts().size(), 1) << Boxes::texts().join(" / ").toStdString();
        EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
        EXPECT_EQ(columna("SELECT CONCAT_WS('|', Produto, Cantidad, Total) FROM orden_compra_itens ORDER BY Cod_Mov DESC"),
                  c.lineas);
        // The screen shows the order's lines as stored, its panel closed as after any line.
        EXPECT_FALSE(f->Frame8->isVisibleTo(f));
        EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(1, 2), "TUERCA");
        EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(c.lineas.size(), 2), "TORNILLO");
    }
}

}  // namespace
