// Transfers between boxes of one currency and exchanges into the other: the refusals,
// the balance test inside the write, the pair of rows, and a write that fails half-way.
#include "caja_fixture.h"

#include "session/Login.h"
#include "session/Passwords.h"
#include "session/Vigencia.h"

#include "support/EventLoop.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace caja {
namespace {

// Tests that move money from one box to another. The usual path is fondos to fill a box, abrirCaja
// to open the screen, transferir or cambiar to fill a frame, queued Boxes answers, then the OK
// button; par or cuenta then reads what reached Movimientos. The answers are queued before the
// button is pressed because the boxes open during the press.
class Transferencia : public Fixture {
protected:
    // Money in a box before the test: one collection row.
    static void fondos(const QString& caja, const QDate& dia, const char* monto, const QString& moneda = "G$")
    {
        // The row carries cash document number 1, so the first transfer written after it takes
        // number 2. par relies on this: it looks only at the highest number.
        mov({.caja = caja, .fechaCobro = dia, .entrada = monto, .serie = "L_CC", .lanzCaja = 1, .moneda = moneda});
    }
    // Fills the exchange frame and stops there: neither the preview nor OK is triggered. An ASSERT
    // that fails here ends only this helper, and the calling test goes on with the frame half
    // filled.
    static void cambiar(Ing_Egre_Caja* f, const QString& destino, const QString& monto)
    {
        f->Command2->press();
        // findText gives -1 for a name that is not in the list, which the next line turns into a
        // clear failure.
        const int i = f->Combo4->findText(destino);
        ASSERT_GE(i, 0);
        f->Combo4->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // signal is sent by hand to run what the screen does on a pick.
        emit f->Combo4->activated(i);
        f->Text6->setText(monto);
    }
    // The pair of the last cash document: "box:out:in:value:currency:state" per row.
    static QStringList par()
    {
        // The highest Lanz_Caja is taken over all series, so the list comes back empty when the
        // newest document is not a transfer. Ordering by Cod_Movimientos puts the row that was
        // written first, the outgoing one, at the front. The casts keep the decimals as text, for
        // example 100000.00.
        QSqlQuery q(testsupport::db());
        q.exec("SELECT Cod_Cuenta, CAST(Cuenta_Salida AS CHAR), CAST(Cuenta_Entrada AS CHAR), CAST(Valor_Pago AS CHAR), "
               "Moneda, Confirmado_Pendiente, Lanz_Caja "
               "FROM Movimientos WHERE Serie = 'TR_C' AND Lanz_Caja = (SELECT MAX(Lanz_Caja) FROM Movimientos) "
               "ORDER BY Cod_Movimientos");
        QStringList out;
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString(), q.value(5).toString()}
                       .join(':');
        return out;
    }
};

// Tries both sides of the limit with 100.000 in the box: 100.001 is refused and 100.000 passes,
// leaving 0. The money is dated three days back, so the balance has to include earlier days.
TEST_F(Transferencia, BalanceEqualToTheAmountPassesOneUnitMoreIsRefused)
{
    fondos(kCentral, hoy().addDays(-3), "100000");
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    transferir(f, "CAJA CHICA G$", "100001");
    EXPECT_EQ(f->Label22->Caption(), "100.000");
    // Boxes are expected in the order they open: the question first, then the refusal, because the
    // balance is tested only after the Yes.
    Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes);
    Boxes::expect("SALDO INSUFICIENTE");
    f->Command6->press();
    EXPECT_EQ(cuenta("Serie = 'TR_C'"), 0);
    EXPECT_TRUE(f->Frame3->Visible());  // the frame stays open with its fields
    EXPECT_EQ(f->Text9->Text(), "100.001");  // as its currency shows it

    // Only the amount is typed again; the destination is still the one chosen before the refusal.
    f->Text9->setText("100000");
    Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes);
    f->Command6->press();
    // One document makes two mirrored rows: the amount is Cuenta_Salida in the origin and
    // Cuenta_Entrada in the destination, and Valor_Pago in both. A transfer is stored with state
    // 0, while an exchange gets state 1.
    EXPECT_EQ(par(), QStringList({"1:100000.00:0.00:100000.00:G$:0", "2:0.00:100000.00:100000.00:G$:0"}));
    EXPECT_FALSE(f->Frame3->Visible());
    EXPECT_TRUE(f->MSHFlexGrid1->Visible());
    EXPECT_EQ(f->Label17->Caption(), "0");
    // The rows carry the server's day and time, the session and the names of both boxes.
    QSqlQuery q(testsupport::db());
    q.exec("SELECT Fecha, Fecha_Cobro, Venc, Hora IS NOT NULL, Usuario, Sucursal, Cliente, Produto, Obs, Cuenta, "
           "Lanz_Caja FROM Movimientos WHERE Serie = 'TR_C' ORDER BY Cod_Movimientos");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDate(), hoy());
    EXPECT_EQ(q.value(1).toDate(), hoy());
    EXPECT_EQ(q.value(2).toDate(), hoy());
    EXPECT_TRUE(q.value(3).toBool());
    EXPECT_EQ(q.value(4).toString(), "ANA");
    EXPECT_EQ(q.value(5).toString(), "QUELMA");
    EXPECT_EQ(q.value(6).toString(), "TRANSFERENCIA ENTRE CAJAS");
    EXPECT_EQ(q.value(7).toString(), "ENVIADO A CAJA CHICA G$");
    EXPECT_EQ(q.value(8).toString(), "ENVIADO A CAJA CHICA G$");
    EXPECT_EQ(q.value(9).toString(), "CAJA CENTRAL G$");
    EXPECT_EQ(q.value(10).toLongLong(), 2);  // one above the highest cash document
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(7).toString(), "RECIBIDO DE CAJA CENTRAL G$");
    EXPECT_EQ(q.value(9).toString(), "CAJA CHICA G$");
    // Both rows share one document number, which is what ties the pair together.
    EXPECT_EQ(q.value(10).toLongLong(), 2);
}

// OK pressed by an Enter held past the repeat delay: the real question is answered by the
// user's N that follows, never by the key's repeats, and nothing is stored.
TEST_F(Transferencia, AnEnterHeldOnTheButtonDoesNotAnswerTheQuestion)
{
    fondos(kCentral, hoy().addDays(-3), "100000");
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    transferir(f, "CAJA CHICA G$", "50000");
    f->activateWindow();
    QApplication::setActiveWindow(f);
    f->Command6->setFocus();
    // Without a responder the program opens a real QMessageBox, which is needed here because the
    // test is about the keys that reach it.
    rt::setMsgBoxResponder({});
    QString asked;
    bool answered = false;
    // This must be scheduled before the key is pressed: the box runs its own event loop inside the
    // press, and only a timer already waiting can act while it is open.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        asked = box->text();
        // Keys go to the widget with the focus, as from a keyboard, or to the box itself when no
        // child has it.
        QWidget* at = box->focusWidget() ? box->focusWidget() : box;
        // Five repeats of the held key, each a release followed by a press. If one of them
        // answered the question, the box would close and the timer below would not set answered.
        for (int i = 0; i < 5; ++i) {
            testsupport::keyboardKey(at, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, true);
            testsupport::keyboardKey(at, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, true);
        }
        // The user's own N, a moment later.
        QTimer::singleShot(500, box, [box, &answered] {
            answered = true;
            QWidget* at = box->focusWidget() ? box->focusWidget() : box;
            testsupport::keyboardKey(at, QEvent::KeyPress, Qt::Key_N);
            testsupport::keyboardKey(at, QEvent::KeyRelease, Qt::Key_N);
        });
        // A way out: if N does not close the box, it is closed after three seconds, so that the
        // test fails instead of hanging.
        QTimer::singleShot(3000, box, [box] { box->done(-1); });
    });
    testsupport::keyboardKey(f->Command6, QEvent::KeyPress, Qt::Key_Return);
    testsupport::keyboardKey(f->Command6, QEvent::KeyRelease, Qt::Key_Return);
    // The test responder goes back before any other box can open, since later questions are
    // answered from the Boxes queue again.
    testsupport::installResponder();
    // The text stays empty if no box was open when the timer ran, so this also proves that the
    // question appeared.
    EXPECT_EQ(asked, "Esta seguro que desea TRANSFERIR");
    EXPECT_TRUE(answered) << "the question was answered before the user's key";
    EXPECT_EQ(cuenta("Serie = 'TR_C'"), 0);
    EXPECT_TRUE(f->Frame3->Visible());
}

TEST_F(Transferencia, AmountsThatAreNoAmountAreRefusedBeforeTheQuestion)
{
    fondos(kCentral, hoy(), "100000");
    fondos(kDolares, hoy(), "500", "U$D");
    struct Case {
        const char* monto;
        const char* transferencia;
        const char* cambio;
    };
    // Each amount goes through both frames, which word the refusal differently. The empty text
    // shows it best: the transfer asks for the missing fields, the exchange calls the value
    // incorrect.
    const Case cases[] = {
        {"0", "VALOR INVALIDO", "VALOR INCORRECTO"},
        {"-5", "VALOR INVALIDO", "VALOR INCORRECTO"},
        {"10.000.000.000", "VALOR INVALIDO", "VALOR INCORRECTO"},  // beyond the amount bound
        {"0,4", "VALOR INVALIDO", "VALOR INCORRECTO"},  // nothing left once rounded to guaraníes
        {"1.2.3", "VALOR INVALIDO", "VALOR INCORRECTO"},
        {"", "POR FAVOR COMPLETE CORRECTAMENTE LOS CAJAS", "VALOR INCORRECTO"},
    };
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.monto);
        transferir(f, "CAJA CHICA G$", c.monto);
        // Only the refusal is queued, without the question, so the amount has to be rejected
        // before the user is asked to confirm.
        Boxes::expect(c.transferencia);
        f->Command6->press();
        f->Command7->press();
        cambiar(f, "CAJA DOLARES", c.monto);
        Boxes::expect(c.cambio);
        // The handler is called directly, so its own check is what is tested, whatever the state
        // of the button.
        f->Command5_Click();
        f->Command8->press();
    }
    // An exchange without a destination is refused after its conversion.
    f->Command2->press();
    f->Text6->setText("1000");
    Boxes::expect("POR FAVOR COMPLETE CORRECTAMENTE LOS CAJAS");
    f->Command5_Click();
    EXPECT_EQ(cuenta("Serie = 'TR_C'"), 0);
    // A "No" writes nothing.
    f->Command8->press();
    transferir(f, "CAJA CHICA G$", "10");
    Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbNo);
    f->Command6->press();
    EXPECT_EQ(cuenta("Serie = 'TR_C'"), 0);
}

// Both directions use 7.300 guaraníes to the dollar: 1.000.000 / 7.300 = 136,986, stored as
// 136,99, and 100 dollars back give 730.000.
TEST_F(Transferencia, ExchangeConvertsAtTheWholeRateShown)
{
    fondos(kCentral, hoy(), "1000000");
    fondos(kDolares, hoy(), "100", "U$D");
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    cambiar(f, "CAJA DOLARES", "1000000");
    f->show();
    testsupport::press(f->Text6, Qt::Key_Return);  // Enter previews the conversion
    EXPECT_EQ(f->Text6->Text(), "1.000.000");
    EXPECT_EQ(f->Label20->Caption(), "136,99");
    EXPECT_TRUE(f->Command5->isEnabled());
    Boxes::expect("Esta seguro que desea REALIZAR EL CAMBIO", rt::vbYes);
    f->Command5->press();
    EXPECT_EQ(par(), QStringList({"1:1000000.00:0.00:1000000.00:G$:1", "3:0.00:136.99:136.99:U$D:1"}));
    EXPECT_EQ(valor("SELECT MAX(Cliente) FROM Movimientos WHERE Serie = 'TR_C'"), "CAMBIO DE MONEDAS");

    elegir(f, "CAJA DOLARES");
    cambiar(f, "CAJA CENTRAL G$", "100");
    Boxes::expect("Esta seguro que desea REALIZAR EL CAMBIO", rt::vbYes);
    f->Command5->press();
    EXPECT_EQ(par(), QStringList({"3:100.00:0.00:100.00:U$D:1", "1:0.00:730000.00:730000.00:G$:1"}));
    // The dollar box had 100, received 136,99 and gave 100, so 136,99 remain.
    EXPECT_EQ(f->Label17->Caption(), "136,99");
}

// Covers the two ways of having no usable rate: no row in Cambio at all, and a row for today
// holding 0, by which an amount in guaraníes cannot be divided.
TEST_F(Transferencia, ExchangeWithoutARateIsRefused)
{
    fondos(kCentral, hoy(), "1000000");
    for (const char* rate : {"", "0"}) {
        SCOPED_TRACE(rate);
        testsupport::resetProgram();
        sesion(true);
        // The rate is removed before the screen is opened, so the result does not depend on
        // whether the screen reads it on opening or on OK.
        testsupport::exec("DELETE FROM Cambio");
        if (*rate) testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES (CURDATE(), ?)", {rate});
        Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
        cambiar(f, "CAJA DOLARES", "1000");
        Boxes::expect("NO HAY COTIZACION REGISTRADA");
        f->Command5_Click();
        EXPECT_EQ(cuenta("Serie = 'TR_C'"), 0);
    }
}

// The box received 500.000 five days ago and paid 400.000 today. A period ending yesterday shows
// 500.000, but only 100.000 can leave: 200.000 is refused and exactly 100.000 passes.
TEST_F(Transferencia, ThePeriodViewDoesNotDecideTheBalance)
{
    const QDate d0 = hoy();
    fondos(kCentral, d0.addDays(-5), "500000");
    mov({.caja = kCentral, .fechaCobro = d0, .salida = "400000", .serie = "C_G", .lanzCaja = 2});
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    periodo(f, d0.addDays(-6), d0.addDays(-1));
    EXPECT_EQ(f->Label17->Caption(), "500.000");  // the balance at the end of the period
    transferir(f, "CAJA CHICA G$", "200000");
    // The transfer frame repeats the balance of the period on view, so the figure shown there is
    // not the one that decides.
    EXPECT_EQ(f->Label22->Caption(), "500.000");
    Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes);
    Boxes::expect("SALDO INSUFICIENTE");  // only 100.000 are in the box today
    f->Command6->press();
    transferir(f, "CAJA CHICA G$", "100000");
    Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes);
    f->Command6->press();
    // Two rows are one transfer: the refused attempt added none.
    EXPECT_EQ(cuenta("Serie = 'TR_C'"), 2);
}

TEST_F(Transferencia, AFailingSecondRowLeavesNothing)
{
    fondos(kCentral, hoy(), "100000");
    // The trigger refuses only the incoming row, because the outgoing one has Cuenta_Entrada 0.
    // The first insert therefore succeeds and the second fails, and finding no TR_C row afterwards
    // proves that the first was undone too.
    testsupport::exec("CREATE TRIGGER falla_caja BEFORE INSERT ON Movimientos FOR EACH ROW "
                      "IF NEW.Serie = 'TR_C' AND NEW.Cuenta_Entrada > 0 THEN "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco lleno'; END IF");
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    transferir(f, "CAJA CHICA G$", "1000");
    Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes);
    Boxes::expect("");  // the failure is reported
    f->Command6->press();
    EXPECT_EQ(cuenta("Serie = 'TR_C'"), 0);
    EXPECT_TRUE(f->Frame3->Visible());
    // The trigger belongs to the table, not to this screen, so it must go before the retry and
    // before other tests write transfers.
    testsupport::exec("DROP TRIGGER falla_caja");
    // The screen stays usable: the same transfer goes through.
    Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes);
    f->Command6->press();
    EXPECT_EQ(cuenta("Serie = 'TR_C'"), 2);
}

TEST_F(Transferencia, DestinationsAreTakenByCodeAndRightsCheckedOnWriting)
{
    // Two boxes of one name: the one picked receives the money.
    testsupport::exec("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Banco, Orden) VALUES "
                      "(5, 'CAJA CHICA G$', 'G$', '0', 5)");
    fondos(kCentral, hoy(), "100000");
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    f->Command3->press();
    // Boxes 2 and 5 now have the same text in the list, so the name cannot tell them apart. The
    // code in Text3 and the code of the row written are what show which one was picked.
    ASSERT_EQ(f->Combo3->itemText(0), "CAJA CHICA G$");
    f->Combo3->setCurrentIndex(0);
    emit f->Combo3->activated(0);
    EXPECT_EQ(f->Text3->Text(), "2");
    f->Text9->setText("10");
    Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes);
    f->Command6->press();
    EXPECT_EQ(par().last(), "2:0.00:10.00:10.00:G$:0");

    // Rights withdrawn while the frame is open: the write refuses.
    sesion(false);
    // User 10 keeps access to box 1 but has a blank Transferencia: the box can be opened and the
    // frame filled, and the refusal comes only after the Yes.
    testsupport::exec("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso, Transferencia) VALUES "
                      "('1', 10, 'X', '')");
    transferir(f, "CAJA CHICA G$", "10");
    Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes);
    Boxes::expect("NO TIENES PERMISO");
    f->Command6->press();
    // These are the two rows of the earlier transfer; the refused one added nothing.
    EXPECT_EQ(cuenta("Serie = 'TR_C'"), 2);
}

// A cashier (codes 26 and 16, both boxes) logged in through the login screen has typed a
// transfer of 900.000; what the administrator changed since holds at TRANSFERIR.
TEST_F(Transferencia, ACashierChangedSinceHerLoginTransfersNothing)
{
    // An empty hacer changes nothing, and an empty mensaje means that the transfer must go
    // through. The unchanged case proves that the set-up itself allows the transfer, so the
    // refusals in the others come from the change made.
    struct Caso {
        const char* nombre;
        std::function<void()> hacer;
        QString mensaje;
    };
    const Caso casos[] = {
        {"unchanged", {}, {}},
        {"disabled and her codes deleted",
         [] {
             // Both faults are present at once, and the message expected is the one for the
             // disabled user, so that state is reported ahead of the missing codes.
             testsupport::exec("UPDATE Usuarios SET Estado = '1' WHERE Cod_Usuario = 10");
             testsupport::exec("DELETE FROM Usuario_Permisos WHERE Cod_Usuario = 10");
         },
         Vigencia::desabilitado("ANA")},
        {"her codes deleted", [] { testsupport::exec("DELETE FROM Usuario_Permisos WHERE Cod_Usuario = 10"); },
         Vigencia::sinPermisos("ANA", "16, 26")},
        {"her row deleted", [] { testsupport::exec("DELETE FROM Usuarios WHERE Cod_Usuario = 10"); },
         Vigencia::eliminado("ANA")},
        // Deleted as the users screen deletes (his rights with him): the boxes' check,
        // made first inside the write, refuses.
        {"deleted with her rights",
         [] {
             for (const char* t : {"Usuarios", "Usuario_Permisos", "usuarios_permisos_cajas"})
                 testsupport::exec(QString("DELETE FROM %1 WHERE Cod_Usuario = 10").arg(t));
         },
         "NO TIENES PERMISO"},
        {"her boxes taken", [] { testsupport::exec("DELETE FROM usuarios_permisos_cajas WHERE Cod_Usuario = 10"); },
         "NO TIENES PERMISO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        testsupport::resetProgram();
        testsupport::truncate({"Movimientos", "numeradores", "Usuarios", "Usuario_Permisos", "usuarios_permisos_cajas",
                               "version", "menu"});
        // The version row is written from the program's own constant, so this set-up follows when
        // the constant changes.
        testsupport::exec("INSERT INTO version (Version) VALUES (?)", {Login::kVersion});
        testsupport::exec("INSERT INTO Usuarios (Cod_Usuario, Usuario, Sucursal, Password, Estado) "
                          "VALUES (10, 'ANA', 'QUELMA', ?, '0')",
                          {Passwords::hash("CLAVE")});
        testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (10, 26), (10, 16)");
        testsupport::exec("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso, Transferencia) VALUES "
                          "('1', 10, 'X', 'X'), ('2', 10, 'X', 'X')");
        fondos(kCentral, hoy(), "1000000");
        Login* l = Login::get();
        l->Show();
        l->Text1->setText("ANA");
        l->Text2->setText("CLAVE");
        QTest::keyClick(l->Text2, Qt::Key_Return);
        // Stops here if the login did not take, printing the boxes it showed; otherwise the
        // refusals below could come from a missing session.
        ASSERT_EQ(session::Session::current().scope, "QUELMA") << Boxes::texts().join(" | ").toStdString();

        Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
        transferir(f, "CAJA CHICA G$", "900000");
        // The change is made after the amount is typed and before OK, so rights read at login or
        // when the frame opened are already out of date. The test for an empty function is needed
        // because calling one throws.
        if (c.hacer) c.hacer();
        Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes);
        if (!c.mensaje.isEmpty()) Boxes::expect(c.mensaje);
        f->Command6->press();
        EXPECT_EQ(cuenta("Serie = 'TR_C'"), c.mensaje.isEmpty() ? 2 : 0);
    }
}

// A typed amount moves as its currency's field shows it: OK shows it so before the
// question (no Enter needed), and that is what leaves the box and enters the other.
TEST_F(Transferencia, TheAmountMovedIsTheAmountTheFieldShows)
{
    // A transfer needs two boxes of one currency, and the other tests have a single dollar box, so
    // a second one is added as code 5.
    testsupport::exec("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Banco, Orden) VALUES "
                      "(5, 'CAJA CHICA U$D', 'U$D', 'QUELMA', '0', 5)");
    fondos(kCentral, hoy(), "5000000");
    fondos(kDolares, hoy(), "5000", "U$D");
    struct Case {
        bool cambio;
        const char* origen;
        const char* destino;
        const char* tecleado;
        const char* mostrado;  // the field when the question is asked
        QStringList filas;     // the pair written
    };
    // Halves round up, to whole guaraníes or to cents. The last case shows that the rounded amount
    // is the one converted: 100,01 x 7.300 = 730.073, while the 100,005 typed would give
    // 730.036,5.
    const Case cases[] = {
        {false, "CAJA CENTRAL G$", "CAJA CHICA G$", "1000,5", "1.001",
         {"1:1001.00:0.00:1001.00:G$:0", "2:0.00:1001.00:1001.00:G$:0"}},
        {false, "CAJA CENTRAL G$", "CAJA CHICA G$", "2.500,49", "2.500",
         {"1:2500.00:0.00:2500.00:G$:0", "2:0.00:2500.00:2500.00:G$:0"}},
        {false, "CAJA CENTRAL G$", "CAJA CHICA G$", "7000", "7.000",
         {"1:7000.00:0.00:7000.00:G$:0", "2:0.00:7000.00:7000.00:G$:0"}},
        {false, "CAJA DOLARES", "CAJA CHICA U$D", "10,005", "10,01",
         {"3:10.01:0.00:10.01:U$D:0", "5:0.00:10.01:10.01:U$D:0"}},
        {true, "CAJA CENTRAL G$", "CAJA DOLARES", "1000000,5", "1.000.001",
         {"1:1000001.00:0.00:1000001.00:G$:1", "3:0.00:136.99:136.99:U$D:1"}},
        {true, "CAJA DOLARES", "CAJA CENTRAL G$", "100,005", "100,01",
         {"3:100.01:0.00:100.01:U$D:1", "1:0.00:730073.00:730073.00:G$:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tecleado);
        // The movements are kept between cases. The funds cover all six together, and par reads
        // only the newest document.
        testsupport::resetProgram();
        sesion(true);
        Ing_Egre_Caja* f = abrirCaja(c.origen);
        QString enPregunta;
        if (c.cambio) {
            cambiar(f, c.destino, c.tecleado);
            // The callback runs while the question is open, so it captures the field as the user
            // sees it when deciding, not as it is after the write.
            Boxes::expect("Esta seguro que desea REALIZAR EL CAMBIO", rt::vbYes, [&] { enPregunta = f->Text6->Text(); });
            f->Command5->press();
        } else {
            transferir(f, c.destino, c.tecleado);
            Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes, [&] { enPregunta = f->Text9->Text(); });
            f->Command6->press();
        }
        EXPECT_EQ(enPregunta, c.mostrado);
        EXPECT_EQ(par(), c.filas);
    }
}

// A box removed from the register, or whose currency changed, while the frame is open: the
// write says so, instead of asking to fill in fields that are filled.
TEST_F(Transferencia, ABoxGoneOrChangedIsToldAsSuch)
{
    struct Case {
        const char* name;
        const char* cambioEnCuentas;
        bool cambio;
        const char* mensaje;
    };
    const Case cases[] = {
        {"destination gone", "DELETE FROM Cuentas WHERE Cod_Cuenta = 2", false, "LA CAJA YA NO EXISTE, ELIJALA DE NUEVO"},
        {"destination now in dollars", "UPDATE Cuentas SET Moneda = 'U$D' WHERE Cod_Cuenta = 2", false,
         "LA CAJA HA CAMBIADO, ELIJALA DE NUEVO"},
        {"origin now in dollars", "UPDATE Cuentas SET Moneda = 'U$D' WHERE Cod_Cuenta = 1", false,
         "LA CAJA HA CAMBIADO, ELIJALA DE NUEVO"},
        {"exchange destination gone", "DELETE FROM Cuentas WHERE Cod_Cuenta = 3", true,
         "LA CAJA YA NO EXISTE, ELIJALA DE NUEVO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetProgram();
        testsupport::truncate({"Movimientos", "Cuentas"});
        // The cases delete or alter boxes, so the register is built anew for each one.
        testsupport::exec(
            "INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Banco, Orden) VALUES "
            "(1, 'CAJA CENTRAL G$', 'G$', 'QUELMA', '0', 1), (2, 'CAJA CHICA G$', 'G$', 'QUELMA', '0', 2), "
            "(3, 'CAJA DOLARES', 'U$D', 'QUELMA', '0', 3)");
        sesion(true);
        fondos(kCentral, hoy(), "100000");
        Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
        if (c.cambio) {
            // 73.000 guaraníes are exactly 10 dollars and within the balance, so neither the
            // amount nor the funds can cause the refusal.
            cambiar(f, "CAJA DOLARES", "73000");
            // The register is changed while the question is open, after any check made before it.
            // Only a check made after the Yes can notice the change.
            Boxes::expect("Esta seguro que desea REALIZAR EL CAMBIO", rt::vbYes, [&] { testsupport::exec(c.cambioEnCuentas); });
            Boxes::expect(c.mensaje);
            f->Command5->press();
        } else {
            transferir(f, "CAJA CHICA G$", "1000");
            Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes, [&] { testsupport::exec(c.cambioEnCuentas); });
            Boxes::expect(c.mensaje);
            f->Command6->press();
        }
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(cuenta("Serie = 'TR_C'"), 0);
    }
}

// The texts a transfer or an exchange composes from a box's name ("ENVIADO A <box>",
// "RECIBIDO DE <box>") fit the ledger's columns: a name as long as the register allows is
// cut where `Produto` ends (`Obs` holds it whole), and the operation is written whole.
TEST_F(Transferencia, TextsNamingTheOtherBoxAreCutAtTheirColumn)
{
    struct Caso {
        const char* nombre;
        bool cambio;
        int largoOrigen;
        int largoDestino;
    };
    // "ENVIADO A " has 10 characters and "RECIBIDO DE " has 12, so names of 245 and 243 give texts
    // of exactly 255, which must stay whole. Names of 255 give 265 and 267, which must be cut.
    const Caso casos[] = {
        {"transfer, both names at the register's maximum", false, 255, 255},
        {"transfer, each text exactly fills the column", false, 243, 245},
        {"exchange, both names at the register's maximum", true, 255, 255},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Runs the fixture's cycle by hand so that each case starts from fresh data. The first
        // call closes the SetUp made by the framework, whose own TearDown closes the last one made
        // here.
        TearDown();
        SetUp();
        const QString destinoCodigo = c.cambio ? kDolares : kChica;
        // Each name ends in its own digit, so losing even the last character of a full-length name
        // makes the comparison fail.
        const QString origen = QString(c.largoOrigen - 1, QLatin1Char('O')) + QLatin1Char('1');
        const QString destino = QString(c.largoDestino - 1, QLatin1Char('D')) + QLatin1Char('2');
        testsupport::exec("UPDATE Cuentas SET Descripcion = ? WHERE Cod_Cuenta = ?", {origen, kCentral});
        testsupport::exec("UPDATE Cuentas SET Descripcion = ? WHERE Cod_Cuenta = ?", {destino, destinoCodigo});
        fondos(kCentral, hoy(), "1000000");
        Ing_Egre_Caja* f = abrirCaja(origen);
        if (c.cambio) {
            cambiar(f, destino, "730000");
            f->show();
            testsupport::press(f->Text6, Qt::Key_Return);  // Enter previews the conversion
            Boxes::expect("Esta seguro que desea REALIZAR EL CAMBIO", rt::vbYes);
            f->Command5->press();
        } else {
            transferir(f, destino, "730000");
            Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes);
            f->Command6->press();
        }
        EXPECT_EQ(Boxes::pending(), 0);
        // The question must be the only box: a text too long for its column would otherwise show
        // up as an error message.
        EXPECT_EQ(Boxes::seen().size(), 1) << Boxes::texts().join(" / ").toStdString();
        EXPECT_EQ(par(), QStringList({"1:730000.00:0.00:730000.00:G$:" + QString(c.cambio ? "1" : "0"),
                                      destinoCodigo + (c.cambio ? ":0.00:100.00:100.00:U$D:1" : ":0.00:730000.00:730000.00:G$:0")}));
        const QString enviado = "ENVIADO A " + destino;
        const QString recibido = "RECIBIDO DE " + origen;
        QSqlQuery q(testsupport::db());
        q.exec("SELECT Cuenta, Produto, Obs FROM Movimientos WHERE Serie = 'TR_C' ORDER BY Cod_Movimientos");
        QStringList filas;
        while (q.next()) filas << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
        // Cuenta and Obs must hold their texts whole and only Produto is cut, at 255. For the
        // texts that fit exactly, left(255) changes nothing, so the same comparison serves all the
        // cases.
        EXPECT_EQ(filas, QStringList({origen + "|" + enviado.left(255) + "|" + enviado,
                                      destino + "|" + recibido.left(255) + "|" + recibido}));
    }
}

}  // namespace
}  // namespace caja
