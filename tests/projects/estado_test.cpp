// A project that another station moved on (invoiced, refused, approved or deleted) after
// this screen loaded it: every command that writes looks at the project again and, when
// its state no longer allows the command, writes nothing, says so and shows the list.
#include "ProyectosFixture.h"

#include <functional>

using testsupport::Boxes;

namespace {

const QString kCambiado = "EL ESTADO DEL PROYECTO FUE CAMBIADO POR OTRO USUARIO";

// What the commands below can write.
QString contenido()
{
    // Folds the four tables into one string, so that comparing it before and after a click shows
    // whether anything was written. GROUP_CONCAT over an empty table gives NULL and CONCAT_WS
    // skips it, so an empty table simply drops out. A change in a column not listed here goes
    // unnoticed: a command under test must touch a listed column or add or remove a row.
    return testsupport::scalar(
               "SELECT CONCAT_WS(' / ', "
               "(SELECT GROUP_CONCAT(CONCAT_WS(',', Cod_Proyecto, Descripcion, Estado, Activo, Fecha_Modificado)) "
               "FROM proyectos), "
               "(SELECT GROUP_CONCAT(CONCAT_WS(',', Cod_Ord, AMBIENTE) ORDER BY Cod_Ord) FROM proyectos_itens), "
               "(SELECT GROUP_CONCAT(CONCAT_WS(',', Cod_Mov, Produto) ORDER BY Cod_Mov) FROM proyectos_reservas), "
               "(SELECT COUNT(*) FROM proyectos_forma_pago))")
        .toString();
}

class Estado : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }

    // Project 1, pending, with ambiente A1 (MARVO) and one reservation of it, loaded.
    static Control_De_Proyectos* cargado()
    {
        proy::limpiar("TODOS");
        testsupport::truncate({"proyectos_reservas", "proyectos_forma_pago"});
        proy::proyecto({.numero = 1});
        proy::version(1, 1, "A1", "COCINA", "1000000");
        // Inserted before the form opens, so that loading the project finds it; the amounts agree,
        // 2 x 450000 = 900000.
        testsupport::exec("INSERT INTO proyectos_reservas (Produto, Cantidad, Precio, Total, Cod_proyecto, Cod_Proveedor, "
                          "Cod_Ambiente, Proveedor, Comisiona) VALUES ('ESPEJO', 2, 450000, 900000, 1, '4', 1, "
                          "'VIDRIOS DEL SUR', '1')");
        Control_De_Proyectos* f = proy::abrir();
        proy::cargar(f, 1);
        return f;
    }

    // MODIFICAR, then the ambiente A1 opened and its MODIFICAR.
    static void editarAmbiente(Control_De_Proyectos* f)
    {
        f->Command4->click();
        f->MSHFlexGrid2->clickCell(1, 1);
        // The click on the grid leaves the opening to Timer3. The test fires it by hand instead of
        // waiting, and Command18 needs the ambiente open.
        f->Timer3->fireIfArmed();
        f->Command18->click();
    }
};

// One row of the command table. The work is split in two so that the test can change the project
// in the database between them: preparar brings the loaded screen up to the last click, pulsar
// makes the click that should write.
struct Comando {
    const char* nombre;
    bool modifica;  // a change of the open project (refused once "APROVADO" too)
    std::function<void(Control_De_Proyectos*)> preparar;
    const char* pregunta;  // answered Yes; none when null
    std::function<void(Control_De_Proyectos*)> pulsar;
};

// Runs each command first on an untouched project, which proves that contenido() notices its
// write; without that, an unchanged snapshot in the refused cases would prove nothing. Then it
// repeats the command once for each state another station may have left.
TEST_F(Estado, EveryCommandThatWritesLooksAtTheProjectAgain)
{
    const Comando comandos[] = {
        {"ELIMINAR", false, [](Control_De_Proyectos*) {}, "Esta seguro que desea ELIMINAR",
         [](Control_De_Proyectos* f) { f->Command8->click(); }},
        {"SALVAR of the header", true,
         [](Control_De_Proyectos* f) {
             f->Command4->click();
             f->Text21->setText("OTRO ALIAS");
         },
         nullptr, [](Control_De_Proyectos* f) { f->Command10->click(); }},
        {"a new ambiente", true,
         [](Control_De_Proyectos* f) {
             f->Command4->click();
             f->Command9->click();
             f->Combo6->setText("MARVO");
         },
         nullptr, [](Control_De_Proyectos* f) { f->Command35->click(); }},
        {"SALVAR of a version", true,
         [](Control_De_Proyectos* f) {
             editarAmbiente(f);
             // The snapshot reads AMBIENTE, so the new name shows whether a row is changed or
             // added.
             f->Text18->setText("COCINA NUEVA");
         },
         "Esta seguro que desea SALVAR ESTE AMBIENTE", [](Control_De_Proyectos* f) { f->Command15->click(); }},
        {"a new reservation", true,
         [](Control_De_Proyectos* f) {
             editarAmbiente(f);
             f->Command27->click();
             f->Text46->setText("4");
             f->Text35->setText("VIDRIO");
             f->Text47->setText("2");
             f->Text49->setText("1.500");
         },
         nullptr, [](Control_De_Proyectos* f) { f->Command24->click(); }},
        {"a reservation changed", true,
         [](Control_De_Proyectos* f) {
             editarAmbiente(f);
             // Row 1 is the ESPEJO reservation from cargado(), the one row in that table.
             f->MSHFlexGrid3->clickCell(1, 2);
             f->Text35->setText("ESPEJO GRANDE");
         },
         nullptr, [](Control_De_Proyectos* f) { f->Command24->click(); }},
        {"a reservation deleted", true,
         [](Control_De_Proyectos* f) {
             editarAmbiente(f);
             f->MSHFlexGrid3->clickCell(1, 2);
         },
         "Esta seguro que desea ELIMINAR ", [](Control_De_Proyectos* f) { f->Command26->click(); }},
        {"the plan's save", true,
         [](Control_De_Proyectos* f) {
             f->Command4->click();
             f->Text36->setText("30");
             f->Combo3->setText("2");
             f->MaskEdBox3->setText("15/01/2025");
             // Command29 belongs to the preparation and must come before the project is moved; the
             // write is expected from Command30 alone. cargado() emptied proyectos_forma_pago, so
             // its row count rises from 0 when the plan is saved.
             f->Command29->click();
         },
         nullptr, [](Control_De_Proyectos* f) { f->Command30->click(); }},
    };
    struct Movida {
        const char* nombre;
        const char* sql;
        bool soloModifica;  // refuses changes of the project, not its deletion
    };
    // Deletion is a mark and not a removed row: Activo = '1' means deleted, the reverse of what
    // the column name suggests.
    const Movida movidas[] = {
        {"invoiced", "UPDATE proyectos SET Estado = 'FACTURADO'", false},
        {"refused", "UPDATE proyectos SET Estado = 'RECUSADO'", false},
        {"deleted", "UPDATE proyectos SET Activo = '1'", false},
        {"approved", "UPDATE proyectos SET Estado = 'APROVADO'", true},
    };

    for (const Comando& c : comandos) {
        SCOPED_TRACE(c.nombre);
        {
            // The project as loaded: the command writes.
            Control_De_Proyectos* f = cargado();
            c.preparar(f);
            // Taken after preparar, so that nothing written while preparing counts as the
            // command's own write.
            const QString antes = contenido();
            // Boxes are scripted before the click, because the command shows them while the click
            // is still running.
            if (c.pregunta) Boxes::expect(c.pregunta, rt::vbYes);
            c.pulsar(f);
            EXPECT_NE(contenido(), antes) << "the command wrote nothing on a project that allows it";
            testsupport::resetProgram();
        }
        for (const Movida& m : movidas) {
            // Leaves out one pair, ELIMINAR on an approved project, since approval does not forbid
            // deletion.
            if (m.soloModifica && !c.modifica) continue;
            SCOPED_TRACE(m.nombre);
            Control_De_Proyectos* f = cargado();
            c.preparar(f);
            // The order matters: the screen is prepared first, so it still holds the old state,
            // and the snapshot comes after this update, so the other station's change is not taken
            // for a write of the command.
            testsupport::exec(m.sql);
            const QString antes = contenido();
            if (c.pregunta) Boxes::expect(c.pregunta, rt::vbYes);
            // Queued after the question: the user answers Yes and is told afterwards, so a change
            // made while the question is open can still be caught.
            Boxes::expect(kCambiado);
            c.pulsar(f);
            EXPECT_EQ(Boxes::seen().last().title, " MARVO ");
            EXPECT_EQ(contenido(), antes);
            // The list is shown again, as it now is.
            ASSERT_TRUE(f->Timer1->fireIfArmed());
            EXPECT_FALSE(f->Frame5->Visible());
            EXPECT_TRUE(f->Frame2->Visible());
            testsupport::resetProgram();
        }
    }
}

}  // namespace
