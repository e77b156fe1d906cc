// The list checks of the saves, over the screens that load a stored value into a list: a
// value the document already holds passes as it is when today's list no longer offers it
// (a vehicle disabled since, a renamed station, cost centre or expense type, a department,
// hierarchy or branch outside the employee record's lists), and the row keeps it; a text
// that is neither in the list nor the held value is still refused with the screen's message.
#include "hr/hr_fixture.h"

#include "allowances/Vehiculos_Vale_Combustibles.h"
#include "expenses/Lanz_Gasto.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>

using testsupport::Boxes;
using testsupport::exec;

namespace {

// A choice in a list, as the user makes it (the item becomes current, then its click).
void elegir(rt::ComboBox* c, const QString& item)
{
    const int i = c->findText(item);
    ASSERT_GE(i, 0) << item.toStdString() << " is not in " << c->objectName().toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
}

void sesionTodos()
{
    exec("INSERT IGNORE INTO Usuarios (Cod_Usuario, Usuario, Sucursal) VALUES (1, 'ANA', 'TODOS')");
    usuarios::iniciarSesion("ANA", "X", 1, "TODOS", "0");
}

QString texto(const QString& sql, const QVariantList& binds = {})
{
    return testsupport::scalar(sql, binds).toString();
}

// ---- fuel voucher: a pending voucher of vehicle 1, the station 7 and the type 10, finalised

void datosVale(const QString& combustible = QStringLiteral("DIESEL COMUN"))
{
    testsupport::truncate({"control_vale_combustibles", "Movimientos", "numeradores", "Vehiculos", "Proveedores",
                           "Tipo_Gasto", "Funcionarios", "Sucursal", "Usuarios"});
    exec("INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA')");
    exec("INSERT INTO Vehiculos (Cod_Vehiculo, Descripcion, Chapa_Vehiculo, Habilitado) VALUES "
         "(1, 'CAMION VOLVO FH', 'AAB 123', '1'), (2, 'TOYOTA HILUX', 'BBC 456', '1')");
    exec("INSERT INTO Proveedores (Cod_Proveedores, Ruc, Ruc_Id, Proveedor, Ciudad) VALUES "
         "(7, '80012345', '6', 'ESTACION SAN JORGE', 'LUQUE')");
    exec("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo) VALUES "
         "(10, 'COMBUSTIBLE VEHICULOS', '1', 'ADMINISTRACION')");
    exec("INSERT INTO Funcionarios (Cod_Funcionario, Nombre, Sucursal) VALUES (5, 'JUAN BENITEZ', 'QUELMA')");
    exec("INSERT INTO control_vale_combustibles (Fecha_Vale, Cod_Vehiculo, Vehiculo, Chapa, Valor_Vale, Kilometrage, "
         "Combustible, Cod_Funcionario, Funcionario, Cod_Surtidor, Surtidor, Estado, Usuario, Sucursal, Cod_Tipo_Gasto) "
         "VALUES ('2024-03-05', '1', 'CAMION VOLVO FH', 'AAB 123', 1500000, '125000', ?, '5', 'JUAN BENITEZ', '7', "
         "'ESTACION SAN JORGE', '0', 'ANA', 'QUELMA', '10')",
         {combustible});
}

Vehiculos_Vale_Combustibles* finalizandoVale()
{
    Vehiculos_Vale_Combustibles* f = Vehiculos_Vale_Combustibles::get();
    f->Show();
    EXPECT_TRUE(f->Timer2->fireIfArmed());
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 2), "CAMION VOLVO FH");
    f->MSHFlexGrid1->clickCell(1, 1);
    f->Command5->press();
    f->MaskEdBox1->setText("06/03/2024");
    f->Text10->setText("001-001-0000123");
    f->Text7->setText("1450000");
    testsupport::press(f->Text7, Qt::Key_Return);
    f->Text8->setText("200");
    testsupport::press(f->Text8, Qt::Key_Return);
    return f;
}

const QString kVale = QStringLiteral(
    "SELECT CONCAT_WS('|', v.Estado, v.Combustible, m.Cod_Vehiculo, m.Vehiculo, m.Cod_Proveedor, m.Proveedor, "
    "m.Cod_Tipo_Gasto, m.Tipo_Gasto) FROM control_vale_combustibles v LEFT JOIN Movimientos m ON m.Serie = 'G'");

// ---- expense entry: a cash expense of the VEHICULOS centre for the vehicle 5, saved, and
// paid when `pagar`

void datosGasto()
{
    testsupport::truncate({"Movimientos", "numeradores", "Cuentas", "Chequeras", "Central_Costo", "Tipo_Gasto",
                           "Proveedores", "Vehiculos", "Cambio", "Sucursal", "proyectos", "control_viaticos",
                           "Usuarios", "Usuario_Permisos", "usuarios_permisos_cajas"});
    exec("INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA')");
    exec("INSERT INTO Central_Costo (Cod_Central_Costos, Descripcion) VALUES (1, 'ADMINISTRACION'), (3, 'VEHICULOS')");
    exec("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo) VALUES (10, 'PAPELERIA', '1'), "
         "(50, 'MANTENIMIENTO', '3')");
    exec("INSERT INTO Proveedores (Cod_Proveedores, Ci, Ruc, Ruc_Id, Proveedor, Ciudad) VALUES "
         "(1, '1234567', '80012345', '6', 'FERRETERIA CENTRAL', 'ASUNCION')");
    exec("INSERT INTO Vehiculos (Cod_Vehiculo, Descripcion, Habilitado) VALUES (5, 'CAMION MB', '1'), (6, 'AUTO', '1')");
    exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES ('2024-01-01', 7300)");
    exec("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Banco) VALUES (1, 'CAJA CENTRAL', 'G$', '0')");
    exec("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Entrada, Fecha_Cobro, Confirmado_Pendiente) "
         "VALUES ('TR_C', '1', 250000, '2024-01-01', '1')");
}

Lanz_Gasto* abrirGastos()
{
    Lanz_Gasto* f = Lanz_Gasto::get();
    f->Show();
    f->Timer1->fireIfArmed();
    return f;
}

void cargarGasto(Lanz_Gasto* f)
{
    f->Timer1->fireIfArmed();
    const QString lanz = texto("SELECT MAX(Lanz) FROM Movimientos WHERE Serie = 'G'");
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
        if (f->MSHFlexGrid1->TextMatrix(r, 0) == lanz) return f->MSHFlexGrid1->clickCell(r, 1);
    ADD_FAILURE() << "document " << lanz.toStdString() << " is not listed";
}

void gastoGuardado(const QString& centro, const QString& tipo, bool pagar)
{
    sesionTodos();
    Lanz_Gasto* f = abrirGastos();
    f->Command1->click();
    f->Option2->setChecked(true);
    f->Text3->setText("15/01/2018");
    testsupport::press(f->Text3, Qt::Key_Return);
    f->Text1->setText("123");
    f->Text6->setText("250000");
    elegir(f->Combo2, "G$");
    f->Text5->setText("1");
    testsupport::press(f->Text5, Qt::Key_Return);
    elegir(f->Combo3, centro);
    f->Text11->setText(tipo);
    testsupport::press(f->Text11, Qt::Key_Return);
    if (f->Combo4->Visible()) elegir(f->Combo4, "CAMION MB");
    f->Text18->setText("REPUESTOS");
    f->Combo6->setText("NO");
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
    f->Command21->click();
    if (pagar) {
        cargarGasto(f);
        f->Command2->click();
        elegir(f->Combo1, "CAJA CENTRAL");
        Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
        f->Command6->click();
    }
    EXPECT_EQ(Boxes::pending(), 0);
    testsupport::resetProgram();
}

const QString kGasto = QStringLiteral(
    "SELECT GROUP_CONCAT(CONCAT_WS('|', Serie, Reg_Status, Cod_Central_Costo, Central_Costo, Cod_Vehiculo, Vehiculo, Obs) "
    "ORDER BY Cod_Movimientos) FROM Movimientos WHERE Serie IN ('G', 'C_G')");

// ---- employee record: an employee edited, his telephone changed

qint64 empleado(const QString& cambio)
{
    hr::preparar();
    const qint64 cod = hr::empleado({.nombre = "ANA"});
    exec("UPDATE Funcionarios SET Telefono = '0981 111', Departamento = 'OPERATIVO', " + cambio +
             " WHERE Cod_Funcionario = ?",
         {cod});
    testsupport::resetProgram();
    return cod;
}

qint64 codigoDe(const QString& usuario)
{
    return testsupport::scalar("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = ?", {usuario}).toLongLong();
}

RRHH* editandoEmpleado()
{
    RRHH* f = hr::elegir(testsupport::scalar("SELECT MAX(Cod_Funcionario) FROM Funcionarios").toLongLong());
    f->Command10->click();
    f->Text8->setText("0981 222");
    return f;
}

const QString kEmpleado = QStringLiteral(
    "SELECT CONCAT_WS('|', Telefono, Departamento, Hierarquia, Sucursal) FROM Funcionarios WHERE Nombre = 'ANA'");

struct Caso {
    const char* nombre;
    // The rows, with the stored value already out of its list; nobody logged in.
    std::function<void()> datos;
    // Logs in, opens the screen, loads the document and makes it ready to save; returns the
    // list that holds the value.
    std::function<rt::ComboBox*()> cargar;
    // The save, with the question it asks answered Yes when it gets that far.
    const char* pregunta;
    std::function<void()> guardar;
    QString held;
    const char* mensaje;  // the screen's refusal of a text neither in the list nor held
    QString consulta;
    QString antes;
    QString despues;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

class ValorRetenido : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override { testsupport::resetProgram(); }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "a scripted message box was not shown";
        testsupport::resetProgram();
    }
};

TEST_P(ValorRetenido, PassesAsItIsAndATextOutsideTheListIsRefused)
{
    const Caso& c = GetParam();
    c.datos();
    ASSERT_EQ(texto(c.consulta), c.antes);

    // A text that is neither in the list nor the held value.
    rt::ComboBox* lista = c.cargar();
    ASSERT_EQ(lista->Text(), c.held);
    ASSERT_LT(lista->findText(c.held), 0) << "the held value is still in the list";
    lista->lineEdit()->setText("NO ESTA EN LA LISTA");
    Boxes::expect(c.mensaje);
    c.guardar();
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_EQ(texto(c.consulta), c.antes);
    testsupport::resetProgram();

    // The held value, saved without a new choice.
    lista = c.cargar();
    EXPECT_TRUE(lista->inList());
    if (*c.pregunta) Boxes::expect(c.pregunta, rt::vbYes);
    c.guardar();
    EXPECT_EQ(Boxes::texts(), (*c.pregunta ? QStringList{c.pregunta} : QStringList{}));
    EXPECT_EQ(texto(c.consulta), c.despues);
}

const char* const kIncompleto = "POR FAVOR COMPLETE TODOS OS CAMPOS";

const auto finalizarVale = [] { Vehiculos_Vale_Combustibles::get()->Command3->press(); };
const auto valeCon = [](rt::ComboBox* Vehiculos_Vale_Combustibles::*lista) {
    return [lista] {
        sesionTodos();
        return finalizandoVale()->*lista;
    };
};
const auto guardarGasto = [] { Lanz_Gasto::get()->Command21->click(); };
const auto gastoEn = [](rt::CommandButton* GastoPanel::*vista, rt::ComboBox* GastoPanel::*lista) {
    return [vista, lista] {
        sesionTodos();
        Lanz_Gasto* f = abrirGastos();
        cargarGasto(f);
        (f->*vista)->click();
        f->Text18->setText("REPUESTOS Y SERVICIO");
        return f->*lista;
    };
};
const auto guardarEmpleado = [] { RRHH::get()->Command3->click(); };
const auto empleadoCon = [](rt::ComboBox* RRHH::*lista) {
    return [lista] {
        usuarios::iniciarSesion("ADMIN", "ADMIN", codigoDe("ADMIN"), "TODOS", "0");
        return editandoEmpleado()->*lista;
    };
};


INSTANTIATE_TEST_SUITE_P(
    Listas, ValorRetenido,
    ::testing::Values(
        // The fuel voucher finalised after its vehicle was taken out of service.
        Caso{"ValeVehiculo",
             [] {
                 datosVale();
                 exec("UPDATE Vehiculos SET Habilitado = '0' WHERE Cod_Vehiculo = 1");
             },
             valeCon(&Vehiculos_Vale_Combustibles::Combo2), "", finalizarVale, "CAMION VOLVO FH", kIncompleto,
             kVale, "0|DIESEL COMUN",
             "1|DIESEL COMUN|1|CAMION VOLVO FH|7|ESTACION SAN JORGE|10|COMBUSTIBLE VEHICULOS"},
        // ... after its station was renamed in the supplier register.
        Caso{"ValeEstacion",
             [] {
                 datosVale();
                 exec("UPDATE Proveedores SET Proveedor = 'ESTACION SAN JORGE S.A.' WHERE Cod_Proveedores = 7");
             },
             valeCon(&Vehiculos_Vale_Combustibles::Combo1), "", finalizarVale, "ESTACION SAN JORGE",
             kIncompleto, kVale, "0|DIESEL COMUN",
             "1|DIESEL COMUN|1|CAMION VOLVO FH|7|ESTACION SAN JORGE|10|COMBUSTIBLE VEHICULOS"},
        // ... after its expense type was renamed out of the fuel types.
        Caso{"ValeTipoDeGasto",
             [] {
                 datosVale();
                 exec("UPDATE Tipo_Gasto SET Descripcion = 'GASOIL VEHICULOS' WHERE Cod_Tipo_Gasto = 10");
             },
             valeCon(&Vehiculos_Vale_Combustibles::Combo4), "", finalizarVale, "GASOIL VEHICULOS",
             kIncompleto, kVale, "0|DIESEL COMUN",
             "1|DIESEL COMUN|1|CAMION VOLVO FH|7|ESTACION SAN JORGE|10|GASOIL VEHICULOS"},
        // ... issued for a fuel the list does not name.
        Caso{"ValeCombustible", [] { datosVale("GNC"); }, valeCon(&Vehiculos_Vale_Combustibles::Text2), "",
             finalizarVale, "GNC", kIncompleto, kVale, "0|GNC",
             "1|GNC|1|CAMION VOLVO FH|7|ESTACION SAN JORGE|10|COMBUSTIBLE VEHICULOS"},
        // A paid expense of the VEHICULOS centre confirmed after its vehicle was disabled.
        Caso{"GastoVehiculo",
             [] {
                 datosGasto();
                 gastoGuardado("VEHICULOS", "50", true);
                 exec("UPDATE Vehiculos SET Habilitado = '0' WHERE Cod_Vehiculo = 5");
             },
             gastoEn(&GastoPanel::Command10, &GastoPanel::Combo4), "Esta seguro que desea CONFIRMAR", guardarGasto,
             "CAMION MB", "POR FAVOR SELECCIONE EL VEHICULO", kGasto,
             "G|0|3|VEHICULOS|5|CAMION MB|REPUESTOS,C_G|1|3|VEHICULOS|5|CAMION MB|REPUESTOS",
             "G|1|3|VEHICULOS|5|CAMION MB|REPUESTOS Y SERVICIO,C_G|1|3|VEHICULOS|5|CAMION MB|REPUESTOS Y SERVICIO"},
        // A pending expense modified after its cost centre was renamed.
        Caso{"GastoCentroDeCosto",
             [] {
                 datosGasto();
                 gastoGuardado("ADMINISTRACION", "10", false);
                 exec("UPDATE Central_Costo SET Descripcion = 'ADMINISTRACION GENERAL' WHERE Cod_Central_Costos = 1");
             },
             gastoEn(&GastoPanel::Command9, &GastoPanel::Combo3), "Esta seguro que desea MODIFICAR", guardarGasto,
             "ADMINISTRACION", "POR FAVOR SELECCIONE LA CENTRAL DE COSTO", kGasto,
             "G|1|1|ADMINISTRACION|0||REPUESTOS", "G|1|1|ADMINISTRACION|0||REPUESTOS Y SERVICIO"},
        // The employee record: a department, a hierarchy and a branch outside its lists.
        Caso{"EmpleadoDepartamento", [] { empleado("Departamento = 'ADMINISTRATIVO'"); },
             empleadoCon(&RRHH::Combo8), "", guardarEmpleado, "ADMINISTRATIVO", kIncompleto,
             kEmpleado, "0981 111|ADMINISTRATIVO|B|QUELMA", "0981 222|ADMINISTRATIVO|B|QUELMA"},
        Caso{"EmpleadoJerarquia", [] { empleado("Hierarquia = 'E'"); }, empleadoCon(&RRHH::Combo9), "",
             guardarEmpleado, "E", kIncompleto, kEmpleado, "0981 111|OPERATIVO|E|QUELMA",
             "0981 222|OPERATIVO|E|QUELMA"},
        // An employee of another branch, edited by a user of one branch who may edit him.
        Caso{"EmpleadoSucursal",
             [] {
                 empleado("Sucursal = 'ENCARNACION'");
                 const qint64 u = usuarios::crearUsuario("PEDRO", "X", "QUELMA");
                 exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, 1), (?, 6)", {u, u});
             },
             [] {
                 usuarios::iniciarSesion("PEDRO", "X", codigoDe("PEDRO"), "QUELMA", "0");
                 return editandoEmpleado()->Combo4;
             },
             "", guardarEmpleado, "ENCARNACION", kIncompleto, kEmpleado,
             "0981 111|OPERATIVO|B|ENCARNACION", "0981 222|OPERATIVO|B|ENCARNACION"}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
