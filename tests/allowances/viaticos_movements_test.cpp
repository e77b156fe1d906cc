// The movements of an allowance, their exact total and FINALIZAR.
#include "viaticos_fixture.h"

#include "expenses/Lanz_Gasto_Viaticos.h"

using namespace viaticostest;
using testsupport::Boxes;

namespace {

class ViaticosMovements : public ViaticosTest {
protected:
    // An allowance opened through the screen; returns its number.
    qint64 abrirViatico(const QString& caja, const QString& monto)
    {
        // Needs the screen open. The highest key is taken as the allowance just created, so a
        // refused opening would hand back an earlier one, or 0 on an empty table.
        nuevo(caja, monto);
        confirmarNuevo();
        return valor("SELECT MAX(Cod_Mov_Viatico) FROM control_viaticos").toLongLong();
    }
    void finalizar(const char* refusal = nullptr)
    {
        Boxes::expect("Esta seguro que desea FINALIZAR ESTE VIATICO?", rt::vbYes);
        // Queued after the question, in the order the boxes appear. A refusal that doesn't come
        // stays pending and fails the test in TearDown.
        if (refusal) Boxes::expect(refusal);
        f->Command5->press();
        correrTimers();
    }
};

TEST_F(ViaticosMovements, AFreshAllowanceListsNothing)
{
    abrir();
    const qint64 v = abrirViatico(kCentral, "500.000");
    elegir(v);
    // Opening writes a TR_V_E movement for the allowance, yet that is the money handed over and
    // not a use of it: the grid keeps its single blank row and the total is 0.
    EXPECT_EQ(f->MSHFlexGrid2->Rows(), 2);
    EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(1, 0), "");
    EXPECT_EQ(f->Label1->Caption(), "0");
    EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(0, 4), "DESTINO");
}

TEST_F(ViaticosMovements, AnExpenseAnAdvanceAndAReturnOnlyOfThisAllowance)
{
    abrir();
    const qint64 v = abrirViatico(kCentral, "500.000");
    const qint64 otro = abrirViatico(kCentral, "1.000");
    // One expense that counts and three rows that must not. Their small amounts 7, 3 and 4 would
    // show up in the total if one slipped in.
    movimiento(v, "C_G", "100000", "100000", 900, "2026-03-01");
    movimiento(otro, "C_G", "7", "7", 901);          // another allowance
    movimiento(v, "G", "3", "3", 902);               // another series
    movimiento(v, "TR_V_R", "4", "4", 903);          // a receiving row
    elegir(v);
    antecipar("50.000", "para taxi");
    devolver("20.000");
    const auto* g = f->MSHFlexGrid2;
    ASSERT_EQ(g->Rows(), 4);
    QStringList tipos;
    // Sorted because the test does not fix the order of the advance and the return; the loop below
    // likewise finds its row by type.
    for (int r = 1; r < 4; ++r) tipos << g->TextMatrix(r, 0);
    tipos.sort();
    EXPECT_EQ(tipos, (QStringList{"ANTECIPO", "DEVOLUCION", "GASTO"}));
    for (int r = 1; r < 4; ++r) {
        if (g->TextMatrix(r, 0) == "GASTO") {
            EXPECT_EQ(g->TextMatrix(r, 1), "55");
            EXPECT_EQ(g->TextMatrix(r, 4), "HOTEL SUR");
            EXPECT_EQ(g->TextMatrix(r, 6), "100.000");
        } else if (g->TextMatrix(r, 0) == "ANTECIPO") {
            EXPECT_EQ(g->TextMatrix(r, 1), valor("SELECT Lanz_rh FROM Movimientos WHERE Serie = 'RH_A'"));
            EXPECT_EQ(g->TextMatrix(r, 4), "CARLOS BENITEZ");
            EXPECT_EQ(g->TextMatrix(r, 5), "PARA TAXI");
        } else {
            // The openings left TR_V_E rows too; the condition on Valor picks the return out of
            // them.
            EXPECT_EQ(g->TextMatrix(r, 1), valor("SELECT Lanz_Caja FROM Movimientos WHERE Serie = 'TR_V_E' AND Valor > 0"));
            EXPECT_EQ(g->TextMatrix(r, 4), "ENVIADO A CAJA CENTRAL");
        }
    }
    // 100.000 of expense, 50.000 advanced and 20.000 returned.
    EXPECT_EQ(f->Label1->Caption(), "170.000");
    // The newest on top: the expense is dated before the others.
    EXPECT_EQ(g->TextMatrix(3, 0), "GASTO");
}

TEST_F(ViaticosMovements, DollarCentsAddUpAndCloseTheAllowance)
{
    abrir();
    const qint64 v = abrirViatico(kDolares, "20,80");
    movimiento(v, "C_G", "10.40", "10.40", 900);
    movimiento(v, "C_G", "10.40", "10.40", 901);
    elegir(v);
    // The cell drops the cents and shows 10, but the total is 20,80. Adding the cells as shown
    // would give 20 and the allowance would not close.
    EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(1, 6), "10");
    EXPECT_EQ(f->Label1->Caption(), "20,80");
    finalizar();
    // Closing also records the login of the session and a closing date, not just the state.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', ESTADO, Usuario_Cierre, Fecha_Cierre IS NOT NULL) FROM control_viaticos "
                    "WHERE Cod_Mov_Viatico = ?", {v}),
              "1|OPERADOR|1");
    EXPECT_FALSE(f->Frame3->Visible());
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(filaDe(v), 7), "FINALIZADO");
}

TEST_F(ViaticosMovements, AnExpenseInAnotherCurrencyCountsWhatLeftTheBox)
{
    abrir();
    const qint64 v = abrirViatico(kDolares, "10");
    // A guaraní expense paid from the dollar travel box: 73.000 G$ are 10 U$D out of the box.
    movimiento(v, "C_G", "10", "73000", 900);
    // The total takes the 10 that left the box, not the 73000 of the expense, so it matches the 10
    // U$D of the allowance and closes.
    elegir(v);
    EXPECT_EQ(f->Label1->Caption(), "10,00");
    finalizar();
    EXPECT_EQ(valor("SELECT ESTADO FROM control_viaticos WHERE Cod_Mov_Viatico = ?", {v}), "1");
}

TEST_F(ViaticosMovements, OneUnitOffIsRefused)
{
    abrir();
    // One guaraní short and one too many: the total must equal the allowance, so spending more
    // does not close it either.
    for (const char* salida : {"99999", "100001"}) {
        const qint64 v = abrirViatico(kCentral, "100.000");
        movimiento(v, "C_G", salida, salida, 900);
        elegir(v);
        finalizar("ERROR, EL VALOR DE ESTE VIATICO AUN NO CIERRA");
        EXPECT_EQ(valor("SELECT ESTADO FROM control_viaticos WHERE Cod_Mov_Viatico = ?", {v}), "0") << salida;
        // The refused allowance stays on screen; going back to the list readies the next round.
        f->Command10->press();
    }
}

TEST_F(ViaticosMovements, TwoStationsFinalising)
{
    abrir();
    const qint64 v = abrirViatico(kCentral, "1.000");
    movimiento(v, "C_G", "1000", "1000", 900);
    elegir(v);
    // The other station finished it first.
    testsupport::exec("UPDATE control_viaticos SET ESTADO = '1', Usuario_Cierre = 'OTRO' WHERE Cod_Mov_Viatico = ?", {v});
    // The amounts match here, so the refusal comes from the state found in the database, not the
    // pending one the screen still shows. The closing user of the other station must survive.
    finalizar("ESTE VIATICO YA NO ESTA PENDIENTE");
    EXPECT_EQ(valor("SELECT Usuario_Cierre FROM control_viaticos WHERE Cod_Mov_Viatico = ?", {v}), "OTRO");
}

TEST_F(ViaticosMovements, AMovementAddedMeanwhileKeepsItOpen)
{
    abrir();
    const qint64 v = abrirViatico(kCentral, "1.000");
    movimiento(v, "C_G", "1000", "1000", 900);
    elegir(v);
    // Added after the screen had loaded a matching total of 1.000. Finalising has to count the
    // rows afresh, find 1.005 and refuse; the label then shows the new total.
    movimiento(v, "C_G", "5", "5", 901);
    finalizar("ERROR, EL VALOR DE ESTE VIATICO AUN NO CIERRA");
    EXPECT_EQ(valor("SELECT ESTADO FROM control_viaticos WHERE Cod_Mov_Viatico = ?", {v}), "0");
    EXPECT_EQ(f->Label1->Caption(), "1.005");
}

TEST_F(ViaticosMovements, TheChooserListsThreeEntriesAndIgnoresOtherTexts)
{
    abrir();
    const qint64 v = abrirViatico(kCentral, "1.000");
    elegir(v);
    f->Command4->press();
    // The second press shows that the entries are filled anew and not appended: still three.
    f->Command4->press();
    EXPECT_EQ(f->Combo2->ListCount(), 3);
    EXPECT_EQ(f->Combo2->Text(), "SELECCIONE");
    f->Command2->press();
    EXPECT_TRUE(f->Frame9->Visible());
    // A beginning of "ANTECIPO" is not enough. As with the untouched "SELECCIONE", the chooser
    // stays open and no panel appears.
    f->Combo2->setText("ANTECI");
    f->Command2->press();
    EXPECT_TRUE(f->Frame9->Visible());
    EXPECT_FALSE(f->Frame11->Visible());
}

TEST_F(ViaticosMovements, APanelOfAnAllowanceFinishedElsewhereWritesNothing)
{
    abrir();
    const qint64 v = abrirViatico(kCentral, "1.000");
    elegir(v);
    f->Command4->press();
    // The state changes between opening the chooser and its OK, which is why elegirTipo, doing
    // both at once, is not used here. The check must happen on OK.
    testsupport::exec("UPDATE control_viaticos SET ESTADO = '1' WHERE Cod_Mov_Viatico = ?", {v});
    f->Combo2->setText("ANTECIPO");
    Boxes::expect("ESTE VIATICO YA NO ESTA PENDIENTE");
    f->Command2->press();
    EXPECT_FALSE(f->Frame11->Visible());
}

}  // namespace

namespace {

TEST_F(ViaticosMovements, GastoPreparesTheTravelExpenseScreenForThisAllowance)
{
    abrir();
    const qint64 v = abrirViatico(kCentral, "500.000");
    elegir(v);
    elegirTipo("GASTO");
    ASSERT_TRUE(Lanz_Gasto_Viaticos::isLoaded());
    Lanz_Gasto_Viaticos* g = Lanz_Gasto_Viaticos::get();
    // The same allowance number has to reach both labels and the caption, tying the new expense to
    // this allowance.
    const QString n = QString::number(v);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->Label99->Caption(), n);
    EXPECT_EQ(g->Label30->Caption(), n);
    EXPECT_EQ(g->Label31->Caption(), "VIATICO Nº " + n);
    EXPECT_FALSE(g->Label31->isHidden());
    EXPECT_EQ(g->Text12->Text(), "NUEVO");
    EXPECT_FALSE(f->Frame9->isVisible());

    // After the expense is paid, the allowance's movements are loaded again.
    f->Timer1->setInterval(0);
    // Choosing GASTO leaves this callback behind for the expense screen. The interval was set to 0
    // first, so a positive one afterwards shows that the call armed the movement timer again.
    ASSERT_TRUE(Lanz_Gasto_Viaticos::recargarViatico);
    Lanz_Gasto_Viaticos::recargarViatico();
    EXPECT_GT(f->Timer1->Interval(), 0);
}

}  // namespace
