// A new voucher left pending (the answer of its write lost while the server was out of
// reach, the question answered CANCELAR), then another voucher typed over it and added: the
// user is told what became of the pending voucher by its name, the new one is stored as its
// own and the pending one once or not at all.
#include "vale_fixture.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "support/Pending.h"

using namespace valetest;
using testsupport::Boxes;

namespace {

const QString kPendiente = "VALE COMBUSTIBLE DE 1.500.000 G$ PARA CAMION VOLVO FH";

class ValePendiente : public ValeTest {
protected:
    // The screen afresh, NUEVO and a voucher of 1.500.000 G$ added, its write left pending
    // (stored or not); the server is out of reach until reachable(). The caller holds a
    // PendingScope.
    Vehiculos_Vale_Combustibles* dejarPendiente(bool guardado)
    {
        TearDown();
        SetUp();
        Vehiculos_Vale_Combustibles* f = abrir();
        llenarNuevo(f);
        testsupport::leavePending(guardado, [f] { f->Command3->press(); }, kPendiente);
        return f;
    }
};

}  // namespace

TEST_F(ValePendiente, OtroValeTrasUnoPendienteSeGrabaComoPropioYElPendienteSeNombra)
{
    const QString& pendiente = kPendiente;
    const struct {
        bool guardado;  // the pending voucher's COMMIT reached the server
        const char* dicho;
        QString valores;  // the vouchers' values, in their order
    } casos[] = {
        {true, "FUE GUARDADA", "1500000.00|800000.00"},
        {false, "NO FUE GUARDADA", "800000.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dicho);
        testsupport::PendingScope scope;
        Vehiculos_Vale_Combustibles* f = dejarPendiente(c.guardado);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM control_vale_combustibles"), c.guardado ? 1 : 0);
        // The panel still holds the voucher; the user types another value over it.
        ASSERT_TRUE(f->Frame3->isVisible());
        testsupport::reachable();
        f->Text5->setText("800000");
        testsupport::press(f->Text5, Qt::Key_Return);

        Boxes::reset();
        Boxes::expect(QString("LA OPERACION QUE QUEDO PENDIENTE (%1) %2").arg(pendiente, c.dicho));
        f->Command3->press();
        EXPECT_EQ(Boxes::texts().size(), 1) << Boxes::texts().join(" / ").toStdString();
        EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
        EXPECT_EQ(testsupport::scalar("SELECT GROUP_CONCAT(Valor_Vale ORDER BY Cod_Vale SEPARATOR '|') "
                                      "FROM control_vale_combustibles")
                      .toString(),
                  c.valores);
        // Back to the list, as after any voucher stored.
        EXPECT_FALSE(f->Frame3->isVisible());
        recargar(f);
        EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 6), "PENDIENTE");
    }
}

// The same voucher typed again after NUEVO (another voucher begun, its fields the same): it
// only looks like the pending one. Stored, the press says so and asks whether this is
// another: SI stores it, NO stores nothing and keeps the panel (then the stored voucher's).
// Not stored, the press says
// so and stores it once.
TEST_F(ValePendiente, ElMismoValeTrasNuevoSePreguntaSiEsOtro)
{
    const QString& pendiente = kPendiente;
    const struct {
        const char* que;
        bool guardado;
        int respuesta;  // to the question, when it is asked
        QStringList dichos;
        int vales;
    } casos[] = {
        {"stored, SI", true, rt::vbYes, {rt::db::pendingLookAlikeQuestion(pendiente)}, 2},
        {"stored, NO", true, rt::vbNo,
         {rt::db::pendingLookAlikeQuestion(pendiente), rt::db::pendingLookAlikeRefusedMessage(pendiente)}, 1},
        {"not stored", false, rt::vbYes, {rt::db::pendingNotStoredMessage(pendiente)}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        testsupport::PendingScope scope;
        Vehiculos_Vale_Combustibles* f = dejarPendiente(c.guardado);
        testsupport::reachable();
        // NUEVO again, and the same voucher typed.
        llenarNuevo(f);
        Boxes::reset();
        Boxes::expect(QString(), c.respuesta);
        Boxes::answerAll(rt::vbOK);
        f->Command3->press();
        EXPECT_EQ(Boxes::texts(), c.dichos);
        Boxes::reset();
        EXPECT_EQ(contar("SELECT COUNT(*) FROM control_vale_combustibles"), c.vales);
        EXPECT_EQ(f->Frame3->isVisible(), c.respuesta == rt::vbNo) << "the panel's work";
        if (c.respuesta == rt::vbNo) {
            // The panel is the stored voucher's now: pressed again, it goes on as after a save.
            Boxes::answerAll(rt::vbOK);
            f->Command3->press();
            EXPECT_EQ(Boxes::texts(), QStringList{rt::db::pendingStoredMessage(pendiente)});
            Boxes::reset();
            EXPECT_EQ(contar("SELECT COUNT(*) FROM control_vale_combustibles"), 1);
            EXPECT_FALSE(f->Frame3->isVisible());
        }
        EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
    }
}
