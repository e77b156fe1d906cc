/*
 * Reads the report settings afresh on each call, caching nothing here, and falls back to a
 * built-in default when the text is blank.
 */
#include "reports/ReportSettings.h"

#include "runtime/Formats.h"
#include "runtime/Settings.h"

namespace reports::ajustes {

namespace {
// ISO is tried before ParseDate(); a text that both refuse gives `def`, as blank text does.
QDate fecha(const char* key, const QDate& def)
{
    const QString v = rt::Settings::text(QString::fromLatin1(key)).trimmed();
    if (v.isEmpty()) return def;
    const QDate iso = QDate::fromString(v, Qt::ISODate);
    if (iso.isValid()) return iso;
    const auto d = rt::ParseDate(v);
    return d ? *d : def;
}
}  // namespace

QDate inicioVentas()
{
    return fecha("reports/Inicio_Ventas", QDate(2018, 1, 10));
}

QDate corte()
{
    return fecha("reports/Corte", QDate(2017, 12, 30));
}

QString clienteExcluido()
{
    const QString v = rt::Settings::text(QStringLiteral("reports/Cliente_Excluido")).trimmed();
    return v.isEmpty() ? QStringLiteral("25") : v;
}

}  // namespace reports::ajustes
