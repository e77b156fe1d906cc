/*
 * Fills the test database with projects and drives the project screen the way a user would. The
 * reset empties the tables and opens a session, so it has to run before the row inserters, whose
 * rows it would otherwise wipe. The screen helpers then fire the form's timers by hand instead of
 * waiting for them, and the last helper reads the database back so a test can compare what was
 * stored.
 */
#include "ProyectosFixture.h"

#include "session/Session.h"

#include <QSqlQuery>

namespace proy {

// Customer 123 is kept apart from 1 and 2 and has no e-mail, while customer 2 has an empty Ruc_Id,
// so both blank cases are on hand.
void limpiar(const QString& alcance)
{
    testsupport::resetProgram();
    testsupport::truncate({"proyectos", "proyectos_itens", "proyectos_reservas", "proyectos_forma_pago",
                           "lista_produtos_xml", "Clientes", "Usuario_Permisos", "tipo_mueble_linea", "numeradores",
                           "Proveedores", "Funcionarios"});
    testsupport::exec("INSERT INTO tipo_mueble_linea (Descripcion) VALUES ('LINEA MODERNA'), ('LINEA CLASICA')");
    testsupport::exec("INSERT INTO Clientes (Cod_Cliente, CI, Ruc, Ruc_Id, Nombre, Sucursal, Ciudad, Email) VALUES "
                      "(1, '111', '800111', '5', 'JUAN PEREZ', 'QUELMA', 'ENCARNACION', 'JUAN@MAIL.COM'), "
                      "(2, '222', '800222', '', 'MARIA LOPEZ', 'QUELMA', 'ASUNCION', 'MARIA@MAIL.COM'), "
                      "(123, '333', '800333', '1', 'PEDRO GOMEZ', 'QUELMA', 'LUQUE', '')");
    testsupport::exec("INSERT INTO Proveedores (Cod_Proveedores, Proveedor) VALUES (4, 'VIDRIOS DEL SUR')");
    session::Session s;
    s.userCode = QString::number(kUsuario);
    s.login = QStringLiteral("ANA");
    s.scope = alcance;
    s.branch = alcance == QStringLiteral("TODOS") ? QStringLiteral("QUELMA") : alcance;
    s.employeeCode = QStringLiteral("0");
    session::Session::begin(s);
}

// Grants go to kUsuario, the same code the session is opened with.
void permisos(std::initializer_list<int> codigos)
{
    for (int c : codigos)
        testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, ?)", {kUsuario, c});
}

// The fixed indicator, code 4, matches the supplier row that limpiar inserts.
void proyecto(const Proyecto& p)
{
    testsupport::exec("INSERT INTO proyectos (Cod_Proyecto, Fecha_Ini_Proyecto, Cod_Cliente, Cliente, Contacto, "
                      "Descripcion, Cod_Proyectista, PROYECTISTA, Estado, Usuario_Modificado, Sucursal, Moneda, Activo, "
                      "Cod_Indicador, Indicador, Comision_Indicador, Comision_Proyectista, Tipo_Contrato) "
                      "VALUES (?, '2024-03-05', ?, ?, 'EL CONTACTO', ?, '3', 'LUIS DISEÑO', ?, ?, ?, ?, ?, "
                      "'4', 'VIDRIOS DEL SUR', 3, 5.5, 'NORMAL')",
                      {p.numero, p.cliente, p.nombre, p.alias, p.estado, p.usuario, p.sucursal, p.moneda, p.activo});
}

// The quantity is fixed at 1, so valor is bound as both unit price and total; the discount of 5 is
// stored but not taken off that total.
void version(int proyecto, int item, const QString& orden, const QString& ambiente, const QString& valor,
             const QString& habilitado, const QString& tipo)
{
    testsupport::exec("INSERT INTO proyectos_itens (Cod_Proyecto, TIPO, Orden_Produto, AMBIENTE, LINEA, CANT, "
                      "Precio_Unit, Valor_total, Cod_Iten, Habilitado, Plazo_entrega, Descuento) "
                      "VALUES (?, ?, ?, ?, 'LINEA MODERNA', 1, ?, ?, ?, ?, '45', 5)",
                      {proyecto, tipo, orden, ambiente, valor, valor, item, habilitado});
}

// Writes one row per column, repeating the plan's own data in each. The column number also sets
// the due date in months after 2024-04-10: column 0 falls due that day, column 2 on 2024-06-10.
void plan(int proyecto, int numero, const QString& entrada, int cuotas, std::initializer_list<ColumnaPlan> columnas)
{
    for (const ColumnaPlan& c : columnas)
        testsupport::exec("INSERT INTO proyectos_forma_pago (Cod_Proyecto, Cod_Forma_pago, Porcentaje_Entrada, "
                          "Cantidad_Cuotas, Fecha_Plan, Columna, Porcentaje, Valor, Vencimiento) "
                          "VALUES (?, ?, ?, ?, '2024-04-10', ?, ?, ?, '2024-04-10' + INTERVAL ? MONTH)",
                          {proyecto, numero, entrada, cuotas, c.columna, c.porcentaje, c.valor, c.columna});
}

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
Control_De_Proyectos* abrir()
{
    Control_De_Proyectos* f = Control_De_Proyectos::get();
    f->Show();
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    return f;
}

// Starts at 1 to pass over the title row, and leaves out rows with no number.
QStringList numerosDeLaLista(Control_De_Proyectos* f)
{
    QStringList out;
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
        if (!f->MSHFlexGrid1->TextMatrix(r, 0).isEmpty()) out << f->MSHFlexGrid1->TextMatrix(r, 0);
    return out;
}

// A pending list refresh is run first so the search sees current rows. Timer10 must fire before
// Timer2. A failed ASSERT leaves only this helper, so the calling test carries on.
void cargar(Control_De_Proyectos* f, int numero)
{
    f->Timer1->fireIfArmed();
    const QString n = QString::number(numero);
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r) {
        if (f->MSHFlexGrid1->TextMatrix(r, 0) == n) {
            f->MSHFlexGrid1->clickCell(r, 1);
            ASSERT_TRUE(f->Timer10->fireIfArmed());
            ASSERT_TRUE(f->Timer2->fireIfArmed());
            return;
        }
    }
    FAIL() << "project " << numero << " is not in the list";
}

// The box is emptied and the list refreshed before typing, so an earlier search cannot linger; an
// empty texto stops at the unfiltered box.
void buscar(Control_De_Proyectos* f, const QString& texto)
{
    f->Maskedbox1->setText(QString());
    f->Timer1->fireIfArmed();
    if (!texto.isEmpty()) testsupport::type(f->Maskedbox1, texto);
    f->Timer1->fireIfArmed();
}

// Returns the first field of each row, with NULL shown as <NULL> to tell it from an empty string.
QStringList columna(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(testsupport::db());
    q.prepare(sql);
    for (const QVariant& v : binds) q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    QStringList out;
    while (q.next()) out << (q.value(0).isNull() ? QStringLiteral("<NULL>") : q.value(0).toString());
    return out;
}

}  // namespace proy
