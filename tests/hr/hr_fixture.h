// Builders shared by the human-resources tests: employees, payroll rows and the screen
// opened with its list loaded.
#pragma once

#include "session/usuarios_fixture.h"

#include "hr/RRHH.h"

namespace hr {

// Empties the tables the screen reads and logs in the administrator ("TODOS").
inline qint64 preparar()
{
    testsupport::resetProgram();
    usuarios::datosBasicos();
    testsupport::truncate({"Funcionarios", "Movimientos", "rrhh_Servicios"});
    const qint64 admin = usuarios::crearUsuario("ADMIN", "ADMIN", "TODOS", "1");
    usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "TODOS", "0");
    return admin;
}

struct Empleado {
    QString nombre;
    QString hierarquia = QStringLiteral("B");
    QString habilitado = QStringLiteral("1");
    QString sueldo = QStringLiteral("1000000");
    QString moneda = QStringLiteral("G$");
    QString entrada = QStringLiteral("2020-01-15");
    QString salida = QStringLiteral("2099-12-31");
};

inline qint64 empleado(const Empleado& e)
{
    testsupport::exec("INSERT INTO Funcionarios (Nombre, Fecha_Nascimiento, Fecha_Entrada, Fecha_Salida, Sueldo, Moneda, "
                      "Habilitado, Hierarquia, Sucursal, Cargo) VALUES (?, '1990-05-05', ?, ?, ?, ?, ?, ?, 'QUELMA', 'TECNICO')",
                      {e.nombre, e.entrada, e.salida, e.sueldo, e.moneda, e.habilitado, e.hierarquia});
    return testsupport::scalar("SELECT MAX(Cod_Funcionario) FROM Funcionarios").toLongLong();
}

// One payroll row of an employee: a credit or debit entry, or a settlement line.
inline void movimiento(qint64 cod, int lanz, const QString& serie, const QString& credito, const QString& debito,
                       const QString& tipo = "0", const QString& desc = "SUELDO", const QString& confirmado = "1")
{
    testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Cod_Funcionario, Lanz_rh, RH_Credito, RH_Debito, "
                      "Debito_Credito_rh, Asiento_rh, Obs, Confirmado_Pendiente) VALUES (?, '2024-03-01', ?, ?, ?, ?, ?, ?, 'OBS', ?)",
                      {serie, cod, lanz, credito, debito, tipo, desc, confirmado});
}

inline RRHH* abrir()
{
    RRHH* f = RRHH::get();
    f->Show();
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    return f;
}

// NUEVO pressed and the new employee's card filled: JUAN PEREZ, 2.500.000 G$ from 01/02/2024.
inline void llenarNuevo(RRHH* f)
{
    f->Command1->click();
    f->Text1->setText("juan perez");
    f->MaskEdBox1->setText("05/05/1990");
    f->MaskEdBox2->setText("01/02/2024");
    f->MaskEdBox3->setText("31/12/2099");
    f->Text2->setText("2.500.000");
    f->Combo5->setText("G$");
    f->Combo10->setText("B");
    f->Combo3->setText("QUELMA");
}

inline int fila(rt::FlexGrid* g, const QString& texto, int col)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, col) == texto) return r;
    return -1;
}

inline QStringList nombres(RRHH* f)
{
    QStringList n;
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
        if (!f->MSHFlexGrid1->TextMatrix(r, 1).isEmpty()) n << f->MSHFlexGrid1->TextMatrix(r, 1);
    n.sort();
    return n;
}

// Opens the screen and picks the employee; the account is loaded.
inline RRHH* elegir(qint64 cod)
{
    RRHH* f = abrir();
    const int r = fila(f->MSHFlexGrid1, QString::number(cod), 0);
    EXPECT_GT(r, 0) << "employee not listed";
    f->MSHFlexGrid1->clickCell(r, 1);
    EXPECT_TRUE(f->Timer3->fireIfArmed());
    return f;
}

}  // namespace hr
