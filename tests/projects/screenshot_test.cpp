// Renders the project screen offscreen to PNG files under the build folder
// (screenshots/): the list, a loaded project with an ambiente open, the presentation and
// approval frames, and the header of a new project, so a person can look at them.
#include "ProyectosFixture.h"

#include <QDir>
#include <QImage>
#include <QPixmap>

namespace {

void guardar(QWidget* w, const QString& nombre)
{
    QString base = qEnvironmentVariable("MARVO_BUILD_DIR");
    if (base.isEmpty()) base = QDir::currentPath();
    const QString dir = base + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QPixmap pix = w->grab();
    ASSERT_FALSE(pix.isNull());
    ASSERT_TRUE(pix.save(dir + QLatin1Char('/') + nombre, "PNG"));
    EXPECT_EQ(QImage(dir + QLatin1Char('/') + nombre).size(), pix.size());
}

TEST(Pantalla, ListaProyectoYNuevo)
{
    proy::limpiar("TODOS");
    proy::proyecto({.numero = 1});
    proy::proyecto({.numero = 2, .estado = "APROVADO", .nombre = "MARIA LOPEZ", .alias = "DORMITORIO"});
    proy::proyecto({.numero = 3, .estado = "AGUARDANDO", .alias = "BAÑO"});
    proy::version(1, 1, "A1", "COCINA", "15000000", "0", "1");
    proy::version(1, 2, "B1", "LIVING", "9500000", "1");
    proy::plan(1, 1, "30", 2, {{0, "30,000%", "4500000"}, {1, "35,000%", "5250000"}, {2, "35,000%", "5250000"}});
    testsupport::exec("INSERT INTO proyectos_reservas (Produto, Cantidad, Precio, Total, Cod_proyecto, Cod_Proveedor, "
                      "Cod_Ambiente, Proveedor, Comisiona) VALUES ('ESPEJO', 2, 450000, 900000, 1, '4', 1, "
                      "'VIDRIOS DEL SUR', '1')");
    Control_De_Proyectos* f = proy::abrir();
    guardar(f, "proyectos_lista.png");
    proy::cargar(f, 1);
    guardar(f, "proyectos_proyecto.png");
    f->MSHFlexGrid2->clickCell(1, 1);
    f->Timer3->fireIfArmed();
    guardar(f, "proyectos_ambiente.png");
    f->Command2->click();
    guardar(f, "proyectos_presentacion.png");
    f->Command21->click();
    f->Command5->click();
    proy::cargar(f, 3);
    f->Command2->click();
    guardar(f, "proyectos_aprobacion.png");
    f->Command3->click();
    f->Command5->click();
    f->Command1->click();
    guardar(f, "proyectos_nuevo.png");
    testsupport::resetProgram();
}

}  // namespace
