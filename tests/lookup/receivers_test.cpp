// The change handlers of the fields that receive picks, and the keys of those fields.
#include "LookupFixture.h"

#include "allowances/Vehiculos_Vale_Combustibles.h"
#include "cash/Cobrar_Cuentas.h"
#include "cash/Pagar_Cuentas.h"
#include "expenses/Lanz_Gasto.h"
#include "hr/RRHH.h"
#include "projects/Control_De_Proyectos.h"
#include "purchasing/Control_Orden_Compra.h"

using namespace lookuptest;

// The last price is the latest finished order's; pending orders do not count; a product
// never bought shows "SIN REGISTRO" with its own supplier; an unknown product changes nothing.
TEST_F(LookupTest, PurchaseOrderLastPrice)
{
    using testsupport::exec;
    exec(QStringLiteral("INSERT INTO orden_compra (Cod_Mov_Orden, Cod_Provedor, Proveedor, Estado) VALUES "
                        "(1, '2', 'MADERAS DEL SUR', '1'), (2, '1', 'FERRETERIA CENTRAL', '1'), (3, '11', 'VIDRIERIA NORTE', '0')"));
    exec(QStringLiteral("INSERT INTO orden_compra_itens (Cod_Orden, Cod_Produto, Produto, Precio) VALUES "
                        "(1, '17', 'CLAVO 17MM', 2500.50), (2, '17', 'CLAVO 17MM', 2600), (3, '17', 'CLAVO 17MM', 9999), "
                        "(1, '3', 'TUBO PVC', 18500.25)"));
    Control_Orden_Compra* s = Control_Orden_Compra::get();

    s->Text6->setText(QStringLiteral("17"));
    EXPECT_EQ(s->Text2->Text(), QStringLiteral("2600"));
    EXPECT_EQ(s->Text21->Text(), QStringLiteral("1"));
    EXPECT_EQ(s->Text12->Text(), QStringLiteral("FERRETERIA CENTRAL"));

    s->Text6->setText(QStringLiteral("3"));
    EXPECT_EQ(s->Text2->Text(), QStringLiteral("18500,25"));
    EXPECT_EQ(s->Text21->Text(), QStringLiteral("2"));

    s->Text6->setText(QStringLiteral("7"));
    EXPECT_EQ(s->Text2->Text(), QStringLiteral("SIN REGISTRO"));
    EXPECT_EQ(s->Text12->Text(), QStringLiteral("FERRETERIA CENTRAL"));

    s->Text6->setText(QStringLiteral("999"));
    EXPECT_EQ(s->Text2->Text(), QStringLiteral("SIN REGISTRO"));
    EXPECT_EQ(s->Text5->Text(), QString()) << "the product's name is not filled";
}

// Name look-ups of picked codes: found fills the name; a code that names nothing keeps the
// previous name, except the driver's name, which is emptied.
TEST_F(LookupTest, NameLookupsOfPickedCodes)
{
    Control_Orden_Compra* o = Control_Orden_Compra::get();
    o->Text9->setText(QStringLiteral("1"));
    EXPECT_EQ(o->Text1->Text(), QStringLiteral("FERRETERIA CENTRAL"));
    EXPECT_EQ(o->Text8->Text(), QStringLiteral("021 555 100"));
    o->Text9->setText(QStringLiteral("12"));
    EXPECT_EQ(o->Text1->Text(), QStringLiteral("FERRETERIA CENTRAL"));

    Control_De_Proyectos* p = Control_De_Proyectos::get();
    p->Text45->setText(QStringLiteral("2"));
    EXPECT_EQ(p->Text43->Text(), QStringLiteral("MADERAS DEL SUR"));
    p->Text45->setText(QStringLiteral("99"));
    EXPECT_EQ(p->Text43->Text(), QStringLiteral("MADERAS DEL SUR"));
    p->Text41->setText(QStringLiteral("12"));
    EXPECT_EQ(p->Text42->Text(), QStringLiteral("JUAN PEREZ"));
    p->Text41->setText(QStringLiteral("3M"));
    EXPECT_EQ(p->Text42->Text(), QStringLiteral("JUAN PEREZ"));

    Vehiculos_Vale_Combustibles* v = Vehiculos_Vale_Combustibles::get();
    v->Text13->setText(QStringLiteral("9"));  // a disabled employee is still named
    EXPECT_EQ(v->Text14->Text(), QStringLiteral("BEATRIZ ROJAS"));
    v->Text13->setText(QStringLiteral("99"));
    EXPECT_EQ(v->Text14->Text(), QString());
}

// The expense-type rule: the vehicle row for cost centre "3" or type "46", the kilometrage
// beside it for six types; "046" is not "46".
TEST_F(LookupTest, ExpenseTypeRule)
{
    struct Row {
        const char* centre;
        const char* type;
        bool vehicle;
        bool kilometrage;
        int comboWidth;
    };
    const Row rows[] = {
        {"1", "46", true, false, 7335}, {"3", "121", true, true, 4815}, {"3", "50", true, false, 7335},
        {"1", "046", false, false, 0},  {"2", "34", false, false, 0},
    };
    Lanz_Gasto* s = Lanz_Gasto::get();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.centre) + "/" + r.type);
        s->Frame14->setVisible(false);
        s->Text9->setText(QString::fromLatin1(r.centre));
        s->Text11->setText(QString::fromLatin1(r.type));
        EXPECT_EQ(s->Combo4->Visible(), r.vehicle);
        EXPECT_EQ(s->Label10->Visible(), r.vehicle);
        EXPECT_EQ(s->Frame14->Visible(), r.kilometrage);
        EXPECT_EQ(s->Text18->Top(), rt::twips(rt::px(r.vehicle ? 5115 : 4635)));
        EXPECT_EQ(s->Label7->Top(), rt::twips(rt::px(r.vehicle ? 5100 : 4615)));
        if (r.vehicle) {
            EXPECT_EQ(s->Combo4->Width(), rt::twips(rt::px(r.comboWidth)));
        }
        s->Text11->setText(QString());
    }
}

// The reload asked for by a picked code fills the party frame; Enter asks for it too.
TEST_F(LookupTest, ReloadOfTheCustomerAndTheSupplier)
{
    Cobrar_Cuentas* c = Cobrar_Cuentas::get();
    c->Text1->setText(QStringLiteral("12"));
    EXPECT_TRUE(c->Timer3->fireIfArmed());
    EXPECT_EQ(c->Timer3->Interval(), 0);
    EXPECT_EQ(c->Text7->Text(), QStringLiteral("JUAN PEREZ"));
    EXPECT_EQ(c->Text2->Text(), QStringLiteral("800-1"));
    EXPECT_EQ(c->Text9->Text(), QStringLiteral("ASUNCION"));
    key(c->Text1, Qt::Key_Return);
    EXPECT_EQ(c->Timer3->Interval(), 1);

    Pagar_Cuentas* p = Pagar_Cuentas::get();
    p->Text1->setText(QStringLiteral("2"));
    EXPECT_TRUE(p->Timer3->fireIfArmed());
    EXPECT_EQ(p->Text7->Text(), QStringLiteral("MADERAS DEL SUR"));
    EXPECT_EQ(p->Text2->Text(), QStringLiteral("2222")) << "no tax number: the identity card";
    EXPECT_EQ(p->Text9->Text(), QStringLiteral("LUQUE"));
}

// The pick-only code fields take no typed character (Backspace only where the screen's
// filter passes it); Esc opens the dialog and Enter reaches the field.
TEST_F(LookupTest, PickOnlyFieldsTakeNoTyping)
{
    Lanz_Gasto* s = Lanz_Gasto::get();
    s->Frame3->setEnabled(true);  // as NUEVO leaves it
    testsupport::type(s->Text11, QStringLiteral("4a"));
    EXPECT_EQ(s->Text11->Text(), QString());
    s->Text11->setText(QStringLiteral("46"));
    testsupport::press(s->Text11, Qt::Key_Backspace);
    EXPECT_EQ(s->Text11->Text(), QStringLiteral("4"));

    RRHH* h = RRHH::get();
    h->Text32->setText(QStringLiteral("300"));
    testsupport::press(h->Text32, Qt::Key_Backspace);
    testsupport::type(h->Text32, QStringLiteral("1"));
    EXPECT_EQ(h->Text32->Text(), QStringLiteral("300")) << "this screen's filter drops Backspace too";
}
