// A purchase order's first line (it stores the header too) and its finalisation into the
// ledger, with every statement of their transactions failing in turn.
#include "faults_harness.h"

#include "purchasing/OrdenFixture.h"

using namespace ordentest;

namespace {

// Drives the purchase order screen through its stored writes and hands each one to the fault
// harness. A scenario has a name, a setup that brings the screen to the point of saving, the
// single press under test, and a check on the tables that tells a complete write. The tests put
// suppliers, orders and lines in the database first, and each setup then resets the program, logs
// in and opens the screen, in that order. The press finds the screen again through get() and
// captures nothing.
class OrderFaults : public OrdenTest {
protected:
    static void login() { testsupport::beginSession(QStringLiteral("7"), QStringLiteral("OPERADOR"), QStringLiteral("TODOS")); }
};

TEST_F(OrderFaults, EveryStatementOfFirstLineAndFinalisation)
{
    proveedor(1, "FERRETERIA SUR");
    producto(50, "BISAGRA 35MM", 1, "FERRETERIA SUR");
    // The stored order has two lines, 2 x 1000 and 10 x 150, so its total is 3500, the amount
    // typed at the finalisation below.
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR", "0", "PARA OBRA");
    item(o, "50", "BISAGRA", "2", "1000", "7", "COCINA PEREZ", "5", "JUAN PEREZ");
    item(o, "", "TORNILLO", "10", "150", "8", "DORMITORIO GOMEZ", "6", "ANA GOMEZ");

    faults::record(faults::run({"order first line (header and line)",
                                [this] {
                                    testsupport::resetProgram();
                                    login();
                                    abrir();
                                    nuevo("01/03/2024", "1");
                                    f->Text14->setText("urgente");
                                    f->Command4->press();
                                    // Code 50 is the product stored above, and the text must be in
                                    // place before enter() acts on the field.
                                    f->Text6->setText("50");
                                    enter(f->Text6);
                                    f->Text4->setText("3");
                                    f->Text11->setText("1500");
                                },
                                [] { Control_Orden_Compra::get()->Command11->press(); },
                                [] {
                                    // One order and two lines exist beforehand, so a full write
                                    // gives 2 and 3. A header stored without its line would give 2
                                    // and 2.
                                    return uno("SELECT COUNT(*) FROM orden_compra") == "2" &&
                                           uno("SELECT COUNT(*) FROM orden_compra_itens") == "3";
                                }}));

    faults::record(faults::run({"order finalisation (FINALIZAR)",
                                [this, o] {
                                    testsupport::resetProgram();
                                    login();
                                    abrir();
                                    elegir(o);
                                    f->Command5->press();
                                    f->Maskedbox1->setText("15/03/2024");
                                    f->Text10->setText("001-001-123");
                                    // 2000 + 1500, the sum of the order's two lines.
                                    f->Text7->setText("3500");
                                    enter(f->Text7);
                                },
                                [] { Control_Orden_Compra::get()->Command3->press(); },
                                [] {
                                    // Both effects must hold together: two ledger rows for the
                                    // two-line order, and the order's Estado turned to 1.
                                    return uno("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'G'") == "2" &&
                                           uno("SELECT Estado FROM orden_compra") == "1";
                                }}));
}

// The line writes of a stored order: each takes the order's turn, and a new line counts the
// order's lines, inside its transaction.
TEST_F(OrderFaults, EveryStatementOfTheLinesOfAStoredOrder)
{
    proveedor(1, "FERRETERIA SUR");
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    item(o, "", "TORNILLO", "10", "150");
    item(o, "", "TUERCA", "4", "80");
    // Brings the screen to a line of the stored order, ready for the press. A fila of 0 prepares a
    // new line; a higher one clicks that row of the grid and leaves its values as loaded.
    auto abrirLinea = [this, o](int fila) {
        testsupport::resetProgram();
        login();
        abrir();
        elegir(o);
        f->Command13->press();
        if (fila > 0) {
            f->MSHFlexGrid2->clickCell(fila, 2);
            return;
        }
        f->Command4->press();
        f->Option2->setValue(true);
        f->Option2_Click();
        f->Text5->setText("ARANDELA");
        // With the lines of 1500 and 320 above, the new line of 3 brings the sum to 1823.
        f->Text4->setText("3");
        f->Text11->setText("1,005");
    };

    faults::record(faults::run({"order line added to a stored order", [abrirLinea] { abrirLinea(0); },
                                [] { Control_Orden_Compra::get()->Command11->press(); },
                                [] {
                                    // 3 x 1,01 is a line of 3 whole guaraníes.
                                    return uno("SELECT CONCAT_WS('|', COUNT(*), SUM(Total)) FROM orden_compra_itens") ==
                                           "3|1823.00";
                                }}));
    faults::record(faults::run({"order line changed (MODIFICAR)",
                                [this, abrirLinea] {
                                    abrirLinea(1);
                                    // Typed after the row is clicked, so that these values replace
                                    // the loaded ones. The price 0,125 becomes 0,13, and 7 x 0,13
                                    // = 0,91 is stored as 1.
                                    f->Text4->setText("7");
                                    f->Text11->setText("0,125");
                                },
                                [] { Control_Orden_Compra::get()->Command11->press(); },
                                // 7 x 0,13: a line of 1 guaraní.
                                [] { return uno("SELECT COUNT(*) FROM orden_compra_itens WHERE Total = 1") == "1"; }}));
    // Works on grid row 1, the row changed by the scenario above, and looks for the total of 1
    // which that change gives.
    faults::record(faults::run({"order line deleted (ELIMINAR)", [abrirLinea] { abrirLinea(1); },
                                [] { Control_Orden_Compra::get()->Command7->press(); },
                                [] { return uno("SELECT COUNT(*) FROM orden_compra_itens WHERE Total = 1") == "0"; }}));
}

}  // namespace
