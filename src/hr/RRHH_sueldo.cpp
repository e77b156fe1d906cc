// The human-resources screen: GENERAR SUELDO, the month's base salary of every enabled
// employee posted to his account once per month.
#include "hr/RRHH.h"

#include "ledger/Ledger.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Cambio.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"
#include "session/Session.h"

#include <QSqlQuery>
#include <algorithm>
#include <vector>

using namespace rt;

namespace {

QString nombreMes(int mes)
{
    static const char* const meses[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO",
                                        "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    return mes >= 1 && mes <= 12 ? QString::fromLatin1(meses[mes - 1]) : QString();
}

// An employee's salary in guaraníes: "G$" as stored, "U$D" at the rate, to the whole guaraní. `reconocida` is false
// for any other currency (or a dollar salary without a rate); `valor` is empty when the stored
// salary or its conversion cannot be computed within the bound of amounts.
struct EnGuaranies {
    bool reconocida = false;
    std::optional<Decimal> valor;
};

EnGuaranies enGuaranies(const QVariant& sueldo, const QString& moneda, const std::optional<Decimal>& cambio)
{
    const bool usd = moneda == ledger::kUsd && cambio && *cambio > 0;
    if (moneda != ledger::kGs && !usd) return {};
    bool ok = false;
    const Decimal s = Decimal::fromVariant(sueldo, &ok);
    if (!ok || !InBound(s)) return {true, std::nullopt};
    if (!usd) return {true, s};
    // A dollar salary becomes the whole guaraníes the settlement pays out of the box.
    const auto gs = BoundedProduct(*cambio, s);
    return {true, gs ? std::optional<Decimal>(gs->round(0)) : std::nullopt};
}

}  // namespace

QString RRHH::mensajeSinCotizacion()
{
    return QStringLiteral("NO HAY COTIZACION REGISTRADA");
}

QString RRHH::mensajePagadosPorOtro()
{
    return QStringLiteral("LOS SUELDOS DEL MES FUERON GENERADOS POR OTRO USUARIO");
}

QString RRHH::mensajeOmitidos(const QStringList& nombres)
{
    return QStringLiteral("SUELDO NO GENERADO, MONEDA NO RECONOCIDA: ") + nombres.join(QStringLiteral(", "));
}

QString RRHH::mensajeSueldoInvalido(const QString& nombre)
{
    return QStringLiteral("EL SUELDO DEL FUNCIONARIO ") + nombre + QStringLiteral(" NO ES VALIDO");
}

RRHH::Sueldos RRHH::generarSueldos(QSqlDatabase conn, const QDateTime& ahora, const QString& usuario,
                                   const std::optional<Decimal>& tasa, const QDate& mesDelPago)
{
    Sueldos out;
    const QDate delMes = mesDelPago.isValid() ? mesDelPago : ahora.date();
    const int mes = delMes.month();
    // A run of an earlier month (pressed again after the month turned) leaves alone whoever
    // this month's run paid already: the marker keeps a month, not which months were paid.
    const int posterior = ahora.date().month() != mes ? ahora.date().month() : mes;
    const QString texto = QStringLiteral("SUELDO MES DE ") + nombreMes(mes);
    // The rate counts in whole guaraníes.
    const std::optional<Decimal> cambio = tasa ? std::optional<Decimal>(tasa->round(0)) : std::nullopt;

    // The run of its month and year: pressed again it is the same one, whatever day the press
    // falls on. What it found is kept with the write.
    const db::Document doc{db::documentKey(QStringLiteral("GENERAR SUELDO"), {delMes.year(), mes}),
                           QStringLiteral("GENERACION DE SUELDOS DEL MES DE ") + nombreMes(mes)};
    // A run of this station left pending is found out first, and told by its name: the
    // employees it paid are no longer due, so that the list below is the one to pay now.
    db::settlePending(conn, doc);
    QStringList debidos;
    bool dolar = false;
    QString invalido;
    QSqlQuery q = db::exec(conn,
                           QStringLiteral("SELECT Cod_Funcionario, Moneda, Nombre, Sueldo FROM Funcionarios "
                                          "WHERE Habilitado = '1' AND Mes_Sueldo <> ? AND Mes_Sueldo <> ? "
                                          "ORDER BY Cod_Funcionario"),
                           {mes, posterior});
    while (q.next()) {
        debidos << q.value(0).toString();
        const QString moneda = q.value(1).toString();
        dolar = dolar || moneda == ledger::kUsd;
        const EnGuaranies g = enGuaranies(q.value(3), moneda, cambio);
        if (invalido.isEmpty() && g.reconocida && !g.valor) invalido = q.value(2).toString();
    }
    if (dolar && (!cambio || *cambio <= 0)) {
        out.sinCotizacion = true;
        return out;
    }
    // A salary that cannot be computed stops the whole run before anything is written.
    if (!invalido.isEmpty()) {
        out.sueldoInvalido = invalido;
        return out;
    }
    if (debidos.isEmpty()) return out;

    // The whole run is one transaction, so that it writes every due salary or none. The
    // employees' rows are locked in groups (a bounded list of codes per statement) and their
    // markers read again (another press may have paid them meanwhile); every salary is
    // computed from the rows as locked now before the first one is written. The numbers
    // follow the first one the ledger gives: the counter stays locked until the end.
    constexpr qsizetype kGrupo = 100;
    struct Empleado {
        QString cod, nombre, sucursal;
        Decimal guaranies;
    };
    const db::Kept kept = db::transact(conn, doc, [&] {
        int porOtro = 0;
        QStringList omitidos;
        std::vector<Empleado> empleados;
        for (qsizetype i = 0; i < debidos.size(); i += kGrupo) {
            const QStringList grupo = debidos.mid(i, kGrupo);
            QString marcas = QStringLiteral("?,").repeated(grupo.size());
            marcas.chop(1);
            QVariantList binds;
            for (const QString& cod : grupo) binds << cod;
            QSqlQuery f = db::exec(conn,
                                   QStringLiteral("SELECT Cod_Funcionario, Nombre, Sueldo, Sucursal, Moneda, Mes_Sueldo "
                                                  "FROM Funcionarios WHERE Cod_Funcionario IN (%1) AND Habilitado = '1' "
                                                  "ORDER BY Cod_Funcionario FOR UPDATE")
                                       .arg(marcas),
                                   binds);
            while (f.next()) {
                if (f.value(5).toInt() == mes || f.value(5).toInt() == posterior) {
                    ++porOtro;  // paid by another press since this one read the list
                    continue;
                }
                const QString nombre = f.value(1).toString();
                const EnGuaranies g = enGuaranies(f.value(2), f.value(4).toString(), cambio);
                if (!g.reconocida) {
                    omitidos << nombre;
                } else if (!g.valor) {
                    db::keep(conn, QStringLiteral("invalido"), nombre);
                    return;  // nothing has been written yet
                } else {
                    empleados.push_back({f.value(0).toString(), nombre, f.value(3).toString(), *g.valor});
                }
            }
        }
        qint64 lanz = 0;
        for (const Empleado& e : empleados) {
            lanz = lanz == 0 ? ledger::next(conn, ledger::Number::LanzRh) : lanz + 1;
            ledger::Row(ledger::serie::RH)
                .set("Fecha", ahora.date())
                .set("Venc", ahora.date())
                .set("Cod_Cliente", "0")
                .set("Cliente", e.nombre)
                .set("Cod_Produto", "0")
                .set("Produto", texto)
                .set("Lanz", 0)
                .set("Factura_Legal", "0")
                .set("Cantidad", Decimal())
                .set("Precio_Unitario", Decimal())
                .set("Confirmado_Pendiente", "1")
                .set("Usuario", usuario)
                .set("Sucursal", e.sucursal)
                .set("Obs", texto)
                .set("Cod_Central_Costo", "7")
                .set("Central_Costo", "GASTOS CON FUNCIONARIOS")
                .set("Cod_Tipo_Gasto", "53")
                .set("Tipo_Gasto", "SUELDO BASE")
                .set("Fecha_Cobro", ahora.date())
                .set("Moneda", ledger::kGs)
                .set("Cod_Funcionario", e.cod)
                .set("Funcionario", e.nombre)
                .set("Cod_Asiento_rh", "10")
                .set("Asiento_rh", "SUELDO BASE")
                .set("RH_Credito", e.guaranies)
                .set("Valor", e.guaranies)
                .set("RH_Debito", Decimal())
                .set("Lanz_rh", lanz)
                .insert(conn);
        }
        for (size_t i = 0; i < empleados.size(); i += size_t(kGrupo)) {
            QVariantList pagadosCod{mes};
            for (size_t j = i; j < std::min(empleados.size(), i + size_t(kGrupo)); ++j) pagadosCod << empleados[j].cod;
            QString p = QStringLiteral("?,").repeated(pagadosCod.size() - 1);
            p.chop(1);
            db::exec(conn, QStringLiteral("UPDATE Funcionarios SET Mes_Sueldo = ? WHERE Cod_Funcionario IN (%1)").arg(p),
                     pagadosCod);
        }
        db::keep(conn, QStringLiteral("generados"), int(empleados.size()));
        db::keep(conn, QStringLiteral("porOtro"), porOtro);
        db::keep(conn, QStringLiteral("omitidos"), omitidos);
    });
    const QString invalidoAhora = kept.value(QStringLiteral("invalido")).toString();
    if (!invalidoAhora.isEmpty()) {
        out.sueldoInvalido = invalidoAhora;
        return out;
    }
    out.generados = kept.value(QStringLiteral("generados")).toInt();
    out.pagadosPorOtro = kept.value(QStringLiteral("porOtro")).toInt();
    out.omitidos = kept.value(QStringLiteral("omitidos")).toStringList();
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
    const QDateTime ahora = Comandos_Consultas::FECHA_SERVIDOR;
    const QDate esteMes(ahora.date().year(), ahora.date().month(), 1);
    // A run whose press did not end is pressed again as its own month's, in the month after
    // it too (a press left pending at 23:59 on the last day); later, the press is its month's.
    if (!sueldoSinTerminar_.isValid() || sueldoSinTerminar_.addMonths(1) < esteMes) sueldoSinTerminar_ = esteMes;
    const Sueldos r =
        generarSueldos(Comandos_Consultas::BD_S(), ahora, session::Session::current().login, tasa, sueldoSinTerminar_);
    sueldoSinTerminar_ = QDate();  // the press ended: the run is done with
    if (r.sinCotizacion) MsgBox(mensajeSinCotizacion(), vbOKOnly | vbExclamation);
    else if (!r.sueldoInvalido.isEmpty()) MsgBox(mensajeSueldoInvalido(r.sueldoInvalido), vbOKOnly | vbExclamation);
    else if (!r.omitidos.isEmpty()) MsgBox(mensajeOmitidos(r.omitidos), vbOKOnly | vbExclamation);
    // A press that found nobody due stays silent; one that found employees due and saw
    // another station pay them all is told, so that the user does not take it for done.
    else if (r.generados == 0 && r.pagadosPorOtro > 0) MsgBox(mensajePagadosPorOtro(), vbOKOnly | vbExclamation);
}
