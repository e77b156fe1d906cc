// The ambiente detail: adding an ambiente and saving its versions, CALCULAR, and the
// reservations of the ambiente.
#include "ProyectosFixture.h"

using testsupport::Boxes;

namespace {

const QString kCodigo = "POR FAVOR, VERIFIQUE EL CODIGO DEL AMBIENTE";
const QString kSalvar = "Esta seguro que desea SALVAR ESTE AMBIENTE";
const QString kAdicionar = "Esta seguro que desea ADICIONAR ESTE NUEVO AMBIENTE";

// Tests the ambiente panel on a small project with two ambientes. Saving adds a row to
// proyectos_itens and leaves the older ones, and the row with the highest Cod_Ord is the current
// version. proyecto() has to run first; editar() goes through abrir(), which finds the line in the
// grid. After a save the panel closes and Timer2 must fire to refresh the grid before a line is
// opened again.
class Ambientes : public ::testing::Test {
protected:
    void SetUp() override { proy::limpiar("TODOS"); }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }

    // Project 1 (in `moneda`) with ambiente 1 "A1" and ambiente 2, whose older version had
    // the code "B1" and whose current one has "B2"; the project opened for modification.
    static Control_De_Proyectos* proyecto(const QString& moneda = "G$")
    {
        // The currency is set on the project row because it decides how amounts are rounded: whole
        // numbers for G$, two decimals for U$D.
        proy::proyecto({.numero = 1, .moneda = moneda});
        proy::version(1, 1, "A1", "COCINA", "1000");
        proy::version(1, 2, "B1", "LIVING", "500");
        proy::version(1, 2, "B2", "LIVING", "600");
        Control_De_Proyectos* f = proy::abrir();
        proy::cargar(f, 1);
        // Without this press the ambiente could be viewed but its own MODIFICAR would not be
        // offered.
        f->Command4->click();
        return f;
    }
    // Opens the ambiente listed with `orden`, as viewed (no MODIFICAR).
    static void abrir(Control_De_Proyectos* f, const QString& orden)
    {
        // Row 0 holds the headings and column 1 the code. The search goes by code because a row's
        // position can change between saves.
        for (int r = 1; r < f->MSHFlexGrid2->Rows(); ++r) {
            if (f->MSHFlexGrid2->TextMatrix(r, 1) == orden) {
                f->MSHFlexGrid2->clickCell(r, 1);
                ASSERT_TRUE(f->Frame1->Visible());
                // Fires what opening the ambiente left armed. A test that later finds Timer3 armed
                // then knows that its own action did it.
                f->Timer3->fireIfArmed();
                return;
            }
        }
        FAIL() << "ambiente " << orden.toStdString() << " is not listed";
    }
    // Opens it and presses MODIFICAR of the ambiente.
    static void editar(Control_De_Proyectos* f, const QString& orden)
    {
        abrir(f, orden);
        // A fatal failure inside abrir returns here and not out of the test, so this line also
        // stops the edit when the line was not found.
        ASSERT_TRUE(f->Command18->isEnabled());
        f->Command18->click();
        EXPECT_EQ(f->Command15->Caption(), "SALVAR");
        EXPECT_TRUE(f->Frame11->Visible());
    }
    static int versiones(int item)
    {
        // Counts rows, and a save adds one, so the result is the number of versions of the
        // ambiente.
        return testsupport::scalar("SELECT COUNT(*) FROM proyectos_itens WHERE Cod_Proyecto = 1 AND Cod_Iten = ?", {item})
            .toInt();
    }
    static QStringList lineas(Control_De_Proyectos* f)
    {
        QStringList out;
        // Rows with an empty first column are filler and are skipped. The text joins code,
        // ambiente, quantity and total.
        for (int r = 1; r < f->MSHFlexGrid2->Rows(); ++r)
            if (!f->MSHFlexGrid2->TextMatrix(r, 0).isEmpty())
                out << f->MSHFlexGrid2->TextMatrix(r, 1) + " " + f->MSHFlexGrid2->TextMatrix(r, 2) + " " +
                           f->MSHFlexGrid2->TextMatrix(r, 5) + " " + f->MSHFlexGrid2->TextMatrix(r, 7);
        return out;
    }
};

TEST_F(Ambientes, CodeTestOnSave)
{
    // B1 survives only in an older row of ambiente 2, so the test must look through all versions
    // of the other ambientes, while the ambiente's own A1 must not count against it. An empty code
    // is caught earlier, before the question is asked.
    struct Caso {
        const char* nombre;
        const char* codigo;
        bool pregunta;        // reaches the question
        const char* mensaje;  // after it, or instead of it
        int filasNuevas;
    };
    const Caso casos[] = {
        {"a code another ambiente used in an older version", "B1", true, "POR FAVOR, VERIFIQUE EL CODIGO DEL AMBIENTE", 0},
        {"another ambiente's current code", "B2", true, "POR FAVOR, VERIFIQUE EL CODIGO DEL AMBIENTE", 0},
        {"its own code", "A1", true, nullptr, 1},
        {"a new code", "A9", true, nullptr, 1},
        {"an empty code, refused before the question", "", false, "POR FAVOR, VERIFIQUE EL CODIGO DEL AMBIENTE", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        proy::limpiar("TODOS");
        Control_De_Proyectos* f = proyecto();
        editar(f, "A1");
        f->Text7->setText(c.codigo);
        // The boxes are scripted in the order they appear: the question, then the complaint. The
        // code is compared with the other ambientes only after the user has said yes.
        if (c.pregunta) Boxes::expect(kSalvar, rt::vbYes);
        if (c.mensaje) Boxes::expect(c.mensaje);
        f->Command15->click();
        // One version exists from the fixture. A refused save adds none and leaves the panel open
        // for a correction.
        EXPECT_EQ(versiones(1), 1 + c.filasNuevas);
        EXPECT_EQ(f->Frame1->Visible(), c.filasNuevas == 0);
        if (c.mensaje && c.pregunta) EXPECT_EQ(Boxes::seen().last().title, "MARVO S.A.");
        testsupport::resetProgram();
    }
}

TEST_F(Ambientes, ThreeSavesThreeRowsOneLine)
{
    Control_De_Proyectos* f = proyecto();
    for (int i = 1; i <= 3; ++i) {
        editar(f, "A1");
        f->Text18->setText(QStringLiteral("COCINA %1").arg(i));
        f->Text19->setText(QString::number(i));
        // The point separates thousands, so this is one thousand. With quantity i the totals are
        // 1.000, 2.000 and 3.000, without the total being typed.
        f->Text22->setText("1.000");
        Boxes::expect(kSalvar, rt::vbYes);
        f->Command15->click();
        EXPECT_FALSE(f->Frame1->Visible());
        // Without this the next editar would click a line loaded before the save.
        ASSERT_TRUE(f->Timer2->fireIfArmed());
    }
    // The fixture's version plus three saves. The grid still has one line for the ambiente,
    // showing the last version.
    EXPECT_EQ(versiones(1), 4);
    EXPECT_EQ(lineas(f), (QStringList{"A1 COCINA 3 3 3.000", "B2 LIVING 1 600"}));
    // The sum takes current versions alone: 3.000 for A1 and 600 for B2. The older rows, 500 for
    // B1 among them, are left out.
    EXPECT_EQ(f->Label49->Caption(), "3.600");
    // The stored values are numbers, the time the server's, the user the one signed in.
    EXPECT_EQ(proy::columna("SELECT CONCAT_WS('|', CANT, Precio_Unit, Valor_total, Usuario, Habilitado, "
                            "Fecha_Registro IS NOT NULL, Descuento) FROM proyectos_itens "
                            "WHERE Cod_Iten = 1 ORDER BY Cod_Ord DESC LIMIT 1"),
              QStringList{"3.00|1000.00|3000.00|ANA|0|1|5"});
}

// A price and total typed without Enter are stored as the project's currency shows them.
TEST_F(Ambientes, TypedAmountsAreStoredAsTheCurrencyShowsThem)
{
    struct Caso {
        const char* moneda;
        const char* precio;
        const char* total;
        const char* guardado;  // Precio_Unit|Valor_total
    };
    // G$ has no decimals, so 1500,5 goes up to 1501 and 1500,49 down to 1500. U$D has two, so
    // 10,555 becomes 10.56 and 21,115 becomes 21.12: a half is rounded up in both.
    const Caso casos[] = {
        {"G$", "1500,5", "3001,5", "1501.00|3002.00"},
        {"G$", "1500,49", "3000,4", "1500.00|3000.00"},
        {"U$D", "10,555", "21,115", "10.56|21.12"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.moneda) + " " + c.precio);
        proy::limpiar("TODOS");
        Control_De_Proyectos* f = proyecto(c.moneda);
        editar(f, "A1");
        f->Text19->setText("2");
        f->Text22->setText(c.precio);
        // Typed after the quantity and the price, which give a total of their own, so that the
        // typed text is what the save finds.
        f->Text28->setText(c.total);
        Boxes::expect(kSalvar, rt::vbYes);
        f->Command15->click();
        EXPECT_EQ(proy::columna("SELECT CONCAT_WS('|', Precio_Unit, Valor_total) FROM proyectos_itens "
                                "WHERE Cod_Iten = 1 ORDER BY Cod_Ord DESC LIMIT 1"),
                  QStringList{c.guardado});
        // A reservation's price and total, the same way.
        ASSERT_TRUE(f->Timer2->fireIfArmed());
        editar(f, "A1");
        // The reservation has its own fields and its own save, but the expected texts are the
        // same, so both must round alike.
        f->Command27->click();
        f->Text46->setText("4");
        f->Text35->setText("VIDRIO TEMPLADO");
        f->Text47->setText("2");
        f->Text49->setText(c.precio);
        f->Text48->setText(c.total);
        f->Combo8->setText("NO");
        f->Command24->click();
        EXPECT_EQ(proy::columna("SELECT CONCAT_WS('|', Precio, Total) FROM proyectos_reservas"), QStringList{c.guardado});
        testsupport::resetProgram();
    }
}

TEST_F(Ambientes, EmptyAmountsKeepTheDefaultsAndHabilitadoOtherThanSiIsOne)
{
    Control_De_Proyectos* f = proyecto();
    editar(f, "A1");
    // Empty amounts are stored as 0.00 rather than NULL, and the save does not refuse them.
    f->Text19->setText("");
    f->Text22->setText("");
    f->Text28->setText("");
    f->Combo5->setText("S");  // what the Delete key leaves of "SI"
    Boxes::expect(kSalvar, rt::vbYes);
    f->Command15->click();
    EXPECT_EQ(proy::columna("SELECT CONCAT_WS('|', CANT, Precio_Unit, Valor_total, Habilitado) FROM proyectos_itens "
                            "WHERE Cod_Iten = 1 ORDER BY Cod_Ord DESC LIMIT 1"),
              QStringList{"0.00|0.00|0.00|1"});
    ASSERT_TRUE(f->Timer2->fireIfArmed());
    // Habilitado is stored the other way round from what its name suggests: 0 is shown as SI and 1
    // as NO. Anything but the exact text SI gives 1.
    EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(1, 8), "NO");
}

TEST_F(Ambientes, AddingANewAmbiente)
{
    Control_De_Proyectos* f = proyecto();
    f->Command9->click();
    f->Combo6->setText("MARVO");
    f->Command35->click();
    // Confirming the type has already written a row for item 3, with an empty code. That is why
    // the counts below start at 1 before anything is saved.
    EXPECT_EQ(f->Label60->Caption(), "3");
    EXPECT_EQ(f->Command15->Caption(), "ADICIONAR");
    f->Text7->setText("C1");
    f->Text18->setText("BAÑO");
    f->Combo2->setText("LINEA CLASICA");
    f->Text19->setText("2");
    f->Text22->setText("250");
    // A new ambiente starts without a delivery period.
    Boxes::expect(kAdicionar, rt::vbYes);
    // The delivery period is checked after the question, so a yes is needed to reach this message,
    // and the refusal writes nothing.
    Boxes::expect("EL PERIODO DE ENTREGA ES INCOMPATIBLE");
    f->Command15->click();
    EXPECT_EQ(versiones(3), 1);
    // No to the question.
    f->Text20->setText("45");
    Boxes::expect(kAdicionar, rt::vbNo);
    f->Command15->click();
    EXPECT_EQ(versiones(3), 1);
    Boxes::expect(kAdicionar, rt::vbYes);
    f->Command15->click();
    EXPECT_EQ(versiones(3), 2);
    // The condition on the code skips the blank row written when the type was chosen. The total, 2
    // × 250, was not typed.
    EXPECT_EQ(proy::columna("SELECT CONCAT_WS('|', TIPO, Orden_Produto, AMBIENTE, LINEA, Plazo_entrega, CANT, "
                            "Precio_Unit, Valor_total, Habilitado) FROM proyectos_itens "
                            "WHERE Cod_Iten = 3 AND Orden_Produto <> ''"),
              QStringList{"2|C1|BAÑO|LINEA CLASICA|45|2.00|250.00|500.00|0"});
    ASSERT_TRUE(f->Timer2->fireIfArmed());
    EXPECT_EQ(lineas(f).size(), 3);
}

// ---------------------------------------------------------------- CALCULAR

TEST_F(Ambientes, Calcular)
{
    struct Reserva {
        const char* total;
        const char* comisiona;
    };
    struct Caso {
        const char* nombre;
        const char* moneda;
        // A pointer to a member, so that the table can name the product line's option button
        // before any screen exists.
        rt::OptionButton* Control_De_Proyectos::*linea;
        bool xmlRojo;
        const char* xml;      // Label100
        const char* reserva;  // Label59
        std::vector<Reserva> reservas;
        int descuento;
        const char* cantidad;
        const char* unitario;
        const char* total;
        const char* mensaje;
    };
    const char* kXml = "POR FAVOR PRIMERO SUBA EL ARCHIVO XML DEL PROMOB";
    const char* kError = "POR FAVOR CONFIRME TODOS LOS VALORES QUE DEVE HAVER ALGUN ERROR";
    // DORVEL multiplies the XML amount by 1,45 × 2,3: 1.000 gives 3.335. For KORVENSTAL the factor
    // is 3,915, and 12.347,17 × 3,915 × 0,85 = 41.088,2949675 is shown as 41.088,29. In G$ the
    // unit price is rounded first: 1 gives 3,335, shown as 3, and three of them make 9, where
    // rounding at the end would give 10. MARVO ignores the XML and counts the reservations.
    const Caso casos[] = {
        {"DORVEL with discount 10", "G$", &Control_De_Proyectos::Option1, false, "1.000", "200",
         {{"100", "1"}, {"50", "0"}}, 10, "2", "3.519", "7.038", nullptr},
        {"KORVENSTAL in dollars", "U$D", &Control_De_Proyectos::Option7, false, "1.000,00", "0", {}, 0, "1",
         "3.915,00", "3.915,00", nullptr},
        {"MARVO with reservations", "G$", &Control_De_Proyectos::Option2, true, "", "500",
         {{"200", "1"}, {"300", "0"}}, 0, "1", "1.300", "1.300", nullptr},
        {"MARVO without reservations", "G$", &Control_De_Proyectos::Option2, true, "", "0", {}, 0, "1", "0", "0",
         nullptr},
        {"DORVEL with a red XML label", "G$", &Control_De_Proyectos::Option1, true, "", "0", {}, 0, "1", "777", "777",
         kXml},
        {"DORVEL with the reservations total empty", "G$", &Control_De_Proyectos::Option1, false, "1.000", "",
         {{"100", "1"}}, 0, "1", "3.335", "3.335", nullptr},
        // 12.349,97 × 1,45 × 2,3 × 0,9 = 37.068,434955: nothing is rounded before the unit price
        // (rounding each step to four decimals gave 37.068,44).
        {"DORVEL in dollars with a discount", "U$D", &Control_De_Proyectos::Option1, false, "12.349,97", "0", {}, 10,
         "2", "37.068,43", "74.136,86", nullptr},
        {"KORVENSTAL in dollars with a discount", "U$D", &Control_De_Proyectos::Option7, false, "12.347,17", "0", {},
         15, "1", "41.088,29", "41.088,29", nullptr},
        {"G$ rounds the unit price before the total", "G$", &Control_De_Proyectos::Option1, false, "1", "0", {}, 0,
         "3", "3", "9", nullptr},
        {"an empty quantity", "G$", &Control_De_Proyectos::Option2, true, "", "200", {{"200", "0"}}, 0, "", "200",
         "777", kError},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        proy::limpiar("TODOS");
        // CALCULAR reads the reservations from the table, so rows left by the previous case would
        // change its result.
        testsupport::truncate({"proyectos_reservas"});
        Control_De_Proyectos* f = proyecto(c.moneda);
        editar(f, "A1");
        // The discount first, on a state where moving the slider computes silently.
        f->Option2->setValue(true);
        f->Label59->setCaption("");
        f->Text19->setText("1");
        f->Slider1->setValue(c.descuento);
        // The rows go straight into the table, and the label is set separately below. They need
        // not agree: the first case has rows adding up to 150 and a label of 200. An empty label
        // leaves the rows out altogether, as the case with 3.335 shows.
        for (const Reserva& r : c.reservas)
            testsupport::exec("INSERT INTO proyectos_reservas (Cod_proyecto, Cod_Ambiente, Total, Comisiona) "
                              "VALUES (1, 1, ?, ?)",
                              {r.total, r.comisiona});
        (f->*c.linea)->setValue(true);
        f->Label41->setBackColor(c.xmlRojo ? 0x0000FF : 0x00FF00);
        f->Label100->setCaption(c.xml);
        f->Label59->setCaption(c.reserva);
        // 777 is a marker: where it is still there after the press, CALCULAR did not write that
        // field.
        f->Text22->setText("777");
        f->Text28->setText("777");
        f->Text19->setText(c.cantidad);
        if (c.mensaje) Boxes::expect(c.mensaje);
        f->Command25->click();
        // The unit price is written before the quantity is used. With an empty quantity the price
        // already shows 200 while the total stays 777. The missing XML stops earlier and leaves
        // both at 777.
        EXPECT_EQ(f->Text22->Text(), c.unitario);
        EXPECT_EQ(f->Text28->Text(), c.total);
        if (c.mensaje) EXPECT_EQ(Boxes::seen().last().title, "MARVO");
        testsupport::resetProgram();
    }
}

// A reservation read that fails ends CALCULAR with its one message: no database box, and
// the unit price and total as they were.
TEST_F(Ambientes, CalcularStopsWhenTheReservationsCannotBeRead)
{
    Control_De_Proyectos* f = proyecto();
    editar(f, "A1");
    f->Option2->setValue(true);
    // A filled label makes CALCULAR go to the table; with an empty one the reservations would not
    // count.
    f->Label59->setCaption("500");
    f->Text19->setText("1");
    f->Text22->setText("777");
    f->Text28->setText("777");
    // The destructor gives the table its name back however the test ends. Otherwise the later
    // tests would find no proyectos_reservas.
    struct TablaFuera {
        TablaFuera() { testsupport::exec("RENAME TABLE proyectos_reservas TO proyectos_reservas_fuera"); }
        ~TablaFuera() { testsupport::exec("RENAME TABLE proyectos_reservas_fuera TO proyectos_reservas"); }
    } fuera;
    Boxes::expect("POR FAVOR CONFIRME TODOS LOS VALORES QUE DEVE HAVER ALGUN ERROR");
    f->Command25->click();
    // The last box seen is CALCULAR's own, so no database message came after it.
    EXPECT_EQ(Boxes::seen().last().title, "MARVO");
    EXPECT_EQ(f->Text22->Text(), "777");
    EXPECT_EQ(f->Text28->Text(), "777");
}

// ---------------------------------------------------------------- reservations

TEST_F(Ambientes, ReservationsNewChangeDelete)
{
    Control_De_Proyectos* f = proyecto();
    // Reads the whole table in order of entry, so an unwanted extra row or a changed key fails the
    // comparison as well.
    auto filas = [] { return proy::columna("SELECT CONCAT_WS('|', Produto, Cantidad, Precio, Total, Cod_proyecto, "
                                          "Cod_Proveedor, Cod_Ambiente, Usuario, Proveedor, Comisiona) "
                                          "FROM proyectos_reservas ORDER BY Cod_Mov"); };

    // While the ambiente is only viewed, the three buttons do nothing.
    abrir(f, "A1");
    f->Command27->click();
    EXPECT_FALSE(f->Frame27->Visible());
    f->Command26->click();
    // abrir has already fired Timer3, so an armed timer here could come only from the delete
    // button.
    EXPECT_FALSE(f->Timer3->fireIfArmed());

    editar(f, "A1");
    f->Command27->click();
    EXPECT_TRUE(f->Frame27->Visible());
    EXPECT_EQ(f->Label54->Caption(), "NUEVO");
    EXPECT_EQ(f->Command24->Caption(), "SALVAR");
    // A field missing.
    Boxes::expect("POR FAVOR COMPLETE CORRECTAMENTE TODOS LOS CAMPOS");
    f->Command24->click();
    EXPECT_TRUE(filas().isEmpty());

    // The supplier's name is filled in as soon as the code is set, without Return.
    f->Text46->setText("4");
    EXPECT_EQ(f->Text44->Text(), "VIDRIOS DEL SUR");
    f->Text35->setText("VIDRIO TEMPLADO");
    f->Text47->setText("2");
    // The total follows from the price as it is typed: 2 × 1.500 = 3.000.
    f->Text49->setText("1.500");
    EXPECT_EQ(f->Text48->Text(), "3.000");
    f->Combo8->setText("NO");
    f->Command24->click();
    EXPECT_EQ(filas(), QStringList{"VIDRIO TEMPLADO|2.00|1500.00|3000.00|1|4|1|ANA|VIDRIOS DEL SUR|0"});
    // Saving arms Timer3, which closes the frame and reloads both the reservations grid and their
    // sum in Label59.
    ASSERT_TRUE(f->Timer3->fireIfArmed());
    EXPECT_FALSE(f->Frame27->Visible());
    EXPECT_EQ(f->MSHFlexGrid3->TextMatrix(1, 2), "VIDRIO TEMPLADO");
    EXPECT_EQ(f->Label59->Caption(), "3.000");

    // ELIMINAR right after NEW deletes nothing.
    f->Command27->click();
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
    f->Command26->click();
    EXPECT_EQ(Boxes::seen().last().title, " QOR INTERNET ");
    ASSERT_TRUE(f->Timer3->fireIfArmed());
    EXPECT_EQ(filas().size(), 1);

    // Change the listed one.
    f->MSHFlexGrid3->clickCell(1, 2);
    // Picking a listed reservation turns SALVAR into OK, and the save then updates that row and
    // does not insert another. The fields left alone keep the values loaded from the list.
    EXPECT_EQ(f->Command24->Caption(), "OK");
    f->Text35->setText("VIDRIO LAMINADO");
    f->Combo8->setText("SI");
    f->Command24->click();
    EXPECT_EQ(filas(), QStringList{"VIDRIO LAMINADO|2.00|1500.00|3000.00|1|4|1|ANA|VIDRIOS DEL SUR|1"});
    ASSERT_TRUE(f->Timer3->fireIfArmed());

    // A reservation of another ambiente with the same key is never touched from here.
    const QString codigo = f->MSHFlexGrid3->TextMatrix(1, 0);
    f->MSHFlexGrid3->clickCell(1, 2);
    // The row is moved to ambiente 2 behind the screen's back while its key is still selected. The
    // delete must compare project and ambiente as well as the key, so it finds nothing.
    testsupport::exec("UPDATE proyectos_reservas SET Cod_Ambiente = 2");
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
    f->Command26->click();
    EXPECT_EQ(filas().size(), 1);
    testsupport::exec("UPDATE proyectos_reservas SET Cod_Ambiente = 1");

    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
    // No row was clicked again, so the selection outlived the delete that matched nothing, and
    // with the row back in ambiente 1 the same press removes it.
    f->Command26->click();
    EXPECT_TRUE(filas().isEmpty()) << codigo.toStdString();
}

}  // namespace
