// Shared ground of the travel-allowance tests: boxes with money in them, employees, a
// session as the login leaves it, and helpers that drive the screen as a user does.
#pragma once

#include "allowances/Control_Viaticos.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>
#include <initializer_list>
#include <ostream>

[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace viaticostest {

// Boxes of the fixture: 1 "CAJA CENTRAL" (G$, 1.000.000), 2 "CAJA DOLARES" (U$D, 500),
// 3 "CAJA EUROS" (EUR), 4 "BANCO ITAU" (a bank account), 7 and 8 the travel boxes.
inline const QString kCentral = QStringLiteral("CAJA CENTRAL");
inline const QString kDolares = QStringLiteral("CAJA DOLARES");
inline const QString kEuros = QStringLiteral("CAJA EUROS");

// The session of a user (code 7, login "OPERADOR") with his scope and permissions.
void sesion(const QString& alcance, std::initializer_list<int> permisos = {});
// A right of user 7 on a box (access mark as given).
void derechoCaja(int caja, const QString& acceso);
// Money into a box: one confirmed ledger row of its own.
void fondear(int caja, const QString& monto, const QString& moneda = QStringLiteral("G$"));
// An allowance row written straight into the table; returns its key.
qint64 viatico(const QString& moneda, const QString& valor, const QString& estado = QStringLiteral("0"),
               const QString& fecha = QStringLiteral("2026-03-05 14:30:00"), qint64 lanzCaja = 0);
// A ledger movement of an allowance written straight into the table.
void movimiento(qint64 viatico, const QString& serie, const QString& salida, const QString& valor = {},
                qint64 lanzCaja = 900, const QString& fecha = QStringLiteral("2026-03-06"));

// The values of one column of a query, as texts ("<NULL>" for NULL).
QStringList columna(const QString& sql, const QVariantList& binds = {});
QString valor(const QString& sql, const QVariantList& binds = {});

class ViaticosTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the screen as the menu does and lets its list load.
    Control_Viaticos* abrir();
    // Runs the list timer (and the movement timer) when armed.
    void correrTimers();
    // NUEVO, then the fields; OK is not pressed.
    void nuevo(const QString& caja, const QString& valor, const QString& responsable = QStringLiteral("12"),
               const QString& nombre = QStringLiteral("CARLOS BENITEZ"), const QString& motivo = QStringLiteral("VIAJE A ENCARNACION"));
    // OK of the new allowance, answering Yes.
    void confirmarNuevo();
    // Picks the list row of the allowance and loads its movements.
    void elegir(qint64 codigo);
    // The chooser with one entry, then its OK.
    void elegirTipo(const QString& tipo);
    // A return / an advance through their panels, answering Yes to the question.
    void devolver(const QString& monto);
    void antecipar(const QString& monto, const QString& obs = {});
    int filaDe(qint64 codigo) const;

    Control_Viaticos* f = nullptr;
};

}  // namespace viaticostest
