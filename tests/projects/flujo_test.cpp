// The project's workflow: presentation with its four answers, the approval, and FACTURAR
// into "VM" receivables (numbers, texts, dates, two stations, a failing row).
#include "ProyectosFixture.h"

#include "ledger/Ledger.h"
#include "projects/Proyectos_Flujo.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "support/Pending.h"

using testsupport::Boxes;

namespace {

const QString kPresentar = "Esta seguro que APRESENTASTE ESTE PROYECTO?";
const QString kAprobar = "Esta seguro de la confirmacion del PROYECTO?";
const QString kFacturar = "Esta seguro que desea FACTURAR ESTE PROYECTO?";
const QString kCambiado = "EL ESTADO DEL PROYECTO FUE CAMBIADO POR OTRO USUARIO";

class Flujo : public ::testing::Test {
protected:
    void SetUp() override
    {
        proy::limpiar("TODOS");
        testsupport::truncate({"proyectos_presentaciones", "Movimientos"});
    }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::exec("DROP TRIGGER IF EXISTS falla_cuota");
        testsupport::resetProgram();
    }

    static QString estado(int proyecto = 1)
    {
        return testsupport::scalar("SELECT Estado FROM proyectos WHERE Cod_Proyecto = ?", {proyecto}).toString();
    }
    static int presentaciones()
    {
        return testsupport::scalar("SELECT COUNT(*) FROM proyectos_presentaciones").toInt();
    }

    // Opens the presentation frame of project 1 and fills it.
    static Control_De_Proyectos* presentacion(const QString& fecha, rt::OptionButton* Control_De_Proyectos::*respuesta)
    {
        Control_De_Proyectos* f = proy::abrir();
        proy::cargar(f, 1);
        EXPECT_EQ(f->Command2->Caption(), "APRESENTAR");
        EXPECT_TRUE(f->Command2->isEnabled());
        f->Command2->click();
        EXPECT_TRUE(f->Frame6->Visible());
        EXPECT_FALSE(f->Frame12->Visible());
        f->MaskEdBox4->setText(fecha);
        f->Text24->setText("CARLOS");
        f->Text25->setText("LE GUSTO");
        (f->*respuesta)->setValue(true);
        return f;
    }
};

// The customer's four answers sit in their own frame inside the presentation frame, and
// the approval frame names its choice; both keep their controls inside their bounds.
TEST_F(Flujo, AnswerFrameAndApprovalLabel)
{
    proy::proyecto({.numero = 1});
    Control_De_Proyectos* f = proy::abrir();
    const auto* respuestas = f->findChild<rt::Frame*>("Frame15");
    ASSERT_NE(respuestas, nullptr);
    EXPECT_EQ(respuestas->Caption(), " DATOS DE RESPUESTA DEL CLIENTE ");
    EXPECT_EQ(respuestas->parentWidget(), f->Frame6);
    EXPECT_TRUE(f->Frame6->rect().contains(respuestas->geometry()));
    for (rt::OptionButton* o : {f->Option3, f->Option4, f->Option5, f->Option6}) {
        SCOPED_TRACE(o->objectName().toStdString());
        EXPECT_EQ(o->parentWidget(), respuestas);
        EXPECT_TRUE(respuestas->rect().contains(o->geometry()));
    }
    for (QWidget* w : {static_cast<QWidget*>(f->Command11), static_cast<QWidget*>(f->Command21)})
        EXPECT_FALSE(respuestas->geometry().intersects(w->geometry())) << w->objectName().toStdString();

    const auto* aprobado = f->findChild<rt::Label*>("Label40");
    ASSERT_NE(aprobado, nullptr);
    EXPECT_EQ(aprobado->Caption(), "APROVADO");
    EXPECT_EQ(aprobado->parentWidget(), f->Frame23);
    for (rt::OptionButton* o : {f->Option13, f->Option14})
        EXPECT_FALSE(aprobado->geometry().intersects(o->geometry())) << o->objectName().toStdString();

    // The four answers are still one group: one of them is always the one selected.
    proy::cargar(f, 1);
    f->Command2->click();
    f->Option6->setValue(true);
    EXPECT_FALSE(f->Option3->Value());
    f->Option4->setValue(true);
    EXPECT_FALSE(f->Option6->Value());
}

TEST_F(Flujo, EachAnswerOfThePresentationSetsItsState)
{
    struct Caso {
        rt::OptionButton* Control_De_Proyectos::*respuesta;
        const char* estado;
        const char* fechaAprovacion;  // as stored
        const char* usuarioAprovacion;
    };
    const Caso casos[] = {
        {&Control_De_Proyectos::Option3, "AJUSTANDO", "<NULL>", ""},
        {&Control_De_Proyectos::Option4, "AGUARDANDO", "<NULL>", ""},
        // The answer given at the presentation is dated with the presentation, not today.
        {&Control_De_Proyectos::Option5, "APROVADO", "2024-05-10", "ANA"},
        {&Control_De_Proyectos::Option6, "RECUSADO", "2024-05-10", "ANA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        proy::limpiar("TODOS");
        testsupport::truncate({"proyectos_presentaciones"});
        proy::proyecto({.numero = 1});
        Control_De_Proyectos* f = presentacion("10/05/2024", c.respuesta);
        Boxes::expect(kPresentar, rt::vbYes);
        f->Command11->click();
        EXPECT_EQ(estado(), c.estado);
        EXPECT_EQ(proy::columna("SELECT DATE_FORMAT(Fecha_Aprovacion, '%Y-%m-%d') FROM proyectos"),
                  QStringList{c.fechaAprovacion});
        EXPECT_EQ(proy::columna("SELECT Usuario_Aprovacion FROM proyectos"), QStringList{c.usuarioAprovacion});
        EXPECT_EQ(proy::columna("SELECT CONCAT_WS('|', Cod_Proyecto, Fecha_Presentacion, Presentado_Por, Detalles, "
                                "Usuario) FROM proyectos_presentaciones"),
                  QStringList{"1|2024-05-10|CARLOS|LE GUSTO|ANA"});
        EXPECT_FALSE(f->Frame6->Visible());
        // The list reloads and closes the project.
        EXPECT_TRUE(f->Timer1->fireIfArmed());
        EXPECT_FALSE(f->Frame5->Visible());
        EXPECT_TRUE(f->Frame12->Visible());
        testsupport::resetProgram();
    }
}

TEST_F(Flujo, TwoPresentationsLeaveTwoRowsAndTheLastAnswer)
{
    proy::proyecto({.numero = 1});
    Control_De_Proyectos* f = presentacion("10/05/2024", &Control_De_Proyectos::Option3);
    Boxes::expect(kPresentar, rt::vbYes);
    f->Command11->click();
    EXPECT_EQ(estado(), "AJUSTANDO");

    // The frame keeps what was typed: only the answer changes.
    proy::cargar(f, 1);
    EXPECT_EQ(f->Command2->Caption(), "APRESENTAR");
    f->Command2->click();
    EXPECT_EQ(f->MaskEdBox4->Text(), "10/05/2024");
    EXPECT_EQ(f->Text24->Text(), "CARLOS");
    f->Option4->setValue(true);
    Boxes::expect(kPresentar, rt::vbYes);
    f->Command11->click();
    EXPECT_EQ(presentaciones(), 2);
    EXPECT_EQ(estado(), "AGUARDANDO");
}

TEST_F(Flujo, PresentationRefusedOrDeclinedWritesNothing)
{
    proy::proyecto({.numero = 1});
    // A date that does not exist is refused before the question.
    Control_De_Proyectos* f = presentacion("31/02/2024", &Control_De_Proyectos::Option5);
    Boxes::expect("INFORME UNA FECHA CORRECTA");
    f->Command11->click();
    EXPECT_TRUE(f->Frame6->Visible());

    // No to the question: nothing written, the frame stays open.
    f->MaskEdBox4->setText("10/05/2024");
    Boxes::expect(kPresentar, rt::vbNo);
    f->Command11->click();
    EXPECT_TRUE(f->Frame6->Visible());
    EXPECT_EQ(presentaciones(), 0);
    EXPECT_EQ(estado(), "PENDIENTE");

    // CANCELAR closes it and shows the command column again.
    f->Command21->click();
    EXPECT_FALSE(f->Frame6->Visible());
    EXPECT_TRUE(f->Frame12->Visible());
}

TEST_F(Flujo, StaleScreenCannotMoveAnInvoicedProject)
{
    proy::proyecto({.numero = 1});
    Control_De_Proyectos* f = presentacion("10/05/2024", &Control_De_Proyectos::Option5);
    // Meanwhile another station took the project further.
    testsupport::exec("UPDATE proyectos SET Estado = 'FACTURADO'");
    Boxes::expect(kPresentar, rt::vbYes);
    Boxes::expect(kCambiado);
    f->Command11->click();
    EXPECT_EQ(estado(), "FACTURADO");
    EXPECT_EQ(presentaciones(), 0);
    EXPECT_TRUE(f->Timer1->fireIfArmed());

    // The approval of a screen loaded while the project was waiting.
    testsupport::exec("UPDATE proyectos SET Estado = 'AGUARDANDO'");
    rt::arm(f->Timer1);
    proy::cargar(f, 1);
    EXPECT_EQ(f->Command2->Caption(), "APROVACION");
    f->Command2->click();
    EXPECT_TRUE(f->Frame23->Visible());
    testsupport::exec("UPDATE proyectos SET Estado = 'FACTURADO'");
    Boxes::expect(kAprobar, rt::vbYes);
    Boxes::expect(kCambiado);
    f->Command20->click();
    EXPECT_EQ(estado(), "FACTURADO");
    EXPECT_EQ(proy::columna("SELECT Fecha_Aprovacion FROM proyectos"), QStringList{"<NULL>"});
}

TEST_F(Flujo, ApprovalSiStoresTodayNoStoresTheDetails)
{
    struct Caso {
        bool si;
        const char* estado;
        const char* obs;
    };
    for (const Caso& c : {Caso{true, "APROVADO", "ANTES"}, Caso{false, "RECUSADO", "MUY CARO"}}) {
        SCOPED_TRACE(c.estado);
        proy::limpiar("TODOS");
        proy::proyecto({.numero = 1, .estado = "AGUARDANDO"});
        testsupport::exec("UPDATE proyectos SET Obs_Aprovacion = 'ANTES'");
        Control_De_Proyectos* f = proy::abrir();
        proy::cargar(f, 1);
        f->Command2->click();
        EXPECT_TRUE(f->Frame23->Visible());
        EXPECT_TRUE(f->Option13->Value());  // SI is the answer offered
        (c.si ? f->Option13 : f->Option14)->setValue(true);
        f->Text26->setText("MUY CARO");
        Boxes::expect(kAprobar, rt::vbYes);
        f->Command20->click();
        EXPECT_EQ(estado(), c.estado);
        EXPECT_EQ(proy::columna("SELECT Obs_Aprovacion FROM proyectos"), QStringList{c.obs});
        EXPECT_EQ(proy::columna("SELECT Fecha_Aprovacion = CURDATE() FROM proyectos"), QStringList{"1"});
        EXPECT_EQ(proy::columna("SELECT Usuario_Aprovacion FROM proyectos"), QStringList{"ANA"});
        EXPECT_FALSE(f->Frame23->Visible());
        EXPECT_TRUE(f->Timer1->fireIfArmed());
        testsupport::resetProgram();
    }
}

// ---------------------------------------------------------------- FACTURAR

class Facturar : public Flujo {
protected:
    // Project 125 "COCINA NUEVA", approved, worth 5.000.000 G$, with the plan: an entry of 30 %
    // and two instalments of 35 %, dated 10/04/2024.
    static Control_De_Proyectos* aprobado(const QString& totalAmbiente = "5000000")
    {
        proy::proyecto({.numero = 125, .estado = "APROVADO", .alias = "COCINA NUEVA"});
        proy::version(125, 1, "A1", "COCINA", totalAmbiente);
        proy::plan(125, 1, "30", 2, {{0, "30%", "1500000"}, {1, "35,00%", "1750000"}, {2, "35,00%", "1750000"}});
        Control_De_Proyectos* f = proy::abrir();
        proy::cargar(f, 125);
        EXPECT_TRUE(f->Command32->isEnabled());
        return f;
    }
    static int filasVM()
    {
        return testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'VM'").toInt();
    }
};

TEST_F(Facturar, EntryAndTwoInstalmentsBecomeThreeReceivables)
{
    // Another document already in the ledger: the numbers follow it.
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Valor) VALUES ('G', 41, 10)");
    Control_De_Proyectos* f = aprobado();
    EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(2, 0), "1.500.000");
    Boxes::expect(kFacturar, rt::vbYes);
    f->Command32->click();

    EXPECT_EQ(estado(125), "FACTURADO");
    EXPECT_EQ(proy::columna("SELECT CONCAT_WS('|', Lanz, Fecha, Venc, Valor, Obs) FROM Movimientos "
                            "WHERE Serie = 'VM' ORDER BY Lanz"),
              (QStringList{"42|2024-04-10|2024-04-10|1500000.00|ENTREGA DE 30% - CONTRATO Nº 125 - (COCINA NUEVA)",
                           "43|2024-04-10|2024-05-10|1750000.00|1º PARCELA DE 35,00% - CONTRATO Nº 125 - (COCINA NUEVA)",
                           "44|2024-04-10|2024-06-10|1750000.00|2º PARCELA DE 35,00% - CONTRATO Nº 125 - (COCINA NUEVA)"}));
    EXPECT_EQ(proy::columna("SELECT DISTINCT CONCAT_WS('|', Cod_Cliente, Cliente, Cod_Produto, Produto, Usuario, "
                            "Sucursal, Clase_Movimiento, Confirmado_Pendiente, Ciudad, Cod_Vendedor, Vendedor, Moneda, "
                            "Cod_proyecto, Proyecto, Ruc, Cambio, Valor_Pago) FROM Movimientos WHERE Serie = 'VM'"),
              QStringList{"1|JUAN PEREZ|0|PROYECTO Nº 125|ANA|QUELMA|1|1|ENCARNACION|3|LUIS DISEÑO|G$|125|"
                          "COCINA NUEVA|800111-5|0.00|0.00"});
    // The list reloads, without the invoiced project.
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_FALSE(proy::numerosDeLaLista(f).contains("125"));
}

TEST_F(Facturar, EmptyLedgerStartsAtOne)
{
    Control_De_Proyectos* f = aprobado();
    Boxes::expect(kFacturar, rt::vbYes);
    f->Command32->click();
    EXPECT_EQ(proy::columna("SELECT Lanz FROM Movimientos ORDER BY Lanz"), (QStringList{"1", "2", "3"}));
    // The numbers were taken together: the counter holds the last, the next writer follows.
    EXPECT_EQ(proy::columna("SELECT ultimo FROM numeradores WHERE nombre = 'Movimientos.Lanz'"), QStringList{"3"});
    qint64 siguiente = 0;
    rt::db::transact(testsupport::db(), {}, [&] { siguiente = ledger::next(testsupport::db(), ledger::Number::Lanz); });
    EXPECT_EQ(siguiente, 4);
}

TEST_F(Facturar, NoWritesNothing)
{
    Control_De_Proyectos* f = aprobado();
    Boxes::expect(kFacturar, rt::vbNo);
    f->Command32->click();
    EXPECT_EQ(filasVM(), 0);
    EXPECT_EQ(estado(125), "APROVADO");
}

TEST_F(Facturar, TwoStationsInvoiceOnce)
{
    Control_De_Proyectos* f = aprobado();
    // While this station is asked, the other one invoices the same project.
    Boxes::expect(kFacturar, rt::vbYes, [] {
        proyectos::Factura otra;
        otra.proyecto = 125;
        otra.fecha = QDate(2024, 4, 10);
        otra.moneda = "G$";
        otra.cuotas = {{rt::Decimal(5000000), QDate(2024, 4, 10), "100%"}};
        ASSERT_TRUE(proyectos::facturar(testsupport::db(), otra));
    });
    Boxes::expect(kCambiado);
    f->Command32->click();
    EXPECT_EQ(filasVM(), 1);
    EXPECT_EQ(estado(125), "FACTURADO");
    EXPECT_TRUE(f->Timer1->fireIfArmed());
}

TEST_F(Facturar, FailingThirdRowLeavesNothing)
{
    testsupport::exec("CREATE TRIGGER falla_cuota BEFORE INSERT ON Movimientos FOR EACH ROW "
                      "BEGIN IF NEW.Obs LIKE '2º PARCELA%' THEN "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; END IF; END");
    Control_De_Proyectos* f = aprobado();
    Boxes::expect(kFacturar, rt::vbYes);
    Boxes::expect("");  // the failure, reported
    f->Command32->click();
    EXPECT_EQ(filasVM(), 0);
    EXPECT_EQ(estado(125), "APROVADO");
    // The screen stays usable: once the fault is gone the project is invoiced.
    testsupport::exec("DROP TRIGGER falla_cuota");
    Boxes::expect(kFacturar, rt::vbYes);
    f->Command32->click();
    EXPECT_EQ(filasVM(), 3);
}

// FACTURAR of project 125 left pending (the answer of its COMMIT lost while the server
// cannot be reached, CANCELAR), then FACTURAR of project 126 on the same screen: 126 is
// invoiced as its own, 125 once or not at all as the server had it, and the user is told
// 125's fate by its name, never an answer for 126.
TEST_F(Facturar, AnInvoiceLeftPendingIsToldByItsNameAndTheNextProjectIsInvoicedAsItsOwn)
{
    const QString nombre = "FACTURACION DEL PROYECTO 125 (COCINA NUEVA)";
    const struct {
        bool stored;
        QString told;
        QString estado125;
        QStringList filas;  // project:Lanz of the receivables
    } casos[] = {
        {true, rt::db::pendingStoredMessage(nombre), "FACTURADO", {"125:1", "125:2", "125:3", "126:4", "126:5"}},
        {false, rt::db::pendingNotStoredMessage(nombre), "APROVADO", {"126:1", "126:2"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.stored ? "left pending, stored" : "left pending, not stored");
        proy::limpiar("TODOS");
        testsupport::truncate({"Movimientos"});
        proy::proyecto({.numero = 126, .estado = "APROVADO", .alias = "BAÑO"});
        proy::version(126, 1, "A1", "BAÑO", "2000000");
        proy::plan(126, 1, "50", 1, {{0, "50%", "1000000"}, {1, "50,00%", "1000000"}});
        Control_De_Proyectos* f = aprobado();
        Boxes::expect(kFacturar, rt::vbYes);
        testsupport::leavePending(c.stored, [f] { f->Command32->click(); }, nombre);
        testsupport::reachable();
        EXPECT_EQ(filasVM(), c.stored ? 3 : 0);

        // Back to the list, and project 126 invoiced.
        f->Command28->click();
        proy::cargar(f, 126);
        Boxes::expect(kFacturar, rt::vbYes);
        Boxes::expect(c.told);
        f->Command32->click();
        EXPECT_EQ(estado(126), "FACTURADO");
        EXPECT_EQ(estado(125), c.estado125);
        EXPECT_EQ(proy::columna("SELECT CONCAT(Cod_proyecto, ':', Lanz) FROM Movimientos WHERE Serie = 'VM' ORDER BY Lanz"),
                  c.filas);
        EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
        // As after an answered FACTURAR: the list comes back.
        EXPECT_TRUE(f->Timer1->fireIfArmed());
        EXPECT_EQ(Boxes::pending(), 0);
        testsupport::forgetPending();
        testsupport::resetProgram();
    }
}

TEST_F(Facturar, PlansThatCannotBeInvoicedAreRefusedBeforeTheQuestion)
{
    // The ambientes changed after the plan was saved: 2 units off.
    {
        Control_De_Proyectos* f = aprobado("5000002");
        Boxes::expect("EL VALOR DE LAS PARCELAS NO ES VALIDO");
        f->Command32->click();
        EXPECT_EQ(filasVM(), 0);
        EXPECT_EQ(estado(125), "APROVADO");
        testsupport::resetProgram();
    }
    // One unit off passes.
    {
        proy::limpiar("TODOS");
        Control_De_Proyectos* f = aprobado("5000001");
        Boxes::expect(kFacturar, rt::vbNo);
        f->Command32->click();
        testsupport::resetProgram();
    }
    // No plan at all.
    proy::limpiar("TODOS");
    proy::proyecto({.numero = 125, .estado = "APROVADO"});
    proy::version(125, 1, "A1", "COCINA", "5000000");
    Control_De_Proyectos* f = proy::abrir();
    proy::cargar(f, 125);
    Boxes::expect("POR FAVOR CARGUE UNA FORMA DE PAGO");
    f->Command32->click();
    EXPECT_EQ(filasVM(), 0);
}

}  // namespace
