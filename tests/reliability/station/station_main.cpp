// A station of the reliability tests. Runs a seeded script of operations on the real
// screens, or one operation of a race, and writes one JSON line per operation.
//
//   marvo_station --settings FILE --estacion N [--semilla S] [--operaciones K] --log FILE
//   marvo_station --settings FILE --estacion N --log FILE --una TIPO ARG...
//   marvo_station --settings FILE --estacion N --log FILE --una entrar   (the login alone)
//   ... --una transferencia AMOUNT [FROM TO]   (the script's boxes unless named)
//   ... --no TEXT: a Yes/No question whose text begins with TEXT is answered No (else Yes)
#include "Guion.h"
#include "Station.h"

#include "runtime/Db.h"
#include "runtime/Printer.h"
#include "runtime/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QSqlQuery>
#include <cstdio>

using namespace station;

namespace {

// Value of an option: the token right after the first `name`. `def` comes back when the option is
// absent or is the last token. The next token is taken as it stands, so "--log --una" gives
// "--una" as the log's name.
QString arg(const QStringList& a, const QString& name, const QString& def = {})
{
    const int i = a.indexOf(name);
    return i >= 0 && i + 1 < a.size() ? a[i + 1] : def;
}

}  // namespace

// Each turn builds the weights from what is still left to work on, draws a kind, runs that
// operation and hands its result to `log` before the next turn. Choices and amounts all come from
// `rng_`, so adding, removing or reordering a draw changes the rest of the script for the same
// seed. What the operations return and what the ledger holds also steer it.
void Estacion::guion(int cuantas, const std::function<void(const Resultado&)>& log)
{
    using namespace guion;
    // Filled from the ledger rows an expense adds, so a payment picks only among expenses this run
    // saved.
    QList<qint64> pendientes;  // expenses saved and not yet paid
    QList<int> ventas, compras, vales;
    // These are positions 1 to `kDocumentos`, not document numbers; venta() and compra() turn a
    // position into this station's own document when it is used.
    for (int i = 1; i <= kDocumentos; ++i) ventas << i, compras << i;
    for (int i = 1; i <= kVales; ++i) vales << i;
    QList<QPair<qint64, qint64>> ordenes;  // order, amount
    const QString cajas[2] = {kCentral, kChica};
    QList<int> proyectos;
    for (int j = 1; j <= kProyectos; ++j) proyectos << j;
    // Kept here and not read back from the database: it moves only when an entry or a settlement
    // ends "done". A settlement can be drawn only while it is above zero.
    qint64 netoCuenta = sueldoInicial(indice_);  // the employee's open net, as far as this station knows
    int liquidaciones = 0;
    for (int n = 0; n < cuantas; ++n) {
        enum { Gasto, Pagar, Transferir, Confirmar, Cambiar, Cobrar, PagarCuenta, Cheque, Orden, Viatico, Vale,
               Asiento, Liquidar, Facturar, Kinds };
        // The weights stand in the order of the enum above and must change together with it. A
        // weight of zero rules a kind out, which is what protects the takeAt() calls below from an
        // empty list. The kinds with a fixed weight add up to 12, so the total passed to bounded()
        // is never zero.
        const int pesos[Kinds] = {3, pendientes.isEmpty() ? 0 : 3, 2, 2, 1, ventas.isEmpty() ? 0 : 2,
                                  compras.isEmpty() ? 0 : 1, compras.isEmpty() ? 0 : 1, 2, 1, vales.isEmpty() ? 0 : 1,
                                  1, netoCuenta > 0 && liquidaciones < 2 ? 1 : 0, proyectos.isEmpty() ? 0 : 1};
        int total = 0;
        for (int p : pesos) total += p;
        int pick = int(rng_.bounded(total));
        // Walks the weights until the draw falls inside one. With no pending expense they begin 3,
        // 0, 2: a draw of 4 leaves 1 after the first, passes the zero unchanged and stops at the
        // third, Transferir. A zero weight is always passed, since `pick` is never below zero.
        int k = 0;
        while (pick >= pesos[k]) pick -= pesos[k++];
        Resultado r;
        switch (k) {
        case Gasto: {
            r = gasto(QString::number(1000 * (1 + rng_.bounded(90))));
            // The expense's number is known only from the rows it added; a press that added no row
            // of series G leaves nothing to pay later.
            for (const auto& f : r.filas)
                if (f.serie == QLatin1String("G")) pendientes << f.lanz;
            break;
        }
        case Pagar: {
            // Taken off the list before the payment is tried, so a refused or failed payment is
            // not tried again in this run.
            const qint64 lanz = pendientes.takeAt(int(rng_.bounded(pendientes.size())));
            r = pagarGasto(lanz, cajas[rng_.bounded(2)]);
            break;
        }
        case Transferir: {
            // `d` and `1 - d` are always the two different boxes, so a transfer never goes from a
            // box to itself.
            const int d = int(rng_.bounded(2));
            r = transferencia(cajas[d], cajas[1 - d], QString::number(500 * (1 + rng_.bounded(100))));
            break;
        }
        // The candidates are the four newest pending entries of either box, whoever sent them, so
        // two stations may choose the same transfer.
        case Confirmar: {
            // A pending transfer into box 1 or 2, as the receiving box lists it.
            QSqlQuery q = rt::db::exec(lectura_,
                                       QStringLiteral("SELECT Lanz_Caja, Cod_Cuenta FROM Movimientos WHERE Serie = 'TR_C' "
                                                      "AND Confirmado_Pendiente = '0' AND Cuenta_Entrada > 0 "
                                                      "AND Cod_Cuenta IN ('1', '2') ORDER BY Cod_Movimientos DESC LIMIT 4"));
            QList<QPair<qint64, QString>> c;
            while (q.next()) c << qMakePair(q.value(0).toLongLong(), q.value(1).toString());
            if (c.isEmpty()) {
                // Cancels the loop's own increment: a turn with nothing to confirm is neither
                // counted nor logged, and the script still gives `cuantas` results. The next turn
                // draws again.
                --n;
                continue;
            }
            const auto p = c[int(rng_.bounded(c.size()))];
            // The confirmation has to be made at the box the row belongs to; the query admits only
            // accounts 1 and 2, so anything but "1" is the second box.
            r = confirmacion(p.second == QLatin1String("1") ? kCentral : kChica, p.first);
            break;
        }
        case Cambiar:
            r = cambio(kCentral, kDolares, QString::number(73000 * (1 + rng_.bounded(3))));
            break;
        case Cobrar: {
            // The same position gives both the customer and the sale, which keeps the two matched.
            const int i = ventas.takeAt(int(rng_.bounded(ventas.size())));
            r = cobro(cliente(i), venta(indice_, i), cajas[rng_.bounded(2)]);
            break;
        }
        case PagarCuenta: {
            // Shares `compras` with the cheque case, so one purchase is paid either from the box
            // or by cheque, not both.
            const int i = compras.takeAt(int(rng_.bounded(compras.size())));
            r = pago(proveedor(i), compra(indice_, i), kCentral);
            break;
        }
        case Cheque: {
            const int i = compras.takeAt(int(rng_.bounded(compras.size())));
            r = pagoCheque(proveedor(i), compra(indice_, i), kBanco);
            break;
        }
        case Orden: {
            // An open order is finished, for the amount it was made with, before another is made;
            // the list therefore never holds more than one.
            if (!ordenes.isEmpty()) {
                const auto o = ordenes.takeFirst();
                r = finalizarOrden(o.first, QString::number(o.second));
            } else {
                const qint64 monto = 1000 * (1 + rng_.bounded(50));
                r = orden(QStringLiteral("1"), QString::number(monto));
                // The order number is not in the ledger rows, so it is read from `numeros`, where
                // it is text. A missing value converts to 0 and the order is not kept.
                const qint64 numero = r.numeros.value(QStringLiteral("orden")).toString().toLongLong();
                if (r.estado == QLatin1String("done") && numero > 0) ordenes << qMakePair(numero, monto);
            }
            break;
        }
        case Viatico:
            r = viatico(kCentral, QString::number(1000 * (1 + rng_.bounded(100))));
            break;
        case Asiento: {
            // An advance out of a box, or a bonus in the employee's favour.
            const bool antecipo = rng_.bounded(2) == 0;
            const qint64 monto = 1000 * (1 + rng_.bounded(50));
            r = asiento(empleado(indice_), antecipo ? QStringLiteral("ANTECIPO") : QStringLiteral("BONO"),
                        QString::number(monto), antecipo ? cajas[rng_.bounded(2)] : QString());
            // An advance lowers what is owed to the employee and a bonus raises it: from 20000, an
            // advance of 5000 leaves 15000. Enough advances bring it to zero or below and rule out
            // the settlement.
            if (r.estado == QLatin1String("done")) netoCuenta += antecipo ? -monto : monto;
            break;
        }
        case Liquidar:
            r = liquidacion(empleado(indice_), cajas[rng_.bounded(2)]);
            if (r.estado == QLatin1String("done")) netoCuenta = 0;
            // Counts attempts, done or not, so a run tries at most two settlements.
            ++liquidaciones;
            break;
        case Facturar:
            r = facturar(proyecto(indice_, proyectos.takeAt(int(rng_.bounded(proyectos.size())))));
            break;
        case Vale: {
            const int i = vales.takeAt(int(rng_.bounded(vales.size())));
            r = finalizarVale(guion::vale(indice_, i), QString::number(50000 + i));
            break;
        }
        }
        log(r);
    }
}

int main(int argc, char** argv)
{
    // Must be set before the QApplication is built, which is when Qt chooses its platform. A
    // platform already given in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    rt::prepareEnvironment();
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    rt::Settings::setFile(arg(a, QStringLiteral("--settings")));
    const int n = arg(a, QStringLiteral("--estacion"), QStringLiteral("1")).toInt();
    QFile log(arg(a, QStringLiteral("--log")));
    // An existing log is emptied. The exit codes are 2 for a log that can't be opened or an
    // unknown operation, 3 for a failed login and 4 for an exception.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write the log\n");
        return 2;
    }
    // Compact JSON has no line breaks, so each object is exactly one line. The flush after each
    // one keeps the finished operations in the file if the process dies in a later one.
    auto escribir = [&](const QJsonObject& o) {
        log.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        log.flush();
    };
    // Installed before the login, so that boxes shown while logging in are answered too.
    instalarRespuestas(arg(a, QStringLiteral("--no")));
    rt::Printer::useRecorder(true);
    rt::Printer::cancelDialogs(false);
    try {
        Estacion e(guion::login(n), guion::clave(n), n, arg(a, QStringLiteral("--semilla"), QStringLiteral("1")).toULongLong());
        QString motivo;
        if (!e.entrar(motivo)) {
            escribir({{QStringLiteral("error"), QStringLiteral("login: ") + motivo}});
            return 3;
        }
        QElapsedTimer t;
        // Started after the login, so the time in the closing "fin" line covers the operations
        // alone.
        t.start();
        const int una = a.indexOf(QStringLiteral("--una"));
        if (una >= 0) {
            const QString tipo = a.value(una + 1);
            // value() gives an empty string past the end, so a missing argument reads as "" or 0.
            // The meaning of the two depends on the kind: "cobro" takes the document first and the
            // customer second, the reverse of the method's own order.
            const QString x = a.value(una + 2), y = a.value(una + 3);
            Resultado r;
            if (tipo == QLatin1String("entrar")) {
                // The login alone (a second window of the program): what it told.
                r.tipo = tipo;
                r.estado = QStringLiteral("done");
                r.boxes = boxesVistos();
            } else if (tipo == QLatin1String("cobros") || tipo == QLatin1String("transferencias")) {
                // A run of one kind on CAJA CENTRAL, each press logged: its own documents
                // collected into the box one after the other (cobros K), or K transfers of
                // the amount out of it (transferencias K MONTO).
                for (int i = 1; i <= x.toInt(); ++i)
                    escribir((tipo == QLatin1String("cobros")
                                  ? e.cobro(guion::cliente(i), guion::venta(n, i), guion::kCentral)
                                  : e.transferencia(guion::kCentral, guion::kChica, y))
                                 .json());
                // Every press has already been written in the loop, so this branch closes the log
                // itself; going on would add a line for the empty `r`.
                escribir({{QStringLiteral("fin"), t.elapsed()}});
                return 0;
            } else if (tipo == QLatin1String("pago_gasto")) r = e.pagarGasto(x.toLongLong(), y);
            else if (tipo == QLatin1String("modificar_gasto")) r = e.modificarGasto(x.toLongLong(), y);
            else if (tipo == QLatin1String("confirmacion")) r = e.confirmacion(y, x.toLongLong());
            else if (tipo == QLatin1String("finalizar_orden")) r = e.finalizarOrden(x.toLongLong(), y);
            else if (tipo == QLatin1String("finalizar_vale")) r = e.finalizarVale(x.toLongLong(), y);
            else if (tipo == QLatin1String("finalizar_viatico")) r = e.finalizarViatico(x.toLongLong());
            else if (tipo == QLatin1String("cobro")) r = e.cobro(y.toInt(), x.toLongLong(), guion::kCentral);
            else if (tipo == QLatin1String("pago")) r = e.pago(y.toInt(), x.toLongLong(), guion::kCentral);
            else if (tipo == QLatin1String("gasto")) r = e.gasto(x);
            else if (tipo == QLatin1String("viatico")) r = e.viatico(guion::kCentral, x);
            else if (tipo == QLatin1String("facturar")) r = e.facturar(x.toLongLong());
            else if (tipo == QLatin1String("eliminar_proyecto")) r = e.eliminarProyecto(x.toLongLong());
            else if (tipo == QLatin1String("linea_orden")) r = e.lineaOrden(x.toLongLong(), y);
            else if (tipo == QLatin1String("sueldo")) r = e.sueldo();
            else if (tipo == QLatin1String("transferencia"))
                r = e.transferencia(y.isEmpty() ? guion::kCentral : y, a.value(una + 4, guion::kChica), x);
            else if (tipo == QLatin1String("corregir_gasto")) r = e.corregirGasto(x.toLongLong(), y.toLongLong());
            else if (tipo == QLatin1String("liquidacion")) r = e.liquidacion(x.toLongLong(), guion::kCentral);
            else if (tipo == QLatin1String("eliminar_asiento")) r = e.eliminarAsiento(x.toLongLong(), y.toLongLong());
            else if (tipo == QLatin1String("modificar_usuario")) r = e.modificarUsuario(x.toLongLong(), y);
            else if (tipo == QLatin1String("eliminar_lanzamiento")) r = e.eliminarLanzamiento(y, x.toLongLong());
            else if (tipo == QLatin1String("cancelar_gasto")) r = e.cancelarGasto(x.toLongLong());
            else {
                // Ends without a "fin" line, as the failed login and the exception do; that line
                // appears only when the run reached its end.
                escribir({{QStringLiteral("error"), QStringLiteral("unknown operation ") + tipo}});
                return 2;
            }
            escribir(r.json());
        } else {
            e.guion(arg(a, QStringLiteral("--operaciones"), QStringLiteral("30")).toInt(),
                    [&](const Resultado& r) { escribir(r.json()); });
        }
        escribir({{QStringLiteral("fin"), t.elapsed()}});
    } catch (const std::exception& ex) {
        escribir({{QStringLiteral("error"), QString::fromUtf8(ex.what())}});
        return 4;
    }
    return 0;
}
