// The ground of this program: the station keeps Asunción's time (TZ=America/Asuncion) and
// its private server another zone, chosen when the program starts so that the server's
// date differs from the station's while the tests run.
#pragma once

#include <QDate>
#include <QString>

namespace zona {

// The zone the private server keeps ("-12:00" or "+13:00").
QString zonaServidor();

// The station's day now (its calendar, as the user sees it).
QDate hoyEstacion();

// The server's own day now, in its own zone (what CURDATE() says in a session that sets none).
QDate hoyServidor();

}  // namespace zona
