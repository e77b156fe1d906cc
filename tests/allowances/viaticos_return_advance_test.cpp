// Returns and advances: the amount against the remaining value, the rows written, dollar
// advances at the latest rate, and the numbers of an empty ledger.
#include "viaticos_fixture.h"

using namespace viaticostest;
using testsupport::Boxes;

namespace {

class ViaticosReturnAdvance : public ViaticosTest {};

TEST_F(ViaticosReturnAdvance, ReturnAmounts)
{
    struct Case {
        const char* monto;
        const char* refusal;  // nullptr: stored
        // True when the amount is refused before the question is asked. The empty amount and the
        // one above the remaining value are refused only after the Yes.
        bool beforeQuestion;
    };
    // Of 100.000, the movement below uses 20.000, so 80.000 remains: 80.001 is one too many and
    // 80.000 is just allowed. The accepted case stays last because it leaves nothing to return and
    // adds the rows that the refused cases count as 0.
    const Case cases[] = {
        {"80.001", "ESTE VALOR NO CORRESPONDE AL VALOR QUE RESTA DEL VIATICO", false},
        {"-500", "VALOR INVALIDO", true},
        {"10.000.000.000", "VALOR INVALIDO", true},  // beyond the amount bound
        {"ABC", "VALOR INVALIDO", true},
        {"0", "VALOR INVALIDO", true},
        {"", "POR FAVOR COMPLETE CORRECTAMENTE LOS CAMPOS", false},
        {"80.000", nullptr, false},  // equal to the remaining value
    };
    const qint64 v = viatico("G$", "100000", "0", "2026-03-05 14:30:00", 500);
    movimiento(v, "C_G", "20000", "20000", 900);
    abrir();
    elegir(v);
    for (const Case& c : cases) {
        elegirTipo("DEVOLUCION");
        // The form is opened again for each case, and must come up each time with the central box
        // already chosen.
        EXPECT_EQ(f->Text7->Text(), "1");
        EXPECT_EQ(f->Combo4->Text(), kCentral);
        f->Text10->setText(c.monto);
        if (!c.beforeQuestion) Boxes::expect("Esta seguro que desea ADICIONAR ESTA DEVOLUCION?", rt::vbYes);
        if (c.refusal) Boxes::expect(c.refusal);
        f->Command18->press();
        f->Timer1->fireIfArmed();
        EXPECT_EQ(valor("SELECT COUNT(*) FROM Movimientos WHERE Serie LIKE 'TR_V%'"), c.refusal ? "0" : "2") << c.monto;
        // A refusal leaves the form open and a stored return closes it. The test therefore closes
        // it with Command17 only after a refusal, so that the next case starts from a new form.
        EXPECT_EQ(f->Frame4->Visible(), c.refusal != nullptr) << c.monto;
        if (c.refusal) f->Command17->press();
    }
    // The label shows what has been used, not what remains: 20.000 spent plus 80.000 returned.
    EXPECT_EQ(f->Label1->Caption(), "100.000");
    // The two date comparisons yield 1 when the date is today's. Only the outgoing row carries the
    // allowance's number and a Valor; the incoming row has 0 in both, its amount being in
    // Cuenta_Entrada.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Serie, Cliente, Produto, Obs, Valor, Cod_Cuenta, Cuenta, Cuenta_Entrada, "
                      "Cuenta_Salida, Moneda, Cod_Viatico, Fecha_Cobro = CURDATE(), Fecha = CURDATE(), Sucursal) "
                      "FROM Movimientos WHERE Serie LIKE 'TR_V%' ORDER BY Cod_Movimientos"),
              (QStringList{"TR_V_E|DEVOLUCION DE VIATICOS|ENVIADO A CAJA CENTRAL|ENVIADO A CAJA CENTRAL|80000.00|7|"
                           "CAJA VIATICOS G$ QLM|0.00|80000.00|G$|" + QString::number(v) + "|1|1|QUELMA",
                           "TR_V_R|RECEBIDO DE VIATICOS|RECIBIDO DEV. VIATICO Nº " + QString::number(v) +
                               "|RECIBIDO DEV. VIATICO Nº " + QString::number(v) +
                               "|0.00|1|CAJA CENTRAL|80000.00|0.00|G$|0|1|1|QUELMA"}));
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT Lanz_Caja) FROM Movimientos WHERE Serie LIKE 'TR_V%'"), "1");
}

TEST_F(ViaticosReturnAdvance, AdvanceInGuaranies)
{
    const qint64 v = viatico("G$", "100000", "0", "2026-03-05 14:30:00", 500);
    abrir();
    elegir(v);
    elegirTipo("ANTECIPO");
    EXPECT_EQ(f->Text14->Text(), "12");
    EXPECT_EQ(f->Text20->Text(), "CARLOS BENITEZ");
    // The form opens with the allowance's own responsible, 12. Changing both fields shows that the
    // stored row follows what is typed and not what was filled in.
    f->Text14->setText("15");
    f->Text20->setText("MARTA ROJAS");
    f->Text26->setText("100.000");
    f->Text27->setText("combustible");
    Boxes::expect("Esta seguro que desea ADICIONAR ESTE ANTECIPO?", rt::vbYes);
    f->Command13->press();
    f->Timer1->fireIfArmed();
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Cliente, Produto, Valor, Cod_Cuenta, Cuenta, Cuenta_Salida, Moneda, "
                    "Cod_Funcionario, Funcionario, Cod_Asiento_rh, Asiento_rh, Cod_Central_Costo, Central_Costo, "
                    "Cod_Tipo_Gasto, Tipo_Gasto, RH_Debito, RH_Credito, Debito_Credito_rh, Obs, Cod_Viatico, Sucursal, "
                    "Confirmado_Pendiente) FROM Movimientos WHERE Serie = 'RH_A'"),
              "MARTA ROJAS|ANTECIPO|100000.00|7|CAJA VIATICOS G$ QLM|100000.00|G$|15|MARTA ROJAS|9|ANTECIPO|7|"
              "GASTOS CON FUNCIONARIOS|97|ANTECIPOS|100000.00|0.00|1|COMBUSTIBLE|" + QString::number(v) + "|QUELMA|1");
    EXPECT_EQ(f->Label1->Caption(), "100.000");
    // Nothing remains: a further advance is refused.
    elegirTipo("ANTECIPO");
    // The first advance took all 100.000, so even 1 is above the remaining value.
    f->Text26->setText("1");
    Boxes::expect("Esta seguro que desea ADICIONAR ESTE ANTECIPO?", rt::vbYes);
    Boxes::expect("ESTE VALOR NO CORRESPONDE AL VALOR QUE RESTA DEL VIATICO");
    f->Command13->press();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'RH_A'"), "1");
}

TEST_F(ViaticosReturnAdvance, AnEmptyLedgerGivesNumbersOne)
{
    const qint64 v = viatico("G$", "100000");
    // The ledger is emptied after the allowance is made, so no earlier row is left to number from,
    // and both the cash and the rh number start at 1.
    testsupport::exec("DELETE FROM Movimientos");
    abrir();
    elegir(v);
    antecipar("1.000");
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Lanz_Caja, Lanz_rh) FROM Movimientos WHERE Serie = 'RH_A'"), "1|1");
}

TEST_F(ViaticosReturnAdvance, DollarAdvanceAtTheLatestRate)
{
    // The rate inserted last has the older date. The row below holds 7300, so "latest" means last
    // entered, not latest by date: 100,50 x 7300 = 733650, where 7100 would give 713550.
    testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES ('2026-03-01', 7100), ('2026-02-01', 7300)");
    const qint64 v = viatico("U$D", "300", "0", "2026-03-05 14:30:00", 500);
    abrir();
    elegir(v);
    antecipar("100,50");
    // Cuenta_Salida and Valor stay in dollars; only RH_Debito is converted to guaranies, and
    // Cambio keeps the rate used.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Moneda, Cod_Cuenta, Cuenta, Cuenta_Salida, Valor, RH_Debito, Cambio) "
                    "FROM Movimientos WHERE Serie = 'RH_A'"),
              "U$D|8|CAJA VIATICOS U$D QLM|100.50|100.50|733650.00|7300.00");
    EXPECT_EQ(f->Label1->Caption(), "100,50");
}

TEST_F(ViaticosReturnAdvance, DollarAdvanceWithoutARateIsRefused)
{
    const qint64 v = viatico("U$D", "300");
    abrir();
    elegir(v);
    elegirTipo("ANTECIPO");
    f->Text26->setText("10");
    Boxes::expect("NO HAY COTIZACION REGISTRADA");
    f->Command13->press();
    // A stored rate of 0 counts as no rate; multiplying by it would record a debit of zero. The
    // second press uses the same form, still open with its amount.
    testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES ('2026-03-01', 0)");
    Boxes::expect("NO HAY COTIZACION REGISTRADA");
    f->Command13->press();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'RH_A'"), "0");
    EXPECT_TRUE(f->Frame11->Visible());
}

TEST_F(ViaticosReturnAdvance, AdvanceAmountsThatAreNotAboveZero)
{
    const qint64 v = viatico("G$", "1000");
    abrir();
    elegir(v);
    elegirTipo("ANTECIPO");
    // The form is opened once for all four amounts, since a refusal leaves it in place. No
    // question is queued: these are refused before it.
    for (const char* m : {"0", "0,00", "-3", "X"}) {
        f->Text26->setText(m);
        Boxes::expect("VALOR INVALIDO");
        f->Command13->press();
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'RH_A'"), "0");
}

TEST_F(ViaticosReturnAdvance, TheAmountFieldsTakeDigitsAndTheCommaOnly)
{
    const qint64 v = viatico("U$D", "1000");
    abrir();
    elegir(v);
    elegirTipo("DEVOLUCION");
    f->Text10->setFocus();
    // The text is typed key by key because the filter works on keystrokes; setText puts in text
    // such as "-500" whole, as ReturnAmounts does to reach the check on saving. Here the minus and
    // the letter are dropped, and Return then completes 12,5 to two decimals.
    testsupport::type(f->Text10, "-12a,5");
    EXPECT_EQ(f->Text10->Text(), "12,5");
    testsupport::press(f->Text10, Qt::Key_Return);
    EXPECT_EQ(f->Text10->Text(), "12,50");
}

}  // namespace
