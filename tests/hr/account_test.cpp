// The employee account: open items, the marks, the VALOR editor and the net.
#include "hr_fixture.h"

#include <QTest>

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
