// The payment: funds of a cash box, cheques from a bank account, the discount, invoice
// numbers, what each "PC" line copies from the paid document, and the cash row.
#include "Deudas_fixture.h"

#include "runtime/Db.h"

#include <QSqlQuery>

using namespace deudas;
using testsupport::Boxes;

namespace {

// Pays supplier 12's open documents through the payables screen and checks the rows written to
// Movimientos: one "PC" row per paid document and an "L_PC" row for the money leaving the box.
// SetUp loads the screen, resumen() marks rows and opens the summary, and ok() answers the
// question and posts. Tests change the data or the fields between these steps to provoke a
// refusal, and then count rows to prove that nothing was written. Message boxes are queued before
// the press that raises them, in the order they will appear.
class Pago : public DeudasTest {
protected:
    void SetUp() override
    {
        DeudasTest::SetUp();
        proveedor(12, "MADERAS DEL SUR");
        cambio("7300");
        caja(1, "CAJA GS", "G$", "0", 1, "CENTRAL");
        caja(2, "CAJA USD", "U$D", "0", 2, "ENCARNACION");
        // This account gets no deposit, so a payment from it can only go through if funds are not
        // checked for it.
        caja(3, "BANCO USD", "U$D", "1", 3, "CENTRAL");
        deposito(1, "1000000", "G$");
        // Exactly the sum of the two documents below, 200 + 300, so that a single cent decides
        // whether the box can pay both.
        deposito(2, "500", "U$D");
        gasto({1, 12, "U$D", "200", hoy()});
        // Differs from document 1 in series, branch, FOBRIX flag and invoice, so a payment row
        // that copied from the wrong document would show.
        Gasto compra{2, 12, "U$D", "300", hoy().addDays(2)};
        compra.serie = "C";
        compra.sucursal = "ENCARNACION";
        compra.fobrix = "1";
        compra.factura = "C-7";
        gasto(compra);
        s = Pagar_Cuentas::get();
        cargar(s, "12");
        // Tests pick documents by grid row, so this order is a precondition: row 1 is document 1
        // and row 2 is document 2. A fatal failure here keeps the test body from running.
        ASSERT_EQ(columna(s->MSHFlexGrid1, 0), (QStringList{"1", "2"}));
    }
    // Rows count from 1, because row 0 holds the titles. An empty box name leaves the box
    // unchosen. A failed ASSERT in here returns from this helper only, not from the calling test.
    void resumen(std::initializer_list<int> rows, const QString& box)
    {
        for (int r : rows) marcar(s, r);
        s->Command3->press();
        ASSERT_TRUE(s->Frame4->Visible());
        if (!box.isEmpty()) elegirCaja(s, box);
    }
    // OK with Yes; the screen is loaded afresh after a payment.
    void ok()
    {
        // The answer must be queued before the press, since the question comes up while the press
        // is being handled.
        Boxes::expect("Esta seguro que desea PAGAR ESTA CUENTA", rt::vbYes);
        s->Command4->press();
    }
    // After a payment this still points to the screen that was paid from; a test that goes on has
    // to call Pagar_Cuentas::get() again.
    Pagar_Cuentas* s = nullptr;
};

}  // namespace

TEST_F(Pago, TwoDollarDocumentsFromADollarBox)
{
    resumen({1, 2}, "CAJA USD");
    EXPECT_EQ(s->Label4->Caption(), "500,00");
    s->Text8->setText("R-15");
    ok();
    const QList<rt::MsgBoxCall> seen = Boxes::seen();
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.back().title, " QOR INTERNET ");
    EXPECT_EQ(count("Serie = 'PC'"), 2);
    // ORDER BY Lanz brings document 1 first and document 2 second. The indexes below follow the
    // select list, so a column added in the middle shifts every later check.
    QSqlQuery q = rt::db::exec(testsupport::db(),
                               "SELECT Lanz, Valor_Pago, Moneda, Credito_contado, Confirmado_Pendiente, Recibo, "
                               "Factura_Legal, Cod_Central_Costo, Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, Cod_Cliente, "
                               "Cliente, Cod_proyecto, Proyecto, Sucursal, Fobrix, Cod_Proveedor, Proveedor, Produto, "
                               "Descuento_Valor, Doc_descuento, Venc, Fecha, Fecha_Cobro, Cod_Cuenta, Cuenta, Obs, "
                               "Vendedor, Cambio FROM Movimientos WHERE Serie = 'PC' ORDER BY Lanz");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(Decimal::fromVariant(q.value(1)), dec("200"));
    EXPECT_EQ(q.value(2).toString(), "U$D");
    EXPECT_EQ(q.value(3).toString(), "1");
    EXPECT_EQ(q.value(4).toString(), "1");
    EXPECT_EQ(q.value(5).toString(), "R-15");
    EXPECT_EQ(q.value(6).toString(), "F-1");
    EXPECT_EQ(q.value(7).toString(), "5");
    EXPECT_EQ(q.value(8).toString(), "CENTRO 5");
    EXPECT_EQ(q.value(9).toString(), "46");
    EXPECT_EQ(q.value(10).toString(), "TIPO 46");
    EXPECT_EQ(q.value(11).toString(), "12");
    EXPECT_EQ(q.value(12).toString(), "CLIENTE 12");
    EXPECT_EQ(q.value(13).toString(), "77");
    EXPECT_EQ(q.value(14).toString(), "PROY 77");
    EXPECT_EQ(q.value(15).toString(), "CENTRAL");
    EXPECT_EQ(q.value(16).toString(), "0");
    EXPECT_EQ(q.value(17).toString(), "12");
    EXPECT_EQ(q.value(18).toString(), "MADERAS DEL SUR");
    EXPECT_EQ(q.value(19).toString(), "PAGO DE CUENTA");
    EXPECT_EQ(Decimal::fromVariant(q.value(20)), dec("0"));
    EXPECT_EQ(q.value(21).toString(), "");
    EXPECT_EQ(q.value(22).toDate(), hoy());
    EXPECT_EQ(q.value(23).toDate(), hoy());
    EXPECT_EQ(q.value(24).toDate(), hoy());
    EXPECT_EQ(q.value(25).toString(), "2");
    EXPECT_EQ(q.value(26).toString(), "CAJA USD");
    EXPECT_EQ(q.value(27).toString(), "GASTO 1");
    EXPECT_EQ(q.value(28).toString(), "VEND");
    EXPECT_EQ(Decimal::fromVariant(q.value(29)), dec("7300"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(6).toString(), "C-7");
    EXPECT_EQ(q.value(15).toString(), "ENCARNACION") << "the branch of the paid purchase";
    EXPECT_EQ(q.value(16).toString(), "1") << "the FOBRIX flag of the paid purchase";

    // One cash row covers both payments: 200 + 300 = 500. Its branch comes from the box,
    // ENCARNACION, although document 1 belongs to CENTRAL.
    q = rt::db::exec(testsupport::db(),
                     "SELECT Cuenta_Salida, Moneda, Confirmado_Pendiente, Cliente, Produto, Obs, Sucursal, Lanz_Caja, "
                     "Pago_Cheque, Cod_Proveedor, Venc FROM Movimientos WHERE Serie = 'L_PC'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Decimal::fromVariant(q.value(0)), dec("500"));
    EXPECT_EQ(q.value(1).toString(), "U$D");
    EXPECT_EQ(q.value(2).toString(), "1");
    EXPECT_EQ(q.value(3).toString(), "PAGO DE CUENTA - CREDITO");
    EXPECT_EQ(q.value(4).toString(), "PAGO DE CUENTA - PAGO Nº 1");
    EXPECT_EQ(q.value(5).toString(), "PAGO DE CUENTA - PAGO Nº 1");
    EXPECT_EQ(q.value(6).toString(), "ENCARNACION") << "the branch of the box";
    EXPECT_EQ(q.value(7).toInt(), 1);
    EXPECT_EQ(q.value(8).toString(), "0");
    EXPECT_EQ(q.value(9).toString(), "12");
    EXPECT_EQ(q.value(10).toDate(), hoy());
    // Both payment rows and the cash row share one Lanz_Caja, which is what ties a cash movement
    // to the documents it paid.
    EXPECT_EQ(value("SELECT COUNT(DISTINCT Lanz_Caja) FROM Movimientos WHERE Serie IN ('PC', 'L_PC')"), "1");

    // A fresh screen shows what is still owed: nothing in dollars, so the guaraní list.
    Pagar_Cuentas* fresh = Pagar_Cuentas::get();
    ASSERT_NE(fresh, s);
    EXPECT_EQ(fresh->Text1->Text(), "12");
    // Runs the pending load at once instead of waiting for the timer; a true result also shows
    // that the new screen had armed it by itself.
    EXPECT_TRUE(fresh->Timer3->fireIfArmed());
    EXPECT_EQ(fresh->Moneda_Lista, 1);
    EXPECT_FALSE(fresh->Frame4->Visible());
}

TEST_F(Pago, FundsOfACashBox)
{
    // 500 dollars in the box: exactly the balance passes, one cent more is refused.
    resumen({1, 2}, "CAJA USD");
    // Leaves 499.99 against a payment of 500. Only the refusal is queued, because this check comes
    // before the question.
    deposito(2, "-0.01", "U$D");
    Boxes::expect("EL CAJA NO TIENE FONDOS");
    s->Command4->press();
    EXPECT_EQ(count("Serie IN ('PC', 'L_PC')"), 0);
    EXPECT_TRUE(s->Frame4->Visible());
    // Money that leaves the box while the question is open is seen in the transaction.
    deposito(2, "0.01", "U$D");
    // The callback runs while the question is open and takes 1 dollar out, so 499 is left when Yes
    // comes back. The refusal queued next shows that the funds are checked a second time after the
    // answer.
    Boxes::expect("Esta seguro que desea PAGAR ESTA CUENTA", rt::vbYes, [] {
        testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Salida) VALUES ('TR_C', '2', 1)");
    });
    Boxes::expect("EL CAJA NO TIENE FONDOS");
    s->Command4->press();
    EXPECT_EQ(count("Serie IN ('PC', 'L_PC')"), 0);
    // Brings the balance back to exactly 500, and the same screen can then complete the payment it
    // had refused.
    testsupport::exec("DELETE FROM Movimientos WHERE Serie = 'TR_C' AND Cuenta_Salida = 1");
    ok();
    EXPECT_EQ(amount("SELECT Cuenta_Salida FROM Movimientos WHERE Serie = 'L_PC'"), dec("500"));
}

TEST_F(Pago, ByChequeFromABankAccount)
{
    chequera(7, "CH-A", 3, 101, 105);
    chequera(8, "CH-A", 9, 101, 150);          // same number on another account
    chequera(9, "CH-OFF", 3, 1, 5, "0");        // disabled
    // Cheques 101 and 102 are used in book 7, whose range is 101 to 105. Number 103 is used only
    // in book 8, which has the same name but another account, so it must still be offered: 103,
    // 104, 105.
    testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cod_Chequera, N_cheque) VALUES "
                      "('L_PC', '3', '7', '101'), ('L_PC', '3', '7', '102'), ('L_PC', '9', '8', '103')");
    resumen({1, 2}, "BANCO USD");
    ASSERT_TRUE(s->Frame18->Visible());
    ASSERT_EQ(s->Combo8->count(), 1);
    EXPECT_EQ(s->Combo8->itemText(0), "CH-A");
    // The book, the number and the date are asked for before the question.
    Boxes::expect("POR FAVOR SELECCIONE LA CHEQUERA");
    s->Command4->press();
    s->Combo8->setCurrentIndex(0);
    // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so the signal that
    // makes the screen take over the book is sent by hand.
    emit s->Combo8->activated(0);
    EXPECT_EQ(s->Text22->Text(), "7");
    EXPECT_TRUE(s->MaskEdBox7->Visible());
    QStringList libres;
    for (int i = 0; i < s->Combo9->count(); ++i) libres << s->Combo9->itemText(i);
    EXPECT_EQ(libres, (QStringList{"103", "104", "105"}));
    Boxes::expect("POR FAVOR SELECCIONE EL Nº DE CHEQUE");
    s->Command4->press();
    // Index 0 is cheque 103, the one the callback below uses up while the question is open.
    s->Combo9->setCurrentIndex(0);
    Boxes::expect("FECHA INCORRETA");
    s->Command4->press();
    s->MaskEdBox7->setText("20/03/2026");
    // Another station issues the same cheque meanwhile: checked again before the rows.
    Boxes::expect("Esta seguro que desea PAGAR ESTA CUENTA", rt::vbYes, [] {
        testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cod_Chequera, N_cheque) VALUES ('L_PC', '3', '7', '103')");
    });
    Boxes::expect("EL CHEQUE SELECCIONADO YA FUE UTILIZADO");
    s->Command4->press();
    EXPECT_EQ(count("Serie = 'PC'"), 0);
    // Index 1 is cheque 104; the refusal leaves the screen open, so only the number has to be
    // chosen again.
    s->Combo9->setCurrentIndex(1);
    // Never refused for funds: the account holds nothing.
    ok();
    // The "L_PC" rows inserted by hand have no Lanz_Caja, so this condition singles out the row
    // written by the payment.
    QSqlQuery q = rt::db::exec(testsupport::db(),
                               "SELECT Confirmado_Pendiente, Cod_Chequera, N_chequera, N_cheque, Pago_Cheque, Venc, "
                               "Cuenta_Salida FROM Movimientos WHERE Serie = 'L_PC' AND Lanz_Caja > 0");
    ASSERT_TRUE(q.next());
    // Paying by cheque leaves the cash row at "0", where a cash box gives "1"; the "PC" rows carry
    // "1" in both cases.
    EXPECT_EQ(q.value(0).toString(), "0");
    EXPECT_EQ(q.value(1).toString(), "7");
    EXPECT_EQ(q.value(2).toString(), "CH-A");
    EXPECT_EQ(q.value(3).toString(), "104");
    EXPECT_EQ(q.value(4).toString(), "1");
    // The due date of the cash row is the date typed for the cheque, not today.
    EXPECT_EQ(q.value(5).toDate(), QDate(2026, 3, 20));
    EXPECT_EQ(Decimal::fromVariant(q.value(6)), dec("500"));
    EXPECT_EQ(value("SELECT GROUP_CONCAT(DISTINCT Confirmado_Pendiente) FROM Movimientos WHERE Serie = 'PC'"), "1");
}

// Switching to a cash box hides the cheque panel and empties its date.
TEST_F(Pago, CashBoxAfterABankAccountHidesTheChequePanel)
{
    chequera(7, "CH-A", 3, 101, 105);
    resumen({1}, "BANCO USD");
    s->Combo8->setCurrentIndex(0);
    emit s->Combo8->activated(0);
    // Filled in before the switch, since otherwise the empty date checked below would prove
    // nothing.
    s->MaskEdBox7->setText("20/03/2026");
    elegirCaja(s, "CAJA USD");
    EXPECT_FALSE(s->Frame18->Visible());
    EXPECT_FALSE(s->MaskEdBox7->Visible());
    // This is the empty state of the mask: the century digits belong to it and remain.
    EXPECT_EQ(s->MaskEdBox7->Text(), "__/__/20__");
}

// One discount payment. The discount is typed in the currency of the box but stored per line in
// the currency of the list, so the two differ when a box pays documents of the other currency.
// Empty shares mean no discount, and every line must then hold zero and no document number.
struct DescuentoCase {
    const char* name;
    bool guaranies;       // pay the G$ list (else the U$D one)
    const char* box;
    const char* d;        // typed discount, box currency
    const char* salida;   // Cuenta_Salida
    std::vector<const char*> shares;  // Descuento_Valor per line, list currency
};

TEST_F(Pago, DiscountAndConversions)
{
    // With the next document this makes 1,460,000 G$, which at the rate of 7300 is exactly 200
    // dollars, so the conversions below leave no remainder.
    gasto({5, 12, "G$", "1000000", hoy()});
    gasto({6, 12, "G$", "460000", hoy().addDays(1)});
    deposito(1, "5000000", "G$");
    deposito(2, "2000", "U$D");
    // Second case: 500 x 7300 = 3,650,000, less 73,000 gives 3,577,000; the discount is 10
    // dollars, split 200 : 300 into 4 and 6. Fourth case: 200 - 10 = 190, and 10 dollars are
    // 73,000 G$, split 1,000,000 : 460,000 into 50,000 and 23,000. In the last case the discount
    // covers the whole debt, so no money leaves the box.
    const std::vector<DescuentoCase> cases = {
        {"UsdFromUsd", false, "CAJA USD", "50", "450", {"20", "30"}},
        {"UsdFromGs", false, "CAJA GS", "73000", "3577000", {"4", "6"}},
        {"GsFromUsd", true, "CAJA USD", "", "200", {}},
        {"GsFromUsdDiscount", true, "CAJA USD", "10", "190", {"50000", "23000"}},
        {"GsFromGsWholeTotal", true, "CAJA GS", "1460000", "0", {"1000000", "460000"}},
    };
    for (const DescuentoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the payments of the previous case reopens the same debts and gives the box its
        // money back, so each case starts from equal amounts.
        testsupport::exec("DELETE FROM Movimientos WHERE Serie IN ('PC', 'L_PC')");
        s = Pagar_Cuentas::get();
        cargar(s, "12");
        // The screen starts on the dollar list because the supplier owes dollars; Command8
        // switches to guaraníes.
        if (c.guaranies) s->Command8->press();
        ASSERT_EQ(s->Moneda_Lista, c.guaranies ? 1 : 0);
        resumen({1, 2}, QString::fromUtf8(c.box));
        if (*c.d) {
            s->Option2->setValue(true);
            ASSERT_TRUE(s->Text5->Visible());
            s->Text5->setText(QString::fromUtf8(c.d));
            s->Text10->setText("NC-9");
        }
        ok();
        EXPECT_EQ(amount("SELECT Cuenta_Salida FROM Movimientos WHERE Serie = 'L_PC'"), dec(c.salida));
        QStringList shares;
        // The order matters: shares are compared by position, with the lowest document number
        // first.
        QSqlQuery q = rt::db::exec(testsupport::db(),
                                   "SELECT Descuento_Valor, Doc_descuento FROM Movimientos WHERE Serie = 'PC' ORDER BY Lanz");
        Decimal sum;
        int n = 0;
        while (q.next()) {
            const Decimal v = Decimal::fromVariant(q.value(0));
            sum += v;
            if (!c.shares.empty()) {
                EXPECT_EQ(v, dec(c.shares[size_t(n)]));
                EXPECT_EQ(q.value(1).toString(), "NC-9");
            } else {
                EXPECT_EQ(v, dec("0"));
                EXPECT_EQ(q.value(1).toString(), "");
            }
            ++n;
        }
        EXPECT_EQ(n, 2);
    }
}

// "SI" clicked again empties the amount and the document number typed in between; "NO"
// empties and hides them; selecting the option already selected from code changes nothing.
TEST_F(Pago, EveryClickOnADiscountOptionStartsItAfresh)
{
    resumen({1}, "CAJA USD");
    struct Paso {
        const char* nombre;
        rt::OptionButton* opcion;
        bool usuario;  // a user's click, else selected from code
        const char* valor;      // VALOR afterwards
        const char* documento;  // DOC DEL DESC Nº afterwards
        bool visibles;
    };
    // The steps build on each other, each starting from the option the previous one left selected.
    // That is why selecting "SI" from code keeps the values in the third step, where it is already
    // on, but empties them in the last, where "NO" was on.
    const Paso pasos[] = {
        {"SI", s->Option2, true, "", "", true},
        {"SI again", s->Option2, true, "", "", true},
        {"SI from code while selected", s->Option2, false, "10", "NC-9", true},
        {"NO", s->Option1, true, "", "", false},
        {"NO again", s->Option1, true, "", "", false},
        {"SI from code", s->Option2, false, "", "", true},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        // Refilled before every step, so that empty fields afterwards can only come from the step
        // itself.
        s->Text5->setText("10");
        s->Text10->setText("NC-9");
        if (p.usuario) p.opcion->click();
        else p.opcion->setValue(true);
        EXPECT_TRUE(p.opcion->Value());
        EXPECT_EQ(s->Text5->Text(), p.valor);
        EXPECT_EQ(s->Text10->Text(), p.documento);
        // isVisibleTo() asks whether the widget would show if Frame6 did, so the result does not
        // depend on the window being on screen.
        for (QWidget* w : std::initializer_list<QWidget*>{s->Label32, s->Label33, s->Text5, s->Text10})
            EXPECT_EQ(w->isVisibleTo(s->Frame6), p.visibles) << w->objectName().toStdString();
    }
}

TEST_F(Pago, DiscountAboveTheTotalIsRefused)
{
    resumen({1}, "CAJA USD");
    s->Option2->setValue(true);
    // One cent more than the 200 owed on document 1. This refusal comes after the question, while
    // text that is not a number, or is empty, is refused below without asking.
    s->Text5->setText("200,01");
    Boxes::expect("Esta seguro que desea PAGAR ESTA CUENTA", rt::vbYes);
    Boxes::expect("EL VALOR PAGO ES MAYOR QUE LA DEUDA");
    s->Command4->press();
    s->Text5->setText("abc");
    Boxes::expect("VALOR INCORRECTO");
    s->Command4->press();
    s->Text5->setText("");
    Boxes::expect("VALOR INCORRECTO");
    s->Command4->press();
    EXPECT_EQ(count("Serie IN ('PC', 'L_PC')"), 0);
}

TEST_F(Pago, InvoiceNumberOnThePaidExpenses)
{
    // The amount is zero, so document 1 still owes 200 and stays a single line, but it now has two
    // "G" rows to receive the invoice number.
    Gasto otra{1, 12, "U$D", "0", hoy()};  // a second "G" row of document 1
    otra.factura = "VIEJA";
    gasto(otra);
    Gasto ch{7, 12, "U$D", "50", hoy().addDays(5)};
    ch.serie = "CH";
    ch.factura = "CH-1";
    gasto(ch);
    // The box now holds 550, just enough for 200 + 300 + 50.
    deposito(2, "50", "U$D");
    // The screen was loaded in SetUp, before these rows existed.
    cargar(s, "12");
    ASSERT_EQ(columna(s->MSHFlexGrid1, 0), (QStringList{"1", "2", "7"}));
    resumen({1, 2, 3}, "CAJA USD");
    s->Check1->setValue(1);
    Boxes::expect("POR FAVOR INFORME EL Nº DE FACTURA");
    s->Command4->press();
    EXPECT_EQ(count("Serie = 'PC'"), 0);
    s->Text4->setText("001-002-0000123");
    ok();
    // DISTINCT folds equal values, so a single number in the result means that no row carries a
    // different one.
    EXPECT_EQ(value("SELECT GROUP_CONCAT(DISTINCT Factura_Legal) FROM Movimientos WHERE Serie = 'PC'"), "001-002-0000123");
    EXPECT_EQ(value("SELECT GROUP_CONCAT(DISTINCT Factura_Legal) FROM Movimientos WHERE Serie = 'G'"), "001-002-0000123");
    // The purchase and the "CH" document are paid as well but keep their own invoice numbers; only
    // "G" rows are rewritten.
    EXPECT_EQ(value("SELECT Factura_Legal FROM Movimientos WHERE Serie = 'C'"), "C-7");
    EXPECT_EQ(value("SELECT Factura_Legal FROM Movimientos WHERE Serie = 'CH'"), "CH-1");
}

// A document made only of a payment row: no cost centre, customer or project to copy.
TEST_F(Pago, PaymentOnlyDocumentCopiesNothing)
{
    testsupport::exec("DELETE FROM Movimientos WHERE Lanz IN (1, 2)");
    // The row carries an amount owed (Valor 40) but no payment, so it is listed as an open
    // document although its series is "PC".
    testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Proveedor, Lanz, Valor, Moneda, Credito_contado, "
                      "Confirmado_Pendiente, Venc) VALUES ('PC', '12', 9, 40, 'U$D', '1', '1', CURDATE())");
    cargar(s, "12");
    ASSERT_EQ(columna(s->MSHFlexGrid1, 0), QStringList{"9"});
    resumen({1}, "CAJA USD");
    ok();
    // Valor_Pago > 0 skips the hand-made "PC" row and leaves the new one. With nothing to copy,
    // codes fall back to "0" and texts to empty.
    QSqlQuery q = rt::db::exec(testsupport::db(),
                               "SELECT Cod_Central_Costo, Central_Costo, Cod_Tipo_Gasto, Cod_Cliente, Cliente, "
                               "Cod_proyecto, Proyecto, Sucursal, Fobrix FROM Movimientos WHERE Serie = 'PC' "
                               "AND Valor_Pago > 0");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "0");
    EXPECT_EQ(q.value(1).toString(), "");
    EXPECT_EQ(q.value(2).toString(), "0");
    EXPECT_EQ(q.value(3).toString(), "0");
    EXPECT_EQ(q.value(4).toString(), "");
    EXPECT_EQ(q.value(5).toString(), "0");
    EXPECT_EQ(q.value(6).toString(), "");
    EXPECT_EQ(q.value(7).toString(), "");
    EXPECT_EQ(q.value(8).toString(), "0");
}

// The rate is typed only with permission 311 or the scope "TODOS"; no box is preset
// when the summary opens, and OK without one is refused.
TEST_F(Pago, RateLockAndNoPresetBox)
{
    EXPECT_FALSE(s->Label19->Locked());
    EXPECT_EQ(s->Label19->Text(), "7.300");
    resumen({1}, "CAJA USD");
    // Closes the summary and opens it again: the box chosen the first time must not survive.
    s->Command5->press();
    s->Command3->press();
    EXPECT_EQ(s->Text13->Text(), "");
    EXPECT_EQ(s->Text14->currentIndex(), -1);
    EXPECT_FALSE(s->Command4->isEnabled());
    // Enabled by hand so that the press gets to the check for a missing box.
    s->Command4->setEnabled(true);
    Boxes::expect("POR FAVOR SELECCIONE EL CAJA");
    s->Command4->press();
    EXPECT_EQ(count("Serie IN ('PC', 'L_PC')"), 0);

    testsupport::resetProgram();
    sesion("CENTRAL", 4);
    derechoCaja(2, 4);
    derechoCaja(2, 4);
    s = Pagar_Cuentas::get();
    EXPECT_TRUE(s->Label19->Locked());
    EXPECT_EQ(s->Text14->count(), 2) << "a box with two rights rows is listed twice";
    testsupport::resetProgram();
    sesion("CENTRAL", 4);
    // Inserted before the screen is created, so the lock is decided with the permission already in
    // place; user 4 was locked out without it just above.
    testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (4, '311')");
    s = Pagar_Cuentas::get();
    EXPECT_FALSE(s->Label19->Locked());
}

// A small discount over several equal documents: every "PC" row carries a share between 0
// and its document's amount, and the shares add up to the discount.
TEST_F(Pago, ASmallDiscountNeverGivesANegativeShare)
{
    proveedor(14, "ASERRADERO NORTE");
    deposito(1, "1000000", "G$");
    deposito(2, "1000", "U$D");
    struct Caso {
        const char* name;
        const char* moneda;
        const char* valor;
        const char* box;
        const char* descuento;
        QStringList shares;
    };
    // An even split gives 3 / 5 = 0.6, which rounds to 1 for each document. Four such shares
    // already make 4, and leaving the rest to the last line would give it 3 - 4 = -1. The expected
    // shares stop once the discount is used up: 1, 1, 1, 0, 0. The dollar case is the same in
    // cents.
    const Caso casos[] = {
        {"3 guaranies over five of 150.000", "G$", "150000", "CAJA GS", "3", {"1", "1", "1", "0", "0"}},
        {"0,03 dollars over five of 150", "U$D", "150", "CAJA USD", "0,03", {"0.01", "0.01", "0.01", "0", "0"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        testsupport::resetProgram();
        sesion();
        // Both cases reuse numbers 21 to 25, so the documents and payments of the case before have
        // to go first.
        testsupport::exec("DELETE FROM Movimientos WHERE Cod_Proveedor = '14'");
        for (qint64 lanz = 21; lanz <= 25; ++lanz) gasto({lanz, 14, c.moneda, c.valor, hoy()});
        s = Pagar_Cuentas::get();
        cargar(s, "14");
        ASSERT_EQ(columna(s->MSHFlexGrid1, 0), (QStringList{"21", "22", "23", "24", "25"}));
        resumen({1, 2, 3, 4, 5}, QString::fromUtf8(c.box));
        s->Option2->setValue(true);
        s->Text5->setText(c.descuento);
        s->Text10->setText("NC-3");
        ok();
        QStringList shares;
        QSqlQuery q = rt::db::exec(testsupport::db(),
                                   "SELECT Descuento_Valor FROM Movimientos WHERE Serie = 'PC' AND Cod_Proveedor = '14' "
                                   "ORDER BY Lanz");
        while (q.next()) shares << Decimal::fromVariant(q.value(0)).toSql(0);
        EXPECT_EQ(shares, c.shares);
    }
}
