// Projects: the creation, the presentation, the payment plan's save, FACTURAR into
// receivables, the header's save, a reservation added and deleted, a new version, the
// deletion, the PROMOB import and the contract run's audit, each with every statement of
// its transaction failing in turn.
#include "faults_harness.h"

#include "projects/ProyectosFixture.h"
#include "runtime/CommonDialog.h"
#include "runtime/Printer.h"
#include "session/Session.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Leaves the program with ANA's session begun and no screen open. The reset comes before anything
// else, and the session begins only once its fields are filled in, so callers must open their
// screen after this call and not before it.
void ana()
{
    testsupport::resetProgram();
    session::Session s;
    // The user code comes from the fixture's constant and is not typed here, so session and
    // fixture cannot drift apart.
    s.userCode = QString::number(proy::kUsuario);
    s.login = "ANA";
    s.scope = "TODOS";
    s.branch = "QUELMA";
    s.employeeCode = "0";
    session::Session::begin(s);
}

// Reads the single value of a COUNT query as an int. toInt gives 0 for a value that is not a
// number, so a check that expects 1 or more cannot be met by an empty answer.
int count(const QString& sql)
{
    return testsupport::scalar(sql).toInt();
}

// The screen opened with project `numero` loaded.
Control_De_Proyectos* cargado(int numero)
{
    // The session has to exist before the screen is opened, so ana() runs first. The project must
    // already have been seeded by the test, since this only loads it.
    ana();
    Control_De_Proyectos* f = proy::abrir();
    proy::cargar(f, numero);
    return f;
}

// Project `numero` loaded, opened for changes, and its first ambiente opened for changes.
Control_De_Proyectos* editarAmbiente(int numero)
{
    // The steps build on each other: the project is opened for changes, row 1 of the grid is
    // clicked, and only then is the ambiente opened. Timer3 is fired by hand between the click and
    // Command18, so the sequence does not wait on real time. The screen is returned so that a
    // caller can go on typing into it.
    Control_De_Proyectos* f = cargado(numero);
    f->Command4->click();
    f->MSHFlexGrid2->clickCell(1, 2);
    f->Timer3->fireIfArmed();
    f->Command18->click();
    return f;
}

// Gives each test the same start: emptied tables, a recorder in place of the printer and dialogs
// that are not cancelled. The tests seed their own projects after this, under numbers that their
// checks then name in the SQL.
class ProjectFlowFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The checks compare exact row counts, some with no project in the WHERE, so rows left by
        // another test would make them fail. These three tables are emptied on top of what limpiar
        // does.
        proy::limpiar("TODOS");
        testsupport::truncate({"proyectos_presentaciones", "Movimientos", "auditoria_control_impresion_contratos"});
        rt::Printer::useRecorder(true);
        // The contract test switches this to true partway through. Setting it here means that a
        // test does not depend on how the one before it ended.
        rt::Printer::cancelDialogs(false);
    }
    void TearDown() override
    {
        // The import test's answer names a file in a temporary directory that is gone by the time
        // this runs, so the answer must not outlive the test.
        rt::setOpenFileAnswer({});
        rt::Printer::useRecorder(false);
        testsupport::resetProgram();
    }
};

// Nothing is seeded here: the screen itself must produce the project. A run is given a label, a
// step that prepares the screen, the action under test and a check that tells whether its result
// is stored.
TEST_F(ProjectFlowFaults, EveryStatementOfTheProjectCreation)
{
    // The first ambiente of a new project stores the header and the ambiente under a new number.
    faults::record(faults::run({"project creation (first ambiente)",
                                [] {
                                    ana();
                                    Control_De_Proyectos* f = proy::abrir();
                                    f->Command1->click();
                                    // Setting the text sends no key by itself, so Return is
                                    // pressed separately to make the screen act on the entry.
                                    f->Text27->setText("1");
                                    testsupport::press(f->Text27, Qt::Key_Return);
                                    f->Text11->setText("3");
                                    f->Text14->setText("LUIS DISEÑO");
                                    f->Combo1->setText("G$");
                                },
                                [] {
                                    // The screen is fetched again through get() because f in the
                                    // preparing step is local to that lambda. Command9 is clicked
                                    // here and not there, so whatever it sends to the database
                                    // counts as part of the action together with Command35.
                                    Control_De_Proyectos* f = Control_De_Proyectos::get();
                                    f->Command9->click();
                                    f->Combo6->setText("DORVEL");
                                    f->Command35->click();
                                },
                                [] {
                                    // No WHERE is needed, as the test starts with no projects.
                                    // Both counts must be exactly 1: a header without its
                                    // ambiente, or a creation stored twice, gives false.
                                    return count("SELECT COUNT(*) FROM proyectos") == 1 &&
                                           count("SELECT COUNT(*) FROM proyectos_itens") == 1;
                                }}));
}

// The seeding for the three runs is done up front. Project 1 serves the presentation and the plan,
// while FACTURAR gets project 125, which is seeded as APROVADO with its plan already stored.
TEST_F(ProjectFlowFaults, EveryStatementOfTheProjectWorkflow)
{
    proy::proyecto({.numero = 1});
    proy::version(1, 1, "A1", "COCINA", "1000");
    // Project 125, approved, with a plan that adds up: FACTURAR writes three receivables.
    proy::proyecto({.numero = 125, .estado = "APROVADO", .alias = "COCINA NUEVA"});
    proy::version(125, 1, "A1", "COCINA", "5000000");
    // The plan has to match the ambiente's 5000000: 1500000 + 1750000 + 1750000 = 5000000, and 30%
    // + 35% + 35% = 100%. The 30 and the 2 describe the same plan, a first payment numbered 0 and
    // two more, which is why three receivables are expected.
    proy::plan(125, 1, "30", 2, {{0, "30%", "1500000"}, {1, "35,00%", "1750000"}, {2, "35,00%", "1750000"}});

    faults::record(faults::run({"project presentation (APRESENTAR)",
                                [] {
                                    // Option5 is the choice that goes with the expected outcome, a
                                    // project in state APROVADO.
                                    Control_De_Proyectos* f = cargado(1);
                                    f->Command2->click();
                                    f->MaskEdBox4->setText("10/05/2024");
                                    f->Text24->setText("CARLOS");
                                    f->Text25->setText("LE GUSTO");
                                    f->Option5->setValue(true);
                                },
                                [] { Control_De_Proyectos::get()->Command11->click(); },
                                [] {
                                    // The presentation's row and the project's new state belong
                                    // together, so the check asks for both. One without the other
                                    // is not a finished presentation.
                                    return count("SELECT COUNT(*) FROM proyectos_presentaciones") == 1 &&
                                           count("SELECT COUNT(*) FROM proyectos WHERE Cod_Proyecto = 1 AND "
                                                 "Estado = 'APROVADO'") == 1;
                                }}));

    faults::record(faults::run({"payment plan save (GUARDAR)",
                                [] {
                                    // 30 and 2 are the same figures as in project 125's plan, so
                                    // three rows are expected: the first payment plus two more.
                                    // Command29 is clicked while preparing, which leaves the click
                                    // on Command30 as the whole of the action.
                                    Control_De_Proyectos* f = cargado(1);
                                    f->Command4->click();
                                    f->Text36->setText("30");
                                    f->Combo3->setText("2");
                                    f->MaskEdBox3->setText("15/01/2018");
                                    f->Command29->click();
                                },
                                [] { Control_De_Proyectos::get()->Command30->click(); },
                                [] { return count("SELECT COUNT(*) FROM proyectos_forma_pago WHERE Cod_Proyecto = 1") == 3; }}));

    faults::record(faults::run({"project invoicing (FACTURAR)",
                                [] { cargado(125); },
                                [] { Control_De_Proyectos::get()->Command32->click(); },
                                [] {
                                    // Three receivables, one for each row of the seeded plan, and
                                    // one project moved to FACTURADO. The second count names no
                                    // project, so it also fails if project 1 were to change state
                                    // along with 125.
                                    return count("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'VM'") == 3 &&
                                           count("SELECT COUNT(*) FROM proyectos WHERE Estado = 'FACTURADO'") == 1;
                                }}));
}

// Both actions use project 3, but they start from different places: the version needs the ambiente
// open for changes, the deletion only the loaded project.
TEST_F(ProjectFlowFaults, EveryStatementOfTheChangesThatLookAtTheState)
{
    // Project 3, pending, with one ambiente: a new version of it, and then its deletion,
    // each after the project's row and state were read again.
    proy::proyecto({.numero = 3});
    proy::version(3, 1, "A1", "COCINA", "1000");
    faults::record(faults::run({"ambiente version (SALVAR)",
                                [] { editarAmbiente(3)->Text18->setText("COCINA NUEVA"); },
                                [] { Control_De_Proyectos::get()->Command15->click(); },
                                [] {
                                    // The new name differs from the seeded COCINA, so the count is
                                    // 0 before the action and 1 after it. The check does not look
                                    // at the row that holds the old name.
                                    return count("SELECT COUNT(*) FROM proyectos_itens WHERE Cod_Proyecto = 3 AND "
                                                 "AMBIENTE = 'COCINA NUEVA'") == 1;
                                }}));
    // Deleting keeps the row: the check expects project 3 to be there still, with Activo = '1',
    // and not to have disappeared.
    faults::record(faults::run({"project deletion (ELIMINAR)",
                                [] { cargado(3); },
                                [] { Control_De_Proyectos::get()->Command8->click(); },
                                [] { return count("SELECT COUNT(*) FROM proyectos WHERE Cod_Proyecto = 3 AND Activo = '1'") == 1; }}));
}

// The writes that leave the project's panel open until a reload: the header's SALVAR, and a
// reservation of an ambiente added and deleted.
TEST_F(ProjectFlowFaults, EveryStatementOfTheHeaderAndTheReservations)
{
    proy::proyecto({.numero = 4});
    proy::version(4, 1, "A1", "COCINA", "1000");
    faults::record(faults::run({"project header save (SALVAR)",
                                [] {
                                    // cargado only loads the project, so Command4 must open it for
                                    // changes before the contact is typed. MARTA DIAZ is then the
                                    // value that the check looks for in Contacto.
                                    Control_De_Proyectos* f = cargado(4);
                                    f->Command4->click();
                                    f->Text2->setText("MARTA DIAZ");
                                },
                                [] { Control_De_Proyectos::get()->Command10->click(); },
                                [] {
                                    return count("SELECT COUNT(*) FROM proyectos WHERE Cod_Proyecto = 4 AND "
                                                 "Contacto = 'MARTA DIAZ'") == 1;
                                }}));
    faults::record(faults::run({"reservation added (SALVAR)",
                                [] {
                                    // A reservation is added from within an open ambiente, hence
                                    // editarAmbiente and not cargado. The price is typed with a
                                    // dot for thousands: 2 x 1.500 must be stored as a Total of
                                    // 3000, so a dot read as a decimal point would give 3 and fail
                                    // the check.
                                    Control_De_Proyectos* f = editarAmbiente(4);
                                    f->Command27->click();
                                    f->Text46->setText("4");
                                    f->Text35->setText("VIDRIO TEMPLADO");
                                    f->Text47->setText("2");
                                    f->Text49->setText("1.500");
                                },
                                [] { Control_De_Proyectos::get()->Command24->click(); },
                                [] {
                                    return count("SELECT COUNT(*) FROM proyectos_reservas WHERE Cod_proyecto = 4 AND "
                                                 "Produto = 'VIDRIO TEMPLADO' AND Total = 3000") == 1;
                                }}));
    // The row to delete is inserted directly, tied to project 4 and its ambiente 1, the one
    // editarAmbiente opens. The check wants no reservation left for the project, so this has to be
    // its only one when the run begins.
    testsupport::exec("INSERT INTO proyectos_reservas (Produto, Cantidad, Precio, Total, Cod_proyecto, Cod_Proveedor, "
                      "Cod_Ambiente, Usuario, Proveedor) VALUES ('ESPEJO', 1, 700, 700, 4, '4', 1, 'ANA', 'VIDRIOS DEL SUR')");
    // Clicking row 1 of the reservations grid picks the one to delete, so it must come before
    // Command26. It is part of the preparation, not of the action.
    faults::record(faults::run({"reservation deleted (ELIMINAR)",
                                [] { editarAmbiente(4)->MSHFlexGrid3->clickCell(1, 2); },
                                [] { Control_De_Proyectos::get()->Command26->click(); },
                                [] { return count("SELECT COUNT(*) FROM proyectos_reservas WHERE Cod_proyecto = 4") == 0; }}));
}

TEST_F(ProjectFlowFaults, EveryStatementOfTheImportAndTheContractAudit)
{
    // Project 2: a DORVEL ambiente that takes a PROMOB list of three items.
    proy::proyecto({.numero = 2});
    proy::version(2, 1, "A1", "COCINA", "0", "0", "1");
    // The directory and its contents are removed when dir goes out of scope. It is declared at the
    // level of the test so that the file is still there whenever a run reads it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString xml = dir.path() + "/promob.xml";
    {
        QString items;
        // Each pass adds one ITEM, and arg() replaces both %1 marks with the same letter: A gives
        // REFERENCE="A" and DESCRIPTION="MUEBLE A". Three letters make the three rows the import
        // is expected to store.
        for (const char* ref : {"A", "B", "C"})
            items += QString("<ITEM GROUP=\"G\" FAMILY=\"F\" REFERENCE=\"%1\" QUANTITY=\"2\" DESCRIPTION=\"MUEBLE %1\" "
                             "DEPTH=\"600\" HEIGHT=\"720\" WIDTH=\"450\"><PRICE><TABLE><ORDER UNIT=\"10\"/></TABLE>"
                             "</PRICE></ITEM>")
                         .arg(ref);
        // The inner block ends the QFile's life, which closes it and flushes the text to disk
        // before the import opens the same path.
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LISTING><HEADER/><CATEGORY NAME=\"C\"><ITEMS>" + items +
                 "</ITEMS></CATEGORY></LISTING>")
                    .toUtf8());
    }
    // Stands in for the open-file dialog, returning the same path however often it is asked. The
    // path is captured by value, so the answer holds its own copy.
    rt::setOpenFileAnswer([xml](const QString&) { return xml; });

    faults::record(faults::run({"PROMOB import (SUBIR)",
                                [] { editarAmbiente(2); },
                                [] { Control_De_Proyectos::get()->Command33->click(); },
                                [] { return count("SELECT COUNT(*) FROM lista_produtos_xml WHERE Cod_Proyecto = 2") == 3; }}));

    // Project 230 of customer 1, two ambientes and a plan that adds up: the run prints and
    // stores the contract date and one audit row per ambiente.
    proy::proyecto({.numero = 230});
    proy::version(230, 1, "A1", "AMB A1", "500000");
    proy::version(230, 2, "B1", "AMB B1", "500000");
    // Ambientes and plan agree on the total: 500000 + 500000 = 1000000 and 300000 + 700000 =
    // 1000000, with 30% and 70% making 100%.
    proy::plan(230, 1, "30", 1, {{0, "30,000%", "300000"}, {1, "70,000%", "700000"}});
    // The run stores the contract date first, by itself (it stays even when the printer is
    // not chosen); the date is already the one typed, so that the checksums follow the audit.
    testsupport::exec("UPDATE proyectos SET Fecha_Contrato = '2024-03-15' WHERE Cod_Proyecto = 230");
    faults::record(faults::run({"contract run and its audit (IMPRIMIR)",
                                [] {
                                    ana();
                                    // The recorder is emptied before the screen opens, so that
                                    // pages from an earlier pass are not mixed with those of this
                                    // one.
                                    rt::Printer::recorder().clear();
                                    Control_De_Proyectos* f = proy::abrir();
                                    proy::cargar(f, 230);
                                    f->Command14->click();
                                    // The screen takes day first, so 15/03/2024 is the 2024-03-15
                                    // stored above. Both check boxes are set outright, which keeps
                                    // the run independent of their initial values.
                                    f->MaskEdBox5->setText("15/03/2024");
                                    f->Check1->setValue(1);
                                    f->Check2->setValue(0);
                                },
                                [] { Control_De_Proyectos::get()->Command38->click(); },
                                [] {
                                    // One row for AMB A1 and one for AMB B1. A single row would
                                    // mean that the audit stopped halfway.
                                    return count("SELECT COUNT(*) FROM auditoria_control_impresion_contratos "
                                                 "WHERE Cod_Proyecto = 230") == 2;
                                }}));

    // A new contract date, the printer not chosen: the date is stored by itself, one row in
    // a transaction of its own with its mark, and the run ends there.
    testsupport::exec("UPDATE proyectos SET Fecha_Contrato = '2024-01-10' WHERE Cod_Proyecto = 230");
    faults::record(faults::run({"contract date (IMPRIMIR, no printer chosen)",
                                [] {
                                    ana();
                                    rt::Printer::recorder().clear();
                                    // This is what separates the run from the one before: the
                                    // printer dialog is now cancelled, so only the date can be
                                    // expected in the database.
                                    rt::Printer::cancelDialogs(true);
                                    Control_De_Proyectos* f = proy::abrir();
                                    proy::cargar(f, 230);
                                    f->Command14->click();
                                    f->MaskEdBox5->setText("15/03/2024");
                                    f->Check1->setValue(1);
                                    f->Check2->setValue(0);
                                },
                                [] { Control_De_Proyectos::get()->Command38->click(); },
                                [] {
                                    // The row was set to 2024-01-10 just before, so finding
                                    // 2024-03-15 shows that the typed date was stored even though
                                    // nothing was printed. The audit is not checked here.
                                    return count("SELECT COUNT(*) FROM proyectos WHERE Cod_Proyecto = 230 "
                                                 "AND Fecha_Contrato = '2024-03-15'") == 1;
                                }}));
    // Puts back the setting that the last run's preparation changed.
    rt::Printer::cancelDialogs(false);
}

}  // namespace
