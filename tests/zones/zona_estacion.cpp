#include "zona_estacion.h"

#include "support/TestServer.h"

#include <QDateTime>
#include <cstdlib>
#include <ctime>

namespace zona {

namespace {

// The server's offset (in hours) whose date differs from the station's now and still in half
// an hour, so that a test does not see the two days meet. The server takes offsets from
// -12:59 to +13:00; one of the two extremes names another day at every hour of the station.
int horasServidor()
{
    const QDateTime ahora = QDateTime::currentDateTime();
    auto otroDia = [](const QDateTime& estacion, int horas) {
        return estacion.toUTC().addSecs(horas * 3600).date() != estacion.date();
    };
    for (int horas : {-12, 13})
        if (otroDia(ahora, horas) && otroDia(ahora.addSecs(1800), horas)) return horas;
    return otroDia(ahora, -12) ? -12 : 13;
}

QString texto(int horas)
{
    return QStringLiteral("%1%2:00").arg(horas < 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(std::abs(horas), 2, 10, QLatin1Char('0'));
}

// Before main: the station's zone, read by the C library and Qt from here on, and the
// server's, given to the private server when the test environment starts it.
const QString kServidor = [] {
    setenv("TZ", "America/Asuncion", 1);
    tzset();
    const QString z = texto(horasServidor());
    testsupport::addServerOptions({QStringLiteral("--default-time-zone=") + z});
    return z;
}();

}  // namespace

QString zonaServidor()
{
    return kServidor;
}

QDate hoyEstacion()
{
    return QDate::currentDate();
}

QDate hoyServidor()
{
    return testsupport::scalar(QStringLiteral("SELECT CURDATE()")).toDate();
}

}  // namespace zona
