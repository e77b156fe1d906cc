// What a payment and a confirmation book: the document as it is stored under its lock, never
// the panel as it was loaded; a typed amount stored as its currency's field shows it; and a
// document deleted at another station said to be gone.
#include "GastoFixture.h"

#include "lookup/Buscar_Proyectos.h"
#include "runtime/MsgBox.h"

#include <QSqlQuery>
#include <functional>

using testsupport::Boxes;

namespace gastotest {
namespace {

class Booking : public GastoTest {
protected:
    // A project expense (cost centre 2, factory cost 176, project 10, IVA 10 %) of 250.000 G$.
    static Entrada deProyecto()
    {
        Entrada e;
        e.centro = "PROYECTOS";
        e.tipo = "176";
        e.proyecto = "10";
        e.clase = "IVA 10 %";
        return e;
    }
};

// Another station corrects the document while this one pays it: every column the payment
// books is compared with the document read under its lock, and the payment row copies it.
TEST_F(Booking, PaymentBooksTheDocumentAsItIsStoredNow)
{
    fondo("1", "9000000");
    struct Case {
        const char* que;
        const char* cambio;  // made at another station after PAGAR was opened
        bool durante;        // while the question is on screen (else before the press)
        bool rehusado;
        std::function<QString(GastoPanel*)> campo;  // a field of the reloaded panel ...
        const char* mostrado;                       // ... and what it shows
    };
    const Case cases[] = {
        {"project", "Cod_proyecto = '11', Proyecto = 'DORMITORIO', Cod_Cliente = '22', Cliente = 'ANA GOMEZ'", true, true,
         [](GastoPanel* f) { return f->Text23->Text(); }, "11"},
        {"project", "Cod_proyecto = '11', Proyecto = 'DORMITORIO', Cod_Cliente = '22', Cliente = 'ANA GOMEZ'", false, true,
         [](GastoPanel* f) { return f->Text23->Text(); }, "11"},
        {"expense type", "Cod_Tipo_Gasto = '60', Tipo_Gasto = 'FLETE PROYECTO'", true, true, [](GastoPanel* f) { return f->Text11->Text(); }, "60"},
        {"cost centre", "Cod_Central_Costo = '1', Central_Costo = 'ADMINISTRACION', Cod_Tipo_Gasto = '10', "
                        "Tipo_Gasto = 'PAPELERIA', Cod_proyecto = '0', Proyecto = '', Cod_Cliente = '0', Cliente = ''",
         true, true, [](GastoPanel* f) { return f->Text9->Text(); }, "1"},
        {"customer", "Cod_Cliente = '23', Cliente = 'LUIS RUIZ'", true, true, [](GastoPanel* f) { return f->Text24->Text(); }, "23"},
        {"tax class", "Valor_Iva_10 = 0, Valor_Exenta = 250000", true, true, [](GastoPanel* f) { return f->Text6->Text(); }, "250.000"},
        {"invoice number", "Factura_Legal = '999'", true, true, [](GastoPanel* f) { return f->Text1->Text(); }, "999"},
        {"date", "Fecha = '2018-01-16'", true, true, [](GastoPanel* f) { return f->Text3->Text(); }, "16/01/2018"},
        {"observation", "Obs = 'OTRA COSA'", true, true, [](GastoPanel* f) { return f->Text18->Text(); }, "OTRA COSA"},
        {"payment kind", "Credito_contado = '1'", true, true, [](GastoPanel* f) { return f->Text6->Text(); }, "250.000"},
        // A column the payment does not book changes nothing of it.
        {"kilometrage only", "Kilometrage = '999'", true, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::string caso = std::string(c.que) + (c.durante ? ", during the question" : ", before the press");
        testsupport::resetProgram();
        sesion("ADMIN", "TODOS");
        Lanz_Gasto* f = abrir();
        const qint64 lanz = guardar(f, deProyecto());
        cargar(f, lanz);
        f->Command2->click();
        elegirCaja(f, "CAJA CENTRAL");
        const QString sql = QString("UPDATE Movimientos SET %1 WHERE Serie = 'G' AND Lanz = %2").arg(c.cambio).arg(lanz);
        auto cambio = [sql] { testsupport::exec(sql); };
        if (c.durante)
            Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes, cambio);
        else
            cambio();
        if (!c.rehusado && !c.durante) Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
        if (c.rehusado) Boxes::expect("EL GASTO FUE MODIFICADO EN OTRA ESTACION");
        f->Command6->click();
        EXPECT_EQ(Boxes::pending(), 0) << caso;
        if (c.rehusado) {
            EXPECT_EQ(filas(QString("Serie = 'C_G' AND Lanz = %1").arg(lanz)), 0) << caso;
            EXPECT_EQ(estado(lanz), "10") << caso;
            // The document is shown again as it is stored now.
            EXPECT_FALSE(f->Frame4->Visible()) << caso;
            EXPECT_TRUE(f->Frame8->Visible()) << caso;
            EXPECT_EQ(c.campo(f), c.mostrado) << caso;
        } else {
            EXPECT_EQ(estado(lanz), "01") << caso;
            auto p = fila("Serie = 'C_G' AND Lanz = ?", {lanz});
            EXPECT_EQ(p["Cod_Central_Costo"], "2") << caso;
            EXPECT_EQ(p["Cod_Tipo_Gasto"], "176") << caso;
            EXPECT_EQ(p["Tipo_Gasto"], "GASTO DE FABRICA") << caso;
            EXPECT_EQ(p["Cod_Cliente"], "21") << caso;
            EXPECT_EQ(p["Cod_proyecto"], "10") << caso;
            EXPECT_EQ(p["Proyecto"], "COCINA") << caso;
            EXPECT_EQ(dec(p["Valor_Iva_10"]), dec("250000")) << caso;
            EXPECT_EQ(p["Factura_Legal"], "123") << caso;
            EXPECT_EQ(p["Obs"], "COMPRA DE PAPEL") << caso;
            EXPECT_EQ(p["Fecha"], "2018-01-15") << caso;
            EXPECT_EQ(p["Cliente"], "PAGO PROVEEDOR: FERRETERIA CENTRAL") << caso;
        }
        Boxes::reset();
    }
}

// CONFIRMAR of a posted document keeps its payment kind: the options are locked in that view,
// and the save keeps the stored value whatever the panel holds.
TEST_F(Booking, ConfirmationKeepsThePaymentKindOfAPostedExpense)
{
    fondo("1", "900000");
    struct Case {
        const char* que;
        bool credito;  // stored kind
    };
    for (const Case& c : {Case{"cash 250.000 paid from the box, confirmed as CREDITO", false},
                          Case{"credit invoiced and paid 100.000 of 250.000, confirmed as CONTADO", true}}) {
        testsupport::resetProgram();
        testsupport::exec("DELETE FROM Movimientos WHERE Serie IN ('G', 'C_G', 'PC')");
        sesion("ADMIN", "TODOS");
        Lanz_Gasto* f = abrir();
        Entrada e;
        e.credito = c.credito;
        const qint64 lanz = guardar(f, e);
        cargar(f, lanz);
        if (c.credito) {
            Boxes::expect("Esta seguro que desea FACTURAR", rt::vbYes);
            f->Command8->click();
            testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Fecha, Cod_Proveedor, Valor_Pago, Moneda, Cod_Cuenta, "
                              "Confirmado_Pendiente, Reg_Status, Credito_contado) VALUES ('PC', ?, '2018-02-01', '1', 100000, "
                              "'G$', '1', '1', '0', '1')",
                              {lanz});
            f = abrir();
        } else {
            f->Command2->click();
            elegirCaja(f, "CAJA CENTRAL");
            Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
            f->Command6->click();
        }
        ASSERT_EQ(estado(lanz), "01") << c.que;
        const QStringList antes = columna("SELECT CONCAT(Serie, ':', Credito_contado) FROM Movimientos WHERE Lanz = ? "
                                          "ORDER BY Cod_Movimientos",
                                          {lanz});
        cargar(f, lanz);
        EXPECT_EQ(f->Option1->Value(), c.credito) << c.que;
        f->Command10->click();
        EXPECT_FALSE(f->Option1->isEnabled()) << c.que;
        EXPECT_FALSE(f->Option2->isEnabled()) << c.que;
        // Whatever the panel holds, the stored kind stays.
        (c.credito ? f->Option2 : f->Option1)->setChecked(true);
        Boxes::expect("Esta seguro que desea CONFIRMAR", rt::vbYes);
        f->Command21->click();
        EXPECT_EQ(estado(lanz), "11") << c.que;
        EXPECT_EQ(columna("SELECT CONCAT(Serie, ':', Credito_contado) FROM Movimientos WHERE Lanz = ? "
                          "ORDER BY Cod_Movimientos",
                          {lanz}),
                  antes)
            << c.que;
        EXPECT_EQ(fila("Serie = 'G' AND Lanz = ?", {lanz})["Credito_contado"], c.credito ? "1" : "0") << c.que;
        // What is still owed stays owed (the credit document), and nothing is owed twice (the cash one).
        EXPECT_EQ(testsupport::scalar("SELECT COALESCE(SUM(CASE WHEN Serie = 'G' THEN Valor ELSE -Valor_Pago END), 0) "
                                      "FROM Movimientos WHERE Lanz = ? AND Serie IN ('G', 'PC') AND Credito_contado = '1'",
                                      {lanz})
                      .toString()
                      .toDouble(),
                  c.credito ? 150000.0 : 0.0)
            << c.que;

        // MODIFICAR of a pending document offers both again.
        f->Timer1->fireIfArmed();
        const qint64 otro = guardar(f);
        cargar(f, otro);
        f->Command9->click();
        EXPECT_TRUE(f->Option1->isEnabled());
        EXPECT_TRUE(f->Option2->isEnabled());
        f->Command20->click();
    }
}

// A typed amount is stored as its currency's field shows it, and the field then shows what
// is stored: whole guaraníes, cents of a dollar. On the travel screen the payment that
// follows the save pays that document.
TEST_F(Booking, ATypedAmountIsStoredAsItsCurrencyShowsIt)
{
    fondo("1", "9000000");
    fondo("7", "9000000");
    fondo("8", "9000");
    struct Case {
        const char* pantalla;  // "OK", "SALVAR" (general screen) or "VIATICO" (travel screen, then paid)
        const char* moneda;
        const char* tecleado;  // typed into VALOR after the currency was chosen
        const char* guardado;
        const char* mostrado;
    };
    const Case cases[] = {
        {"OK", "G$", "250000,5", "250001", "250.001"},
        {"OK", "G$", "250000,4", "250000", "250.000"},
        {"OK", "G$", "250000,49", "250000", "250.000"},
        {"OK", "G$", "1500", "1500", "1.500"},
        {"OK", "U$D", "100,555", "100.56", "100,56"},
        {"OK", "U$D", "100,554", "100.55", "100,55"},
        {"OK", "U$D", "100,5", "100.50", "100,50"},
        {"SALVAR", "G$", "260000,5", "260001", "260.001"},
        {"SALVAR", "U$D", "35,125", "35.13", "35,13"},
        {"VIATICO", "G$", "1500,5", "1501", "1.501"},
        {"VIATICO", "G$", "1500,25", "1500", "1.500"},
        {"VIATICO", "U$D", "100,555", "100.56", "100,56"},
        {"VIATICO", "U$D", "99,994", "99.99", "99,99"},
    };
    for (const Case& c : cases) {
        const std::string caso = std::string(c.pantalla) + " " + c.moneda + " " + c.tecleado;
        testsupport::resetProgram();
        testsupport::exec("DELETE FROM Movimientos WHERE Serie IN ('G', 'C_G')");
        testsupport::exec("UPDATE control_viaticos SET ESTADO = '0'");
        sesion("ADMIN", "TODOS");
        Entrada e;
        e.moneda = c.moneda;
        e.valor = "100";
        e.clase = "IVA 10 %";
        const QString tipo = c.pantalla;
        GastoPanel* f = nullptr;
        if (tipo == "VIATICO") {
            Lanz_Gasto_Viaticos* v = abrirViaje(e.moneda == "G$" ? "16" : "15");
            e.fobrix = "SI";
            llenar(v, e);
            f = v;
        } else {
            Lanz_Gasto* g = abrir();
            if (tipo == "SALVAR") {
                cargar(g, guardar(g, e));
                g->Command9->click();
            } else {
                llenar(g, e);
            }
            f = g;
        }
        f->Text6->setText(c.tecleado);
        Boxes::expect(tipo == "SALVAR" ? "Esta seguro que desea MODIFICAR" : "Esta seguro que desea GUARDAR", rt::vbYes);
        f->Command21->click();
        EXPECT_EQ(f->Text6->Text(), c.mostrado) << caso;
        const qint64 lanz = testsupport::scalar("SELECT MAX(Lanz) FROM Movimientos").toLongLong();
        auto g = fila("Serie = 'G' AND Lanz = ?", {lanz});
        EXPECT_EQ(dec(g["Valor"]), dec(c.guardado)) << caso;
        EXPECT_EQ(dec(g["Valor_Iva_10"]), dec(c.guardado)) << caso;
        if (tipo == "VIATICO") {
            ASSERT_TRUE(f->Frame4->Visible()) << caso;
            elegirCaja(f, e.moneda == "G$" ? "CAJA VIATICOS G$ QLM" : "CAJA VIATICOS U$D QLM");
            Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
            f->Command6->click();
            EXPECT_FALSE(Lanz_Gasto_Viaticos::isLoaded()) << caso;
            auto p = fila("Serie = 'C_G' AND Lanz = ?", {lanz});
            EXPECT_EQ(dec(p["Valor"]), dec(c.guardado)) << caso;
            EXPECT_EQ(dec(p["Valor_Pago"]), dec(c.guardado)) << caso;
            EXPECT_EQ(dec(p["Cuenta_Salida"]), dec(c.guardado)) << caso;
        }
        EXPECT_EQ(Boxes::pending(), 0) << caso;
        Boxes::reset();
    }
}

// The shared expense divides the amount as stored: whole guaraníes that add up to it, and the
// total its observation names.
TEST_F(Booking, ASharedExpenseDividesTheAmountAsItsCurrencyShowsIt)
{
    Lanz_Gasto* f = abrir();
    Entrada e;
    e.centro = "PROYECTOS";
    e.tipo = "60";
    llenar(f, e);
    f->Text6->setText("100,5");
    f->Option9->setChecked(true);
    f->Option11->setChecked(true);
    for (const QString& p : {"10", "11"}) {
        QSqlQuery q(testsupport::db());
        q.prepare("SELECT Cod_Cliente, Cliente, Cod_Proyecto, Descripcion FROM proyectos WHERE Cod_Proyecto = ?");
        q.addBindValue(p);
        ASSERT_TRUE(q.exec() && q.next());
        Buscar_Proyectos::addToSharedGrid(f->MSHFlexGrid4, {q.value(0).toString(), q.value(1).toString(),
                                                            q.value(2).toString(), q.value(3).toString()});
    }
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
    f->Command13->click();
    const QStringList valores = columna("SELECT Valor FROM Movimientos WHERE Serie = 'G' ORDER BY Lanz");
    ASSERT_EQ(valores.size(), 2);
    EXPECT_EQ(dec(valores[0]) + dec(valores[1]), dec("101"));
    for (const QString& v : valores) EXPECT_EQ(dec(v), dec(v).round(0)) << v.toStdString();
    EXPECT_EQ(columna("SELECT DISTINCT Obs FROM Movimientos WHERE Serie = 'G'"),
              QStringList{"COMPRA DE PAPEL - G.C. TOTAL: 101 G$"});
}

// A document deleted at another station is said to be gone before the payment's question,
// and the screen goes back to the list.
TEST_F(Booking, PayingADocumentDeletedElsewhereSaysItIsGone)
{
    fondo("1", "900000");
    Lanz_Gasto* f = abrir();
    const qint64 lanz = guardar(f);
    cargar(f, lanz);
    f->Command2->click();
    elegirCaja(f, "CAJA CENTRAL");
    testsupport::exec("DELETE FROM Movimientos WHERE Serie = 'G' AND Lanz = ?", {lanz});
    Boxes::expect("ESTE GASTO YA NO EXISTE, FUE ELIMINADO EN OTRA ESTACION");
    f->Command6->click();
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_TRUE(f->MSHFlexGrid1->Visible());
    EXPECT_EQ(filas("Serie = 'C_G'"), 0);
}

}  // namespace
}  // namespace gastotest
