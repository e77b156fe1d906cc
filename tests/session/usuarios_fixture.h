// Small builders for the user-administration tests: base tables, users, employees and
// a session as the login leaves it.
#pragma once

#include "support/TestServer.h"

#include "session/Login.h"
#include "app/Menu_Principal.h"
#include "session/Passwords.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>

// Readable QStrings in failure messages.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace usuarios {

// Branches, three menu codes (1, 22, 31), two cash boxes, three deposits (the third
// disabled) and two employees (the second without a hire date).
inline void datosBasicos()
{
    testsupport::truncate({"Usuarios", "Usuario_Permisos", "menu", "usuarios_permisos_cajas",
                           "Usuarios_Permisos_Depositos", "Sucursal", "Lembretes", "Cuentas", "Depositos",
                           "Funcionarios"});
    testsupport::exec("INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA'), ('ENCARNACION')");
    testsupport::exec("INSERT INTO menu (Cod_Permiso, Descripcion, Autor, orden, Modulo) VALUES "
                      "(1, 'MENU RRHH', '', 1, 'MENU'), (22, 'MENU PROYECTOS', '', 2, 'MENU'), "
                      "(31, 'MENU GASTOS', '', 3, 'MENU')");
    testsupport::exec("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal) VALUES "
                      "(1, 'CAJA CENTRAL', 'G$', 'QUELMA'), (2, 'CAJA DOLAR', 'U$D', 'QUELMA')");
    testsupport::exec("INSERT INTO Depositos (Cod_Deposito, Descripcion, Sucursal, Habilitado) VALUES "
                      "(1, 'DEPOSITO CENTRAL', 'QUELMA', '1'), (2, 'DEPOSITO ENC', 'ENCARNACION', '1'), "
                      "(3, 'DEPOSITO ANTIGUO', 'QUELMA', '0')");
    testsupport::exec("INSERT INTO Funcionarios (Cod_Funcionario, Nombre, Fecha_Entrada, Sucursal) VALUES "
                      "(1, 'ROBERTO SILVA', '2010-02-01', 'QUELMA'), (2, 'ANA MARTINEZ', NULL, 'QUELMA')");
}

// A user row as the register writes it (password hashed); returns its code.
inline qint64 crearUsuario(const QString& nombre, const QString& clave, const QString& sucursal,
                           const QVariant& empleado = QVariant(QMetaType::fromType<QString>()),
                           const QString& estado = "0")
{
    testsupport::exec("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado, Cod_Funcionario) VALUES (?, ?, ?, ?, ?)",
                      {nombre, sucursal, Passwords::hash(clave), estado, empleado});
    return testsupport::scalar("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = ?", {nombre}).toLongLong();
}

// The session as a login leaves it: the session value, and the hidden fields that show
// it. The login keeps no password: `clave` only documents what the user typed.
inline void iniciarSesion(const QString& usuario, const QString& clave, qint64 codUsuario, const QString& alcance,
                          const QString& empleado)
{
    (void)clave;
    session::Session s;
    s.userCode = QString::number(codUsuario);
    s.login = usuario;
    s.scope = alcance;
    s.branch = alcance == "TODOS" ? QString("QUELMA") : alcance;
    s.employeeCode = empleado;
    session::Session::begin(s);
    Login* l = Login::get();
    l->Text1->setText(usuario);
    l->Text2->setText(QString());
    l->Text3->setText(s.userCode);
    l->Text5->setText(s.scope);
    l->Text4->setText(s.branch);
    Menu_Principal::get()->Label9->setCaption(empleado);
}

// Changes one field of the session in place (a test's variation of the login).
template <class F>
inline void cambiarSesion(F change)
{
    session::Session s = session::Session::current();
    change(s);
    session::Session::begin(s);
}

// The values of one column of a query, as texts ("<NULL>" for NULL).
inline QStringList columna(const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q(testsupport::db());
    q.prepare(sql);
    for (const QVariant& v : binds) q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    QStringList out;
    while (q.next()) out << (q.value(0).isNull() ? QString("<NULL>") : q.value(0).toString());
    return out;
}

}  // namespace usuarios
