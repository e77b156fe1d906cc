// The payment of an expense left pending (its answer lost while the server could not be
// reached, the question answered CANCELAR), then the payment of another expense on the same
// screen: that one is paid as its own, the pending one is stored once or not at all, and
// the user is told which by its name, never as the answer to the payment just made.
#include "GastoFixture.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "support/Pending.h"

namespace gastotest {
namespace {

using testsupport::Boxes;

class GastoPendiente : public GastoTest {
protected:
    testsupport::PendingScope pendientes_;
    // The payment rows of a document.
    static qint64 pagos(qint64 lanz)
    {
        return testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'C_G' AND Lanz = ?", {lanz}).toLongLong();
    }
};

TEST_F(GastoPendiente, ThePaymentOfAnotherExpenseIsPaidAndThePendingOneIsToldByItsName)
{
    fondo("1", "5000000");
    for (const auto& c : testsupport::kPendingFates) {
        SCOPED_TRACE(c.what);
        Lanz_Gasto* f = abrir();
        const qint64 a = guardar(f);
        Entrada otro;
        otro.valor = "44000";
        otro.obs = "CARTUCHOS";
        const qint64 b = guardar(f, otro);
        ASSERT_EQ(estado(a), "10");
        ASSERT_EQ(estado(b), "10");
        const QString nombreA = QStringLiteral("PAGO DEL GASTO %1 (250.000 G$)").arg(a);

        cargar(f, a);
        f->Command2->click();
        elegirCaja(f, "CAJA CENTRAL");
        Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
        const QString told = testsupport::leavePending(c.stored, [f] { f->Command6->click(); });
        EXPECT_TRUE(told.startsWith(rt::db::pendingMessage(nombreA))) << told.toStdString();
        EXPECT_TRUE(rt::db::pending(Comandos_Consultas::BD_S()));
        EXPECT_EQ(pagos(a), c.stored ? 1 : 0);
        testsupport::reachable();
        Boxes::reset();

        // The user leaves A and pays B.
        f->Command7->click();
        f->Command3->click();
        cargar(f, b);
        ASSERT_EQ(f->Text12->Text(), QString::number(b));
        f->Command2->click();
        elegirCaja(f, "CAJA CENTRAL");
        Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
        Boxes::expect(QStringLiteral("LA OPERACION QUE QUEDO PENDIENTE (%1) %2").arg(nombreA, c.told));
        f->Command6->click();
        EXPECT_EQ(Boxes::pending(), 0);
        Boxes::reset();

        EXPECT_EQ(estado(b), "01") << "B was not paid";
        EXPECT_EQ(pagos(b), 1);
        EXPECT_EQ(estado(a), c.stored ? "01" : "10");
        EXPECT_EQ(pagos(a), c.stored ? 1 : 0) << "A paid again, or lost";
        EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
        // B's payment goes on as any payment: back to the list.
        EXPECT_TRUE(f->Timer1->fireIfArmed());
        EXPECT_TRUE(f->MSHFlexGrid1->Visible());
    }
}

// A travel expense whose save was left pending and stored, OK pressed again: it is not stored
// again, and the screen goes on to its payment as after an answered save, with the document
// as it was stored (what the payment compares it with), so that the payment pays it.
TEST_F(GastoPendiente, ATravelExpenseFoundStoredGoesOnToItsPayment)
{
    fondo("7", "900000");
    fondo("8", "1000");
    const struct {
        const char* moneda;
        const char* valor;
        const char* clase;
        const char* viatico;
        const char* caja;
        const char* nombre;
    } cases[] = {
        {"G$", "250000", "Sin Factura", "16", "CAJA VIATICOS G$ QLM", "GASTO DE FERRETERIA CENTRAL POR 250.000 G$"},
        {"U$D", "100,75", "IVA 10 %", "15", "CAJA VIATICOS U$D QLM", "GASTO DE FERRETERIA CENTRAL POR 100,75 U$D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moneda);
        Lanz_Gasto_Viaticos* v = abrirViaje(c.viatico);
        Entrada e;
        e.moneda = c.moneda;
        e.valor = c.valor;
        e.clase = c.clase;
        e.fobrix = "SI";
        llenar(v, e);
        const auto guardados = [&] {
            return testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'G' AND Cod_Viatico = ?", {c.viatico})
                .toInt();
        };

        Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
        const QString told = testsupport::leavePending(true, [v] { v->Command21->click(); });
        EXPECT_TRUE(told.startsWith(rt::db::pendingMessage(c.nombre))) << told.toStdString();
        EXPECT_EQ(guardados(), 1);
        EXPECT_FALSE(v->Frame4->Visible()) << "the payment of a save not yet known";
        testsupport::reachable();
        Boxes::reset();

        Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
        Boxes::expect(QStringLiteral("LA OPERACION QUE QUEDO PENDIENTE (%1) FUE GUARDADA").arg(c.nombre));
        v->Command21->click();
        EXPECT_EQ(guardados(), 1) << "stored twice";
        const qint64 lanz =
            testsupport::scalar("SELECT Lanz FROM Movimientos WHERE Serie = 'G' AND Cod_Viatico = ?", {c.viatico}).toLongLong();
        EXPECT_EQ(v->Text12->Text(), QString::number(lanz));
        ASSERT_TRUE(v->Frame4->Visible());

        elegirCaja(v, c.caja);
        Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
        v->Command6->click();
        EXPECT_EQ(Boxes::pending(), 0);
        Boxes::reset();
        EXPECT_FALSE(Lanz_Gasto_Viaticos::isLoaded());
        EXPECT_EQ(estado(lanz), "01");
        EXPECT_EQ(pagos(lanz), 1);
    }
}

}  // namespace
}  // namespace gastotest
