/*
 * Seeds a MySQL database with known documents, runs station programs against it as separate
 * processes, and compares the resulting tables with what the stations logged. A run starts with
 * sembrar; then correr or correrUna builds the arguments, and todas launches the processes and
 * hands them to esperar, which turns their JSON log lines into one Corrida. That Corrida goes to
 * verificar, which replays the operations in arithmetic and sets the result against the rows, and
 * to resumen for a readable report. Seeding and checking share the same formulas for keys and
 * amounts, so a change to a code, amount or count on one side must be made on the other. The
 * number of stations given to sembrar and to verificar has to agree as well.
 */
#include "stations_support.h"

#include "reliability/station/Guion.h"
#include "runtime/Db.h"
#include "runtime/Decimal.h"
#include "session/Passwords.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <memory>

namespace stations {

using namespace station::guion;
using rt::Decimal;
namespace db = rt::db;

// Writes the shared master data first and then a separate set of documents, projects and vouchers
// for stations 1 to `estaciones`. Ledger rows written here carry the user SEMILLA, which verificar
// later uses to tell seeded purchases from expenses made during the run. The caller takes the
// highest Cod_Movimientos after this returns, because verificar treats rows above that key as made
// by the stations.
void sembrar(QSqlDatabase c, int estaciones)
{
    auto x = [&](const QString& sql, const QVariantList& b = {}) { db::exec(c, sql, b); };
    x("INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA')");
    x("INSERT INTO Central_Costo (Cod_Central_Costos, Descripcion) VALUES (1, 'ADMINISTRACION'), (2, 'PROYECTOS'), "
      "(3, 'VEHICULOS')");
    x("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo) VALUES "
      "(10, 'COMBUSTIBLE VEHICULOS', '1', 'ADMINISTRACION'), (60, 'FLETE PROYECTO', '2', 'PROYECTOS')");
    // Suppliers 1, 2 and 3 are the parties whose open amounts verificar adds up. Supplier 7 is the
    // one the fuel vouchers below name as their pump.
    x("INSERT INTO Proveedores (Cod_Proveedores, Ci, Ruc, Ruc_Id, Proveedor, Ciudad) VALUES "
      "(1, '1234567', '80012345', '6', 'FERRETERIA CENTRAL', 'ASUNCION'), (2, '', '80022222', '1', 'MADERAS DEL SUR', 'LUQUE'), "
      "(3, '', '80033333', '2', 'VIDRIOS NORTE', 'LUQUE'), (7, '', '80077777', '6', 'ESTACION SAN JORGE', 'LUQUE')");
    x("INSERT INTO Clientes (Cod_Cliente, Nombre, Ruc, Ruc_Id, CI, Ciudad) VALUES (1, 'JUAN PEREZ', '', '7', '', 'ASUNCION'), "
      "(2, 'ANA GOMEZ', '', '7', '', 'ASUNCION'), (3, 'LUIS RUIZ', '', '7', '', 'LUQUE')");
    x("INSERT INTO Vehiculos (Cod_Vehiculo, Descripcion, Chapa_Vehiculo, Habilitado) VALUES (1, 'CAMION VOLVO FH', 'AAB 123', '1')");
    // Employee 12 is the designer on the seeded projects and employee 5 is the one named on the
    // fuel vouchers. The accounts that verificar checks belong to other employees, created per
    // station further down.
    x("INSERT INTO Funcionarios (Cod_Funcionario, Nombre, Sucursal, Habilitado, Sueldo, Moneda, Hierarquia) VALUES "
      "(12, 'CARLOS BENITEZ', 'QUELMA', '1', ?, 'G$', 'B'), (5, 'JUAN BENITEZ', 'QUELMA', '1', ?, 'G$', 'B')",
      {kSueldoBase, kSueldoBase});
    x("INSERT INTO rrhh_Servicios (Cod_Servicios, Descripcion, Debito_Credito, Cod_Tipo_Gasto) VALUES "
      "(9, 'ANTECIPO', 1, '20'), (13, 'BONO', 0, '999')");
    // The exchange check divides by the same kRate, so the stored rate and the expected dollars
    // cannot drift apart.
    x("INSERT INTO Cambio (Fecha, USD_GS) VALUES (CURDATE(), ?)", {kRate});
    // The codes 1, 2, 3, 4 and 7 are repeated in codigoCaja and in the expected balances of
    // verificar, so renumbering an account here means changing both. Boxes 1, 2 and 3 receive an
    // opening fund below; 4 and 7 start from zero.
    x("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Banco, Orden) VALUES "
      "(1, ?, 'G$', 'QUELMA', '0', 1), (2, ?, 'G$', 'QUELMA', '0', 2), (3, ?, 'U$D', 'QUELMA', '0', 3), "
      "(4, ?, 'G$', 'QUELMA', '1', 4), (7, ?, 'G$', 'QUELMA', '0', 7), (8, 'CAJA VIATICOS U$D QLM', 'U$D', 'QUELMA', '0', 8)",
      {kCentral, kChica, kDolares, kBanco, kViaticos});
    // The cheque book belongs to account 4, the bank account above, and its numbers run from
    // kChequeDesde to kChequeHasta.
    x("INSERT INTO Chequeras (Cod_Chequera, N_chequera, Cod_Banco, Habilitada, N_ch_Inicio, N_Ch_Fin, Fecha_Adquisicion) "
      "VALUES (1, 'CH-1', '4', '1', ?, ?, '2025-01-01')",
      {kChequeDesde, kChequeHasta});
    // Money in the boxes, written by nobody of the run.
    x("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Cuenta, Cuenta_Entrada, Moneda, Confirmado_Pendiente, Fecha_Cobro, "
      "Usuario) VALUES ('TR_C', CURDATE() - INTERVAL 1 DAY, '1', 'FONDO', 1000000000, 'G$', '1', CURDATE() - INTERVAL 1 DAY, 'SEMILLA'), "
      "('TR_C', CURDATE() - INTERVAL 1 DAY, '2', 'FONDO', 1000000000, 'G$', '1', CURDATE() - INTERVAL 1 DAY, 'SEMILLA'), "
      "('TR_C', CURDATE() - INTERVAL 1 DAY, '3', 'FONDO', 1000000, 'U$D', '1', CURDATE() - INTERVAL 1 DAY, 'SEMILLA')");
    // Keys and amounts are computed from the station and the position, so stations start with
    // documents of their own and verificar can work out the same values without reading them back.
    for (int s = 1; s <= estaciones; ++s) {
        x("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES (?, 'TODOS', ?, '0')",
          {login(s), Passwords::hash(clave(s))});
        for (int i = 1; i <= kDocumentos; ++i) {
            // An open sale: Valor_Pago is 0, so the whole Valor counts as owed by the customer.
            // Its Lanz encodes station and position, and verificar takes it apart again when the
            // sale is collected.
            x("INSERT INTO Movimientos (Serie, Fecha, Venc, Cod_Cliente, Cliente, Lanz, Factura_Legal, Valor, Valor_Pago, Obs, "
              "Confirmado_Pendiente, Moneda, Usuario) VALUES ('VM', CURDATE() - INTERVAL 30 DAY, CURDATE(), ?, 'X', ?, '001-001', "
              "?, 0, 'VENTA', '1', 'G$', 'SEMILLA')",
              {QString::number(cliente(i)), venta(s, i), montoVenta(s, i)});
            x("INSERT INTO Movimientos (Serie, Fecha, Venc, Cod_Proveedor, Proveedor, Lanz, Factura_Legal, Valor, Valor_Pago, "
              "Obs, Confirmado_Pendiente, Moneda, Credito_contado, Cod_Central_Costo, Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, "
              "Sucursal, Reg_Status, Usuario) VALUES ('G', CURDATE() - INTERVAL 30 DAY, CURDATE(), ?, 'X', ?, 'F-1', ?, 0, "
              "'COMPRA', '1', 'G$', '1', '1', 'ADMINISTRACION', '10', 'COMBUSTIBLE VEHICULOS', 'QUELMA', '1', 'SEMILLA')",
              {QString::number(proveedor(i)), compra(s, i), montoCompra(s, i)});
        }
        // The station's employee, his account opened by one salary item.
        x("INSERT INTO Funcionarios (Cod_Funcionario, Nombre, Sucursal, Habilitado, Sueldo, Moneda, Hierarquia, "
          "Fecha_Entrada, Fecha_Salida) VALUES (?, ?, 'QUELMA', '1', ?, 'G$', 'B', '2020-01-15', '2099-12-31')",
          {empleado(s), QStringLiteral("EMPLEADO ESTACION %1").arg(s), kSueldoBase});
        // Lanz_rh is the station number itself, so with three stations the account item numbers 1
        // to 3 are in use before the run, and a new item that takes one of them is reported as a
        // duplicate. The credit equals sueldoInicial(s), the value cuentas starts the same
        // employee with.
        x("INSERT INTO Movimientos (Serie, Fecha, Venc, Cod_Cliente, Cliente, Produto, Cod_Funcionario, Funcionario, Lanz_rh, "
          "RH_Credito, RH_Debito, Valor, Debito_Credito_rh, Asiento_rh, Cod_Asiento_rh, Obs, Confirmado_Pendiente, Moneda, "
          "Usuario) VALUES ('RH', CURDATE() - INTERVAL 20 DAY, CURDATE() - INTERVAL 20 DAY, '0', ?, 'SUELDO BASE', ?, ?, ?, "
          "?, 0, ?, '0', 'SUELDO BASE', '10', 'SUELDO ANTERIOR', '1', 'G$', 'SEMILLA')",
          {QStringLiteral("EMPLEADO ESTACION %1").arg(s), QString::number(empleado(s)),
           QStringLiteral("EMPLEADO ESTACION %1").arg(s), s, sueldoInicial(s), sueldoInicial(s)});
        // Approved projects, each with one ambiente and its stored plan.
        for (int j = 1; j <= kProyectos; ++j) {
            const qint64 p = proyecto(s, j);
            const qint64 total = montoProyecto(s, j);
            x("INSERT INTO proyectos (Cod_Proyecto, Fecha_Ini_Proyecto, Cod_Cliente, Cliente, Contacto, Descripcion, "
              "Cod_Proyectista, PROYECTISTA, Estado, Usuario_Modificado, Sucursal, Moneda, Activo, Tipo_Contrato) VALUES "
              "(?, CURDATE() - INTERVAL 40 DAY, ?, 'CLIENTE', 'CONTACTO', ?, '12', 'CARLOS BENITEZ', 'APROVADO', 'SEMILLA', "
              "'QUELMA', 'G$', '0', 'NORMAL')",
              {p, QString::number(cliente(j)), QStringLiteral("COCINA ESTACION %1-%2").arg(s).arg(j)});
            x("INSERT INTO proyectos_itens (Cod_Proyecto, TIPO, Orden_Produto, AMBIENTE, LINEA, CANT, Precio_Unit, "
              "Valor_total, Cod_Iten, Habilitado, Plazo_entrega, Descuento) VALUES (?, '2', 'A1', 'COCINA', "
              "'LINEA MODERNA', 1, ?, ?, 1, '0', '45', 0)",
              {p, total, total});
            // Integer division, so the three parts add up to the total only when it is a multiple
            // of 20. A total of 1000000 gives 300000 + 350000 + 350000, while 105 would give 31 +
            // 36 + 36 = 103. The three parts correspond to the three VM rows expected when the
            // project is invoiced.
            const qint64 entrada = total * 3 / 10, cuota = total * 35 / 100;
            x("INSERT INTO proyectos_forma_pago (Cod_Proyecto, Cod_Forma_pago, Porcentaje_Entrada, Cantidad_Cuotas, "
              "Fecha_Plan, Columna, Porcentaje, Valor, Vencimiento) VALUES "
              "(?, 1, 30, 2, CURDATE(), 0, '30%', ?, CURDATE()), "
              "(?, 1, 30, 2, CURDATE(), 1, '35,00%', ?, CURDATE() + INTERVAL 1 MONTH), "
              "(?, 1, 30, 2, CURDATE(), 2, '35,00%', ?, CURDATE() + INTERVAL 2 MONTH)",
              {p, entrada, p, cuota, p, cuota});
        }
        for (int i = 1; i <= kVales; ++i)
            x("INSERT INTO control_vale_combustibles (Cod_Vale, Fecha_Vale, Cod_Vehiculo, Vehiculo, Chapa, Valor_Vale, "
              "Kilometrage, Combustible, Cod_Funcionario, Funcionario, Cod_Surtidor, Surtidor, Estado, Usuario, Sucursal, "
              "Cod_Tipo_Gasto, Cod_Cliente, Cliente, Cod_Proyecto, Proyecto) VALUES (?, CURDATE(), '1', 'CAMION VOLVO FH', "
              "'AAB 123', 2000000, '125000', 'DIESEL COMUN', '5', 'JUAN BENITEZ', '7', 'ESTACION SAN JORGE', '0', 'SEMILLA', "
              "'QUELMA', '10', '0', '', '0', '')",
              {vale(s, i)});
    }
}

namespace {

// The station program is looked up beside the running test executable, so both have to be built
// into the same directory. applicationDirPath needs a QCoreApplication to exist by then.
QString programa()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/marvo_station");
}

// Starts the processes, waits for all (each killed at the deadline), reads their logs.
Corrida esperar(std::vector<std::unique_ptr<QProcess>>& procs, const std::vector<int>& numeros,
                const std::vector<QString>& logs, int limiteSeg, QElapsedTimer& t, const std::function<void()>& mientras)
{
    Corrida c;
    // Runs on the calling thread once the processes have been launched and before any is waited
    // for. The deadline is created afterwards, so time spent here does not shorten it, but it does
    // count in the elapsed time.
    if (mientras) mientras();
    // One deadline shared by the whole group, not a limit per process. With a limit of 60 seconds,
    // if the first wait takes 50, the second process has 10 left.
    const QDeadlineTimer fin(qint64(limiteSeg) * 1000);
    for (size_t i = 0; i < procs.size(); ++i) {
        QProcess& p = *procs[i];
        // The floor of 1 ms matters because QProcess reads a negative timeout as waiting forever.
        // It also leaves a moment to collect a process that ended while an earlier one was being
        // waited for.
        if (!p.waitForFinished(int(std::max<qint64>(fin.remainingTime(), 1)))) {
            c.errores << QStringLiteral("station %1 did not finish in %2 s").arg(numeros[i]).arg(limiteSeg);
            p.kill();
            // Gives the killed process time to disappear before its log is read below. What it had
            // logged up to then still counts as part of the run.
            p.waitForFinished(5000);
        } else if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            // The end of the error output is kept, up to 400 characters, since the last messages
            // are the nearest to the exit. Standard output is not available here because lanzar
            // discards it.
            c.errores << QStringLiteral("station %1 ended with %2: %3")
                             .arg(numeros[i])
                             .arg(p.exitCode())
                             .arg(QString::fromLocal8Bit(p.readAllStandardError()).right(400));
        }
    }
    // Taken before the logs are parsed, so it covers starting the processes, `mientras` and the
    // slowest station, but not the reading.
    c.ms = t.elapsed();
    for (size_t i = 0; i < procs.size(); ++i) {
        QFile f(logs[i]);
        if (!f.open(QIODevice::ReadOnly)) {
            c.errores << QStringLiteral("station %1 wrote no log").arg(numeros[i]);
            continue;
        }
        // Counts operation lines only, not physical lines, and starts again at 0 for each log. The
        // result is the operation's place in its station's sequence, which cuentas relies on to
        // replay entries and settlements in the right order.
        int k = 0;
        for (const QByteArray& line : f.readAll().split('\n')) {
            // Splitting a file that ends in a newline leaves an empty last piece.
            if (line.trimmed().isEmpty()) continue;
            // A line cut short by a kill does not parse and becomes an empty object, so it passes
            // both tests below without a trace. If that operation had already committed ledger
            // rows, verificar finds them as belonging to no operation.
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.contains(QStringLiteral("error")))
                c.errores << QStringLiteral("station %1: %2").arg(numeros[i]).arg(o.value(QStringLiteral("error")).toString());
            // An error line without a kind is reported above but makes no operation, and takes no
            // index.
            if (!o.contains(QStringLiteral("tipo"))) continue;
            c.ops.push_back({numeros[i], k++, o});
        }
    }
    return c;
}

// Launches one station and returns without waiting for it, so the processes overlap from the
// beginning. The caller owns the process and has to keep it alive until it has ended, because
// destroying a running QProcess kills it. The extra arguments go after the fixed ones.
std::unique_ptr<QProcess> lanzar(const QString& settings, int n, const QString& log, const QStringList& extra)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->start(programa(), QStringList{QStringLiteral("--settings"), settings, QStringLiteral("--estacion"), QString::number(n),
                                     QStringLiteral("--log"), log} +
                             extra);
    return p;
}

}  // namespace

namespace {
// Starts the stations at once, each with its own arguments, and waits for all.
Corrida todas(const QStringList& settings, const std::vector<std::pair<int, QStringList>>& estaciones, int limiteSeg,
              const std::function<void()>& mientras)
{
    // The directory and the logs in it are deleted when this function returns, so esperar has to
    // copy everything it needs into the Corrida before that. It is declared ahead of the
    // processes, so they are destroyed first.
    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> procs;
    std::vector<int> numeros;
    std::vector<QString> logs;
    QElapsedTimer t;
    t.start();
    for (const auto& [n, args] : estaciones) {
        // The position is part of the name so that a station number listed twice gets two logs:
        // station 1 twice gives estacion1-0.log and estacion1-1.log.
        logs.push_back(dir.filePath(QStringLiteral("estacion%1-%2.log").arg(n).arg(logs.size())));
        numeros.push_back(n);
        // Station numbers start at 1 and wrap around the settings files. With two files, stations
        // 1 and 3 use the first and station 2 the second. The list must not be empty when there
        // are stations to start.
        procs.push_back(lanzar(settings[(n - 1) % settings.size()], n, logs.back(), args));
    }
    return esperar(procs, numeros, logs, limiteSeg, t, mientras);
}
}  // namespace

// Starts one station per settings file, each with the same number of operations but its own seed.
// Seed 7 with three stations gives 701, 702 and 703; the factor of 100 keeps runs with
// neighbouring seeds apart as long as there are fewer than 100 stations.
Corrida correr(const QStringList& settings, int operaciones, quint64 semilla, int limiteSeg, const QStringList& extra)
{
    std::vector<std::pair<int, QStringList>> estaciones;
    for (int i = 1; i <= settings.size(); ++i)
        estaciones.push_back({i, QStringList{QStringLiteral("--semilla"), QString::number(semilla * 100 + i),
                                             QStringLiteral("--operaciones"), QString::number(operaciones)} +
                                     extra});
    return todas(settings, estaciones, limiteSeg, {});
}

// For scenarios where the caller decides what each station does. The given arguments follow
// `--una`, and `mientras` lets the caller act on the database while the stations are running.
Corrida correrUna(const QStringList& settings, const std::vector<std::pair<int, QStringList>>& estaciones, int limiteSeg,
                  const std::function<void()>& mientras)
{
    std::vector<std::pair<int, QStringList>> unas;
    for (const auto& [n, args] : estaciones) unas.push_back({n, QStringList{QStringLiteral("--una")} + args});
    return todas(settings, unas, limiteSeg, mientras);
}

namespace {

// Station and zero-based position in its log together identify an operation throughout the checks.
struct Ref {
    int estacion;
    int indice;
    bool operator==(const Ref& o) const { return estacion == o.estacion && indice == o.indice; }
};

// The short label used in the findings: the fourth operation of station 2, if it is a collection,
// reads "2#3 cobro".
QString nombre(const Operacion& op)
{
    return QStringLiteral("%1#%2 %3").arg(op.estacion).arg(op.indice).arg(op.tipo());
}

// The ledger rows each kind of operation adds when it is done, per series.
std::map<QString, int> esperadas(const QString& tipo)
{
    if (tipo == QLatin1String("gasto") || tipo == QLatin1String("finalizar_orden") || tipo == QLatin1String("finalizar_vale"))
        return {{QStringLiteral("G"), 1}};
    if (tipo == QLatin1String("pago_gasto")) return {{QStringLiteral("C_G"), 1}};
    // Two rows in one series, one for the box the money leaves and one for the box it enters.
    if (tipo == QLatin1String("transferencia") || tipo == QLatin1String("cambio")) return {{QStringLiteral("TR_C"), 2}};
    if (tipo == QLatin1String("cobro")) return {{QStringLiteral("CC"), 1}, {QStringLiteral("L_CC"), 1}};
    if (tipo == QLatin1String("pago") || tipo == QLatin1String("pago_cheque"))
        return {{QStringLiteral("PC"), 1}, {QStringLiteral("L_PC"), 1}};
    if (tipo == QLatin1String("viatico")) return {{QStringLiteral("TR_V_E"), 1}, {QStringLiteral("TR_V_R"), 1}};
    if (tipo == QLatin1String("facturar")) return {{QStringLiteral("VM"), 3}};  // entry and two instalments
    // Kinds not listed are expected to add no ledger rows. Account entries and settlements also
    // end here, but their rows depend on the data and the history, so verificar takes those from
    // cuentas instead.
    return {};
}

// The employee accounts as the script's arithmetic has them: each station's employee starts
// with his salary item; a done entry adds an item (an advance also leaves a box), a done
// settlement pays the net of every open item out of its box and closes them all.
struct Cuentas {
    std::map<std::pair<int, int>, std::map<QString, int>> filas;  // rows of each entry and settlement
    std::map<QString, Decimal> cajas;                              // what they took out of each box
    std::map<int, Decimal> neto;                                   // each station's employee, at the end
};

// Replays account entries and settlements station by station in log order, because a settlement
// depends on which items were open at that moment. Stations need no order among themselves: each
// one works on its own employee. Operations that were not done change nothing.
Cuentas cuentas(const Corrida& corrida, int estaciones)
{
    Cuentas c;
    std::map<int, std::vector<Decimal>> abiertos;
    // Matches the salary item that sembrar stores for the employee.
    for (int s = 1; s <= estaciones; ++s) abiertos[s] = {Decimal(qint64(sueldoInicial(s)))};
    std::vector<const Operacion*> orden;
    for (const Operacion& op : corrida.ops) orden.push_back(&op);
    std::stable_sort(orden.begin(), orden.end(), [](const Operacion* a, const Operacion* b) {
        return std::make_pair(a->estacion, a->indice) < std::make_pair(b->estacion, b->indice);
    });
    for (const Operacion* op : orden) {
        const QJsonObject d = op->datos();
        const std::pair<int, int> ref{op->estacion, op->indice};
        std::vector<Decimal>& items = abiertos[op->estacion];
        if (op->tipo() == QLatin1String("asiento")) {
            if (!op->hecha()) continue;
            const Decimal monto = *Decimal::fromSql(d.value(QStringLiteral("monto")).toString());
            if (d.value(QStringLiteral("tipo_asiento")).toString() == QLatin1String("ANTECIPO")) {
                c.filas[ref] = {{QStringLiteral("RH_A"), 1}};
                c.cajas[d.value(QStringLiteral("caja")).toString()] += monto;
                // An advance is money already handed over, so it leaves the box now and becomes a
                // negative item that lowers the next settlement.
                items.push_back(Decimal() - monto);
            } else {
                c.filas[ref] = {{QStringLiteral("RH"), 1}};
                items.push_back(monto);
            }
        } else if (op->tipo() == QLatin1String("liquidacion")) {
            if (!op->hecha()) continue;
            Decimal neto;
            for (const Decimal& m : items) neto += m;
            // One RH_L row per item closed plus a single RH_LC row. With open items of 100, a
            // bonus of 20 and an advance of 30, the items are 100, 20 and -30: the settlement
            // takes 90 from the box and is expected to write three RH_L rows and one RH_LC.
            c.filas[ref] = {{QStringLiteral("RH_L"), int(items.size())}, {QStringLiteral("RH_LC"), 1}};
            c.cajas[d.value(QStringLiteral("caja")).toString()] += neto;
            items.clear();
        }
    }
    // Items added after the last settlement are still open and form the final net. An employee
    // settled last ends at zero.
    for (const auto& [s, items] : abiertos) {
        Decimal neto;
        for (const Decimal& m : items) neto += m;
        c.neto[s] = neto;
    }
    return c;
}

QString codigoCaja(const QString& caja)
{
    if (caja == kCentral) return QStringLiteral("1");
    if (caja == kChica) return QStringLiteral("2");
    if (caja == kDolares) return QStringLiteral("3");
    if (caja == kBanco) return QStringLiteral("4");
    if (caja == kViaticos) return QStringLiteral("7");
    // No seeded account has this code, so an amount booked under it meets an empty balance in
    // verificar and appears as a difference instead of being lost.
    return QStringLiteral("?");
}

// The parsed value is dereferenced directly, so this is meant for amounts of done operations,
// which must be present and readable.
Decimal monto(const QJsonValue& v)
{
    return *Decimal::fromSql(v.toString());
}

}  // namespace

// Only reads the database, and does so after the stations have ended, since the queries are
// separate and assume nothing changes between them. A finding raises a counter, adds a sentence to
// `faltas` and lets the checks go on, so one call gives the full picture. `semillaHasta` is the
// highest ledger key before the run: anything above it must be explained by an operation in the
// logs.
Verificacion verificar(QSqlDatabase c, const Corrida& corrida, qint64 semillaHasta, int estaciones)
{
    Verificacion v;
    // Rows by key, as the stations reported them.
    QHash<qint64, Ref> dueno;
    for (const Operacion& op : corrida.ops) {
        // A reported row is an array whose first element is the ledger key. The third is read
        // further down as the number of an expense.
        const QJsonArray filas = op.o.value(QStringLiteral("filas")).toArray();
        for (const QJsonValue& f : filas) {
            const qint64 id = f.toArray().at(0).toInteger();
            if (dueno.contains(id)) {
                ++v.duplicados;
                v.faltas << QStringLiteral("row %1 reported by two operations").arg(id);
            }
            // A key reported twice stays with the operation seen last, and the later checks
            // attribute the row to that one.
            dueno.insert(id, {op.estacion, op.indice});
        }
    }
    // Every row of the run: whose it is, its series and numbers.
    struct FilaDb {
        qint64 id;
        QString serie;
        qint64 lanz, lanzCaja, lanzRh;
    };
    // One snapshot of the run's rows, used by the ownership, series and number checks that follow.
    QHash<qint64, FilaDb> filas;
    {
        QSqlQuery q = db::exec(c, QStringLiteral("SELECT Cod_Movimientos, Serie, Lanz, Lanz_Caja, Lanz_rh FROM Movimientos "
                                                 "WHERE Cod_Movimientos > ?"),
                               {semillaHasta});
        while (q.next())
            filas.insert(q.value(0).toLongLong(), {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(),
                                                   q.value(3).toLongLong(), q.value(4).toLongLong()});
    }
    // The opposite direction of the check on reported rows: a row that was committed but not
    // logged, for example because the station was killed in between, turns up here.
    for (const FilaDb& f : std::as_const(filas))
        if (!dueno.contains(f.id)) {
            ++v.perdidas;
            v.faltas << QStringLiteral("row %1 (%2) belongs to no operation").arg(f.id).arg(f.serie);
        }
    // Per operation: done ones hold every row of their kind, the others none.
    const Cuentas rrhh = cuentas(corrida, estaciones);
    // Holds pointers into corrida.ops, which stay valid because the run is not modified here.
    std::map<std::pair<int, int>, const Operacion*> porRef;
    for (const Operacion& op : corrida.ops) {
        porRef[{op.estacion, op.indice}] = &op;
        std::map<QString, int> hay;
        for (const QJsonValue& f : op.o.value(QStringLiteral("filas")).toArray()) {
            const qint64 id = f.toArray().at(0).toInteger();
            if (!filas.contains(id)) {
                // A missing row is also absent from the series count below, so a done operation
                // can raise the counter twice for it. The total is meant to be compared with zero,
                // not read as an exact number of rows.
                ++v.perdidas;
                v.faltas << QStringLiteral("%1: row %2 is gone").arg(nombre(op)).arg(id);
                continue;
            }
            ++hay[filas[id].serie];
        }
        // An operation that was cancelled or failed must leave nothing behind, so its expected set
        // is empty and any row it reports counts as surplus.
        std::map<QString, int> quiere = op.hecha() ? esperadas(op.tipo()) : std::map<QString, int>{};
        if (op.hecha() && rrhh.filas.count({op.estacion, op.indice})) quiere = rrhh.filas.at({op.estacion, op.indice});
        if (hay != quiere) {
            int falta = 0;
            // Shortages and surpluses are added separately so that they cannot cancel out. A done
            // collection with a CC row but no L_CC is off by 1; one with a G row in place of the
            // L_CC is off by 2.
            for (const auto& [s, n] : quiere) falta += std::max(0, n - (hay.count(s) ? hay[s] : 0));
            for (const auto& [s, n] : hay) falta += std::max(0, n - (quiere.count(s) ? quiere.at(s) : 0));
            v.perdidas += falta;
            QStringList h;
            for (const auto& [s, n] : hay) h << QStringLiteral("%1:%2").arg(s).arg(n);
            // The four texts go in through a single arg call, which substitutes them in one pass,
            // so a percent sign in a message shown to the user is not taken for a placeholder.
            v.faltas << QStringLiteral("%1 (%2) has rows [%3] (boxes: %4)")
                            .arg(nombre(op), op.estado(), h.join(','),
                                 op.o.value(QStringLiteral("boxes")).toVariant().toStringList().join(QStringLiteral(" / ")));
        }
    }
    // Numbers: each new document number, cash document and account item belongs to one operation.
    auto unaOperacion = [&](const QString& que, auto clave, auto incluye) {
        // Groups by operation, not by row, because one operation may rightly put the same number
        // on several rows, as an invoiced project does with its three VM rows.
        QHash<qint64, QList<std::pair<int, int>>> ops;
        for (const FilaDb& f : std::as_const(filas)) {
            if (!incluye(f)) continue;
            const qint64 n = clave(f);
            // Zero means the row carries no number of this sort. Rows without an owner were
            // already reported above.
            if (n == 0 || !dueno.contains(f.id)) continue;
            const auto r = std::make_pair(dueno[f.id].estacion, dueno[f.id].indice);
            if (!ops[n].contains(r)) ops[n] << r;
        }
        for (auto it = ops.cbegin(); it != ops.cend(); ++it)
            if (it.value().size() > 1) {
                ++v.duplicados;
                QStringList quienes;
                for (const auto& r : it.value())
                    quienes << QStringLiteral("%1 (retries %2)")
                                   .arg(nombre(*porRef[r]))
                                   .arg(porRef[r]->o.value(QStringLiteral("reintentos")).toInt());
                v.faltas << QStringLiteral("%1 %2 shared by %3").arg(que).arg(it.key()).arg(quienes.join(QStringLiteral(", ")));
                // The rows themselves, for the person reading the log.
                QSqlQuery q = db::exec(c, QStringLiteral("SELECT Cod_Movimientos, Serie, Usuario, Hora, hora_registro FROM "
                                                         "Movimientos WHERE `%1` = ? AND Cod_Movimientos > ? "
                                                         "ORDER BY Cod_Movimientos").arg(que),
                                       {it.key(), semillaHasta});
                while (q.next())
                    v.faltas << QStringLiteral("    row %1 %2 %3 %4 %5")
                                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                         q.value(3).toString(), q.value(4).toString());
            }
    };
    // Limited to the series that create documents: collections and supplier payments carry the
    // Lanz of the document they settle, so including them would report ordinary payments as shared
    // numbers. The first argument also goes into the SQL as a column name, so it must be a column
    // of Movimientos.
    unaOperacion(QStringLiteral("Lanz"), [](const FilaDb& f) { return f.lanz; },
                 [](const FilaDb& f) { return f.serie == QLatin1String("G") || f.serie == QLatin1String("VM"); });
    // Cash document numbers are compared across all series, whatever kind of operation wrote the
    // row.
    unaOperacion(QStringLiteral("Lanz_Caja"), [](const FilaDb& f) { return f.lanzCaja; }, [](const FilaDb&) { return true; });
    unaOperacion(QStringLiteral("Lanz_rh"), [](const FilaDb& f) { return f.lanzRh; },
                 [](const FilaDb& f) { return f.serie == QLatin1String("RH") || f.serie == QLatin1String("RH_A"); });
    // A new document number is none of the numbers in use before the run.
    {
        // Compares new documents with seeded rows of any series. The join counts pairs, so one
        // reused number on an invoice of three rows adds 3 to the counter.
        QSqlQuery q = db::exec(c, QStringLiteral("SELECT COUNT(*) FROM Movimientos n JOIN Movimientos o ON o.Lanz = n.Lanz "
                                                 "WHERE n.Cod_Movimientos > ? AND n.Serie IN ('G', 'VM') "
                                                 "AND o.Cod_Movimientos <= ? AND n.Lanz <> 0"),
                               {semillaHasta, semillaHasta});
        if (q.next() && q.value(0).toInt() > 0) {
            v.duplicados += q.value(0).toInt();
            v.faltas << QStringLiteral("%1 new documents took a number in use before").arg(q.value(0).toInt());
        }
        QSqlQuery rh = db::exec(c, QStringLiteral("SELECT COUNT(*) FROM Movimientos n JOIN Movimientos o ON o.Lanz_rh = n.Lanz_rh "
                                                  "WHERE n.Cod_Movimientos > ? AND n.Serie IN ('RH', 'RH_A') "
                                                  "AND o.Cod_Movimientos <= ? AND n.Lanz_rh <> 0"),
                                {semillaHasta, semillaHasta});
        if (rh.next() && rh.value(0).toInt() > 0) {
            v.duplicados += rh.value(0).toInt();
            v.faltas << QStringLiteral("%1 new account items took a number in use before").arg(rh.value(0).toInt());
        }
    }
    // Projects: each invoiced by one operation at most, into its three receivables.
    {
        // Counts done invoicings per project from the logs, to be compared with the state and the
        // receivables in the database.
        QHash<qint64, int> hechas;
        for (const Operacion& op : corrida.ops)
            if (op.tipo() == QLatin1String("facturar") && op.hecha())
                ++hechas[op.datos().value(QStringLiteral("proyecto")).toInteger()];
        for (int s = 1; s <= estaciones; ++s)
            for (int j = 1; j <= kProyectos; ++j) {
                const qint64 p = proyecto(s, j);
                const int n = hechas.value(p);
                if (n > 1) {
                    ++v.duplicados;
                    v.faltas << QStringLiteral("project %1 invoiced by %2 operations").arg(p).arg(n);
                }
                const QString estado =
                    db::scalar(c, QStringLiteral("SELECT Estado FROM proyectos WHERE Cod_Proyecto = ?"), {p}).toString();
                const int vm = db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'VM' "
                                                            "AND Cod_proyecto = ?"),
                                          {QString::number(p)})
                                   .toInt();
                const QString quiereEstado = n > 0 ? QStringLiteral("FACTURADO") : QStringLiteral("APROVADO");
                // There are two consistent outcomes: invoiced with three receivables, or still
                // approved with none. Anything partial is a finding.
                if (estado != quiereEstado || vm != (n > 0 ? 3 : 0)) {
                    // The wrong state adds 1 to the row difference. Two stations invoicing the
                    // same project and leaving six rows give one duplicate above and three here.
                    v.perdidas += std::abs(vm - (n > 0 ? 3 : 0)) + (estado != quiereEstado);
                    v.faltas << QStringLiteral("project %1 is %2 with %3 receivables, the stations say %4")
                                    .arg(p)
                                    .arg(estado)
                                    .arg(vm)
                                    .arg(quiereEstado);
                }
            }
    }
    // Allowance and order numbers.
    for (const QString& que : {QStringLiteral("viatico"), QStringLiteral("orden")}) {
        QHash<qint64, int> vistos;
        int hechos = 0;
        for (const Operacion& op : corrida.ops) {
            if (op.tipo() != que || !op.hecha()) continue;
            ++hechos;
            const QJsonValue n = op.o.value(QStringLiteral("numeros")).toObject().value(que);
            // The number may be logged as text or as a JSON number, and toInteger would return 0
            // for text.
            const qint64 num = n.isString() ? n.toString().toLongLong() : n.toInteger();
            if (num <= 0) {
                ++v.perdidas;
                v.faltas << QStringLiteral("%1 done without a number").arg(nombre(op));
            } else if (vistos[num]++ > 0) {
                ++v.duplicados;
                v.faltas << QStringLiteral("%1 number %2 given twice").arg(que).arg(num);
            }
        }
        const QString sql = que == QLatin1String("viatico")
                                ? QStringLiteral("SELECT COUNT(*) FROM control_viaticos WHERE USUARIO LIKE 'ESTACION%'")
                                : QStringLiteral("SELECT COUNT(*) FROM orden_compra WHERE USUARIO LIKE 'ESTACION%'");
        // The count has no lower key limit: it relies on sembrar storing nothing in these two
        // tables and on the stations' user names starting with ESTACION.
        const int enTabla = db::scalar(c, sql).toInt();
        if (enTabla != hechos) {
            v.perdidas += std::abs(enTabla - hechos);
            v.faltas << QStringLiteral("%1: %2 done, %3 stored").arg(que).arg(hechos).arg(enTabla);
        }
    }
    // Balances: the seed plus the script's arithmetic of every done operation.
    std::map<QString, Decimal> esperado = {{QStringLiteral("1"), Decimal(qint64(1000000000))},
                                           {QStringLiteral("2"), Decimal(qint64(1000000000))},
                                           {QStringLiteral("3"), Decimal(qint64(1000000))},
                                           {QStringLiteral("4"), Decimal()},
                                           {QStringLiteral("7"), Decimal()}};
    // Advances and settlements were already added up per box by cuentas, so the loop below has no
    // branch for them.
    for (const auto& [caja, salio] : rrhh.cajas) esperado[codigoCaja(caja)] -= salio;
    QHash<qint64, Decimal> gastos;  // expense number -> amount
    QSet<qint64> cobradas, pagadas;
    // A pass of its own, before the payments, because a station may pay an expense recorded by
    // another station whose log comes later in the list. Recording an expense does not move any
    // box; paying it does.
    for (const Operacion& op : corrida.ops)
        if (op.tipo() == QLatin1String("gasto") && op.hecha())
            for (const QJsonValue& f : op.o.value(QStringLiteral("filas")).toArray())
                gastos.insert(f.toArray().at(2).toInteger(), monto(op.datos().value(QStringLiteral("monto"))));
    for (const Operacion& op : corrida.ops) {
        if (!op.hecha()) continue;
        const QJsonObject d = op.datos();
        const QString t = op.tipo();
        if (t == QLatin1String("pago_gasto")) {
            esperado[codigoCaja(d.value(QStringLiteral("caja")).toString())] -= gastos.value(d.value(QStringLiteral("lanz")).toInteger());
        } else if (t == QLatin1String("transferencia") || t == QLatin1String("viatico")) {
            // An allowance goes from box 1 to box 7 by definition, so the log need not name them.
            // The money counts as moved once the operation is done, confirmed or not, because the
            // balance query below does not look at the confirmation either.
            const QString desde = t == QLatin1String("viatico") ? QStringLiteral("1")
                                                                 : codigoCaja(d.value(QStringLiteral("desde")).toString());
            const QString hacia = t == QLatin1String("viatico") ? QStringLiteral("7")
                                                                 : codigoCaja(d.value(QStringLiteral("hacia")).toString());
            esperado[desde] -= monto(d.value(QStringLiteral("monto")));
            esperado[hacia] += monto(d.value(QStringLiteral("monto")));
        } else if (t == QLatin1String("cambio")) {
            // Multiples of the rate: an exact number of dollars.
            const qint64 gs = d.value(QStringLiteral("monto")).toString().toLongLong();
            esperado[QStringLiteral("1")] -= Decimal(qint64(gs));
            esperado[QStringLiteral("3")] += Decimal(qint64(gs / kRate));
        } else if (t == QLatin1String("cobro")) {
            const qint64 lanz = d.value(QStringLiteral("lanz")).toInteger();
            cobradas << lanz;
            // Takes the document number apart: 502003 leaves 2003, which is station 2, document 3.
            // This holds while a station has fewer than 1000 documents. The amount is computed
            // again from the formula instead of being taken from the station's log.
            const int s = int((lanz - 500000) / 1000), i = int((lanz - 500000) % 1000);
            esperado[codigoCaja(d.value(QStringLiteral("caja")).toString())] += Decimal(qint64(montoVenta(s, i)));
        } else if (t == QLatin1String("pago") || t == QLatin1String("pago_cheque")) {
            const qint64 lanz = d.value(QStringLiteral("lanz")).toInteger();
            pagadas << lanz;
            // The same decoding for purchases, whose numbers start from 600000.
            const int s = int((lanz - 600000) / 1000), i = int((lanz - 600000) % 1000);
            esperado[codigoCaja(d.value(QStringLiteral("caja")).toString())] -= Decimal(qint64(montoCompra(s, i)));
        }
    }
    for (const auto& [caja, quiere] : esperado) {
        // Sums the whole ledger of the box, seeded funds included, which is why the expected
        // values start from those funds.
        const Decimal hay = Decimal::fromVariant(db::scalar(
            c, QStringLiteral("SELECT COALESCE(SUM(Cuenta_Entrada - Cuenta_Salida), 0) FROM Movimientos WHERE Cod_Cuenta = ?"),
            {caja}));
        if (hay != quiere) {
            ++v.diferencias;
            v.faltas << QStringLiteral("box %1 holds %2, the script says %3").arg(caja, hay.toSql(2), quiere.toSql(2));
        }
    }
    // The balance row each box keeps is the ledger's sum of its rows, for every box the
    // ledger or the balances name.
    {
        // The union brings in boxes that have rows but no stored balance, and boxes with a balance
        // but no rows; the absent side counts as 0. A null box code matches nothing on either side
        // and compares 0 with 0.
        QSqlQuery q = db::exec(
            c, QStringLiteral("SELECT k.Cod_Cuenta, COALESCE(s.Saldo, 0), "
                              "(SELECT COALESCE(SUM(Cuenta_Entrada - Cuenta_Salida), 0) FROM Movimientos m "
                              "WHERE m.Cod_Cuenta = k.Cod_Cuenta) FROM (SELECT Cod_Cuenta FROM Movimientos UNION "
                              "SELECT Cod_Cuenta FROM saldos_cuentas) k LEFT JOIN saldos_cuentas s ON s.Cod_Cuenta = k.Cod_Cuenta"));
        while (q.next()) {
            const Decimal guardado = Decimal::fromVariant(q.value(1)), suma = Decimal::fromVariant(q.value(2));
            if (guardado != suma) {
                ++v.diferencias;
                v.faltas << QStringLiteral("box %1 keeps a balance of %2, its rows add up to %3")
                                .arg(q.value(0).toString(), guardado.toSql(2), suma.toSql(2));
            }
        }
    }
    // Open amounts of every party: per customer and per supplier, document by document.
    std::map<int, Decimal> facturado;  // customer -> what the invoiced projects added
    for (const Operacion& op : corrida.ops)
        if (op.tipo() == QLatin1String("facturar") && op.hecha()) {
            const qint64 p = op.datos().value(QStringLiteral("proyecto")).toInteger();
            // Project codes hold the station and a single digit for the project: 9023 is station
            // 2, project 3. More than nine projects per station would not fit this scheme.
            const int s = int((p - 9000) / 10), j = int((p - 9000) % 10);
            facturado[cliente(j)] += Decimal(qint64(montoProyecto(s, j)));
        }
    // Party codes 1 to 3 exist both as customers and as suppliers, so one loop serves both sums.
    for (int parte = 1; parte <= 3; ++parte) {
        Decimal cli = facturado[parte], prov;
        for (int s = 1; s <= estaciones; ++s)
            for (int i = 1; i <= kDocumentos; ++i) {
                // Seeded documents are either open in full or settled in full; the script has no
                // partial payments, so a done collection removes the whole amount.
                if (cliente(i) == parte && !cobradas.contains(venta(s, i))) cli += Decimal(qint64(montoVenta(s, i)));
                if (proveedor(i) == parte && !pagadas.contains(compra(s, i))) prov += Decimal(qint64(montoCompra(s, i)));
            }
        // Finds the customer's documents by their VM rows and then adds the collections through
        // the shared Lanz, so a CC row counts whatever customer code it carries. Receivables
        // created by invoiced projects are included, which is why the expected sum starts from
        // `facturado`.
        const Decimal hayCli = Decimal::fromVariant(db::scalar(
            c, QStringLiteral("SELECT COALESCE(SUM(Valor - Valor_Pago), 0) FROM Movimientos WHERE Lanz IN (SELECT Lanz FROM "
                              "Movimientos WHERE Serie = 'VM' AND Cod_Cliente = ?) AND Serie IN ('VM', 'CC')"),
            {QString::number(parte)}));
        // Restricted to seeded purchases: expenses recorded during the run may name the same
        // suppliers and are not part of the expected sum. Their payments are found by number, as
        // for customers.
        const Decimal hayProv = Decimal::fromVariant(db::scalar(
            c, QStringLiteral("SELECT COALESCE(SUM(Valor - Valor_Pago), 0) FROM Movimientos WHERE Lanz IN (SELECT Lanz FROM "
                              "Movimientos WHERE Serie = 'G' AND Cod_Proveedor = ? AND Usuario = 'SEMILLA') "
                              "AND Serie IN ('G', 'PC')"),
            {QString::number(parte)}));
        if (hayCli != cli) {
            ++v.diferencias;
            v.faltas << QStringLiteral("customer %1 owes %2, the script says %3").arg(parte).arg(hayCli.toSql(2), cli.toSql(2));
        }
        if (hayProv != prov) {
            ++v.diferencias;
            v.faltas << QStringLiteral("supplier %1 is owed %2, the script says %3").arg(parte).arg(hayProv.toSql(2), prov.toSql(2));
        }
    }
    // Employee accounts: what each one's open items add up to.
    for (const auto& [s, quiere] : rrhh.neto) {
        // Adds the items and the RH_L rows that close them, so a settled account comes out at 0.
        // The RH_LC row is left out of the sum.
        const Decimal hay = Decimal::fromVariant(db::scalar(
            c, QStringLiteral("SELECT COALESCE(SUM(RH_Credito - RH_Debito), 0) FROM Movimientos WHERE Cod_Funcionario = ? "
                              "AND Serie IN ('RH', 'RH_A', 'RH_L')"),
            {QString::number(empleado(s))}));
        if (hay != quiere) {
            ++v.diferencias;
            v.faltas << QStringLiteral("employee %1 holds %2, the script says %3").arg(empleado(s)).arg(hay.toSql(2), quiere.toSql(2));
        }
    }
    // Cheques: one number, one payment, per account.
    {
        // A payment can write several rows with the same cheque number and the same Lanz_Caja, so
        // distinct cash documents are counted instead of rows. Grouping by account as well lets
        // two accounts use the same number.
        QSqlQuery q = db::exec(c, QStringLiteral("SELECT Cod_Cuenta, N_cheque, COUNT(DISTINCT Lanz_Caja) FROM Movimientos "
                                                 "WHERE Pago_Cheque = '1' AND N_cheque <> '' GROUP BY Cod_Cuenta, N_cheque "
                                                 "HAVING COUNT(DISTINCT Lanz_Caja) > 1"));
        while (q.next()) {
            ++v.cheques;
            v.faltas << QStringLiteral("cheque %1 of account %2 used %3 times")
                            .arg(q.value(1).toString(), q.value(0).toString())
                            .arg(q.value(2).toInt());
        }
    }
    // Transfers: each confirmed once, by the station whose confirmation was done.
    {
        QHash<qint64, QString> confirmadoPor;
        for (const Operacion& op : corrida.ops)
            if (op.tipo() == QLatin1String("confirmacion") && op.hecha()) {
                const qint64 lc = op.datos().value(QStringLiteral("lanz_caja")).toInteger();
                if (confirmadoPor.contains(lc)) {
                    ++v.duplicados;
                    v.faltas << QStringLiteral("transfer %1 confirmed twice").arg(lc);
                }
                confirmadoPor.insert(lc, station::guion::login(op.estacion));
            }
        // A transfer has two rows, and DISTINCT folds them into one text when they agree, such as
        // "0/" while pending or "1/ESTACION2" once confirmed. If just one half was updated, the
        // result is a list of both and matches neither expectation. The condition on Cliente is
        // needed because currency exchanges also write TR_C rows.
        QSqlQuery q = db::exec(c, QStringLiteral("SELECT Lanz_Caja, GROUP_CONCAT(DISTINCT CONCAT(Confirmado_Pendiente, '/', "
                                                 "Funcionario)) FROM Movimientos WHERE Serie = 'TR_C' AND Cod_Movimientos > ? "
                                                 "AND Cliente = 'TRANSFERENCIA ENTRE CAJAS' GROUP BY Lanz_Caja"),
                               {semillaHasta});
        while (q.next()) {
            const qint64 lc = q.value(0).toLongLong();
            const QString quiere = confirmadoPor.contains(lc) ? QStringLiteral("1/") + confirmadoPor[lc] : QStringLiteral("0/");
            if (q.value(1).toString() != quiere) {
                ++v.perdidas;
                v.faltas << QStringLiteral("transfer %1 is %2, the stations say %3").arg(lc).arg(q.value(1).toString(), quiere);
            }
        }
    }
    return v;
}

// Adds the retries of done and failed operations alike; an operation that logged none counts as 0.
int reintentos(const Corrida& c)
{
    int n = 0;
    for (const Operacion& op : c.ops) n += op.o.value(QStringLiteral("reintentos")).toInt();
    return n;
}

// Plays a foreign program that holds the cash document counter. On success it returns an empty
// string and leaves `otra` open inside a transaction, with the counter row locked, so the stations
// have to wait until the caller ends that transaction. Otherwise it returns the database's error
// text. The caller is also responsible for closing the connection.
QString otroProgramaConElNumeradorDeCaja(QSqlDatabase modelo, const QString& nombre, QSqlDatabase& otra)
{
    otra = QSqlDatabase::cloneDatabase(modelo, nombre);
    if (!otra.open()) return otra.lastError().text();
    QSqlQuery q(otra);
    // The order matters: the long wait limit must apply before the lock is requested, and without
    // the transaction autocommit would release the row at once. The insert with an update on a
    // duplicate key takes the lock whether or not the counter already exists.
    for (const QString& sql : {QStringLiteral("SET SESSION innodb_lock_wait_timeout = 100"), QStringLiteral("START TRANSACTION"),
                               QStringLiteral("INSERT INTO numeradores (nombre, ultimo) VALUES ('Movimientos.Lanz_Caja', 1) "
                                              "ON DUPLICATE KEY UPDATE ultimo = ultimo + 1")})
        if (!q.exec(sql)) return q.lastError().text();
    return QString();
}

// Builds the text for the test log: counts per kind and state, throughput, the slowest operation,
// and the messages shown where an operation did not go through. It judges nothing; that is left to
// verificar.
QString resumen(const Corrida& c)
{
    std::map<QString, std::map<QString, int>> porTipo;
    const Operacion* lenta = nullptr;
    for (const Operacion& op : c.ops) {
        ++porTipo[op.tipo()][op.estado()];
        // On equal times the first operation stays. The pointer remains null when the run has no
        // operations, and the line about the slowest one is then left out.
        if (!lenta || op.o.value(QStringLiteral("ms")).toInteger() > lenta->o.value(QStringLiteral("ms")).toInteger()) lenta = &op;
    }
    QString out = QStringLiteral("operations per kind:\n");
    for (const auto& [tipo, estados] : porTipo) {
        QStringList e;
        int total = 0;
        for (const auto& [estado, n] : estados) {
            e << QStringLiteral("%1 %2").arg(estado).arg(n);
            total += n;
        }
        // The negative width pads the kind on the right to 18 characters, so the totals line up in
        // a column.
        out += QStringLiteral("  %1 %2 (%3)\n").arg(tipo, -18).arg(total, 4).arg(e.join(QStringLiteral(", ")));
    }
    // Wall time of the whole group, process start-up included, so the rate printed below is that
    // of all stations together and is lower than the pure working speed.
    const double seg = c.ms / 1000.0;
    out += QStringLiteral("operations %1, total time %2 s, %3 operations per second\n")
               .arg(c.ops.size())
               .arg(seg, 0, 'f', 1)
               .arg(seg > 0 ? c.ops.size() / seg : 0.0, 0, 'f', 1);
    if (lenta)
        out += QStringLiteral("slowest operation: station %1 %2 %3 ms\n")
                   .arg(lenta->estacion)
                   .arg(lenta->tipo())
                   .arg(lenta->o.value(QStringLiteral("ms")).toInteger());
    out += QStringLiteral("retries %1\n").arg(reintentos(c));
    // What the user was told where an operation did not go through.
    for (const Operacion& op : c.ops)
        if (!op.hecha())
            out += QStringLiteral("  %1 %2 after %3 retries: %4\n")
                       .arg(nombre(op), op.estado())
                       .arg(op.o.value(QStringLiteral("reintentos")).toInt())
                       .arg(
                            op.o.value(QStringLiteral("boxes")).toVariant().toStringList().join(QStringLiteral(" / ")));
    return out;
}

}  // namespace stations
