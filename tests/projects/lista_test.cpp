// The project list: scope, branch, removed and invoiced projects, the search and its
// order, the colours, and the click that opens a project.
#include "ProyectosFixture.h"

#include "app/Menu_Principal.h"

#include <QAction>

using testsupport::Boxes;

namespace {

// Each test picks the scope with proy::limpiar, stores projects, opens the form with proy::abrir
// and reads the grid back, mostly as the column of project numbers that proy::numerosDeLaLista
// returns. The rows go in before the form opens, because opening it is what fills the list; later
// changes come from a typed search or a click. The timers are fired by hand, so no test waits for
// one. TearDown checks that no scripted box is left over and then resets the program for the next
// test.
class Lista : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }
};

// One project for each reason to be shown or hidden: 1 is ANA's own, 2 belongs to LUIS, 3 is
// invoiced, 4 is removed (activo "1") and 5 is in another branch. Without a search at most 1 and 2
// can show.
void base()
{
    proy::proyecto({.numero = 1, .estado = "PENDIENTE", .usuario = "ANA"});
    proy::proyecto({.numero = 2, .estado = "APROVADO", .usuario = "LUIS"});
    proy::proyecto({.numero = 3, .estado = "FACTURADO", .usuario = "ANA"});
    proy::proyecto({.numero = 4, .estado = "PENDIENTE", .usuario = "ANA", .activo = "1"});
    proy::proyecto({.numero = 5, .estado = "PENDIENTE", .usuario = "ANA", .sucursal = "ENCARNACION"});
}

TEST_F(Lista, ScopeFollowsPermission32)
{
    struct Caso {
        const char* alcance;
        bool permiso32;
        QStringList esperados;
    };
    const Caso casos[] = {
        {"QUELMA", false, {"1"}},
        {"QUELMA", true, {"1", "2"}},
        {"TODOS", false, {"1", "2"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.alcance) + (c.permiso32 ? " +32" : ""));
        proy::limpiar(c.alcance);
        base();
        if (c.permiso32) proy::permisos({32});
        Control_De_Proyectos* f = proy::abrir();
        EXPECT_EQ(f->Acceso_Proyectos, c.permiso32 || QString(c.alcance) == "TODOS" ? "PERMITIDO" : "DENEGADO");
        // Newest first within the state: PENDIENTE before APROVADO (state descending).
        EXPECT_EQ(proy::numerosDeLaLista(f), c.esperados);
        // The next case needs a form opened under its own scope and permissions, so this one is
        // discarded here and not just in TearDown.
        testsupport::resetProgram();
    }
}

TEST_F(Lista, InvoicedOnlyThroughTheSearchAndRemovedNever)
{
    proy::limpiar("TODOS");
    base();
    Control_De_Proyectos* f = proy::abrir();
    EXPECT_EQ(proy::numerosDeLaLista(f), QStringList({"1", "2"}));

    proy::buscar(f, "3");
    EXPECT_EQ(proy::numerosDeLaLista(f), QStringList({"3"}));
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 6), "FACTURADO");
    EXPECT_EQ(f->MSHFlexGrid1->cellBackColor(1, 0), 0u) << "an invoiced project shows uncoloured";

    // Even its exact number does not bring back a removed project, unlike the invoiced one above.
    proy::buscar(f, "4");
    EXPECT_EQ(proy::numerosDeLaLista(f), QStringList());
    EXPECT_EQ(f->MSHFlexGrid1->Rows(), 2) << "the title row and one empty row";
    // Just the absence of 4 and 5 is checked, so other projects may match this text without
    // breaking the test.
    proy::buscar(f, "COCINA");
    EXPECT_FALSE(proy::numerosDeLaLista(f).contains("4"));
    EXPECT_FALSE(proy::numerosDeLaLista(f).contains("5")) << "another branch";
}

TEST_F(Lista, SearchMatchesCodesCustomersAndTexts)
{
    proy::limpiar("TODOS");
    // What "123" meets in each row: 123 its own number, 200 the whole customer code, 201 a piece
    // of the name, 202 the end of the alias. 203 must stay out because its customer code 1230
    // merely contains the digits: codes match whole, texts match in part. 204 and 205 have a
    // matching name but are in another branch or removed.
    proy::proyecto({.numero = 123, .cliente = "9", .nombre = "OTRO", .alias = "SALA"});
    proy::proyecto({.numero = 200, .cliente = "123", .nombre = "PEDRO GOMEZ", .alias = "BAÑO"});
    proy::proyecto({.numero = 201, .cliente = "9", .nombre = "CASA 1234 SRL", .alias = "LIVING"});
    proy::proyecto({.numero = 202, .cliente = "9", .nombre = "OTRO", .alias = "DEPTO 5123"});
    proy::proyecto({.numero = 203, .cliente = "1230", .nombre = "OTRO", .alias = "NADA"});
    proy::proyecto({.numero = 204, .sucursal = "ENCARNACION", .cliente = "9", .nombre = "CASA 123"});
    proy::proyecto({.numero = 205, .cliente = "9", .nombre = "CASA 123", .activo = "1"});
    Control_De_Proyectos* f = proy::abrir();

    proy::buscar(f, "123");
    // All the rows share the default state, so the number alone decides the order, highest first.
    EXPECT_EQ(proy::numerosDeLaLista(f), QStringList({"202", "201", "200", "123"}));

    // Typed lower case shows upper case with the caret at the end; a "%" is a plain character.
    proy::buscar(f, "sala");
    EXPECT_EQ(f->Maskedbox1->Text(), "SALA");
    EXPECT_EQ(f->Maskedbox1->cursorPosition(), 4);
    EXPECT_EQ(proy::numerosDeLaLista(f), QStringList({"123"}));
    // Passed on as a LIKE wildcard, this would list every project of the branch instead of none.
    proy::buscar(f, "%");
    EXPECT_EQ(proy::numerosDeLaLista(f), QStringList());
}

TEST_F(Lista, AtMostOneHundredInStateThenNumberOrder)
{
    proy::limpiar("TODOS");
    // seq_1_to_150 is a sequence table of MariaDB. ELT counts from 1, so seq 3 gives PENDIENTE,
    // seq 1 APROVADO and seq 2 AJUSTANDO, fifty rows of each.
    testsupport::exec("INSERT INTO proyectos (Cod_Proyecto, Estado, Sucursal, Usuario_Modificado) "
                      "SELECT seq, ELT(1 + seq % 3, 'PENDIENTE', 'APROVADO', 'AJUSTANDO'), 'QUELMA', 'ANA' "
                      "FROM seq_1_to_150");
    Control_De_Proyectos* f = proy::abrir();
    const QStringList lista = proy::numerosDeLaLista(f);
    ASSERT_EQ(lista.size(), 100);
    // PENDIENTE (seq % 3 = 0): 50 rows, 150 down to 3; then APROVADO (seq % 3 = 1): 148, 145, ...
    QStringList esperados;
    for (int n = 150; n >= 3; n -= 3) esperados << QString::number(n);
    // Fifty more numbers, 148 down to 1, fill the hundred. The limit falls exactly after APROVADO,
    // so no AJUSTANDO row may appear.
    for (int n = 148; esperados.size() < 100; n -= 3) esperados << QString::number(n);
    EXPECT_EQ(lista, esperados);
}

TEST_F(Lista, RowsColouredByStateAndHeaders)
{
    proy::limpiar("TODOS");
    // Colours keep red in the low byte, so 0x0000FF is red. The lower-case "pendiente" expects 0:
    // the state is compared with its case.
    const std::pair<const char*, quint32> estados[] = {
        {"PENDIENTE", 0x0000FFu}, {"AGUARDANDO", 0x00FFFFu}, {"AJUSTANDO", 0xC0E0FFu},
        {"APROVADO", 0x00FF00u},  {"RECUSADO", 0xFFC0C0u},   {"pendiente", 0u},
    };
    int n = 1;
    for (auto [e, c] : estados) proy::proyecto({.numero = n++, .estado = e});
    Control_De_Proyectos* f = proy::abrir();
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r) {
        // The grid is sorted by state, not by insertion, so the expected colour is looked up from
        // the state each row shows.
        const QString estado = f->MSHFlexGrid1->TextMatrix(r, 6);
        quint32 esperado = 0;
        for (auto [e, c] : estados)
            if (estado == e) esperado = c;
        for (int col = 0; col < 7; ++col) EXPECT_EQ(f->MSHFlexGrid1->cellBackColor(r, col), esperado) << estado.toStdString();
    }
    const QStringList titulos = {"Nº PROY.", "FECHA", "COD", "CLIENTE", "DESCRIPCION", "PROYECTISTA", "ESTADO"};
    const int anchos[] = {900, 1100, 700, 4500, 4500, 4500, 1300};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(0, c), titulos[c]);
        EXPECT_EQ(f->MSHFlexGrid1->ColWidth(c), anchos[c]);
    }
    // The list counts from 0 and the grid has its title in row 0, hence the + 1. Were project 1
    // absent, indexOf would give -1 and the checks would read the title row and fail.
    const int fila = proy::numerosDeLaLista(f).indexOf("1") + 1;
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(fila, 1), "05/03/2024");
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(fila, 3), "JUAN PEREZ");
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(fila, 5), "LUIS DISEÑO");
}

TEST_F(Lista, ClickOpensAProjectAndTheTitleRowDoesNothing)
{
    proy::limpiar("TODOS");
    proy::proyecto({.numero = 8});
    Control_De_Proyectos* f = proy::abrir();
    f->MSHFlexGrid1->clickCell(0, 1);
    // Opening a project goes through Timer10, so a timer that is not armed proves that the click
    // on the title started nothing.
    EXPECT_FALSE(f->Timer10->fireIfArmed());
    EXPECT_EQ(f->Label4->Caption(), "00000");

    proy::cargar(f, 8);
    EXPECT_TRUE(f->Frame5->Visible());
    EXPECT_FALSE(f->Frame2->Visible());
    EXPECT_FALSE(f->Frame25->Visible());
    EXPECT_EQ(f->Frame5->Left(), 120);
    EXPECT_EQ(f->Frame5->Top(), 120);

    // Any run of the list returns to list mode with the command column restored.
    f->Command4->click();
    EXPECT_FALSE(f->Frame12->Visible());
    // Changing the search text arms Timer1, which runs the list again.
    f->Maskedbox1->setText("X");
    ASSERT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_FALSE(f->Frame5->Visible());
    EXPECT_FALSE(f->Frame21->Visible());
    EXPECT_TRUE(f->Frame2->Visible());
    EXPECT_TRUE(f->Frame25->Visible());
    EXPECT_TRUE(f->Frame12->Visible());
}

TEST_F(Lista, MenuItemShowsTheScreen)
{
    proy::limpiar("TODOS");
    // Goes through the menu action, not proy::abrir, so the link from the menu to the form is
    // tested too.
    Menu_Principal::get()->Menu_Control_Proyectos->trigger();
    ASSERT_TRUE(Control_De_Proyectos::isLoaded());
    Control_De_Proyectos* f = Control_De_Proyectos::get();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), "MARVO - CONTROL DE  PROYECTOS");
    EXPECT_EQ(f->Combo4->Text(), "QUELMA");
    EXPECT_EQ(f->Combo1->Text(), "ELEGIR");
    EXPECT_EQ(f->Combo1->ListCount(), 1) << "the currency box offers only G$";
    EXPECT_EQ(f->Combo2->List(0), "LINEA CLASICA");
    EXPECT_EQ(f->Combo6->List(0), "DORVEL");
    EXPECT_EQ(f->Combo6->List(2), "MARVO");
    f->Command13->click();
    EXPECT_FALSE(Control_De_Proyectos::isLoaded());
}

}  // namespace
