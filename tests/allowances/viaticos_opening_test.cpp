// Opening an allowance: the allowance row and its transfer pair, numbers, balance and
// value checks, the travel box of each currency, and nothing half-written.
#include "viaticos_fixture.h"

using namespace viaticostest;
using testsupport::Boxes;

namespace {

class ViaticosOpening : public ViaticosTest {};

TEST_F(ViaticosOpening, EmptyTablesGiveAllowanceOneAndCashDocumentOne)
{
    // The only row put back names no Lanz_Caja, so the ledger holds money for box 1 but no cash
    // document number to count on from; that is why the pair below must get 1.
    testsupport::exec("DELETE FROM Movimientos");
    testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Entrada, Moneda) VALUES ('X', '1', 1000000, 'G$')");
    abrir();
    nuevo(kCentral, "250.000");
    EXPECT_EQ(f->Label18->Caption(), "1.000.000");
    EXPECT_EQ(f->Text1->Text(), "1");
    confirmarNuevo();
    EXPECT_EQ(columna("SELECT Cod_Mov_Viatico FROM control_viaticos"), QStringList{"1"});
    // CONCAT_WS leaves out NULL columns, so a field that was never stored shortens the joined text
    // and fails the comparison as surely as a wrong one.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Sucursal, Cod_Caja, CAJA, VALOR, MONEDA, OBS, ESTADO, USUARIO, Cod_Responsable, "
                    "RESPONSABLE, Lanz_Caja) FROM control_viaticos"),
              "QUELMA|1|CAJA CENTRAL|250000.00|G$|VIAJE A ENCARNACION|0|OPERADOR|12|CARLOS BENITEZ|1");
    // The transfer is two rows: the first takes 250000.00 out of box 1 (Cuenta_Salida), the second
    // puts it into box 7 (Cuenta_Entrada). Both carry the same Lanz_Caja and Cod_Viatico, which
    // ties them to each other and to the allowance. The ORDER BY matters because the lists are
    // compared in order.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Serie, Cod_Cuenta, Cuenta, Produto, Obs, Cliente, Valor_Pago, Cuenta_Entrada, "
                      "Cuenta_Salida, Moneda, Lanz_Caja, Cod_Viatico, Confirmado_Pendiente) FROM Movimientos "
                      "WHERE Serie LIKE 'TR_V%' ORDER BY Cod_Movimientos"),
              (QStringList{"TR_V_E|1|CAJA CENTRAL|ENVIADO A VIATICO Nº1|ENVIADO A VIATICO Nº1|TRANSFERENCIA DE VIATICOS|"
                           "250000.00|0.00|250000.00|G$|1|1|1",
                           "TR_V_R|7|CAJA VIATICOS G$ QLM|RECIBIDO DE CAJACAJA CENTRAL|RECIBIDO DE CAJACAJA CENTRAL|"
                           "TRANSFERENCIA DE VIATICOS|250000.00|250000.00|0.00|G$|1|1|1"}));
    // The list shows it pending.
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 7), "PENDIENTE");
    EXPECT_FALSE(f->Frame3->Visible());
}

TEST_F(ViaticosOpening, AGapInTheKeysStampsTheStoredKey)
{
    testsupport::exec("ALTER TABLE control_viaticos AUTO_INCREMENT = 41");
    viatico("G$", "5", "1");  // key 41
    // DELETE leaves the key counter where it was, whereas TRUNCATE would reset it. The table is
    // now empty but the next key is 42, so a number worked out from the rows left would be 1 and
    // would not match the stored key.
    testsupport::exec("DELETE FROM control_viaticos");
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz_Caja) VALUES ('TR_C', 77)");
    abrir();
    nuevo(kCentral, "1000");
    confirmarNuevo();
    const QString key = valor("SELECT Cod_Mov_Viatico FROM control_viaticos");
    EXPECT_EQ(key, "42");
    EXPECT_EQ(columna("SELECT DISTINCT Cod_Viatico FROM Movimientos WHERE Serie LIKE 'TR_V%'"), QStringList{key});
    // The seeded row holds 77, so the next cash document is 78. DISTINCT giving a single value
    // shows that both halves of the pair got it.
    EXPECT_EQ(columna("SELECT DISTINCT Lanz_Caja FROM Movimientos WHERE Serie LIKE 'TR_V%'"), QStringList{"78"});
    EXPECT_EQ(valor("SELECT Lanz_Caja FROM control_viaticos"), "78");
}

TEST_F(ViaticosOpening, ValueAgainstBalanceAndZero)
{
    struct Case {
        const char* valor;
        const char* refusal;  // nullptr: stored
        // True when the refusal comes before the yes/no question; the loop then leaves the
        // question out of the boxes it expects.
        bool beforeQuestion;
    };
    // The accepted case must stay last: it stores a row and empties the box, while each refused
    // case expects a count of 0. 1.000.001 is one above the balance and 1.000.000 equals it, so
    // the limit itself is allowed.
    const Case cases[] = {
        {"1.000.001", "SALDO INSUFICIENTE", false},
        {"0", "VALOR INVALIDO", true},
        {"-5", "VALOR INVALIDO", true},
        {"10.000.000.000", "VALOR INVALIDO", true},  // beyond the amount bound
        {"ABC", "VALOR INVALIDO", true},
        {"1.000.000", nullptr, false},
    };
    abrir();
    for (const Case& c : cases) {
        nuevo(kCentral, c.valor);
        if (!c.beforeQuestion) Boxes::expect("Esta seguro que desea TRANSFERIR ESTE VIATICO", rt::vbYes);
        if (c.refusal) Boxes::expect(c.refusal);
        f->Command14->press();
        correrTimers();
        EXPECT_EQ(valor("SELECT COUNT(*) FROM control_viaticos"), c.refusal ? "0" : "1") << c.valor;
        if (c.refusal) EXPECT_TRUE(f->Command14->Visible()) << c.valor;
    }
    // The accepted transfer took the whole balance, 1.000.000 in less 1.000.000 out, so the box
    // ends at exactly zero.
    EXPECT_EQ(valor("SELECT CONCAT(SUM(Cuenta_Entrada - Cuenta_Salida)) FROM Movimientos WHERE Cod_Cuenta = '1'"), "0.00");
}

TEST_F(ViaticosOpening, TheBalanceIsReadAgainWhenWriting)
{
    abrir();
    nuevo(kCentral, "600.000");
    // Another station takes money out of the box after the balance was shown.
    testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Salida, Moneda) VALUES ('TR_C', '1', 500000, 'G$')");
    // 600.000 fitted the balance read when the form was filled, but only 500.000 is left now. The
    // refusal comes after the Yes, and the label then shows the new balance.
    Boxes::expect("Esta seguro que desea TRANSFERIR ESTE VIATICO", rt::vbYes);
    Boxes::expect("SALDO INSUFICIENTE");
    f->Command14->press();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM control_viaticos"), "0");
    EXPECT_EQ(f->Label18->Caption(), "500.000");
}

TEST_F(ViaticosOpening, DollarsGoToBoxEightAndOtherCurrenciesAreRefused)
{
    abrir();
    // The comma is the decimal sign on the screen: "120,50" is stored as 120.50.
    nuevo(kDolares, "120,50");
    confirmarNuevo();
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Cod_Cuenta, Cuenta, Cuenta_Entrada, Moneda) FROM Movimientos WHERE Serie = 'TR_V_R'"),
              "8|CAJA VIATICOS U$D QLM|120.50|U$D");
    EXPECT_EQ(valor("SELECT CONCAT(VALOR) FROM control_viaticos"), "120.50");

    nuevo(kEuros, "100");
    // Only the refusal is queued, with no question before it. The count below stays at 1, the
    // dollar allowance stored above.
    Boxes::expect("ESTA CAJA NO ES EN G$ NI EN U$D");
    f->Command14->press();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM control_viaticos"), "1");
}

TEST_F(ViaticosOpening, RefusalsOfTheFields)
{
    abrir();
    // No answer but Yes writes nothing.
    nuevo(kCentral, "1000");
    Boxes::expect("Esta seguro que desea TRANSFERIR ESTE VIATICO", rt::vbNo);
    f->Command14->press();
    // No responsible picked.
    nuevo(kCentral, "1000", "", "");
    // Missing fields are refused only after the Yes, unlike the dates and times further down,
    // which are refused with no question queued.
    Boxes::expect("Esta seguro que desea TRANSFERIR ESTE VIATICO", rt::vbYes);
    Boxes::expect("POR FAVOR COMPLETE CORRECTAMENTE LOS CAJAS");
    f->Command14->press();
    // No box chosen.
    f->Command6->press();
    // The fields are filled by hand because nuevo takes a box as its first argument, and here none
    // may be chosen.
    f->Text16->setText("CARLOS BENITEZ");
    f->Text8->setText("1000");
    Boxes::expect("Esta seguro que desea TRANSFERIR ESTE VIATICO", rt::vbYes);
    Boxes::expect("POR FAVOR COMPLETE CORRECTAMENTE LOS CAJAS");
    f->Command14->press();
    // Dates and times that do not exist.
    for (const char* d : {"31/02/2026", "__/__/20__"}) {
        nuevo(kCentral, "1000");
        // The first date is well formed but names no real day; the second is a mask left partly
        // blank.
        f->Text3->setText(d);
        Boxes::expect("FECHA INCORRETA");
        f->Command14->press();
    }
    nuevo(kCentral, "1000");
    f->MaskEdBox2->setText("25:10");
    Boxes::expect("HORA INCORRETA");
    f->Command14->press();
    // One count at the end covers every refusal above, in both the allowance table and the ledger.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM control_viaticos"), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Movimientos WHERE Serie LIKE 'TR_V%'"), "0");
}

TEST_F(ViaticosOpening, TheTypedDateAndTimeAreStored)
{
    abrir();
    nuevo(kCentral, "1000");
    // The day comes first: this is 2 March. With both numbers below 13, a swapped reading would
    // still be a valid date, 2026-02-03, and only the comparison below would show it.
    f->Text3->setText("02/03/2026");
    f->MaskEdBox2->setText("16:45");
    confirmarNuevo();
    EXPECT_EQ(valor("SELECT DATE_FORMAT(Fecha_Viatico, '%Y-%m-%d %H:%i') FROM control_viaticos"), "2026-03-02 16:45");
    EXPECT_EQ(columna("SELECT CONCAT(Fecha_Cobro, ' ', Hora) FROM Movimientos WHERE Serie LIKE 'TR_V%'"),
              (QStringList{"2026-03-02 16:45:00", "2026-03-02 16:45:00"}));
}

TEST_F(ViaticosOpening, AFailingPairLeavesNoAllowance)
{
    // The trigger fails the TR_V_R row alone. In the first test the TR_V_E row has the lower key,
    // so it is written first; the failure thus strikes halfway through the pair, and the zero
    // counts below hold only if the earlier writes are undone too.
    testsupport::exec("CREATE TRIGGER falla_recibo BEFORE INSERT ON Movimientos FOR EACH ROW "
                      "BEGIN IF NEW.Serie = 'TR_V_R' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; END IF; END");
    abrir();
    nuevo(kCentral, "1000");
    Boxes::expect("Esta seguro que desea TRANSFERIR ESTE VIATICO", rt::vbYes);
    Boxes::expect("");  // the failure is reported
    f->Command14->press();
    // The trigger has to go before the second try, which would otherwise fail on the same row.
    // That try does not call nuevo again, so it also shows that the fields typed before the
    // failure are still there.
    testsupport::exec("DROP TRIGGER falla_recibo");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM control_viaticos"), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Movimientos WHERE Serie LIKE 'TR_V%'"), "0");
    EXPECT_TRUE(f->Command14->Visible()) << "the screen stays usable";
    // The next try works.
    confirmarNuevo();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Movimientos WHERE Serie LIKE 'TR_V%'"), "2");
}

}  // namespace
