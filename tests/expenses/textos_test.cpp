// What the keyboard and the clipboard can leave in the entry panel, and what the save makes
// of it: a currency is one of its list, an observation longer than its column is told.
#include "GastoFixture.h"

#include "lookup/Buscar_Proyectos.h"
#include "runtime/MsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using testsupport::Boxes;

namespace gastotest {
namespace {

class Textos : public GastoTest {};

TEST_F(Textos, MonedaTakesNoPasteAndATextNotInItsListIsNoCurrency)
{
    Lanz_Gasto* f = abrir();
    Entrada e;
    e.moneda = "U$D";
    llenar(f, e);
    QApplication::clipboard()->setText("G$EUR");
    f->Combo2->setFocus();
    QTest::keyClick(f->Combo2, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->Combo2->Text(), "U$D") << "a paste is refused as typing is";

    struct Caso {
        const char* nombre;
        std::function<void(Lanz_Gasto*)> dejar;
        const char* mensaje;
    };
    const Caso casos[] = {
        // Backspace is let through in this field: one leaves "U$", which no report reads as
        // dollars.
        {"moneda tras un retroceso",
         [](Lanz_Gasto* g) {
             g->Combo2->setFocus();
             g->Combo2->lineEdit()->setCursorPosition(3);
             QTest::keyClick(g->Combo2, Qt::Key_Backspace);
             ASSERT_EQ(g->Combo2->Text(), "U$");
         },
         "POR FAVOR INFORME LA MONEDA"},
        {"moneda fuera de la lista", [](Lanz_Gasto* g) { g->Combo2->setText("G$EUR"); }, "POR FAVOR INFORME LA MONEDA"},
        {"moneda vacia", [](Lanz_Gasto* g) { g->Combo2->setText(""); }, "POR FAVOR INFORME LA MONEDA"},
        {"central de costo recortada",
         [](Lanz_Gasto* g) {
             g->Combo3->setFocus();
             g->Combo3->lineEdit()->setCursorPosition(int(g->Combo3->Text().size()));
             QTest::keyClick(g->Combo3, Qt::Key_Backspace);
             ASSERT_EQ(g->Combo3->Text(), "ADMINISTRACIO");
         },
         "POR FAVOR SELECCIONE LA CENTRAL DE COSTO"},
    };
    for (const Caso& c : casos) {
        llenar(f, e);
        c.dejar(f);
        Boxes::expect(c.mensaje);
        f->Command21->click();
        EXPECT_EQ(Boxes::pending(), 0) << c.nombre;
        EXPECT_EQ(filas(), 0) << c.nombre;
        EXPECT_TRUE(f->Frame3->Visible()) << c.nombre;
        f->Command20->click();
        f->Timer1->fireIfArmed();
    }
    llenar(f, e);
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
    f->Command21->click();
    EXPECT_EQ(columna("SELECT Moneda FROM Movimientos WHERE Serie = 'G'"), QStringList{"U$D"});
}

// Backspace is let through in the vehicle's list too: a name cut by one letter names no
// vehicle and is not stored beside the vehicle's code.
TEST_F(Textos, TheVehicleIsOneOfItsListOrNoneChosen)
{
    Lanz_Gasto* f = abrir();
    Entrada e;
    e.tipo = "46";
    e.vehiculo = "CAMION MB";
    llenar(f, e);
    ASSERT_TRUE(f->Combo4->Visible());
    f->Combo4->setFocus();
    f->Combo4->lineEdit()->setCursorPosition(int(f->Combo4->Text().size()));
    QTest::keyClick(f->Combo4, Qt::Key_Backspace);
    ASSERT_EQ(f->Combo4->Text(), "CAMION M");
    Boxes::expect("POR FAVOR SELECCIONE EL VEHICULO");
    f->Command21->click();
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_EQ(filas(), 0);

    elegir(f->Combo4, "CAMION MB");
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
    f->Command21->click();
    EXPECT_EQ(columna("SELECT Vehiculo FROM Movimientos WHERE Serie = 'G'"), QStringList{"CAMION MB"});
}

TEST_F(Textos, AnObservationLongerThanItsColumnGetsTheProgramsMessage)
{
    Lanz_Gasto* f = abrir();
    Entrada e;
    e.obs = QString(1001, QLatin1Char('A'));
    llenar(f, e);
    EXPECT_EQ(f->Text18->Text().size(), 1001) << "the text is not cut";
    Boxes::expect("EL CAMPO OBS ES DEMASIADO LARGO (MAXIMO 1000 CARACTERES)");
    f->Command21->click();
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_EQ(Boxes::seen().size(), 1) << "told before the question";
    EXPECT_EQ(filas(), 0);

    // As long as the column holds is stored whole.
    f->Text18->setText(QString(1000, QLatin1Char('B')));
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
    f->Command21->click();
    EXPECT_EQ(columna("SELECT CHAR_LENGTH(Obs) FROM Movimientos WHERE Serie = 'G'"), QStringList{"1000"});
}

// The shared expense appends the whole amount to each document's observation: the typed text
// is kept within its column by its field, and what the program appends is cut where the
// column ends; the documents are written.
TEST_F(Textos, TheSharedExpensesAppendedTotalIsCutAtTheColumn)
{
    const QString cola = " - G.C. TOTAL: 100 G$";
    const int largos[] = {1000 - int(cola.size()), 1000 - int(cola.size()) + 1, 1000};
    for (const int largo : largos) {
        SCOPED_TRACE(largo);
        TearDown();
        SetUp();
        Lanz_Gasto* f = abrir();
        Entrada e;
        e.centro = "PROYECTOS";
        e.tipo = "60";
        e.valor = "100";
        e.obs = QString(largo, QLatin1Char('C'));
        llenar(f, e);
        f->Option9->setChecked(true);
        f->Option11->setChecked(true);
        Buscar_Proyectos::addToSharedGrid(f->MSHFlexGrid4, {"23", "LUIS RUIZ", "10", "LIVING"});
        Buscar_Proyectos::addToSharedGrid(f->MSHFlexGrid4, {"23", "LUIS RUIZ", "11", "COCINA"});
        Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
        f->Command13->click();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(Boxes::seen().size(), 1);
        EXPECT_EQ(columna("SELECT Obs FROM Movimientos WHERE Serie = 'G' ORDER BY Lanz"),
                  QStringList(2, (e.obs + cola).left(1000)));
        EXPECT_EQ(columna("SELECT CONCAT_WS('|', Cod_proyecto, Proyecto, Valor) FROM Movimientos WHERE Serie = 'G' "
                          "ORDER BY Lanz"),
                  (QStringList{"10|LIVING|50.00", "11|COCINA|50.00"}));
    }
}

// Paying an expense names its supplier after a caption in the payment's `Cliente` (255
// characters), while the register allows 255 for the name: the caption and the name are
// cut where the column ends, and the payment is written whole.
TEST_F(Textos, ThePaymentsSupplierCaptionIsCutAtTheColumn)
{
    const int largos[] = {239, 240, 255};
    for (const int largo : largos) {
        SCOPED_TRACE(largo);
        TearDown();
        SetUp();
        const QString nombre = QString(largo - 1, QLatin1Char('N')) + QLatin1Char('Z');
        testsupport::exec("INSERT INTO Proveedores (Cod_Proveedores, Ruc, Ruc_Id, Proveedor, Ciudad) "
                          "VALUES (3, '80099999', '1', ?, 'LUQUE')",
                          {nombre});
        fondo("1", "250000");
        Lanz_Gasto* f = abrir();
        Entrada e;
        e.proveedor = "3";
        const qint64 lanz = guardar(f, e);
        pagar(f, lanz, "CAJA CENTRAL");
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(Boxes::seen().size(), 2) << Boxes::texts().join(" / ").toStdString();
        auto p = fila("Serie = 'C_G'");
        EXPECT_EQ(p["Cliente"], ("PAGO PROVEEDOR: " + nombre).left(255));
        EXPECT_EQ(p["Proveedor"], nombre);
        EXPECT_EQ(p["Lanz"], QString::number(lanz));
        EXPECT_EQ(dec(p["Cuenta_Salida"]), dec("250000"));
        EXPECT_EQ(p["Produto"], QString("PAGO GASTO Nº %1").arg(lanz));
        EXPECT_EQ(estado(lanz), "01") << "posted";
    }
}

}  // namespace
}  // namespace gastotest

namespace gastotest {
namespace {

// The payment takes the box and the cheque from their lists: a number typed or pasted over
// the free cheques is no cheque, a name that is no box is no box.
TEST_F(Textos, ThePaymentsBoxAndChequeAreOnesTheirListsOffer)
{
    testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Chequera, Cod_Cuenta, N_cheque) VALUES ('C_G', '1', '4', '101')");
    Lanz_Gasto* f = abrir();
    const qint64 lanz = guardar(f);
    cargar(f, lanz);
    f->Command2->click();
    elegirCaja(f, "BANCO ITAU");
    f->Combo100->setCurrentIndex(0);
    emit f->Combo100->activated(0);
    f->MaskEdBox100->setText("20/02/2024");
    for (const char* cheque : {"101", "1000", "100 "}) {
        f->Combo101->setText(QString::fromLatin1(cheque));
        Boxes::expect("SELECCIONE LOS CHEQUES");
        f->Command6->click();
        EXPECT_EQ(Boxes::pending(), 0) << cheque;
    }
    f->Combo1->setText("BANCO ITAU 2");
    Boxes::expect("POR FAVOR SELECCIONE CAJA");
    f->Command6->click();
    EXPECT_EQ(filas("Serie = 'C_G' AND Lanz = " + QString::number(lanz)), 0);
    EXPECT_EQ(estado(lanz), "10");
}

}  // namespace
}  // namespace gastotest
