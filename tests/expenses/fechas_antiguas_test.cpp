// An expense of the earlier program keeps its old dates: dated 31/12/1999, or due on
// 30/12/1899 (that program's day for an empty date), it opens with those dates shown as
// they are and a modification that does not touch them stores them unchanged; a date
// typed anew is stored as typed.
#include "GastoFixture.h"

#include "runtime/MsgBox.h"

#include <QTest>
#include <functional>

using namespace gastotest;
using testsupport::Boxes;

namespace {

class OldDates : public GastoTest {};

TEST_F(OldDates, AModificationKeepsTheDatesItDidNotTouch)
{
    struct Case {
        const char* name;
        const char* fecha;  // stored before
        const char* venc;
        std::function<void(GastoPanel*)> edit;  // what the user does after MODIFICAR
        const char* shownFecha;
        const char* shownVenc;
        const char* storedFecha;
        const char* storedVenc;
    };
    const auto nada = [](GastoPanel*) {};
    // A new date typed in the date field; Enter puts the due date 30 days on.
    const auto nuevaFecha = [](GastoPanel* p) {
        p->Text3->setFocus();
        QTest::keyClicks(p->Text3, "150324");
        QTest::keyClick(p->Text3, Qt::Key_Return);
    };
    // A new due date typed, the date left alone.
    const auto nuevoVenc = [](GastoPanel* p) {
        p->Text4->setFocus();
        QTest::keyClicks(p->Text4, "010200");
    };
    const Case cases[] = {
        {"old dates untouched", "1999-12-31", "1899-12-30", nada, "31/12/1999", "30/12/1899", "1999-12-31", "1899-12-30"},
        {"old date, due date in range", "1999-12-31", "2000-01-30", nada, "31/12/1999", "30/01/2000", "1999-12-31",
         "2000-01-30"},
        {"dates in range", "2018-01-15", "2018-02-14", nada, "15/01/2018", "14/02/2018", "2018-01-15", "2018-02-14"},
        {"date typed anew", "1999-12-31", "1899-12-30", nuevaFecha, "31/12/1999", "30/12/1899", "2024-03-15",
         "2024-04-14"},
        {"due date typed anew", "1999-12-31", "1899-12-30", nuevoVenc, "31/12/1999", "30/12/1899", "1999-12-31",
         "2000-02-01"},
    };
    Lanz_Gasto* f = abrir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entrada e;
        e.credito = true;
        const qint64 lanz = guardar(f, e);
        testsupport::exec("UPDATE Movimientos SET Fecha = ?, Venc = ? WHERE Lanz = ?", {c.fecha, c.venc, lanz});
        cargar(f, lanz);
        EXPECT_EQ(f->Text3->Text(), c.shownFecha);
        EXPECT_EQ(f->Text4->Text(), c.shownVenc);

        f->Command9->click();
        ASSERT_EQ(f->Command21->Caption(), "SALVAR");
        c.edit(f);
        Boxes::expect("Esta seguro que desea MODIFICAR", rt::vbYes);
        f->Command21->click();
        EXPECT_EQ(Boxes::pending(), 0);
        const auto r = fila("Lanz = ? AND Serie = 'G'", {lanz});
        EXPECT_EQ(r.at("Fecha"), c.storedFecha);
        EXPECT_EQ(r.at("Venc"), c.storedVenc);
        f->Timer1->fireIfArmed();
    }
}

}  // namespace
