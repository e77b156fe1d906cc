// The human-resources screen: GENERAR SUELDO, the month's base salary of every enabled
// employee posted to his account once per month.
#include "hr/RRHH.h"

#include "ledger/Ledger.h"
#include "runtime/Db.h"
#include "runtime/MsgBox.h"
#include "session/Cambio.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"
#include "session/Session.h"

#include <QSqlQuery>

using namespace rt;

namespace {

QString nombreMes(int mes)
{
    static const char* const meses[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO",
                                        "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    return mes >= 1 && mes <= 12 ? QString::fromLatin1(meses[mes - 1]) : QString();
}

}  // namespace

QString RRHH::mensajeSinCotizacion()
{
    return QStringLiteral("NO HAY COTIZACION REGISTRADA");
}

QString RRHH::mensajeOmitidos(const QStringList& nombres)
{
    return QStringLiteral("SUELDO NO GENERADO, MONEDA NO RECONOCIDA: ") + nombres.join(QStringLiteral(", "));
}

RRHH::Sueldos RRHH::generarSueldos(QSqlDatabase conn, const QDateTime& ahora, const QString& usuario,
                                   const std::optional<Decimal>& tasa)
{
    Sueldos out;
    const int mes = ahora.date().month();
    const QString texto = QStringLiteral("SUELDO MES DE ") + nombreMes(mes);
    // The rate counts in whole guaraníes.
    const std::optional<Decimal> cambio = tasa ? std::optional<Decimal>(tasa->round(0)) : std::nullopt;

    struct Debido {
        QString cod;
        QString nombre;
    };
    std::vector<Debido> debidos;
    bool dolar = false;
    QSqlQuery q = db::exec(conn,
                           QStringLiteral("SELECT Cod_Funcionario, Nombre, Moneda FROM Funcionarios "
                                          "WHERE Habilitado = '1' AND Mes_Sueldo <> ? ORDER BY Cod_Funcionario"),
                           {mes});
    while (q.next()) {
        debidos.push_back({q.value(0).toString(), q.value(1).toString()});
        dolar = dolar || q.value(2).toString() == ledger::kUsd;
    }
    if (dolar && (!cambio || *cambio <= 0)) {
        out.sinCotizacion = true;
        return out;
    }

    for (const Debido& d : debidos) {
        bool omitido = false;
        bool pagado = false;
        db::transact(conn, [&] {
            omitido = false;
            pagado = false;
            // Read again under a lock: another run may have paid him meanwhile.
            QSqlQuery f = db::exec(conn,
                                   QStringLiteral("SELECT Nombre, Sueldo, Sucursal, Moneda, Mes_Sueldo, Habilitado "
                                                  "FROM Funcionarios WHERE Cod_Funcionario = ? FOR UPDATE"),
                                   {d.cod});
            if (!f.next() || f.value(4).toInt() == mes || f.value(5).toString() != QLatin1String("1")) return;
            const QString nombre = f.value(0).toString();
            const Decimal sueldo = Decimal::fromVariant(f.value(1));
            const QString moneda = f.value(3).toString();
            Decimal guaranies;
            if (moneda == ledger::kGs) {
                guaranies = sueldo;
            } else if (moneda == ledger::kUsd && cambio && *cambio > 0) {
                guaranies = *cambio * sueldo;
            } else {
                omitido = true;
                return;
            }
            ledger::Row(ledger::serie::RH)
                .set("Fecha", ahora.date())
                .set("Venc", ahora.date())
                .set("Cod_Cliente", "0")
                .set("Cliente", nombre)
                .set("Cod_Produto", "0")
                .set("Produto", texto)
                .set("Lanz", 0)
                .set("Factura_Legal", "0")
                .set("Cantidad", Decimal())
                .set("Precio_Unitario", Decimal())
                .set("Confirmado_Pendiente", "1")
                .set("Usuario", usuario)
                .set("Sucursal", f.value(2).toString())
                .set("Obs", texto)
                .set("Cod_Central_Costo", "7")
                .set("Central_Costo", "GASTOS CON FUNCIONARIOS")
                .set("Cod_Tipo_Gasto", "53")
                .set("Tipo_Gasto", "SUELDO BASE")
                .set("Fecha_Cobro", ahora.date())
                .set("Moneda", ledger::kGs)
                .set("Cod_Funcionario", d.cod)
                .set("Funcionario", nombre)
                .set("Cod_Asiento_rh", "10")
                .set("Asiento_rh", "SUELDO BASE")
                .set("RH_Credito", guaranies)
                .set("Valor", guaranies)
                .set("RH_Debito", Decimal())
                .set("Lanz_rh", ledger::next(conn, ledger::Number::LanzRh))
                .insert(conn);
            db::exec(conn, QStringLiteral("UPDATE Funcionarios SET Mes_Sueldo = ? WHERE Cod_Funcionario = ?"),
                     {mes, d.cod});
            pagado = true;
        });
        if (pagado) ++out.generados;
        if (omitido) out.omitidos << d.nombre;
    }
    return out;
}

void RRHH::Command15_Click()
{
    if (!Permisos::tiene(Permisos::Codigo::RRHH_GENERAR_SUELDO)) {
        MsgBox(QStringLiteral("NO TIENES PERMISO"), vbOKOnly);
        return;
    }
    const Cambio::Tasa tasa = Cambio::ultimo();
    Comandos_Consultas::Hora_Servidor();
    const Sueldos r = generarSueldos(Comandos_Consultas::BD_S(), Comandos_Consultas::FECHA_SERVIDOR,
                                     session::Session::current().login, tasa);
    if (r.sinCotizacion) MsgBox(mensajeSinCotizacion(), vbOKOnly | vbExclamation);
    else if (!r.omitidos.isEmpty()) MsgBox(mensajeOmitidos(r.omitidos), vbOKOnly | vbExclamation);
}
