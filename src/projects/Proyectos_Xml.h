// PROMOB item lists: reading an exported XML file and storing its items as one upload of
// an ambiente.
//
// The file is read whole and checked before anything is stored: the items are the child
// elements of every `ITEMS` element that lies below a `CATEGORY` element, in document
// order; each must carry the attributes GROUP, FAMILY, REFERENCE, QUANTITY, DESCRIPTION,
// DEPTH, HEIGHT and WIDTH, each no longer than the column that stores it, and an `ORDER`
// element below its `PRICE` child whose UNIT is the unit price. Comments, processing instructions and blank text are skipped. The
// reader resolves no entity: a document type that declares entities, or a reference to
// an entity that is not one of XML's own, makes the file invalid; so does a file larger
// than kMaxBytes.
//
// The items of one file are stored in one transaction under the next upload number of the
// ambiente, taken under the numbering lock, so two stations never share a number and a
// failed upload leaves nothing behind.
#pragma once

#include "projects/Proyectos_Flujo.h"
#include "runtime/Decimal.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace proyectos::xml {

constexpr qint64 kMaxBytes = 20 * 1024 * 1024;

// "ARCHIVO XML INVALIDO": the refusal of every file that cannot be imported.
QString mensajeInvalido();

struct Item {
    QString grupo;        // GROUP
    QString familia;      // FAMILY
    QString referencia;   // REFERENCE
    QString cantidad;     // QUANTITY
    QString descripcion;  // DESCRIPTION
    QString depth;        // DEPTH
    QString height;       // HEIGHT
    QString width;        // WIDTH
    QString unit;         // UNIT of PRICE//ORDER, as written
    rt::Decimal precio;   // its leading number
};

struct Lectura {
    std::vector<Item> items;
    bool valido = false;  // the file can be imported (it holds at least one item)
    // The item that made the file invalid, named ("ITEM 3 (REFERENCE X): FALTA WIDTH");
    // empty when the file as a whole is unreadable, not XML, too large or without items.
    QString detalle;
    // What the screen shows for an invalid file: mensajeInvalido(), and the detail on a
    // second line when there is one.
    QString mensaje() const;
};

// The leading decimal number of a text: blanks skipped, "." as the decimal point,
// reading stops at the first character that cannot continue the number; a text that
// does not start with a number gives 0 ("12.5" -> 12.5, "12,5" -> 12, "" -> 0).
rt::Decimal numeroInicial(const QString& text);

// The ambiente's XML total in the project's currency: the sum of the upload's prices times
// kGuaraniesPorPrecio in guaraníes, divided by kPreciosPorDolar in dollars. A file whose
// prices do not give a total within the amount bound is refused ("PRECIO FUERA DE RANGO").
inline constexpr int kGuaraniesPorPrecio = 2000;
inline constexpr int kPreciosPorDolar = 3;

// Reads a file / a document already in memory.
Lectura leerArchivo(const QString& path);
Lectura leer(const QByteArray& xml);

// Where an upload goes.
struct Destino {
    qint64 proyecto = 0;
    qint64 ambiente = 0;  // Cod_Iten
    QString usuario;      // login name
    QDateTime registro;   // the server time read when the upload started
};

// What an upload found: the project allowed it and the items were stored under `numero`,
// or nothing was stored (the project's state or deletion mark no longer allows changes,
// or there is no such project).
struct Subida {
    Acceso acceso = Acceso::SinProyecto;
    int numero = 0;
};

// Stores the items as one upload in one transaction on `conn`, through the project's guard
// (`proyectos::cambiar` with Modificar), under the ambiente's highest upload number plus
// one. `porItem` runs once per stored item, in order.
Subida guardar(QSqlDatabase conn, const Destino& d, const std::vector<Item>& items,
               const std::function<void(int)>& porItem = {});

}  // namespace proyectos::xml
