// Account entries: the panel "ADICIONAR ASIENTO", its types, the boxes of the two types paid
// out of a box, and the rows it writes.
#include "pago_fixture.h"

using testsupport::Boxes;

namespace {

// Fills the entry panel of the employee form, presses the pay button and checks the row written to
// Movimientos, or that none was written. SetUp creates the data and one employee; abrir() picks
// that employee, opens the panel and fills it, and pagar() answers the question with yes and
// clicks. Types paid out of a box (ANTECIPO, I.P.S.) write an RH_A row that also takes money from
// the box, while the others write an RH row without box columns. Message boxes must be queued
// before the click that raises them, and TearDown fails if a queued one never appeared.
class Entries : public ::testing::Test {
protected:
    void SetUp() override
    {
        hr::preparar();
        pago::datos();
        cod = hr::empleado({.nombre = "ANA"});
    }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0);
        testsupport::resetProgram();
    }
    // Opens the panel for the employee and fills it.
    RRHH* abrir(const QString& tipo, const QString& valor, const QString& caja = {})
    {
        // The steps follow the panel's own order: the type comes before the box, because the box
        // list is shown only for types paid out of a box.
        RRHH* f = hr::elegir(cod);
        f->Command30->click();
        EXPECT_TRUE(f->Frame9->isVisible());
        EXPECT_FALSE(f->Frame4->isVisible());
        EXPECT_FALSE(f->Command6->isEnabled());
        pago::elegir(f->Text14, tipo);
        f->Text9->setText(valor);
        // Enter makes the field reformat its amount, so "1500000" becomes "1.500.000". Tests that
        // call setText afterwards leave the raw text in place.
        int k = rt::vbKeyReturn;
        f->Text9_KeyPress(k);
        // Without a caja the list is left untouched, which is how the case of a missing box is
        // made.
        if (!caja.isEmpty()) pago::elegir(f->Combo1, caja);
        f->Text10->setText("primera quincena");
        return f;
    }
    static void pagar(RRHH* f)
    {
        Boxes::expect("Esta seguro que desea Agregar ASIENTO", rt::vbYes);
        f->Command6->click();
    }
    qint64 cod = 0;
};

// The expected strings list the values in exactly this order, joined by "|". Adding or moving a
// column here means changing each of them.
const QString kCols = "Serie, Cod_Cuenta, Cuenta, Cuenta_Salida, Lanz_Caja, RH_Credito, RH_Debito, Debito_Credito_rh, "
                      "Valor, Lanz_rh, Cod_Asiento_rh, Asiento_rh, Cod_Tipo_Gasto, Tipo_Gasto, Cod_Central_Costo, "
                      "Central_Costo, Cod_Cliente, Cliente, Cod_proyecto, Proyecto, Confirmado_Pendiente, Moneda, Obs";

TEST_F(Entries, AdvanceOutOfABoxUpToItsBalance)
{
    pago::fondos(pago::kCentral, "500");
    // These rows set the highest numbers in use, 41 for cash documents and 17 for items, so the
    // advance must get 42 and 18.
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz_Caja, Lanz_rh) VALUES ('L_PC', 41, 0), ('RH', 0, 17)");
    RRHH* f = abrir("ANTECIPO", "501", "CAJA CENTRAL");
    EXPECT_EQ(f->Command6->Caption(), "PAGAR");
    EXPECT_TRUE(f->Combo1->isVisibleTo(f->Frame9));
    EXPECT_TRUE(f->Label46->isVisibleTo(f->Frame9));
    EXPECT_EQ(f->Label46->Caption(), "500");
    EXPECT_EQ(f->Text12->text(), "1");
    EXPECT_EQ(f->Text13->text(), "9");
    EXPECT_EQ(f->Text23->text(), "ANTICIPOS");

    // One guaraní more than the box holds: refused before the question, the panel stays.
    Boxes::expect("EL CAJA SELECCIONADO NO TIENE FONDOS");
    // The refusal must leave the typed 501 in the panel so the user can correct it.
    f->Command6->click();
    EXPECT_EQ(pago::cuenta("Serie = 'RH_A'"), 0);
    EXPECT_TRUE(f->Frame9->isVisible());
    EXPECT_EQ(f->Text9->text(), "501");

    // Not confirmed: nothing.
    f->Text9->setText("500");
    Boxes::expect("Esta seguro que desea Agregar ASIENTO", rt::vbNo);
    f->Command6->click();
    EXPECT_EQ(pago::cuenta("Serie = 'RH_A'"), 0);

    // The whole balance passes.
    pagar(f);
    // The same 500 appears twice: as Cuenta_Salida it leaves the box, and as RH_Debito it is
    // charged to the employee. Valor stays 0.00, unlike in a credit entry.
    EXPECT_EQ(pago::filas(kCols, "Serie = 'RH_A'"),
              (QStringList{"RH_A|1|CAJA CENTRAL|500.00|42|0.00|500.00|1|0.00|18|9|ANTECIPO|20|ANTICIPOS|7|"
                           "ADMINISTRACION|0|ANA|0||1|G$|PRIMERA QUINCENA"}));
    // The database compares the dates itself and returns 1 for a match, so no date has to be
    // written into the expected text.
    EXPECT_EQ(pago::filas("Cod_Funcionario, Funcionario, Produto, Usuario, Fecha = CURDATE(), Fecha_Cobro = CURDATE()",
                          "Serie = 'RH_A'"),
              (QStringList{QString("%1|ANA|ANTECIPO|ADMIN|1|1").arg(cod)}));
    EXPECT_FALSE(f->Frame9->isVisible());
    EXPECT_TRUE(f->Frame4->isVisible());
    EXPECT_TRUE(f->Frame11->isVisible());
    // The account is read again when Timer3 fires; the grid checks below depend on it.
    ASSERT_TRUE(f->Timer3->fireIfArmed());
    const int r = hr::fila(f->MSHFlexGrid2, "18", 8);
    // fila() gives -1 for an item it cannot find, and TextMatrix must not be asked for that row.
    ASSERT_GT(r, 0);
    EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(r, 4), "500");
    EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(r, 3), "0");

    // The box is empty now; the panel opens empty again.
    f->Command30->click();
    EXPECT_TRUE(f->Text9->text().isEmpty());
    EXPECT_TRUE(f->Text14->Text().isEmpty());
    EXPECT_TRUE(f->Text10->Text().isEmpty());
    EXPECT_FALSE(f->Command6->isEnabled());
    // I.P.S. is the other type paid out of a box. The advance used up the balance (500 - 500 = 0),
    // so even an amount of 1 is refused.
    pago::elegir(f->Text14, "I.P.S.");
    f->Text9->setText("1");
    pago::elegir(f->Combo1, "CAJA CENTRAL");
    EXPECT_EQ(f->Label46->Caption(), "0");
    Boxes::expect("EL CAJA SELECCIONADO NO TIENE FONDOS");
    f->Command6->click();
    EXPECT_EQ(pago::cuenta("Serie = 'RH_A'"), 1);
}

TEST_F(Entries, TheBoxBalanceIsReadAgainWhenPaying)
{
    pago::fondos(pago::kChica, "800");
    RRHH* f = abrir("ANTECIPO", "600", "CAJA CHICA");
    EXPECT_EQ(f->Label46->Caption(), "800");
    // Another station takes 300 out of the box after the balance was shown.
    testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Salida) VALUES ('C_G', ?, 300)", {pago::kChica});
    // 800 - 300 leaves 500, less than the 600 asked for. The refusal also refreshes the balance
    // shown, which the next step relies on.
    Boxes::expect("EL CAJA SELECCIONADO NO TIENE FONDOS");
    f->Command6->click();
    EXPECT_EQ(f->Label46->Caption(), "500");
    // Between the question and the write.
    f->Text9->setText("500");
    // The callback runs while the question is open, after the first check has passed with 500
    // against 500. It leaves 499 in the box, so only a second check at the time of writing can
    // refuse the payment.
    Boxes::expect("Esta seguro que desea Agregar ASIENTO", rt::vbYes, [] {
        testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Salida) VALUES ('C_G', ?, 1)", {pago::kChica});
    });
    Boxes::expect("EL CAJA SELECCIONADO NO TIENE FONDOS");
    f->Command6->click();
    EXPECT_EQ(pago::cuenta("Serie = 'RH_A'"), 0);
    EXPECT_TRUE(f->Frame9->isVisible());
}

TEST_F(Entries, RefusesAnEmptyOrWrongAmountAndABoxTypeWithoutABox)
{
    pago::fondos(pago::kCentral, "1000");
    struct Caso {
        const char* tipo;
        const char* valor;
        const char* caja;
        const char* mensaje;
    };
    // The dot groups thousands, so "1.5" is a malformed number and not one and a half; cents are
    // typed with a comma. The refusals come before the question, so no answer is queued for one.
    const Caso casos[] = {
        {"BONO", "", "", "VALOR INCORRECTO"},
        {"BONO", "0", "", "VALOR INCORRECTO"},
        {"BONO", "10.000.000.000", "", "VALOR INCORRECTO"},  // beyond the amount bound
        {"BONO", "1.5", "", "VALOR INCORRECTO"},
        {"ANTECIPO", "", "CAJA CENTRAL", "VALOR INCORRECTO"},
        {"ANTECIPO", "100", "", "POR FAVOR SELECCIONE EL CAJA"},
    };
    for (const Caso& c : casos) {
        RRHH* f = abrir(c.tipo, c.valor, c.caja);
        Boxes::expect(c.mensaje);
        f->Command6->click();
        EXPECT_TRUE(f->Frame9->isVisible()) << c.tipo << c.valor;
        testsupport::resetProgram();
        // The reset ends the session, and the next case needs a signed-in user to open the form.
        usuarios::iniciarSesion("ADMIN", "ADMIN", testsupport::scalar("SELECT Cod_Usuario FROM Usuarios").toLongLong(),
                                "TODOS", "0");
    }
    // Counting only rows with an item number leaves out the money put into the box above.
    EXPECT_EQ(pago::cuenta("Lanz_rh <> 0"), 0);
}

TEST_F(Entries, CreditTypeAndTypeWithoutExpenseType)
{
    RRHH* f = abrir("BONO", "1500000");
    EXPECT_EQ(f->Text9->text(), "1.500.000");
    EXPECT_EQ(f->Command6->Caption(), "OK");
    EXPECT_FALSE(f->Combo1->isVisibleTo(f->Frame9));
    EXPECT_FALSE(f->Frame19->isVisibleTo(f->Frame9));
    // A credit stores its amount in both RH_Credito and Valor. With no customer chosen, Cliente
    // takes the employee's name.
    pagar(f);
    // The first entry ever: item 1; no box columns, no cash document.
    EXPECT_EQ(pago::filas(kCols, "Lanz_rh <> 0"),
              (QStringList{"RH|0||0.00|0|1500000.00|0.00|0|1500000.00|1|13|BONO|999|0|0|0|0|ANA|0||1|G$|"
                           "PRIMERA QUINCENA"}));

    // A debit type whose flag is another number than 1.
    ASSERT_TRUE(f->Timer3->fireIfArmed());
    f->Command30->click();
    // DESCUENTO debits the employee but takes nothing from a box, so its Serie is RH and not RH_A.
    // The row stores the flag as 1 whatever number the type carries.
    pago::elegir(f->Text14, "DESCUENTO");
    f->Text9->setText("200");
    pagar(f);
    EXPECT_EQ(pago::filas("Serie, RH_Credito, RH_Debito, Debito_Credito_rh, Valor, Lanz_rh", "Lanz_rh = 2"),
              (QStringList{"RH|0.00|200.00|1|0.00|2"}));
    ASSERT_TRUE(f->Timer3->fireIfArmed());
    // 1.500.000 credited less 200 debited gives 1.499.800.
    EXPECT_EQ(f->Label33->Caption(), "1.499.800");
}

TEST_F(Entries, CommissionCarriesTheProjectAndItsCustomer)
{
    RRHH* f = abrir("COMISION VENTA", "250000");
    // The project fields show for this type only when it needs them; the BONO test expects the
    // same frame hidden.
    EXPECT_TRUE(f->Frame19->isVisibleTo(f->Frame9));
    // What the project lookup writes on a pick.
    f->Text35->setText("77");
    f->Text34->setText("CLIENTE SA");
    f->Text32->setText("1203");
    f->Text33->setText("COCINA LOPEZ");
    pagar(f);
    // Cliente now holds the project's customer, so the employee is found in Funcionario alone.
    EXPECT_EQ(pago::filas("Serie, Cod_Cliente, Cliente, Cod_proyecto, Proyecto, Cod_Tipo_Gasto, Tipo_Gasto, "
                          "Cod_Central_Costo, Central_Costo, RH_Credito, Funcionario",
                          "Lanz_rh <> 0"),
              (QStringList{"RH|77|CLIENTE SA|1203|COCINA LOPEZ|54|COMISIONES|8|VENTAS|250000.00|ANA"}));
}

TEST_F(Entries, SalaryEntryMarksTheMonth)
{
    RRHH* f = abrir("SUELDO", "1000000");
    pagar(f);
    // The month is marked on the employee's own record, in addition to the RH row checked next.
    EXPECT_EQ(testsupport::scalar("SELECT Mes_Sueldo = MONTH(CURDATE()) FROM Funcionarios WHERE Cod_Funcionario = ?", {cod})
                  .toInt(),
              1);
    EXPECT_EQ(pago::cuenta("Serie = 'RH' AND RH_Credito = 1000000"), 1);
}

TEST_F(Entries, CancelClosesThePanelWithNothingWritten)
{
    RRHH* f = abrir("BONO", "100");
    f->Command7->click();
    EXPECT_FALSE(f->Frame9->isVisible());
    EXPECT_TRUE(f->Frame4->isVisible());
    EXPECT_TRUE(f->Frame11->isVisible());
    // No box was funded in this test, so the table must be completely empty.
    EXPECT_EQ(pago::cuenta("1 = 1"), 0);
}

TEST_F(Entries, AFailingWriteIsReportedAndLeavesNothing)
{
    pago::fondos(pago::kCentral, "1000");
    // The trigger rejects RH_A rows only, so the failure comes from the database in the middle of
    // the write, after the checks and the question have passed.
    testsupport::exec("CREATE TRIGGER falla_rrhh BEFORE INSERT ON Movimientos FOR EACH ROW "
                      "IF NEW.Serie = 'RH_A' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco lleno'; END IF");
    RRHH* f = abrir("ANTECIPO", "300", "CAJA CENTRAL");
    Boxes::expect("Esta seguro que desea Agregar ASIENTO", rt::vbYes);
    Boxes::expect("");  // the failure is reported
    f->Command6->click();
    testsupport::exec("DROP TRIGGER falla_rrhh");
    EXPECT_EQ(pago::cuenta("Serie = 'RH_A'"), 0);
    // The numbers drawn for the failed entry must be rolled back with it; otherwise the retry
    // would leave a gap.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM numeradores WHERE ultimo > 0").toInt(), 0);
    EXPECT_TRUE(f->Frame9->isVisible());
    // The panel kept its values, so the same entry can be paid again once the trigger is gone. It
    // gets 1 for both numbers, as if the failed try had not happened.
    pagar(f);
    EXPECT_EQ(pago::filas("Lanz_Caja, Lanz_rh", "Serie = 'RH_A'"), (QStringList{"1|1"}));
}

TEST_F(Entries, BoxesAreThoseTheUserMayUse)
{
    const qint64 u = usuarios::crearUsuario("PEDRO", "X", "QUELMA");
    // A row alone gives no right: box 1 has an empty Acceso and must be missing from both lists,
    // while box 4 is marked 'X'.
    testsupport::exec("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso) VALUES (4, ?, 'X'), "
                      "(1, ?, '')",
                      {u, u});
    testsupport::resetProgram();
    usuarios::iniciarSesion("PEDRO", "X", u, "QUELMA", "0");
    pago::fondos(pago::kChica, "1000");
    pago::fondos(pago::kCentral, "1000");
    RRHH* f = abrir("ANTECIPO", "100", "CAJA CHICA");
    EXPECT_EQ(pago::items(f->Combo1), (QStringList{"CAJA CHICA"}));
    EXPECT_EQ(pago::items(f->Combo2), (QStringList{"CAJA CHICA"}));
    // The right is withdrawn while the panel is open.
    testsupport::exec("DELETE FROM usuarios_permisos_cajas");
    // The box holds 1000 and the entry asks for 100, so the lost right is the only reason to
    // refuse. The right must be read again on paying, not taken from the list filled earlier.
    Boxes::expect("NO TIENES PERMISO");
    f->Command6->click();
    EXPECT_EQ(pago::cuenta("Serie = 'RH_A'"), 0);
}

// A guaraní amount typed with cents (and no Enter to reformat it) is stored in whole
// guaraníes, as the field shows it: the entry, and the money an advance takes out of a box.
TEST_F(Entries, ATypedAmountIsStoredInWholeGuaranies)
{
    struct Caso {
        const char* tipo;
        const char* caja;
        const char* tecleado;
        const char* guardado;  // RH_Credito|RH_Debito|Cuenta_Salida
    };
    // Halves round up: 1500,5 is stored as 1501 and 1500,4 as 1500. For the box types the debit
    // and Cuenta_Salida must be the same rounded figure, or the account and the box would drift
    // apart.
    const Caso casos[] = {
        {"BONO", "", "1500,5", "1501.00|0.00|0.00"},
        {"BONO", "", "1500,4", "1500.00|0.00|0.00"},
        {"ANTECIPO", "CAJA CENTRAL", "1500,5", "0.00|1501.00|1501.00"},
        {"I.P.S.", "CAJA CENTRAL", "1.000,49", "0.00|1000.00|1000.00"},
    };
    pago::fondos(pago::kCentral, "100000");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.tecleado);
        // Removing the previous case's entry leaves a single row to compare and gives the box its
        // money back.
        testsupport::exec("DELETE FROM Movimientos WHERE Serie IN ('RH', 'RH_A')");
        RRHH* f = abrir(c.tipo, "1", c.caja);
        // abrir() pressed Enter on "1"; this text replaces it without Enter, so paying has to do
        // the rounding itself.
        f->Text9->setText(c.tecleado);
        pagar(f);
        EXPECT_EQ(pago::filas("RH_Credito, RH_Debito, Cuenta_Salida", "Serie IN ('RH', 'RH_A')"), QStringList{c.guardado});
        testsupport::resetProgram();
        usuarios::iniciarSesion("ADMIN", "ADMIN", testsupport::scalar("SELECT Cod_Usuario FROM Usuarios").toLongLong(),
                                "TODOS", "0");
    }
}

}  // namespace
