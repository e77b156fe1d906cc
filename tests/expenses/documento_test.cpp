// A saved expense through its life: the list, loading, the state machine, payments from a
// box and by cheque, sharing across projects, the travel screen, and numbering under load.
#include "GastoFixture.h"

#include "ledger/Ledger.h"
#include "lookup/Buscar_Proyectos.h"
#include "runtime/Db.h"
#include "runtime/MsgBox.h"
#include "app/Menu_Principal.h"

#include <QSqlDatabase>
#include <QThread>

using testsupport::Boxes;

namespace gastotest {
namespace {

// The tests press the screen's own buttons and then read the Movimientos rows back. A box must be
// scripted with Boxes::expect before the click that raises it, and Timer1->fireIfArmed() runs the
// list reload that a handler has armed. estado() gives Reg_Status followed by
// Confirmado_Pendiente: "10" is pending, "01" posted, "11" confirmed.
class Document : public GastoTest {};

TEST_F(Document, ListShowsTheSessionBranchColouredByState)
{
    // The rows are written directly so that each state appears once. Here Confirmado_Pendiente
    // comes before Reg_Status, so '0', '1' is pending, '1', '0' posted and '1', '1' confirmed.
    // Document 4 belongs to another branch and must stay out: one heading plus three documents
    // gives the 4 rows.
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Sucursal, Fecha, Credito_contado, Cod_Proveedor, Proveedor, "
                      "Obs, Valor, Moneda, Confirmado_Pendiente, Reg_Status, Usuario) VALUES "
                      "('G', 1, 'ENCARNACION', '2024-01-05', '0', '1', 'P1', 'A', 1000, 'G$', '0', '1', 'U'), "
                      "('G', 2, 'ENCARNACION', '2024-01-06', '1', '1', 'P1', 'B', 10.5, 'U$D', '1', '0', 'U'), "
                      "('G', 3, 'ENCARNACION', '2024-01-07', '0', '1', 'P1', 'C', 1234567, 'G$', '1', '1', 'U'), "
                      "('G', 4, 'QUELMA', '2024-01-07', '0', '1', 'P1', 'D', 5, 'G$', '0', '1', 'U')");
    sesion("ENC", "ENCARNACION");
    Lanz_Gasto* f = abrir();
    rt::FlexGrid* g = f->MSHFlexGrid1;
    ASSERT_EQ(g->Rows(), 4) << "only the session's branch";
    EXPECT_EQ(g->TextMatrix(0, 9), "ESTADO");
    EXPECT_EQ(g->TextMatrix(1, 0), "1");
    EXPECT_EQ(g->TextMatrix(1, 2), "05/01/2024");
    EXPECT_EQ(g->TextMatrix(1, 3), "CONTADO");
    EXPECT_EQ(g->TextMatrix(1, 9), "PENDIENTE");
    // Colours keep red in the low byte, so 255 is red for the pending row and 65535 is yellow for
    // the posted one. The confirmed row reads 0.
    EXPECT_EQ(g->cellBackColor(1, 0), 255u);
    EXPECT_EQ(g->TextMatrix(2, 0), "2");
    EXPECT_EQ(g->TextMatrix(2, 7), "10,50");
    EXPECT_EQ(g->TextMatrix(2, 9), "LANZADO");
    EXPECT_EQ(g->cellBackColor(2, 3), 65535u);
    EXPECT_EQ(g->TextMatrix(3, 7), "1.234.567");
    EXPECT_EQ(g->cellBackColor(3, 0), 0u);

    // The search narrows the list; a date of ten characters finds its documents.
    f->Text21->setText("07/01/2024");
    // The grid is read after the timer has run, since that run applies the search. Two rows are
    // the heading and document 3; document 4 has the same date but is of another branch.
    f->Timer1->fireIfArmed();
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, 0), "3");
    // The field turns typed text into capitals, and "B" then finds document 2 by its observation.
    f->Text21->setText("b");
    EXPECT_EQ(f->Text21->Text(), "B");
    f->Timer1->fireIfArmed();
    EXPECT_EQ(g->TextMatrix(1, 0), "2");
    f->Text21->setText("ZZZ");
    f->Timer1->fireIfArmed();
    // A search without a match still leaves one blank line under the heading, so the row count is
    // 2 just as with one match. The empty first cell is what tells them apart.
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, 0), "");
    g->clickCell(1, 0);  // the empty line loads nothing
    EXPECT_FALSE(f->Frame8->Visible());
}

TEST_F(Document, ButtonsFollowStateAndPermissions)
{
    Lanz_Gasto* f = abrir();
    const qint64 contado = guardar(f);
    Entrada e;
    e.credito = true;
    const qint64 credito = guardar(f, e);
    const qint64 pagado = guardar(f);
    // The posted state is set by hand, so this document needs neither a box with funds nor a
    // payment row.
    testsupport::exec("UPDATE Movimientos SET Reg_Status = '0', Confirmado_Pendiente = '1' WHERE Lanz = ?", {pagado});
    testsupport::Boxes::reset();

    struct Case {
        qint64 lanz;
        QStringList permisos;
        QString habilitados;  // FATURAR PAGAR MODIFICAR CONFIRMAR ELIMINAR CANCELAR
    };
    // Read each string by position. A pending cash document offers PAGAR and MODIFICAR, and
    // permission 14 adds ELIMINAR. A pending credit document offers MODIFICAR but not PAGAR, and
    // gains FATURAR and ELIMINAR with 15 and 14. The posted cash document with 13 and 12 offers
    // CONFIRMAR alone.
    const Case cases[] = {
        {contado, {}, "011000"}, {contado, {"14"}, "011010"}, {credito, {"15", "14"}, "101010"},
        {credito, {}, "001000"}, {pagado, {"13", "12"}, "000100"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The documents stay stored across the reset, so their numbers remain valid. A user of its
        // own for each case keeps one case's permissions out of the next.
        testsupport::resetProgram();
        sesion(QString("U%1").arg(n++), "QUELMA", c.permisos);
        f = abrir();
        cargar(f, c.lanz);
        QString got;
        // The order of this list must match the order of the digits in habilitados.
        for (rt::CommandButton* b : {f->Command8, f->Command2, f->Command9, f->Command10, f->Command4, f->Command11})
            got += b->isEnabled() ? '1' : '0';
        EXPECT_EQ(got, c.habilitados) << "document " << c.lanz;
        EXPECT_TRUE(f->Command3->isEnabled());
        EXPECT_FALSE(f->Frame3->isEnabled());
    }
}

TEST_F(Document, CashExpensePaidFromABoxThenConfirmed)
{
    // The fund equals the expense exactly, the lowest amount that can pay it. The payment must
    // therefore be accepted and leave the box at 0.
    fondo("1", "250000");
    Lanz_Gasto* f = abrir();
    const qint64 lanz = guardar(f);
    cargar(f, lanz);
    EXPECT_EQ(f->Label21->Caption(), "250.000");
    // The amount in dollars at the rate of 7300: 250000 / 7300 = 34.246..., shown with two
    // decimals as 34,25.
    EXPECT_EQ(f->Label18->Caption(), "34,25");
    f->Command2->click();
    EXPECT_TRUE(f->Frame4->Visible());
    EXPECT_FALSE(f->Frame3->Visible());
    EXPECT_EQ(f->Combo1->count(), 5) << "a TODOS user sees every box";
    elegirCaja(f, "CAJA CENTRAL");
    EXPECT_EQ(f->Label11->Caption(), "250.000");
    EXPECT_FALSE(f->Frame100->Visible());
    // Answering No must write nothing and leave the payment panel ready, because the next press
    // pays from it without choosing the box again.
    Boxes::expect("Esta seguro que desea COBRAR", rt::vbNo);
    f->Command6->click();
    EXPECT_EQ(filas("Serie = 'C_G'"), 0);
    Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
    f->Command6->click();
    EXPECT_TRUE(f->Timer1->fireIfArmed());

    EXPECT_EQ(estado(lanz), "01") << "posted";
    auto p = fila("Serie = 'C_G'");
    EXPECT_EQ(p["Lanz"], QString::number(lanz));
    EXPECT_EQ(p["Lanz_Caja"], "1");
    EXPECT_EQ(p["Cod_Cuenta"], "1");
    EXPECT_EQ(p["Cuenta"], "CAJA CENTRAL");
    // Cuenta_Salida is what leaves the box, in the box's currency, while Valor_Pago is in the
    // expense's currency. They agree here because both are guaraníes.
    EXPECT_EQ(dec(p["Cuenta_Salida"]), dec("250000"));
    EXPECT_EQ(dec(p["Valor_Pago"]), dec("250000"));
    EXPECT_EQ(dec(p["Cambio"]), dec("7300"));
    EXPECT_EQ(p["Confirmado_Pendiente"], "1");
    EXPECT_EQ(p["Cliente"], "PAGO PROVEEDOR: FERRETERIA CENTRAL");
    EXPECT_EQ(p["Produto"], QString("PAGO GASTO Nº %1").arg(lanz));
    EXPECT_EQ(p["Clase_Movimiento"], "4");
    // fila() gives a NULL column as the text "<NULL>", so this checks that a collection date was
    // written.
    EXPECT_NE(p["Fecha_Cobro"], "<NULL>");
    EXPECT_EQ(ledger::boxBalance(testsupport::db(), "1"), dec("0"));

    // The paid document shows its payment and awaits CONFIRMAR.
    cargar(f, lanz);
    EXPECT_TRUE(f->Frame9->Visible());
    EXPECT_EQ(f->Text17->Text(), "CAJA CENTRAL");
    EXPECT_EQ(f->Text20->Text(), "ADMIN");
    f->Command10->click();
    EXPECT_FALSE(f->Text6->isEnabled()) << "the paid amount cannot change on confirmation";
    f->Text18->setText("PAPEL CONFIRMADO");
    Boxes::expect("Esta seguro que desea CONFIRMAR", rt::vbYes);
    f->Command21->click();
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    // Confirmation writes to both rows of the document: the expense and its payment get the same
    // state and the new observation. Updating the expense alone would leave the payment with the
    // old text.
    EXPECT_EQ(columna("SELECT CONCAT(Serie, Reg_Status, Confirmado_Pendiente, Obs) FROM Movimientos WHERE Lanz = ? "
                      "ORDER BY Cod_Movimientos",
                      {lanz}),
              (QStringList{"G11PAPEL CONFIRMADO", "C_G11PAPEL CONFIRMADO"}));
    EXPECT_EQ(dec(fila("Serie = 'C_G'")["Cuenta_Salida"]), dec("250000")) << "the payment's amounts stay";
}

TEST_F(Document, PaymentChecksFundsRatesAndAStaleView)
{
    // Both boxes fall just short: 249999 against an expense of 250000, and 100.50 against 100.75.
    // A test of funds that rounded the amounts could let either through.
    fondo("1", "249999");
    fondo("2", "100.50");
    Lanz_Gasto* f = abrir();
    const qint64 gs = guardar(f);
    Entrada e;
    e.moneda = "U$D";
    e.valor = "100,75";
    const qint64 usd = guardar(f, e);

    cargar(f, gs);
    f->Command2->click();
    elegirCaja(f, "CAJA CENTRAL");
    // The refusal is the one box scripted, so it has to come before the question whether to pay.
    Boxes::expect("EL CAJA NO TIENE FONDO");
    f->Command6->click();
    f->Command7->click();
    EXPECT_TRUE(f->Frame3->Visible());
    f->Command3->click();

    cargar(f, usd);
    f->Command2->click();
    elegirCaja(f, "CAJA DOLAR");
    EXPECT_EQ(f->Label11->Caption(), "100,50");
    Boxes::expect("EL CAJA NO TIENE FONDO");
    f->Command6->click();
    EXPECT_EQ(filas("Serie = 'C_G'"), 0);

    // A dollar expense paid from a guaraní box: the box loses guaraníes at the day's rate.
    fondo("1", "1000000");
    elegirCaja(f, "CAJA CENTRAL");
    Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
    f->Command6->click();
    auto p = fila("Serie = 'C_G'");
    EXPECT_EQ(p["Moneda"], "U$D");
    EXPECT_EQ(dec(p["Valor_Pago"]), dec("100.75"));
    // The row keeps the expense's currency and amount, and the conversion shows in what leaves the
    // box: 100.75 x 7300 = 735475 guaraníes.
    EXPECT_EQ(dec(p["Cuenta_Salida"]), dec("735475"));

    // The same document paid again from a stale view is refused inside the write.
    f->Timer1->fireIfArmed();
    testsupport::exec("UPDATE Movimientos SET Reg_Status = '1', Confirmado_Pendiente = '0' WHERE Serie = 'G' AND Lanz = ?", {gs});
    cargar(f, gs);
    f->Command2->click();
    elegirCaja(f, "CAJA CENTRAL");
    // The state changes after the document was loaded and the box chosen, so the panel still
    // offers the payment. The question is asked and answered first, and the state is found changed
    // only afterwards. A changed state has its own message, apart from the one for a changed
    // column.
    testsupport::exec("UPDATE Movimientos SET Confirmado_Pendiente = '1' WHERE Serie = 'G' AND Lanz = ?", {gs});
    Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
    Boxes::expect("EL ESTADO DE ESTE GASTO FUE CAMBIADO EN OTRA ESTACION");
    f->Command6->click();
    EXPECT_EQ(filas("Serie = 'C_G'"), 1);

    // Without a rate a guaraní box cannot pay dollars.
    testsupport::resetProgram();
    sesion("ADMIN", "TODOS");
    // With the rates gone, the converted amounts on the screen are blank instead of zero, and a
    // payment that needs a conversion is stopped before its question.
    testsupport::exec("DELETE FROM Cambio");
    const qint64 otro = guardar(abrir(), e);
    f = Lanz_Gasto::get();
    cargar(f, otro);
    EXPECT_EQ(f->Label19->Caption(), "");
    EXPECT_EQ(f->Label21->Caption(), "");
    f->Command2->click();
    elegirCaja(f, "CAJA CENTRAL");
    Boxes::expect("NO HAY COTIZACION DEL DIA, NO SE PUEDE CONVERTIR EL VALOR");
    f->Command6->click();
    EXPECT_EQ(filas("Serie = 'C_G'"), 1);
}

TEST_F(Document, ChequePaymentLeavesThePaymentPending)
{
    // Cheques 101 and 103 are used up for account 4. Number 102 is used under account 1, so it
    // must still be free for this bank: a used number counts only together with its account.
    testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Chequera, Cod_Cuenta, N_cheque) VALUES ('C_G', '1', '4', '101'), "
                      "('C_G', '1', '4', '103'), ('C_G', '1', '1', '102')");
    Lanz_Gasto* f = abrir();
    const qint64 lanz = guardar(f);
    cargar(f, lanz);
    f->Command2->click();
    elegirCaja(f, "BANCO ITAU");
    ASSERT_TRUE(f->Frame100->Visible());
    EXPECT_FALSE(f->MaskEdBox100->Visible());
    EXPECT_EQ(f->Combo100->count(), 1) << "only the books of this bank";
    Boxes::expect("SELECCIONE LOS CHEQUES");
    f->Command6->click();
    f->Combo100->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), which Qt sends only for a choice made by the
    // user. The test emits it so that the list of free cheques is filled for the chosen book.
    emit f->Combo100->activated(0);
    QStringList libres;
    for (int i = 0; i < f->Combo101->count(); ++i) libres << f->Combo101->itemText(i);
    EXPECT_EQ(libres, (QStringList{"100", "102", "104", "105"}));
    // Index 1 is cheque 102, the number already used under the other account, so the payment also
    // shows that it can be stored for this one.
    f->Combo101->setCurrentIndex(1);
    // The date has the right shape but February has no 31st day, so checking the format alone
    // would accept it.
    f->MaskEdBox100->setText("31/02/2024");
    Boxes::expect("FECHA INCORRETA");
    f->Command6->click();
    f->MaskEdBox100->setText("20/02/2024");
    Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
    f->Command6->click();  // a cheque is not tested against the balance
    auto p = fila("Serie = 'C_G' AND Lanz = ?", {lanz});
    // The expense is posted as with cash, but the payment row starts at '0', where a payment from
    // a cash box is stored with '1'.
    EXPECT_EQ(p["Confirmado_Pendiente"], "0");
    EXPECT_EQ(p["Pago_Cheque"], "1");
    EXPECT_EQ(p["Cod_Chequera"], "1");
    EXPECT_EQ(p["N_chequera"], "77");
    EXPECT_EQ(p["N_cheque"], "102");
    EXPECT_EQ(p["Venc"], "2024-02-20");
    EXPECT_EQ(estado(lanz), "01");
}

TEST_F(Document, AFailingPaymentLeavesTheExpensePending)
{
    fondo("1", "500000");
    Lanz_Gasto* f = abrir();
    const qint64 lanz = guardar(f);
    // The trigger refuses payment rows only, so the change of the expense's state can still
    // succeed. The state goes back only if both writes share one transaction. The fund of 500000
    // covers the expense, so lack of funds cannot be what stops the payment.
    testsupport::exec("CREATE TRIGGER falla_pago BEFORE INSERT ON Movimientos FOR EACH ROW BEGIN "
                      "IF NEW.Serie = 'C_G' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; END IF; END");
    cargar(f, lanz);
    f->Command2->click();
    elegirCaja(f, "CAJA CENTRAL");
    Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
    Boxes::expect("");  // the failure is reported
    f->Command6->click();
    EXPECT_EQ(estado(lanz), "10") << "the state change went back with the failed row";
    EXPECT_EQ(filas("Serie = 'C_G'"), 0);
    EXPECT_TRUE(f->Frame4->Visible()) << "the screen stays usable";
}

TEST_F(Document, CreditExpenseInvoicedCancelledAndDeleted)
{
    Lanz_Gasto* f = abrir();
    Entrada e;
    e.credito = true;
    const qint64 lanz = guardar(f, e);
    // A second document of the same kind shows whether a change of state reaches further than the
    // document on screen.
    const qint64 otro = guardar(f, e);
    cargar(f, lanz);
    Boxes::expect("Esta seguro que desea FACTURAR", rt::vbNo);
    f->Command8->click();
    EXPECT_EQ(estado(lanz), "10");
    Boxes::expect("Esta seguro que desea FACTURAR", rt::vbYes);
    f->Command8->click();
    EXPECT_EQ(estado(lanz), "01");
    EXPECT_EQ(estado(otro), "10") << "only that document";
    f = Lanz_Gasto::get();
    f->Timer1->fireIfArmed();

    // A payment through the payables stops the cancellation (it carries the document's number
    // and supplier, as the payables screen writes it).
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Cod_Proveedor, Valor_Pago) VALUES ('PC', ?, '1', 10)", {lanz});
    cargar(f, lanz);
    Boxes::expect("Esta seguro que desea CANCELAR ESTE GASTO?", rt::vbYes);
    // The payment is looked for after the question is answered, and finding one leaves the state
    // as it was. Once the PC row is deleted, the same button takes the document from "01" back to
    // "10".
    Boxes::expect("OPS, NO SE PUEDE CANCELAR ESTE GASTO POR QUE SE PAGO, POR FAVOR ELIMINAR EL PAGO DEL CAJA");
    f->Command11->click();
    EXPECT_EQ(estado(lanz), "01");
    EXPECT_TRUE(f->Frame8->Visible());
    testsupport::exec("DELETE FROM Movimientos WHERE Serie = 'PC'");
    Boxes::expect("Esta seguro que desea CANCELAR ESTE GASTO?", rt::vbYes);
    f->Command11->click();
    EXPECT_EQ(estado(lanz), "10");
    f->Timer1->fireIfArmed();

    // ELIMINAR takes the document's rows and nothing else.
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Cod_Proveedor) VALUES ('C_G', ?, '1'), ('C', ?, '1'), ('G', 0, '1')",
                      {lanz, lanz});
    cargar(f, lanz);
    Boxes::expect("Esta seguro que desea ELIMINAR", rt::vbYes);
    f->Command4->click();
    // The G and C_G rows with this number go, and the row of Serie 'C' with the same number stays.
    // A deletion by Lanz alone would take that one too.
    EXPECT_EQ(filas("Lanz = " + QString::number(lanz)), 1) << "a purchase numbered elsewhere stays";
    EXPECT_EQ(filas("Lanz = " + QString::number(otro)), 1);
    EXPECT_EQ(filas("Lanz = 0"), 1);
}

TEST_F(Document, ModificationRewritesAndClearsWhatThePanelNoLongerHolds)
{
    Lanz_Gasto* f = abrir();
    Entrada e;
    e.clase = "IVA 10 %";
    e.centro = "PROYECTOS";
    e.tipo = "60";
    e.proyecto = "10";
    const qint64 lanz = guardar(f, e);
    cargar(f, lanz);
    EXPECT_TRUE(f->Option5->Value());
    EXPECT_EQ(f->Text23->Text(), "10");
    f->Command9->click();
    EXPECT_EQ(f->Command21->Caption(), "SALVAR");
    // This moves the whole amount from the 10 % column to the exempt one. The save has to write 0
    // into the column left behind, or the 250000 would be stored in both.
    f->Option3->setChecked(true);
    // Leaving PROYECTOS drops the project and its customer, and their codes are stored as 0.
    elegir(f->Combo3, "ADMINISTRACION");
    f->Text11->setText("10");
    testsupport::press(f->Text11, Qt::Key_Return);
    Boxes::expect("Esta seguro que desea MODIFICAR", rt::vbYes);
    f->Command21->click();
    auto r = fila("Lanz = ?", {lanz});
    EXPECT_EQ(dec(r["Valor_Iva_10"]), dec("0"));
    EXPECT_EQ(dec(r["Valor_Exenta"]), dec("250000"));
    EXPECT_EQ(r["Cod_proyecto"], "0");
    EXPECT_EQ(r["Cod_Cliente"], "0");
    EXPECT_EQ(r["Produto"], QString("GASTO - Nº %1").arg(lanz));

    // A document deleted elsewhere meanwhile: a notice, and back to the list.
    f->Timer1->fireIfArmed();
    cargar(f, lanz);
    f->Command9->click();
    testsupport::exec("DELETE FROM Movimientos");
    Boxes::expect("Esta seguro que desea MODIFICAR", rt::vbYes);
    // Here the notice follows the question, as the loss is found when the save runs. The count of
    // 0 rows below shows that the save did not insert the document again.
    Boxes::expect("ESTE GASTO YA NO EXISTE, FUE ELIMINADO EN OTRA ESTACION");
    f->Command21->click();
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_EQ(filas(), 0);
}

TEST_F(Document, SharedExpenseGivesEachProjectItsShare)
{
    struct Case {
        const char* moneda;
        const char* valor;
        bool proporcional;
        QStringList partes;
    };
    // Factory costs: project 10 has 1, project 11 has 3, project 12 has none.
    testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Tipo_Gasto, Cod_proyecto, Valor_Pago, Moneda) VALUES "
                      "('C_G', '176', '10', 1, 'G$'), ('C_G', '176', '11', 3, 'G$')");
    // Shares are rounded to the currency's decimals and the last project takes what is left, so
    // they add up to the amount. 100 G$ over three gives 33, 33 and 100 - 66 = 34; in dollars the
    // last is 33.34. With costs 1 and 3, 101 G$ gives 101 x 1/4 = 25.25, rounded to 25, and then
    // 76.
    const Case cases[] = {
        {"G$", "100", false, {"33.00", "33.00", "34.00"}},
        {"U$D", "100", false, {"33.33", "33.33", "33.34"}},
        {"G$", "101", true, {"25.00", "76.00"}},
    };
    Lanz_Gasto* f = abrir();
    for (const Case& c : cases) {
        // Only the expenses are cleared between cases. The C_G rows hold the factory costs that
        // weigh the proportional split.
        testsupport::exec("DELETE FROM Movimientos WHERE Serie = 'G'");
        Entrada e;
        e.centro = "PROYECTOS";
        e.tipo = "60";
        e.moneda = c.moneda;
        e.valor = c.valor;
        e.clase = "IVA 10 %";
        llenar(f, e);
        f->Option9->setChecked(true);
        ASSERT_TRUE(f->Frame15->Visible());
        (c.proporcional ? f->Option10 : f->Option11)->setChecked(true);
        const QStringList proyectos = c.proporcional ? QStringList{"10", "11"} : QStringList{"10", "11", "12"};
        for (const QString& p : proyectos) {
            QSqlQuery q(testsupport::db());
            q.prepare("SELECT Cod_Cliente, Cliente, Cod_Proyecto, Descripcion FROM proyectos WHERE Cod_Proyecto = ?");
            q.addBindValue(p);
            ASSERT_TRUE(q.exec() && q.next());
            // The cells go in the order customer code, customer, project code, description; the
            // project code is therefore column 2 of the grid.
            Buscar_Proyectos::addToSharedGrid(f->MSHFlexGrid4, {q.value(0).toString(), q.value(1).toString(),
                                                                q.value(2).toString(), q.value(3).toString()});
        }
        Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
        f->Command13->click();
        EXPECT_TRUE(f->Timer1->fireIfArmed());
        // The values are compared as text, so the stored decimals must match exactly and no
        // rounding in a double can hide a difference.
        EXPECT_EQ(columna("SELECT CAST(Valor AS CHAR) FROM Movimientos WHERE Serie = 'G' ORDER BY Lanz"), c.partes) << c.valor;
        EXPECT_EQ(columna("SELECT CAST(Valor_Iva_10 AS CHAR) FROM Movimientos WHERE Serie = 'G' ORDER BY Lanz"), c.partes);
        EXPECT_EQ(columna("SELECT Cod_proyecto FROM Movimientos WHERE Serie = 'G' ORDER BY Lanz"), proyectos);
        EXPECT_EQ(columna("SELECT DISTINCT Obs FROM Movimientos WHERE Serie = 'G'"),
                  QStringList{QString("COMPRA DE PAPEL - G.C. TOTAL: ") + f->Text6->Text() + " " + c.moneda});
        // Each share is a document with a number of its own, not one document with several rows.
        EXPECT_EQ(columna("SELECT COUNT(DISTINCT Lanz) FROM Movimientos WHERE Serie = 'G'"),
                  QStringList{QString::number(proyectos.size())});
    }
    // A project without factory cost stops the proportional split before anything is stored.
    testsupport::exec("DELETE FROM Movimientos WHERE Serie = 'G'");
    Entrada e;
    e.centro = "PROYECTOS";
    e.tipo = "60";
    llenar(f, e);
    f->Option9->setChecked(true);
    f->Option10->setChecked(true);
    Buscar_Proyectos::addToSharedGrid(f->MSHFlexGrid4, {"23", "LUIS RUIZ", "12", "LIVING"});
    // The cost is checked before the save question. A project without factory cost has no weight
    // in the proportional split, so the whole save stops and names the project and its customer.
    Boxes::expect("EL PROYECTO LIVING DEL CLIENTE LUIS RUIZ NO TIENE GASTO DE FABRICA");
    f->Command13->click();
    EXPECT_EQ(filas("Serie = 'G'"), 0);
}

TEST_F(Document, RemovingAProjectRemovesOnlyThatRow)
{
    Lanz_Gasto* f = abrir();
    Entrada e;
    e.centro = "PROYECTOS";
    llenar(f, e);
    f->Option9->setChecked(true);
    Buscar_Proyectos::addToSharedGrid(f->MSHFlexGrid4, {"0", "SIN CLIENTE", "10", "COCINA"});
    Buscar_Proyectos::addToSharedGrid(f->MSHFlexGrid4, {"22", "ANA GOMEZ", "11", "DORMITORIO"});
    Buscar_Proyectos::addToSharedGrid(f->MSHFlexGrid4, {"23", "LUIS RUIZ", "12", "LIVING"});
    // The click puts the row number into Label28, and Command15 then removes that row.
    f->MSHFlexGrid4->clickCell(2, 1);
    EXPECT_EQ(f->Label28->Caption(), "2");
    f->Command15->click();
    ASSERT_EQ(f->MSHFlexGrid4->Rows(), 3);
    EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(1, 2), "10") << "a customer code 0 is no reason to drop a project";
    EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(2, 2), "12");
    // Leaving the sharing panel hides it and sets the choice back to the unshared option.
    f->Command12->click();
    EXPECT_FALSE(f->Frame15->Visible());
    EXPECT_TRUE(f->Option8->Value());
}

TEST_F(Document, TravelExpenseIsPaidFromTheAllowanceBox)
{
    fondo("8", "1000");
    int recargas = 0;
    // The travel screen calls this hook so that the travel list can be reloaded. The count must
    // end at 1: saving and paying together cause a single reload.
    Lanz_Gasto_Viaticos::recargarViatico = [&] { ++recargas; };
    Lanz_Gasto_Viaticos* v = Lanz_Gasto_Viaticos::get();
    // The trip's code is handed over through the labels before the screen is shown, and both
    // stored rows carry it as Cod_Viatico.
    v->Label99->setCaption("15");
    v->Command1->click();
    v->Label31->setVisible(true);
    v->Label31->setCaption("VIATICO Nº 15");
    v->Label30->setCaption("15");
    v->Show();
    EXPECT_FALSE(v->Option1->isEnabled());
    EXPECT_EQ(v->Combo6->Text(), "ELEGIR");

    Entrada e;
    e.moneda = "U$D";
    e.valor = "100";
    e.fobrix = "";
    llenar(v, e);
    Boxes::expect("POR FAVOR SELECCIONE FOBRIX");
    v->Command21->click();
    v->Combo6->setText("SI");
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
    v->Command21->click();
    const qint64 lanz = testsupport::scalar("SELECT MAX(Lanz) FROM Movimientos").toLongLong();
    EXPECT_EQ(v->Text12->Text(), QString::number(lanz));
    // On this screen the save leads straight to the payment panel without a press of PAGAR, and
    // the box list holds just the travel box in the expense's currency.
    EXPECT_TRUE(v->Frame4->Visible());
    ASSERT_EQ(v->Combo1->count(), 1);
    EXPECT_EQ(v->Combo1->itemText(0), "CAJA VIATICOS U$D QLM");
    elegirCaja(v, "CAJA VIATICOS U$D QLM");
    Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
    v->Command6->click();
    EXPECT_FALSE(Lanz_Gasto_Viaticos::isLoaded());
    EXPECT_EQ(recargas, 1);
    // The box is recorded on the payment row only: the expense keeps Cod_Cuenta 0 and the payment
    // has 8.
    EXPECT_EQ(columna("SELECT CONCAT(Serie, ':', Cod_Viatico, ':', Cod_Cuenta) FROM Movimientos WHERE Lanz = ? "
                      "ORDER BY Cod_Movimientos",
                      {lanz}),
              (QStringList{"G:15:0", "C_G:15:8"}));

    // On the general screen the travel box needs the user's right to it.
    testsupport::exec("UPDATE Movimientos SET Confirmado_Pendiente = '0' WHERE Serie = 'G'");
    testsupport::exec("DELETE FROM Movimientos WHERE Serie = 'C_G'");
    const qint64 cod = sesion("CAJERO", "QUELMA");
    Lanz_Gasto* f = abrir();
    cargar(f, lanz);
    EXPECT_EQ(f->Label31->Caption(), "VIATICO Nº 15");
    f->Command2->click();
    EXPECT_EQ(f->Combo1->count(), 0);
    Boxes::expect("POR FAVOR SELECCIONE CAJA");
    f->Command6->click();
    f->Command7->click();
    // The user gets rights to the travel box 8 and to box 1, yet a travel expense offers only box
    // 8. PAGAR is pressed again below because the list is filled when the panel opens.
    testsupport::exec("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso) VALUES ('8', ?, 'X'), ('1', ?, 'X')",
                      {cod, cod});
    f->Command2->click();
    ASSERT_EQ(f->Combo1->count(), 1);
    EXPECT_EQ(f->Combo1->itemText(0), "CAJA VIATICOS U$D QLM");
}

TEST_F(Document, UsersSeeTheBoxesTheyHaveRightsTo)
{
    const qint64 cod = sesion("CAJERO", "QUELMA");
    // The row for box 1 has no X in Acceso, so the mere existence of a row gives no right. The
    // list puts BANCO ITAU (4) before CAJA DOLAR (2), in order of name and not of code.
    testsupport::exec("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso) VALUES ('2', ?, 'X'), "
                      "('1', ?, ''), ('4', ?, 'X')",
                      {cod, cod, cod});
    Lanz_Gasto* f = abrir();
    const qint64 lanz = guardar(f);
    cargar(f, lanz);
    f->Command2->click();
    QStringList cajas;
    for (int i = 0; i < f->Combo1->count(); ++i) cajas << f->Combo1->itemText(i);
    EXPECT_EQ(cajas, (QStringList{"BANCO ITAU", "CAJA DOLAR"}));
}

TEST_F(Document, TheMenuItemOpensTheScreenOnItsList)
{
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Sucursal, Valor, Moneda) VALUES ('G', 8, 'QUELMA', 5, 'G$')");
    Menu_Principal::get()->Menu_Lanz_Gastos->trigger();
    ASSERT_TRUE(Lanz_Gasto::isLoaded());
    Lanz_Gasto* f = Lanz_Gasto::peek();
    EXPECT_TRUE(f->isVisible());
    f->Timer1->fireIfArmed();
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 0), "8");
    EXPECT_EQ(f->Label19->Caption(), "7.300") << "the latest rate";
    // Shown again while open, it keeps its view.
    f->Command1->click();
    Menu_Principal::get()->Menu_Lanz_Gastos->trigger();
    EXPECT_EQ(Lanz_Gasto::peek(), f);
    EXPECT_TRUE(f->Frame3->Visible());
}

TEST_F(Document, ConcurrentSavesGetDifferentNumbers)
{
    constexpr int kPorHilo = 15;
    const QSqlDatabase base = testsupport::db();
    auto trabajar = [base](int id) {
        const QString name = QString("conc%1").arg(id);
        {
            // A Qt database connection may be used only in the thread that created it, so each
            // thread clones its own under its own name. The inner block ends the life of this
            // handle before removeDatabase(), which must not run while a handle is still in use.
            QSqlDatabase c = QSqlDatabase::cloneDatabase(base, name);
            ASSERT_TRUE(c.open());
            for (int i = 0; i < kPorHilo; ++i) {
                // The number is drawn and its row inserted in one transaction, so both are kept or
                // undone together.
                rt::db::transact(c, {}, [&] {
                    const qint64 n = ledger::next(c, ledger::Number::Lanz);
                    ledger::Row(ledger::serie::G).set("Lanz", n).insert(c);
                });
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    QThread* a = QThread::create(trabajar, 1);
    QThread* b = QThread::create(trabajar, 2);
    a->start();
    b->start();
    // Both threads must have ended before they are deleted and the rows counted; destroying a
    // running QThread aborts the program.
    a->wait();
    b->wait();
    delete a;
    delete b;
    // Two threads with 15 saves each make 30 rows. 30 distinct numbers rule out a duplicate, and a
    // highest number of 30 shows that none was skipped.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(DISTINCT Lanz) FROM Movimientos").toInt(), 2 * kPorHilo);
    EXPECT_EQ(testsupport::scalar("SELECT MAX(Lanz) FROM Movimientos").toInt(), 2 * kPorHilo);
}

}  // namespace
}  // namespace gastotest
