// The open-debt lists of both screens: which documents are listed, in which currency,
// their due states and colours, and the totals of both currencies.
#include "Deudas_fixture.h"

#include "cash/Deudas.h"

using namespace deudas;

namespace {

struct ListCase {
    const char* name;
    bool pagar;                              // payables screen
    std::function<void()> datos;             // documents of party 12
    std::function<void(cash::Deudas*)> act;  // after the load (may be empty)
    int monedaLista;
    QStringList lanz;                        // LANZ column ("" for the one empty row)
    QStringList rojos;                       // LANZ of the rows painted as overdue
    QStringList gs;                          // TOTAL, VENCIDO, A VENCER of the G$ frame
    QStringList usd;                         // the same of the U$D frame
};

QDate manana() { return hoy().addDays(1); }
QDate ayer() { return hoy().addDays(-1); }

const std::vector<ListCase>& listCases()
{
    static const std::vector<ListCase> c = {
        {"DueTodayOverdueTomorrowNot", false,
         [] {
             venta({1, 12, "G$", "100000", hoy()});
             venta({2, 12, "G$", "250000", manana()});
             venta({3, 12, "U$D", "1000.50", ayer()});
         },
         {}, 1, {"1", "2"}, {"1"}, {"350.000", "100.000", "250.000"}, {"1.000,50", "1.000,50", "0,00"}},
        {"DollarOnlyCustomerShowsTheDollarList", false,
         [] {
             venta({4, 12, "U$D", "300", manana()});
             venta({5, 12, "U$D", "200.25", ayer()});
         },
         {}, 0, {"5", "4"}, {"5"}, {"0", "0", "0"}, {"500,25", "200,25", "300,00"}},
        {"GuaraniDetailWithoutGuaraniDocuments", false, [] { venta({4, 12, "U$D", "300", manana()}); },
         [](cash::Deudas* s) {
             static_cast<Cobrar_Cuentas*>(s)->Command8->press();
             s->Timer3->fireIfArmed();
         },
         1, {""}, {}, {"0", "0", "0"}, {"300,00", "0,00", "300,00"}},
        {"NullDueDateIsEmptyAndNotYetDue", false, [] { venta({6, 12, "G$", "5000", QDate()}); }, {}, 1, {"6"}, {},
         {"5.000", "0", "5.000"}, {"0,00", "0,00", "0,00"}},
        {"SettledAndOtherCustomersAndPendingRowsLeftOut", false,
         [] {
             venta({7, 12, "G$", "5000", hoy()});
             venta({7, 12, "G$", "0", hoy(), "", "CC", "5000"});
             venta({8, 13, "G$", "9000", hoy()});
             venta({9, 12, "G$", "7000", manana(), "", "CC_C", "2000"});
             testsupport::exec("INSERT INTO Movimientos (Serie, Cod_Cliente, Lanz, Valor, Moneda, Confirmado_Pendiente) "
                               "VALUES ('VM', '12', 10, 800, 'G$', '0')");
         },
         {}, 1, {"9"}, {}, {"5.000", "0", "5.000"}, {"0,00", "0,00", "0,00"}},
        {"PayablesShowDollarsFirst", true,
         [] {
             gasto({21, 12, "U$D", "700", ayer()});
             gasto({22, 12, "G$", "90000", manana()});
         },
         {}, 0, {"21"}, {"21"}, {"90.000", "0", "90.000"}, {"700,00", "700,00", "0,00"}},
        {"PayablesGuaraniOnlySupplierAndCashExpenseNeverListed", true,
         [] {
             gasto({22, 12, "G$", "90000", hoy()});
             Gasto contado{23, 12, "G$", "40000", hoy()};
             contado.credito = "0";
             gasto(contado);
             Gasto compra{24, 12, "G$", "15000", manana()};
             compra.serie = "C";
             gasto(compra);
         },
         {}, 1, {"22", "24"}, {"22"}, {"105.000", "90.000", "15.000"}, {"0,00", "0,00", "0,00"}},
    };
    return c;
}

class Listas : public DeudasTest, public ::testing::WithParamInterface<size_t> {};

}  // namespace

TEST_P(Listas, ShowTheOpenDocumentsAndTotals)
{
    const ListCase& c = listCases()[GetParam()];
    cliente(12, "JUAN PEREZ", "800", "");
    cliente(13, "OTRO", "", "9");
    proveedor(12, "MADERAS");
    c.datos();
    cash::Deudas* s = c.pagar ? static_cast<cash::Deudas*>(Pagar_Cuentas::get()) : Cobrar_Cuentas::get();
    cargar(s, "12");
    if (c.act) c.act(s);
    EXPECT_EQ(s->Moneda_Lista, c.monedaLista);
    EXPECT_EQ(columna(s->MSHFlexGrid1, 0), c.lanz);
    QStringList rojos;
    for (int r = 1; r < s->MSHFlexGrid1->Rows(); ++r)
        if (s->MSHFlexGrid1->cellBackColor(r, 4) == 255) rojos << s->MSHFlexGrid1->TextMatrix(r, 0);
    EXPECT_EQ(rojos, c.rojos);
    EXPECT_EQ((QStringList{s->Label26->Caption(), s->Label25->Caption(), s->Label24->Caption()}), c.gs);
    EXPECT_EQ((QStringList{s->Label14->Caption(), s->Label15->Caption(), s->Label16->Caption()}), c.usd);
    EXPECT_EQ(s->MSHFlexGrid1->cellBackColor(0, 3), 0xC0FFC0u);
    EXPECT_TRUE(s->Command1->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Deudas, Listas, ::testing::Range<size_t>(0, listCases().size()),
                         [](const auto& info) { return std::string(listCases()[info.param].name); });

// The columns that are not summed come from the document's first row, whatever rows
// were added to it since; a null due date shows an empty cell.
TEST_F(DeudasTest, GroupedColumnsComeFromTheFirstRow)
{
    cliente(12, "JUAN PEREZ");
    venta({30, 12, "G$", "10000", hoy().addDays(5), "VENTA ORIGINAL"});
    venta({30, 12, "G$", "0", hoy().addDays(9), "COBRO PARCIAL", "CC", "4000"});
    venta({31, 12, "G$", "500", QDate(), "12/05/2024"});
    Cobrar_Cuentas* s = Cobrar_Cuentas::get();
    cargar(s, "12");
    ASSERT_EQ(columna(s->MSHFlexGrid1, 0), (QStringList{"31", "30"}));
    const rt::FlexGrid* g = s->MSHFlexGrid1;
    EXPECT_EQ(g->TextMatrix(2, 4), "VENTA ORIGINAL");
    EXPECT_EQ(g->TextMatrix(2, 3), hoy().addDays(5).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(g->TextMatrix(2, 5), "10.000");
    EXPECT_EQ(g->TextMatrix(2, 6), "4.000");
    EXPECT_EQ(g->TextMatrix(2, 8), "6.000");
    EXPECT_EQ(g->TextMatrix(2, 7), "4");
    EXPECT_EQ(g->TextMatrix(2, 9), "VENDEDOR 4");
    EXPECT_EQ(g->TextMatrix(2, 11), "PROY 33");
    EXPECT_EQ(g->TextMatrix(1, 3), "");
    EXPECT_EQ(g->TextMatrix(1, 4), "12/05/2024") << "an observation that looks like a date is shown as stored";
    EXPECT_EQ(g->TextMatrix(0, 12), "SELECCION");
    EXPECT_EQ(g->TextMatrix(0, 13), "V. SELEC.");
    EXPECT_EQ(g->ColWidth(7), 0);
    EXPECT_EQ(g->ColWidth(4), 5000);
}

// A dollar balance that shows as 0,00 is left out of the list but still counts in the
// totals; the ledger keeps cents, so the rule is checked on the amounts themselves.
TEST(DeudasReglas, DollarBalanceShownAsZeroIsNotListed)
{
    EXPECT_FALSE(cash::dolarVisible(dec("0.004")));
    EXPECT_FALSE(cash::dolarVisible(dec("-0.004")));
    EXPECT_TRUE(cash::dolarVisible(dec("0.005")));
    EXPECT_TRUE(cash::dolarVisible(dec("0.01")));
    const QDateTime nueve(QDate(2026, 3, 10), QTime(9, 0));
    EXPECT_TRUE(cash::vencido(QDate(2026, 3, 10), nueve));
    EXPECT_FALSE(cash::vencido(QDate(2026, 3, 11), nueve));
    EXPECT_FALSE(cash::vencido(QDate(2026, 3, 10), QDateTime(QDate(2026, 3, 10), QTime(0, 0))));
    EXPECT_FALSE(cash::vencido(QDate(), nueve));
}

// An unknown code empties the party's fields (no other party's name is left to post
// under) and the code field takes digits only.
TEST_F(DeudasTest, UnknownCodeClearsTheParty)
{
    cliente(12, "JUAN PEREZ", "800", "");
    Cobrar_Cuentas* s = Cobrar_Cuentas::get();
    cargar(s, "12");
    EXPECT_EQ(s->Text7->Text(), "JUAN PEREZ");
    EXPECT_EQ(s->Text2->Text(), "800-7");
    cargar(s, "99");
    EXPECT_EQ(s->Text7->Text(), "");
    EXPECT_EQ(s->Text2->Text(), "");
    EXPECT_EQ(s->Text9->Text(), "");
    s->Text1->setText(QString());
    testsupport::type(s->Text1, "1a'2");
    EXPECT_EQ(s->Text1->Text(), "12");
}
