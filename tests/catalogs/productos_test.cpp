// The product register: list and search, the record, NUEVO / MODIFICAR / OK, permission 89,
// group and sub-group, the supplier, and the markup arithmetic.
#include "CatalogFixture.h"

#include "catalogs/Cat_Productos.h"
#include "lookup/Buscar_Proveedores.h"
#include "runtime/Db.h"

#include <QTest>

using namespace catalogtest;
using testsupport::Boxes;

namespace {

// The screen has two states: the list, with Frame4 and the grid, and one record, with Frame3. The
// helpers walk this path: abrir loads the list, buscar narrows it, mostrar opens a record, and col
// reads back what a save wrote. The list is loaded by Timer1, which the tests fire by hand instead
// of waiting.
class Productos : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        // TORNILLOS exists in groups 10 and 20 with different codes, so a lookup by the name alone
        // could return the wrong row.
        testsupport::exec("INSERT INTO Sub_Grupo (Cod_Sub_Grupo, Sub_Grupo, Cod_Grupo, Grupo) VALUES "
                          "(1, 'HERRAJES', '10', 'PRODUTO P/ MONTAGE'), (2, 'TORNILLOS', '10', 'PRODUTO P/ MONTAGE'), "
                          "(3, 'TORNILLOS', '20', 'OTRO GRUPO')");
        testsupport::exec("INSERT INTO Proveedores (Cod_Proveedores, Proveedor) VALUES "
                          "(1, 'FERRETERIA CENTRAL'), (2, 'MADERAS DEL SUR')");
    }
    // The default prices have decimals on purpose, since the screen shows the cost without them
    // and a save must not lose them. The codes stay '10' and '1' whatever names are passed.
    static void producto(int cod, const QString& nombre, const QString& precio = "1500.50",
                         const QString& grupo = "PRODUTO P/ MONTAGE", const QString& sub = "HERRAJES")
    {
        testsupport::exec("INSERT INTO produtos (Cod_Produtos, Produto, Cod_Grupo, Grupo, Cod_Sub_Grupo, Subgrupo, Unidad, "
                          "Precio_Compra, Precio_Venta_Contado, Precio_Venta_Credito, Obs, Cod_Provedor, Provedor) "
                          "VALUES (?, ?, '10', ?, '1', ?, 'UN', ?, 2000, 2500.75, 'NOTA', '1', 'FERRETERIA CENTRAL')",
                          {cod, nombre, grupo, sub, precio});
    }
    // The EXPECT proves that showing the screen armed the timer. When it returns, the rows are in
    // the grid.
    static Cat_Productos* abrir()
    {
        Cat_Productos* f = Cat_Productos::get();
        f->Show();
        EXPECT_TRUE(f->Timer1->fireIfArmed());
        return f;
    }
    // Setting the text arms Timer1, and the search itself runs when the timer fires.
    static void buscar(Cat_Productos* f, const QString& texto)
    {
        f->Text16->setText(texto);
        EXPECT_TRUE(f->Timer1->fireIfArmed());
    }
    static QStringList codigos(Cat_Productos* f)
    {
        QStringList out;
        // Row 0 holds the titles. A list without products keeps one blank row, which would come
        // out as one empty code.
        for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r) out << f->MSHFlexGrid1->TextMatrix(r, 0);
        return out;
    }
    // Finds the row by its code and clicks it, which opens the record read-only. If the code is
    // not listed, the test is marked as failed and the form comes back still showing the list.
    static Cat_Productos* mostrar(int cod)
    {
        Cat_Productos* f = abrir();
        for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
            if (f->MSHFlexGrid1->TextMatrix(r, 0) == QString::number(cod)) {
                f->MSHFlexGrid1->clickCell(r, 1);
                return f;
            }
        ADD_FAILURE() << "product not listed";
        return f;
    }
    // The column is placed in the statement as text, so an SQL expression can be passed as well.
    // CAST makes a decimal come back as stored, such as "2000.00".
    static QString col(int cod, const char* c)
    {
        return valor(QString("SELECT CAST(%1 AS CHAR) FROM produtos WHERE Cod_Produtos = ?").arg(c), {cod});
    }
};

TEST_F(Productos, ListaDeLosCienMasAltos)
{
    QStringList filas;
    for (int i = 1; i <= 120; ++i) filas << QString("(%1, 'PRODUCTO %1', 'G', 'S', 'UN', %2)").arg(i).arg(i * 1000);
    testsupport::exec("INSERT INTO produtos (Cod_Produtos, Produto, Grupo, Subgrupo, Unidad, Precio_Compra) VALUES " +
                      filas.join(","));
    Cat_Productos* f = abrir();
    EXPECT_EQ(f->windowTitle(), "MARVO  -  CATASTRO DE PRODUCTOS");
    rt::FlexGrid* g = f->MSHFlexGrid1;
    // The title row and 100 products. Codes run from 120 downwards, so row 100 holds 120 - 99 =
    // 21.
    ASSERT_EQ(g->Rows(), 101);
    EXPECT_EQ(g->TextMatrix(1, 0), "120");
    EXPECT_EQ(g->TextMatrix(100, 0), "21");
    EXPECT_EQ(g->TextMatrix(1, 3), "120.000");  // P. COMPRA "#,##0"
    EXPECT_EQ(g->TextMatrix(1, 4), "0.00");     // the sale prices as stored
    const char* titulos[6] = {"COD", "DESCRIPCION", "UNIDAD", "P. COMPRA", "P. VENTA CON", "P. VENTA CRE"};
    const int anchos[6] = {1000, 6000, 1000, 1200, 1200, 1200};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(g->TextMatrix(0, c), titulos[c]);
        EXPECT_EQ(g->ColWidth(c), anchos[c]);
    }
    EXPECT_EQ(g->cellBackColor(0, 0), 0x80FF80u);
}

TEST_F(Productos, Busqueda)
{
    producto(5, "CINTA AZUL");
    producto(12, "PINTURA 5 LITROS");
    producto(15, "LIJA", "10", "PRODUTO P/ VENTA", "ABRASIVOS 50%");
    producto(51, "CLAVO");
    Cat_Productos* f = abrir();
    buscar(f, "5");  // the code 5, and every text with a 5, highest code first
    // 51 stays out, because a code has to be equal to the search and not just contain it. 12 is
    // found by "5 LITROS" and 15 by "50%" in its sub-group. The costs are not searched, or the
    // 1500.50 of product 51 would match.
    EXPECT_EQ(codigos(f), QStringList({"15", "12", "5"}));
    buscar(f, "51");
    EXPECT_EQ(codigos(f), QStringList({"51"}));
    buscar(f, "50%");  // the wildcard is a character
    EXPECT_EQ(codigos(f), QStringList({"15"}));
    buscar(f, "NADA");
    // With nothing found the grid keeps its titles, its widths and one blank row.
    EXPECT_EQ(f->MSHFlexGrid1->Rows(), 2);
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 0), "");
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(0, 1), "DESCRIPCION");
    EXPECT_EQ(f->MSHFlexGrid1->ColWidth(1), 6000);
    f->Text16->setText("");
    // Typed letters become capitals while they go in, and the cursor must stay at the end or the
    // next letter would land in the wrong place.
    QTest::keyClicks(f->Text16, "cinta");
    EXPECT_EQ(f->Text16->Text(), "CINTA");
    EXPECT_EQ(f->Text16->cursorPosition(), 5);
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_EQ(codigos(f), QStringList({"5"}));
    buscar(f, "");
    EXPECT_EQ(codigos(f), QStringList({"51", "15", "12", "5"}));
}

TEST_F(Productos, MostrarYVolver)
{
    producto(7, "CINTA 3M");
    Cat_Productos* f = mostrar(7);
    EXPECT_EQ(f->Label41->Caption(), "7");
    EXPECT_EQ(f->Text2->Text(), "CINTA 3M");
    EXPECT_EQ(f->Text10->Text(), "10");
    EXPECT_EQ(f->Text1->Text(), "PRODUTO P/ MONTAGE");
    EXPECT_EQ(f->Text3->Text(), "1");
    EXPECT_EQ(f->Combo1->Text(), "HERRAJES");
    EXPECT_EQ(f->Text4->Text(), "UN");
    // The stored 1500.50 is shown without decimals, rounded up to 1.501. The save has to tell this
    // shown text from a changed price.
    EXPECT_EQ(f->Text6->Text(), "1.501");
    EXPECT_EQ(f->Text15->Text(), "NOTA");
    EXPECT_EQ(f->Text23->Text(), "1");
    EXPECT_EQ(f->Text22->Text(), "FERRETERIA CENTRAL");
    // The markup and the sale price are a calculator on the screen. They stay empty although the
    // record has a stored sale price of 2000.
    EXPECT_EQ(f->Text5->Text(), "");
    EXPECT_EQ(f->Text7->Text(), "");
    // A record opens closed to changes, and Command2 opens its fields.
    EXPECT_FALSE(f->Frame1->isEnabled());
    EXPECT_TRUE(f->Frame5->Visible());
    EXPECT_TRUE(f->Command2->isEnabled());
    EXPECT_FALSE(f->Command6->isEnabled());  // AUTORIZAR and HISTORICO stay disabled
    EXPECT_FALSE(f->Command3->isEnabled());
    EXPECT_FALSE(f->MSHFlexGrid1->Visible());
    f->Command1->click();  // VOLVER
    EXPECT_TRUE(f->MSHFlexGrid1->Visible());
    EXPECT_TRUE(f->Frame4->Visible());
    EXPECT_FALSE(f->Frame3->Visible());
    EXPECT_FALSE(f->Timer1->fireIfArmed()) << "VOLVER does not reload";
}

TEST_F(Productos, ElegirUnProductoQueYaNoExiste)
{
    producto(7, "CINTA 3M");
    producto(8, "OTRO");
    Cat_Productos* f = abrir();
    // The row is deleted behind the screen's back, so the grid still offers it as row 1, the
    // highest code.
    testsupport::exec("DELETE FROM produtos WHERE Cod_Produtos = 8");
    Boxes::expect("ESTE PRODUCTO YA NO EXISTE");
    f->MSHFlexGrid1->clickCell(1, 1);
    EXPECT_FALSE(f->Frame3->Visible());
    // The failed pick arms the timer, so the list is read again and the missing product disappears
    // from it.
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_EQ(codigos(f), QStringList({"7"}));
    // The empty row of an empty list picks nothing.
    buscar(f, "NADA");
    f->MSHFlexGrid1->clickCell(1, 1);
    EXPECT_FALSE(f->Frame3->Visible());
}

TEST_F(Productos, GuardarConservaLosPreciosDeVenta)
{
    producto(7, "CINTA 3M");
    Cat_Productos* f = mostrar(7);
    f->Command2->click();
    EXPECT_EQ(f->Command21->Caption(), "ATUALIZAR");
    EXPECT_TRUE(f->Text6->isEnabled());
    f->Text2->setText("CINTA 3M AZUL");
    f->Text5->setText("10");
    // The sale price typed here must not reach the table, which keeps 2000.00.
    f->Text7->setText("9999");
    f->Command21->click();
    EXPECT_EQ(col(7, "Produto"), "CINTA 3M AZUL");
    EXPECT_EQ(col(7, "Precio_Venta_Contado"), "2000.00");
    EXPECT_EQ(col(7, "Precio_Venta_Credito"), "2500.75");
    // The shown price was not changed: the stored decimals stay.
    EXPECT_EQ(col(7, "Precio_Compra"), "1500.50");
    // The minimum stock was never filled in, and the save stores it as zero.
    EXPECT_EQ(col(7, "Stock_Minimo"), "0.00");
    EXPECT_TRUE(f->Frame4->Visible());
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 1), "CINTA 3M AZUL");
}

TEST_F(Productos, PrecioConYSinPermiso89)
{
    producto(7, "CINTA 3M");
    struct Caso {
        const char* alcance;
        int permiso;
        bool campoHabilitado;
        const char* guardado;
    };
    const Caso casos[] = {
        {"TODOS", 0, true, "2000.00"},
        {"QUELMA", 89, true, "2000.00"},
        {"QUELMA", 0, false, "1500.50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.alcance + std::string(" ") + std::to_string(c.permiso));
        // The case before has stored 2000.00, so the price is put back. Otherwise the third case
        // could not tell a kept price from a written one.
        testsupport::exec("UPDATE produtos SET Precio_Compra = 1500.50 WHERE Cod_Produtos = 7");
        // A permission 89 left from the second case would open the price field in the third.
        testsupport::exec("DELETE FROM Usuario_Permisos");
        sesion(3, "VENDEDOR", c.alcance);
        if (c.permiso) permiso(3, c.permiso);
        Cat_Productos* f = mostrar(7);
        f->Command2->click();
        EXPECT_EQ(f->Text6->isEnabled(), c.campoHabilitado);
        EXPECT_EQ(f->Text5->isEnabled(), c.campoHabilitado);
        EXPECT_EQ(f->Text8->isEnabled(), c.campoHabilitado);
        EXPECT_TRUE(f->Text2->isEnabled());
        // setText also works on a disabled field, so this shows that the save decides by the
        // permission and not by what the field holds. The dot separates thousands: 2.000 is stored
        // as 2000.00.
        f->Text6->setText("2.000");  // typed, or forced into a disabled field
        f->Text15->setText("CAMBIADO");
        f->Command21->click();
        EXPECT_EQ(col(7, "Precio_Compra"), c.guardado);
        // A missing permission blocks the price alone, and the rest of the record is saved.
        EXPECT_EQ(col(7, "Obs"), "CAMBIADO");
        // Ends the screen and the session, so the next case opens the form under its own user.
        testsupport::resetProgram();
    }
}

TEST_F(Productos, PermisoRetiradoAntesDeGuardar)
{
    // The right is taken away after the field opened: the save leaves the price out, also
    // when its first run fails as a deadlock and the run again writes the same columns.
    for (bool interbloqueo : {false, true}) {
        SCOPED_TRACE(interbloqueo ? "run again after a deadlock" : "one run");
        testsupport::exec("DELETE FROM produtos");
        producto(7, "CINTA 3M");
        sesion(3, "VENDEDOR", "QUELMA");
        permiso(3, 89);
        Cat_Productos* f = mostrar(7);
        f->Command2->click();
        ASSERT_TRUE(f->Text6->isEnabled());
        f->Text2->setText("CINTA 3M ROJA");
        f->Text6->setText("3.000");
        f->Text15->setText("CAMBIADO");
        // The field was enabled while the permission was there, so its state no longer tells what
        // the user may do. The save has to ask again.
        testsupport::exec("DELETE FROM Usuario_Permisos");
        // Set just before the save, so that the UPDATE made by the save is the one that fails.
        if (interbloqueo) testsupport::deadlockOnce("produtos", "UPDATE");
        // The counter runs on for the whole program, so the difference is compared: 1 with the
        // deadlock and 0 without it.
        const int antes = rt::db::retries();
        f->Command21->click();
        testsupport::clearDeadlocks();
        EXPECT_EQ(rt::db::retries() - antes, interbloqueo ? 1 : 0);
        // One joined text checks the columns together: the name and the note are new, while the
        // price, the group and the supplier are as stored.
        EXPECT_EQ(col(7, "CONCAT_WS('|', Produto, Cod_Grupo, Grupo, Precio_Compra, Obs, Cod_Provedor, Provedor)"),
                  "CINTA 3M ROJA|10|PRODUTO P/ MONTAGE|1500.50|CAMBIADO|1|FERRETERIA CENTRAL");
        testsupport::resetProgram();
    }
}

TEST_F(Productos, NuevoProducto)
{
    producto(7, "CINTA 3M");
    Cat_Productos* f = abrir();
    f->Command8->click();
    EXPECT_EQ(f->Label41->Caption(), "NUEVO");
    EXPECT_EQ(f->Command21->Caption(), "OK");
    EXPECT_TRUE(f->Frame1->isEnabled());
    EXPECT_TRUE(f->Text7->isEnabled());
    // Nothing chosen: the group is asked first; the minimum stock becomes "0" anyway.
    Boxes::expect("POR FAVOR, INFORME EL GRUPO");
    f->Command21->click();
    EXPECT_EQ(f->Text9->Text(), "0");
    f->Text1->setText("PRODUTO P/ MONTAGE");
    // setText does not stand for a choice from the drop-down, so the handler is called directly.
    // It fills in the group's code and loads its sub-groups, two for group 10.
    f->Text1_Click();
    EXPECT_EQ(f->Text10->Text(), "10");
    EXPECT_EQ(f->Combo1->ListCount(), 2);
    Boxes::expect("POR FAVOR, INFORME EL SUB-GRUPO");
    f->Command21->click();
    f->Combo1->setText("TORNILLOS");
    f->Combo1_Click();
    EXPECT_EQ(f->Text3->Text(), "2");  // the row of the group shown, not of the other group
    QTest::keyClicks(f->Text2, "tornillo 3/8");
    // The comma is the decimal mark, so 1500,6 is stored as 1500.60.
    f->Text6->setText("1500,6");
    f->Text4->setText("PCS");
    // Just the code is set, without Enter, so the supplier's name is still missing when the save
    // starts.
    f->Text23->setText("2");
    f->Command21->click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM produtos").toInt(), 2);
    // The new product gets the highest code, which is also why it comes first in the reloaded
    // list.
    const int cod = testsupport::scalar("SELECT MAX(Cod_Produtos) FROM produtos").toInt();
    EXPECT_EQ(col(cod, "Produto"), "TORNILLO 3/8");
    EXPECT_EQ(col(cod, "Cod_Grupo"), "10");
    EXPECT_EQ(col(cod, "Cod_Sub_Grupo"), "2");
    EXPECT_EQ(col(cod, "Subgrupo"), "TORNILLOS");
    EXPECT_EQ(col(cod, "Unidad"), "PCS");
    EXPECT_EQ(col(cod, "Precio_Compra"), "1500.60");
    EXPECT_EQ(col(cod, "Cod_Provedor"), "2");
    EXPECT_EQ(col(cod, "Provedor"), "MADERAS DEL SUR");  // looked up at save
    EXPECT_EQ(col(cod, "Precio_Venta_Contado"), "0.00");
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 0), QString::number(cod));
    // After the save the form has let go of the product, and its caption is back to NUEVO.
    EXPECT_EQ(f->Label41->Caption(), "NUEVO");
}

TEST_F(Productos, GrupoSinSubgruposYCambioDeGrupo)
{
    producto(7, "CINTA 3M");
    Cat_Productos* f = mostrar(7);
    f->Command2->click();
    // Another group: the old sub-group key and name go.
    f->Text1->setText("PRODUTO P/ VENTA");
    f->Text1_Click();
    EXPECT_EQ(f->Combo1->ListCount(), 0);
    EXPECT_EQ(f->Text10->Text(), "");
    EXPECT_EQ(f->Text3->Text(), "");
    EXPECT_EQ(f->Combo1->Text(), "");
    Boxes::expect("POR FAVOR, INFORME EL GRUPO");
    f->Command21->click();
    // The refused save has written nothing.
    EXPECT_EQ(col(7, "Grupo"), "PRODUTO P/ MONTAGE");
    // Back to the first group: choose again; entering the sub-group keeps the name shown.
    f->Text1->setText("PRODUTO P/ MONTAGE");
    f->Text1_Click();
    f->Combo1->setText("HERRAJES");
    f->Combo1_Click();
    // Entering the field loads the list again, which must not clear the sub-group already chosen.
    f->Combo1_GotFocus();
    EXPECT_EQ(f->Combo1->Text(), "HERRAJES");
    EXPECT_EQ(f->Combo1->ListCount(), 2);
    f->Command21->click();
    EXPECT_EQ(col(7, "Subgrupo"), "HERRAJES");
    EXPECT_EQ(col(7, "Cod_Sub_Grupo"), "1");
}

TEST_F(Productos, ProveedorElegidoYOkSinEnter)
{
    producto(7, "CINTA 3M");
    Cat_Productos* f = mostrar(7);
    f->Command2->click();
    // The dialog's pick writes the code and its name at once.
    Buscar_Proveedores* d = Buscar_Proveedores::get();
    // The caption tells the dialog which form receives the pick. It is normally set by the form
    // that opens the dialog, so the test sets it by hand.
    d->Label2->setCaption("Cat_Productos");
    d->Text2->setText("SUR");
    d->Timer2->fireIfArmed();
    d->MSHFlexGrid1->clickCell(1, 1);
    EXPECT_EQ(f->Text23->Text(), "2");
    EXPECT_EQ(f->Text22->Text(), "MADERAS DEL SUR");
    // Saved without Enter in the code field: the pick alone must leave the code and the name in
    // agreement.
    f->Command21->click();
    EXPECT_EQ(col(7, "Cod_Provedor"), "2");
    EXPECT_EQ(col(7, "Provedor"), "MADERAS DEL SUR");
}

TEST_F(Productos, CodigoDeProveedor)
{
    producto(7, "CINTA 3M");
    Cat_Productos* f = mostrar(7);
    f->Command2->click();
    f->Text23->setText("");
    // Of the keys typed, 2, 1 and 1 are digits, which gives 211, a code that no supplier has.
    QTest::keyClicks(f->Text23, "2' OR 1=1");  // only the digits go in
    EXPECT_EQ(f->Text23->Text(), "211");
    Boxes::expect("PROVEEDOR NO ENCONTRADO");
    f->Command21->click();
    EXPECT_EQ(col(7, "Cod_Provedor"), "1");
    // After the refusal the record stays open, so the code can be corrected without typing the
    // rest again.
    EXPECT_TRUE(f->Frame3->Visible());
    f->Text23->setText("2");
    // Enter looks the code up and writes the name. The name and the two group codes are read-only,
    // since they come from lookups.
    enter(f->Text23);
    EXPECT_EQ(f->Text22->Text(), "MADERAS DEL SUR");
    EXPECT_TRUE(f->Text22->isReadOnly());
    EXPECT_TRUE(f->Text3->isReadOnly());
    EXPECT_TRUE(f->Text10->isReadOnly());
}

TEST_F(Productos, CambioDeUnProductoQueYaNoExiste)
{
    producto(7, "CINTA 3M");
    Cat_Productos* f = mostrar(7);
    f->Command2->click();
    testsupport::exec("DELETE FROM produtos");
    Boxes::expect("ESTE PRODUCTO YA NO EXISTE");
    f->Command21->click();
    // An UPDATE that finds no row must not turn into a new product. The screen goes back to the
    // list with the timer armed, so the list is read again.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM produtos").toInt(), 0);
    EXPECT_TRUE(f->Frame4->Visible());
    EXPECT_TRUE(f->Timer1->fireIfArmed());
}

// ---- markup

struct Markup {
    const char* name;
    const char* costo;    // PRECIO COMPRA before the Enter
    const char* campo;    // field Enter is pressed in
    const char* valor;    // its text
    const char* destino;  // field that receives the result
    const char* esperado; // its text afterwards ("" when nothing is computed)
    const char* mensaje;  // expected box, or nullptr
    const char* foco;     // where the focus goes
};

// Runs one test body over a table of cases. Each sets a cost, presses Enter in one field, and
// tells which field gets the result, which box comes up and where the focus goes.
class Margen : public Productos, public ::testing::WithParamInterface<Markup> {};

TEST_P(Margen, Enter)
{
    const Markup& m = GetParam();
    Cat_Productos* f = abrir();
    f->Command8->click();
    // Events still waiting from Command8 run now, so they cannot move the focus after the test has
    // set it.
    QCoreApplication::processEvents();
    auto campo = [f](const char* n) { return f->findChild<QLineEdit*>(QString::fromLatin1(n)); };
    // The cost goes in first because the other fields are calculated from it.
    campo("Text6")->setText(QString::fromUtf8(m.costo));
    QLineEdit* w = campo(m.campo);
    ASSERT_NE(w, nullptr);
    // For the cost field itself the costo column is the text under test, and valor is not used.
    if (std::string(m.campo) != "Text6") w->setText(QString::fromUtf8(m.valor));
    w->setFocus();
    // Without an announced message, the case expects no box.
    if (m.mensaje) Boxes::expect(QString::fromUtf8(m.mensaje));
    enter(w);
    EXPECT_EQ(campo(m.destino)->text(), QString::fromUtf8(m.esperado));
    // The cost is left out here because Enter rewrites it: 1000 becomes 1.000.
    if (std::string(m.campo) != "Text6") {
        EXPECT_EQ(w->text(), QString::fromUtf8(m.valor)) << "the typed field keeps its text";
    }
    if (m.foco) {
        EXPECT_EQ(QApplication::focusWidget(), f->findChild<QWidget*>(QString::fromLatin1(m.foco)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Productos, Margen,
    ::testing::Values(
        Markup{"Costo1000", "1000", "Text6", "", "Text6", "1.000", nullptr, "Text4"},
        Markup{"CostoConDecimales", "1500,6", "Text6", "", "Text6", "1.501", nullptr, "Text4"},
        Markup{"CostoVacio", "", "Text6", "", "Text6", "", "POR FAVOR INFORME VALOR DEL PRODUCTO", "Text6"},
        Markup{"CostoDosComas", "1,5,0", "Text6", "", "Text6", "1,5,0", "POR FAVOR INFORME VALOR DEL PRODUCTO", "Text6"},
        Markup{"Contado30", "1.000", "Text5", "30", "Text7", "1.300,00", nullptr, "Text7"},
        Markup{"Credito12y5", "1000", "Text11", "12,5", "Text8", "1.125,00", nullptr, "Text8"},
        Markup{"VentaCredito1500", "1.000", "Text8", "1500", "Text11", "50,00", nullptr, "Text4"},
        Markup{"VentaContadoBajoCosto", "1.000", "Text7", "800", "Text5", "-20,00", nullptr, "Text11"},
        Markup{"PorcentajeSinCosto", "", "Text5", "30", "Text7", "", "POR FAVOR INFORME VALOR DEL PRODUCTO", "Text6"},
        Markup{"VentaConCostoCero", "0", "Text7", "1500", "Text5", "", "POR FAVOR INFORME VALOR DEL PRODUCTO", "Text6"},
        Markup{"VentaConCostoDosComas", "1,0,0", "Text8", "1500", "Text11", "", "POR FAVOR INFORME VALOR DEL PRODUCTO",
               "Text6"},
        Markup{"PorcentajeDosComas", "1000", "Text5", "1,2,3", "Text7", "", "VALOR INCORRECTO", "Text5"},
        // Beyond the amount bound: the cost, the percentage, the price it gives, the percentage of a tiny cost.
        Markup{"CostoFueraDeRango", "10.000.000.000", "Text6", "", "Text6", "10.000.000.000",
               "POR FAVOR INFORME VALOR DEL PRODUCTO", "Text6"},
        Markup{"PorcentajeFueraDeRango", "1.000", "Text5", "10.000.000.000", "Text7", "", "VALOR INCORRECTO", "Text5"},
        Markup{"VentaFueraDeRango", "1.000.000.000", "Text5", "9.000", "Text7", "", "VALOR INCORRECTO", "Text5"},
        Markup{"PorcentajeDeUnCostoMinimo", "0,0001", "Text7", "9.999.999.999", "Text5", "", "VALOR INCORRECTO",
               "Text7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Productos, TeclasDeLosPrecios)
{
    Cat_Productos* f = abrir();
    f->Command8->click();
    // The letter, the dot and the minus are dropped while digits and commas go in, even a second
    // comma. Such a number is refused later, on Enter, as the case CostoDosComas shows.
    QTest::keyClicks(f->Text6, "1a.5-0,,7");
    EXPECT_EQ(f->Text6->Text(), "150,,7");
    QTest::keyClicks(f->Text5, "x3,5");
    EXPECT_EQ(f->Text5->Text(), "3,5");
    // The drop-downs take no typing; Delete does nothing in them.
    f->Text4->setText("UN");
    QTest::keyClicks(f->Text4, "x");
    EXPECT_EQ(f->Text4->Text(), "UN");
    f->Text4->lineEdit()->setCursorPosition(0);
    QTest::keyClick(f->Text4, Qt::Key_Delete);
    EXPECT_EQ(f->Text4->Text(), "UN");
}

// NUEVO with a group, a sub-group, a name and the typed cost.
Cat_Productos* nuevaBisagra(const QString& costo)
{
    // Leaves the form filled in but not saved, so the caller decides what happens between the cost
    // and the save. The group is chosen before the sub-group, because its handler loads the list
    // that the sub-group comes from.
    Cat_Productos* f = Cat_Productos::get();
    f->Show();
    f->Timer1->fireIfArmed();
    f->Command8->click();
    f->Text1->setText("PRODUTO P/ MONTAGE");
    f->Text1_Click();
    f->Combo1->setText("HERRAJES");
    f->Combo1_Click();
    f->Text2->setText("BISAGRA");
    f->Text6->setText(costo);
    return f;
}

TEST_F(Productos, GuardarDespuesDeCalcularSoloGuardaElCosto)
{
    Cat_Productos* f = nuevaBisagra("1000");
    f->Text5->setText("30");
    f->Text5->setFocus();
    enter(f->Text5);
    // Makes sure that a price was really calculated, or its absence from the table below would
    // prove nothing.
    ASSERT_EQ(f->Text7->Text(), "1.300,00");
    f->Command21->click();
    const int cod = testsupport::scalar("SELECT MAX(Cod_Produtos) FROM produtos").toInt();
    EXPECT_EQ(col(cod, "Precio_Compra"), "1000.00");
    EXPECT_EQ(col(cod, "Precio_Venta_Contado"), "0.00");
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    f->MSHFlexGrid1->clickCell(1, 1);
    // Opened again, the record shows its cost, while the markup and the calculated price are gone.
    EXPECT_EQ(f->Text6->Text(), "1.000");
    EXPECT_EQ(f->Text5->Text(), "");
    EXPECT_EQ(f->Text7->Text(), "");
}

TEST_F(Productos, UnCostoFueraDeRangoNoSeGuarda)
{
    Cat_Productos* f = nuevaBisagra("10.000.000.000");
    Boxes::expect(Cat_Productos::mensajeValorProducto());
    f->Command21->click();
    EXPECT_EQ(Boxes::pending(), 0);
    // The new product is refused as a whole, and no row is stored with a missing or shortened
    // cost.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM produtos").toInt(), 0);
}

}  // namespace
