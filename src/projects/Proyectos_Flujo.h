// The writes of a project's workflow: presentations and the approval, ambiente versions,
// reservations, payment plans and the invoicing into the ledger. Each runs in one
// transaction on the connection it is given; a state change re-reads the state under the
// project row's lock, so a stale screen or a second station never moves it twice.
#pragma once

#include "ledger/Ledger.h"
#include "runtime/Decimal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace proyectos {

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
// "AJUSTANDO". False (nothing written) when the project is in no such state any more.
bool presentar(QSqlDatabase conn, const Presentacion& p);

// The customer's final answer to an "AGUARDANDO" project: "APROVADO" (si) or "RECUSADO"
// with the details in `Obs_Aprovacion`. False (nothing written) from any other state.
bool aprobar(QSqlDatabase conn, qint64 proyecto, bool si, const QDate& fecha, const QString& usuario,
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

enum class Guardado { Ok, CodigoUsado, SinProyecto };

// Adds one version of the ambiente, unless another ambiente of the project used its code in
// any version. The code test and the insert hold the project row's lock.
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

qint64 agregarReserva(QSqlDatabase conn, const Reserva& r);
// Changes / deletes the reservation `codMov` of the project and ambiente of `r`; returns
// the rows touched (0 when it is gone or belongs elsewhere).
int cambiarReserva(QSqlDatabase conn, qint64 codMov, const Reserva& r);
int borrarReserva(QSqlDatabase conn, qint64 codMov, qint64 proyecto, qint64 ambiente);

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
// transaction. Returns the plan number, or 0 when the project has no row.
qint64 guardarFormaPago(QSqlDatabase conn, const FormaPago& f);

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
// written) when the project is not "APROVADO" any more; otherwise the numbers given.
std::optional<std::vector<qint64>> facturar(QSqlDatabase conn, const Factura& f);

}  // namespace proyectos
