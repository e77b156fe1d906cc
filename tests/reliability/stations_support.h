// Eight stations at once: the shared ground they work on, the run of their programs and
// the checks of what they left in the database.
#pragma once

#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace stations {

// Writes the shared ground (boxes with money, customers and suppliers with open documents,
// employees, vouchers, the station users) through an administrator connection.
void sembrar(QSqlDatabase admin, int estaciones);

// The operations one station reported, in order.
struct Operacion {
    int estacion = 0;
    int indice = 0;
    QJsonObject o;
    QString tipo() const { return o.value(QStringLiteral("tipo")).toString(); }
    QString estado() const { return o.value(QStringLiteral("estado")).toString(); }
    bool hecha() const { return estado() == QLatin1String("done"); }
    QJsonObject datos() const { return o.value(QStringLiteral("datos")).toObject(); }
};

struct Corrida {
    std::vector<Operacion> ops;
    QStringList errores;        // stations that did not finish, with their reasons
    qint64 ms = 0;              // wall time of the whole run
};

// Starts one station program per settings file at once (station i uses settings[i - 1]),
// each with `operaciones` operations of its seeded script, and waits for all of them
// (killed after `limiteSeg`). `extra` is added to every command line.
Corrida correr(const QStringList& settings, int operaciones, quint64 semilla, int limiteSeg,
               const QStringList& extra = {});
// One operation from each of the given stations (index, arguments after --una), at once.
Corrida correrUna(const QStringList& settings, const std::vector<std::pair<int, QStringList>>& estaciones,
                  int limiteSeg, const std::function<void()>& mientras = {});

struct Verificacion {
    int duplicados = 0;   // numbers that belong to more than one operation
    int perdidas = 0;     // rows missing from done operations, or present for refused ones
    int diferencias = 0;  // boxes and parties whose amounts differ from the script's arithmetic
    int cheques = 0;      // cheque numbers used twice on one account
    QStringList faltas;   // every fault found, readable
};

// Checks every number, row, balance and cheque the run left, against what the stations said.
// `semillaHasta` is the highest ledger key written before the run.
Verificacion verificar(QSqlDatabase admin, const Corrida& c, qint64 semillaHasta, int estaciones);

// Another program's connection `nombre` (a clone of `modelo`), in a transaction that holds
// the cash documents' counter as a writer into a box does, waiting long for its locks.
// Empty when it holds it, otherwise what failed.
QString otroProgramaConElNumeradorDeCaja(QSqlDatabase modelo, const QString& nombre, QSqlDatabase& otra);

// Operations per kind and outcome, time, rate, the slowest operation and retries.
QString resumen(const Corrida& c);
int reintentos(const Corrida& c);

}  // namespace stations
