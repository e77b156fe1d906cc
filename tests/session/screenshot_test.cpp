// Renders the login and the main window offscreen to PNG files under the build folder
// (screenshots/), so a person can look at them.
#include "support/session_fixtures.h"

#include "runtime/Controls.h"
#include "session/Login.h"
#include "app/Menu_Principal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

namespace {

QString carpeta()
{
    QString base = qEnvironmentVariable("MARVO_BUILD_DIR");
    if (base.isEmpty()) base = QDir::currentPath();
    const QString dir = base + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

void guardar(QWidget* w, const QString& nombre)
{
    const QPixmap pix = w->grab();
    ASSERT_FALSE(pix.isNull());
    const QString path = carpeta() + QLatin1Char('/') + nombre;
    ASSERT_TRUE(pix.save(path, "PNG")) << path.toStdString();
    const QImage back(path);
    EXPECT_EQ(back.size(), pix.size());
}

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        fixtures::limpiar();
    }
    void TearDown() override { testsupport::resetProgram(); }
};

TEST_F(Screenshot, LoginYMenuPrincipal)
{
    Login* l = Login::get();
    l->Show();
    l->Text1->setText(QStringLiteral("admin"));
    l->Text2->setText(QStringLiteral("secreto"));
    EXPECT_EQ(l->size(), QSize(rt::px(6180), rt::px(2475)));
    guardar(l, QStringLiteral("Login.png"));

    const int f = fixtures::crearFuncionario(QStringLiteral("MARIA GONZALEZ"), QStringLiteral("QUELMA"));
    fixtures::crearUsuario({.nombre = QStringLiteral("ADMIN"), .clave = QStringLiteral("SECRETO"),
                            .funcionario = QString::number(f)});
    fixtures::entrar(QStringLiteral("ADMIN"), QStringLiteral("SECRETO"));
    Menu_Principal* m = Menu_Principal::get();
    ASSERT_TRUE(m->isVisible());
    m->Label10->setCaption(QStringLiteral("3"));

    // As on a 1366 x 768 screen (the window maximised below the task bar).
    m->showNormal();
    m->resize(1366, 728);
    m->placeFrame13(rt::twips(1366));
    guardar(m, QStringLiteral("Menu_Principal.png"));

    // And one with a menu open, to see the items.
    QMenu* finanzas = m->Menu_Financiero->menu();
    finanzas->popup(m->mapToGlobal(QPoint(0, 0)));
    guardar(finanzas, QStringLiteral("Menu_Principal_FINANCIERO.png"));
    finanzas->hide();
}

}  // namespace
