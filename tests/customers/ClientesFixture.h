// Shared ground of the customer register tests: a small register over three branches, a
// tax-number registry, a session as the login leaves it, and helpers to search, pick and
// fill the screen as a user does.
#pragma once

#include "customers/Clientes.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>
#include <initializer_list>
#include <ostream>

// Readable QStrings in failure messages.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace clientestest {

// The session of a user: his code, his scope as stored ("TODOS" or a branch) and the
// permission codes he holds.
void sesion(const QString& alcance, std::initializer_list<int> permisos = {});
void darPermiso(int codigo);
void quitarPermisos();

// One customer row, written straight into the table.
struct Cliente {
    int codigo;
    QString nombre;
    QString sucursal = QStringLiteral("QUELMA");
    QString estado = QStringLiteral("0");
    QString fantasia = {};
    QString ci = {};
    QString ruc = {};
};
void crear(const Cliente& c);

// The values of one column of a query, as texts ("<NULL>" for NULL).
QStringList columna(const QString& sql, const QVariantList& binds = {});
// Every column of one customer row, by position, as texts.
QStringList filaCompleta(int codigo);

class ClientesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the register as the menu does and lets its first search run.
    Clientes* abrir();
    // Types a search text (each key a search), optionally Enter, and lets the search run.
    void buscar(const QString& texto, bool enter = false);
    // The codes of the list's data rows (empty for the one empty row).
    QStringList codigos() const;
    // Clicks the list row showing the code.
    void elegir(const QString& codigo);
    int filaDe(const QString& codigo) const;

    Clientes* f = nullptr;
};

}  // namespace clientestest
