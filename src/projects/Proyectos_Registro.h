// Writing a project's header and adding ambientes: the project number and the ambiente
// number are taken inside the writing transaction, so two stations never share one, and a
// new project exists only together with its first ambiente.
#pragma once

#include "projects/Proyectos_Flujo.h"
#include "runtime/Decimal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace proyectos {

// The header fields of a project as the screen stores them.
struct Cabecera {
    QDate fecha;                // creation only
    QString codCliente;
    QString cliente;
    QString contacto;
    QString telefono;
    QString email;
    QString alias;
    QString codProyectista;
    QString proyectista;
    QString usuario;            // login name of the writer
    QString sucursal;
    QString moneda;
    QString obs;
    QString codIndicador;       // written only when not empty
    QString indicador;
    std::optional<rt::Decimal> comisionIndicador;    // written only when given
    std::optional<rt::Decimal> comisionProyectista;  // written only when given
    QString direccion;
    QString barrio;
    QString ciudad;
    QString departamento;
    QString contrato;
};

struct Alta {
    qint64 proyecto = 0;
    qint64 ambiente = 0;  // Cod_Iten
};

// Creates the project ("PENDIENTE") with its first ambiente of product line `tipo`
// ("1", "2", "3"), in one transaction on `conn`; `nuevo` is the new project its screen began.
Alta crearProyecto(QSqlDatabase conn, const Cabecera& c, const QString& tipo,
                   const rt::db::DocumentIdentity* nuevo = nullptr);

// Adds the next ambiente to an existing project while it allows changes; `item` is the
// new ambiente's number when `acceso` is Permitido.
struct Agregado {
    Acceso acceso = Acceso::SinProyecto;
    qint64 item = 0;
};
Agregado agregarAmbiente(QSqlDatabase conn, qint64 proyecto, const QString& tipo, const QString& usuario);

// Writes the header back into the project's row (never its number, date, state or
// contract date), while the project allows changes.
Acceso guardarCabecera(QSqlDatabase conn, qint64 proyecto, const Cabecera& c);

}  // namespace proyectos
