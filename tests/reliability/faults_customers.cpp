// The customer register's writes (a new customer, a change saved, a customer deleted), each
// with every statement of its transaction failing in turn and its COMMIT left pending.
#include "faults_harness.h"

#include "customers/Clientes.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// Takes the customer register through faults::run: a saved change and a deletion on a seeded
// customer, then a new customer. abrirCliente() opens the screen with customer 9120 loaded and
// abrir() opens it with none selected, which decides what the shared buttons Command1 and Command8
// do next. The setups check the state of the screen before the press, and contar() checks the
// table after it. The fixture creates and removes customer 9120 and the permission that goes with
// the user of the same number.
int contar(const QString& sql)
{
    return testsupport::scalar(sql).toInt();
}

// The register opened as the menu opens it, its first search run, by a user of scope "TODOS".
Clientes* abrir()
{
    testsupport::resetProgram();
    testsupport::beginSession(QStringLiteral("7"), QStringLiteral("OPERADOR"), QStringLiteral("TODOS"));
    Clientes::Mostrar();
    Clientes* f = Clientes::peek();
    EXPECT_NE(f, nullptr);
    // Qt gives keyboard focus only inside the active window, so the fields behave as they do for a
    // user only once this wait has succeeded.
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    f->Timer2->fireIfArmed();
    return f;
}

// The register open on customer 9120 of QUELMA, for a user of scope "TODOS" who may
// delete customers.
Clientes* abrirCliente()
{
    testsupport::resetProgram();
    // The user's code must be 9120, because the fixture grants its permission to that code. That
    // it equals the customer's code is only a convenience for the clean-up.
    testsupport::beginSession(QStringLiteral("9120"), QStringLiteral("OPERADOR"), QStringLiteral("TODOS"));
    Clientes::Mostrar();
    Clientes* f = Clientes::peek();
    if (!f) return nullptr;
    // The timer is fired twice: here for the search made on opening, and again below for the
    // search by name that the text LOPEZ asks for.
    f->Timer2->fireIfArmed();
    f->Text16->setText(QStringLiteral("LOPEZ"));
    f->Timer2->fireIfArmed();
    // The customer is picked by code in the first column, below the heading. With no match nothing
    // is clicked and the screen is still returned, so the callers check what was loaded.
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
        if (f->MSHFlexGrid1->TextMatrix(r, 0) == QLatin1String("9120")) f->MSHFlexGrid1->clickCell(r, 1);
    return f;
}

class CustomerFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        limpiar();
        testsupport::exec("INSERT INTO Clientes (Cod_Cliente, CI, Ruc, Nombre, Sucursal, Estado_Cliente, Nascimiento) "
                          "VALUES (9120, '9120000', '9120000', 'PEDRO LOPEZ', 'QUELMA', '0', '1990-05-01')");
        // Permission 190 goes to user 9120; the deletion case requires Command27 to be enabled for
        // this user.
        testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (9120, '190')");
    }
    void TearDown() override
    {
        testsupport::resetProgram();
        limpiar();
    }
    // Called before the rows are inserted as well as after the test, so the fixed code 9120 is
    // free even if an earlier run was cut short.
    static void limpiar()
    {
        testsupport::exec("DELETE FROM Clientes WHERE Cod_Cliente = 9120");
        testsupport::exec("DELETE FROM Usuario_Permisos WHERE Cod_Usuario = 9120");
    }
};

TEST_F(CustomerFaults, EveryStatementOfTheChangeAndTheDeletion)
{
    faults::record(faults::run({"customer change (SALVAR)",
                                [] {
                                    Clientes* f = abrirCliente();
                                    ASSERT_NE(f, nullptr);
                                    ASSERT_EQ(f->Label41->Caption(), "9120");
                                    f->Command1->click();
                                    // Command8 also saves new customers, so its caption is checked
                                    // to be sure that the screen is changing 9120 and not starting
                                    // another one.
                                    ASSERT_EQ(f->Command8->Caption(), "SALVAR");
                                    f->Text2->setText("PEDRO LOPEZ BENITEZ");
                                },
                                [] { Clientes::peek()->Command8->click(); },
                                [] {
                                    return contar("SELECT COUNT(*) FROM Clientes WHERE Cod_Cliente = 9120 "
                                                  "AND Nombre = 'PEDRO LOPEZ BENITEZ'") == 1;
                                }}));
    faults::record(faults::run({"customer deletion (ELIMINAR)",
                                [] {
                                    Clientes* f = abrirCliente();
                                    ASSERT_NE(f, nullptr);
                                    // Clicking a disabled button does nothing in Qt. Without this
                                    // check a missing permission would look like a deletion that
                                    // never completed.
                                    ASSERT_TRUE(f->Command27->isEnabled());
                                },
                                [] { Clientes::peek()->Command27->click(); },
                                [] {
                                    // A deleted customer keeps its row and is marked with
                                    // Estado_Cliente '2', so the check looks for the mark and not
                                    // for a missing row.
                                    return contar("SELECT COUNT(*) FROM Clientes WHERE Cod_Cliente = 9120 "
                                                  "AND Estado_Cliente = '2'") == 1;
                                }}));
}

TEST_F(CustomerFaults, EveryStatementOfANewCustomer)
{
    faults::record(faults::run({"new customer (NUEVO, OK)",
                                [] {
                                    Clientes* f = abrir();
                                    f->Command1->click();
                                    f->Text1->setText("4567890");
                                    f->Text8->setText("80045678");
                                    f->Text2->setText("CARPINTERIA DEL NORTE");
                                },
                                [] { Clientes::peek()->Command8->click(); },
                                [] { return contar("SELECT COUNT(*) FROM Clientes WHERE CI = '4567890'") == 1; }}));
    // This customer was not given code 9120, so limpiar() does not reach it; it is removed by the
    // CI typed above.
    testsupport::exec("DELETE FROM Clientes WHERE CI = '4567890'");
}

}  // namespace
