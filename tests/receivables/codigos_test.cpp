// A party is one party however its code is typed: "007", " 7", "7 " and "7" find supplier 7,
// store the supplier's own code "7", and the paying, collecting and reporting screens then
// find what was stored. A database moved from the earlier program, which stored codes as they
// were typed, shows the party's debts and the project's costs after the move.
#include "Deudas_fixture.h"

#include "expenses/Lanz_Gasto.h"
#include "catalogs/Cat_Productos.h"
#include "purchasing/Control_Orden_Compra.h"
#include "reports/Informes_Proyectos_Costos.h"
#include "runtime/Formats.h"
#include "session/Comandos_Consultas.h"
#include "session/Crear_Usuario.h"

#include <iostream>

using namespace deudas;
using testsupport::Boxes;
using testsupport::exec;

namespace {

// One line of the table the tests print: the field, what was typed, what was stored and
// what the screen that pays, collects, lists or reports then shows for the party.
struct Linea {
    QString campo, tecleado, guardado, muestra;
};

void imprimir(const char* titulo, const std::vector<Linea>& lineas)
{
    std::cout << "\n" << titulo << "\n| field | typed | stored | then shown |\n|---|---|---|---|\n";
    for (const Linea& l : lineas)
        std::cout << "| " << l.campo.toStdString() << " | \"" << l.tecleado.toStdString() << "\" | \""
                  << l.guardado.toStdString() << "\" | " << l.muestra.toStdString() << " |\n";
    std::cout << std::flush;
}

class Codigos : public DeudasTest {
protected:
    void SetUp() override
    {
        DeudasTest::SetUp();
        preparar();
    }

    // The catalogue every case starts from: supplier 7 and 12, customer 15 and 5, project 230
    // with a sale, a box with money, the expense catalogue, a rate.
    static void preparar()
    {
        testsupport::resetProgram();
        sesion();
        testsupport::truncate({"Movimientos", "numeradores", "Cuentas", "Cambio", "Clientes", "Proveedores",
                               "usuarios_permisos_cajas", "Central_Costo", "Tipo_Gasto", "Sucursal", "proyectos",
                               "orden_compra", "orden_compra_itens", "produtos", "Sub_Grupo", "Funcionarios", "Usuarios"});
        exec("INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA')");
        exec("INSERT INTO Central_Costo (Cod_Central_Costos, Descripcion) VALUES (1, 'ADMINISTRACION')");
        exec("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo) VALUES (10, 'PAPELERIA', '1')");
        proveedor(7, "VIDRIERIA SIETE");
        proveedor(12, "MADERAS DEL SUR");
        cliente(15, "CARLOS BENITEZ");
        cliente(5, "JUAN PEREZ");
        exec("INSERT INTO Funcionarios (Cod_Funcionario, Nombre, Sucursal, Habilitado) VALUES (7, 'ANA SIETE', "
             "'QUELMA', '1')");
        exec("INSERT INTO Sub_Grupo (Cod_Sub_Grupo, Sub_Grupo, Cod_Grupo, Grupo) VALUES (1, 'VIDRIOS', '10', "
             "'PRODUTO P/ MONTAGE')");
        exec("INSERT INTO produtos (Cod_Produtos, Produto, Cod_Grupo, Grupo, Cod_Sub_Grupo, Subgrupo, Unidad, "
             "Precio_Compra, Cod_Provedor, Provedor) VALUES (70, 'VIDRIO 4MM', '10', 'PRODUTO P/ MONTAGE', '1', "
             "'VIDRIOS', 'UN', 1500, '12', 'MADERAS DEL SUR')");
        exec("INSERT INTO proyectos (Cod_Proyecto, Cod_Cliente, Cliente, Descripcion) VALUES (230, '5', 'JUAN PEREZ', "
             "'COCINA PEREZ')");
        cambio("7300");
        caja(1, "CAJA GS", "G$");
        deposito(1, "5000000", "G$");
    }

    static QString codigo(const QString& sql, const QVariantList& binds = {}) { return value(sql, binds); }

    // PAGAR CUENTAS for a supplier typed as given: the documents listed and the guaraní
    // totals (VENCIDO, A VENCER, TOTAL).
    static QString pagarMuestra(const QString& tecleado)
    {
        testsupport::resetProgram();
        sesion();
        Pagar_Cuentas* s = Pagar_Cuentas::get();
        cargar(s, tecleado);
        return QStringLiteral("%1: LANZ %2, VENCIDO %3, A VENCER %4, TOTAL %5")
            .arg(s->Text7->Text(), columna(s->MSHFlexGrid1, 0).join(QLatin1Char(',')), s->Label25->Caption(),
                 s->Label24->Caption(), s->Label26->Caption());
    }

    // Marks every listed document and pays it from the guaraní box; what is still owed.
    static Decimal pagarTodo(Pagar_Cuentas* s)
    {
        for (int r = 1; r < s->MSHFlexGrid1->Rows(); ++r) marcar(s, r);
        s->Command3->press();
        elegirCaja(s, "CAJA GS");
        Boxes::expect("Esta seguro que desea PAGAR ESTA CUENTA", rt::vbYes);
        s->Command4->press();
        return amount("SELECT COALESCE(SUM(Valor - Valor_Pago), 0) FROM Movimientos WHERE Serie IN ('G', 'C', 'PC') "
                      "AND Credito_contado = '1' AND Confirmado_Pendiente = '1'");
    }

    // LANZ. DE GASTOS: a new credit expense of 250.000 G$ for the supplier typed (Enter finds
    // it), then FATURAR, which posts it to the payables. Returns its number.
    static qint64 gastoACredito(const QString& proveedorTecleado)
    {
        Lanz_Gasto* f = Lanz_Gasto::get();
        f->Show();
        f->Timer1->fireIfArmed();
        if (f->Frame2->Visible()) f->Command1->click();
        f->Option1->setChecked(true);
        f->Text3->setText("15/01/2026");
        testsupport::press(f->Text3, Qt::Key_Return);
        f->Option6->setChecked(true);
        f->Text1->setText("123");
        f->Text6->setText("250000");
        elegir(f->Combo2, "G$");
        f->Text5->setText(proveedorTecleado);
        testsupport::press(f->Text5, Qt::Key_Return);
        EXPECT_EQ(f->Text2->Text(), "VIDRIERIA SIETE") << "Enter finds the supplier by number";
        elegir(f->Combo3, "ADMINISTRACION");
        f->Text11->setText("10");
        testsupport::press(f->Text11, Qt::Key_Return);
        f->Text18->setText("VIDRIOS");
        f->Combo6->setText("NO");
        Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
        f->Command21->click();
        EXPECT_TRUE(f->Timer1->fireIfArmed());
        const qint64 lanz = testsupport::scalar("SELECT COALESCE(MAX(Lanz), 0) FROM Movimientos").toLongLong();
        EXPECT_GT(lanz, 0);
        for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
            if (f->MSHFlexGrid1->TextMatrix(r, 0) == QString::number(lanz)) f->MSHFlexGrid1->clickCell(r, 1);
        Boxes::expect("Esta seguro que desea FACTURAR", rt::vbYes);
        f->Command8->click();
        return lanz;
    }

    static void elegir(rt::ComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }

    // ORDENS DE COMPRA: a new order for the supplier typed, with one free line of 300.000 G$
    // for the project typed (none: no project). Returns the order's number, 0 when nothing
    // was stored.
    static int orden(const QString& proveedorTecleado, const QString& proyectoTecleado)
    {
        Control_Orden_Compra* f = Control_Orden_Compra::get();
        f->Show();
        f->Timer2->fireIfArmed();
        f->Command6->press();
        f->Text3->setText("15/03/2026");
        f->Text9->setText(proveedorTecleado);
        testsupport::press(f->Text9, Qt::Key_Return);
        EXPECT_EQ(f->Text1->Text(), "MADERAS DEL SUR") << "Enter finds the supplier by number";
        f->Command4->press();
        EXPECT_TRUE(f->Frame8->isVisibleTo(f));
        f->Option2->setValue(true);
        f->Option2_Click();
        f->Text5->setText("TORNILLOS");
        f->Text4->setText("1");
        f->Text11->setText("300000");
        f->Text23->setText(proyectoTecleado);
        f->Command11->press();
        f->Timer1->fireIfArmed();
        return testsupport::scalar("SELECT COALESCE(MAX(Cod_Mov_Orden), 0) FROM orden_compra").toInt();
    }

    // FINALIZAR of the order with its invoice data; the payable it writes is then confirmed
    // as LANZ. DE GASTOS confirms it. Returns the payable's number.
    static qint64 finalizar(int o)
    {
        testsupport::resetProgram();
        sesion();
        Control_Orden_Compra* f = Control_Orden_Compra::get();
        f->Show();
        f->Timer2->fireIfArmed();
        for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
            if (f->MSHFlexGrid1->TextMatrix(r, 0) == QString::number(o)) f->MSHFlexGrid1->clickCell(r, 1);
        f->Timer1->fireIfArmed();
        f->Command5->press();
        f->Maskedbox1->setText(rt::FormatDate(hoy()));  // due in 30 days
        f->Text10->setText("001-001-77");
        f->Text7->setText("300000");
        testsupport::press(f->Text7, Qt::Key_Return);
        f->Command3->press();
        const qint64 lanz = testsupport::scalar("SELECT Lanz_Gasto FROM orden_compra WHERE Cod_Mov_Orden = ?", {o}).toLongLong();
        EXPECT_GT(lanz, 0) << "the order was not finalised";
        exec("UPDATE Movimientos SET Confirmado_Pendiente = '1' WHERE Serie = 'G' AND Lanz = ?", {lanz});
        return lanz;
    }

    // RESUMEN POR PROYECTO: the costs listed for project 230 (its sale line clicked) and
    // their total; the order lines behind its first document.
    static QString reporteProyecto()
    {
        testsupport::resetProgram();
        sesion();
        Comandos_Consultas::Abrir_MYCONEX();
        Informes_Proyectos_Costos* f = Informes_Proyectos_Costos::get();
        f->Show();
        f->MaskEdBox1->setText("01/01/2026");
        testsupport::press(f->MaskEdBox1, Qt::Key_Return);
        f->MaskEdBox2->setText("31/12/2026");
        testsupport::press(f->MaskEdBox2, Qt::Key_Return);
        f->Command1->press();
        int fila = -1;
        for (int r = 1; r < f->MSFlexGrid1->Rows(); ++r)
            if (f->MSFlexGrid1->TextMatrix(r, 6) == "230") fila = r;
        if (fila < 0) return QStringLiteral("project 230 not listed");
        f->MSFlexGrid1->clickCell(fila, 1);
        f->Timer1->fireIfArmed();
        if (!f->Frame6->isVisibleTo(f)) return QStringLiteral("COCINA PEREZ: no cost");
        QStringList docs;
        for (int r = 1; r < f->MSHFlexGrid2->Rows(); ++r) docs << f->MSHFlexGrid2->TextMatrix(r, 0);
        f->MSHFlexGrid2->clickCell(1, 0);
        f->Timer2->fireIfArmed();
        QStringList items;
        for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r) items << f->MSHFlexGrid1->TextMatrix(r, 2);
        return QStringLiteral("%1: costs LANZ %2, TOTAL %3, order lines %4")
            .arg(f->Label11->Caption(), docs.join(QLatin1Char(',')), f->Label3->Caption(), items.join(QLatin1Char(',')));
    }

    // The sale that lists project 230 in the cost report.
    static void ventaDelProyecto()
    {
        exec("INSERT INTO Movimientos (Serie, Fecha, Cod_Cliente, Cliente, Lanz, Valor, Confirmado_Pendiente, Moneda, "
             "Cod_proyecto, Proyecto) VALUES ('VM', '2026-02-01', '5', 'JUAN PEREZ', 900, 1000000, '1', 'G$', '230', "
             "'COCINA PEREZ')");
    }
};

const QStringList kSiete = {"007", " 7", "7 ", "7"};
const QStringList kDoce = {"0012", " 12", "12 ", "12"};
const QStringList kQuince = {"015", " 15", "15 ", "15"};
const QStringList kProyecto = {"0230", " 230", "230 ", "230"};

}  // namespace

TEST_F(Codigos, ACodeTypedWithZerosOrBlanksStoresFindsAndListsTheSameParty)
{
    std::vector<Linea> tabla;

    // LANZ. DE GASTOS, supplier: the credit expense reaches PAGAR CUENTAS of supplier 7.
    for (const QString& t : kSiete) {
        SCOPED_TRACE(("expense supplier " + t).toStdString());
        preparar();
        const qint64 lanz = gastoACredito(t);
        const QString guardado = codigo("SELECT Cod_Proveedor FROM Movimientos WHERE Serie = 'G' AND Lanz = ?", {lanz});
        EXPECT_EQ(guardado, "7");
        const QString muestra = pagarMuestra("7");
        EXPECT_EQ(muestra, QString("VIDRIERIA SIETE: LANZ %1, VENCIDO 250.000, A VENCER 0, TOTAL 250.000").arg(lanz));
        EXPECT_EQ(pagarTodo(Pagar_Cuentas::get()), Decimal());
        tabla.push_back({"LANZ. DE GASTOS, PROVEEDOR (credit expense)", t, guardado,
                         "PAGAR CUENTAS typed \"7\": " + muestra + "; paid in full"});
    }

    // PAGAR CUENTAS, supplier typed: the supplier's overdue debt is listed, totalled and paid,
    // and the payment is stored under the supplier's code.
    for (const QString& t : kDoce) {
        SCOPED_TRACE(("payables supplier " + t).toStdString());
        preparar();
        deudas::gasto({41, 12, "G$", "300000", hoy().addDays(-5)});
        const QString muestra = pagarMuestra(t);
        EXPECT_EQ(muestra, "MADERAS DEL SUR: LANZ 41, VENCIDO 300.000, A VENCER 0, TOTAL 300.000");
        EXPECT_EQ(pagarTodo(Pagar_Cuentas::get()), Decimal());
        const QString guardado = codigo("SELECT GROUP_CONCAT(DISTINCT Cod_Proveedor) FROM Movimientos "
                                        "WHERE Serie IN ('PC', 'L_PC')");
        EXPECT_EQ(guardado, "12");
        tabla.push_back({"PAGAR CUENTAS, PROVEEDOR", t, guardado, muestra + "; paid in full"});
    }

    // COBRAR CUENTAS, customer typed: the overdue instalment of 2.500.000.000 is listed,
    // totalled and collected under the customer's code.
    for (const QString& t : kQuince) {
        SCOPED_TRACE(("receivables customer " + t).toStdString());
        preparar();
        venta({51, 15, "G$", "2500000000", hoy().addDays(-30)});
        testsupport::resetProgram();
        sesion();
        Cobrar_Cuentas* s = Cobrar_Cuentas::get();
        cargar(s, t);
        const QString muestra = QStringLiteral("%1: LANZ %2, VENCIDO %3, A VENCER %4, TOTAL %5")
                                    .arg(s->Text7->Text(), columna(s->MSHFlexGrid1, 0).join(QLatin1Char(',')),
                                         s->Label25->Caption(), s->Label24->Caption(), s->Label26->Caption());
        EXPECT_EQ(muestra, "CARLOS BENITEZ: LANZ 51, VENCIDO 2.500.000.000, A VENCER 0, TOTAL 2.500.000.000");
        marcar(s, 1);
        s->Command3->press();
        elegirCaja(s, "CAJA GS");
        s->Text4->setText(rt::FormatDate(hoy()));
        Boxes::expect("Esta seguro que desea COBRAR ESTA CUENTA ", rt::vbYes);
        s->Command4->press();
        EXPECT_EQ(amount("SELECT SUM(Valor - Valor_Pago) FROM Movimientos WHERE Lanz = 51"), Decimal());
        const QString guardado = codigo("SELECT GROUP_CONCAT(DISTINCT Cod_Cliente) FROM Movimientos WHERE Serie = 'CC'");
        EXPECT_EQ(guardado, "15");
        tabla.push_back({"COBRAR CUENTAS, CLIENTE", t, guardado, muestra + "; collected in full"});
    }

    // ORDENS DE COMPRA, supplier: the order and, once finalised, its payable carry the
    // supplier's code, which PAGAR CUENTAS lists.
    for (const QString& t : kDoce) {
        SCOPED_TRACE(("order supplier " + t).toStdString());
        preparar();
        const int o = orden(t, QString());
        ASSERT_GT(o, 0);
        EXPECT_EQ(codigo("SELECT Cod_Provedor FROM orden_compra WHERE Cod_Mov_Orden = ?", {o}), "12");
        const qint64 lanz = finalizar(o);
        const QString guardado = codigo("SELECT Cod_Proveedor FROM Movimientos WHERE Serie = 'G' AND Lanz = ?", {lanz});
        EXPECT_EQ(guardado, "12");
        const QString muestra = pagarMuestra("12");
        EXPECT_EQ(muestra, QString("MADERAS DEL SUR: LANZ %1, VENCIDO 0, A VENCER 300.000, TOTAL 300.000").arg(lanz));
        tabla.push_back({"ORDENS DE COMPRA, PROVEEDOR (finalised)", t, guardado, "PAGAR CUENTAS typed \"12\": " + muestra});
    }

    // ORDENS DE COMPRA, project of a line: stored as the project's number, the finalised cost
    // counts in the project's cost report.
    for (const QString& t : kProyecto) {
        SCOPED_TRACE(("order line project " + t).toStdString());
        preparar();
        ventaDelProyecto();
        const int o = orden("12", t);
        ASSERT_GT(o, 0);
        const QString guardado = codigo("SELECT CONCAT_WS('|', Cod_proyecto, Proyecto, Cod_Cliente, Cliente) "
                                        "FROM orden_compra_itens WHERE Cod_Orden = ?",
                                        {o});
        EXPECT_EQ(guardado, "230|COCINA PEREZ|5|JUAN PEREZ");
        const qint64 lanz = finalizar(o);
        const QString muestra = reporteProyecto();
        EXPECT_EQ(muestra, QString("COCINA PEREZ: costs LANZ %1, TOTAL 300.000, order lines TORNILLOS").arg(lanz));
        tabla.push_back({"ORDENS DE COMPRA, PROYECTO of a line", t, guardado, "RESUMEN POR PROYECTO: " + muestra});
    }

    // A line's project code that names no project is refused; no project is none.
    {
        preparar();
        Boxes::expect("ERROR, NO ENCONTRAMOS EL PROYECTO");
        EXPECT_EQ(orden("12", "231"), 0) << "an order is stored with its first line only";
        EXPECT_EQ(value("SELECT COUNT(*) FROM orden_compra_itens"), "0");
        tabla.push_back({"ORDENS DE COMPRA, PROYECTO of a line", "231", "(nothing)",
                         "\"ERROR, NO ENCONTRAMOS EL PROYECTO\""});
        preparar();
        const int o = orden("12", "");
        ASSERT_GT(o, 0);
        const QString guardado = codigo("SELECT Cod_proyecto FROM orden_compra_itens WHERE Cod_Orden = ?", {o});
        EXPECT_EQ(guardado, "");
        tabla.push_back({"ORDENS DE COMPRA, PROYECTO of a line", "", guardado, "a line of no project"});
    }

    // CATASTRO DE PRODUCTOS, supplier of a product: the product keeps the supplier's code.
    for (const QString& t : kSiete) {
        SCOPED_TRACE(("product supplier " + t).toStdString());
        preparar();
        Cat_Productos* f = Cat_Productos::get();
        f->Show();
        f->Timer1->fireIfArmed();
        for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
            if (f->MSHFlexGrid1->TextMatrix(r, 0) == "70") f->MSHFlexGrid1->clickCell(r, 1);
        f->Command2->click();
        f->Text23->setText(t);
        f->Command21->click();
        const QString guardado = codigo("SELECT Cod_Provedor FROM produtos WHERE Cod_Produtos = 70");
        EXPECT_EQ(guardado, "7");
        const QString muestra = QStringLiteral("the product's supplier %1 %2")
                                    .arg(f->Text23->Text(), codigo("SELECT Provedor FROM produtos WHERE Cod_Produtos = 70"));
        EXPECT_EQ(muestra, "the product's supplier 7 VIDRIERIA SIETE");
        tabla.push_back({"CATASTRO DE PRODUCTOS, PROVEEDOR", t, guardado, muestra});
    }

    // USUARIOS, employee of a new user: the user names the employee by the register's code.
    for (const QString& t : kSiete) {
        SCOPED_TRACE(("user employee " + t).toStdString());
        preparar();
        Crear_Usuario* f = Crear_Usuario::get();
        f->Show();
        f->Timer1->fireIfArmed();
        f->Command6->click();
        f->Text6->setText("CAJERA");
        f->Text7->setText("X1");
        f->Combo1->setText("QUELMA");
        f->Text2->setText(t);
        testsupport::press(f->Text2, Qt::Key_Return);
        const QString nombre = f->Text3->Text();
        f->Command1->click();
        const QString guardado = codigo("SELECT Cod_Funcionario FROM Usuarios WHERE Usuario = 'CAJERA'");
        EXPECT_EQ(guardado, "7");
        EXPECT_EQ(nombre, "ANA SIETE");
        tabla.push_back({"USUARIOS, FUNCIONARIO", t, guardado, "the employee found: " + nombre});
    }

    imprimir("Codes typed with leading zeros or blanks", tabla);
}

// A moved database whose ledger and orders hold codes the earlier program stored as typed:
// after the move the party's debts are listed, totalled and payable, and the project's cost
// report counts the order line.
TEST_F(Codigos, AfterTheMoveTheEarlierProgramsCodesFindTheirParties)
{
    // Supplier 7's documents stored as "007" and "7 ", another of " 7" already paid half;
    // a code that is no number; the project 230's sale, cost and order line as "0230".
    exec("INSERT INTO Movimientos (Serie, Fecha, Venc, Cod_Proveedor, Proveedor, Lanz, Valor, Valor_Pago, "
         "Confirmado_Pendiente, Moneda, Credito_contado, Cod_proyecto, Proyecto, hora_registro) VALUES "
         "('G', '2015-06-01', '2015-07-01', '007', 'VIDRIERIA SIETE', 61, 100000, 0, '1', 'G$', '1', '0', '', "
         "'2015-06-01 10:00:00'), "
         "('G', '2015-06-02', '2015-07-02', '7 ', 'VIDRIERIA SIETE', 62, 50000, 0, '1', 'G$', '1', '0', '', "
         "'2015-06-02 10:00:00'), "
         "('G', '2015-06-03', '2015-07-03', 'A7', 'OTRO', 63, 70000, 0, '1', 'G$', '1', '0', '', "
         "'2015-06-03 10:00:00'), "
         "('G', '2026-02-10', '2026-03-10', '0012', 'MADERAS DEL SUR', 64, 300000, 0, '1', 'G$', '1', '0230 ', "
         "'COCINA PEREZ', '2026-02-10 10:00:00')");
    exec("INSERT INTO Movimientos (Serie, Fecha, Cod_Cliente, Cliente, Lanz, Valor, Confirmado_Pendiente, Moneda, "
         "Cod_proyecto, Proyecto, hora_registro) VALUES ('VM', '2026-02-01', '05', 'JUAN PEREZ', 900, 1000000, '1', "
         "'G$', '0230', 'COCINA PEREZ', '2026-02-01 09:00:00')");
    exec("INSERT INTO orden_compra (Cod_Mov_Orden, Cod_Provedor, Proveedor, Estado, Lanz_Gasto) VALUES "
         "(3, ' 12', 'MADERAS DEL SUR', '1', 64)");
    exec("INSERT INTO orden_compra_itens (Cod_Orden, Cod_Produto, Produto, Cantidad, Precio, Total, Cod_proyecto, "
         "Proyecto, Cod_Cliente, Cliente) VALUES (3, '', 'TORNILLOS', 1, 300000, 300000, '0230', 'COCINA PEREZ', "
         "'005', 'JUAN PEREZ')");

    // Before the move the document stored as "007" is not supplier 7's.
    EXPECT_FALSE(pagarMuestra("7").contains("61"));

    const QString cifras = "SELECT CONCAT_WS('|', COUNT(*), SUM(Valor), SUM(Valor_Pago), MAX(hora_registro), "
                           "MIN(hora_registro)) FROM Movimientos";
    const QString antes = value(cifras);
    testsupport::loadSqlFile(testsupport::sourceDir() + "/db/adopt-existing.sql");
    const QString movidos = value("SELECT GROUP_CONCAT(CONCAT_WS(':', Lanz, Cod_Proveedor, Cod_Cliente, Cod_proyecto) "
                                  "ORDER BY Cod_Movimientos SEPARATOR ' ') FROM Movimientos WHERE Serie <> 'TR_C'");
    EXPECT_EQ(movidos, "61:7:0:0 62:7:0:0 63:A7:0:0 64:12:0:230 900:0:5:230");
    EXPECT_EQ(value("SELECT CONCAT_WS('|', o.Cod_Provedor, i.Cod_proyecto, i.Cod_Cliente, i.Cod_Produto) "
                    "FROM orden_compra o JOIN orden_compra_itens i ON i.Cod_Orden = o.Cod_Mov_Orden"),
              "12|230|5|");
    EXPECT_EQ(value(cifras), antes) << "the move changes no figure and no recorded time";
    // Loading it again changes nothing.
    const QString checksum = "CHECKSUM TABLE Movimientos, orden_compra, orden_compra_itens";
    const QString despues = value("SELECT GROUP_CONCAT(CONCAT_WS(':', Lanz, Cod_Proveedor, Cod_Cliente, Cod_proyecto, "
                                  "hora_registro) ORDER BY Cod_Movimientos) FROM Movimientos");
    testsupport::loadSqlFile(testsupport::sourceDir() + "/db/adopt-existing.sql");
    EXPECT_EQ(value("SELECT GROUP_CONCAT(CONCAT_WS(':', Lanz, Cod_Proveedor, Cod_Cliente, Cod_proyecto, "
                    "hora_registro) ORDER BY Cod_Movimientos) FROM Movimientos"),
              despues);
    // The tests' database is marked finished as db/reference.sql marks it after the move.
    exec("UPDATE estructura SET Nivel = 1 WHERE Nivel = 0");

    std::vector<Linea> tabla;
    for (const QString& t : kSiete) {
        SCOPED_TRACE(("moved, supplier " + t).toStdString());
        const QString muestra = pagarMuestra(t);
        EXPECT_EQ(muestra, "VIDRIERIA SIETE: LANZ 61,62, VENCIDO 150.000, A VENCER 0, TOTAL 150.000");
        tabla.push_back({"moved ledger \"007\", \"7 \": PAGAR CUENTAS", t, "7", muestra});
    }
    EXPECT_EQ(pagarTodo(Pagar_Cuentas::get()), Decimal(370000)) << "supplier 7 paid in full; 12 and A7 still owe";
    EXPECT_EQ(value("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'PC' AND Cod_Proveedor = '7'"), "2");
    tabla.push_back({"moved ledger: PAGAR of supplier 7", "7", "7", "both documents paid, nothing left owing"});

    const QString reporte = reporteProyecto();
    EXPECT_EQ(reporte, "COCINA PEREZ: costs LANZ 64, TOTAL 300.000, order lines TORNILLOS");
    tabla.push_back({"moved ledger and order line \"0230\": RESUMEN POR PROYECTO", "230", "230", reporte});
    imprimir("A database moved from the earlier program", tabla);
}
