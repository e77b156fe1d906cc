// The whole road as the user takes it: Esc in a code field (or the screen's button) shows
// the dialog modally; the user searches and picks, or leaves with VOLVER; the caller's key
// handler goes on only after the dialog has closed.
#include "LookupFixture.h"

#include "cash/Cobrar_Cuentas.h"
#include "expenses/Lanz_Gasto.h"
#include "expenses/Lanz_Gasto_Viaticos.h"
#include "lookup/Buscar_Central_Costo.h"
#include "lookup/Buscar_Cliente.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Buscar_Proyectos.h"
#include "projects/Control_De_Proyectos.h"

#include <QTimer>

using namespace lookuptest;

namespace {

// Runs `drive` inside the dialog's modal loop, once the loop is running; a safety net
// closes every dialog should the driving fail, so that a failing test cannot hang. The
// timers belong to the test: a dialog that never opens leaves nothing behind.
class WhenModal {
public:
    explicit WhenModal(std::function<void()> drive)
    {
        drive_.setSingleShot(true);
        QObject::connect(&drive_, &QTimer::timeout, std::move(drive));
        drive_.start(0);
        safety_.setSingleShot(true);
        QObject::connect(&safety_, &QTimer::timeout, [] {
            for (rt::Form* f : rt::Form::loadedForms())
                if (f->isModalShown()) f->Unload();
        });
        safety_.start(10000);
    }

private:
    QTimer drive_;
    QTimer safety_;
};

// The entry panel as NUEVO leaves it: shown and enabled.
template <class S>
S* newEntry()
{
    S* s = S::get();
    s->Frame3->setEnabled(true);
    s->Frame3->setVisible(true);
    return s;
}

}  // namespace

TEST_F(LookupTest, EscInTheSupplierCodeOpensTheDialogAndThePickLandsThere)
{
    Lanz_Gasto* s = newEntry<Lanz_Gasto>();
    bool wasModal = false;
    WhenModal modal([&] {
        Buscar_Proveedores* d = Buscar_Proveedores::peek();
        ASSERT_NE(d, nullptr);
        wasModal = d->isModalShown();
        EXPECT_EQ(d->Label2->Caption(), QStringLiteral("Lanz_Gasto"));
        testsupport::type(d->Text2, QStringLiteral("madesur"));
        key(d->Text2, Qt::Key_Return);  // runs the waiting search, then moves to row 1
        key(d->MSHFlexGrid1, Qt::Key_Return);
    });
    key(s->Text5, Qt::Key_Escape);

    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(Buscar_Proveedores::isLoaded());
    EXPECT_EQ(s->Text5->Text(), QStringLiteral("2"));
}

TEST_F(LookupTest, VolverInTheModalDialogWritesNothing)
{
    Cobrar_Cuentas* s = Cobrar_Cuentas::get();
    WhenModal modal([] {
        Buscar_Cliente* d = Buscar_Cliente::peek();
        ASSERT_NE(d, nullptr);
        d->Timer1->fireIfArmed();
        testsupport::type(d->Text2, QStringLiteral("PEREZ"));
        d->Timer1->fireIfArmed();
        d->Command6->click();
    });
    key(s->Text1, Qt::Key_Escape);

    EXPECT_FALSE(Buscar_Cliente::isLoaded());
    EXPECT_EQ(s->Text1->Text(), QString());
    EXPECT_EQ(s->Timer3->Interval(), 0);
}

// The cost-centre dialog opened by Esc in the travel screen answers that screen.
TEST_F(LookupTest, EscInTheTravelCostCentreField)
{
    Lanz_Gasto_Viaticos* s = newEntry<Lanz_Gasto_Viaticos>();
    WhenModal modal([] {
        Buscar_Central_Costo* d = Buscar_Central_Costo::peek();
        ASSERT_NE(d, nullptr);
        testsupport::type(d->Text1, QStringLiteral("pro"));
        key(d->Text1, Qt::Key_Return);
        key(d->MSHFlexGrid1, Qt::Key_Return);
    });
    key(s->Text9, Qt::Key_Escape);

    EXPECT_EQ(s->Text9->Text(), QStringLiteral("2"));
    EXPECT_FALSE(Lanz_Gasto::isLoaded());
}

// The add button of the shared expense opens the project dialog for the screen's grid.
TEST_F(LookupTest, SharedExpenseButtonAddsAProject)
{
    Lanz_Gasto* s = Lanz_Gasto::get();
    WhenModal modal([] {
        Buscar_Proyectos* d = Buscar_Proyectos::peek();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Label2->Caption(), QStringLiteral("Lanz_Gasto_Compartilhado"));
        testsupport::type(d->Text2, QStringLiteral("cocina"));
        d->Timer1->fireIfArmed();
        d->MSHFlexGrid1->clickCell(1, 1);
    });
    s->Command14->click();

    EXPECT_EQ(s->MSHFlexGrid4->TextMatrix(1, 2), QStringLiteral("300"));
    EXPECT_EQ(s->MSHFlexGrid4->TextMatrix(1, 1), QStringLiteral("JUAN PEREZ"));
}

// Esc and Enter in the project's customer name open nothing and write nothing: the name
// comes from the customer code alone.
TEST_F(LookupTest, EscAndEnterInTheProjectCustomerNameDoNothing)
{
    Control_De_Proyectos* s = Control_De_Proyectos::get();
    s->Text2->setText(QStringLiteral("CONTACTO"));
    ChangeLog log(s, [] { return Buscar_Cliente::isLoaded(); });
    key(s->Text5, Qt::Key_Escape);
    key(s->Text5, Qt::Key_Return);

    EXPECT_FALSE(Buscar_Cliente::isLoaded());
    EXPECT_EQ(s->Text2->Text(), QStringLiteral("CONTACTO"));
    EXPECT_TRUE(log.entries.isEmpty()) << log.entries.join(QLatin1Char(' ')).toStdString();
}
