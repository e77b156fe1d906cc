/*
 * Prepares known data for the fuel-voucher tests and drives the screen for them. SetUp empties the
 * tables, fills the catalog and begins a session; a test then inserts vouchers directly, opens the
 * screen, whose timer loads the list, and picks one by the number in column 0. That number ties
 * the database row to the grid row, so a voucher must exist before the list is loaded. Results are
 * read back from the database as texts or counts.
 */
#include "vale_fixture.h"

#include "session/Login.h"
#include "app/Menu_Principal.h"
#include "session/Session.h"

#include <QApplication>
#include <QSqlRecord>

using testsupport::Boxes;

namespace valetest {

qint64 crearVale(const Vale& v)
{
    // The fill columns and Lanz are not named, so they keep the table's defaults; a test that
    // needs a finished voucher updates them itself.
    testsupport::exec(
        "INSERT INTO control_vale_combustibles (Fecha_Vale, Cod_Vehiculo, Vehiculo, Chapa, Valor_Vale, Kilometrage, "
        "Combustible, Cod_Funcionario, Funcionario, Cod_Surtidor, Surtidor, Estado, Usuario, Sucursal, Cod_Tipo_Gasto, "
        "Cod_Cliente, Cliente, Cod_Proyecto, Proyecto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ANA', ?, ?, ?, ?, ?, ?)",
        {v.fecha, v.codVehiculo, v.vehiculo, v.chapa, v.valor, v.km, v.combustible, v.codFuncionario, v.funcionario,
         v.codSurtidor, v.surtidor, v.estado, v.sucursal, v.codTipo, v.codCliente, v.cliente, v.codProyecto,
         v.proyecto});
    // The row just inserted has the highest number, as numbers are handed out in ascending order
    // and nothing else inserts meanwhile.
    return testsupport::scalar("SELECT MAX(Cod_Vale) FROM control_vale_combustibles").toLongLong();
}

QVariantMap fila(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(testsupport::db());
    q.prepare(sql);
    for (const QVariant& b : binds) q.addBindValue(b);
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    QVariantMap out;
    // An empty map means no row or a failed query; the failed query has already been reported
    // above.
    if (!q.next()) return out;
    const QSqlRecord r = q.record();
    // NULL gets a text of its own so that a test can tell it from an empty string. Doubles go
    // through rt::Decimal rather than QVariant's own conversion, which may give an exponent form.
    for (int i = 0; i < r.count(); ++i)
        out[r.fieldName(i)] = q.value(i).isNull()                        ? QStringLiteral("<NULL>")
                              : q.value(i).typeId() == QMetaType::Double ? rt::Decimal::fromVariant(q.value(i)).toSql(0)
                                                                         : q.value(i).toString();
    return out;
}

int contar(const QString& sql, const QVariantList& binds)
{
    return testsupport::scalar(sql, binds).toInt();
}

int filasG()
{
    return contar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'G'");
}

void elegir(rt::ComboBox* c, const QString& item)
{
    const int i = c->findText(item);
    ASSERT_GE(i, 0) << item.toStdString() << " is not in " << c->objectName().toStdString();
    c->setCurrentIndex(i);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so it is emitted by hand
    // to run the screen's handler.
    emit c->activated(i);
}

int filaDe(const rt::FlexGrid* g, qint64 vale)
{
    // Row 0 holds the headings, so a found row is at least 1.
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 0) == QString::number(vale)) return r;
    return -1;
}

void ValeTest::SetUp()
{
    testsupport::resetProgram();
    testsupport::truncate({"control_vale_combustibles", "Movimientos", "numeradores", "Vehiculos", "Proveedores",
                           "Tipo_Gasto", "Funcionarios", "Sucursal"});
    testsupport::exec("INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA'), ('ENCARNACION')");
    testsupport::exec("INSERT INTO Vehiculos (Cod_Vehiculo, Descripcion, Chapa_Vehiculo, Habilitado) VALUES "
                      "(1, 'CAMION VOLVO FH', 'AAB 123', '1'), (2, 'TOYOTA HILUX CABINA DOBLE 4X4', 'BBC 456', '1'), "
                      "(3, 'FIAT UNO', 'OLD 001', '0')");
    // Ruc and Ruc_Id are kept apart here and appear joined in the ledger, as "80012345-6".
    testsupport::exec("INSERT INTO Proveedores (Cod_Proveedores, Ruc, Ruc_Id, Proveedor, Ciudad) VALUES "
                      "(7, '80012345', '6', 'ESTACION SAN JORGE', 'LUQUE'), "
                      "(8, '80099999', '1', 'FERRETERIA CENTRAL', 'ASUNCION')");
    // Types 10 and 11 differ in cost centre, which decides whether an expense carries customer and
    // project.
    testsupport::exec("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo) VALUES "
                      "(10, 'COMBUSTIBLE VEHICULOS', '1', 'ADMINISTRACION'), "
                      "(11, 'COMBUSTIBLE OBRAS', '2', 'PROYECTOS'), "
                      "(34, 'COMBUSTIBLE ANTIGUO', '1', 'ADMINISTRACION'), "
                      "(12, 'PAPELERIA', '1', 'ADMINISTRACION')");
    testsupport::exec("INSERT INTO Funcionarios (Cod_Funcionario, Nombre, Sucursal) VALUES "
                      "(5, 'JUAN BENITEZ', 'QUELMA'), (6, 'PEDRO RAMIREZ GONZALEZ DE LA SANTISIMA TRINIDAD', 'QUELMA')");
    iniciarSesion("TODOS");
}

void iniciarSesion(const QString& alcance)
{
    session::Session s;
    s.userCode = "1";
    s.login = "ANA";
    s.scope = alcance;
    s.branch = alcance == "TODOS" ? QString("QUELMA") : alcance;
    s.employeeCode = "0";
    session::Session::begin(s);
}

void ValeTest::TearDown()
{
    EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
    // TRUNCATE does not remove a trigger. One left by a test that stopped early would make voucher
    // updates fail in the tests that follow.
    testsupport::exec("DROP TRIGGER IF EXISTS falla_vale");
    testsupport::resetProgram();
}

Vehiculos_Vale_Combustibles* ValeTest::abrir()
{
    Vehiculos_Vale_Combustibles* f = Vehiculos_Vale_Combustibles::get();
    f->Show();
    // Fires the loader at once instead of waiting for it, and fails if showing the screen did not
    // arm it.
    EXPECT_TRUE(f->Timer2->fireIfArmed());
    return f;
}

void ValeTest::recargar(Vehiculos_Vale_Combustibles* f)
{
    f->Timer2->fireIfArmed();
}

void ValeTest::elegirVale(Vehiculos_Vale_Combustibles* f, qint64 vale)
{
    const int r = filaDe(f->MSHFlexGrid1, vale);
    // ASSERT leaves just this helper; the calling test goes on after the failure is recorded.
    ASSERT_GT(r, 0) << "voucher " << vale << " is not listed";
    f->MSHFlexGrid1->clickCell(r, 1);
}

void ValeTest::llenarNuevo(Vehiculos_Vale_Combustibles* f, const QString& tipo)
{
    f->Command6->press();
    f->Text3->setText("05/03/2024");
    elegir(f->Combo2, "CAMION VOLVO FH");
    f->Text5->setText("1500000");
    // Enter formats the amount; a text set later without it stays as typed.
    testsupport::press(f->Text5, Qt::Key_Return);
    f->Text4->setText("125000");
    elegir(f->Text2, "DIESEL COMUN");
    f->Text13->setText("5");
    elegir(f->Combo1, "ESTACION SAN JORGE");
    if (!tipo.isEmpty()) elegir(f->Combo4, tipo);
}

void ValeTest::prepararFinalizar(Vehiculos_Vale_Combustibles* f, qint64 vale, const QString& fecha,
                                 const QString& nota, const QString& valor, const QString& litros)
{
    elegirVale(f, vale);
    f->Command5->press();
    f->MaskEdBox1->setText(fecha);
    f->Text10->setText(nota);
    f->Text7->setText(valor);
    // The amount is confirmed before the litres because Enter in Text8 divides by them: 1000000
    // and 200 give 5000.
    testsupport::press(f->Text7, Qt::Key_Return);
    f->Text8->setText(litros);
    testsupport::press(f->Text8, Qt::Key_Return);
}

}  // namespace valetest
