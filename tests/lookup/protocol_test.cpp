// The pick protocol, once for every caller tag of every dialog: what a pick writes and in
// which order, that the receiving field's change handler runs inside the pick, that a
// receiving screen that is not loaded is loaded hidden, and that Esc and VOLVER write
// nothing.
#include "LookupFixture.h"
#include "lookup/Buscar_Central_Costo.h"
#include "lookup/Buscar_Cliente.h"
#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Produto.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Buscar_Proyectos.h"
#include "lookup/Buscar_Tipo_Gasto.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "cash/Cobrar_Cuentas.h"
#include "cash/Pagar_Cuentas.h"
#include "expenses/Lanz_Gasto.h"
#include "expenses/Lanz_Gasto_Viaticos.h"

using namespace lookuptest;

namespace {

struct Case {
    const char* dialog;
    const char* caller;  // the tag (the opening screen for the cost-centre dialog)
    const char* param;   // the expense-type dialog's cost centre
    const char* search;
    int row;
    const char* screen;                // the receiving screen
    std::vector<const char*> writes;   // every text change of that screen, in order
    std::function<void()> effect;      // what the change handlers did, checked right after the pick
};

void pagarReloadAsked()
{
    EXPECT_EQ(Pagar_Cuentas::get()->Timer3->Interval(), 1);
}

void cobrarReloadAsked()
{
    EXPECT_EQ(Cobrar_Cuentas::get()->Timer3->Interval(), 1);
    EXPECT_EQ(Cobrar_Cuentas::get()->Carga_Por_Cliente, 1);
}

template <class S>
void vehicleRowShown()
{
    EXPECT_TRUE(S::get()->Combo4->Visible());
    EXPECT_TRUE(S::get()->Label10->Visible());
    EXPECT_FALSE(S::get()->Frame14->Visible());
    EXPECT_EQ(S::get()->Text18->Top(), rt::twips(rt::px(5115)));
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> c = {
        // Supplier dialog: column 0, the supplier code.
        {"Buscar_Proveedores", "Pagar_Cuentas", nullptr, "CENTRAL", 1, "Pagar_Cuentas", {"Text1=1"}, pagarReloadAsked},
        {"Buscar_Proveedores", "Lanz_Gasto", nullptr, "CENTRAL", 1, "Lanz_Gasto", {"Text5=1"}, nullptr},
        {"Buscar_Proveedores", "Lanz_Gasto_Viaticos", nullptr, "CENTRAL", 1, "Lanz_Gasto_Viaticos", {"Text5=1"}, nullptr},
        {"Buscar_Proveedores", "Cat_Productos", nullptr, "CENTRAL", 1, "Cat_Productos",
         {"Text23=1", "Text22=FERRETERIA CENTRAL"}, nullptr},
        {"Buscar_Proveedores", "Orden_Compra", nullptr, "SUR", 1, "Control_Orden_Compra",
         {"Text9=2", "Text1=MADERAS DEL SUR", "Text8=021 555 200"}, nullptr},
        {"Buscar_Proveedores", "Control_Proyectos_Reserva", nullptr, "SUR", 1, "Control_De_Proyectos",
         {"Text46=2", "Text44=MADERAS DEL SUR"}, nullptr},
        {"Buscar_Proveedores", "Control_Proyectos_Indicador", nullptr, "CENTRAL", 1, "Control_De_Proyectos",
         {"Text45=1", "Text43=FERRETERIA CENTRAL"}, nullptr},
        // Customer dialog: column 0, the customer code.
        {"Buscar_Cliente", "Cobrar_Cuentas", nullptr, "PEREZ", 1, "Cobrar_Cuentas", {"Text1=12"}, cobrarReloadAsked},
        {"Buscar_Cliente", "Control_De_Proyectos", nullptr, "PEREZ", 1, "Control_De_Proyectos", {"Text27=12"}, nullptr},
        {"Buscar_Cliente", "Presupuesto_Duplicar", nullptr, "LOPEZ", 1, "Control_De_Proyectos",
         {"Text41=5", "Text42=MARIA 12 LOPEZ"}, nullptr},
        // Cost-centre dialog: column 1, into the opener's Text9.
        {"Buscar_Central_Costo", "Lanz_Gasto", nullptr, "VEH", 1, "Lanz_Gasto", {"Text9=3"}, nullptr},
        {"Buscar_Central_Costo", "Lanz_Gasto_Viaticos", nullptr, "VEH", 1, "Lanz_Gasto_Viaticos", {"Text9=3"}, nullptr},
        // Expense-type dialog: the code (its change handler shows the vehicle row), then the description.
        {"Buscar_Tipo_Gasto", "Lanz_Gasto", "3", "COMB", 1, "Lanz_Gasto", {"Text11=46", "Text7=COMBUSTIBLE"},
         vehicleRowShown<Lanz_Gasto>},
        {"Buscar_Tipo_Gasto", "Lanz_Gasto_Viaticos", "3", "COMB", 1, "Lanz_Gasto_Viaticos",
         {"Text11=46", "Text7=COMBUSTIBLE"}, vehicleRowShown<Lanz_Gasto_Viaticos>},
        // Employee dialog: the code, then the name (the user register takes the code only).
        {"Buscar_Funcionario", "Crear_Usuario", nullptr, "ANA", 1, "Crear_Usuario", {"Text2=5"}, nullptr},
        {"Buscar_Funcionario", "Proyectista_Proyectos", nullptr, "ANA", 1, "Control_De_Proyectos",
         {"Text11=5", "Text14=ANA GOMEZ"}, nullptr},
        {"Buscar_Funcionario", "Vale_Combustibles", nullptr, "ANA", 1, "Vehiculos_Vale_Combustibles",
         {"Text13=5", "Text14=ANA GOMEZ"}, nullptr},
        {"Buscar_Funcionario", "Orden_Compra", nullptr, "ANA", 1, "Control_Orden_Compra",
         {"Text18=5", "Text16=ANA GOMEZ"}, nullptr},
        {"Buscar_Funcionario", "Control_Viatico", nullptr, "CARLOS", 1, "Control_Viaticos",
         {"Text18=3", "Text16=CARLOS BENITEZ"}, nullptr},
        {"Buscar_Funcionario", "Control_Viatico_Antecipo", nullptr, "CARLOS", 1, "Control_Viaticos",
         {"Text14=3", "Text20=CARLOS BENITEZ"}, nullptr},
        // Product dialog: column 1, the code; the change handler fills the last price and supplier.
        {"Buscar_Produto", "Orden_Compra", nullptr, "CINTA", 1, "Control_Orden_Compra",
         {"Text6=7", "Text2=SIN REGISTRO", "Text21=1", "Text12=FERRETERIA CENTRAL"}, nullptr},
        // Project dialog: customer code, customer name, project number, description.
        {"Buscar_Proyectos", "Lanz_Gasto", nullptr, "COCINA", 1, "Lanz_Gasto",
         {"Text24=12", "Text25=JUAN PEREZ", "Text23=300", "Text22=COCINA"}, nullptr},
        {"Buscar_Proyectos", "Vale_Combustibles", nullptr, "COCINA", 1, "Vehiculos_Vale_Combustibles",
         {"Text24=12", "Text25=JUAN PEREZ", "Text23=300", "Text22=COCINA"}, nullptr},
        {"Buscar_Proyectos", "Lanz_Gasto_Viaticos", nullptr, "COCINA", 1, "Lanz_Gasto_Viaticos",
         {"Text24=12", "Text25=JUAN PEREZ", "Text23=300", "Text22=COCINA"}, nullptr},
        {"Buscar_Proyectos", "Orden_Compra", nullptr, "DORMITORIO", 1, "Control_Orden_Compra",
         {"Text24=5", "Text25=MARIA 12 LOPEZ", "Text23=301", "Text22=DORMITORIO"}, nullptr},
        {"Buscar_Proyectos", "RRHH_Comision", nullptr, "COCINA", 1, "RRHH",
         {"Text35=12", "Text34=JUAN PEREZ", "Text32=300", "Text33=COCINA"}, nullptr},
    };
    return c;
}

std::string caseName(const ::testing::TestParamInfo<size_t>& info)
{
    const Case& c = cases()[info.param];
    return std::string(c.dialog) + "_" + c.caller;
}

void open(const Case& c)
{
    const Driver& d = driver(c.dialog);
    d.load();
    d.setCaller(QString::fromLatin1(c.caller));
    if (c.param) d.setParam(QString::fromLatin1(c.param));
    d.search(QString::fromLatin1(c.search));
}

class Protocol : public LookupTest, public ::testing::WithParamInterface<size_t> {};

// Every field keeps the value that the pick wrote last.
void expectFinalValues(const Case& c)
{
    for (const char* w : c.writes) {
        const QString entry = QString::fromUtf8(w);
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        QString last;
        for (const char* v : c.writes)
            if (QString::fromUtf8(v).section(QLatin1Char('='), 0, 0) == name)
                last = QString::fromUtf8(v).section(QLatin1Char('='), 1);
        EXPECT_EQ(field(QString::fromLatin1(c.screen), name)->Text().toStdString(), last.toStdString()) << w;
    }
}

}  // namespace

// The receiving screen is not loaded: the pick loads it hidden, writes its fields, and the
// change handlers have done their work when the pick returns. The dialog has closed.
TEST_P(Protocol, PickByEnterLoadsTheReceivingScreenHidden)
{
    const Case& c = cases()[GetParam()];
    const QString target = QString::fromLatin1(c.screen);
    const bool callerIsTarget = std::string(c.dialog) == "Buscar_Central_Costo";
    ASSERT_FALSE(screenLoaded(target));
    open(c);
    ASSERT_EQ(screenLoaded(target), callerIsTarget);

    pickByEnter(driver(c.dialog), c.row);

    EXPECT_FALSE(driver(c.dialog).loaded()) << "the dialog closes after the pick";
    ASSERT_TRUE(screenLoaded(target));
    EXPECT_FALSE(screen(target)->isVisible());
    expectFinalValues(c);
    if (c.effect) c.effect();
}

// With the receiving screen open, a click writes the fields in the table's order, and
// every write (with what its change handler writes) happens while the dialog is open.
TEST_P(Protocol, PickByClickWritesInOrderInsideThePick)
{
    const Case& c = cases()[GetParam()];
    const QString target = QString::fromLatin1(c.screen);
    const Driver& d = driver(c.dialog);
    ChangeLog log(screen(target), [&d] { return d.loaded(); });
    open(c);

    pickByClick(d, c.row);

    QStringList expected;
    for (const char* w : c.writes) expected << QString::fromUtf8(w);
    EXPECT_EQ(log.entries, expected);
    EXPECT_TRUE(log.allInsideDialog);
    if (std::string(c.dialog) == "Buscar_Central_Costo") {
        EXPECT_TRUE(d.loaded()) << "a click in the cost-centre dialog leaves it open";
    } else {
        EXPECT_FALSE(d.loaded());
    }
    if (c.effect) c.effect();
}

// Esc in the search field and VOLVER close the dialog and write nothing.
TEST_P(Protocol, EscAndVolverWriteNothing)
{
    const Case& c = cases()[GetParam()];
    const QString target = QString::fromLatin1(c.screen);
    const Driver& d = driver(c.dialog);
    ChangeLog log(screen(target), [&d] { return d.loaded(); });

    open(c);
    ASSERT_GT(d.grid()->Rows(), 1);
    key(d.searchField(), Qt::Key_Escape);
    EXPECT_FALSE(d.loaded());

    open(c);
    d.volver()->click();
    EXPECT_FALSE(d.loaded());

    EXPECT_TRUE(log.entries.isEmpty()) << log.entries.join(QLatin1Char(' ')).toStdString();
}

// A tag that the dialog does not know (letter case counts) only closes it; so does the
// cost-centre dialog opened by a screen that has no cost-centre field.
TEST_P(Protocol, UnknownTagWritesNothing)
{
    const Case& c = cases()[GetParam()];
    const QString target = QString::fromLatin1(c.screen);
    const Driver& d = driver(c.dialog);
    ChangeLog log(screen(target), [&d] { return d.loaded(); });
    d.load();
    if (std::string(c.dialog) == "Buscar_Central_Costo")
        d.setCaller(QStringLiteral("Cobrar_Cuentas"));
    else
        d.setCaller(QString::fromLatin1(c.caller).toLower());
    d.search(QString::fromLatin1(c.search));

    pickByEnter(d, c.row);

    EXPECT_FALSE(d.loaded());
    EXPECT_TRUE(log.entries.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Tags, Protocol, ::testing::Range<size_t>(0, cases().size()), caseName);

// The receiving screens register their own pick targets: every tag the screens use is
// known to its dialog, and no dialog includes a screen it writes into.
TEST(PickTargets, EachDialogKnowsTheTagsItsReceiversRegistered)
{
    const struct {
        QStringList tags;
        QStringList registered;
    } cases[] = {
        {{"Cat_Productos", "Control_Proyectos_Indicador", "Control_Proyectos_Reserva",
          "Crm_Conferencia", "Lanz_Gasto", "Lanz_Gasto_Viaticos", "Orden_Compra", "Pagar_Cuentas"},
         Buscar_Proveedores::targetTags()},
        {{"Cobrar_Cuentas", "Control_De_Proyectos", "Presupuesto_Duplicar"}, Buscar_Cliente::targetTags()},
        {{"Lanz_Gasto", "Lanz_Gasto_Viaticos"}, Buscar_Central_Costo::targetTags()},
        {{"Lanz_Gasto", "Lanz_Gasto_Viaticos"}, Buscar_Tipo_Gasto::targetTags()},
        {{"Control_Viatico", "Control_Viatico_Antecipo", "Crear_Usuario", "Crm_Conferencia", "Orden_Compra",
          "Proyectista_Proyectos",
          "Vale_Combustibles"},
         Buscar_Funcionario::targetTags()},
        {{"Crm_Conferencia", "Orden_Compra"}, Buscar_Produto::targetTags()},
        {{"Crm_Conferencia", "Lanz_Gasto", "Lanz_Gasto_Compartilhado", "Lanz_Gasto_Viaticos", "Lanz_Gasto_Viaticos_Compartilhado",
          "Orden_Compra", "RRHH_Comision", "Vale_Combustibles"},
         Buscar_Proyectos::targetTags()},
    };
    for (const auto& c : cases) EXPECT_EQ(c.registered, c.tags);

    // An unknown tag, or a tag of another dialog, writes nothing.
    EXPECT_FALSE(lookup::deliver(QStringLiteral("Buscar_Produto"), QStringLiteral("Lanz_Gasto"), {QStringLiteral("1")}));
    EXPECT_FALSE(lookup::deliver(QStringLiteral("Buscar_Cliente"), QStringLiteral("cobrar_cuentas"), {QStringLiteral("1")}));

    const QDir dir(testsupport::sourceDir() + QStringLiteral("/src/lookup"));
    const QRegularExpression screenInclude(
        QStringLiteral("#include \"(allowances|cash|catalogs|expenses|hr|projects|purchasing|session/(?!Comandos_Consultas))"));
    for (const QString& name : dir.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")})) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(screenInclude)) << name.toStdString();
    }
}
