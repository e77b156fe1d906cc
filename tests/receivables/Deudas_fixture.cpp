/*
 * Feeds the tests with rows inserted by plain SQL, reads results back as counts, texts or
 * decimals, and drives the screens by setting controls and firing their events. Sales, expenses
 * and deposits all land in Movimientos and differ by Serie, so one count or sum can cover a whole
 * operation. SetUp empties the tables and begins a session, so data helpers have to run after it,
 * and rows must exist before cargar reads them. Then a row is marked, its amount edited if needed,
 * and the box chosen once the summary is open.
 */
#include "Deudas_fixture.h"

#include "ledger/Ledger.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

#include <QMouseEvent>
#include <QSqlQuery>

namespace deudas {

using testsupport::exec;

// The text must be a number in SQL form, with a decimal point as in "44.25", because the result is
// dereferenced at once.
Decimal dec(const char* sql)
{
    return *Decimal::fromSql(QString::fromLatin1(sql));
}

// Asking the server keeps expected dates equal to those written with CURDATE(), even if the test
// machine's clock or time zone differs.
QDate hoy()
{
    return testsupport::scalar(QStringLiteral("SELECT CURDATE()")).toDate();
}

void sesion(const QString& scope, int codUsuario)
{
    session::Session s;
    s.userCode = QString::number(codUsuario);
    s.login = QStringLiteral("CAJERO");
    s.scope = scope;
    s.branch = scope == QLatin1String("TODOS") ? QStringLiteral("QUELMA") : scope;
    session::Session::begin(s);
}

void caja(int cod, const QString& nombre, const QString& moneda, const QString& banco, int orden, const QString& sucursal)
{
    // The values follow the column list, not the parameter list: sucursal is bound before banco
    // and orden.
    exec(QStringLiteral("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Banco, Orden) VALUES (?, ?, ?, ?, ?, ?)"),
         {cod, nombre, moneda, sucursal, banco, orden});
}

void derechoCaja(int codCaja, int codUsuario)
{
    exec(QStringLiteral("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso) VALUES (?, ?, 'X')"),
         {QString::number(codCaja), codUsuario});
}

void cambio(const QString& usdGs)
{
    exec(QStringLiteral("INSERT INTO Cambio (Fecha, USD_GS) VALUES (CURDATE(), ?)"), {usdGs});
}

void deposito(int codCaja, const QString& monto, const QString& moneda)
{
    // The TR_C series keeps this money out of the counts of collection and payment rows, which
    // look for CC, L_CC, PC and L_PC.
    exec(QStringLiteral("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Entrada, Moneda, Confirmado_Pendiente, "
                        "Fecha_Cobro) VALUES ('TR_C', ?, ?, ?, '1', CURDATE())"),
         {QString::number(codCaja), monto, moneda});
}

void cliente(int cod, const QString& nombre, const QString& ruc, const QString& ci)
{
    // An omitted ruc or ci arrives as a null QString and is stored as empty text instead of NULL.
    exec(QStringLiteral("INSERT INTO Clientes (Cod_Cliente, Nombre, Ruc, Ruc_Id, CI, Ciudad) VALUES (?, ?, ?, '7', ?, 'ASUNCION')"),
         {cod, nombre, ruc.isNull() ? QStringLiteral("") : ruc, ci.isNull() ? QStringLiteral("") : ci});
}

void proveedor(int cod, const QString& nombre)
{
    exec(QStringLiteral("INSERT INTO Proveedores (Cod_Proveedores, Proveedor, Ruc, Ruc_Id, Ciudad) VALUES (?, ?, '80055', '3', 'LUQUE')"),
         {cod, nombre});
}

void venta(const Venta& v)
{
    // The stored name is 'X' on purpose different from the one in Clientes, so a test can tell
    // which of the two a collection copies. An invalid venc is stored as NULL, and an empty obs
    // becomes "OBS 1" for lanz 1.
    exec(QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Venc, Cod_Cliente, Cliente, Lanz, Factura_Legal, Valor, "
                        "Valor_Pago, Obs, Confirmado_Pendiente, Moneda, Cod_Vendedor, Vendedor, Cod_proyecto, Proyecto) "
                        "VALUES (?, '2026-01-10', ?, ?, 'X', ?, '001-001', ?, ?, ?, '1', ?, '4', 'VENDEDOR 4', '33', 'PROY 33')"),
         {v.serie, v.venc.isValid() ? QVariant(v.venc) : QVariant(), QString::number(v.cliente), v.lanz, v.valor, v.pago,
          v.obs.isEmpty() ? QStringLiteral("OBS %1").arg(v.lanz) : v.obs, v.moneda});
}

void gasto(const Gasto& g)
{
    exec(QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Venc, Cod_Proveedor, Proveedor, Lanz, Factura_Legal, Valor, "
                        "Valor_Pago, Obs, Confirmado_Pendiente, Moneda, Credito_contado, Vendedor, Cod_Central_Costo, "
                        "Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, Cod_Cliente, Cliente, Cod_proyecto, Proyecto, Sucursal, "
                        "Fobrix) VALUES (?, '2026-01-10', ?, ?, 'X', ?, ?, ?, ?, ?, '1', ?, ?, 'VEND', '5', 'CENTRO 5', '46', "
                        "'TIPO 46', '12', 'CLIENTE 12', '77', 'PROY 77', ?, ?)"),
         {g.serie, g.venc.isValid() ? QVariant(g.venc) : QVariant(), QString::number(g.proveedor), g.lanz, g.factura, g.valor,
          g.pago, QStringLiteral("GASTO %1").arg(g.lanz), g.moneda, g.credito, g.sucursal, g.fobrix});
}

void chequera(int cod, const QString& numero, int banco, qint64 desde, qint64 hasta, const QString& habilitada,
              QDate adquirida)
{
    exec(QStringLiteral("INSERT INTO Chequeras (Cod_Chequera, N_chequera, Cod_Banco, Habilitada, N_ch_Inicio, N_Ch_Fin, "
                        "Fecha_Adquisicion) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {cod, numero, QString::number(banco), habilitada, desde, hasta, adquirida});
}

qint64 count(const QString& where, const QVariantList& binds)
{
    // The condition is pasted into the statement and its values go through binds; the condition
    // "1" counts the whole ledger.
    return testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE ") + where, binds).toLongLong();
}

QString value(const QString& sql, const QVariantList& binds)
{
    return testsupport::scalar(sql, binds).toString();
}

Decimal amount(const QString& sql, const QVariantList& binds)
{
    // Comparing as Decimal ignores the column's scale: value() gives "100000.00" where this equals
    // dec("100000").
    return Decimal::fromVariant(testsupport::scalar(sql, binds));
}

void cargar(cash::Deudas* s, const QString& code)
{
    s->Text1->setText(code);
    // Arming and firing by hand runs the load inside this call, with no event loop to wait for.
    rt::arm(s->Timer3);  // also when the code was already there
    s->Timer3->fireIfArmed();
}

void marcar(cash::Deudas* s, int row)
{
    // The 14-column grid has its mark in column 12, the other in column 9; the editable amount is
    // one column to the right of each.
    s->MSHFlexGrid1->clickCell(row, s->MSHFlexGrid1->Cols() == 14 ? 12 : 9);
}

void editar(cash::Deudas* s, int row, const QString& typed)
{
    s->MSHFlexGrid1->clickCell(row, s->MSHFlexGrid1->Cols() == 14 ? 13 : 10);
    // A failed ASSERT leaves only this helper, so the calling test goes on.
    ASSERT_TRUE(s->Text29->Visible());
    testsupport::type(s->Text29, typed);
    testsupport::press(s->Text29, Qt::Key_Return);
}

void elegirCaja(cash::Deudas* s, const QString& nombre)
{
    const int i = s->Text14->findText(nombre);
    ASSERT_GE(i, 0) << nombre.toStdString();
    s->Text14->setCurrentIndex(i);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // it is emitted here.
    emit s->Text14->activated(i);
}

QStringList columna(const rt::FlexGrid* g, int col)
{
    QStringList out;
    // Row 0 holds the headings. A grid showing one blank row gives a list with one empty text, not
    // an empty list.
    for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
    return out;
}

void DeudasTest::SetUp()
{
    testsupport::resetProgram();
    testsupport::Boxes::reset();
    testsupport::truncate({QStringLiteral("Movimientos"), QStringLiteral("numeradores"), QStringLiteral("Cuentas"),
                           QStringLiteral("Cambio"), QStringLiteral("Clientes"), QStringLiteral("Proveedores"),
                           QStringLiteral("Chequeras"), QStringLiteral("usuarios_permisos_cajas"),
                           QStringLiteral("Usuario_Permisos")});
    // The session starts after the reset; a test that needs another scope or user calls sesion
    // again.
    sesion();
}

void DeudasTest::TearDown()
{
    // EXPECT rather than ASSERT, so the reset below runs even when a scripted box was left over.
    EXPECT_EQ(testsupport::Boxes::pending(), 0) << "scripted boxes never shown";
    testsupport::resetProgram();
}

}  // namespace deudas
