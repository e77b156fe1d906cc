// The entry panel: its field rules, the new save with its columns, and the refusals.
#include "GastoFixture.h"

#include "runtime/MsgBox.h"

using testsupport::Boxes;

namespace gastotest {
namespace {

// Fills the expense entry, presses its buttons and keys, and compares the fields, the message
// boxes and the stored Movimientos row with what each case expects. Some tests look only at the
// form, such as due dates, visible rows, lookups and key filters; others save through guardar and
// read the row back by the number it returns. Tests that loop without saving end each case with
// Command20 and a firing of Timer1, so the next case starts a new entry. Expected boxes are
// registered before the action that raises them.
class Entry : public GastoTest {};

TEST_F(Entry, TaxClassDecidesNumberColumnAndAmountColumn)
{
    // The tax class decides where the one document number goes. With "Sin Factura", 555 lands in
    // Recibo and Factura_Legal holds "0"; with the other classes it lands in Factura_Legal and
    // Recibo is empty.
    struct Case {
        const char* clase;
        const char* label;
        const char* factura;
        const char* recibo;
        const char* conFactura;
        const char* columna;  // the one amount column holding VALOR (none for "Sin Factura")
    };
    const Case cases[] = {
        {"Sin Factura", "RECIBO", "0", "555", "N", nullptr},
        {"Exenta", "FACTURA", "555", "", "S", "Valor_Exenta"},
        {"IVA 5 %", "FACTURA", "555", "", "S", "Valor_Iva_5"},
        {"IVA 10 %", "FACTURA", "555", "", "S", "Valor_Iva_10"},
        {"IVA 100 %", "FACTURA", "555", "", "S", "Valor_Iva_100"},
    };
    Lanz_Gasto* f = abrir();
    for (const Case& c : cases) {
        Entrada e;
        e.clase = c.clase;
        e.numero = "555";
        e.valor = "1500000";
        // guardar fills the form itself; this earlier filling is there so that the label and the
        // grouped amount can be checked before the save.
        llenar(f, e);
        EXPECT_EQ(f->Label1->Caption(), c.label) << c.clase;
        EXPECT_EQ(f->Text6->Text(), "1.500.000") << "the G$ amount is grouped by thousands";
        const qint64 lanz = guardar(f, e);
        auto r = fila("Lanz = ?", {lanz});
        EXPECT_EQ(r["Serie"], "G");
        EXPECT_EQ(r["Factura_Legal"], c.factura) << c.clase;
        EXPECT_EQ(r["Recibo"], c.recibo) << c.clase;
        EXPECT_EQ(r["Con_Factura"], c.conFactura) << c.clase;
        EXPECT_EQ(dec(r["Valor"]), dec("1500000"));
        // The full amount has to be in the column of the chosen class and zero in the rest. For
        // "Sin Factura" columna is null, so each of them is expected to be 0 although Valor holds
        // 1500000; the null test also keeps the comparison from using a null pointer.
        for (const char* col : {"Valor_Exenta", "Valor_Iva_5", "Valor_Iva_10", "Valor_Iva_100"})
            EXPECT_EQ(dec(r[col]), dec(c.columna && QString(col) == c.columna ? "1500000" : "0")) << c.clase << " " << col;
        EXPECT_EQ(r["Produto"], QString("GASTO - Nº %1").arg(lanz));
        EXPECT_EQ(r["Fecha"], "2018-01-15");
        EXPECT_EQ(r["Venc"], "2018-01-15");
        EXPECT_EQ(r["Reg_Status"], "1");
        EXPECT_EQ(r["Confirmado_Pendiente"], "0");
        EXPECT_EQ(r["Usuario"], "ADMIN");
        EXPECT_EQ(r["Sucursal"], "QUELMA");
        EXPECT_EQ(r["Proveedor"], "FERRETERIA CENTRAL");
        EXPECT_EQ(r["Ruc"], "80012345-6");
        EXPECT_EQ(r["Ciudad"], "ASUNCION");
        EXPECT_EQ(r["Cod_Central_Costo"], "1");
        EXPECT_EQ(r["Central_Costo"], "ADMINISTRACION");
        EXPECT_EQ(r["Tipo_Gasto"], "PAPELERIA");
        EXPECT_EQ(r["Moneda"], "G$");
        EXPECT_EQ(r["Fobrix"], "0");
        EXPECT_EQ(r["Cod_proyecto"], "0");
        // The time changes with each run, so the check is only that one was stored.
        EXPECT_NE(r["Hora"], "<NULL>");
    }
    // The first expense of an empty ledger was number 1, and each got its own.
    EXPECT_EQ(columna("SELECT Lanz FROM Movimientos ORDER BY Lanz"), (QStringList{"1", "2", "3", "4", "5"}));
}

TEST_F(Entry, DueDateFollowsTheDocumentDate)
{
    struct Case {
        bool credito;
        const char* fecha;
        const char* venc;  // nullptr: refused
    };
    // Credit adds 30 days, not a calendar month: 15/01/2018 gives 14/02/2018, and 30/01/2020 gives
    // 29/02/2020 in a leap year. Cash is due on the document date itself. A day that does not
    // exist and a half-filled mask are both refused.
    const Case cases[] = {
        {true, "15/01/2018", "14/02/2018"}, {true, "30/01/2020", "29/02/2020"}, {false, "15/01/2018", "15/01/2018"},
        {false, "31/02/2018", nullptr},     {true, "1_/0_/20__", nullptr},
    };
    Lanz_Gasto* f = abrir();
    for (const Case& c : cases) {
        f->Command1->click();
        EXPECT_TRUE(f->Option2->Value()) << "NUEVO selects CONTADO";
        (c.credito ? f->Option1 : f->Option2)->setChecked(true);
        // A date that no valid case produces. If it is still there after Enter, the due date was
        // not touched, which is what a refusal has to show; an accepted date has to replace it.
        f->Text4->setText("01/01/2001");
        f->Text3->setText(c.fecha);
        if (!c.venc) Boxes::expect("FECHA INCORRETA");
        testsupport::press(f->Text3, Qt::Key_Return);
        EXPECT_EQ(f->Text4->Text(), c.venc ? c.venc : "01/01/2001") << c.fecha;
        f->Command20->click();
        f->Timer1->fireIfArmed();
    }
}

TEST_F(Entry, CostCentreAndExpenseTypeShowTheirRows)
{
    struct Case {
        const char* centro;
        const char* tipo;
        bool vehiculo;
        bool kilometraje;
        bool proyecto;
        int anchoTipo;
    };
    // The type code is matched as text: "46" shows the vehicle list under ADMINISTRACION and "046"
    // does not. Under VEHICULOS the list shows for both types, but the kilometrage only for 121.
    // The last row follows a project case, so it also proves that the project fields are hidden
    // again and that Text7 returns from 3975 to 6495.
    const Case cases[] = {
        {"ADMINISTRACION", "46", true, false, false, 6495},  {"ADMINISTRACION", "046", false, false, false, 6495},
        {"VEHICULOS", "121", true, true, false, 6495},       {"VEHICULOS", "50", true, false, false, 6495},
        {"PROYECTOS", "176", false, false, true, 3975},      {"ADMINISTRACION", "10", false, false, false, 6495},
    };
    Lanz_Gasto* f = abrir();
    for (const Case& c : cases) {
        f->Command1->click();
        elegir(f->Combo3, c.centro);
        f->Text11->setText(c.tipo);
        EXPECT_EQ(f->Combo4->Visible(), c.vehiculo) << c.centro << "/" << c.tipo;
        EXPECT_EQ(f->Frame14->Visible(), c.kilometraje) << c.centro << "/" << c.tipo;
        if (c.vehiculo) {
            // The vehicle list gives up width when the kilometrage frame is shown: 4815 instead of
            // 7335.
            EXPECT_EQ(f->Combo4->Width(), c.kilometraje ? 4815 : 7335);
        }
        // Text18 moves down by 480, from 4635 to 5115, when the vehicle row is shown.
        EXPECT_EQ(f->Text18->Top(), c.vehiculo ? 5115 : 4635);
        // isHidden reports the widget's own hidden state, so the result does not depend on whether
        // its parents are on screen.
        for (QWidget* w : std::initializer_list<QWidget*>{f->Text23, f->Text25, f->Option8, f->Option9})
            EXPECT_EQ(!w->isHidden(), c.proyecto) << w->objectName().toStdString();
        EXPECT_EQ(f->Text7->Width(), c.anchoTipo);
        f->Command20->click();
        f->Timer1->fireIfArmed();
    }
}

TEST_F(Entry, TheEnterLookupTakesOnlyATypeOfTheChosenCostCentre)
{
    Lanz_Gasto* f = abrir();
    f->Command1->click();
    elegir(f->Combo3, "ADMINISTRACION");
    // Tried before a valid code, while Text7 is still empty, so any description appearing there
    // would come from the wrong centre's type.
    f->Text11->setText("121");  // a type of the vehicles centre
    testsupport::press(f->Text11, Qt::Key_Return);
    EXPECT_EQ(f->Text7->Text(), "");
    f->Text11->setText("10");
    testsupport::press(f->Text11, Qt::Key_Return);
    EXPECT_EQ(f->Text7->Text(), "PAPELERIA");
}

TEST_F(Entry, SupplierLookupFillsOrClearsItsFields)
{
    Lanz_Gasto* f = abrir();
    f->Command1->click();
    f->Text5->setText("2");
    testsupport::press(f->Text5, Qt::Key_Return);
    EXPECT_EQ(f->Text2->Text(), "MADERAS DEL SUR");
    EXPECT_EQ(f->Text19->Text(), "2222") << "without a tax number the identity card shows";
    EXPECT_EQ(f->Text8->Text(), "LUQUE");
    // The unknown code comes after a found supplier on purpose, so that there are old values to
    // clear.
    f->Text5->setText("99");
    testsupport::press(f->Text5, Qt::Key_Return);
    EXPECT_EQ(f->Text2->Text(), "") << "no other supplier's name stays beside an unknown code";
    EXPECT_EQ(f->Text19->Text(), "");
}

TEST_F(Entry, RefusalsComeBeforeTheQuestionAndWriteNothing)
{
    struct Case {
        const char* nombre;
        // Spoils a default entry that could otherwise be saved, so the refusal that follows comes
        // from this change.
        std::function<void(Entrada&)> cambio;
        const char* mensaje;
    };
    const Case cases[] = {
        {"fecha incompleta", [](Entrada& e) { e.fecha = "__/__/20__"; }, "ERROR EN LAS FECHAS"},
        {"sin moneda", [](Entrada& e) { e.moneda = ""; }, "POR FAVOR INFORME LA MONEDA"},
        {"sin observacion", [](Entrada& e) { e.obs = ""; }, "POR FAVOR INFORME LA OBSERVACION"},
        {"proyecto sin elegir",
         [](Entrada& e) {
             e.centro = "PROYECTOS";
             e.tipo = "176";
         },
         "POR FAVOR INFORME EL PROYECTO"},
        {"sin valor", [](Entrada& e) { e.valor = ""; }, "POR FAVOR INFORME EL VALOR"},
        {"valor cero", [](Entrada& e) { e.valor = "0"; }, "POR FAVOR INFORME EL VALOR"},
        {"proveedor inexistente", [](Entrada& e) { e.proveedor = "99"; }, "POR FAVOR INFORME EL PROVEEDOR"},
        {"sin central", [](Entrada& e) { e.centro = ""; e.tipo = ""; }, "POR FAVOR SELECCIONE LA CENTRAL DE COSTO"},
        {"sin tipo", [](Entrada& e) { e.tipo = ""; }, "POR FAVOR INFORME EL TIPO DE GASTO"},
    };
    Lanz_Gasto* f = abrir();
    for (const Case& c : cases) {
        Entrada e;
        c.cambio(e);
        llenar(f, e);
        Boxes::expect(c.mensaje);
        f->Command21->click();
        // Nothing left pending means that the expected refusal did appear.
        EXPECT_EQ(Boxes::pending(), 0) << c.nombre;
        EXPECT_EQ(filas(), 0) << c.nombre;
        EXPECT_TRUE(f->Frame3->Visible()) << c.nombre << ": the entry stays open";
        f->Command20->click();
        f->Timer1->fireIfArmed();
    }
    // One box per case is allowed; a question asked before a refusal would raise the count above
    // the number of cases.
    EXPECT_EQ(Boxes::seen().size(), std::size(cases)) << "no question was asked before a refusal";
}

TEST_F(Entry, KilometrageIsAskedAfterTheQuestionAndNoStopsEverything)
{
    Lanz_Gasto* f = abrir();
    Entrada e;
    e.centro = "VEHICULOS";
    e.tipo = "121";
    e.vehiculo = "CAMION MB";
    llenar(f, e);
    // Two boxes are expected from one click, the question first and the kilometrage refusal after
    // its Yes.
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
    Boxes::expect("POR FAVOR INFORME KILOMETRAGE");
    f->Command21->click();
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbNo);
    // With the kilometrage filled in, only the No can explain why the second attempt writes
    // nothing.
    f->Text15->setText("12000");
    f->Command21->click();
    EXPECT_EQ(filas(), 0);
    // guardar fills the form from e again, so the figure typed into Text15 has to be set here too
    // or it would be lost.
    e.kilometraje = "12000";
    const qint64 lanz = guardar(f, e);
    auto r = fila("Lanz = ?", {lanz});
    EXPECT_EQ(r["Kilometrage"], "12000");
    EXPECT_EQ(r["Cod_Vehiculo"], "5");
    EXPECT_EQ(r["Vehiculo"], "CAMION MB");
}

TEST_F(Entry, ProjectExpenseStoresItsProjectAndCustomer)
{
    Lanz_Gasto* f = abrir();
    Entrada e;
    e.centro = "PROYECTOS";
    e.tipo = "60";
    e.proyecto = "11";
    e.moneda = "U$D";
    e.valor = "100,5";
    e.fobrix = "SI";
    const qint64 lanz = guardar(f, e);
    auto r = fila("Lanz = ?", {lanz});
    EXPECT_EQ(r["Cod_proyecto"], "11");
    EXPECT_EQ(r["Proyecto"], "DORMITORIO");
    // The entry names only project 11; the customer's code and name are stored along with it.
    EXPECT_EQ(r["Cod_Cliente"], "22");
    EXPECT_EQ(r["Cliente"], "ANA GOMEZ");
    // Compared as numbers, so the typed "100,5" matches 100.50 however many decimals the column
    // returns.
    EXPECT_EQ(dec(r["Valor"]), dec("100.50"));
    EXPECT_EQ(r["Moneda"], "U$D");
    EXPECT_EQ(r["Fobrix"], "1");
}

TEST_F(Entry, KeyFiltersOfTheAmountAndTheNumber)
{
    Lanz_Gasto* f = abrir();
    f->Command1->click();
    // The same keys go to both fields to show the difference: the letter and the dot are dropped
    // in each, but the amount keeps the comma, giving "12,5" against "125".
    testsupport::type(f->Text6, "12a,5.");
    testsupport::type(f->Text1, "12a,5.");
    EXPECT_EQ(f->Text6->Text(), "12,5");
    EXPECT_EQ(f->Text1->Text(), "125");
    // The currency is set by code and then a key is typed, which has to leave the chosen value
    // unchanged.
    f->Combo2->setText("G$");
    testsupport::type(f->Combo2, "X");
    EXPECT_EQ(f->Combo2->Text(), "G$");
}

}  // namespace
}  // namespace gastotest
