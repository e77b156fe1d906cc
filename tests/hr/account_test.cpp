// The employee account: open items, the marks, the VALOR editor and the net.
#include "hr_fixture.h"

#include <QTest>

#include <vector>

using testsupport::Boxes;

namespace {

class Account : public ::testing::Test {
protected:
    void SetUp() override { hr::preparar(); }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0);
        testsupport::resetProgram();
    }
    static void valor(RRHH* f, int row, const QString& typed)
    {
        f->MSHFlexGrid2->clickCell(row, 6);
        ASSERT_TRUE(f->Text30->isVisibleTo(f));
        f->Text30->setText(typed);
        int k = rt::vbKeyReturn;
        f->Text30_KeyPress(k);
        EXPECT_FALSE(f->Text30->isVisibleTo(f));
    }
};

TEST_F(Account, PartlySettledCreditShowsItsOpenAmount)
{
    const qint64 cod = hr::empleado({.nombre = "ANA"});
    hr::movimiento(cod, 10, "RH", "1000", "0");
    hr::movimiento(cod, 10, "RH_L", "0", "400");
    hr::movimiento(cod, 11, "RH", "500", "0");
    hr::movimiento(cod, 11, "RH_L", "0", "500");           // settled in full
    hr::movimiento(cod, 12, "RH", "900", "0", "0", "X", "0");  // not confirmed
    RRHH* f = hr::elegir(cod);
    rt::FlexGrid* g = f->MSHFlexGrid2;
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, 3), "600");
    EXPECT_EQ(g->TextMatrix(1, 4), "0");
    EXPECT_EQ(g->TextMatrix(1, 5), "X");
    EXPECT_EQ(g->TextMatrix(1, 6), "600");
    EXPECT_EQ(g->TextMatrix(1, 8), "10");
    EXPECT_EQ(g->TextMatrix(1, 0), "01/03/2024");
    EXPECT_EQ(g->TextMatrix(0, 3), "CREDITO");
    EXPECT_EQ(f->Label33->Caption(), "600");
}

TEST_F(Account, MarksAndValorChangeTheNet)
{
    const qint64 cod = hr::empleado({.nombre = "ANA"});
    hr::movimiento(cod, 20, "RH", "1000", "0", "0", "SUELDO");
    hr::movimiento(cod, 21, "RH_A", "0", "300", "1", "ANTECIPO");
    RRHH* f = hr::elegir(cod);
    rt::FlexGrid* g = f->MSHFlexGrid2;
    EXPECT_EQ(f->Label33->Caption(), "700");
    const int sueldo = hr::fila(g, "20", 8);
    const int antecipo = hr::fila(g, "21", 8);
    EXPECT_EQ(g->TextMatrix(antecipo, 3), "0");
    EXPECT_EQ(g->TextMatrix(antecipo, 4), "300");

    // Outside settlement mode the grid takes no clicks.
    EXPECT_FALSE(g->isEnabled());
    g->setEnabled(true);

    g->clickCell(sueldo, 5);
    EXPECT_EQ(g->TextMatrix(sueldo, 5), "");
    EXPECT_EQ(f->Label33->Caption(), "-300");
    g->clickCell(sueldo, 5);
    EXPECT_EQ(f->Label33->Caption(), "700");
    EXPECT_EQ(f->Label25->Caption(), "20");

    valor(f, sueldo, "250");
    EXPECT_EQ(g->TextMatrix(sueldo, 6), "250");
    EXPECT_EQ(f->Label33->Caption(), "-50");
    for (const char* malo : {"1001", "-5", "abc", "0"}) {
        valor(f, sueldo, malo);
        EXPECT_EQ(g->TextMatrix(sueldo, 6), "250") << malo;
        EXPECT_EQ(f->Label33->Caption(), "-50") << malo;
    }
    // An unmarked item keeps a typed VALOR without counting it; marking restores the whole amount.
    g->clickCell(sueldo, 5);
    valor(f, sueldo, "100");
    EXPECT_EQ(f->Label33->Caption(), "-300");
    g->clickCell(sueldo, 5);
    EXPECT_EQ(g->TextMatrix(sueldo, 6), "1.000");
    EXPECT_EQ(f->Label33->Caption(), "700");
}

// Items stored with cents (by an earlier program, or a dollar amount converted) show in
// whole guaraníes; the balance and the selection total add their exact open amounts and
// round once, so what the employee is owed nets as it truly does.
TEST_F(Account, TheBalanceAddsTheExactAmountsAndRoundsOnce)
{
    struct Item {
        int lanz;
        const char* serie;
        const char* credito;
        const char* debito;
        const char* tipo;
        const char* credito_mostrado;  // CREDITO and DEBITO as the grid shows them
        const char* debito_mostrado;
    };
    struct Caso {
        const char* que;
        std::vector<Item> items;
        const char* saldo;       // Label33 after the load
        const char* sinPrimero;  // Label33 with the first item unmarked
    };
    const Caso casos[] = {
        {"a credit of 10,50 against two advances of 5,25",
         {{40, "RH", "10.50", "0", "0", "11", "0"},
          {41, "RH_A", "0", "5.25", "1", "0", "5"},
          {42, "RH_A", "0", "5.25", "1", "0", "5"}},
         "0",
         "-11"},
        {"two credits of 10,50", {{40, "RH", "10.50", "0", "0", "11", "0"}, {41, "RH", "10.50", "0", "0", "11", "0"}}, "21", "11"},
        {"a salary and an advance with cents",
         {{40, "RH", "2500000.40", "0", "0", "2.500.000", "0"}, {41, "RH_A", "0", "300000.90", "1", "0", "300.001"}},
         "2.200.000",
         "-300.001"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        hr::preparar();
        const qint64 cod = hr::empleado({.nombre = "ANA"});
        for (const Item& i : c.items) hr::movimiento(cod, i.lanz, i.serie, i.credito, i.debito, i.tipo);
        RRHH* f = hr::elegir(cod);
        rt::FlexGrid* g = f->MSHFlexGrid2;
        for (const Item& i : c.items) {
            const int r = hr::fila(g, QString::number(i.lanz), 8);
            ASSERT_GT(r, 0);
            EXPECT_EQ(g->TextMatrix(r, 3), i.credito_mostrado);
            EXPECT_EQ(g->TextMatrix(r, 4), i.debito_mostrado);
            EXPECT_EQ(g->TextMatrix(r, 6), QString(i.debito_mostrado) == "0" ? i.credito_mostrado : i.debito_mostrado);
        }
        EXPECT_EQ(f->Label33->Caption(), c.saldo);
        // The selection total counts the same way when the marks change.
        f->Command4->click();
        const int primero = hr::fila(g, "40", 8);
        g->clickCell(primero, 5);
        EXPECT_EQ(f->Label33->Caption(), c.sinPrimero);
        g->clickCell(primero, 5);
        EXPECT_EQ(f->Label33->Caption(), c.saldo);
        testsupport::resetProgram();
    }
}

TEST_F(Account, EmptyAccountShowsOneEmptyRowAndClicksChangeNothing)
{
    const qint64 cod = hr::empleado({.nombre = "ANA"});
    RRHH* f = hr::elegir(cod);
    rt::FlexGrid* g = f->MSHFlexGrid2;
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(f->Label33->Caption(), "0");
    g->setEnabled(true);
    g->clickCell(1, 5);
    g->clickCell(1, 6);
    EXPECT_EQ(g->TextMatrix(1, 5), "");
    EXPECT_FALSE(f->Text30->isVisibleTo(f));
    EXPECT_EQ(f->Label33->Caption(), "0");
}

}  // namespace

namespace {

TEST_F(Account, DeletingRefusesSettledOrCashItemsAndNamesTheEmployee)
{
    const qint64 cod = hr::empleado({.nombre = "ANA"});
    const qint64 otro = hr::empleado({.nombre = "BETO"});
    hr::movimiento(cod, 30, "RH", "1000", "0");
    hr::movimiento(cod, 31, "RH", "800", "0");
    hr::movimiento(cod, 31, "RH_L", "0", "300");  // partly settled
    hr::movimiento(cod, 32, "RH_A", "0", "200", "1", "ANTECIPO");
    testsupport::exec("UPDATE Movimientos SET Lanz_Caja = 7 WHERE Lanz_rh = 32");
    hr::movimiento(otro, 30, "RH", "50", "0");  // another employee's row with the same number
    RRHH* f = hr::elegir(cod);
    rt::FlexGrid* g = f->MSHFlexGrid2;
    g->setEnabled(true);

    for (const char* lanz : {"31", "32"}) {
        g->clickCell(hr::fila(g, lanz, 8), 1);
        EXPECT_TRUE(f->Command16->isVisibleTo(f));
        EXPECT_EQ(f->Label25->Caption(), lanz);
        Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
        Boxes::expect("ESTE ASIENTO YA TIENE PAGOS O MOVIMIENTOS DE CAJA Y NO PUEDE SER ELIMINADO", rt::vbOK);
        f->Command16->click();
    }
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Movimientos").toInt(), 5);

    g->clickCell(hr::fila(g, "30", 8), 1);
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbNo);
    f->Command16->click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Movimientos").toInt(), 5);
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
    f->Command16->click();
    EXPECT_TRUE(f->Timer3->fireIfArmed());
    EXPECT_EQ(usuarios::columna("SELECT CONCAT(Lanz_rh, ':', Cod_Funcionario) FROM Movimientos WHERE Lanz_rh = 30"),
              (QStringList{QString("30:%1").arg(otro)}));
    EXPECT_EQ(hr::fila(g, "30", 8), -1);
    EXPECT_FALSE(f->Command16->isEnabled());
}

// ADICIONAR ASIENTO and ELIMINAR ASIENTO share one spot of the employee panel. A real click at
// the spot's centre reaches the button drawn there: ADICIONAR ASIENTO while no item is
// selected, ELIMINAR ASIENTO (for holders of its right) once an item is clicked, and
// ADICIONAR ASIENTO again after the selection is cancelled.
TEST_F(Account, TheEntryButtonsSpotOffersWhatAClickThereReaches)
{
    struct Caso {
        const char* quien;
        const char* alcance;
        bool derecho;  // holds the right to delete entries
    };
    const Caso casos[] = {{"TODOS", "TODOS", false}, {"right 5", "QUELMA", true}, {"without the right", "QUELMA", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quien);
        hr::preparar();
        const qint64 cod = hr::empleado({.nombre = "ANA"});
        hr::movimiento(cod, 30, "RH", "1000", "0");
        if (QString(c.alcance) != "TODOS") {
            testsupport::resetProgram();
            const qint64 u = usuarios::crearUsuario("PEDRO", "X", c.alcance);
            testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, 1)", {u});
            if (c.derecho) testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, 5)", {u});
            usuarios::iniciarSesion("PEDRO", "X", u, c.alcance, "0");
        }
        const bool elimina = c.derecho || QString(c.alcance) == "TODOS";
        RRHH* f = hr::elegir(cod);
        const QPoint centro = f->Command30->geometry().center();
        // What a click at the spot reaches: the control drawn there, pressed as a user does.
        const auto clic = [&] {
            QWidget* w = f->Frame4->childAt(centro);
            if (!w) return QString();
            QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFrom(f->Frame4, centro));
            return w->objectName();
        };

        EXPECT_EQ(clic(), "Command30");
        EXPECT_TRUE(f->Frame9->isVisible()) << "ADICIONAR ASIENTO did not open";
        f->Command7->click();
        ASSERT_TRUE(f->Frame4->isVisible());

        // An item clicked in the settlement's selection.
        f->Command4->click();
        f->MSHFlexGrid2->clickCell(hr::fila(f->MSHFlexGrid2, "30", 8), 1);
        if (elimina) {
            Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbNo);
            EXPECT_EQ(clic(), "Command16");
        } else {
            EXPECT_FALSE(f->Command16->isVisibleTo(f));
            const QWidget* w = f->Frame4->childAt(centro);
            EXPECT_TRUE(!w || (w != f->Command16 && w != f->Command30));
        }
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Lanz_rh = 30").toInt(), 1);

        // CANCELAR of the selection: the spot offers a new entry again.
        f->Command13->click();
        ASSERT_TRUE(f->Timer3->fireIfArmed());
        EXPECT_EQ(clic(), "Command30");
        EXPECT_TRUE(f->Frame9->isVisible());
        testsupport::resetProgram();
    }
}

}  // namespace
