// A transfer left pending (its answer lost while the server could not be reached, the
// question answered CANCELAR), then another amount typed and TRANSFERIR pressed: the new
// transfer is stored as its own, the pending one once or not at all, and the user is told
// which by its name, never as the answer to the transfer just made.
#include "caja_fixture.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "support/Pending.h"

namespace caja {
namespace {

class TransferenciaPendiente : public Fixture {
protected:
    testsupport::PendingScope pendientes_;
    // The rows of transfers of `monto` from the central box to the small one.
    static qint64 transferencias(const char* monto)
    {
        return cuenta("Serie = 'TR_C' AND ((Cod_Cuenta = '1' AND Cuenta_Salida = ?) OR (Cod_Cuenta = '2' AND Cuenta_Entrada = ?))",
                      {monto, monto});
    }
};

TEST_F(TransferenciaPendiente, AnotherAmountIsStoredAndThePendingTransferIsToldByItsName)
{
    const QString nombre = QStringLiteral("TRANSFERENCIA DE 1.000 G$ DE CAJA CENTRAL G$ A CAJA CHICA G$");
    for (const auto& c : testsupport::kPendingFates) {
        SCOPED_TRACE(c.what);
        testsupport::resetProgram();
        testsupport::truncate({"Movimientos", "numeradores"});
        sesion(true);
        mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "100000", .serie = "L_CC", .lanzCaja = 1});
        Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
        transferir(f, "CAJA CHICA G$", "1000");
        Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes);
        const QString told = testsupport::leavePending(c.stored, [f] { f->Command6->press(); });
        EXPECT_TRUE(told.startsWith(rt::db::pendingMessage(nombre))) << told.toStdString();
        EXPECT_EQ(transferencias("1000"), c.stored ? 2 : 0);
        // The frame keeps the work: its outcome is not known yet.
        EXPECT_TRUE(f->Frame3->Visible());
        testsupport::reachable();
        Boxes::reset();

        // The user types another amount and presses TRANSFERIR.
        f->Text9->setText("2000");
        Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes);
        Boxes::expect(QStringLiteral("LA OPERACION QUE QUEDO PENDIENTE (%1) %2").arg(nombre, c.told));
        f->Command6->press();
        EXPECT_EQ(Boxes::pending(), 0);
        Boxes::reset();

        EXPECT_EQ(transferencias("2000"), 2) << "the transfer pressed was not stored";
        EXPECT_EQ(transferencias("1000"), c.stored ? 2 : 0) << "the pending transfer stored twice, or lost";
        EXPECT_EQ(cuenta("Serie = 'TR_C'"), c.stored ? 4 : 2);
        EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
        // As after any transfer: the frame closed, the box's list shown.
        EXPECT_FALSE(f->Frame3->Visible());
        EXPECT_TRUE(f->MSHFlexGrid1->Visible());
    }
}

}  // namespace
}  // namespace caja
