// The writes of a project's workflow: presentations and the approval, ambiente versions,
// reservations, payment plans and the invoicing into the ledger. Each runs in one
// transaction on the connection it is given; a state change re-reads the state under the
// project row's lock, so a stale screen or a second station never moves it twice.
#pragma once

#include "ledger/Ledger.h"
#include "runtime/Db.h"
#include "runtime/Decimal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace proyectos {

// ---------------------------------------------------------------- what a project's state allows

// The commands of the project screen that the project's state decides. Modificar stands
// for every change made while the project is open for it: the header, a new ambiente,
// a version, the reservations and the payment plan.
enum class Comando { Modificar, Eliminar, Presentar, Aprobar, Facturar };

// The state table: Modificar while "PENDIENTE", "AJUSTANDO" or "AGUARDANDO"; Eliminar in
// every state but "RECUSADO" and "FACTURADO"; Presentar from "PENDIENTE" or "AJUSTANDO";
// Aprobar from "AGUARDANDO"; Facturar from "APROVADO".
bool permite(const QString& estado, Comando c);

// What a change of a project found: the project allows it (and it was done), the project
// was deleted or moved to a state that no longer allows it (nothing written), or there is
// no such project (nothing written).
enum class Acceso { Permitido, EstadoCambiado, SinProyecto };

// Every change of a project goes through here: in one transaction on `conn`, the project's
// row is locked and its state and deletion mark read again, and `cambio` runs only when
// they still allow `c`. The project's turn is taken too, so that two changes of one
// project conflict on a cluster as well. `cambio` may run more than once (a retried
// transaction) and starts from nothing each time. `doc` is the change as the user knows
// it (see documento()); what `cambio` keeps with rt::db::keep() is given back in `kept`,
// also when an earlier press of the same change was stored and its answer lost.
Acceso cambiar(QSqlDatabase conn, const rt::db::Document& doc, qint64 proyecto, Comando c,
               const std::function<void()>& cambio, rt::db::Kept* kept = nullptr);

// The document of a change of a project: the action (`accion`, "FACTURAR PROYECTO"), the
// project and the data that make it another intent; its name is `que` of the project
// ("FACTURACION DEL PROYECTO 125").
rt::db::Document documento(const QString& accion, const QString& que, qint64 proyecto, const QVariantList& datos = {});

// What a change of the project would find now, read without a lock: the refusal a screen
// gives before it asks the user for anything. The change itself checks again.
Acceso consultar(QSqlDatabase conn, qint64 proyecto, Comando c);

// ELIMINAR: the project leaves every list (`Activo` = 1).
Acceso eliminar(QSqlDatabase conn, qint64 proyecto);

// ---------------------------------------------------------------- presentation and approval

enum class Respuesta { Ajustar, Aguardar, Aprovado, Recusado };

struct Presentacion {
    qint64 proyecto = 0;
    QDate fecha;
    QString presentadoPor;
    QString detalles;
    QString usuario;
    Respuesta respuesta = Respuesta::Ajustar;
};

// Records the presentation and moves the state by the answer, only from "PENDIENTE" or
// "AJUSTANDO".
Acceso presentar(QSqlDatabase conn, const Presentacion& p);

// The customer's final answer to an "AGUARDANDO" project: "APROVADO" (si) or "RECUSADO"
// with the details in `Obs_Aprovacion`.
Acceso aprobar(QSqlDatabase conn, qint64 proyecto, bool si, const QDate& fecha, const QString& usuario,
               const QString& obs);

// ---------------------------------------------------------------- ambiente versions

struct Version {
    qint64 proyecto = 0;
    qint64 item = 0;      // Cod_Iten
    QString tipo;         // "1", "2", "3"; empty leaves the column's default
    QString orden;
    QString ambiente;
    QString linea;
    QString cuerpo;
    QString puerta;
    QString complemento;
    QString tirador;
    QString accesorios;
    QString obs;
    QString plazo;
    std::optional<rt::Decimal> cantidad;  // each left to the column's default when absent
    std::optional<rt::Decimal> precio;
    std::optional<rt::Decimal> total;
    std::optional<rt::Decimal> totalXml;
    QString usuario;
    QString habilitado;  // "0" or "1"
    int descuento = 0;
};

enum class Guardado { Ok, CodigoUsado, SinProyecto, EstadoCambiado };

// Adds one version of the ambiente, unless another ambiente of the project used its code in
// any version, or the project no longer allows changes. The code test and the insert
// hold the project row's lock.
Guardado guardarVersion(QSqlDatabase conn, const Version& v);

// ---------------------------------------------------------------- reservations

struct Reserva {
    qint64 proyecto = 0;
    qint64 ambiente = 0;
    QString produto;
    rt::Decimal cantidad;
    rt::Decimal precio;
    rt::Decimal total;
    QString codProveedor;
    QString proveedor;
    QString usuario;
    QString comisiona;  // "1" or "0"
};

// Adds a reservation to the ambiente of `r`, while its project allows changes.
Acceso agregarReserva(QSqlDatabase conn, const Reserva& r);
// Changes / deletes the reservation `codMov` of the project and ambiente of `r`, while the
// project allows changes; a reservation gone meanwhile, or of another ambiente, is left.
Acceso cambiarReserva(QSqlDatabase conn, qint64 codMov, const Reserva& r);
Acceso borrarReserva(QSqlDatabase conn, qint64 codMov, qint64 proyecto, qint64 ambiente);

// ---------------------------------------------------------------- payment plan

struct ColumnaPago {
    QString porcentaje;  // as stored: "30,000%"
    rt::Decimal valor;
    QDate vencimiento;
};

struct FormaPago {
    qint64 proyecto = 0;
    rt::Decimal entrada;
    std::optional<int> cuotas;  // not written when absent
    QDate fecha;
    QString usuario;
    std::vector<ColumnaPago> columnas;
};

// Stores the whole plan under the project's next plan number, all rows in one
// transaction, while the project allows changes.
Acceso guardarFormaPago(QSqlDatabase conn, const FormaPago& f);

// ---------------------------------------------------------------- invoicing

struct Cuota {
    rt::Decimal valor;
    QDate vencimiento;
    QString porcentaje;  // the share as the plan shows it ("30%", "35,00%")
};

struct Factura {
    qint64 proyecto = 0;
    QDate fecha;
    QString codCliente;
    QString cliente;
    QString usuario;
    QString sucursal;
    QString ciudad;
    QString codVendedor;
    QString vendedor;
    QString ruc;
    QString moneda;
    QString alias;
    std::vector<Cuota> cuotas;
};

// The description of payment `i` of a project's plan.
QString descripcionCuota(int i, const QString& porcentaje, qint64 proyecto, const QString& alias);

// The "VM" ledger row of payment `i` of the invoice, numbered `lanz`.
ledger::Row filaVenta(const Factura& f, int i, qint64 lanz);

// In one transaction: moves the project from "APROVADO" to "FACTURADO", then writes one
// "VM" row per payment, each with its own `Lanz` from the ledger. nullopt (nothing
// written) when the project is not "APROVADO" any more, or was deleted; otherwise the
// numbers given.
std::optional<std::vector<qint64>> facturar(QSqlDatabase conn, const Factura& f);

}  // namespace proyectos
