/*
 * Brings three screens to the point where one press of each stores something, makes those presses
 * and counts the rows they left. SetUp() stores the debt, the money and the password that the rest
 * relies on; prepararTrabajo() must then run before trabajo(), leer() or presionar(), which reach
 * the same screens through their get(). Each press is recorded with the message boxes it raised,
 * and guardado() recognises the stored rows by marks set during the preparation.
 */
#include "EstacionTrabajando.h"

#include "support/session_fixtures.h"

#include "app/Menu_Principal.h"
#include "cash/Ing_Egre_Caja.h"
#include "cash/Pagar_Cuentas.h"
#include "catalogs/Cat_Cental_Costo.h"
#include "session/Passwords.h"

#include <iostream>

using testsupport::Boxes;
using testsupport::exec;

namespace estacion {

namespace {

// Written into the expense by prepararTrabajo() and searched for by guardado(). It is joined into
// the SQL text as it is, so it must not contain a single quote.
const QString kObsGasto = QStringLiteral("GASTO DE LA ESTACION");

// Row 0 holds the titles, so the search starts at 1 and a found row is always above 0; -1 means
// that no cell equals the text exactly.
int filaDe(rt::FlexGrid* g, int col, const QString& text)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, col) == text) return r;
    return -1;
}

// Qt emits activated() only for a user's choice, not for setCurrentIndex(), so it is emitted here
// for the screen to react. A missing item ends this helper only; the caller runs on.
void elegirEn(rt::ComboBox* c, const QString& text)
{
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << "no item " << text.toStdString() << " in " << c->objectName().toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// The press of a button, its questions answered Yes; the boxes it showed.
Press presion(const QString& what, const std::function<void()>& press)
{
    // Boxes from earlier steps are dropped so that the record holds this press's alone. It is
    // taken before the second reset, which would empty it and which also ends the automatic Yes.
    Boxes::reset();
    Boxes::answerAll(rt::vbYes);
    press();
    Press p{what, Boxes::seen()};
    Boxes::reset();
    return p;
}

}  // namespace

void EstacionTest::SetUp()
{
    GastoTest::SetUp();
    exec("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Banco) VALUES (3, 'CAJA CHICA', 'G$', '0')");
    exec("UPDATE Usuarios SET Password = ? WHERE Usuario = 'ADMIN'", {Passwords::hash(kClave)});
    // Enough for both uses of the box: the 300.000 payment and the 1.000 transfer.
    fondo("1", "5000000");
    // Nothing is paid of the 300.000 yet, so the whole debt is open. Its Lanz is kDeuda, by which
    // the payment screen's row and later the stored payment are found.
    exec("INSERT INTO Movimientos (Serie, Fecha, Venc, Cod_Proveedor, Proveedor, Lanz, Factura_Legal, Valor, Valor_Pago, "
         "Obs, Confirmado_Pendiente, Moneda, Credito_contado, Cod_Central_Costo, Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, "
         "Sucursal) VALUES ('G', CURDATE(), CURDATE() + INTERVAL 30 DAY, '1', 'FERRETERIA CENTRAL', ?, 'F-9', 300000, 0, "
         "'COMPRA A CREDITO', '1', 'G$', '1', '1', 'ADMINISTRACION', '10', 'PAPELERIA', 'QUELMA')",
         {kDeuda});
}

void EstacionTest::prepararTrabajo()
{
    // A new cash expense, filled and not saved.
    Lanz_Gasto* g = abrir();
    gastotest::Entrada e;
    e.obs = kObsGasto;
    llenar(g, e);
    // The supplier's credit expense marked for payment from the central box.
    Pagar_Cuentas* p = Pagar_Cuentas::get();
    p->Show();
    p->Text1->setText(QStringLiteral("1"));
    // The timer is armed and fired by hand, so the list is filled before the next line looks for
    // the debt in it.
    rt::arm(p->Timer3);
    p->Timer3->fireIfArmed();
    const int r = filaDe(p->MSHFlexGrid1, 0, QString::number(kDeuda));
    ASSERT_GT(r, 0) << "the credit expense is not listed to pay";
    // The column to click depends on the grid's layout: 12 when it has 14 columns, otherwise 9.
    p->MSHFlexGrid1->clickCell(r, p->MSHFlexGrid1->Cols() == 14 ? 12 : 9);
    p->Command3->press();
    ASSERT_TRUE(p->Frame4->Visible());
    elegirEn(p->Text14, QStringLiteral("CAJA CENTRAL"));
    // 1.000 from the central box to the small one.
    Ing_Egre_Caja* c = Ing_Egre_Caja::abrir();
    ASSERT_NE(c, nullptr);
    elegirEn(c->Combo1, QStringLiteral("CAJA CENTRAL"));
    c->Command3->press();
    elegirEn(c->Combo3, QStringLiteral("CAJA CHICA"));
    // The dot separates thousands: guardado() looks for this transfer as 1000.
    c->Text9->setText(QStringLiteral("1.000"));
    // A list beside the work: the cost centres.
    Cat_Cental_Costo* cc = Cat_Cental_Costo::get();
    cc->Show();
    cc->Timer1->fireIfArmed();
    // A box here would mean that a screen refused part of the preparation, and the presses would
    // then start from incomplete work.
    ASSERT_TRUE(Boxes::seen().isEmpty()) << Boxes::texts().join(" | ").toStdString();
}

QList<Press> EstacionTest::leer()
{
    QList<Press> out;
    out << presion(QStringLiteral("the supplier looked up"),
                   [] { testsupport::press(Lanz_Gasto::get()->Text5, Qt::Key_Return); });
    out << presion(QStringLiteral("the cost centres' list read"), [] {
        Cat_Cental_Costo* cc = Cat_Cental_Costo::get();
        // The timer already fired when the screen was prepared, so it has to be armed again for a
        // second reading.
        rt::arm(cc->Timer1);
        cc->Timer1->fireIfArmed();
    });
    return out;
}

QStringList EstacionTest::trabajo()
{
    Lanz_Gasto* g = Lanz_Gasto::get();
    Pagar_Cuentas* p = Pagar_Cuentas::get();
    Ing_Egre_Caja* c = Ing_Egre_Caja::get();
    // isVisibleTo() asks whether the widget would show if its screen did, so the answer doesn't
    // depend on the screen itself being visible.
    auto visto = [](QWidget* w, QWidget* in) { return w->isVisibleTo(in) ? QStringLiteral("shown") : QStringLiteral("hidden"); };
    return {QStringList{g->Text6->Text(), g->Text5->Text(), g->Text18->Text(), visto(g->Text18, g)}.join('|'),
            QStringList{p->Text1->Text(), p->Label21->Caption(), p->Text14->currentText(), visto(p->Frame4, p)}.join('|'),
            QStringList{c->Combo1->currentText(), c->Combo3->currentText(), c->Text9->Text(), visto(c->Text9, c)}.join('|')};
}

QList<Press> EstacionTest::presionar()
{
    QList<Press> out;
    out << presion(QStringLiteral("the new expense saved"), [] {
        Lanz_Gasto* g = Lanz_Gasto::get();
        g->Command21->click();
        // If the click armed the timer, its work runs inside this press, and the boxes it raises
        // are recorded with it.
        g->Timer1->fireIfArmed();
    });
    out << presion(QStringLiteral("the credit expense paid"), [] { Pagar_Cuentas::get()->Command4->press(); });
    out << presion(QStringLiteral("the transfer made"), [] { Ing_Egre_Caja::get()->Command6->press(); });
    return out;
}

// `contar` gets a WHERE condition and returns the number of matching rows, so the caller chooses
// the connection. With each press stored once the result is "expense 1", "payment 1", "transfer
// 1".
QStringList EstacionTest::guardado(const std::function<qint64(const QString& where)>& contar)
{
    return {QStringLiteral("expense %1").arg(contar("Serie = 'G' AND Obs = '" + kObsGasto + "'")),
            QStringLiteral("payment %1").arg(contar(QStringLiteral("Serie = 'PC' AND Lanz = %1").arg(kDeuda))),
            QStringLiteral("transfer %1").arg(contar("Serie = 'TR_C' AND Cuenta_Salida = 1000"))};
}

bool EstacionTest::entraDeNuevo(QString* dijo)
{
    // The boxes are cleared after the program is reset, so `dijo` holds only what the login said.
    testsupport::resetProgram();
    Boxes::reset();
    fixtures::entrar(QStringLiteral("ADMIN"), kClave);
    *dijo = Boxes::texts().join(QStringLiteral(" | "));
    return Menu_Principal::isLoaded() && Menu_Principal::get()->isVisible();
}

void EstacionTest::printTable(const QString& title, const QString& step, const QList<Press>& during,
                              const QList<Press>& after, const QString& stored)
{
    // Only a critical last box counts as a failure; a press that ended with another box, or none,
    // is shown as `stored`.
    auto dijo = [&](const Press& p) { return p.failed() ? p.told() : stored; };
    std::cout << "\n" << title.toStdString() << ":\n| press | during " << step.toStdString() << " | after it |\n|---|---|---|\n";
    // The lists are paired by position, so both must come from the same presses in the same order;
    // the longer one's extra entries are not printed.
    for (int i = 0; i < during.size() && i < after.size(); ++i)
        std::cout << "| " << during[i].what.toStdString() << " | " << dijo(during[i]).toStdString() << " | "
                  << dijo(after[i]).toStdString() << " |\n";
    std::cout << std::flush;
}

QStringList EstacionTest::guardado()
{
    return guardado([](const QString& where) { return filas(where); });
}

}  // namespace estacion
