// The main window's items open the three catalog registers.
#include "CatalogFixture.h"

#include "catalogs/Cat_Cental_Costo.h"
#include "catalogs/Cat_Productos.h"
#include "catalogs/Cat_Proveedores.h"
#include "app/Menu_Principal.h"

#include <QAction>

using namespace catalogtest;

namespace {

// Adds nothing to the fixture and gives the tests their suite name.
class MenuCatalogos : public CatalogTest {};

TEST_F(MenuCatalogos, LosTresItemsAbrenSuPantalla)
{
    Menu_Principal* m = Menu_Principal::get();
    struct Caso {
        const char* item;
        // A function and not a pointer, because it is asked twice: before the click, when there
        // must be no screen, and after it. peek does not create the form, so the second answer
        // shows that the menu item did.
        std::function<rt::Form*()> pantalla;
        const char* titulo;
    };
    const Caso casos[] = {
        {"Menu_proveedores", [] { return Cat_Proveedores::peek(); }, "MARVO - PROVEEDORES"},
        {"Menu_Central_Costos", [] { return Cat_Cental_Costo::peek(); }, "MARVO - CENTRAL DE COSTOS"},
        {"Menu_Productos", [] { return Cat_Productos::peek(); }, "MARVO  -  CATASTRO DE PRODUCTOS"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        QAction* a = m->findChild<QAction*>(QString::fromLatin1(c.item));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(c.pantalla(), nullptr);
        a->trigger();
        rt::Form* f = c.pantalla();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible());
        // A register must leave the main window usable, so it is not shown as modal.
        EXPECT_FALSE(f->isModalShown());
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.titulo));
    }
}

}  // namespace
