// The allowance list and the pick: rights, order and colours, formats, the buttons of
// pending and finished allowances, and the permission asked when the screen opens.
#include "viaticos_fixture.h"

#include "session/Permisos.h"

using namespace viaticostest;
using testsupport::Boxes;

namespace {

class ViaticosList : public ViaticosTest {};

TEST_F(ViaticosList, BoxListFollowsTheUsersRights)
{
    struct Case {
        const char* alcance;
        std::vector<std::pair<int, const char*>> derechos;
        QStringList cajas;
    };
    const Case cases[] = {
        // Every cash box in Orden order, bank accounts left out.
        {"TODOS", {}, {"SELECCIONAR CAJA", "CAJA DOLARES", "CAJA CENTRAL", "CAJA EUROS", "CAJA VIATICOS G$ QLM",
                       "CAJA VIATICOS U$D QLM"}},
        {"QUELMA", {}, {"SELECCIONAR CAJA"}},
        {"QUELMA", {{1, "X"}, {2, ""}}, {"SELECCIONAR CAJA", "CAJA CENTRAL"}},
    };
    for (const Case& c : cases) {
        // Each case starts from a closed screen, because the box list belongs to the session it
        // was opened with. The rights are deleted as well, since derechoCaja adds rows and would
        // carry one case into the next.
        testsupport::resetProgram();
        testsupport::exec("DELETE FROM usuarios_permisos_cajas");
        sesion(c.alcance, {Permisos::Codigo::MENU_CONTROL_VIATICOS});
        for (const auto& [caja, marca] : c.derechos) derechoCaja(caja, marca);
        abrir();
        QStringList cajas;
        for (int i = 0; i < f->Combo1->ListCount(); ++i) cajas << f->Combo1->List(i);
        EXPECT_EQ(cajas, c.cajas) << c.alcance;
    }
}

TEST_F(ViaticosList, WithoutPermission11TheScreenDoesNotOpen)
{
    sesion("QUELMA");
    Boxes::expect("NO TIENES PERMISO");
    Control_Viaticos::Mostrar();
    EXPECT_FALSE(Control_Viaticos::isLoaded());
    // Same user and scope, now with the permission: the difference between the two attempts is
    // that one row, so the refusal can't be blamed on the scope.
    sesion("QUELMA", {Permisos::Codigo::MENU_CONTROL_VIATICOS});
    Control_Viaticos::Mostrar();
    EXPECT_TRUE(Control_Viaticos::isLoaded());
}

TEST_F(ViaticosList, PendingFirstInRedNewestFirstWithFormatsAndTimes)
{
    const qint64 a = viatico("G$", "1500000", "1", "2026-03-01 08:05:00");
    const qint64 b = viatico("U$D", "1234.5", "0", "2026-03-05 14:30:00");
    const qint64 c = viatico("G$", "250000", "0", "2026-03-06 23:59:00");
    const qint64 d = viatico("G$", "1000", "1", "2026-03-07 00:10:00");
    // viatico writes QUELMA for its rows, so the branch is changed afterwards. This row has the
    // latest date and would head the finished ones if the branch filter failed; the grid must hold
    // the headings plus three rows.
    testsupport::exec("UPDATE control_viaticos SET Sucursal = 'ENCARNACION' WHERE Cod_Mov_Viatico = ?", {d});
    abrir();
    ASSERT_EQ(f->Combo3->ListCount(), 1);
    EXPECT_EQ(f->Combo3->Text(), "QUELMA");
    const auto* g = f->MSHFlexGrid1;
    ASSERT_EQ(g->Rows(), 4);
    struct Row {
        qint64 cod;
        const char* fecha;
        const char* valor;
        const char* moneda;
        const char* estado;
        bool rojo;
    };
    // Amounts follow the currency of the row: 1234.5 in U$D shows two decimals as 1.234,50, while
    // 250000 in G$ shows none.
    const Row rows[] = {
        {c, "06/03/2026 23:59", "250.000", "G$", "PENDIENTE", true},
        {b, "05/03/2026 14:30", "1.234,50", "U$D", "PENDIENTE", true},
        {a, "01/03/2026 08:05", "1.500.000", "G$", "FINALIZADO", false},
    };
    for (int i = 0; i < 3; ++i) {
        const int r = i + 1;
        EXPECT_EQ(g->TextMatrix(r, 0), QString::number(rows[i].cod)) << r;
        EXPECT_EQ(g->TextMatrix(r, 1), rows[i].fecha) << r;
        EXPECT_EQ(g->TextMatrix(r, 4), rows[i].valor) << r;
        EXPECT_EQ(g->TextMatrix(r, 5), rows[i].moneda) << r;
        EXPECT_EQ(g->TextMatrix(r, 7), rows[i].estado) << r;
        // The colour belongs to the whole row, so all nine columns are checked and not just the
        // state.
        for (int col = 0; col < 9; ++col)
            EXPECT_EQ(g->cellBackColor(r, col), rows[i].rojo ? rt::vbRed : 0u) << r << "," << col;
    }
    EXPECT_EQ(g->TextMatrix(0, 0), "COD VIA.");
    EXPECT_EQ(g->TextMatrix(0, 8), "USUARIO");
    EXPECT_EQ(g->ColWidth(6), 3500);
}

TEST_F(ViaticosList, EmptyBranchShowsOneEmptyRowThatOpensNothing)
{
    abrir();
    // An empty result still leaves the headings and one blank row. Clicking that row must keep the
    // list in view, as it carries no allowance number to open.
    EXPECT_EQ(f->MSHFlexGrid1->Rows(), 2);
    f->MSHFlexGrid1->clickCell(1, 0);
    EXPECT_FALSE(f->Frame3->Visible());
    EXPECT_TRUE(f->Frame2->Visible());
}

TEST_F(ViaticosList, PickShowsTheAllowanceAndItsButtonsByState)
{
    const qint64 pend = viatico("U$D", "1234.5", "0", "2026-03-05 14:30:00");
    const qint64 fin = viatico("G$", "1500000", "1", "2026-03-01 08:05:00");
    abrir();
    struct Case {
        qint64 cod;
        bool pendiente;
        const char* valor;
        const char* hora;
    };
    for (const Case& c : {Case{pend, true, "1.234,50", "14:30"}, Case{fin, false, "1.500.000", "08:05"}}) {
        // VOLVER comes first so that the second round picks from the list again and not from the
        // allowance of the round before. On the first round nothing has been picked yet.
        f->Command10->press();
        elegir(c.cod);
        EXPECT_TRUE(f->Frame3->Visible());
        EXPECT_FALSE(f->Frame2->Visible());
        EXPECT_FALSE(f->Frame6->Visible());
        EXPECT_FALSE(f->Frame5->isEnabled());
        EXPECT_EQ(f->Label6->Caption(), QString::number(c.cod));
        EXPECT_EQ(f->Text8->Text(), c.valor);
        EXPECT_EQ(f->MaskEdBox2->Text(), c.hora);
        EXPECT_EQ(f->Text18->Text(), "12");
        EXPECT_EQ(f->Text16->Text(), "CARLOS BENITEZ");
        // These four follow the state: enabled for the pending allowance, disabled for the
        // finished one. Frame5, checked above, stays disabled in both cases.
        EXPECT_EQ(f->Command5->isEnabled(), c.pendiente);
        EXPECT_EQ(f->Command8->isEnabled(), c.pendiente);
        EXPECT_EQ(f->Command9->isEnabled(), c.pendiente);
        EXPECT_EQ(f->Frame1->isEnabled(), c.pendiente);
        EXPECT_FALSE(f->Command14->Visible());
    }
}

TEST_F(ViaticosList, EliminarChangesNothingAndVolverKeepsTheList)
{
    const qint64 a = viatico("G$", "1000", "0");
    abrir();
    elegir(a);
    // No question is scripted for this press, and both the row count and the state must come out
    // as they were.
    f->Command9->press();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM control_viaticos"), "1");
    EXPECT_EQ(valor("SELECT ESTADO FROM control_viaticos"), "0");
    // Inserted after the list was loaded. A reload on VOLVER would give three rows, headings
    // included; the expected two show that the old list is kept.
    viatico("G$", "2000", "0");
    f->Command10->press();
    EXPECT_FALSE(f->Frame3->Visible());
    EXPECT_TRUE(f->Frame6->Visible());
    EXPECT_EQ(f->MSHFlexGrid1->Rows(), 2) << "VOLVER does not reload";
}

TEST_F(ViaticosList, MovementPanelsCloseOnPickNuevoAndVolver)
{
    const qint64 a = viatico("G$", "1000", "0");
    const qint64 b = viatico("G$", "1000", "1");
    abrir();
    elegir(a);
    elegirTipo("ANTECIPO");
    EXPECT_TRUE(f->Frame11->Visible());
    f->Command10->press();
    EXPECT_FALSE(f->Frame11->Visible());
    elegir(a);
    // The return panel is left open on the pending allowance, and its state is checked after the
    // finished one is picked, where it must not reappear.
    elegirTipo("DEVOLUCION");
    EXPECT_TRUE(f->Frame4->Visible());
    f->Command10->press();
    elegir(b);
    EXPECT_FALSE(f->Frame4->Visible());
    f->Command10->press();
    elegir(a);
    // Here the chooser is still open when NUEVO is pressed, without VOLVER in between, so NUEVO
    // itself has to close it.
    f->Command4->press();
    f->Command6->press();
    EXPECT_FALSE(f->Frame9->Visible());
}

}  // namespace
