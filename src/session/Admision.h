// Whether the database takes a session of this program now: no copy is being restored
// into it (nor was a restore left half-way), its tables are the program's (its installation
// or its move ran to its end), and it names this program's version. Every connection of the
// program asks when it opens, the first time and every time after it broke or was ended,
// before any statement of a screen runs on it; the login asks again at every Enter.
#pragma once

#include "runtime/Errors.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace Admision {

enum class Motivo {
    Restauracion,  // `scripts/marvo-db restore` is loading a copy, or its load did not finish
    Estructura,    // an installation or a move is under way, or did not finish
    Version,       // the database is of another version of the program
};

// The step's own message (the login's).
QString mensaje(Motivo motivo);
// The same, for a station already at work (a connection opened again after the step ended
// the program's sessions): what the user can do, never the login's words.
QString mensajeEnTrabajo(Motivo motivo);

// A connection refused: its message is the one for a station at work (the login tells
// mensaje()).
class Rechazo : public rt::SessionRefused {
public:
    explicit Rechazo(Motivo motivo);
    Motivo motivo() const { return motivo_; }

private:
    Motivo motivo_;
};

// Why the database takes no session of the program now, read on the open connection `c`
// (statements of the connection's own: no failpoint counts them); nothing when it takes
// one. It reads only what a database of any earlier version holds or lacks without an
// error: the tables' list first, and a table only when the list holds it. Throws
// rt::DbError when the server does not answer (its native code says why).
std::optional<Motivo> motivo(QSqlDatabase c);

}  // namespace Admision
