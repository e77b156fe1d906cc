#include "session/Admision.h"

#include "runtime/Decimal.h"
#include "session/Login.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace Admision {

namespace {

// The level of the tables' state this program needs (`estructura`): written by the end of
// db/reference.sql once db/schema.sql has made a new database or db/adopt-existing.sql has
// run to its end; a move that starts removes it.
constexpr int kNivelEstructura = 1;

// One statement on the connection; the rows it returns, each as its first column's value.
QVariantList leer(QSqlDatabase& c, const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q(c);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant& v : binds) q.addBindValue(v);
    ok = ok && q.exec();
    if (!ok) {
        const QSqlError e = q.lastError();
        bool numero = false;
        const int code = e.nativeErrorCode().toInt(&numero);
        throw rt::DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"),
                          e.databaseText().isEmpty() ? e.text() : e.databaseText(), numero ? code : 0);
    }
    QVariantList out;
    while (q.next()) out << q.value(0);
    return out;
}

}  // namespace

QString mensaje(Motivo motivo)
{
    switch (motivo) {
    case Motivo::Restauracion:
        return Login::mensajeRestauracion();
    case Motivo::Estructura:
        return Login::mensajeEstructura();
    case Motivo::Version:
        break;
    }
    return Login::mensajeVersion();
}

QString mensajeEnTrabajo(Motivo motivo)
{
    switch (motivo) {
    case Motivo::Restauracion:
        return QStringLiteral("LA BASE DE DATOS SE ESTA RESTAURANDO DE UNA COPIA, O SU RESTAURACION NO TERMINO: VUELVA "
                              "A INTENTARLO CUANDO EL ADMINISTRADOR LA TERMINE");
    case Motivo::Estructura:
        return QStringLiteral("LA BASE DE DATOS SE ESTA ACTUALIZANDO, O SU ACTUALIZACION NO TERMINO: VUELVA A "
                              "INTENTARLO CUANDO EL ADMINISTRADOR LA TERMINE");
    case Motivo::Version:
        break;
    }
    return QStringLiteral("LA BASE DE DATOS ES DE OTRA VERSION DEL SISTEMA: CIERRE EL SISTEMA Y ENTRE DE NUEVO PARA "
                          "ACTUALIZARLO");
}

Rechazo::Rechazo(Motivo motivo)
    : rt::SessionRefused(mensajeEnTrabajo(motivo)), motivo_(motivo)
{
}

std::optional<Motivo> motivo(QSqlDatabase c)
{
    QStringList tablas;
    for (const QVariant& t : leer(c, QStringLiteral("SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES "
                                                    "WHERE TABLE_SCHEMA = DATABASE() "
                                                    "AND TABLE_NAME IN ('restauracion', 'estructura', 'version')")))
        tablas << t.toString();
    // The mark `scripts/marvo-db restore` sets before it loads a copy and removes once the
    // load and the move have run to their end: a table of its own, which no copy holds, so
    // that the load leaves it in place. The tables may hold a part of the copy only.
    if (tablas.contains(QLatin1String("restauracion"))) return Motivo::Restauracion;
    // The row that the end of a new installation, or of a move of an existing database,
    // writes (a half-moved database may hold tables the program cannot write to). Asked
    // before the version, so that a move under way, which brings the version at its end,
    // is told as the move it is.
    if (!tablas.contains(QLatin1String("estructura")) ||
        leer(c, QStringLiteral("SELECT COUNT(*) FROM estructura WHERE Nivel >= ?"), {kNivelEstructura})
                .value(0)
                .toInt() == 0)
        return Motivo::Estructura;
    // The version of the database's rules: its highest row, as a number, is this program's.
    // An earlier program's table may keep the number as text or with decimals ("13.00"),
    // where the highest text is not the highest number. An empty table counts as no
    // difference.
    if (!tablas.contains(QLatin1String("version"))) return Motivo::Version;
    const QVariant maxima =
        leer(c, QStringLiteral("SELECT MAX(CAST(Version AS DECIMAL(30,4))) FROM version")).value(0);
    if (maxima.isValid() && !maxima.isNull()) {
        const std::optional<rt::Decimal> v = rt::Decimal::fromSql(maxima.toString());
        if (!v || !(*v == rt::Decimal(Login::kVersion))) return Motivo::Version;
    }
    return std::nullopt;
}

}  // namespace Admision
