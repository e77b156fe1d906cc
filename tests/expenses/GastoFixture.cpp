/*
 * Drives the expense screens through their own widgets against a real test database, so that a
 * test exercises the handlers a user would trigger. Each test starts from a freshly seeded catalog
 * and an ADMIN session, then typically opens a screen, saves an expense, pays it and reads
 * Movimientos back with the query helpers. Screens, login form and session are shared through
 * static accessors, so state outlives a test unless it is reset. Confirmation boxes must be
 * scripted before the click that raises them, and list loading is triggered by firing Timer1 by
 * hand.
 */
#include "GastoFixture.h"

#include "runtime/Formats.h"
#include "session/Login.h"
#include "session/Session.h"

#include <QApplication>
#include <QSqlRecord>

using testsupport::exec;

namespace gastotest {

void GastoTest::SetUp()
{
    testsupport::resetProgram();
    testsupport::truncate({"Movimientos", "numeradores", "Cuentas", "Chequeras", "Central_Costo", "Tipo_Gasto",
                           "Proveedores", "Vehiculos", "Cambio", "Sucursal", "proyectos", "control_viaticos",
                           "Usuarios", "Usuario_Permisos", "usuarios_permisos_cajas"});
    exec("INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA'), ('ENCARNACION')");
    exec("INSERT INTO Central_Costo (Cod_Central_Costos, Descripcion) VALUES (1, 'ADMINISTRACION'), (2, 'PROYECTOS'), "
         "(3, 'VEHICULOS')");
    // Types 46 and 121 both start with COMBUSTIBLE but belong to centres 1 and 3, so a lookup by
    // partial text or by the wrong centre shows up.
    exec("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo) VALUES (10, 'PAPELERIA', '1'), "
         "(46, 'COMBUSTIBLE', '1'), (121, 'COMBUSTIBLE CAMION', '3'), (50, 'MANTENIMIENTO', '3'), "
         "(176, 'GASTO DE FABRICA', '2'), (60, 'FLETE PROYECTO', '2')");
    exec("INSERT INTO Proveedores (Cod_Proveedores, Ci, Ruc, Ruc_Id, Proveedor, Ciudad) VALUES "
         "(1, '1234567', '80012345', '6', 'FERRETERIA CENTRAL', 'ASUNCION'), (2, '2222', '', '', 'MADERAS DEL SUR', 'LUQUE')");
    exec("INSERT INTO Vehiculos (Cod_Vehiculo, Descripcion, Habilitado) VALUES (5, 'CAMION MB', '1'), (6, 'AUTO VIEJO', '0')");
    // The two days carry different rates, so a conversion that takes the wrong date gives a
    // different amount: 10 dollars are 70000 at the first and 73000 at the second.
    exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES ('2024-01-01', 7000), ('2024-01-02', 7300)");
    exec("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Banco) VALUES (1, 'CAJA CENTRAL', 'G$', '0'), "
         "(2, 'CAJA DOLAR', 'U$D', '0'), (4, 'BANCO ITAU', 'G$', '1'), (7, 'CAJA VIATICOS G$ QLM', 'G$', '0'), "
         "(8, 'CAJA VIATICOS U$D QLM', 'U$D', '0')");
    // Both cheque books are numbered 77 and differ by bank. Bank 4 is the account seeded above,
    // while 9 has no row in Cuentas.
    exec("INSERT INTO Chequeras (Cod_Chequera, N_chequera, Cod_Banco, Habilitada, N_ch_Inicio, N_Ch_Fin, Fecha_Adquisicion) "
         "VALUES (1, '77', '4', '1', 100, 105, '2024-01-01'), (2, '77', '9', '1', 1, 9, '2024-02-01')");
    exec("INSERT INTO proyectos (Cod_Proyecto, Cod_Cliente, Cliente, Descripcion) VALUES (10, '21', 'JUAN PEREZ', 'COCINA'), "
         "(11, '22', 'ANA GOMEZ', 'DORMITORIO'), (12, '23', 'LUIS RUIZ', 'LIVING')");
    exec("INSERT INTO control_viaticos (Cod_Mov_Viatico, MONEDA) VALUES (15, 'U$D'), (16, 'G$')");
    // Must follow the truncation, which empties the user and permission tables this call fills.
    sesion("ADMIN", "TODOS");
}

void GastoTest::TearDown()
{
    // A question the test scripted but the screen never asked fails the test here, even when its
    // body passed.
    EXPECT_EQ(testsupport::Boxes::pending(), 0) << "scripted boxes that never showed";
    // Truncating a table leaves its triggers in place, so one created by a test would otherwise
    // reach the next tests.
    exec("DROP TRIGGER IF EXISTS falla_pago");
    Lanz_Gasto_Viaticos::recargarViatico = nullptr;
    testsupport::resetProgram();
}

// Calling it again for the same user replaces the scope, while permissions are only added to those
// already stored.
qint64 GastoTest::sesion(const QString& usuario, const QString& alcance, const QStringList& permisos)
{
    exec("INSERT INTO Usuarios (Usuario, Sucursal) VALUES (?, ?) ON DUPLICATE KEY UPDATE Sucursal = VALUES(Sucursal)",
         {usuario, alcance});
    const qint64 cod = testsupport::scalar("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = ?", {usuario}).toLongLong();
    for (const QString& p : permisos) exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, ?)", {cod, p});
    session::Session s;
    s.userCode = QString::number(cod);
    s.login = usuario;
    s.scope = alcance;
    s.branch = alcance == "TODOS" ? QStringLiteral("QUELMA") : alcance;
    session::Session::begin(s);
    // The login form repeats the session's values; keep both in step when changing either.
    Login* l = Login::get();
    l->Text1->setText(usuario);
    l->Text3->setText(QString::number(cod));
    l->Text5->setText(alcance);
    l->Text4->setText(alcance == "TODOS" ? QStringLiteral("QUELMA") : alcance);
    return cod;
}

Lanz_Gasto* GastoTest::abrir()
{
    Lanz_Gasto* f = Lanz_Gasto::get();
    f->Show();
    f->Timer1->fireIfArmed();
    return f;
}

Lanz_Gasto_Viaticos* GastoTest::abrirViaje(const QString& viatico)
{
    // Static hook, replaced by a no-op here and cleared again in TearDown.
    Lanz_Gasto_Viaticos::recargarViatico = [] {};
    Lanz_Gasto_Viaticos* v = Lanz_Gasto_Viaticos::get();
    v->Label99->setCaption(viatico);
    v->Command1->click();
    // Set after the NUEVO click, so nothing that click does to the panel can overwrite it.
    v->Label30->setCaption(viatico);
    v->Show();
    return v;
}

namespace {
rt::OptionButton* clase(GastoPanel* f, const QString& caption)
{
    for (rt::OptionButton* o : {f->Option6, f->Option3, f->Option4, f->Option5, f->Option7})
        if (o->Caption() == caption) return o;
    ADD_FAILURE() << "no tax option " << caption.toStdString();
    // Returning a real button after recording the failure spares the caller a null check.
    return f->Option6;
}
}  // namespace

void GastoTest::elegir(rt::ComboBox* c, const QString& text)
{
    const int i = c->findText(text);
    // A failed assertion leaves only this helper; the caller goes on with the old choice.
    ASSERT_GE(i, 0) << "no item " << text.toStdString() << " in " << c->objectName().toStdString();
    c->setCurrentIndex(i);
    // Changing the index from code does not emit activated, so the handler needs this explicit
    // signal.
    emit c->activated(i);
}

void GastoTest::llenar(GastoPanel* f, const Entrada& e)
{
    if (f->Frame2->Visible()) f->Command1->click();
    (e.credito ? f->Option1 : f->Option2)->setChecked(true);
    f->Text3->setText(e.fecha);
    // Enter is pressed only on a valid date, which lets a test leave a malformed one in the field.
    if (rt::IsDate(e.fecha)) testsupport::press(f->Text3, Qt::Key_Return);
    clase(f, e.clase)->setChecked(true);
    f->Text1->setText(e.numero);
    f->Text6->setText(e.valor);
    if (!e.moneda.isEmpty()) elegir(f->Combo2, e.moneda);
    f->Text5->setText(e.proveedor);
    testsupport::press(f->Text5, Qt::Key_Return);
    if (!e.centro.isEmpty()) elegir(f->Combo3, e.centro);
    f->Text11->setText(e.tipo);
    testsupport::press(f->Text11, Qt::Key_Return);
    if (!e.vehiculo.isEmpty()) elegir(f->Combo4, e.vehiculo);
    f->Text15->setText(e.kilometraje);
    f->Text18->setText(e.obs);
    if (!e.proyecto.isEmpty()) {
        QSqlQuery q(testsupport::db());
        q.prepare("SELECT Cod_Cliente, Cliente, Cod_Proyecto, Descripcion FROM proyectos WHERE Cod_Proyecto = ?");
        q.addBindValue(e.proyecto);
        // For project 10 the fields become 21, JUAN PEREZ, 10 and COCINA. An unknown number
        // records a failure and leaves them empty.
        EXPECT_TRUE(q.exec() && q.next());
        f->Text24->setText(q.value(0).toString());
        f->Text25->setText(q.value(1).toString());
        f->Text23->setText(q.value(2).toString());
        f->Text22->setText(q.value(3).toString());
    }
    if (!e.fobrix.isEmpty()) f->Combo6->setText(e.fobrix);
}

qint64 GastoTest::guardar(Lanz_Gasto* f, const Entrada& e)
{
    llenar(f, e);
    // COALESCE makes an empty table count as 0, so the first document also passes the comparison
    // below.
    const qint64 antes = testsupport::scalar("SELECT COALESCE(MAX(Lanz), 0) FROM Movimientos").toLongLong();
    testsupport::Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
    f->Command21->click();
    // The check also does work: firing the timer reloads the list. It fails if saving did not arm
    // it.
    EXPECT_TRUE(f->Timer1->fireIfArmed()) << "the list was not asked to reload";
    const qint64 lanz = testsupport::scalar("SELECT COALESCE(MAX(Lanz), 0) FROM Movimientos").toLongLong();
    EXPECT_GT(lanz, antes);
    return lanz;
}

void GastoTest::cargar(Lanz_Gasto* f, qint64 lanz)
{
    f->Timer1->fireIfArmed();
    // Starts at 1 to skip the heading row; column 0 holds the document number.
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r) {
        if (f->MSHFlexGrid1->TextMatrix(r, 0) == QString::number(lanz)) {
            f->MSHFlexGrid1->clickCell(r, 1);
            return;
        }
    }
    ADD_FAILURE() << "document " << lanz << " is not listed";
}

void GastoTest::elegirCaja(GastoPanel* f, const QString& caja)
{
    elegir(f->Combo1, caja);
}

void GastoTest::pagar(Lanz_Gasto* f, qint64 lanz, const QString& caja)
{
    cargar(f, lanz);
    f->Command2->click();
    elegirCaja(f, caja);
    testsupport::Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
    f->Command6->click();
}

QStringList GastoTest::columna(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(testsupport::db());
    q.prepare(sql);
    for (const QVariant& v : binds) q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    QStringList out;
    while (q.next()) out << (q.value(0).isNull() ? QStringLiteral("<NULL>") : q.value(0).toString());
    return out;
}

std::map<QString, QString> GastoTest::fila(const QString& where, const QVariantList& binds)
{
    QSqlQuery q(testsupport::db());
    // With several matches, the row with the lowest Cod_Movimientos is returned.
    q.prepare("SELECT * FROM Movimientos WHERE " + where + " ORDER BY Cod_Movimientos");
    for (const QVariant& v : binds) q.addBindValue(v);
    EXPECT_TRUE(q.exec());
    std::map<QString, QString> out;
    if (!q.next()) {
        ADD_FAILURE() << "no row " << where.toStdString();
        return out;
    }
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QVariant v = q.value(i);
        out[rec.fieldName(i)] = v.isNull() ? QStringLiteral("<NULL>")
                                : v.typeId() == QMetaType::QDate ? v.toDate().toString("yyyy-MM-dd")
                                                                 : v.toString();
    }
    return out;
}

qint64 GastoTest::filas(const QString& where)
{
    return testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE " + where).toLongLong();
}

// Each call adds another confirmed entry, so two calls of 1000 for one box leave 2000.
void GastoTest::fondo(const QString& caja, const QString& monto)
{
    exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Entrada, Fecha_Cobro, Confirmado_Pendiente) "
         "VALUES ('TR_C', ?, ?, '2024-01-01', '1')",
         {caja, monto});
}

QString GastoTest::estado(qint64 lanz)
{
    // Reg_Status 1 with Confirmado_Pendiente 0 reads as "10". CONCAT yields NULL if either column
    // is NULL, which comes back as an empty text.
    return testsupport::scalar("SELECT CONCAT(Reg_Status, Confirmado_Pendiente) FROM Movimientos WHERE Serie = 'G' AND Lanz = ?",
                               {lanz})
        .toString();
}

}  // namespace gastotest
