/*
 * Seeds the allowance tables with SQL and drives the real screen through its controls, so a test
 * can change rows behind the screen and then read what it shows or stores. SetUp has to come
 * first: it empties the tables, adds boxes, employees, money and an unrestricted session. abrir
 * then opens the screen and keeps it in f, which the other screen helpers use without a null
 * check. The screen loads its lists from timers, which the helpers fire by hand instead of
 * waiting. Questions are scripted before the press that raises them, and TearDown reports those
 * left over.
 */
#include "viaticos_fixture.h"

#include "runtime/Printer.h"
#include "session/Session.h"

#include <QApplication>
#include <QTest>

namespace viaticostest {

namespace {
constexpr int kUsuario = 7;
}

void sesion(const QString& alcance, std::initializer_list<int> permisos)
{
    session::Session s;
    s.userCode = QString::number(kUsuario);
    s.login = QStringLiteral("OPERADOR");
    s.scope = alcance;
    s.branch = alcance == QLatin1String("TODOS") ? QStringLiteral("QUELMA") : alcance;
    session::Session::begin(s);
    // Permissions are replaced, not added to: a second call in the same test leaves its own list,
    // and an empty list leaves no permission.
    testsupport::exec("DELETE FROM Usuario_Permisos");
    for (int p : permisos)
        testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, ?)", {kUsuario, p});
}

void derechoCaja(int caja, const QString& acceso)
{
    testsupport::exec("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso) VALUES (?, ?, ?)",
                      {QString::number(caja), kUsuario, acceso});
}

void fondear(int caja, const QString& monto, const QString& moneda)
{
    testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Cuenta, Cuenta_Entrada, Moneda, "
                      "Confirmado_Pendiente, Fecha_Cobro) VALUES ('TR_C', '2026-01-02', ?, 'FONDO', ?, ?, '1', '2026-01-02')",
                      {QString::number(caja), monto, moneda});
}

qint64 viatico(const QString& moneda, const QString& valor, const QString& estado, const QString& fecha, qint64 lanzCaja)
{
    QSqlQuery q(testsupport::db());
    q.prepare("INSERT INTO control_viaticos (Sucursal, Fecha_Viatico, Cod_Caja, CAJA, VALOR, MONEDA, OBS, ESTADO, USUARIO, "
              "Cod_Responsable, RESPONSABLE, Lanz_Caja) VALUES ('QUELMA', ?, ?, ?, ?, ?, 'VIAJE', ?, 'ANA', '12', "
              "'CARLOS BENITEZ', ?)");
    const bool usd = moneda == QLatin1String("U$D");
    // Values are bound by position, so this order must follow the question marks of the INSERT. A
    // currency other than "U$D" lands in box 1.
    for (const QVariant& v : QVariantList{fecha, usd ? "2" : "1", usd ? kDolares : kCentral, valor, moneda, estado, lanzCaja})
        q.addBindValue(v);
    EXPECT_TRUE(q.exec());
    return q.lastInsertId().toLongLong();
}

void movimiento(qint64 viatico, const QString& serie, const QString& salida, const QString& valor, qint64 lanzCaja,
                const QString& fecha)
{
    // Without a valor the outgoing amount fills both columns: salida "4" stores 4 and 4. They
    // differ when the expense is in another currency than the box, as 73000 against 10.
    testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Lanz, Cod_Proveedor, Proveedor, Obs, Valor, Cuenta_Salida, "
                      "Lanz_Caja, Cod_Viatico, Cod_Cuenta, Confirmado_Pendiente) VALUES (?, ?, 55, '31', 'HOTEL SUR', "
                      "'NOCHE', ?, ?, ?, ?, '7', '1')",
                      {serie, fecha, valor.isEmpty() ? salida : valor, salida, lanzCaja, QString::number(viatico)});
}

QStringList columna(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(testsupport::db());
    q.prepare(sql);
    for (const QVariant& v : binds) q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    // NULL gets a mark of its own so that it can't pass for an empty text; valor adds "<NONE>" for
    // a query without rows.
    QStringList out;
    while (q.next()) out << (q.value(0).isNull() ? QStringLiteral("<NULL>") : q.value(0).toString());
    return out;
}

QString valor(const QString& sql, const QVariantList& binds)
{
    const QStringList c = columna(sql, binds);
    return c.isEmpty() ? QStringLiteral("<NONE>") : c.first();
}

void ViaticosTest::SetUp()
{
    testsupport::resetProgram();
    testsupport::truncate({"control_viaticos", "Movimientos", "Cuentas", "usuarios_permisos_cajas", "Usuario_Permisos",
                           "Funcionarios", "Cambio", "numeradores"});
    // Orden puts box 2 before box 1, so a list sorted by code instead of Orden would be noticed.
    testsupport::exec("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Banco, Orden) VALUES "
                      "(1, 'CAJA CENTRAL', 'G$', 'QUELMA', '0', 2), (2, 'CAJA DOLARES', 'U$D', 'QUELMA', '0', 1), "
                      "(3, 'CAJA EUROS', 'EUR', 'QUELMA', '0', 3), (4, 'BANCO ITAU', 'G$', 'QUELMA', '1', 4), "
                      "(7, 'CAJA VIATICOS G$ QLM', 'G$', 'QUELMA', '0', 7), (8, 'CAJA VIATICOS U$D QLM', 'U$D', 'QUELMA', '0', 8)");
    testsupport::exec("INSERT INTO Funcionarios (Cod_Funcionario, Nombre, Habilitado) VALUES (12, 'CARLOS BENITEZ', '1'), "
                      "(15, 'MARTA ROJAS', '1')");
    fondear(1, "1000000");
    fondear(2, "500", "U$D");
    fondear(3, "900", "EUR");
    sesion(QStringLiteral("TODOS"));
    rt::Printer::useRecorder(true);
    rt::Printer::cancelDialogs(false);
    rt::Printer::recorder().clear();
}

void ViaticosTest::TearDown()
{
    EXPECT_EQ(testsupport::Boxes::pending(), 0) << "scripted boxes that never showed";
    testsupport::resetProgram();
    rt::Printer::recorder().clear();
    f = nullptr;
}

Control_Viaticos* ViaticosTest::abrir()
{
    Control_Viaticos::Mostrar();
    f = Control_Viaticos::peek();
    EXPECT_NE(f, nullptr);
    // A gtest ASSERT can't be used in a function that returns a value, so the failed check above
    // needs this explicit exit before the timers touch f.
    if (!f) return nullptr;
    correrTimers();
    return f;
}

void ViaticosTest::correrTimers()
{
    f->Timer2->fireIfArmed();
    f->Timer1->fireIfArmed();
}

void ViaticosTest::nuevo(const QString& caja, const QString& valor, const QString& responsable, const QString& nombre,
                         const QString& motivo)
{
    f->Command6->press();
    const int i = f->Combo1->findText(caja);
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the fields
    // unfilled.
    ASSERT_GE(i, 0) << caja.toStdString();
    f->Combo1->setListIndex(i);
    f->Combo1_Click();
    f->Text18->setText(responsable);
    f->Text16->setText(nombre);
    f->Text8->setText(valor);
    f->Text19->setText(motivo);
}

void ViaticosTest::confirmarNuevo()
{
    testsupport::Boxes::expect("Esta seguro que desea TRANSFERIR ESTE VIATICO", rt::vbYes);
    f->Command14->press();
    correrTimers();
}

int ViaticosTest::filaDe(qint64 codigo) const
{
    // Row 0 holds the headings, so the search starts at 1 and -1 means not listed.
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
        if (f->MSHFlexGrid1->TextMatrix(r, 0) == QString::number(codigo)) return r;
    return -1;
}

void ViaticosTest::elegir(qint64 codigo)
{
    const int r = filaDe(codigo);
    ASSERT_GT(r, 0) << "allowance " << codigo << " not listed";
    f->MSHFlexGrid1->clickCell(r, 0);
    // The click leaves the loading of the movements to Timer1; without this the movement grid
    // would not yet be filled.
    f->Timer1->fireIfArmed();
}

void ViaticosTest::elegirTipo(const QString& tipo)
{
    f->Command4->press();
    f->Combo2->setText(tipo);
    f->Command2->press();
}

void ViaticosTest::devolver(const QString& monto)
{
    elegirTipo("DEVOLUCION");
    f->Text10->setText(monto);
    testsupport::Boxes::expect("Esta seguro que desea ADICIONAR ESTA DEVOLUCION?", rt::vbYes);
    f->Command18->press();
    f->Timer1->fireIfArmed();
}

void ViaticosTest::antecipar(const QString& monto, const QString& obs)
{
    elegirTipo("ANTECIPO");
    f->Text26->setText(monto);
    f->Text27->setText(obs);
    testsupport::Boxes::expect("Esta seguro que desea ADICIONAR ESTE ANTECIPO?", rt::vbYes);
    f->Command13->press();
    f->Timer1->fireIfArmed();
}

}  // namespace viaticostest
