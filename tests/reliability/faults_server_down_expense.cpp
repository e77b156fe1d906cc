// An expense saved while the server is down: the save says that nothing was stored and
// keeps the work; once the server is back, the same OK on the same screen stores it once
// and lists it.
#include "faults_server_down.h"

#include "expenses/GastoFixture.h"

using namespace serverdown;

namespace gastotest {
namespace {

using testsupport::Boxes;

class ServerDownExpense : public GastoTest {};

TEST_F(ServerDownExpense, AnExpenseSavedWhileTheServerIsDownIsStoredOnceWhenItIsBack)
{
    sesion("ADMIN", "TODOS");
    Lanz_Gasto* f = abrir();
    Entrada e;
    e.obs = "TONER DE IMPRESORA";
    llenar(f, e);
    const auto trabajo = [f] {
        return QStringList{f->Command21->Caption(), f->Text6->Text(), f->Text18->Text(),
                           f->Text18->isVisibleTo(f) ? "shown" : "hidden"}
            .join('|');
    };
    const QString held = trabajo();
    const auto guardarAhora = [f] {
        Boxes::reset();
        Boxes::answerAll(rt::vbYes);
        f->Command21->click();
        f->Timer1->fireIfArmed();
        const auto seen = Boxes::seen();
        Boxes::reset();
        return seen;
    };
    QList<rt::MsgBoxCall> down;
    QString heldWhileDown;
    testsupport::restartServer([&] {
        down = guardarAhora();
        heldWhileDown = trabajo();
    });
    expectNothingStoredTold(down);
    EXPECT_EQ(heldWhileDown.toStdString(), held.toStdString()) << "the screen dropped its work";
    const auto stored = [] { return filas("Serie = 'G' AND Obs = 'TONER DE IMPRESORA'"); };
    EXPECT_EQ(stored(), 0);

    ASSERT_EQ(Lanz_Gasto::get(), f) << "the screen was closed";
    const auto back = guardarAhora();
    EXPECT_EQ(stored(), 1);
    for (const auto& b : back) EXPECT_NE(b.buttons & 0x70, rt::vbCritical) << b.text.toStdString();
    // The list shows the new expense, as after any save.
    bool listed = false;
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
        listed = listed || f->MSHFlexGrid1->TextMatrix(r, 0) ==
                               testsupport::scalar("SELECT MAX(Lanz) FROM Movimientos WHERE Serie = 'G'").toString();
    EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace gastotest
