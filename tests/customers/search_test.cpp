// The register's list: which customers a search text lists for which user (branch scope,
// deleted customers, codes by containment and after Enter), the row limit, the titles,
// and the menu item that opens the screen.
#include "ClientesFixture.h"

#include "app/Menu_Principal.h"

#include <QAction>
#include <QFile>

using namespace clientestest;

namespace {

// One row of the table below, run as one test. The codes in `filas` are compared with order and
// length, so a customer too many fails as surely as one missing.
struct CasoBusqueda {
    const char* nombre;
    const char* alcance;           // the user's scope as stored
    std::vector<int> permisos;
    const char* texto;
    bool enter;
    // Empty means that no code is listed, although the grid still keeps a row under its titles.
    std::vector<const char*> filas;  // codes listed, in order
};

// The table is built at the first call and lives until the program ends, so the range of indexes,
// the test names and the test bodies all read the same rows.
const std::vector<CasoBusqueda>& casos()
{
    // The two "12" cases show the difference Enter makes: while typing, 120, 112 and 12 match
    // because they contain 12; after Enter 120 and 112 drop out. Customer 5 stays in both, so it
    // is found by something other than its code.
    static const std::vector<CasoBusqueda> c = {
        {"EmptyTextListsTheScopeHighestFirst", "TODOS", {}, "", false, {"120", "112", "12", "11", "10", "9", "5"}},
        {"TwelveWhileTypingMatchesCodesByContainment", "TODOS", {}, "12", false, {"120", "112", "12", "5"}},
        {"TwelveAfterEnterMatchesOnlyTheCodeItself", "TODOS", {}, "12", true, {"12", "5"}},
        {"TextThatIsNoNumberAfterEnterFindsNames", "TODOS", {}, "ANA", true, {"120", "10", "9"}},
        {"TradeNameIsSearched", "TODOS", {}, "MODAS", false, {"12"}},
        {"DeletedCustomerNeverListed", "TODOS", {}, "KIOSCO", false, {}},
        {"DeletedCustomerNeverListedByCode", "TODOS", {}, "7", true, {}},
        {"OtherBranchNeverListedForTodos", "TODOS", {}, "ROSA", false, {}},
        {"OtherBranchNeverListedForItsOwnUser", "CIUDAD DEL ESTE", {73}, "ROSA", false, {}},
        {"EncarnacionHiddenWithout73", "QUELMA", {}, "ANA", false, {"10", "9"}},
        {"EncarnacionListedWith73", "QUELMA", {73}, "ANA", false, {"120", "10", "9"}},
        {"EncarnacionUserWithout73SeesOnlyQuelma", "ENCARNACION", {}, "", false, {"112", "12", "11", "10", "9", "5"}},
        {"PercentIsLiteral", "TODOS", {}, "100%", false, {"120", "9"}},
        {"UnderscoreIsLiteral", "TODOS", {}, "_", false, {"11"}},
        {"NothingFoundLeavesOneEmptyRow", "TODOS", {}, "XYZ", false, {}},
    };
    return c;
}

// The parameter is an index into casos(), which must stay below its size.
class Busqueda : public ClientesTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(Busqueda, ListsTheScope)
{
    const CasoBusqueda& c = casos()[GetParam()];
    if (QString::fromLatin1(c.texto) == "100%") {
        // A name with "100%" in another branch of the scope: both must show, "1000" must not.
        testsupport::exec("UPDATE Clientes SET Nombre = 'ANA 100% ENC' WHERE Cod_Cliente = 120");
    }
    // The session starts without permissions and gets the case's own before the screen opens, so
    // even the first list is made under the rights being tested.
    sesion(QString::fromLatin1(c.alcance), {});
    for (int p : c.permisos) darPermiso(p);
    abrir();
    buscar(QString::fromUtf8(c.texto), c.enter);
    QStringList esperado;
    for (const char* r : c.filas) esperado << QString::fromLatin1(r);
    EXPECT_EQ(codigos(), esperado);
    EXPECT_EQ(f->MSHFlexGrid1->Cols(), 6);
    // The titles and at least one row below them, even when the search finds nothing.
    EXPECT_GE(f->MSHFlexGrid1->Rows(), 2);
    const QStringList titulos{"COD", "CEDULA", "RUC", "RAZON SOCIAL O NOMBRE", "FANTASIA", "CIUDAD"};
    const QList<int> anchos{1100, 1100, 1100, 5000, 3500, 1700};
    for (int col = 0; col < 6; ++col) {
        EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(0, col), titulos[col]);
        EXPECT_EQ(f->MSHFlexGrid1->ColWidth(col), anchos[col]);
    }
    // Enter must leave mode 1 and typed text mode 0. An empty text without Enter is left
    // unchecked.
    if (c.enter) EXPECT_EQ(f->Modo_Busqueda, 1);
    else if (*c.texto) EXPECT_EQ(f->Modo_Busqueda, 0);
    // After a search the user can go on typing at once: the field is enabled and keeps the focus.
    EXPECT_TRUE(f->Text16->isEnabled());
    EXPECT_TRUE(f->Text16->hasFocus());
    EXPECT_EQ(f->SSTab1->Tab(), 0);
}

// GoogleTest takes only letters, digits and underscores in these names, and no name twice, so a
// new case needs a `nombre` of that form.
INSTANTIATE_TEST_SUITE_P(Clientes, Busqueda, ::testing::Range<size_t>(0, casos().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) { return std::string(casos()[i.param].nombre); });

using Lista = ClientesTest;

TEST_F(Lista, EmptyTextListsTheFiftyHighestCodes)
{
    // The sequence table gives 60 customers, ten more than the list holds. They are stored before
    // the screen opens because opening it makes the list.
    testsupport::exec("INSERT INTO Clientes (Cod_Cliente, CI, Ruc, Nombre, Sucursal, Estado_Cliente) "
                      "SELECT seq, CONCAT('CI', seq), CONCAT('R', seq), CONCAT('CLIENTE ', seq), 'QUELMA', '0' "
                      "FROM seq_1000_to_1059");
    abrir();
    const QStringList c = codigos();
    ASSERT_EQ(c.size(), 50);
    EXPECT_EQ(c.first(), "1059");
    // Fifty codes down from 1059 end at 1010; 1000 to 1009 and the fixture's lower codes fall
    // outside the limit.
    EXPECT_EQ(c.last(), "1010");
    // The row shows the six columns of the customer.
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 1), "CI1059");
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 2), "R1059");
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 3), "CLIENTE 1059");
}

TEST_F(Lista, KeystrokesRunOneSearchWithTheLatestText)
{
    abrir();
    f->Text16->setFocus();
    testsupport::type(f->Text16, "juan");
    EXPECT_EQ(f->Text16->Text(), "JUAN");
    // Four keystrokes have only set the timer. The test fires it by hand instead of waiting; the
    // second firing finds nothing armed, which proves that one search was pending and not four.
    EXPECT_EQ(f->Timer2->Interval(), 1) << "the search waits for the typing to pause";
    EXPECT_TRUE(f->Timer2->fireIfArmed());
    EXPECT_FALSE(f->Timer2->fireIfArmed());
    EXPECT_EQ(codigos(), QStringList{"5"});
}

TEST_F(Lista, PermissionSeventyThreeIsAskedAtEverySearch)
{
    sesion("QUELMA", {73});
    abrir();
    EXPECT_TRUE(codigos().contains("120"));
    // The permission goes while the screen stays open. Had the screen kept the answer from its
    // opening, 120 would still be listed.
    quitarPermisos();
    buscar("ANA");
    EXPECT_EQ(codigos(), (QStringList{"10", "9"}));
}

TEST_F(Lista, MenuItemOpensTheScreenOnceAndBringsItForward)
{
    QAction* item = Menu_Principal::get()->findChild<QAction*>("Menu_Clientes");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "CLIENTES");
    item->trigger();
    Clientes* first = Clientes::peek();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "MARVO - CLIENTES");
    EXPECT_EQ(first->objectName(), "Clientes");
    item->trigger();
    // The same pointer after the second press means that no second screen was made.
    EXPECT_EQ(Clientes::peek(), first);
}

TEST_F(Lista, ScreenThatCannotConnectSaysSoAndCloses)
{
    // The server's socket is out of reach for a moment; the retry question is refused.
    const QString socket = testsupport::socketPath();
    testsupport::resetProgram();
    // Renaming the socket file makes new connections by its path fail while the server itself
    // keeps running.
    QFile::rename(socket, socket + ".off");
    testsupport::Boxes::expect("ERROR EN LA CONEXION MYCONEX, DESEA REINTENTAR?", rt::vbNo);
    testsupport::Boxes::expect(Clientes::mensajeSinConexion());
    Clientes::Mostrar();
    // The name is put back before the result is checked, so the tests that follow find the server
    // again.
    QFile::rename(socket + ".off", socket);
    EXPECT_FALSE(Clientes::isLoaded());
}

}  // namespace
