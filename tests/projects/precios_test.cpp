// Quantity, unit price, total and discount of an ambiente.
#include "ProyectosFixture.h"

#include <QApplication>

using testsupport::Boxes;

namespace {

// The tests open an ambiente for editing and work its detail boxes: Text19 is the quantity, Text22
// the unit price, Text28 the total and Slider1 the discount. Changing the quantity or the price
// recomputes the total at once, while Enter rewrites a price or a total in the format of the
// project's currency. The helper detalle must press MODIFICAR for the project before the one for
// the ambiente, and leaves the three boxes empty so each test starts from its own figures.
class Precios : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }
    // The screen with an ambiente of the project open (currency as given).
    Control_De_Proyectos* detalle(const QString& moneda = "G$")
    {
        proy::proyecto({.numero = 1, .moneda = moneda});
        proy::version(1, 1, "A1", "COCINA", "0");
        Control_De_Proyectos* f = proy::abrir();
        proy::cargar(f, 1);
        // The detail opens for typing through MODIFICAR of the project, then of the ambiente.
        f->Command4->click();
        f->MSHFlexGrid2->clickCell(1, 1);
        f->Command18->click();
        EXPECT_TRUE(f->Frame19->isEnabled());
        // The quantity is emptied first: without it a change of price leaves the total alone, so
        // emptying the other two boxes computes nothing.
        f->Text19->setText("");
        f->Text22->setText("");
        f->Text28->setText("");
        return f;
    }
};

TEST_F(Precios, QuantityWarningAboveThreeDigits)
{
    proy::limpiar("TODOS");
    Control_De_Proyectos* f = detalle();
    // The largest quantity that Enter takes without asking.
    testsupport::type(f->Text19, "999");
    testsupport::press(f->Text19, Qt::Key_Return);
    EXPECT_TRUE(Boxes::seen().isEmpty());
    f->Text19->setText("");
    // The point is not a decimal sign here: 1a0.00 keeps its four digits and becomes 1000, the
    // first value that asks for confirmation.
    testsupport::type(f->Text19, "1a0.00");
    EXPECT_EQ(f->Text19->Text(), "1000") << "letters and the point are dropped";
    Boxes::expect("POR FAVOR CONFIRME LA CANTIDAD");
    testsupport::press(f->Text19, Qt::Key_Return);
    EXPECT_EQ(f->Text19->Text(), "1000");
}

TEST_F(Precios, TotalFollowsQuantityAndPrice)
{
    struct Caso {
        const char* moneda;
        const char* cantidad;
        const char* precio;
        const char* precioVisto;
        const char* total;
    };
    // Guaraníes show no decimals and dollars show two: 2 x 1234,5 gives 2.469,00. In a price the
    // point groups thousands, so 1.000 is a thousand and three of them make 3.000.
    const Caso casos[] = {
        {"G$", "2", "1500000", "1.500.000", "3.000.000"},
        {"U$D", "2", "1234,5", "1.234,50", "2.469,00"},
        {"G$", "3", "1.000", "1.000", "3.000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.precio);
        proy::limpiar("TODOS");
        Control_De_Proyectos* f = detalle(c.moneda);
        testsupport::type(f->Text19, c.cantidad);
        testsupport::type(f->Text22, c.precio);
        testsupport::press(f->Text22, Qt::Key_Return);
        EXPECT_EQ(f->Text22->Text(), c.precioVisto);
        EXPECT_EQ(f->Text28->Text(), c.total);
        testsupport::resetProgram();
    }
}

TEST_F(Precios, QuantityChangedAfterThePriceRecomputesTheTotal)
{
    proy::limpiar("TODOS");
    Control_De_Proyectos* f = detalle();
    // No Enter is pressed here: the change of text alone computes 2 x 1.000.
    f->Text19->setText("2");
    f->Text22->setText("1.000");
    EXPECT_EQ(f->Text28->Text(), "2.000");
    f->Text19->setText("5");
    EXPECT_EQ(f->Text28->Text(), "5.000");
    // An empty quantity, or one that is no number, leaves the total as it was.
    f->Text19->setText("");
    // The new price would change the total if a quantity were there; the 5.000 of the last
    // complete pair stays.
    f->Text22->setText("3.000");
    EXPECT_EQ(f->Text28->Text(), "5.000");
    f->Text19->setText("1,2,3");
    EXPECT_EQ(f->Text28->Text(), "5.000");
    // Typing a total keeps the unit price; Enter rewrites it in the currency format.
    f->Text28->setText("7777");
    testsupport::press(f->Text28, Qt::Key_Return);
    EXPECT_EQ(f->Text28->Text(), "7.777");
    EXPECT_EQ(f->Text22->Text(), "3.000");
}

TEST_F(Precios, PriceFieldsLockedWithoutPermission25)
{
    // Price and total are locked together, while the quantity can be typed with or without the
    // permission.
    for (bool permiso : {false, true}) {
        proy::limpiar("QUELMA");
        if (permiso) proy::permisos({25});
        Control_De_Proyectos* f = proy::abrir();
        EXPECT_EQ(f->Text22->Locked(), !permiso);
        EXPECT_EQ(f->Text28->Locked(), !permiso);
        EXPECT_FALSE(f->Text19->Locked());
        testsupport::resetProgram();
    }
}

TEST_F(Precios, DiscountSliderStopsAtFifteen)
{
    struct Caso {
        const char* alcance;
        int permiso;  // 0: none
        int valor;
        bool aviso;
        int queda;
        const char* texto;
        quint32 color;
    };
    const Caso casos[] = {
        {"QUELMA", 0, 16, true, 15, "15%", rt::vbBlack},
        {"QUELMA", 24, 16, false, 15, "15%", rt::vbRed},
        {"TODOS", 0, 18, false, 15, "15%", rt::vbRed},
        {"QUELMA", 0, 13, false, 13, "13%", rt::vbRed},
        {"QUELMA", 0, 12, false, 12, "12%", rt::vbBlack},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        proy::limpiar(c.alcance);
        // Permission 32 is given in each case, so what differs is the scope, permission 24 and the
        // slider value.
        proy::permisos({32});
        if (c.permiso) proy::permisos({c.permiso});
        Control_De_Proyectos* f = detalle();
        // The slider presses CALCULAR: with a quantity it computes without a word.
        f->Text19->setText("1");
        if (c.aviso) Boxes::expect("NO TIENES PERMISO PARA VER EL LISTADO DE ITENS");
        f->Slider1->setValue(c.valor);
        EXPECT_EQ(f->Text22->Text(), "0");
        EXPECT_EQ(f->Slider1->Value(), c.queda);
        EXPECT_EQ(f->Label39->Caption(), c.texto);
        EXPECT_EQ(f->Label39->ForeColor(), c.color);
        if (c.aviso) {
            // ASSERT, because the next lines index the first box and must not run on an empty
            // list.
            ASSERT_EQ(Boxes::seen().size(), 1);
            EXPECT_EQ(Boxes::seen()[0].title, "MARVO");
            EXPECT_EQ(Boxes::seen()[0].buttons, rt::vbExclamation);
        }
        testsupport::resetProgram();
    }
}

}  // namespace
