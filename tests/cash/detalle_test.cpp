// The detail of a movement, the confirmation of a pending transfer, and the deletion of a
// cash document with the set-back of what it paid.
#include "caja_fixture.h"

namespace caja {
namespace {

class Detalle : public Fixture {
protected:
    // Clicks the movement of the grid whose DOC is `doc`.
    static void clic(Ing_Egre_Caja* f, const QString& doc)
    {
        const int r = fila(f->MSHFlexGrid1, 0, doc);
        ASSERT_GE(r, 1) << doc.toStdString();
        f->MSHFlexGrid1->clickCell(r, 5);
    }
    // A pending transfer of 1000 from box 1 to box 2, document 40.
    static void transferenciaPendiente()
    {
        mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "1000", .confirmado = "0", .lanzCaja = 40});
        mov({.caja = kChica, .fechaCobro = hoy(), .entrada = "1000", .confirmado = "0", .lanzCaja = 40});
    }
    static QString estados(qint64 lanzCaja)
    {
        return testsupport::scalar("SELECT GROUP_CONCAT(CONCAT(Confirmado_Pendiente, '/', Funcionario) "
                                   "ORDER BY Cod_Movimientos) FROM Movimientos WHERE Lanz_Caja = ?",
                                   {lanzCaja})
            .toString();
    }
};

TEST_F(Detalle, PendingTransferOnEachBox)
{
    transferenciaPendiente();
    struct Case {
        const char* box;
        bool confirmar;
    };
    for (const Case& c : {Case{"CAJA CENTRAL G$", false}, Case{"CAJA CHICA G$", true}}) {
        SCOPED_TRACE(c.box);
        Ing_Egre_Caja* f = abrirCaja(c.box);
        f->Label28->setCaption("01/01/2000 00:00");
        clic(f, "40");
        EXPECT_TRUE(f->Frame5->Visible());
        EXPECT_EQ(f->Label25->Caption(), "40");
        EXPECT_TRUE(f->Frame7->Visible());
        EXPECT_EQ(f->Label30->Caption(), "PENDIENTE");
        EXPECT_EQ(f->Label28->Caption(), "");  // no confirmation time while pending
        EXPECT_EQ(f->Command30->Visible(), c.confirmar);
        rt::FlexGrid* d = f->MSHFlexGrid2;
        EXPECT_EQ(d->TextMatrix(0, 0), "LANZ");
        EXPECT_EQ(d->TextMatrix(0, 3), "VALOR");
        EXPECT_EQ(columna(d, 3), QStringList({"1.000", "1.000"}));  // both rows of the pair
        EXPECT_EQ(d->ColWidth(2), 6000);
        EXPECT_EQ(d->ColWidth(4), 0);
        EXPECT_EQ(d->ColWidth(7), 0);
        // A click on the title row or on an empty cell opens nothing.
        f->Command9->press();
        f->MSHFlexGrid1->clickCell(0, 0);
        EXPECT_FALSE(f->Frame5->Visible());
        testsupport::resetProgram();
        sesion(true);
    }
}

TEST_F(Detalle, ConfirmingOnTheReceivingBoxConfirmsThePairOnce)
{
    transferenciaPendiente();
    mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "5", .serie = "L_CC", .confirmado = "0", .lanzCaja = 40});
    Ing_Egre_Caja* f = abrirCaja("CAJA CHICA G$");
    clic(f, "40");
    ASSERT_TRUE(f->Command30->Visible());
    Boxes::expect("Esta seguro que desea CONFIRMAR ESTA OPERACION ", rt::vbNo);
    f->Command30->press();
    EXPECT_EQ(estados(40), "0/,0/,0/");
    Boxes::expect("Esta seguro que desea CONFIRMAR ESTA OPERACION ", rt::vbYes);
    f->Command30->press();
    EXPECT_EQ(estados(40), "1/ANA,1/ANA,0/");  // other series of the number are not touched
    EXPECT_FALSE(f->Frame5->Visible());
    EXPECT_NE(f->MSHFlexGrid1->cellBackColor(fila(f->MSHFlexGrid1, 0, "40"), 0), rt::vbRed);

    // Confirmed: the detail shows when and who, and offers nothing more.
    const QDateTime escrito = testsupport::scalar("SELECT MAX(hora_registro) FROM Movimientos WHERE Lanz_Caja = 40 "
                                                  "AND Serie = 'TR_C'")
                                  .toDateTime();
    clic(f, "40");
    EXPECT_EQ(f->Label30->Caption(), "ANA");
    EXPECT_EQ(f->Label28->Caption(), rt::Format(escrito, "dd-mm-yyyy hh:mm"));
    EXPECT_FALSE(f->Command30->Visible());

    // A second confirmation (another station's stale detail) changes nothing.
    testsupport::exec("UPDATE Movimientos SET Funcionario = 'LUIS' WHERE Lanz_Caja = 40 AND Serie = 'TR_C'");
    Boxes::expect("Esta seguro que desea CONFIRMAR ESTA OPERACION ", rt::vbYes);
    Boxes::expect("ESTA OPERACION YA FUE CONFIRMADA");
    f->Command30_Click();
    EXPECT_EQ(estados(40), "1/LUIS,1/LUIS,0/");
}

TEST_F(Detalle, OnlyTheReceivingBoxConfirms)
{
    transferenciaPendiente();
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    clic(f, "40");
    EXPECT_FALSE(f->Command30->Visible());
    Boxes::expect("Esta seguro que desea CONFIRMAR ESTA OPERACION ", rt::vbYes);
    Boxes::expect("SOLO LA CAJA QUE RECIBE PUEDE CONFIRMAR ESTA OPERACION");
    f->Command30_Click();
    EXPECT_EQ(estados(40), "0/,0/");
}

TEST_F(Detalle, ConfirmingDuringThePeriodListingRunsItAgain)
{
    transferenciaPendiente();
    Ing_Egre_Caja* f = abrirCaja("CAJA CHICA G$");
    periodo(f, hoy().addDays(-1), hoy());
    clic(f, "40");
    Boxes::expect("Esta seguro que desea CONFIRMAR ESTA OPERACION ", rt::vbYes);
    f->Command30->press();
    EXPECT_EQ(f->Vista_Periodo, 1);
    EXPECT_EQ(f->MaskEdBox9->Text(), rt::FormatDate(hoy().addDays(-1)));
    EXPECT_EQ(f->Label15->Caption(), "1.000");
}

TEST_F(Detalle, ExchangeShowsItsRowsEachInItsCurrency)
{
    mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "730000", .lanzCaja = 41});
    mov({.caja = kDolares, .fechaCobro = hoy(), .entrada = "100", .lanzCaja = 41, .moneda = "U$D"});
    testsupport::exec("UPDATE Movimientos SET Funcionario = '' WHERE Lanz_Caja = 41");
    Ing_Egre_Caja* f = abrirCaja("CAJA DOLARES");
    clic(f, "41");
    EXPECT_EQ(columna(f->MSHFlexGrid2, 3), QStringList({"730.000", "100,00"}));
    EXPECT_TRUE(f->Frame7->Visible());
    EXPECT_FALSE(f->Command30->Visible());
    EXPECT_EQ(f->Label30->Caption(), "");
}

TEST_F(Detalle, EachSeriesListsItsRows)
{
    const QDate d0 = hoy();
    // A collection: its cash row and two collection lines of customer 55.
    const qint64 cash = mov({.caja = kCentral, .fechaCobro = d0, .entrada = "300", .serie = "L_CC", .lanzCaja = 50,
                             .codCliente = "55"});
    mov({.caja = "0", .fechaCobro = d0, .serie = "CC", .lanzCaja = 50, .lanz = 7, .codCliente = "55",
         .valorPago = "100"});
    mov({.caja = "0", .fechaCobro = d0, .serie = "CC", .lanzCaja = 50, .lanz = 8, .codCliente = "55",
         .valorPago = "200"});
    // An expense payment and an allowance transfer.
    mov({.caja = kCentral, .fechaCobro = d0, .salida = "900", .serie = "C_G", .lanzCaja = 51, .lanz = 120});
    mov({.caja = kCentral, .fechaCobro = d0, .salida = "400", .serie = "TR_V_E", .lanzCaja = 52});
    mov({.caja = "7", .fechaCobro = d0, .entrada = "400", .serie = "TR_V_R", .lanzCaja = 52});
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    rt::FlexGrid* d = f->MSHFlexGrid2;

    clic(f, "50");
    EXPECT_EQ(columna(d, 0), QStringList({"7", "8"}));  // the clicked cash row is left out
    EXPECT_EQ(columna(d, 3), QStringList({"100", "200"}));
    EXPECT_FALSE(f->Frame7->Visible());
    Q_UNUSED(cash);

    clic(f, "51");
    EXPECT_EQ(columna(d, 0), QStringList({"120"}));
    EXPECT_EQ(columna(d, 5), QStringList({"C_G"}));

    // A series without a rule of its own right after: its own document, never the last one's.
    clic(f, "52");
    EXPECT_EQ(f->Label25->Caption(), "52");
    EXPECT_EQ(columna(d, 5), QStringList({"TR_V_E", "TR_V_R"}));
    EXPECT_EQ(d->TextMatrix(0, 3), "ENTRADA");
    EXPECT_EQ(d->TextMatrix(0, 6), "SALIDA");
    EXPECT_EQ(columna(d, 6), QStringList({"400", "0"}));
}

// ------------------------------------------------------------------ deletion

class Borrar : public Detalle {
protected:
    static QStringList estadosDe(const QString& serie, qint64 lanz)
    {
        QSqlQuery q(testsupport::db());
        q.prepare("SELECT CONCAT(Reg_Status, Confirmado_Pendiente) FROM Movimientos WHERE Serie = ? AND Lanz = ? "
                  "ORDER BY Cod_Movimientos");
        q.addBindValue(serie);
        q.addBindValue(lanz);
        q.exec();
        QStringList out;
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    static void eliminar(Ing_Egre_Caja* f, const QString& doc)
    {
        clic(f, doc);
        Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
        f->Command14->press();
    }
};

TEST_F(Borrar, ExpensePaymentReturnsTheExpenseToPending)
{
    // Two expense documents of number 120 (an existing database's), of suppliers 5 and 6; the
    // payment carries its document's supplier, 6.
    mov({.caja = "0", .fechaCobro = hoy(), .serie = "G", .confirmado = "1", .lanz = 120, .valorPago = "900"});
    mov({.caja = "0", .fechaCobro = hoy(), .serie = "G", .confirmado = "1", .lanz = 120, .valorPago = "900"});
    mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "900", .serie = "C_G", .lanzCaja = 5, .lanz = 120});
    testsupport::exec("UPDATE Movimientos SET Cod_Proveedor = IF(Cod_Movimientos = "
                      "(SELECT MIN(Cod_Movimientos) FROM (SELECT Cod_Movimientos FROM Movimientos) m), '5', '6')");
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    clic(f, "5");
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbNo);
    f->Command14->press();
    EXPECT_EQ(cuenta("Lanz_Caja = 5"), 1);
    EXPECT_TRUE(f->Frame5->Visible());

    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
    f->Command14->press();
    EXPECT_EQ(cuenta("Lanz_Caja = 5"), 0);
    EXPECT_EQ(estadosDe("G", 120), QStringList({"01", "10"}));  // the paid document only
    EXPECT_FALSE(f->Frame5->Visible());
    EXPECT_EQ(f->Label3->Caption(), "0");
}

// An expense paid by cheque from a bank account: its payment is reached in the bank list,
// apart from the cash boxes, and its deletion returns the expense to pending and the money
// to the account.
TEST_F(Borrar, AnExpensePaidByChequeIsDeletedFromTheBankList)
{
    mov({.caja = "0", .fechaCobro = hoy(), .serie = "G", .confirmado = "1", .lanz = 120, .valorPago = "900"});
    mov({.caja = kBanco, .fechaCobro = hoy(), .salida = "900", .serie = "C_G", .confirmado = "0", .lanzCaja = 5,
         .lanz = 120});
    testsupport::exec("UPDATE Movimientos SET Pago_Cheque = '1', N_cheque = '101' WHERE Serie = 'C_G'");
    Ing_Egre_Caja* f = abrir();
    QStringList cajas, bancos;
    for (int i = 0; i < f->Combo1->count(); ++i) cajas << f->Combo1->itemText(i);
    for (int i = 0; i < f->Combo_Banco->count(); ++i) bancos << f->Combo_Banco->itemText(i);
    EXPECT_EQ(cajas, QStringList({"CAJA CENTRAL G$", "CAJA CHICA G$", "CAJA DOLARES"}));
    EXPECT_EQ(bancos, QStringList{"BANCO ITAU"});
    f->Combo_Banco->setCurrentIndex(0);
    emit f->Combo_Banco->activated(0);
    EXPECT_EQ(f->Label3->Caption(), "900");
    eliminar(f, "5");
    EXPECT_EQ(cuenta("Lanz_Caja = 5"), 0);
    EXPECT_EQ(estadosDe("G", 120), QStringList{"10"});
    EXPECT_EQ(ledger::boxBalance(testsupport::db(), kBanco), dec("0"));
    EXPECT_EQ(f->Label3->Caption(), "0");
    // Choosing a cash box afterwards shows that box, and the bank list is left.
    elegir(f, "CAJA CENTRAL G$");
    EXPECT_EQ(f->Text1->Text(), kCentral);
    EXPECT_EQ(f->Combo_Banco->currentIndex(), -1);
}

TEST_F(Borrar, TransferFromEitherBoxRemovesBothRowsOnly)
{
    for (const char* box : {"CAJA CENTRAL G$", "CAJA CHICA G$"}) {
        SCOPED_TRACE(box);
        testsupport::truncate({"Movimientos"});
        transferenciaPendiente();
        mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "5", .serie = "L_CC", .lanzCaja = 39});
        mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "6", .serie = "L_CC", .lanzCaja = 0});
        Ing_Egre_Caja* f = abrirCaja(box);
        eliminar(f, "40");
        EXPECT_EQ(cuenta("1"), 2);
        EXPECT_EQ(cuenta("Lanz_Caja = 40"), 0);
        testsupport::resetProgram();
        sesion(true);
    }
}

TEST_F(Borrar, SetBacksOfPurchasesSalesAndDocuments)
{
    for (qint64 lanz : {30, 30, 31}) mov({.caja = "0", .fechaCobro = hoy(), .serie = "C", .confirmado = "1", .lanz = lanz});
    for (int i = 0; i < 2; ++i) mov({.caja = "0", .fechaCobro = hoy(), .serie = "VM", .confirmado = "1", .lanz = 40});
    for (int i = 0; i < 2; ++i) mov({.caja = "0", .fechaCobro = hoy(), .serie = "DM", .confirmado = "1", .lanz = 50});
    mov({.caja = "0", .fechaCobro = hoy(), .serie = "C", .confirmado = "1", .lanz = 32});  // not paid by it
    mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "10", .serie = "C_C_C", .lanzCaja = 60, .lanz = 30});
    mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "20", .serie = "C_C_C", .lanzCaja = 60, .lanz = 31});
    mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "30", .serie = "C_V_C", .lanzCaja = 61, .lanz = 40});
    mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "40", .serie = "P_DM", .lanzCaja = 62, .lanz = 50});
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    eliminar(f, "60");
    EXPECT_EQ(estadosDe("C", 30), QStringList({"00", "00"}));
    EXPECT_EQ(estadosDe("C", 31), QStringList({"00"}));
    EXPECT_EQ(estadosDe("C", 32), QStringList({"01"}));
    eliminar(f, "61");
    EXPECT_EQ(estadosDe("VM", 40), QStringList({"00", "00"}));
    eliminar(f, "62");
    EXPECT_EQ(estadosDe("DM", 50), QStringList({"00", "01"}));
    EXPECT_EQ(cuenta("Lanz_Caja <> 0"), 0);
}

// Setting a document back to pending takes the document's turn, the one its payment or
// collection takes, so that the two conflict on every node of a cluster; a document the cash
// operation does not set back keeps its turn as it was.
TEST_F(Borrar, SettingADocumentBackTakesItsTurn)
{
    const auto turno = [](qint64 lanz) {
        return testsupport::scalar("SELECT COALESCE(MAX(ultimo), 0) FROM numeradores WHERE nombre = ?",
                                   {QStringLiteral("Movimientos.documento.%1").arg(lanz)})
            .toLongLong();
    };
    mov({.caja = "0", .fechaCobro = hoy(), .serie = "G", .confirmado = "1", .lanz = 120, .valorPago = "900"});
    mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "900", .serie = "C_G", .lanzCaja = 5, .lanz = 120});
    mov({.caja = "0", .fechaCobro = hoy(), .serie = "VM", .confirmado = "1", .lanz = 40});
    mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "30", .serie = "C_V_C", .lanzCaja = 61, .lanz = 40});
    mov({.caja = "0", .fechaCobro = hoy(), .serie = "VM", .confirmado = "1", .lanz = 41});
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    const qint64 antes120 = turno(120), antes40 = turno(40), antes41 = turno(41);
    eliminar(f, "5");
    eliminar(f, "61");
    EXPECT_EQ(estadosDe("G", 120), QStringList({"10"}));
    EXPECT_EQ(estadosDe("VM", 40), QStringList({"00"}));
    EXPECT_EQ(turno(120), antes120 + 1);
    EXPECT_EQ(turno(40), antes40 + 1);
    EXPECT_EQ(turno(41), antes41);
}

TEST_F(Borrar, AFailureMidWayRollsEverythingBack)
{
    for (qint64 lanz : {30, 31}) mov({.caja = "0", .fechaCobro = hoy(), .serie = "C", .confirmado = "1", .lanz = lanz});
    mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "10", .serie = "C_C_C", .lanzCaja = 60, .lanz = 30});
    mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "20", .serie = "C_C_C", .lanzCaja = 60, .lanz = 31});
    testsupport::exec("CREATE TRIGGER falla_caja BEFORE UPDATE ON Movimientos FOR EACH ROW "
                      "IF NEW.Lanz = 31 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'bloqueado'; END IF");
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    clic(f, "60");
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
    Boxes::expect("");  // the failure is reported
    f->Command14->press();
    EXPECT_EQ(cuenta("Lanz_Caja = 60"), 2);
    EXPECT_EQ(estadosDe("C", 30), QStringList({"01"}));
    EXPECT_TRUE(f->Frame5->Visible());
}

// An employee's advance paid out of a box (cash document 70, account item 9) and the
// settlement that nets it (cash document 71). The advance goes with its document only
// while nothing settled its item; the settlement itself may go, which reopens the item.
TEST_F(Borrar, AnAdvanceNettedByASettlementStays)
{
    const auto adelanto = [] {
        testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cliente, Fecha, Fecha_Cobro, Cuenta_Salida, RH_Debito, "
                          "Debito_Credito_rh, Lanz_Caja, Lanz_rh, Cod_Funcionario, Confirmado_Pendiente, Moneda, Usuario) "
                          "VALUES ('RH_A', '1', 'EMPLEADO', CURDATE(), CURDATE(), 300, 300, '1', 70, 9, '5', '1', 'G$', 'ANA')");
    };
    // A salary of 1000 (item 8) less the advance: 700 leave the box.
    const auto liquidacion = [] {
        testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cliente, Fecha, Fecha_Cobro, Cuenta_Salida, RH_Credito, "
                          "RH_Debito, Debito_Credito_rh, Lanz_Caja, Lanz_rh, Cod_Funcionario, Confirmado_Pendiente, Moneda, "
                          "Usuario) VALUES "
                          "('RH_L', '1', 'EMPLEADO', CURDATE(), CURDATE(), 0, 0, 1000, '0', 71, 8, '5', '1', 'G$', 'ANA'), "
                          "('RH_L', '1', 'EMPLEADO', CURDATE(), CURDATE(), 0, 300, 0, '1', 71, 9, '5', '1', 'G$', 'ANA'), "
                          "('RH_LC', '1', 'EMPLEADO', CURDATE(), CURDATE(), 700, 0, 0, '0', 71, 0, '5', '1', 'G$', 'ANA')");
    };
    const QString kPagado = ledger::paidItemMessage();
    struct Case {
        const char* name;
        bool liquidado;          // the settlement is there when the detail opens
        bool liquidaEnPregunta;  // another station settles while the question is on screen
        const char* doc;         // the cash document deleted
        bool borrado;
        const char* quedan;      // cash documents left, in order
    };
    const std::vector<Case> cases = {
        {"advance not settled", false, false, "70", true, ""},
        {"advance settled", true, false, "70", false, "70,71,71,71"},
        {"settled while asked", false, true, "70", false, "70,71,71,71"},
        {"the settlement itself", true, false, "71", true, "70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::truncate({"Movimientos"});
        adelanto();
        if (c.liquidado) liquidacion();
        Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
        clic(f, c.doc);
        if (c.liquidado && !c.borrado) {
            Boxes::expect(kPagado);  // known before the question: nothing is asked
        } else {
            Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes, [&] {
                if (c.liquidaEnPregunta) liquidacion();
            });
            if (!c.borrado) Boxes::expect(kPagado);
        }
        f->Command14->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(valor("SELECT COALESCE(GROUP_CONCAT(Lanz_Caja ORDER BY Cod_Movimientos), '') FROM Movimientos"), c.quedan);
        EXPECT_EQ(f->Frame5->Visible(), !c.borrado);
        testsupport::resetProgram();
        sesion(true);
    }
}

TEST_F(Borrar, NoDocumentNumberNoPermission)
{
    mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "10", .serie = "L_CC", .lanzCaja = 0});
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    eliminar(f, "0");
    EXPECT_EQ(cuenta("1"), 1);
    EXPECT_FALSE(f->Frame5->Visible());

    testsupport::resetProgram();
    sesion(false);
    testsupport::exec("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso) VALUES ('1', 10, 'X')");
    mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "10", .serie = "L_CC", .lanzCaja = 9});
    f = abrirCaja("CAJA CENTRAL G$");
    clic(f, "9");
    EXPECT_FALSE(f->Command14->Visible());
    Boxes::expect("NO TIENES PERMISO");
    f->Command14_Click();
    EXPECT_EQ(cuenta("Lanz_Caja = 9"), 1);
}

// The cash documents of a travel allowance (number 5, paid out of the central box by cash
// document 80): its funding, an advance and a return out of the travel box, and travel
// expenses paid out of it. Only the allowance screen moves that money: the cash-box screen
// refuses to delete any of them, except the payment of a travel expense while the allowance
// is still pending (the expense then goes back to pending, as any expense payment).
TEST_F(Borrar, TheCashDocumentsOfAnAllowanceStay)
{
    const QString kViatico = "ESTE LANZAMIENTO PERTENECE A UN VIATICO Y NO PUEDE SER ELIMINADO";
    const auto preparar = [](const char* estado) {
        testsupport::truncate({"Movimientos", "control_viaticos"});
        testsupport::exec("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Banco, Orden) VALUES "
                          "(7, 'CAJA VIATICOS G$ QLM', 'G$', 'QUELMA', '0', 7) ON DUPLICATE KEY UPDATE Orden = 7");
        testsupport::exec("INSERT INTO control_viaticos (Cod_Mov_Viatico, Sucursal, Cod_Caja, CAJA, VALOR, MONEDA, ESTADO, "
                          "Lanz_Caja) VALUES (5, 'QUELMA', '1', 'CAJA CENTRAL G$', 500000, 'G$', ?, 80)",
                          {QString::fromLatin1(estado)});
        const auto fila = [](const char* serie, const char* caja, const char* entrada, const char* salida, int lanzCaja,
                             const char* produto, const char* viatico, int lanz = 0) {
            testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Fecha, Fecha_Cobro, Cuenta_Entrada, Cuenta_Salida, "
                              "Valor_Pago, Lanz_Caja, Lanz, Produto, Cod_Viatico, Confirmado_Pendiente, Moneda, Usuario, Cliente) "
                              "VALUES (?, ?, CURDATE(), CURDATE(), ?, ?, GREATEST(?, ?), ?, ?, ?, ?, '1', 'G$', 'ANA', 'VIATICO')",
                              {QString::fromUtf8(serie), QString::fromUtf8(caja), QString::fromUtf8(entrada),
                               QString::fromUtf8(salida), QString::fromUtf8(entrada), QString::fromUtf8(salida), lanzCaja,
                               lanz, QString::fromUtf8(produto), QString::fromUtf8(viatico)});
        };
        // The funding: out of the central box into the travel box.
        fila("TR_V_E", "1", "0", "500000", 80, "ENVIADO A VIATICO Nº5", "5");
        fila("TR_V_R", "7", "500000", "0", 80, "RECIBIDO DE CAJACAJA CENTRAL G$", "5");
        // An advance to the responsible employee, tied to the allowance.
        testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Fecha, Fecha_Cobro, Cuenta_Salida, Valor, RH_Debito, "
                          "Debito_Credito_rh, Lanz_Caja, Lanz_rh, Cod_Funcionario, Cod_Viatico, Confirmado_Pendiente, Moneda, "
                          "Usuario, Produto, Cliente) VALUES ('RH_A', '7', CURDATE(), CURDATE(), 100000, 100000, 100000, '1', 81, "
                          "9, '12', '5', '1', 'G$', 'ANA', 'ANTECIPO', 'EMPLEADO')");
        // A return of 50.000 back to the central box: the receiving row carries no number.
        fila("TR_V_E", "7", "0", "50000", 82, "ENVIADO A CAJA CENTRAL G$", "5");
        fila("TR_V_R", "1", "50000", "0", 82, "RECIBIDO DEV. VIATICO Nº 5", "0");
        // A travel expense of 30.000 (document 130) paid out of the travel box.
        mov({.caja = "0", .fechaCobro = hoy(), .serie = "G", .confirmado = "1", .lanz = 130, .valorPago = "30000"});
        testsupport::exec("UPDATE Movimientos SET Cod_Viatico = '5' WHERE Serie = 'G' AND Lanz = 130");
        fila("C_G", "7", "0", "30000", 83, "HOTEL", "5", 130);
        // A plain expense payment of the travel box, tied to no allowance.
        fila("C_G", "7", "0", "1000", 84, "CAFE", "0", 131);
    };
    struct Case {
        const char* name;
        const char* estado;    // of the allowance when the detail opens
        const char* caja;      // the box whose day lists the document
        const char* doc;
        bool cierraEnPregunta;  // another station finishes the allowance while asked
        bool borrado;
    };
    const std::vector<Case> cases = {
        {"funding, from the paying box", "0", "CAJA CENTRAL G$", "80", false, false},
        {"funding, from the travel box", "1", "CAJA VIATICOS G$ QLM", "80", false, false},
        {"advance tied to the allowance", "0", "CAJA VIATICOS G$ QLM", "81", false, false},
        {"return, from the travel box", "0", "CAJA VIATICOS G$ QLM", "82", false, false},
        {"return, from the receiving box", "1", "CAJA CENTRAL G$", "82", false, false},
        {"travel expense paid, allowance finished", "1", "CAJA VIATICOS G$ QLM", "83", false, false},
        {"travel expense paid, finished while asked", "0", "CAJA VIATICOS G$ QLM", "83", true, false},
        {"travel expense paid, allowance pending", "0", "CAJA VIATICOS G$ QLM", "83", false, true},
        {"payment tied to no allowance", "1", "CAJA VIATICOS G$ QLM", "84", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preparar(c.estado);
        const qint64 filas = cuenta("1");
        const qint64 delDoc = cuenta("Lanz_Caja = ?", {QString::fromLatin1(c.doc)});
        Ing_Egre_Caja* f = abrirCaja(c.caja);
        clic(f, c.doc);
        if (!c.borrado && !c.cierraEnPregunta) {
            Boxes::expect(kViatico);  // known before the question: nothing is asked
        } else {
            Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes, [&] {
                if (c.cierraEnPregunta) testsupport::exec("UPDATE control_viaticos SET ESTADO = '1' WHERE Cod_Mov_Viatico = 5");
            });
            if (!c.borrado) Boxes::expect(kViatico);
        }
        f->Command14->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(cuenta("1"), c.borrado ? filas - delDoc : filas);
        EXPECT_EQ(cuenta("Lanz_Caja = ?", {QString::fromLatin1(c.doc)}), c.borrado ? 0 : delDoc);
        EXPECT_EQ(f->Frame5->Visible(), !c.borrado);
        // The travel expense is pending again only when its payment went.
        EXPECT_EQ(estadosDe("G", 130), QStringList({c.borrado && QString(c.doc) == "83" ? "10" : "01"}));
        testsupport::resetProgram();
        sesion(true);
    }
}

// A transfer deleted at another station while its detail is open: confirming or deleting
// it says that it is gone (never that it was confirmed), and the view shows the box as it
// now is.
TEST_F(Borrar, AnOperationDeletedElsewhereIsToldAsGone)
{
    struct Case {
        const char* name;
        bool confirmar;
        const char* mensaje;
    };
    for (const Case& c : {Case{"CONFIRMAR", true, "ESTA OPERACION YA NO EXISTE, FUE ELIMINADA EN OTRA ESTACION"},
                          Case{"ELIMINAR", false, "ESTE LANZAMIENTO YA NO EXISTE, FUE ELIMINADO EN OTRA ESTACION"}}) {
        SCOPED_TRACE(c.name);
        testsupport::truncate({"Movimientos"});
        transferenciaPendiente();
        Ing_Egre_Caja* f = abrirCaja("CAJA CHICA G$");
        clic(f, "40");
        ASSERT_TRUE(f->Command30->Visible());
        EXPECT_EQ(f->Label15->Caption(), "1.000");
        testsupport::exec("DELETE FROM Movimientos WHERE Lanz_Caja = 40");
        Boxes::expect(c.confirmar ? "Esta seguro que desea CONFIRMAR ESTA OPERACION " : "Esta seguro que desea ELIMINAR ",
                      rt::vbYes);
        Boxes::expect(c.mensaje);
        (c.confirmar ? f->Command30 : f->Command14)->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_FALSE(f->Frame5->Visible());
        EXPECT_EQ(fila(f->MSHFlexGrid1, 0, "40"), -1);
        EXPECT_EQ(f->Label15->Caption(), "0");
        EXPECT_EQ(cuenta("1"), 0);
        testsupport::resetProgram();
        sesion(true);
    }
}

// The period listed stays the one reloaded after a deletion or a confirmation, though
// REPORTE was pressed again and left with CANCELAR, the date fields emptied or holding
// other dates.
TEST_F(Borrar, TheReloadListsThePeriodListed)
{
    const QDate d0 = hoy();
    struct Case {
        const char* name;
        bool confirmar;
        const char* desde;  // typed after REPORTE before CANCELAR ("" leaves the fields empty)
    };
    for (const Case& c : {Case{"deletion, fields emptied", false, ""}, Case{"deletion, other dates typed", false, "x"},
                          Case{"confirmation, fields emptied", true, ""}}) {
        SCOPED_TRACE(c.name);
        testsupport::truncate({"Movimientos"});
        // Within the period: a payment (document 5) and a pending transfer into the small box.
        mov({.caja = kChica, .fechaCobro = d0.addDays(-10), .entrada = "7000", .serie = "L_CC", .lanzCaja = 3});
        mov({.caja = kChica, .fechaCobro = d0.addDays(-9), .salida = "900", .serie = "C_G", .lanzCaja = 5, .lanz = 120});
        mov({.caja = kCentral, .fechaCobro = d0.addDays(-8), .salida = "1000", .confirmado = "0", .lanzCaja = 40});
        mov({.caja = kChica, .fechaCobro = d0.addDays(-8), .entrada = "1000", .confirmado = "0", .lanzCaja = 40});
        // Outside the period.
        mov({.caja = kChica, .fechaCobro = d0.addDays(-2), .entrada = "50", .serie = "L_CC", .lanzCaja = 6});
        Ing_Egre_Caja* f = abrirCaja("CAJA CHICA G$");
        periodo(f, d0.addDays(-20), d0.addDays(-5));
        EXPECT_EQ(f->Label3->Caption(), "900");
        f->Command10->press();
        if (*c.desde) {
            f->MaskEdBox9->setText(rt::FormatDate(d0.addDays(-3)));
            f->Maskedbox1->setText(rt::FormatDate(d0));
        }
        f->Command13->press();
        if (c.confirmar) {
            clic(f, "40");
            Boxes::expect("Esta seguro que desea CONFIRMAR ESTA OPERACION ", rt::vbYes);
            f->Command30->press();
            EXPECT_EQ(f->MSHFlexGrid1->cellBackColor(fila(f->MSHFlexGrid1, 0, "40"), 0), f->MSHFlexGrid1->cellBackColor(1, 0));
        } else {
            eliminar(f, "5");
            EXPECT_EQ(fila(f->MSHFlexGrid1, 0, "5"), -1);
            EXPECT_EQ(f->Label3->Caption(), "0");
        }
        EXPECT_EQ(Boxes::pending(), 0);  // no "FECHA INCORRETA"
        EXPECT_EQ(f->Vista_Periodo, 1);
        EXPECT_GE(fila(f->MSHFlexGrid1, 0, "3"), 1);
        EXPECT_EQ(fila(f->MSHFlexGrid1, 0, "6"), -1);
        EXPECT_EQ(f->Label15->Caption(), "8.000");
        EXPECT_FALSE(f->Frame5->Visible());
        testsupport::resetProgram();
        sesion(true);
    }
}

// TRANSFERENCIA or CAMBIO pressed while a movement's detail is open: the frame just opened
// is on top, and a click at the centre of each of its controls reaches that control.
TEST_F(Detalle, AFrameOpenedOverTheDetailIsOnTop)
{
    mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "5000", .serie = "L_CC", .lanzCaja = 3});
    struct Case {
        const char* name;
        bool transferencia;
    };
    for (const Case& c : {Case{"TRANSFERENCIA", true}, Case{"CAMBIO", false}}) {
        SCOPED_TRACE(c.name);
        Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
        f->show();
        clic(f, "3");
        ASSERT_TRUE(f->Frame5->isVisible());
        (c.transferencia ? f->Command3 : f->Command2)->press();
        rt::Frame* marco = c.transferencia ? f->Frame3 : f->Frame4;
        ASSERT_TRUE(marco->isVisible());
        const std::vector<QWidget*> controles =
            c.transferencia ? std::vector<QWidget*>{f->Combo3, f->Text9, f->Command6, f->Command7}
                            : std::vector<QWidget*>{f->Combo4, f->Text6, f->Command5, f->Command8};
        for (QWidget* w : controles) {
            SCOPED_TRACE(w->objectName().toStdString());
            const QPoint centro = w->mapTo(f, w->rect().center());
            QWidget* alcanzado = f->childAt(centro);
            EXPECT_TRUE(alcanzado == w || w->isAncestorOf(alcanzado))
                << (alcanzado ? alcanzado->objectName().toStdString() : std::string("nothing"));
        }
        // CANCELAR, pressed where it is drawn, closes the frame.
        QWidget* cancelar = c.transferencia ? static_cast<QWidget*>(f->Command7) : f->Command8;
        QTest::mouseClick(f->childAt(cancelar->mapTo(f, cancelar->rect().center())), Qt::LeftButton);
        EXPECT_FALSE(marco->isVisible());
        testsupport::resetProgram();
        sesion(true);
    }
}

}  // namespace
}  // namespace caja
