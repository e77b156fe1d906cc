// A payment made by cheque can be taken back: the cash-box screen lists the user's bank
// accounts apart from the cash boxes, the cheque's payment shows there, and deleting it
// removes its rows, reopens the supplier's debt, gives the account its money back and frees
// the cheque number. The cash list itself holds cash boxes only.
#include "Deudas_fixture.h"

#include "cash/Ing_Egre_Caja.h"
#include "ledger/Ledger.h"
#include "runtime/Formats.h"
#include "session/Comandos_Consultas.h"

using namespace deudas;
using testsupport::Boxes;

namespace {

class ChequeDevuelto : public DeudasTest {};

QStringList itemsDe(const rt::ComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

}  // namespace

TEST_F(ChequeDevuelto, ACheckPaymentIsTakenBackOnTheCashBoxScreen)
{
    proveedor(12, "MADERAS DEL SUR");
    cambio("7300");
    caja(1, "CAJA GS", "G$", "0", 1);
    caja(4, "BANCO ITAU", "G$", "1", 4);
    deposito(4, "5000000", "G$");
    chequera(1, "CH-A", 4, 101, 150);
    gasto({1, 12, "G$", "800000", hoy()});

    // Paid on PAGAR CUENTAS by cheque 101 of BANCO ITAU.
    Pagar_Cuentas* s = Pagar_Cuentas::get();
    cargar(s, "12");
    ASSERT_EQ(s->Moneda_Lista, cash::GS);
    marcar(s, 1);
    s->Command3->press();
    elegirCaja(s, "BANCO ITAU");
    ASSERT_TRUE(s->Frame18->Visible());
    s->Combo8->setCurrentIndex(0);
    emit s->Combo8->activated(0);
    s->Combo9->setCurrentIndex(0);
    ASSERT_EQ(s->Combo9->Text(), "101");
    s->MaskEdBox7->setText(rt::FormatDate(hoy()));
    Boxes::expect("Esta seguro que desea PAGAR ESTA CUENTA", rt::vbYes);
    s->Command4->press();
    ASSERT_EQ(count("Serie = 'L_PC' AND N_cheque = '101' AND Cuenta_Salida = 800000"), 1);
    const qint64 lanzCaja = amount("SELECT Lanz_Caja FROM Movimientos WHERE Serie = 'L_PC'").toInt64Rounded();
    EXPECT_EQ(ledger::boxBalance(Comandos_Consultas::MYCONEX(), "4"), dec("4200000"));
    testsupport::resetProgram();
    sesion();

    // The cheque is misprinted: its payment is deleted on the cash-box screen.
    Ing_Egre_Caja* f = Ing_Egre_Caja::abrir();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(itemsDe(f->Combo1), QStringList{"CAJA GS"});
    EXPECT_EQ(itemsDe(f->Combo_Banco), QStringList{"BANCO ITAU"});
    EXPECT_TRUE(f->Combo_Banco->isVisibleTo(f));
    f->Combo_Banco->setCurrentIndex(0);
    emit f->Combo_Banco->activated(0);
    EXPECT_EQ(f->Text1->Text(), "4");
    // No money is moved out of a bank account from this screen.
    EXPECT_FALSE(f->Command3->isEnabled());
    EXPECT_FALSE(f->Command2->isEnabled());
    int r = -1;
    for (int i = 1; i < f->MSHFlexGrid1->Rows(); ++i)
        if (f->MSHFlexGrid1->TextMatrix(i, 0) == QString::number(lanzCaja)) r = i;
    ASSERT_GT(r, 0);
    f->MSHFlexGrid1->clickCell(r, 5);
    ASSERT_TRUE(f->Frame5->Visible());
    EXPECT_EQ(f->Label25->Caption(), QString::number(lanzCaja));
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
    f->Command14->press();
    EXPECT_EQ(Boxes::pending(), 0);

    // Nothing of the payment is left; the account has its money back; the debt is open again.
    EXPECT_EQ(count("Serie IN ('PC', 'L_PC')"), 0);
    EXPECT_EQ(ledger::boxBalance(Comandos_Consultas::MYCONEX(), "4"), dec("5000000"));
    EXPECT_EQ(count("N_cheque = '101'"), 0);
    f->Unload();
    s = Pagar_Cuentas::get();
    cargar(s, "12");
    EXPECT_EQ(columna(s->MSHFlexGrid1, 0), QStringList{"1"});
    EXPECT_EQ(s->MSHFlexGrid1->TextMatrix(1, 8), "800.000");
}

// A user without a bank account among his rights sees no bank list.
TEST_F(ChequeDevuelto, NoBankListWithoutABankAccount)
{
    sesion("CENTRAL", 4);
    caja(1, "CAJA GS", "G$", "0", 1);
    caja(4, "BANCO ITAU", "G$", "1", 4);
    derechoCaja(1, 4);
    Ing_Egre_Caja* f = Ing_Egre_Caja::abrir();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(itemsDe(f->Combo1), QStringList{"CAJA GS"});
    EXPECT_EQ(f->Combo_Banco->count(), 0);
    EXPECT_FALSE(f->Combo_Banco->isVisibleTo(f));
    derechoCaja(4, 4);
    f->Unload();
    f = Ing_Egre_Caja::abrir();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(itemsDe(f->Combo1), QStringList{"CAJA GS"});
    EXPECT_EQ(itemsDe(f->Combo_Banco), QStringList{"BANCO ITAU"});
}
