// Where the dialogs depart from the old behaviour: a row without code picks nothing, the
// cost-centre dialog answers the screen that opened it, and a shared-expense pick adds a
// project unless row 1 holds none yet.
#include "LookupFixture.h"

#include "cash/Cobrar_Cuentas.h"
#include "cash/Pagar_Cuentas.h"
#include "expenses/Lanz_Gasto.h"
#include "expenses/Lanz_Gasto_Viaticos.h"
#include "lookup/Buscar_Central_Costo.h"
#include "lookup/Buscar_Proyectos.h"

#include <QApplication>
#include <QTest>

using namespace lookuptest;

namespace {

struct EmptyRowCase {
    const char* dialog;
    const char* caller;
    const char* screen;
    const char* field;   // pre-filled with a value the empty row must not erase
    const char* search;  // nullptr: the list as the dialog opens
};

const std::vector<EmptyRowCase>& emptyRowCases()
{
    static const std::vector<EmptyRowCase> c = {
        {"Buscar_Proveedores", "Pagar_Cuentas", "Pagar_Cuentas", "Text1", "ZZZ"},
        {"Buscar_Proveedores", "Orden_Compra", "Control_Orden_Compra", "Text9", nullptr},
        {"Buscar_Cliente", "Cobrar_Cuentas", "Cobrar_Cuentas", "Text1", "ZZZ"},
        {"Buscar_Central_Costo", "Lanz_Gasto", "Lanz_Gasto", "Text9", "ZZZ"},
        {"Buscar_Tipo_Gasto", "Lanz_Gasto", "Lanz_Gasto", "Text11", "ZZZ"},
        {"Buscar_Funcionario", "Vale_Combustibles", "Vehiculos_Vale_Combustibles", "Text13", "ZZZ"},
        {"Buscar_Produto", "Orden_Compra", "Control_Orden_Compra", "Text6", "ZZZ"},
        {"Buscar_Produto", "Orden_Compra", "Control_Orden_Compra", "Text6", nullptr},
        {"Buscar_Proyectos", "RRHH_Comision", "RRHH", "Text32", "ZZZ"},
        {"Buscar_Proyectos", "Lanz_Gasto", "Lanz_Gasto", "Text23", nullptr},
    };
    return c;
}

class EmptyRow : public LookupTest, public ::testing::WithParamInterface<std::tuple<size_t, bool>> {};

std::string emptyRowName(const ::testing::TestParamInfo<std::tuple<size_t, bool>>& info)
{
    const EmptyRowCase& c = emptyRowCases()[std::get<0>(info.param)];
    return std::string(c.dialog) + "_" + c.caller + (c.search ? "_Searched" : "_AsOpened") +
           (std::get<1>(info.param) ? "_Enter" : "_Click");
}

}  // namespace

// Enter or a click on the empty row leaves the receiving field as it was and starts no
// change handler (so no reload is asked for).
TEST_P(EmptyRow, PicksNothing)
{
    const EmptyRowCase& c = emptyRowCases()[std::get<0>(GetParam())];
    const bool byEnter = std::get<1>(GetParam());
    const Driver& d = driver(c.dialog);
    const QString target = QString::fromLatin1(c.screen);
    rt::TextBox* f = field(target, QString::fromLatin1(c.field));
    f->setText(QStringLiteral("9"));
    if (target == QLatin1String("Pagar_Cuentas")) Pagar_Cuentas::get()->Timer3->setInterval(0);
    if (target == QLatin1String("Cobrar_Cuentas")) Cobrar_Cuentas::get()->Timer3->setInterval(0);
    ChangeLog log(screen(target), [] { return true; });

    d.load();
    d.setCaller(QString::fromLatin1(c.caller));
    if (c.search) d.search(QString::fromLatin1(c.search));
    ASSERT_TRUE(codes(d.grid(), d.codeCol).isEmpty());

    if (byEnter)
        pickByEnter(d, 1);
    else
        pickByClick(d, 1);

    EXPECT_EQ(f->Text(), QStringLiteral("9"));
    EXPECT_TRUE(log.entries.isEmpty()) << log.entries.join(QLatin1Char(' ')).toStdString();
    if (target == QLatin1String("Pagar_Cuentas")) {
        EXPECT_EQ(Pagar_Cuentas::get()->Timer3->Interval(), 0);
    }
    if (target == QLatin1String("Cobrar_Cuentas")) {
        EXPECT_EQ(Cobrar_Cuentas::get()->Timer3->Interval(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EmptyRow,
                         ::testing::Combine(::testing::Range<size_t>(0, emptyRowCases().size()), ::testing::Bool()),
                         emptyRowName);

// Opened from the travel-expense screen, the cost-centre dialog writes there only; a click
// writes and leaves it open, the next click replaces the code, Enter writes and closes.
TEST_F(LookupTest, CostCentreAnswersTheScreenThatOpenedIt)
{
    Buscar_Central_Costo* d = Buscar_Central_Costo::get();
    d->setCaller(Lanz_Gasto_Viaticos::get());
    rt::FlexGrid* g = d->MSHFlexGrid1;
    const QStringList order = codes(g, 1);
    const int vehicles = int(order.indexOf(QStringLiteral("3"))) + 1;
    const int projects = int(order.indexOf(QStringLiteral("2"))) + 1;

    g->clickCell(vehicles, 2);
    EXPECT_EQ(Lanz_Gasto_Viaticos::get()->Text9->Text(), QStringLiteral("3"));
    EXPECT_TRUE(Buscar_Central_Costo::isLoaded());
    g->clickCell(projects, 2);
    EXPECT_EQ(Lanz_Gasto_Viaticos::get()->Text9->Text(), QStringLiteral("2"));

    g->clickCell(0, 1);  // the title row: nothing, and the dialog stays
    EXPECT_EQ(Lanz_Gasto_Viaticos::get()->Text9->Text(), QStringLiteral("2"));
    EXPECT_TRUE(Buscar_Central_Costo::isLoaded());

    g->setRow(vehicles);
    key(g, Qt::Key_Return);
    EXPECT_EQ(Lanz_Gasto_Viaticos::get()->Text9->Text(), QStringLiteral("3"));
    EXPECT_FALSE(Buscar_Central_Costo::isLoaded());
    EXPECT_FALSE(Lanz_Gasto::isLoaded()) << "the general expense screen is neither loaded nor written";
}

// A caller that has been closed meanwhile, or no caller at all, receives nothing and is
// not loaded again.
TEST_F(LookupTest, CostCentreWithoutItsCallerWritesNothing)
{
    Buscar_Central_Costo* d = Buscar_Central_Costo::get();
    d->setCaller(Lanz_Gasto::get());
    Lanz_Gasto::get()->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(d->caller(), nullptr);
    d->MSHFlexGrid1->clickCell(1, 1);
    EXPECT_FALSE(Lanz_Gasto::isLoaded());

    d->setCaller(nullptr);
    d->MSHFlexGrid1->clickCell(1, 1);
    EXPECT_FALSE(Lanz_Gasto::isLoaded());
    EXPECT_FALSE(Lanz_Gasto_Viaticos::isLoaded());
}

// Enter in the search field: with a result the grid takes the focus on row 1; with no
// result the focus stays in the search field (the cost-centre dialog as the others).
TEST_F(LookupTest, EnterInTheSearchFieldWithAndWithoutResult)
{
    for (const char* name : {"Buscar_Central_Costo", "Buscar_Proveedores", "Buscar_Produto"}) {
        SCOPED_TRACE(name);
        const Driver& d = driver(name);
        d.load();
        d.setCaller(QStringLiteral("Lanz_Gasto"));
        QWidget* dialog = d.searchField()->window();
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));

        d.search(QStringLiteral("ZZZ"));
        EXPECT_EQ(d.grid()->FocusRect(), name == std::string("Buscar_Produto") ? 2 : 1);
        d.searchField()->setFocus();
        key(d.searchField(), Qt::Key_Return);
        EXPECT_TRUE(d.searchField()->hasFocus());

        d.search(name == std::string("Buscar_Central_Costo") ? QStringLiteral("VEH") : QStringLiteral("C"));
        key(d.searchField(), Qt::Key_Return);
        EXPECT_TRUE(d.grid()->hasFocus());
        EXPECT_EQ(d.grid()->Row(), 1);
        EXPECT_EQ(d.grid()->FocusRect(), 0);  // the row is shown selected, without focus rectangle
        d.volver()->click();
    }
}

// Shared expense: the first pick fills row 1, every later one adds a row, the same project
// twice included; a project without description in row 1 is not overwritten.
TEST_F(LookupTest, SharedExpenseAppends)
{
    testsupport::exec(QStringLiteral("INSERT INTO proyectos (Cod_Proyecto, Cod_Cliente, Cliente, Descripcion) "
                                     "VALUES (310, '8', 'PEDRO GOMEZ', '')"));
    const Driver& d = driver("Buscar_Proyectos");
    rt::FlexGrid* shared = Lanz_Gasto::get()->MSHFlexGrid4;
    auto pickProject = [&d](const char* text) {
        d.load();
        d.setCaller(QStringLiteral("Lanz_Gasto_Compartilhado"));
        d.search(QString::fromLatin1(text));
        pickByEnter(d, 1);
    };
    auto row = [shared](int r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c) cells << shared->TextMatrix(r, c);
        return cells.join(QLatin1Char('|'));
    };

    ASSERT_EQ(shared->Rows(), 2);
    pickProject("310");  // empty description, and column 3 current after the pick
    EXPECT_EQ(shared->Rows(), 2);
    EXPECT_EQ(row(1), QStringLiteral("8|PEDRO GOMEZ|310|"));
    EXPECT_EQ(shared->Col(), 3);

    pickProject("COCINA");
    EXPECT_EQ(shared->Rows(), 3);
    EXPECT_EQ(row(1), QStringLiteral("8|PEDRO GOMEZ|310|"));
    EXPECT_EQ(row(2), QStringLiteral("12|JUAN PEREZ|300|COCINA"));

    shared->setCol(4);  // an empty column current: still no overwrite
    pickProject("COCINA");
    EXPECT_EQ(shared->Rows(), 4);
    EXPECT_EQ(row(3), QStringLiteral("12|JUAN PEREZ|300|COCINA"));

    pickProject("ZZZ");  // the empty row adds nothing
    EXPECT_EQ(shared->Rows(), 4);
}

// The travel screen's tag fills the travel screen's grid; the general screen stays unloaded.
TEST_F(LookupTest, SharedExpenseOfTheTravelScreen)
{
    const Driver& d = driver("Buscar_Proyectos");
    d.load();
    d.setCaller(QStringLiteral("Lanz_Gasto_Viaticos_Compartilhado"));
    d.search(QStringLiteral("DORMITORIO"));
    pickByClick(d, 1);
    rt::FlexGrid* shared = Lanz_Gasto_Viaticos::get()->MSHFlexGrid4;
    EXPECT_EQ(shared->TextMatrix(1, 2), QStringLiteral("301"));
    EXPECT_EQ(shared->TextMatrix(1, 3), QStringLiteral("DORMITORIO"));
    EXPECT_FALSE(Lanz_Gasto::isLoaded());
}
