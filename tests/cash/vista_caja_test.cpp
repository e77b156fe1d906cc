// The cash-box screen's start, box list, day view and period listing.
#include "caja_fixture.h"

#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"

#include <QDir>
#include <QFile>

namespace caja {
namespace {

// Adds nothing to Fixture and only gives these tests a suite name of their own, so shared set-up
// belongs in Fixture.
class VistaCaja : public Fixture {};

// Checks the screen in two states, before and after a box is chosen. Before, the totals read
// "0,00", the grid is a header plus one blank row, and the disabled Frame2 blocks the buttons
// inside it. Choosing a box fills the code and currency fields, enables the frame and loads the
// destination lists.
TEST_F(VistaCaja, OpensEmptyWithTheLatestRateAndTheBoxesOfTheUser)
{
    Ing_Egre_Caja* f = abrir();
    EXPECT_EQ(f->objectName(), "Ing_Egre_Caja");
    EXPECT_EQ(f->windowTitle(), "MARVO - MOVIMIENTO DE CAJA");
    EXPECT_EQ(f->Combo1->currentText(), "SELECCIONAR CAJA");
    QStringList items;
    for (int i = 0; i < f->Combo1->count(); ++i) items << f->Combo1->itemText(i);
    // "SELECCIONAR CAJA" is only the text shown at the start, not an item, so the real boxes begin
    // at index 0.
    EXPECT_EQ(items, QStringList({"CAJA CENTRAL G$", "CAJA CHICA G$", "CAJA DOLARES"}));
    EXPECT_EQ(f->Label19->Caption(), "7.300");  // the last rate registered, as a whole number
    for (rt::Label* l : {f->Label14, f->Label15, f->Label3, f->Label17}) EXPECT_EQ(l->Caption(), "0,00");
    EXPECT_EQ(f->MSHFlexGrid1->Rows(), 2);
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(0, 0), "DOC");
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(0, 9), "SALIDA");
    EXPECT_EQ(f->MSHFlexGrid1->ColWidth(7), 800);
    EXPECT_FALSE(f->Frame2->isEnabled());
    // isEnabledTo leaves Frame2's own state out of the answer. Plain isEnabled would be false here
    // whatever the user's permissions, because a child of a disabled frame counts as disabled.
    EXPECT_TRUE(f->Command10->isEnabledTo(f->Frame2));  // "TODOS"
    EXPECT_TRUE(f->Command14->Visible());
    EXPECT_FALSE(f->Command4->isEnabled());

    elegir(f, "CAJA CENTRAL G$");
    EXPECT_EQ(f->Text1->Text(), kCentral);
    EXPECT_EQ(f->Text7->Text(), "G$");
    EXPECT_TRUE(f->Frame2->isEnabled());
    EXPECT_TRUE(f->Command10->isEnabled());
    EXPECT_TRUE(f->Command2->isEnabled());
    EXPECT_TRUE(f->Command3->isEnabled());
    EXPECT_FALSE(f->Command4->isEnabled());  // GASTOS is never enabled
    EXPECT_EQ(f->Combo2->currentText(), "CAJA CENTRAL G$");
    EXPECT_EQ(f->Text2->Text(), kCentral);
    EXPECT_EQ(f->Text5->Text(), kCentral);
    QStringList destinos;
    for (int i = 0; i < f->Combo3->count(); ++i) destinos << f->Combo3->itemText(i);
    // Combo3 leaves out the chosen box itself and the dollar box, which goes alone into Combo4.
    EXPECT_EQ(destinos, QStringList({"CAJA CHICA G$", "BANCO ITAU"}));
    ASSERT_EQ(f->Combo4->count(), 1);
    EXPECT_EQ(f->Combo4->itemText(0), "CAJA DOLARES");
}

TEST_F(VistaCaja, PermissionsAndBoxRightsOfAnOrdinaryUser)
{
    sesion(false);
    // Acceso decides what the box list offers and Transferencia what can receive a transfer. Box 2
    // has two access rows and so appears twice. Box 1 has only the transfer right, so it is
    // missing from Combo1 yet is a destination. No row names the dollar box, which leaves Combo4
    // empty.
    testsupport::exec("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso, Transferencia) VALUES "
                      "('2', 10, 'X', ''), ('2', 10, 'X', ''), ('1', 10, '', 'X'), ('4', 10, 'X', 'X')");
    Ing_Egre_Caja* f = abrir();
    QStringList items;
    for (int i = 0; i < f->Combo1->count(); ++i) items << f->Combo1->itemText(i);
    EXPECT_EQ(items, QStringList({"CAJA CHICA G$", "CAJA CHICA G$"}));  // once per rights row, no bank
    EXPECT_FALSE(f->Command14->Visible());
    elegir(f, "CAJA CHICA G$");
    EXPECT_FALSE(f->Command10->isEnabled());
    QStringList destinos;
    for (int i = 0; i < f->Combo3->count(); ++i) destinos << f->Combo3->itemText(i);
    EXPECT_EQ(destinos, QStringList({"CAJA CENTRAL G$", "BANCO ITAU"}));
    EXPECT_EQ(f->Combo4->count(), 0);
    // REPORTE refuses in its handler too.
    Boxes::expect("NO TIENES PERMISO");
    // The handler is called directly because a disabled button would not react to a press.
    f->Command10_Click();
    EXPECT_FALSE(f->Frame6->Visible());
    testsupport::resetProgram();

    sesion(false);
    // With both codes granted, the same ordinary user gets Command10 enabled and Command14
    // visible, the two things refused above.
    testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (10, '17'), (10, '18')");
    f = abrirCaja("CAJA CHICA G$");
    EXPECT_TRUE(f->Command10->isEnabled());
    EXPECT_TRUE(f->Command14->Visible());
}

// One table over the day view and the period listing of box 1 (and one dollar box).
TEST_F(VistaCaja, DayAndPeriodListAndCount)
{
    // The movements are stored once, and the cases below read them again after each program reset.
    // For box 1 the balance before today is 1.000.000 - 100.000 = 900.000. Today adds 200.000 +
    // 50.000 = 250.000 and takes 50.000 + 30.000 = 80.000, which gives 1.070.000. A changed amount
    // here shifts the expected totals of several cases.
    const QDate d0 = hoy();
    const QDate ayer = d0.addDays(-1);
    const QDate antes = d0.addDays(-10);
    mov({.caja = kCentral, .fechaCobro = antes, .entrada = "1000000", .lanzCaja = 1});
    mov({.caja = kCentral, .fechaCobro = ayer, .salida = "100000", .serie = "C_G", .lanzCaja = 2});
    mov({.caja = kCentral, .fechaCobro = d0, .entrada = "200000", .confirmado = "0", .lanzCaja = 3,
         .hora = QTime(13, 5)});
    // Equal entry and exit cancel out in the balance, but 50.000 still goes into both totals while
    // document 4 stays off the list.
    mov({.caja = kCentral, .fechaCobro = d0, .entrada = "50000", .salida = "50000", .lanzCaja = 4});
    mov({.caja = kCentral, .fechaCobro = d0, .salida = "30000", .serie = "C_G", .lanzCaja = 5});
    // Tomorrow's 999 proves that the closing balance stops at the last day shown instead of adding
    // up the whole box.
    mov({.caja = kCentral, .fechaCobro = d0.addDays(1), .entrada = "999", .lanzCaja = 6});
    mov({.caja = kChica, .fechaCobro = d0, .entrada = "777", .lanzCaja = 7});
    // The other side of the pending transfer, on the receiving box.
    mov({.caja = kChica, .fechaCobro = d0, .salida = "200000", .confirmado = "0", .lanzCaja = 3});
    mov({.caja = kDolares, .fechaCobro = ayer, .entrada = "1500.5", .lanzCaja = 8, .moneda = "U$D"});
    mov({.caja = kDolares, .fechaCobro = d0, .salida = "20.25", .lanzCaja = 9, .moneda = "U$D"});

    struct Case {
        const char* what;
        QString box;
        QDate desde, hasta;  // invalid: the day view
        // An empty listing keeps one blank row in the grid, so its expected column is {""} and not
        // an empty list.
        QStringList docs;    // DOC column
        const char *anterior, *entradas, *salidas, *actual;
    };
    // The period from yesterday moves the 100.000 exit out of the opening balance and into the
    // exits: 1.000.000 + 250.000 - 180.000 is again 1.070.000. On the receiving box, 777 - 200.000
    // gives -199.223, so a pending transfer already counts and a balance may be negative. There
    // document 3 stands before 7, so the day view does not sort by document number. Dollar totals
    // keep two decimals, the others none.
    const Case cases[] = {
        {"day: newest first, entry = exit not listed but counted, later day nowhere", "CAJA CENTRAL G$", {}, {},
         {"5", "3"}, "900.000", "250.000", "80.000", "1.070.000"},
        {"period: both ends included, oldest first", "CAJA CENTRAL G$", ayer, d0, {"2", "3", "5"}, "1.000.000",
         "250.000", "180.000", "1.070.000"},
        {"period before the movements", "CAJA CENTRAL G$", antes.addDays(-5), antes.addDays(-1), {""}, "0", "0", "0",
         "0"},
        {"HASTA before DESDE lists nothing and ends on the balance before", "CAJA CENTRAL G$", d0, ayer, {""},
         "900.000", "0", "0", "900.000"},
        {"pending transfer on the receiving box too", "CAJA CHICA G$", {}, {}, {"3", "7"}, "0", "777", "200.000",
         "-199.223"},
        {"dollar box", "CAJA DOLARES", {}, {}, {"9"}, "1.500,50", "0,00", "20,25", "1.480,25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::resetProgram();
        sesion(true);
        Ing_Egre_Caja* f = abrirCaja(c.box);
        // Cases without dates stay on the day view that choosing the box has already loaded.
        // QDate's default value is invalid, which is what {} in the table gives.
        if (c.desde.isValid()) {
            periodo(f, c.desde, c.hasta);
            EXPECT_EQ(f->Vista_Periodo, 1);
        }
        rt::FlexGrid* g = f->MSHFlexGrid1;
        EXPECT_EQ(columna(g, 0), c.docs);
        EXPECT_EQ(f->Label14->Caption(), c.anterior);
        EXPECT_EQ(f->Label15->Caption(), c.entradas);
        EXPECT_EQ(f->Label3->Caption(), c.salidas);
        EXPECT_EQ(f->Label17->Caption(), c.actual);
        EXPECT_EQ(g->TextMatrix(0, 8), "ENTRADA");
    }
}

TEST_F(VistaCaja, RowsShowTheirCurrencyHourAndPendingColour)
{
    const QDate d0 = hoy();
    mov({.caja = kCentral, .fechaCobro = d0, .entrada = "200000", .confirmado = "0", .lanzCaja = 3,
         .hora = QTime(13, 5)});
    mov({.caja = kCentral, .fechaCobro = d0, .salida = "1234567", .serie = "C_G", .lanzCaja = 5});
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    rt::FlexGrid* g = f->MSHFlexGrid1;
    ASSERT_EQ(g->Rows(), 3);
    // Rows are looked up by their DOC text, so the test does not depend on the order of the list.
    const int pend = fila(g, 0, "3");
    const int pago = fila(g, 0, "5");
    EXPECT_EQ(g->TextMatrix(pend, 2), "13:05");  // 24-hour clock
    EXPECT_EQ(g->TextMatrix(pend, 1), rt::FormatDate(d0));
    EXPECT_EQ(g->TextMatrix(pend, 8), "200.000");
    EXPECT_EQ(g->TextMatrix(pago, 9), "1.234.567");
    EXPECT_EQ(g->TextMatrix(pend, 11), "TR_C");
    // The red must cover all 13 columns of the pending row and none of the confirmed one, hidden
    // columns included.
    for (int c = 0; c < 13; ++c) {
        EXPECT_EQ(g->cellBackColor(pend, c), rt::vbRed) << c;
        EXPECT_NE(g->cellBackColor(pago, c), rt::vbRed) << c;
    }

    // A dollar box hides CAMBIO and widens the names.
    mov({.caja = kDolares, .fechaCobro = d0, .entrada = "10.5", .lanzCaja = 9, .moneda = "U$D"});
    // The same open form is switched to the dollar box, so this also shows that the column widths
    // are set again on a change of box; CAMBIO had 800 when the form opened.
    elegir(f, "CAJA DOLARES");
    EXPECT_EQ(g->TextMatrix(1, 8), "10,50");
    EXPECT_EQ(g->ColWidth(7), 0);
    EXPECT_EQ(g->ColWidth(5), 4700);
    EXPECT_EQ(g->ColWidth(6), 5000);
    EXPECT_EQ(g->ColWidth(10), 0);
}

TEST_F(VistaCaja, PeriodDatesAreChecked)
{
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    struct Case {
        const char* desde;
        const char* hasta;
    };
    // Three ways to fail: a day that February lacks, a mask left unfilled in HASTA, and an empty
    // DESDE. In each one the other date is good, so both fields are shown to be checked.
    for (const Case& c : {Case{"31/02/2024", "01/03/2024"}, Case{"01/03/2024", "__/__/20__"}, Case{"", "01/03/2024"}}) {
        SCOPED_TRACE(c.desde);
        f->Command10->press();
        f->MaskEdBox9->setText(c.desde);
        f->Maskedbox1->setText(c.hasta);
        Boxes::expect("FECHA INCORRETA");
        f->Command12->press();
        // A refused period leaves the view mark at 0 and the date panel open for correction.
        // Command13 then ends the attempt before the next case presses Command10 again.
        EXPECT_EQ(f->Vista_Periodo, 0);
        EXPECT_TRUE(f->Frame6->Visible());
        f->Command13->press();
    }
    // Enter moves from DESDE to HASTA and from HASTA to OK.
    f->Command10->press();
    f->show();
    // Qt reports a focus widget only while one of the program's windows is active, so the form
    // must be shown and active before the focus checks mean anything.
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->MaskEdBox9->setFocus();
    testsupport::press(f->MaskEdBox9, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Maskedbox1);
    testsupport::press(f->Maskedbox1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Command12);
}

// Both filters return the key to keep it, or 0 to drop it. NAO_DIJITAR lets through just Backspace
// (8) and Enter (13) of the keys tried; SOLONUMERO also takes the digit and the comma. The point,
// the minus sign and Escape (27) are dropped by both.
TEST_F(VistaCaja, KeyFilters)
{
    struct Case {
        int key;
        int naoDijitar;
        int soloNumero;
    };
    const Case cases[] = {{'5', 0, '5'}, {',', 0, ','}, {'.', 0, 0}, {'A', 0, 0}, {'-', 0, 0},
                          {8, 8, 8},     {13, 13, 13}, {27, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Ing_Egre_Caja::NAO_DIJITAR(c.key), c.naoDijitar) << c.key;
        EXPECT_EQ(Ing_Egre_Caja::SOLONUMERO(c.key), c.soloNumero) << c.key;
    }
}

}  // namespace
}  // namespace caja

namespace caja {
namespace {

TEST_F(VistaCaja, EnterInTheListsAndTheExitButton)
{
    // The one movement is dated today and the period ends yesterday, so document 1 can appear in
    // the grid only once the day view is back.
    mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "10", .serie = "L_CC", .lanzCaja = 1});
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    periodo(f, hoy().addDays(-3), hoy().addDays(-1));
    EXPECT_EQ(f->Vista_Periodo, 1);
    // Enter in the box list shows the day again, lists the destinations by name, enables
    // both OK buttons and keeps the period mark.
    int key = 13;
    // The handler takes the key by reference and may rewrite it: 13 comes back unchanged, while a
    // letter comes back as 0.
    f->Combo1_KeyPress(key);
    EXPECT_EQ(key, 13);
    EXPECT_EQ(f->Vista_Periodo, 1);
    EXPECT_EQ(columna(f->MSHFlexGrid1, 0), QStringList({"1"}));
    EXPECT_TRUE(f->Command5->isEnabledTo(f->Frame4));
    EXPECT_TRUE(f->Command6->isEnabledTo(f->Frame3));
    QStringList destinos;
    for (int i = 0; i < f->Combo3->count(); ++i) destinos << f->Combo3->itemText(i);
    EXPECT_EQ(destinos, QStringList({"BANCO ITAU", "CAJA CHICA G$"}));
    // Letters are dropped in the lists.
    key = 'A';
    f->Combo1_KeyPress(key);
    EXPECT_EQ(key, 0);
    // Enter in the transfer origin empties the destinations until the box is chosen again.
    key = 13;
    f->Combo2_KeyPress(key);
    EXPECT_EQ(f->Combo3->count(), 0);
    // Choosing the box resets the period mark to 0, which Enter in the same list did not do.
    elegir(f, "CAJA CENTRAL G$");
    EXPECT_EQ(f->Combo3->count(), 2);
    EXPECT_EQ(f->Vista_Periodo, 0);

    f->Command1->press();
    EXPECT_FALSE(Ing_Egre_Caja::isLoaded());
}

TEST_F(VistaCaja, WithoutADatabaseTheScreenSaysSoAndCloses)
{
    const QString bad = QDir::tempPath() + "/marvo_caja_sin_servidor.ini";
    rt::DbSettings d = rt::Settings::database();
    // The socket path names a server that does not exist, and the empty host leaves no other
    // server named in the settings.
    d.socket = QDir::tempPath() + "/no-such-server.sock";
    d.server.clear();
    // This assertion may end the test early, so it stands before setFile, while the good settings
    // are still in use.
    ASSERT_TRUE(rt::Settings::write(bad, d, QString()));
    const QString good = rt::Settings::file();
    rt::Settings::setFile(bad);
    // Connections opened earlier have to go, or the screen could work on one of them and never try
    // the bad settings.
    Comandos_Consultas::closeAll();
    // Answering No ends the retries; the second box then tells the user, and abrir returns null
    // with no form left loaded.
    Boxes::expect("ERROR EN LA CONEXION MYCONEX, DESEA REINTENTAR?", rt::vbNo);
    Boxes::expect("NO SE PUDO CONECTAR CON LA BASE DE DATOS");
    EXPECT_EQ(Ing_Egre_Caja::abrir(), nullptr);
    EXPECT_FALSE(Ing_Egre_Caja::isLoaded());
    // The settings file is shared by the whole program, so the good one is put back and the
    // connections are closed again for the tests that follow.
    rt::Settings::setFile(good);
    Comandos_Consultas::closeAll();
    QFile::remove(bad);
}

}  // namespace
}  // namespace caja
