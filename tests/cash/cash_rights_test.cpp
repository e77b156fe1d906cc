// Which boxes a user may use, send transfers to and exchange into; every list item
// carries its box code.
#include "support/TestServer.h"

#include "cash/CashRights.h"

#include <gtest/gtest.h>

#include <QComboBox>

using cash::Box;
using cash::BoxOrder;
using cash::BoxUser;

namespace {

// Renders each box as code:name, because boxes 1 and 7 are both called CAJA G1 and names alone
// would not tell them apart. Order and repeats are kept, so comparing the result also checks
// sorting and duplicate rows.
QStringList items(const QList<Box>& boxes)
{
    QStringList out;
    for (const Box& b : boxes) out << b.code + ":" + b.name;
    return out;
}

// Reloads both tables before each test. The tests lean on details of these rows: the name shared
// by boxes 1 and 7, the doubled rights row of box 3, and Orden values that put box 2 ahead of box
// 1.
class CashRights : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::truncate({"Cuentas", "usuarios_permisos_cajas"});
        // code, name, currency, bank, order
        testsupport::exec(
            "INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Banco, Orden) VALUES "
            "(1, 'CAJA G1', 'G$', 'QUELMA', '0', 2), (2, 'CAJA G2', 'G$', 'QUELMA', '0', 1), "
            "(3, 'CAJA U1', 'U$D', 'QUELMA', '0', 3), (4, 'BANCO G', 'G$', 'QUELMA', '1', 4), "
            "(5, 'BANCO U', 'U$D', 'QUELMA', '1', 5), (6, 'CAJA G3', 'G$', 'CDE', '0', 6), "
            "(7, 'CAJA G1', 'G$', 'CDE', '0', 7)");
        // User 10: box 1 access only, box 2 transfer only, box 3 twice with both marks,
        // bank 4 both marks; user 11 has box 6.
        testsupport::exec(
            "INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso, Transferencia) VALUES "
            "('1', 10, 'X', ''), ('2', 10, '', 'X'), ('3', 10, 'X', 'X'), ('3', 10, 'X', 'X'), "
            "('4', 10, 'X', 'X'), ('6', 11, 'X', 'X')");
    }
    static QSqlDatabase conn() { return testsupport::db(); }
    // Dereferences the lookup without checking it, so the code must be one of the seven inserted
    // above; absent codes are tested through boxByCode itself.
    static Box box(const char* code) { return *cash::boxByCode(conn(), QString::fromLatin1(code)); }
};

// Code 99 has no rights rows, so whatever this user is granted comes from the true flag alone.
const BoxUser kTodos{QStringLiteral("99"), true};
const BoxUser kUser{QStringLiteral("10"), false};

// One call and its exact result. For "usable" the from field stays empty and is never looked up.
struct ListCase {
    const char* what;
    BoxUser user;
    const char* list;  // "usable", "transfer", "exchange"
    const char* from;
    BoxOrder order;
    QStringList expected;
};

TEST_F(CashRights, ListsFollowTheRightsRowByRow)
{
    // Worked example for user 10 leaving box 1 (G$): the transfer marks are on 2, 3, 3 and 4, and
    // keeping the same currency leaves 2 and 4. For an exchange the access marks are on 1, 3, 3
    // and 4, and the other currency leaves 3 twice.
    const ListCase cases[] = {
        {"TODOS uses every cash box by order, no bank account", kTodos, "usable", "", BoxOrder::Orden,
         {"2:CAJA G2", "1:CAJA G1", "3:CAJA U1", "6:CAJA G3", "7:CAJA G1"}},
        {"access mark only and two rows for one box; transfer mark alone and banks never", kUser, "usable", "",
         BoxOrder::Orden, {"1:CAJA G1", "3:CAJA U1", "3:CAJA U1"}},
        {"transfer mark only makes a destination; the access mark alone does not", kUser, "transfer", "1",
         BoxOrder::Orden, {"2:CAJA G2", "4:BANCO G"}},
        {"exchange destinations take the access mark, listed once per rights row", kUser, "exchange", "1",
         BoxOrder::Orden, {"3:CAJA U1", "3:CAJA U1"}},
        {"exchange from dollars: access-marked guaranies boxes and banks", kUser, "exchange", "3", BoxOrder::Orden,
         {"1:CAJA G1", "4:BANCO G"}},
        {"the chosen box is never its own transfer destination", kUser, "transfer", "3", BoxOrder::Orden, {}},
        {"TODOS transfers to every box of the currency but the chosen one, by code", kTodos, "transfer", "1",
         BoxOrder::Orden, {"2:CAJA G2", "4:BANCO G", "6:CAJA G3", "7:CAJA G1"}},
        {"TODOS exchanges into every box of the other currency", kTodos, "exchange", "1", BoxOrder::Orden,
         {"3:CAJA U1", "5:BANCO U"}},
        {"by name when asked", kTodos, "transfer", "2", BoxOrder::Descripcion,
         {"4:BANCO G", "1:CAJA G1", "7:CAJA G1", "6:CAJA G3"}},
        {"no session, no box", BoxUser{QString(), false}, "usable", "", BoxOrder::Orden, {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        QList<Box> got;
        const QString list = QString::fromLatin1(c.list);
        // Any word other than the first two runs the exchange query, so a new kind of list needs
        // its own branch here.
        if (list == "usable")
            got = cash::usableBoxes(conn(), c.user);
        else if (list == "transfer")
            got = cash::transferDestinations(conn(), c.user, box(c.from), c.order);
        else
            got = cash::exchangeDestinations(conn(), c.user, box(c.from), c.order);
        EXPECT_EQ(items(got), c.expected);
    }
}

TEST_F(CashRights, OneBoxChecksAndLookups)
{
    EXPECT_TRUE(cash::mayUseBox(conn(), kUser, "1"));
    EXPECT_FALSE(cash::mayUseBox(conn(), kUser, "2"));   // transfer mark only
    EXPECT_FALSE(cash::mayUseBox(conn(), kUser, "6"));   // another user's right
    EXPECT_TRUE(cash::mayTransferTo(conn(), kUser, "2"));
    EXPECT_FALSE(cash::mayTransferTo(conn(), kUser, "1"));
    EXPECT_TRUE(cash::mayUseBox(conn(), kTodos, "6"));
    // Box 5 is a dollar bank account. The check receives no source box, so it cannot compare
    // currencies; only the destination lists do that.
    EXPECT_TRUE(cash::mayTransferTo(conn(), kTodos, "5"));
    EXPECT_FALSE(cash::mayUseBox(conn(), kTodos, "42"));  // no such box

    const Box g1 = box("1");
    EXPECT_EQ(g1.name, "CAJA G1");
    EXPECT_EQ(g1.moneda, "G$");
    EXPECT_EQ(g1.sucursal, "QUELMA");
    EXPECT_FALSE(g1.bank);
    EXPECT_TRUE(box("5").bank);
    EXPECT_EQ(cash::boxByName(conn(), "CAJA G1")->code, "1");  // the first of two rows of that name
    EXPECT_FALSE(cash::boxByName(conn(), "NO EXISTE").has_value());
    EXPECT_FALSE(cash::boxByCode(conn(), "42").has_value());
}

TEST_F(CashRights, ListItemsCarryTheirCodes)
{
    QComboBox list;
    // No order is passed, so the default applies: leaving box 2 gives codes 1, 4, 6, 7. Sorting by
    // name would put 4 first and break the index checks below.
    cash::fillBoxList(&list, cash::transferDestinations(conn(), kTodos, box("2")));
    // Stops the test on a wrong count, since the checks below read fixed positions.
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.itemText(3), "CAJA G1");
    EXPECT_EQ(cash::boxCodeAt(&list, 3), "7");  // two boxes of one name keep their own codes
    EXPECT_EQ(cash::boxCodeAt(&list, 0), "1");
    // An index of -1 is what a combo box reports with nothing selected, and 4 is one past the last
    // item; both must give an empty code.
    EXPECT_EQ(cash::boxCodeAt(&list, -1), "");
    EXPECT_EQ(cash::boxCodeAt(&list, 4), "");
}

}  // namespace
