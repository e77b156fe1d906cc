// The search of every dialog: which rows a text lists (columns searched, order, row
// limits, the empty text), the titles, the escaping of "%", "_" and "\", and the
// deferred search that runs once for a burst of keystrokes.
#include "LookupFixture.h"

#include "lookup/Buscar_Central_Costo.h"
#include "lookup/Buscar_Cliente.h"
#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Produto.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Buscar_Proyectos.h"
#include "lookup/Buscar_Tipo_Gasto.h"
#include "session/Comandos_Consultas.h"

using namespace lookuptest;

namespace {

struct SearchCase {
    const char* name;
    const char* dialog;
    const char* param;                   // the expense-type dialog's cost centre
    std::vector<const char*> texts;      // typed one after another, each searched
    std::vector<const char*> rows;       // codes listed after the last text, in order
    std::vector<const char*> titleRow;   // titles of row 0 (empty: not checked)
};

const std::vector<SearchCase>& cases()
{
    static const std::vector<SearchCase> c = {
        // Suppliers: the text anywhere in code, name, trade name or product list; by code; no limit.
        {"SupplierByName", "Buscar_Proveedores", nullptr, {"CENTRAL"}, {"1"}, {"COD", "NOMBRE", "FANTASIA", "PRODUTOS"}},
        {"SupplierByTradeName", "Buscar_Proveedores", nullptr, {"MADESUR"}, {"2"}, {}},
        {"SupplierByProductList", "Buscar_Proveedores", nullptr, {"TORNILLOS"}, {"1"}, {}},
        {"SupplierByCodeOrderedByCode", "Buscar_Proveedores", nullptr, {"1"}, {"1", "10", "11"}, {}},
        {"SupplierPercentIsLiteral", "Buscar_Proveedores", nullptr, {"100%"}, {"10"}, {}},
        {"SupplierUnderscoreIsLiteral", "Buscar_Proveedores", nullptr, {"PINTU_"}, {"10"}, {}},
        {"SupplierBackslashIsLiteral", "Buscar_Proveedores", nullptr, {"A\\M"}, {"10"}, {}},
        {"SupplierEmptyTextKeepsTheList", "Buscar_Proveedores", nullptr, {"SUR", ""}, {"2"}, {}},
        {"SupplierNothingFound", "Buscar_Proveedores", nullptr, {"XYZ"}, {}, {"COD", "NOMBRE", "FANTASIA", "PRODUTOS"}},
        // Customers: name or trade name anywhere, or the exact code; highest codes first.
        {"CustomerNameTradeNameOrCode", "Buscar_Cliente", nullptr, {"12"}, {"12", "8", "5"},
         {"COD", "CI", "RUC", "RAZON SOCIAL O NOMBRE", "FANTASIA", "CIUDAD"}},
        {"CustomerUnderscoreIsLiteral", "Buscar_Cliente", nullptr, {"O_G"}, {"7"}, {}},
        {"CustomerEmptyTextEmptiesTheList", "Buscar_Cliente", nullptr, {"PEREZ", ""}, {}, {}},
        // Cost centres: the description begins with the text; by description; every centre for no text.
        {"CostCentreEverything", "Buscar_Central_Costo", nullptr, {""}, {"1", "4", "6", "5", "2", "3"},
         {"", "Cod_Central_Costos", "Descripcion"}},
        {"CostCentrePrefixOnly", "Buscar_Central_Costo", nullptr, {"GA"}, {"4", "6"}, {}},
        {"CostCentreUnderscoreIsLiteral", "Buscar_Central_Costo", nullptr, {"GA_"}, {"6"}, {}},
        // Expense types: only the caller's cost centre; the text anywhere in the description.
        {"TypesOfTheCostCentre", "Buscar_Tipo_Gasto", "3", {""}, {"46", "121", "72", "71", "50"},
         {"CODIGO", "DESCRIPCION", "TIPO"}},
        {"TypesNarrowedByText", "Buscar_Tipo_Gasto", "3", {"COMB"}, {"46", "121"}, {}},
        {"TypesOfAnEmptyCostCentre", "Buscar_Tipo_Gasto", "", {"COMB"}, {}, {"", "", ""}},
        {"TypesPercentIsLiteral", "Buscar_Tipo_Gasto", "3", {"10%"}, {"71"}, {}},
        // Employees: the enabled ones, by name; never the disabled.
        {"EmployeesByName", "Buscar_Funcionario", nullptr, {"A"}, {"5", "3", "6", "4"}, {"CODIGO", "NOMBRE"}},
        {"EmployeesDisabledNeverListed", "Buscar_Funcionario", nullptr, {"BEATRIZ"}, {}, {"", ""}},
        {"EmployeesUnderscoreIsLiteral", "Buscar_Funcionario", nullptr, {"E_P"}, {"4"}, {}},
        {"EmployeesEmptyTextListsAllByName", "Buscar_Funcionario", nullptr, {"ANA", ""}, {"5", "3", "6", "4"}, {}},
        // Products: the name anywhere, or the code when the text is a number; by name.
        {"ProductCodeAndName", "Buscar_Produto", nullptr, {"17"}, {"17"}, {"", "COD", "DESCRIPCION", "GRUPO", "UNIDAD", "PRE CONT", "PRE CRED"}},
        {"ProductNumberMatchesCodeAndNames", "Buscar_Produto", nullptr, {"3"}, {"7", "3"}, {}},
        {"ProductTextWithDigitsIsNoCode", "Buscar_Produto", nullptr, {"3M CINTA"}, {}, {"", "COD", "DESCRIPCION", "GRUPO", "UNIDAD", "PRE CONT", "PRE CRED"}},
        {"ProductBackslashIsLiteral", "Buscar_Produto", nullptr, {"\\"}, {"20"}, {}},
        {"ProductEmptyTextListsAll", "Buscar_Produto", nullptr, {"TUBO", ""}, {"7", "17", "21", "20", "3"}, {}},
        // Projects: number, customer code, customer name or description; by number; deleted ones too.
        {"ProjectAnyColumn", "Buscar_Proyectos", nullptr, {"12"}, {"300", "301", "302"}, {"COD", "CLIENTE", "Nº PROY.", "DESCRIPCION"}},
        {"ProjectByNumber", "Buscar_Proyectos", nullptr, {"303"}, {"303"}, {}},
        {"ProjectPercentIsLiteral", "Buscar_Proyectos", nullptr, {"100%"}, {"302"}, {}},
        {"ProjectEmptyTextKeepsTheList", "Buscar_Proyectos", nullptr, {"COCINA", ""}, {"300"}, {}},
    };
    return c;
}

class Search : public LookupTest, public ::testing::WithParamInterface<size_t> {};

std::string caseName(const ::testing::TestParamInfo<size_t>& info)
{
    return cases()[info.param].name;
}

}  // namespace

TEST_P(Search, ListsTheRowsOfTheRule)
{
    const SearchCase& c = cases()[GetParam()];
    const Driver& d = driver(c.dialog);
    d.load();
    if (c.param) d.setParam(QString::fromLatin1(c.param));
    for (const char* t : c.texts) d.search(QString::fromUtf8(t));

    QStringList expected;
    for (const char* r : c.rows) expected << QString::fromLatin1(r);
    EXPECT_EQ(codes(d.grid(), d.codeCol), expected);
    EXPECT_GE(d.grid()->Rows(), 2) << "an empty result leaves one empty row";
    if (!c.titleRow.empty()) {
        QStringList t;
        for (const char* s : c.titleRow) t << QString::fromUtf8(s);
        EXPECT_EQ(titles(d.grid()).mid(0, t.size()), t);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, Search, ::testing::Range<size_t>(0, cases().size()), caseName);

// Limits: the customer dialog lists the 50 highest codes, the project dialog the 100
// lowest project numbers; the supplier dialog has no limit.
TEST_F(LookupTest, RowLimits)
{
    for (int i = 1000; i < 1060; ++i) {
        testsupport::exec(QStringLiteral("INSERT INTO Clientes (Cod_Cliente, Nombre) VALUES (?, 'MUCHOS')"), {i});
        testsupport::exec(QStringLiteral("INSERT INTO Proveedores (Cod_Proveedores, Proveedor) VALUES (?, 'MUCHOS')"), {i});
    }
    for (int i = 1000; i < 1120; ++i)
        testsupport::exec(QStringLiteral("INSERT INTO proyectos (Cod_Proyecto, Cliente, Descripcion) VALUES (?, 'X', 'MUCHOS')"),
                          {i});

    const Driver& customers = driver("Buscar_Cliente");
    customers.search(QStringLiteral("MUCHOS"));
    QStringList got = codes(customers.grid(), 0);
    ASSERT_EQ(got.size(), 50);
    EXPECT_EQ(got.first(), QStringLiteral("1059"));
    EXPECT_EQ(got.last(), QStringLiteral("1010"));

    const Driver& projects = driver("Buscar_Proyectos");
    projects.search(QStringLiteral("MUCHOS"));
    got = codes(projects.grid(), 2);
    ASSERT_EQ(got.size(), 100);
    EXPECT_EQ(got.first(), QStringLiteral("1000"));
    EXPECT_EQ(got.last(), QStringLiteral("1099"));

    const Driver& suppliers = driver("Buscar_Proveedores");
    suppliers.search(QStringLiteral("MUCHOS"));
    EXPECT_EQ(codes(suppliers.grid(), 0).size(), 60);
}

// Keystrokes only arm the search; it runs once, with the latest text, when the timer fires.
TEST_F(LookupTest, TypingIsSearchedOnceWhenTheTimerFires)
{
    for (const char* name : {"Buscar_Proveedores", "Buscar_Funcionario", "Buscar_Produto", "Buscar_Proyectos",
                             "Buscar_Central_Costo", "Buscar_Cliente", "Buscar_Tipo_Gasto"}) {
        SCOPED_TRACE(name);
        testsupport::resetProgram();
        Comandos_Consultas::Abrir_MYCONEX();
        const Driver& d = driver(name);
        d.load();
        const QStringList before = codes(d.grid(), d.codeCol);
        testsupport::type(d.searchField(), QStringLiteral("zz"));
        EXPECT_EQ(codes(d.grid(), d.codeCol), before) << "no search before the timer fires";
        d.search(QStringLiteral("ZZQ"));
        EXPECT_TRUE(codes(d.grid(), d.codeCol).isEmpty());
    }
}

// Typed letters show in upper case and are searched in upper case.
TEST_F(LookupTest, SearchTextIsUpperCase)
{
    const Driver& d = driver("Buscar_Proveedores");
    d.load();
    testsupport::type(d.searchField(), QStringLiteral("central"));
    EXPECT_EQ(static_cast<rt::TextBox*>(d.searchField())->Text(), QStringLiteral("CENTRAL"));
    d.search(QStringLiteral("CENTRAL"));
    EXPECT_EQ(codes(d.grid(), 0), QStringList{QStringLiteral("1")});
}

// Prices show with two decimals in the Spanish way; only the six titled columns show.
TEST_F(LookupTest, ProductPricesAndVisibleColumns)
{
    const Driver& d = driver("Buscar_Produto");
    d.load();
    d.search(QStringLiteral("CINTA"));
    rt::FlexGrid* g = d.grid();
    EXPECT_EQ(g->TextMatrix(1, 5), QStringLiteral("1.500,50"));
    EXPECT_EQ(g->TextMatrix(1, 6), QStringLiteral("1.800,00"));
    EXPECT_EQ(g->ColWidth(0), 0);
    for (int c = 1; c < g->Cols(); ++c) EXPECT_GT(g->ColWidth(c), 0) << c;
}

// The customer dialog's Enter narrows a number to that exact customer, or empties the
// list and keeps the focus in the search field when there is none.
TEST_F(LookupTest, CustomerEnterNarrowsToTheCode)
{
    const Driver& d = driver("Buscar_Cliente");
    d.search(QStringLiteral("12"));
    ASSERT_EQ(codes(d.grid(), 0).size(), 3);
    key(d.searchField(), Qt::Key_Return);
    EXPECT_EQ(codes(d.grid(), 0), QStringList{QStringLiteral("12")});
    EXPECT_EQ(d.grid()->Row(), 1);

    d.search(QStringLiteral("5555"));
    key(d.searchField(), Qt::Key_Return);
    EXPECT_TRUE(codes(d.grid(), 0).isEmpty());
}

// What each dialog shows as it opens, before anything is typed: the employees' first list
// by code, the cost centres all listed, the others titles over one empty row; the customer
// dialog's first timer run renames its name column.
TEST_F(LookupTest, ListsAsTheDialogsOpen)
{
    struct Opening {
        const char* dialog;
        std::vector<const char*> rows;
        std::vector<const char*> titleRow;
    };
    const std::vector<Opening> openings = {
        {"Buscar_Proveedores", {}, {"COD", "NOMBRE", "FANTASIA", "PRODUTOS"}},
        {"Buscar_Cliente", {}, {"COD", "CI", "RUC", "CLIENTE", "FANTASIA", "CIUDAD"}},
        {"Buscar_Central_Costo", {"1", "4", "6", "5", "2", "3"}, {"", "Cod_Central_Costos", "Descripcion"}},
        {"Buscar_Funcionario", {"3", "4", "5", "6"}, {"CODIGO", "NOMBRE"}},
        {"Buscar_Produto", {}, {"", "COD", "DESCRIPCION", "GRUPO", "UNIDAD", "PRE CONT", "PRE CRED"}},
        {"Buscar_Proyectos", {}, {"COD", "CLIENTE", "Nº PROY.", "DESCRIPCION"}},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.dialog);
        const Driver& d = driver(o.dialog);
        d.load();
        QStringList rows, titleRow;
        for (const char* r : o.rows) rows << QString::fromUtf8(r);
        for (const char* t : o.titleRow) titleRow << QString::fromUtf8(t);
        EXPECT_EQ(codes(d.grid(), d.codeCol), rows);
        EXPECT_EQ(titles(d.grid()), titleRow);
        EXPECT_EQ(d.grid()->Rows(), std::max<int>(2, int(o.rows.size()) + 1));
        d.volver()->click();
    }

    Buscar_Cliente* c = Buscar_Cliente::get();
    EXPECT_TRUE(c->Timer1->fireIfArmed());
    EXPECT_EQ(titles(c->MSHFlexGrid1), (QStringList{QStringLiteral("COD"), QStringLiteral("CI"), QStringLiteral("RUC"),
                                                    QStringLiteral("RAZON SOCIAL O NOMBRE"), QStringLiteral("FANTASIA"),
                                                    QStringLiteral("CIUDAD")}));
    EXPECT_TRUE(codes(c->MSHFlexGrid1, 0).isEmpty());
    c->Unload();
}
