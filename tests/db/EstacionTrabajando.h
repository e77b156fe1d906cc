// A station at work while an administrator runs a step on its database: logged in, with
// three screens that each hold the work of one press (a new expense, the payment of a
// supplier's credit expense, a transfer between two boxes), on the expense tests' catalog.
// Shared by the tests of the steps on one server (tests/db) and on a cluster (tests/app).
#pragma once

#include "expenses/GastoFixture.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace estacion {

// One press and the boxes it showed (a question answered Yes).
struct Press {
    QString what;
    QList<rt::MsgBoxCall> boxes;
    // The last box, the one that tells how the press ended.
    QString told() const { return boxes.isEmpty() ? QString() : boxes.last().text; }
    bool failed() const { return !boxes.isEmpty() && (boxes.last().buttons & 0x70) == rt::vbCritical; }
};

class EstacionTest : public gastotest::GastoTest {
protected:
    // The catalog, a user ADMIN whose password the login checks, money in the central box
    // and a credit expense of supplier 1 to pay (kDeuda).
    void SetUp() override;

    static constexpr qint64 kDeuda = 500;
    static inline const QString kClave = QStringLiteral("CLAVE-DE-ADMIN");

    // The station's three screens, each left as the user leaves it before pressing.
    static void prepararTrabajo();
    // What the three screens hold: the work a refused press keeps.
    static QStringList trabajo();
    // The three presses, in turn, on the screens as they are.
    static QList<Press> presionar();
    // The station's reads, which store nothing: a supplier looked up on the expense (Enter on
    // its code) and the cost centres' list read again (a screen opened by prepararTrabajo()
    // beside the three).
    static QList<Press> leer();
    // What the three presses stored (the rows of each; one each once stored).
    static QStringList guardado();
    // The same, through another connection (a node of a cluster).
    static QStringList guardado(const std::function<qint64(const QString& where)>& contar);
    // The user logs in again through the login screen (the screens closed first); whether
    // the main window opened, and what the boxes said.
    static bool entraDeNuevo(QString* dijo);
    // The table of the presses during a step and after it: what each was told, or, for one
    // that stored, `stored`.
    static void printTable(const QString& title, const QString& step, const QList<Press>& during,
                           const QList<Press>& after, const QString& stored);
};

}  // namespace estacion
