// Builders and drivers shared by the project-screen tests: a session, permissions,
// customers, suppliers, employees, projects with their ambiente versions and plans, and
// the steps a user takes on the screen (open, search, load a project).
#pragma once

#include "support/TestServer.h"

#include "projects/Control_De_Proyectos.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace proy {

constexpr int kUsuario = 7;

// Empties the tables of the screen and starts a session of user "ANA" (code 7) of the
// branch QUELMA; `alcance` "TODOS" gives every permission.
void limpiar(const QString& alcance = QStringLiteral("QUELMA"));
void permisos(std::initializer_list<int> codigos);

struct Proyecto {
    int numero = 1;
    QString estado = QStringLiteral("PENDIENTE");
    QString usuario = QStringLiteral("ANA");
    QString sucursal = QStringLiteral("QUELMA");
    QString cliente = QStringLiteral("1");
    QString nombre = QStringLiteral("JUAN PEREZ");
    QString alias = QStringLiteral("COCINA");
    QString moneda = QStringLiteral("G$");
    QString activo = QStringLiteral("0");
};
void proyecto(const Proyecto& p);
// One version row of an ambiente.
void version(int proyecto, int item, const QString& orden, const QString& ambiente, const QString& valor,
             const QString& habilitado = QStringLiteral("0"), const QString& tipo = QStringLiteral("2"));
// Plan rows: column, percentage text, amount, due date ("" = NULL).
struct ColumnaPlan {
    int columna;
    QString porcentaje;
    QString valor;
};
void plan(int proyecto, int numero, const QString& entrada, int cuotas, std::initializer_list<ColumnaPlan> columnas);

// The screen opened and its list loaded.
Control_De_Proyectos* abrir();
// The list's project numbers, top to bottom.
QStringList numerosDeLaLista(Control_De_Proyectos* f);
// Clicks the project's row in the list and runs the load and the grids.
void cargar(Control_De_Proyectos* f, int numero);
// Runs the list after typing in the search box.
void buscar(Control_De_Proyectos* f, const QString& texto);
// One column of the database as texts ("<NULL>" for NULL).
QStringList columna(const QString& sql, const QVariantList& binds = {});

}  // namespace proy
