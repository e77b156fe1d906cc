// A transfer left pending (its answer lost while the server could not be reached, the
// question answered CANCELAR), then another amount typed and TRANSFERIR pressed: the new
// transfer is stored as its own, the pending one once or not at all, and the user is told
// which by its name, never as the answer to the transfer just made.
#include "caja_fixture.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "support/Pending.h"
#include "support/SessionClock.h"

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

// The frame left pending late in the day and pressed again after midnight (the server's
// clock, as the station reads it, on the next day): the same transfer, stored once, never a
// second one dated the new day. And the same with the exchange's frame.
TEST_F(TransferenciaPendiente, TheSameFramePressedAgainAfterMidnightIsTheSameTransfer)
{
    struct Case {
        const char* what;
        bool cambio;
        const char* nombre;
        const char* serie;  // the rows of the document, by their amounts
    };
    const Case casos[] = {
        {"transfer", false, "TRANSFERENCIA DE 1.000 G$ DE CAJA CENTRAL G$ A CAJA CHICA G$",
         "Serie = 'TR_C' AND Cliente = 'TRANSFERENCIA ENTRE CAJAS'"},
        {"exchange", true, "CAMBIO DE 73.004 G$ DE CAJA CENTRAL G$ A CAJA DOLARES",
         "Serie = 'TR_C' AND Cliente = 'CAMBIO DE MONEDAS'"},
    };
    for (const Case& k : casos)
        for (const auto& c : testsupport::kPendingFates) {
            SCOPED_TRACE(std::string(k.what) + ", " + c.what);
            testsupport::resetProgram();
            testsupport::truncate({"Movimientos", "numeradores"});
            sesion(true);
            mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "100000", .serie = "L_CC", .lanzCaja = 1});
            Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
            // The question comes first, then the boxes of the write.
            const auto pregunta = [&] {
                Boxes::expect(k.cambio ? "Esta seguro que desea REALIZAR EL CAMBIO" : "Esta seguro que desea TRANSFERIR",
                              rt::vbYes);
            };
            const auto presionar = [&] { (k.cambio ? f->Command5 : f->Command6)->press(); };
            if (!k.cambio) {
                transferir(f, "CAJA CHICA G$", "1000");
            } else {
                f->Command2->press();
                const int i = f->Combo4->findText("CAJA DOLARES");
                ASSERT_GE(i, 0);
                f->Combo4->setCurrentIndex(i);
                emit f->Combo4->activated(i);
                f->Text6->setText("73004");
            }
            const QString nombre = QString::fromLatin1(k.nombre);
            pregunta();
            testsupport::leavePending(c.stored, presionar, nombre);
            EXPECT_EQ(cuenta(k.serie), c.stored ? 2 : 0);
            testsupport::reachable();
            Boxes::reset();

            // The station's clock reads the next day, five minutes after midnight.
            testsupport::SessionClock reloj;
            const QDate manana = hoy().addDays(1);
            ASSERT_EQ(reloj.afterMidnight(5), manana);
            pregunta();
            Boxes::expect(QStringLiteral("LA OPERACION QUE QUEDO PENDIENTE (%1) %2").arg(nombre, c.told));
            presionar();
            EXPECT_EQ(Boxes::pending(), 0);
            Boxes::reset();

            // One pair: the first press's, or this one's, dated the day it was stored.
            EXPECT_EQ(cuenta(k.serie), 2) << "the pending frame stored twice, or lost";
            const QString delDia = QString::fromLatin1(k.serie) + QStringLiteral(" AND Fecha = ?");
            EXPECT_EQ(cuenta(delDia, {c.stored ? hoy() : manana}), 2);
            EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
            // As after any transfer: the frame closed, the box's list shown.
            EXPECT_FALSE((k.cambio ? f->Frame4 : f->Frame3)->Visible());
        }
}

}  // namespace
}  // namespace caja
