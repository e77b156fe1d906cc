// Renders the three catalog registers offscreen to PNG files under the build folder
// (screenshots/), so a person can look at them.
#include "CatalogFixture.h"

#include "catalogs/Cat_Cental_Costo.h"
#include "catalogs/Cat_Productos.h"
#include "catalogs/Cat_Proveedores.h"

#include <QDir>
#include <QPixmap>

namespace {

// Draws the widget into a pixmap with grab, which needs no visible window, and writes it as PNG.
// Without MARVO_BUILD_DIR the pictures go below the current folder. An existing picture of the
// same name is replaced.
void guardar(QWidget* w, const QString& nombre)
{
    QString base = qEnvironmentVariable("MARVO_BUILD_DIR");
    if (base.isEmpty()) base = QDir::currentPath();
    const QString dir = base + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QPixmap pix = w->grab();
    // A failed ASSERT leaves only this function, so the test goes on with its remaining pictures.
    ASSERT_FALSE(pix.isNull());
    EXPECT_TRUE(pix.save(dir + QLatin1Char('/') + nombre, "PNG"));
}

class Capturas : public catalogtest::CatalogTest {};

TEST_F(Capturas, Registros)
{
    testsupport::exec("INSERT INTO Proveedores (Ci, Ruc, Ruc_Id, Proveedor, Proveedor_Fantasia, Ciudad) VALUES "
                      "('1234567', '80012345', '6', 'FERRETERIA CENTRAL', 'FERRECEN', 'ASUNCION')");
    testsupport::exec("INSERT INTO Central_Costo (Cod_Central_Costos, Descripcion) VALUES (10, 'OFICINA')");
    // The expense type carries both the code and the name of the cost centre inserted above, so
    // the two rows must agree.
    testsupport::exec("INSERT INTO Tipo_Gasto (Descripcion, Cod_Central_Costo, Central_Costo, Clasificacion_Contable, "
                      "Modulo_Custo) VALUES ('PAPELERIA', '10', 'OFICINA', 'ACTIVO', 'VARIABLE')");
    testsupport::exec("INSERT INTO produtos (Produto, Grupo, Subgrupo, Unidad, Precio_Compra) VALUES "
                      "('BISAGRA 35MM', 'PRODUTO P/ MONTAGE', 'HERRAJES', 'UN', 1500)");

    Cat_Proveedores* p = Cat_Proveedores::get();
    p->Show();
    // Fired by hand so that the list is filled before the picture is taken.
    p->Timer1->fireIfArmed();
    guardar(p, "Cat_Proveedores_lista.png");
    // Row 1 is the only supplier, and Command1 then opens it for editing, the state of the second
    // picture.
    p->MSHFlexGrid1->clickCell(1, 1);
    p->Command1->click();
    guardar(p, "Cat_Proveedores_registro.png");

    Cat_Cental_Costo* c = Cat_Cental_Costo::get();
    c->Show();
    c->Timer1->fireIfArmed();
    c->Combo1->setText("OFICINA");
    // The click handler is called directly after the text is set, and Timer2 is fired before the
    // picture is taken.
    c->Combo1_Click();
    c->Timer2->fireIfArmed();
    guardar(c, "Cat_Cental_Costo.png");

    Cat_Productos* r = Cat_Productos::get();
    r->Show();
    r->Timer1->fireIfArmed();
    guardar(r, "Cat_Productos_lista.png");
    r->MSHFlexGrid1->clickCell(1, 1);
    r->Command2->click();
    guardar(r, "Cat_Productos_registro.png");
}

}  // namespace
