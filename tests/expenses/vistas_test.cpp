// The views of the expense screen: which containers each view shows, and that the list
// takes no click while it is hidden.
#include "GastoFixture.h"

#include "runtime/MsgBox.h"

#include <functional>

using testsupport::Boxes;

namespace gastotest {
namespace {

// Drives the expense form from one view to the next by clicks and timer fires, then compares which
// containers are shown with an expected string. contenedores() reduces the form to twelve digits,
// and a table of cases pairs each route into a view with its digits and, where Frame6 shows, the
// caption of Command21. Two entries saved beforehand, one of them paid, serve the cases that load
// a document. A second test clicks the saved entry's row while a new entry is open and checks that
// the new entry stays as it was.
class Views : public GastoTest {
protected:
    // The containers in a fixed order, each "1" when shown; the entry panel also as
    // enabled ("1") or not.
    static QString contenedores(Lanz_Gasto* f)
    {
        // isHidden() reads a widget's own flag, so a container that was not hidden itself gives 1
        // even inside a hidden parent; isVisible() would give 0 there.
        QString s;
        for (QWidget* w : std::initializer_list<QWidget*>{f->Frame2, f->Frame10, f->Command17, f->MSHFlexGrid1, f->Frame3})
            s += w->isHidden() ? '0' : '1';
        s += f->Frame3->isEnabled() ? '1' : '0';
        for (QWidget* w : std::initializer_list<QWidget*>{f->Frame6, f->Frame8, f->Frame9, f->Frame12, f->Frame4, f->Frame15})
            s += w->isHidden() ? '0' : '1';
        return s;
    }
};

TEST_F(Views, EachViewShowsExactlyItsContainers)
{
    fondo("1", "900000");
    qint64 pendiente = 0;
    qint64 pagado = 0;
    {
        Lanz_Gasto* f = abrir();
        pendiente = guardar(f);
        pagado = guardar(f);
        // Only the second entry is paid; the first stays pending for the cases that modify or pay
        // it.
        cargar(f, pagado);
        f->Command2->click();
        elegirCaja(f, "CAJA CENTRAL");
        Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
        f->Command6->click();
        // ASSERT ends the test here if the payment did not take, since the paid cases would then
        // compare the wrong view.
        ASSERT_EQ(estado(pagado), "01");
    }
    const auto nuevo = [](Lanz_Gasto* f) {
        f->Timer1->fireIfArmed();
        f->Command1->click();
    };
    // The inner lambda copies lanz because it runs later, in the loop, when the parameter is gone.
    // Both numbers must therefore be saved before the table is built.
    const auto documento = [&](qint64 lanz) { return [lanz](Lanz_Gasto* f) { cargar(f, lanz); }; };

    struct Case {
        const char* vista;
        std::function<void(Lanz_Gasto*)> entrar;
        // Frame2 Frame10 Command17 MSHFlexGrid1 Frame3 (shown, enabled) Frame6 Frame8
        // Frame9 Frame12 Frame4 Frame15
        const char* esperado;
        const char* caption;  // of Command21 where Frame6 shows
    };
    const Case cases[] = {
        {"created", [](Lanz_Gasto*) {}, "101000000000", nullptr},
        {"list", [](Lanz_Gasto* f) { f->Timer1->fireIfArmed(); }, "111100000000", nullptr},
        {"new entry", nuevo, "000011100000", "OK"},
        {"new entry after a shared one",
         [&](Lanz_Gasto* f) {
             // The last digit matters here: Frame15 appears during the first entry and must be
             // gone in the second.
             nuevo(f);
             elegir(f->Combo3, "PROYECTOS");
             f->Option9->setChecked(true);
             EXPECT_TRUE(f->Frame15->Visible());
             f->Command20->click();
             nuevo(f);
         },
         "000011100000", "OK"},
        {"document, pending", documento(pendiente), "000010010000", nullptr},
        {"document, paid", documento(pagado), "000010011000", nullptr},
        {"modify",
         [&](Lanz_Gasto* f) {
             cargar(f, pendiente);
             f->Command9->click();
         },
         "000011100000", "SALVAR"},
        {"confirm",
         [&](Lanz_Gasto* f) {
             cargar(f, pagado);
             f->Command10->click();
         },
         "000011101000", "CONFIRMAR"},
        {"payment",
         [&](Lanz_Gasto* f) {
             cargar(f, pendiente);
             f->Command2->click();
         },
         "000000000010", nullptr},
        {"payment's VOLVER",
         [&](Lanz_Gasto* f) {
             cargar(f, pendiente);
             f->Command2->click();
             f->Command7->click();
         },
         "000010010000", nullptr},
        {"VOLVER",
         [&](Lanz_Gasto* f) {
             cargar(f, pagado);
             f->Command3->click();
             f->Timer1->fireIfArmed();
         },
         "111100000000", nullptr},
    };
    for (const Case& c : cases) {
        testsupport::resetProgram();
        sesion("ADMIN", "TODOS");
        Lanz_Gasto* f = Lanz_Gasto::get();
        f->Show();
        c.entrar(f);
        EXPECT_EQ(contenedores(f), c.esperado) << c.vista;
        if (c.caption) EXPECT_EQ(f->Command21->Caption(), c.caption) << c.vista;
    }
}

TEST_F(Views, TheHiddenListLoadsNothingIntoANewEntry)
{
    Lanz_Gasto* f = abrir();
    const qint64 lanz = guardar(f);
    f->Command1->click();
    // Row 0 holds the headings, so the search starts at 1.
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
        if (f->MSHFlexGrid1->TextMatrix(r, 0) == QString::number(lanz)) f->MSHFlexGrid1->clickCell(r, 1);
    EXPECT_EQ(f->Text12->Text(), "NUEVO");
    EXPECT_EQ(f->Command21->Caption(), "OK");
    EXPECT_TRUE(f->Frame6->Visible());
    // A loaded document shows Frame8, as the "document" cases above expect, so a hidden Frame8
    // means the click was ignored.
    EXPECT_FALSE(f->Frame8->Visible());
    EXPECT_EQ(f->Text6->Text(), "");
}

}  // namespace
}  // namespace gastotest
