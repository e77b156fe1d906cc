// A second click that waited in the queue while a write ran, delivered by the real event
// loop: the window receives it once the handler has returned, before the list reload the
// handler armed, and passes it to whatever control lies under the pointer then. The screen
// has left the stored work by then, so the click stores nothing and asks nothing.
#include "GastoFixture.h"

#include "runtime/MsgBox.h"
#include "support/EventLoop.h"

#include <QCoreApplication>
#include <functional>

using testsupport::Boxes;

namespace gastotest {
namespace {

class QueuedClick : public GastoTest {};

TEST_F(QueuedClick, TheSecondClickOfAWriteStoresNothingMore)
{
    fondo("1", "900000");
    struct Case {
        const char* accion;
        const char* pregunta;  // the question of the press, answered Yes once
        // Brings the screen to the press; returns the button pressed.
        std::function<rt::CommandButton*(Lanz_Gasto*, qint64)> preparar;
        // What the one press stored, read back.
        std::function<bool(qint64)> guardado;
    };
    const Case cases[] = {
        {"new expense (OK)", "Esta seguro que desea GUARDAR",
         [](Lanz_Gasto* f, qint64) {
             Entrada e;
             e.obs = "CLIC EN COLA";
             llenar(f, e);
             return f->Command21;
         },
         [](qint64) { return filas("Serie = 'G' AND Obs = 'CLIC EN COLA'") == 1; }},
        {"payment (PAGAR, CONFIRMAR)", "Esta seguro que desea COBRAR",
         [](Lanz_Gasto* f, qint64 lanz) {
             cargar(f, lanz);
             f->Command2->click();
             elegirCaja(f, "CAJA CENTRAL");
             return f->Command6;
         },
         [](qint64 lanz) { return filas("Serie = 'C_G' AND Lanz = " + QString::number(lanz)) == 1 && estado(lanz) == "01"; }},
        {"deletion (ELIMINAR)", "Esta seguro que desea ELIMINAR",
         [](Lanz_Gasto* f, qint64 lanz) {
             cargar(f, lanz);
             return f->Command4;
         },
         [](qint64 lanz) { return filas("Lanz = " + QString::number(lanz)) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accion);
        testsupport::resetProgram();
        sesion("ADMIN", "TODOS");
        Lanz_Gasto* f = abrir();
        const qint64 lanz = guardar(f);
        f->Timer1->fireIfArmed();
        QCoreApplication::processEvents();
        rt::CommandButton* boton = c.preparar(f, lanz);
        ASSERT_TRUE(boton->isVisible() && boton->isEnabled());
        const qint64 antes = filas();
        Boxes::reset();
        // The user clicks again while the write runs (here: while its question is answered).
        Boxes::expect(c.pregunta, rt::vbYes, [boton] { testsupport::queueClick(boton); });
        boton->click();
        // The event loop delivers the queued click first, then runs the list reload.
        EXPECT_TRUE(testsupport::turnsUntil([f] { return f->Timer1->Interval() == 0; })) << "the list was not reloaded";
        EXPECT_TRUE(c.guardado(lanz));
        // Nothing else was written and no other box was shown (an unscripted box fails).
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(Boxes::seen().size(), 1) << Boxes::texts().join(" / ").toStdString();
        EXPECT_EQ(filas() - antes, QString(c.accion).startsWith("deletion") ? -1 : 1);
        EXPECT_TRUE(f->MSHFlexGrid1->isVisible()) << "the list is not shown";
    }
}

}  // namespace
}  // namespace gastotest
