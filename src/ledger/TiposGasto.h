#pragma once
// Expense types and their cost centres, as the writes that name them see them.
#include <QSqlDatabase>
#include <QString>

namespace ledger {

// The turn of a cost centre ("Central_Costo.<code>"): the register's deletions and type
// saves, and every save that stores one of the centre's types, take it first, so that a
// deletion and a save naming the type conflict on every node of a cluster.
void takeCentreTurn(QSqlDatabase conn, const QString& centro);

// Takes the centre's turn and tells whether type `tipo` (its code compared as text, so
// "046" is not type 46) is still under centre `centro`, read with a shared lock.
bool typeStillUnderCentre(QSqlDatabase conn, const QString& centro, const QString& tipo);

}  // namespace ledger
