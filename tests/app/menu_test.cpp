// The main window: the menu tree, what a user without "TODOS" can reach, the blink of
// the new-messages button, the update button, and the ways the program ends.
#include "support/session_fixtures.h"

#include "runtime/Form.h"
#include "session/Actualizador.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "app/Menu_Principal.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>
#include <QTest>
#include <tuple>

using testsupport::Boxes;
using testsupport::ProgramEvents;

namespace {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        fixtures::restoreSettings();
        fixtures::limpiar();
    }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "a scripted message box was not shown";
        fixtures::restoreSettings();
        testsupport::resetProgram();
    }
};

struct Entrada {
    int nivel;
    QString nombre;
    QString titulo;
    bool operator==(const Entrada&) const = default;
};

void PrintTo(const Entrada& e, std::ostream* os)
{
    *os << e.nivel << " " << e.nombre.toStdString() << " \"" << e.titulo.toStdString() << "\"";
}

void arbol(const QList<QAction*>& actions, int nivel, std::vector<Entrada>& out)
{
    for (QAction* a : actions) {
        out.push_back({nivel, a->objectName(), a->text()});
        if (a->menu()) arbol(a->menu()->actions(), nivel + 1, out);
    }
}

TEST_F(MenuTest, ArbolCompletoConTitulosYLugares)
{
    const std::vector<Entrada> expected = {
        {1, "Menu_Cadastro_titulo", "CADASTRO"},
        {2, "Menu_Clientes", "CLIENTES"},
        {2, "Menu_proveedores", "PROVEEDORES"},
        {2, "Menu_Productos", "PRODUCTOS"},
        {1, "Menu_Proyectos_Titulos", "PROYECTOS"},
        {2, "Menu_Control_Proyectos", "CONTROL DE PROYECTOS"},
        {1, "Menu_Financiero", "FINANCIERO"},
        {2, "Menu_Cobrar_Cuentas", "COBRAR CUENTAS"},
        {2, "menu_pagar_cuentas", "PAGAR CUENTAS"},
        {2, "Menu_Flujo_Cajas", "CAJA"},
        {2, "Menu_Reportes_Financiero", "REPORTES"},
        {3, "Menu_reportes_Cuentas_a_Cobrar", "CUENTAS A COBRAR"},
        {1, "Menu_gastos_Titulo", "GASTOS"},
        {2, "Menu_Orden_Compra", "ORDENS DE COMPRA"},
        {2, "menu_control_viaticos", "CONTROL VIATICOS"},
        {2, "menu_vale_Combustible", "VALE COMBUSTIBLE"},
        {2, "Menu_Lanz_Gastos", "LANZ. DE GASTOS"},
        {2, "Menu_Central_Costos", "CENTRAL DE COSTOS"},
        {1, "Menu_Crm", "CRM"},
        {2, "Menu_Crm_Servicios", "CONTROL DE SERVICIOS"},
        {2, "Menu_Crm_Conferencia", "CONFERENCIA"},
        {1, "menu_rrhh", "RRHH"},
        {2, "menu_control_comisiones", "CONTROL DE COMISIONES"},
        {2, "menu_Funcionarios", "CONTROL FUNCIONARIOS"},
        {1, "menu_informes", "INFORMES"},
        {2, "menu_resumen_general_fobrix", "RESUMEN GENERAL FOBRIX"},
        {2, "menu_resumen_general", "RESUMEN GENERAL"},
        {2, "Informe_Proyectos_Costo", "RESUMEN POR PROYECTO"},
        {2, "menu_informes_reportes", "REPORTES"},
        {3, "menu_reporte_Gastos", "REPORTE DE GASTOS"},
        {3, "menu_reporte_Gastos_Fobrix", "REPORTE DE GASTOS CON FOBRIX"},
        {1, "Menu_Administrador", "ADMINISTRADOR"},
        {2, "Menu_Control_Usuarios", "USUARIOS"},
        {2, "menu_corrigir_sistema", "CORRIGE SISTEMA"},
        {1, "Menu_Salir", "SALIR"},
    };
    Menu_Principal* m = Menu_Principal::get();
    std::vector<Entrada> actual;
    arbol(m->MenuBar->actions(), 1, actual);
    EXPECT_EQ(actual, expected);

    // Every item is found by its name and is visible when the window loads.
    for (const Entrada& e : expected) {
        QAction* a = m->findChild<QAction*>(e.nombre);
        ASSERT_NE(a, nullptr) << e.nombre.toStdString();
        EXPECT_TRUE(a->isVisible()) << e.nombre.toStdString();
    }
    EXPECT_EQ(m->windowTitle(), QStringLiteral("MARVO - MENU"));
    EXPECT_EQ(m->objectName(), QStringLiteral("Menu_Principal"));
}

// What a user whose scope is not "TODOS" reaches, for three sets of codes.
struct Visibles {
    const char* nombre;
    QStringList codigos;
    QStringList alcanza;  // besides CADASTRO (with its items) and SALIR
};

class MenuVisibles : public MenuTest, public ::testing::WithParamInterface<Visibles> {};

TEST_P(MenuVisibles, LoQueVeUnUsuarioDeSucursal)
{
    const Visibles& v = GetParam();
    const int cod = fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("SECRETO"),
                                            .sucursal = QStringLiteral("QUELMA")});
    for (const QString& c : v.codigos) fixtures::darPermisos(cod, {c});
    fixtures::entrar(QStringLiteral("ANA"), QStringLiteral("SECRETO"));
    ASSERT_TRUE(Menu_Principal::get()->isVisible());

    QSet<QString> expected = {QStringLiteral("Menu_Cadastro_titulo"), QStringLiteral("Menu_Clientes"),
                              QStringLiteral("Menu_proveedores"), QStringLiteral("Menu_Productos"),
                              QStringLiteral("Menu_Salir")};
    for (const QString& s : v.alcanza) expected.insert(s);
    EXPECT_EQ(fixtures::alcanzables(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Codigos, MenuVisibles,
    ::testing::Values(
        // Every menu code: PROYECTOS; FINANCIERO with COBRAR, PAGAR, CAJA and always REPORTES
        // with CUENTAS A COBRAR; GASTOS with ORDENS, VIATICOS, VALE and always LANZ. DE GASTOS;
        // RRHH with only CONTROL FUNCIONARIOS. CRM, INFORMES, ADMINISTRADOR, CENTRAL DE COSTOS
        // and CONTROL DE COMISIONES stay hidden.
        Visibles{"TodosLosCodigosDelMenu",
                 {"1", "11", "16", "19", "21", "22", "26", "27", "28", "29", "30", "31"},
                 {"Menu_Proyectos_Titulos", "Menu_Control_Proyectos", "Menu_Financiero", "Menu_Cobrar_Cuentas",
                  "menu_pagar_cuentas", "Menu_Flujo_Cajas", "Menu_Reportes_Financiero", "Menu_reportes_Cuentas_a_Cobrar",
                  "Menu_gastos_Titulo", "Menu_Orden_Compra", "menu_control_viaticos", "menu_vale_Combustible",
                  "Menu_Lanz_Gastos", "menu_rrhh", "menu_Funcionarios"}},
        // Items under a hidden menu cannot be reached: CAJA (16) without FINANCIERO (26),
        // and code 21 changes nothing reachable.
        Visibles{"GastosRrhhYCajaSinFinanciero",
                 {"1", "11", "16", "21", "31"},
                 {"Menu_gastos_Titulo", "menu_control_viaticos", "Menu_Lanz_Gastos", "menu_rrhh", "menu_Funcionarios"}},
        // Codes of screens and codes never asked by the menu show nothing.
        Visibles{"CodigosQueNoSonDelMenu", {"12", "107", "181", "311"}, {}}),
    [](const ::testing::TestParamInfo<Visibles>& i) { return std::string(i.param.nombre); });

TEST_F(MenuTest, ElBotonDeMensajesParpadeaMientrasHayNoLeidos)
{
    Menu_Principal* m = Menu_Principal::get();
    EXPECT_EQ(m->Timer10->Interval(), 500);
    EXPECT_TRUE(m->Timer10->Enabled());
    EXPECT_EQ(m->Label10->Caption(), QStringLiteral("0"));
    EXPECT_EQ(m->Command3->BackColor(), Menu_Principal::kColorMensajes);

    m->Timer10->fireIfArmed();
    EXPECT_EQ(m->Command3->BackColor(), Menu_Principal::kColorMensajes);

    m->Label10->setCaption(QStringLiteral("3"));
    m->Timer10->fireIfArmed();
    EXPECT_EQ(m->Command3->BackColor(), 255u);
    m->Timer10->fireIfArmed();
    EXPECT_EQ(m->Command3->BackColor(), Menu_Principal::kColorMensajes);
    m->Timer10->fireIfArmed();
    EXPECT_EQ(m->Command3->BackColor(), 255u);

    // Back to "0" while red: the normal colour at the next tick.
    m->Label10->setCaption(QStringLiteral("0"));
    m->Timer10->fireIfArmed();
    EXPECT_EQ(m->Command3->BackColor(), Menu_Principal::kColorMensajes);

    // The numeric value of the caption: leading digits; no digits or a negative is 0 or less.
    struct {
        const char* caption;
        bool blinks;
    } casos[] = {{"12 NUEVOS", true}, {" 7", true}, {"ABC", false}, {"", false}, {"-2", false}, {"00", false}};
    for (const auto& c : casos) {
        m->Command3->setBackColor(Menu_Principal::kColorMensajes);
        m->Label10->setCaption(QString::fromLatin1(c.caption));
        m->Timer10->fireIfArmed();
        EXPECT_EQ(m->Command3->BackColor(), c.blinks ? 255u : Menu_Principal::kColorMensajes) << c.caption;
    }
}

TEST_F(MenuTest, ElTemporizadorCorreSolo)
{
    Menu_Principal* m = Menu_Principal::get();
    m->Label10->setCaption(QStringLiteral("1"));
    EXPECT_TRUE(QTest::qWaitFor([m] { return m->Command3->BackColor() == 255u; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([m] { return m->Command3->BackColor() == Menu_Principal::kColorMensajes; }, 2000));
}

TEST_F(MenuTest, ActualizarSistemaPreguntaYArrancaElActualizador)
{
    Menu_Principal* m = Menu_Principal::get();
    const QString question = QStringLiteral("Esta seguro que desea ACTUALIZAR EL SISTEMA");

    // No: nothing starts.
    fixtures::usarSettings(QStringLiteral("/opt/marvo/bin/actualizar"));
    Boxes::expect(question, rt::vbNo);
    m->Command15->press();
    EXPECT_TRUE(ProgramEvents::shells().isEmpty());
    ASSERT_EQ(Boxes::seen().size(), 1);
    EXPECT_EQ(Boxes::seen().at(0).buttons, rt::vbYesNo);
    EXPECT_EQ(Boxes::seen().at(0).title, QStringLiteral(" MARVO "));

    // Yes: the updater starts and the program goes on.
    Boxes::expect(question, rt::vbYes);
    m->Command15->press();
    EXPECT_EQ(ProgramEvents::shells(), QStringList{QStringLiteral("/opt/marvo/bin/actualizar")});
    EXPECT_EQ(ProgramEvents::ends(), 0);

    // Yes without an updater in the settings: said so, nothing started.
    fixtures::restoreSettings();
    Boxes::expect(question, rt::vbYes);
    Boxes::expect(Actualizador::mensajeSinActualizador());
    m->Command15->press();
    EXPECT_EQ(ProgramEvents::shells().size(), 1);

    EXPECT_EQ(m->Command15->Caption(), QStringLiteral(" ACTUALIZAR SISTEMA   "));
    EXPECT_EQ(m->Command15->parentWidget(), m->Frame13);
}

TEST_F(MenuTest, SalirYCerrarTerminanElPrograma)
{
    Menu_Principal* m = Menu_Principal::get();
    m->Menu_Salir->trigger();
    EXPECT_EQ(ProgramEvents::ends(), 1);

    m->Show();
    m->close();
    EXPECT_EQ(ProgramEvents::ends(), 2);
}

TEST_F(MenuTest, ItemsSinPantallaTodaviaNoHacenNada)
{
    Menu_Principal* m = Menu_Principal::get();
    const QList<rt::Form*> before = rt::Form::loadedForms();
    for (QAction* a : {m->Menu_Crm_Servicios, m->menu_control_comisiones}) {
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        a->trigger();
    }
    EXPECT_EQ(rt::Form::loadedForms(), before);
    EXPECT_EQ(ProgramEvents::ends(), 0);
    EXPECT_TRUE(Boxes::seen().isEmpty());
}

TEST_F(MenuTest, ColumnaIzquierdaYPanelDerecho)
{
    Menu_Principal* m = Menu_Principal::get();
    // At load the panel stands 3255 twips left of the screen's right edge.
    EXPECT_EQ(m->Frame13->Left(), rt::ScreenWidth() - 3255);
    m->placeFrame13(15360);
    EXPECT_EQ(m->Frame13->Left(), 12105);
    EXPECT_EQ(m->Frame13->Top(), 0);
    EXPECT_EQ(m->Frame13->BackColor(), 0xC0E0FFu);
    EXPECT_EQ(m->Command15->BackColor(), 0x0080FFu);

    EXPECT_EQ(m->Command3->Caption(), QStringLiteral("MENSAGES NUEVOS"));
    EXPECT_EQ(m->Command3->parentWidget(), m->Frame5);
    EXPECT_EQ(m->Label10->parentWidget(), m->Frame5);
    EXPECT_EQ(m->Frame5->Left(), 120);
    EXPECT_EQ(m->Frame5->Top(), 6120);
    EXPECT_EQ(m->Command18->Caption(), QStringLiteral("CAMBIAR CLAVE DE ACESSO"));
    EXPECT_EQ(m->Command18->Top(), 7560);
    for (auto [caption, value, text, top] :
         {std::tuple{m->Label1, m->Label6, "USUARIO:", 8160}, std::tuple{m->Label4, m->Label7, "SUCURSAL:", 8640},
          std::tuple{m->Label2, m->Label8, "SESION:", 9120}}) {
        EXPECT_EQ(caption->Caption(), QString::fromLatin1(text));
        EXPECT_EQ(caption->Left(), 120);
        EXPECT_EQ(caption->Top(), top);
        EXPECT_EQ(value->Left(), 1440);
        EXPECT_EQ(value->Top(), top);
        EXPECT_EQ(value->ForeColor(), rt::vbWhite);
        EXPECT_TRUE(value->font().bold());
    }
    EXPECT_FALSE(m->Label9->Visible());
    EXPECT_FALSE(m->Frame1->Visible());
    EXPECT_EQ(m->Text7->Text(), QStringLiteral("3306"));

    // Shown maximised.
    m->Show();
    EXPECT_TRUE(m->isMaximized());
}



// The minute's count of new messages is read by no one's press: with the server away it
// shows nothing, speaks of no operation and leaves the count as it was; under an open
// question (a write whose answer was lost, say) it does not run at all.
TEST_F(MenuTest, LaCuentaDeCadaMinutoNoHablaDeNingunaOperacion)
{
    fixtures::crearUsuario({QStringLiteral("ANA"), QStringLiteral("CLAVE")});
    fixtures::entrar(QStringLiteral("ANA"), QStringLiteral("CLAVE"));
    Menu_Principal* m = Menu_Principal::get();
    ASSERT_TRUE(m->isVisible());
    EXPECT_TRUE(m->TimerMensajes->background());
    m->Label10->setCaption(QStringLiteral("4"));

    // The server away: the account refused, every connection of the program ended.
    testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
    {
        QSqlQuery q(testsupport::db());
        ASSERT_TRUE(q.exec("SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'marvo'"));
        QStringList ids;
        while (q.next()) ids << q.value(0).toString();
        for (const QString& id : ids) testsupport::exec("KILL CONNECTION " + id);
    }
    Boxes::reset();  // any box now is a failure of the test
    for (int minuto = 0; minuto < 3; ++minuto) m->TimerMensajes->fireIfArmed();
    EXPECT_EQ(m->Label10->Caption(), QStringLiteral("4"));

    // Under a question the tick waits: no second box, no statement.
    int corridas = 0;
    Boxes::expect(QStringLiteral("UNA PREGUNTA"), rt::vbCancel, [&] {
        m->TimerMensajes->fireIfArmed();
        ++corridas;
    });
    rt::MsgBox(QStringLiteral("UNA PREGUNTA"), rt::vbRetryCancel);
    EXPECT_EQ(corridas, 1);
    EXPECT_EQ(Boxes::seen().size(), 1);

    // Back: the count follows the mailbox again.
    testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK");
    m->TimerMensajes->fireIfArmed();
    EXPECT_EQ(m->Label10->Caption(), QStringLiteral("0"));
}

// A server that went silent holds the window a few seconds, not a statement's time-out.
TEST_F(MenuTest, LaCuentaDeCadaMinutoEsperaPocoAUnServidorQueNoResponde)
{
    fixtures::crearUsuario({QStringLiteral("ANA"), QStringLiteral("CLAVE")});
    fixtures::entrar(QStringLiteral("ANA"), QStringLiteral("CLAVE"));
    Menu_Principal* m = Menu_Principal::get();
    m->TimerMensajes->fireIfArmed();  // its connection open
    m->Label10->setCaption(QStringLiteral("4"));
    testsupport::ThawOnExit thaw;
    testsupport::freezeServer(true);
    thaw.frozen = true;
    QElapsedTimer t;
    t.start();
    Boxes::reset();
    m->TimerMensajes->fireIfArmed();
    const qint64 waited = t.elapsed();
    testsupport::freezeServer(false);
    thaw.frozen = false;
    // Its read and its reopening, each bounded by the short wait; far from the 60 seconds.
    EXPECT_LT(waited, 3 * Comandos_Consultas::kEsperaFondo * 1000);
    EXPECT_EQ(m->Label10->Caption(), QStringLiteral("4"));
}

}  // namespace
