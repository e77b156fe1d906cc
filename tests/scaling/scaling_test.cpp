// Every screen at a large display scaling: on a 1920 x 1080 screen at 150 % and at 200 %
// (QT_SCALE_FACTOR, which the application reads when it starts: each factor runs in a
// program of its own), the login, the main window, each screen of the menu, the other
// screens and the lookup dialogs open inside the screen, and every button they show can be
// brought into the visible area (a screen larger than the screen scrolls).
#include "support/OffscreenScreen.h"
#include "support/TestServer.h"
#include "support/session_fixtures.h"

#include "app/Menu_Principal.h"
#include "expenses/Lanz_Gasto_Viaticos.h"
#include "lookup/Buscar_Central_Costo.h"
#include "lookup/Buscar_Cliente.h"
#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Produto.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Buscar_Proyectos.h"
#include "lookup/Buscar_Tipo_Gasto.h"
#include "projects/Listado_Items_XML.h"
#include "runtime/CommonDialog.h"
#include "runtime/Form.h"
#include "runtime/Printer.h"
#include "session/Crear_Usuario.h"
#include "session/Login.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// The scaling this program runs at (MARVO_TEST_SCALE, set for the program of one factor);
// none in the program that starts them.
const QByteArray kScale = qgetenv("MARVO_TEST_SCALE");

// One 1920 x 1080 screen at 96 dpi, at the scaling asked; set before the application starts.
const bool kScreenSet = [] {
    testsupport::useOffscreenScreen("escala", 1920, 1080);
    if (!kScale.isEmpty()) qputenv("QT_SCALE_FACTOR", kScale);
    return true;
}();

// What of the shown screen `f` is out of reach: the window past the screen's work area, or a
// button shown that cannot be brought into the visible part of the window.
QString where(const QRect& r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QStringList outOfReach(rt::Form* f)
{
    QStringList out;
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect window = f->frameGeometry();
    if (!room.contains(window))
        out << QStringLiteral("%1: the window %2 is past the screen's %3").arg(f->objectName(), where(window), where(room));
    for (QAbstractButton* b : f->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(f) || b->objectName().isEmpty()) continue;
        // FILTRO of the human resources stands below the client area and does nothing.
        if (f->objectName() == QLatin1String("RRHH") && b->objectName() == QLatin1String("Command17")) continue;
        QScrollArea* area = nullptr;
        for (QWidget* w = b->parentWidget(); w && w != f; w = w->parentWidget())
            if ((area = qobject_cast<QScrollArea*>(w)) && area->window() == f) break;
        QRect visible = f->rect();
        if (area) {
            area->ensureWidgetVisible(b, 0, 0);
            visible &= QRect(area->viewport()->mapTo(f, QPoint(0, 0)), area->viewport()->size());
        }
        const QRect at(b->mapTo(f, QPoint(0, 0)), b->size());
        // A button larger than the visible part shows its middle.
        const bool reached = visible.contains(at) || (at.width() > visible.width() || at.height() > visible.height()
                                                          ? visible.contains(at.center())
                                                          : false);
        if (!reached)
            out << QStringLiteral("%1 %2 \"%3\" %4 is outside the visible %5")
                       .arg(f->objectName(), b->objectName(), b->text(), where(at), where(visible));
    }
    return out;
}

QStringList shownOutOfReach(const QList<rt::Form*>& except, QStringList* seen)
{
    QStringList out;
    for (rt::Form* f : rt::Form::loadedForms()) {
        if (!f->isVisible() || except.contains(f)) continue;
        *seen << f->objectName();
        out << outOfReach(f);
    }
    return out;
}

TEST(Escala, CadaPantallaAlcanzableEnUnaEscala)
{
    if (kScale.isEmpty()) GTEST_SKIP() << "run by Escala.CadaPantallaAlcanzable at each scaling";
    const double factor = kScale.toDouble();
    // The scaling holds: the screen's room is the display's pixels over the factor.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_NEAR(screen.width(), 1920 / factor, 1);
    ASSERT_NEAR(screen.height(), 1080 / factor, 1);

    testsupport::resetDatabase(true);
    fixtures::crearUsuario({.nombre = QStringLiteral("ADMIN"), .clave = QStringLiteral("SECRETO")});
    testsupport::resetProgram();
    testsupport::Boxes::answerAll(rt::vbNo);
    rt::Printer::useRecorder(true);
    rt::setOpenFileAnswer([](const QString&) { return QString(); });

    QStringList seen, faults;
    Login* l = Login::get();
    l->Show();
    faults << shownOutOfReach({}, &seen);
    fixtures::entrar(QStringLiteral("ADMIN"), QStringLiteral("SECRETO"));
    Menu_Principal* m = Menu_Principal::get();
    ASSERT_TRUE(m->isVisible());
    QApplication::processEvents();
    faults << outOfReach(m);
    const QList<rt::Form*> keep{l, m};
    auto open = [&](const std::function<void()>& how) {
        how();
        QApplication::processEvents();
        faults << shownOutOfReach(keep, &seen);
        rt::Form::unloadAll(keep);
    };
    for (QAction* a : fixtures::hojas())
        if (a->objectName() != QLatin1String("Menu_Salir")) open([a] { a->trigger(); });
    open([] { Crear_Usuario::get()->Show(); });
    open([] { Lanz_Gasto_Viaticos::get()->Show(); });
    open([] { Listado_Items_XML::get()->Show(); });
    open([] { Buscar_Proveedores::get()->Show(); });
    open([] { Buscar_Cliente::get()->Show(); });
    open([] { Buscar_Funcionario::get()->Show(); });
    open([] { Buscar_Produto::get()->Show(); });
    open([] { Buscar_Proyectos::get()->Show(); });
    open([] { Buscar_Tipo_Gasto::get()->Show(); });
    open([] { Buscar_Central_Costo::get()->Show(); });
    std::printf("screens seen at %s: %lld\n", kScale.constData(), static_cast<long long>(seen.size()));
    EXPECT_GE(seen.size(), 30) << seen.join(' ').toStdString();
    for (const QString& fault : faults) ADD_FAILURE() << fault.toStdString();
    rt::Printer::useRecorder(false);
    rt::setOpenFileAnswer({});
    testsupport::resetProgram();
}

TEST(Escala, CadaPantallaAlcanzable)
{
    if (!kScale.isEmpty()) GTEST_SKIP();
    for (const char* factor : {"1.5", "2"}) {
        SCOPED_TRACE(factor);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MARVO_TEST_SCALE"), QString::fromLatin1(factor));
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=Escala.CadaPantallaAlcanzableEnUnaEscala")});
        ASSERT_TRUE(child.waitForFinished(600000));
        const QString said = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("screens seen at %1").arg(QString::fromLatin1(factor))))
            << said.toStdString();
    }
}

}  // namespace
