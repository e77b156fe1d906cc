// One station of the reliability tests: a user logged in on the real screens, driven
// offscreen by a seeded script, every message box answered (Yes to the questions, OK to the
// rest) and every operation written to a log with its outcome and the numbers it got.
#pragma once

#include <QJsonObject>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace station {

// What one operation did, as the station saw it.
struct Resultado {
    QString tipo;        // the kind of operation ("gasto", "transferencia", ...)
    QString estado;      // "done", "refused" or "failed"
    qint64 ms = 0;
    QStringList boxes;   // texts of every message box shown, questions included
    QJsonObject datos;   // what the script asked for (amounts, boxes, documents)
    QJsonObject numeros; // numbers outside the ledger (order, allowance)
    struct Fila {
        qint64 id;
        QString serie;
        qint64 lanz, lanzCaja, lanzRh;
    };
    std::vector<Fila> filas;  // ledger rows this operation added
    int reintentos = 0;       // transactions the guard ran again
    QJsonObject json() const;
};

class Estacion {
public:
    Estacion(const QString& login, const QString& password, int indice, quint64 semilla);

    // Logs in through the login screen. False (with the reason) when it did not get in.
    bool entrar(QString& motivo);

    // The operations of the script.
    Resultado gasto(const QString& monto);
    Resultado pagarGasto(qint64 lanz, const QString& caja);
    // MODIFICAR of a pending expense: a new amount saved over the loaded document.
    Resultado modificarGasto(qint64 lanz, const QString& monto);
    Resultado transferencia(const QString& desde, const QString& hacia, const QString& monto);
    Resultado confirmacion(const QString& caja, qint64 lanzCaja);
    Resultado cambio(const QString& desde, const QString& hacia, const QString& monto);
    Resultado cobro(int cliente, qint64 lanz, const QString& caja);
    Resultado pago(int proveedor, qint64 lanz, const QString& caja);
    Resultado pagoCheque(int proveedor, qint64 lanz, const QString& banco);
    Resultado orden(const QString& proveedor, const QString& monto);
    Resultado finalizarOrden(qint64 orden, const QString& monto);
    // MODIFICAR of a pending order and one more line of `monto`.
    Resultado lineaOrden(qint64 orden, const QString& monto);
    Resultado viatico(const QString& caja, const QString& monto);
    Resultado finalizarViatico(qint64 viatico);
    Resultado finalizarVale(qint64 vale, const QString& monto);
    // Employee accounts: an entry of a type ("BONO" in his favour, "ANTECIPO" paid out of a
    // box), the settlement of every open item out of a box, and the monthly salary run.
    Resultado asiento(qint64 empleado, const QString& tipo, const QString& monto, const QString& caja);
    Resultado liquidacion(qint64 empleado, const QString& caja);
    Resultado sueldo();
    // FACTURAR of an approved project with its stored plan.
    Resultado facturar(qint64 proyecto);
    // ELIMINAR of a project.
    Resultado eliminarProyecto(qint64 proyecto);
    // MODIFICAR of a pending project expense: another project and the type "60" (the
    // projects cost centre's freight) saved over the loaded document.
    Resultado corregirGasto(qint64 lanz, qint64 proyecto);
    // ELIMINAR ASIENTO of one item of an employee's account (clicked in the selection).
    Resultado eliminarAsiento(qint64 empleado, qint64 lanzRh);
    // GUARDAR of a user picked from the register's list: "HABILITADO" or "DESABILITADO"
    // sets his state, any other text his branch scope.
    Resultado modificarUsuario(qint64 usuario, const QString& cambio);
    // ELIMINAR LANZAMIENTO of cash document `lanzCaja`, opened from the day of box `caja`.
    Resultado eliminarLanzamiento(const QString& caja, qint64 lanzCaja);
    // CANCELAR of a posted expense document.
    Resultado cancelarGasto(qint64 lanz);

    // Runs the seeded script of `cuantas` operations, each result handed to `log`.
    void guion(int cuantas, const std::function<void(const Resultado&)>& log);

    // The station's own read connection (for picking documents as a user sees them).
    QSqlDatabase lectura() const { return lectura_; }

private:
    Resultado medir(const QString& tipo, QJsonObject datos, const std::function<void()>& accion);

    QString login_;
    QString password_;
    int indice_;
    QRandomGenerator rng_;
    QSqlDatabase lectura_;
    qint64 ultimaFila_ = 0;
};

// Answers and records the message boxes of the program: Yes to every question but one whose
// text begins with `no`.
void instalarRespuestas(const QString& no = {});
QStringList boxesVistos();
void olvidarBoxes();

}  // namespace station
