// Issuing a voucher: what ADICIONAR stores, and what it refuses.
#include "vale_fixture.h"

#include <functional>

using namespace valetest;
using testsupport::Boxes;

namespace {
// Has to match the screen's text letter for letter, so a change of wording there must be repeated
// here.
const QString kIncompleto = "POR FAVOR COMPLETE TODOS OS CAMPOS";
}

// Stores one complete voucher and compares the row column by column, then checks how the list
// shows it.
TEST_F(ValeTest, AdicionarStoresAPendingVoucherOfTheBranch)
{
    Vehiculos_Vale_Combustibles* f = abrir();
    llenarNuevo(f);
    // The box shows the amount with thousands points, while the column must receive the plain
    // digits, "1500000" below.
    EXPECT_EQ(f->Text5->Text(), "1.500.000");
    f->Command3->press();
    // Success is silent: no message box, and the entry panel Frame3 gives way to Frame2.
    EXPECT_EQ(Boxes::seen().size(), 0);
    EXPECT_FALSE(f->Frame3->isVisible());
    EXPECT_TRUE(f->Frame2->isVisible());

    ASSERT_EQ(contar("SELECT COUNT(*) FROM control_vale_combustibles"), 1);
    const QVariantMap r = fila("SELECT * FROM control_vale_combustibles");
    // Columns that a new voucher does not fill are expected as "0" or "", except the supply date,
    // which must be NULL. Cod_Vale is left out here and compared with the grid further down.
    const QVariantMap want = {
        {"Fecha_Vale", "2024-03-05"}, {"Cod_Vehiculo", "1"},        {"Vehiculo", "CAMION VOLVO FH"},
        {"Chapa", "AAB 123"},         {"Valor_Vale", "1500000"}, {"Kilometrage", "125000"},
        {"Combustible", "DIESEL COMUN"}, {"Cod_Funcionario", "5"},  {"Funcionario", "JUAN BENITEZ"},
        {"Cod_Surtidor", "7"},        {"Surtidor", "ESTACION SAN JORGE"}, {"Fecha_Abastecido", "<NULL>"},
        {"Nota_Legal", ""},           {"Valor_Abastecido", "0"}, {"Litros", "0"},
        {"Precio_Litro", "0"},     {"Estado", "0"},              {"Usuario", "ANA"},
        {"Sucursal", "QUELMA"},       {"Lanz", "0"},                {"Cod_Tipo_Gasto", "10"},
        {"Cod_Cliente", "0"},         {"Cliente", ""},              {"Cod_Proyecto", "0"},
        {"Proyecto", ""},
    };
    // EXPECT lets the loop go on after a mismatch, so one run names every wrong column.
    for (auto it = want.begin(); it != want.end(); ++it)
        EXPECT_EQ(r.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();

    // The list reloads with the new voucher as PENDIENTE.
    recargar(f);
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 0), r.value("Cod_Vale").toString());
    // The Estado "0" checked above is what the list must show as PENDIENTE.
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 6), "PENDIENTE");
}

// Stores two vouchers from one form: expense type 11 must keep the customer and project, type 10
// must store "0" for both codes although the boxes were filled.
TEST_F(ValeTest, AdicionarStoresCustomerAndProjectOnlyForCostCentreTwo)
{
    Vehiculos_Vale_Combustibles* f = abrir();
    llenarNuevo(f, "COMBUSTIBLE OBRAS");
    f->Text24->setText("12");
    f->Text25->setText("MARIA LOPEZ");
    f->Text23->setText("300");
    f->Text22->setText("COCINA");
    f->Command3->press();
    // Another centre: the hidden project fields keep their values but are not stored.
    llenarNuevo(f, "COMBUSTIBLE OBRAS");
    f->Text24->setText("12");
    f->Text23->setText("300");
    // The expense type changes only after the boxes are filled; in the other order the test would
    // not show that leftover values are ignored.
    elegir(f->Combo4, "COMBUSTIBLE VEHICULOS");
    f->Command3->press();
    // The first and second press are told apart by voucher code, which relies on later vouchers
    // getting higher codes.
    const QVariantMap a = fila("SELECT * FROM control_vale_combustibles ORDER BY Cod_Vale LIMIT 1");
    EXPECT_EQ(a.value("Cod_Tipo_Gasto"), "11");
    EXPECT_EQ(a.value("Cod_Cliente"), "12");
    EXPECT_EQ(a.value("Cliente"), "MARIA LOPEZ");
    EXPECT_EQ(a.value("Cod_Proyecto"), "300");
    EXPECT_EQ(a.value("Proyecto"), "COCINA");
    const QVariantMap b = fila("SELECT * FROM control_vale_combustibles ORDER BY Cod_Vale DESC LIMIT 1");
    EXPECT_EQ(b.value("Cod_Tipo_Gasto"), "10");
    EXPECT_EQ(b.value("Cod_Cliente"), "0");
    EXPECT_EQ(b.value("Cod_Proyecto"), "0");
}

// Missing optional data is stored as empty text, the station and expense codes included, unlike
// the customer and project codes, which fall back to "0".
TEST_F(ValeTest, AVoucherWithoutStationOrExpenseTypeIsStored)
{
    Vehiculos_Vale_Combustibles* f = abrir();
    llenarNuevo(f, QString());
    f->Combo1->setText("");
    f->Text9->setText("");
    f->Command3->press();
    const QVariantMap r = fila("SELECT * FROM control_vale_combustibles");
    EXPECT_EQ(r.value("Cod_Surtidor"), "");
    EXPECT_EQ(r.value("Surtidor"), "");
    EXPECT_EQ(r.value("Cod_Tipo_Gasto"), "");
}

// Every case starts from a complete form and spoils one field, so the refusal can only come from
// that field.
TEST_F(ValeTest, AdicionarRefusesEachMissingOrWrongField)
{
    struct Case {
        const char* what;
        std::function<void(Vehiculos_Vale_Combustibles*)> spoil;
    };
    // Besides empty boxes, the cases cover filled but unusable ones: an amount that is no number
    // or is zero, dates that do not exist (2023 is no leap year) and texts close to an entry of
    // their list, such as "CAMION VOLVO FH2".
    const Case cases[] = {
        {"vehicle", [](auto* f) { f->Text1->setText(""); }},
        {"driver", [](auto* f) { f->Text13->setText(""); }},
        {"fuel", [](auto* f) { f->Text2->setText(""); }},
        {"kilometrage", [](auto* f) { f->Text4->setText(""); }},
        {"value", [](auto* f) { f->Text5->setText(""); }},
        {"value with letters", [](auto* f) { f->Text5->setText("UN MILLON"); }},
        {"value 0", [](auto* f) { f->Text5->setText("0"); }},
        {"date", [](auto* f) { f->Text3->Clear(); }},
        {"date with missing digits", [](auto* f) { f->Text3->setText("05/03/202"); }},
        {"31/02", [](auto* f) { f->Text3->setText("31/02/2024"); }},
        {"29/02 of a common year", [](auto* f) { f->Text3->setText("29/02/2023"); }},
        // A list's text that the list does not offer (typed or pasted) is not filled.
        {"vehicle not in its list", [](auto* f) { f->Combo2->setText("CAMION VOLVO FH2"); }},
        {"fuel not in its list", [](auto* f) { f->Text2->setText("DIESEL"); }},
        {"station not in its list", [](auto* f) { f->Combo1->setText("ESTACION SAN JORGE 2"); }},
        {"expense type not in its list", [](auto* f) { f->Combo4->setText("COMBUSTIBLE"); }},
    };
    Vehiculos_Vale_Combustibles* f = abrir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        llenarNuevo(f);
        c.spoil(f);
        // The expected box must be announced before the press, since it appears while the press is
        // being handled; pending() at 0 afterwards shows that it did appear.
        Boxes::expect(kIncompleto);
        f->Command3->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_TRUE(f->Frame3->isVisible()) << "the panel stays with what was typed";
        EXPECT_EQ(f->Command3->Caption(), "ADICIONAR");
        EXPECT_EQ(contar("SELECT COUNT(*) FROM control_vale_combustibles"), 0);
        f->Command2->press();
    }
    // Exactly one box per case, fifteen in all, so no refusal showed a second one. ASSERT stops
    // here on a mismatch, before the first box is read by index.
    ASSERT_EQ(Boxes::seen().size(), std::size(cases));
    EXPECT_EQ(Boxes::seen()[0].title, rt::appTitle());
    // The station, the expense type and the project are not required; 29/02 of a leap year is a date.
    llenarNuevo(f, QString());
    // The counterpart of the refused 29/02/2023: 2024 is a leap year, and the day typed first is
    // stored as 2024-02-29. It also shows that the same form still stores after fifteen refusals.
    f->Text3->setText("29/02/2024");
    f->Combo1->setText("");
    f->Text9->setText("");
    f->Command3->press();
    EXPECT_EQ(fila("SELECT Fecha_Vale FROM control_vale_combustibles").value("Fecha_Vale"), "2024-02-29");
}

TEST_F(ValeTest, WritingNeedsTheVoucherPermission)
{
    // Emptied before the session starts, so neither the login nor the first press can find a
    // permission.
    testsupport::truncate({"Usuario_Permisos"});
    iniciarSesion("QUELMA");
    Vehiculos_Vale_Combustibles* f = abrir();
    llenarNuevo(f);
    Boxes::expect("NO TIENES PERMISO");
    f->Command3->press();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM control_vale_combustibles"), 0);
    // Granted while the session is running, with no new login: the second press can succeed only
    // if the permission is looked up when writing.
    testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (1, '30')");
    // Nothing is filled in again, so the refused press must have kept the typed values; a count of
    // 1 shows that it stored nothing itself.
    f->Command3->press();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM control_vale_combustibles"), 1);
}
