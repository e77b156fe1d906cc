/*
 * Gives the tests two sets of helpers: free functions that insert and read back rows with plain
 * SQL, and fixture methods that write fields, press buttons and click grid rows on the two
 * screens. SetUp empties the tables and starts the session, so rows are inserted after it and
 * before the screen that lists them is opened. The screens load through timers, which the helpers
 * fire by hand right after each action, so the results are there when a helper returns. abrir must
 * run before the helpers that use f, and abrirConf before those that use c, because both pointers
 * are null until then.
 */
#include "OrdenFixture.h"

#include "runtime/Printer.h"
#include "session/Session.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTest>

namespace ordentest {

void proveedor(int codigo, const QString& nombre, const QString& telefono, const QString& ciudad, const QString& ruc,
               const QString& dv)
{
    testsupport::exec("INSERT INTO Proveedores (Cod_Proveedores, Proveedor, Telefone_1, Ciudad, Ruc, Ruc_Id) "
                      "VALUES (?, ?, ?, ?, ?, ?)",
                      {codigo, nombre, telefono, ciudad, ruc, dv});
}

void producto(int codigo, const QString& nombre, int codProv, const QString& prov)
{
    testsupport::exec("INSERT INTO produtos (Cod_Produtos, Produto, Cod_Provedor, Provedor) VALUES (?, ?, ?, ?)",
                      {codigo, nombre, QString::number(codProv), prov});
}

int orden(const QString& sucursal, const QString& fecha, int codProv, const QString& prov, const QString& estado,
          const QString& obs, const QString& fechaFactura)
{
    // A null obs is stored as an empty text, while an empty fechaFactura becomes an invalid
    // QVariant and so goes in as NULL, leaving the order without an invoice date.
    testsupport::exec("INSERT INTO orden_compra (Sucursal, Fecha_Orden, Cod_Provedor, Proveedor, Obs, Estado, USUARIO, "
                      "Fecha_Factura) VALUES (?, ?, ?, ?, ?, ?, 'ANA', ?)",
                      {sucursal, fecha, QString::number(codProv), prov, obs.isNull() ? QStringLiteral("") : obs, estado,
                       fechaFactura.isEmpty() ? QVariant() : QVariant(fechaFactura)});
    // The highest code is that of the row just inserted only while codes grow with each insert and
    // nobody else writes to the table.
    return testsupport::scalar("SELECT MAX(Cod_Mov_Orden) FROM orden_compra").toInt();
}

void item(int orden, const QString& codProd, const QString& prod, const QString& cant, const QString& precio,
          const QString& codProy, const QString& proy, const QString& codCli, const QString& cli)
{
    // The database works out Total, so quantity and price are bound twice: "2" and "1200" store
    // 2400. Prefixing an empty literal turns a null QString into an empty one, so the project and
    // client columns get a text instead of NULL.
    testsupport::exec("INSERT INTO orden_compra_itens (Cod_Orden, Cod_Produto, Produto, Cantidad, Precio, Total, "
                      "Cod_proyecto, Proyecto, Cod_Cliente, Cliente) VALUES (?, ?, ?, ?, ?, ? * ?, ?, ?, ?, ?)",
                      {orden, codProd.isNull() ? QStringLiteral("") : codProd, prod, cant, precio, cant, precio,
                       QStringLiteral("") + codProy, QStringLiteral("") + proy, QStringLiteral("") + codCli,
                       QStringLiteral("") + cli});
}

void proyecto(int numero, const QString& estadoConf, const QString& activo, const QString& moneda,
              const QVariant& prevista, const QString& habilitada)
{
    testsupport::exec("INSERT INTO proyectos (Cod_Proyecto, Fecha_Ini_Proyecto, Cod_Cliente, Cliente, Descripcion, "
                      "Cod_Proyectista, PROYECTISTA, Fecha_Contrato_Conf, Moneda, Conf_Habilitada, Cod_Conferente, "
                      "Fecha_Prevista, Activo, ESTADO_CONF) "
                      "VALUES (?, '2024-01-10', '5', 'JUAN PEREZ', ?, '9', 'LAURA DISENO', '2024-02-01', ?, ?, '4', ?, ?, ?)",
                      {numero, QString("COCINA %1").arg(numero), moneda, habilitada, prevista, activo, estadoConf});
}

void ambiente(int proyecto, int iten, const QString& orden, const QString& nombre, const QString& tipo,
              const QString& valor, const QString& habilitado)
{
    // CANT is fixed at 1, so valor serves as both the unit price and the total.
    testsupport::exec("INSERT INTO proyectos_itens (Cod_Proyecto, Cod_Iten, Orden_Produto, AMBIENTE, TIPO, LINEA, CANT, "
                      "Precio_Unit, Valor_total, Habilitado) VALUES (?, ?, ?, ?, ?, 'LINEA A', 1, ?, ?, ?)",
                      {proyecto, iten, orden, nombre, tipo, valor, valor, habilitado});
}

QStringList columna(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(testsupport::db());
    q.prepare(sql);
    for (const QVariant& v : binds) q.addBindValue(v);
    // A query that fails is reported with its SQL but does not stop the test; the loop then finds
    // no rows and the list comes back empty.
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    QStringList out;
    while (q.next()) out << (q.value(0).isNull() ? QStringLiteral("<NULL>") : q.value(0).toString());
    return out;
}

QString uno(const QString& sql, const QVariantList& binds)
{
    // With no rows this gives an empty text, the same as a row holding an empty text; a NULL is
    // still told apart as "<NULL>".
    return columna(sql, binds).value(0);
}

void OrdenTest::SetUp()
{
    testsupport::resetProgram();
    testsupport::truncate({"orden_compra", "orden_compra_itens", "Movimientos", "Proveedores", "produtos",
                           "proyectos", "proyectos_itens", "numeradores"});
    testsupport::beginSession(QStringLiteral("7"), QStringLiteral("OPERADOR"), QStringLiteral("TODOS"));
    rt::Printer::useRecorder(true);
    rt::Printer::cancelDialogs(false);
    rt::Printer::recorder().clear();
}

void OrdenTest::TearDown()
{
    // A message box announced with Boxes::expect that never appeared fails the test here.
    EXPECT_EQ(testsupport::Boxes::pending(), 0) << "scripted boxes that never showed";
    testsupport::resetProgram();
    rt::Printer::useRecorder(false);
    // The screens come from get() and are not owned by the fixture, so the pointers are dropped
    // without deleting anything.
    f = nullptr;
    c = nullptr;
}

Control_Orden_Compra* OrdenTest::abrir()
{
    f = Control_Orden_Compra::get();
    f->Show();
    f->Timer2->fireIfArmed();
    // The first load must leave the timer at interval zero.
    EXPECT_EQ(f->Timer2->Interval(), 0);
    return f;
}

QStringList OrdenTest::codigos() const
{
    QStringList out;
    // Row 0 is skipped, and so are rows with a blank first cell, so a grid without orders gives an
    // empty list.
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
        if (!f->MSHFlexGrid1->TextMatrix(r, 0).isEmpty()) out << f->MSHFlexGrid1->TextMatrix(r, 0);
    return out;
}

int OrdenTest::filaDe(const QString& codigo) const
{
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
        if (f->MSHFlexGrid1->TextMatrix(r, 0) == codigo) return r;
    // ADD_FAILURE lets the test go on, so callers must be ready for the -1.
    ADD_FAILURE() << "no list row for order " << codigo.toStdString();
    return -1;
}

void OrdenTest::elegir(int codigo)
{
    const int r = filaDe(QString::number(codigo));
    if (r > 0) f->MSHFlexGrid1->clickCell(r, 1);
    f->Timer1->fireIfArmed();
}

void OrdenTest::nuevo(const QString& fecha, const QString& codProv)
{
    f->Command6->press();
    f->Text3->setText(fecha);
    f->Text9->setText(codProv);
}

void OrdenTest::linea(const QString& codProd, const QString& nombre, const QString& cant, const QString& precio,
                      const QString& codProy, const QString& proy)
{
    f->Command4->press();
    // isVisibleTo asks whether the panel would show within f, whatever the state of f itself. If
    // the press did not open it, the helper returns without a failure and the test has to check
    // the outcome.
    if (!f->Frame8->isVisibleTo(f)) return;
    if (codProd.isEmpty()) {
        f->Option2->setValue(true);
        // The click handler is called outright, so the fields are set for a free name whether or
        // not setValue raises a click.
        f->Option2_Click();
        f->Text5->setText(nombre);
    } else {
        f->Text6->setText(codProd);
        // The code alone does not bring the name; Enter does. In this branch nombre is ignored.
        enter(f->Text6);
    }
    f->Text4->setText(cant);
    f->Text11->setText(precio);
    // Without a project code the project name is ignored too.
    if (!codProy.isEmpty()) {
        f->Text23->setText(codProy);
        f->Text22->setText(proy);
    }
    f->Command11->press();
    f->Timer1->fireIfArmed();
}

void OrdenTest::enter(QWidget* w)
{
    testsupport::press(w, Qt::Key_Return);
}

Crm_Conferencia* OrdenTest::abrirConf()
{
    c = Crm_Conferencia::get();
    c->Show();
    c->Timer1->fireIfArmed();
    c->Timer2->fireIfArmed();
    return c;
}

void OrdenTest::elegirProyecto(const QString& numero)
{
    for (int r = 1; r < c->MSHFlexGrid1->Rows(); ++r)
        if (c->MSHFlexGrid1->TextMatrix(r, 0) == numero) {
            // The first matching row is clicked, and here Timer2 loads the detail, where the order
            // screen uses Timer1.
            c->MSHFlexGrid1->clickCell(r, 1);
            c->Timer2->fireIfArmed();
            return;
        }
    ADD_FAILURE() << "no project " << numero.toStdString();
}

QStringList OrdenTest::numeros() const
{
    QStringList out;
    for (int r = 1; r < c->MSHFlexGrid1->Rows(); ++r)
        if (!c->MSHFlexGrid1->TextMatrix(r, 0).isEmpty()) out << c->MSHFlexGrid1->TextMatrix(r, 0);
    return out;
}

}  // namespace ordentest
