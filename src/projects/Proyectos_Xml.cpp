#include "projects/Proyectos_Xml.h"

#include "projects/Proyectos_Flujo.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>
#include <optional>

using namespace rt;

namespace proyectos::xml {

namespace {

// The attributes every item carries, in the order of their columns, with the characters
// each column of `lista_produtos_xml` holds.
struct Atributo {
    const char* nombre;
    int largo;
};
const Atributo kAtributos[] = {{"GROUP", 255},     {"FAMILY", 255},      {"REFERENCE", 255}, {"QUANTITY", 60},
                               {"DESCRIPTION", 500}, {"DEPTH", 60},       {"HEIGHT", 60},     {"WIDTH", 60}};

// Characters as the database counts them: a character outside the basic plane is one.
qsizetype caracteres(const QString& s)
{
    qsizetype n = 0;
    for (QChar c : s)
        if (!c.isLowSurrogate()) ++n;
    return n;
}

// Rows per INSERT statement when an upload is stored: 14 values a row stay below the
// server's 65,535 placeholders of one statement.
constexpr int kFilasPorInsert = 4000;

struct Leido {
    Item item;
    QString falta;              // why the item cannot be stored; empty when it can
    bool ordenVisto = false;    // the first PRICE//ORDER was met (its UNIT taken or missing)
};

// One open element of the document.
struct Nodo {
    QString nombre;
    int grupo = -1;             // index of the ITEMS group this element is
    Leido* item = nullptr;      // the item this element is
    Leido* precioDe = nullptr;  // the item whose PRICE this element is, or lies below
    int categorias = 0;         // CATEGORY elements open at and above this element
};

std::optional<Decimal> leadingNumber(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    QString num;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) num += text[i++];
    bool digitos = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        num += text[i++];
        digitos = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        QString dec;
        int j = i + 1;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) dec += text[j++];
        if (!dec.isEmpty() || digitos) {
            num += QLatin1Char('.') + dec;
            digitos = digitos || !dec.isEmpty();
        }
    }
    if (!digitos) return Decimal();
    return Decimal::fromSql(num);
}

QString nombrar(int numero, const Item& it)
{
    QString s = QStringLiteral("ITEM %1").arg(numero);
    // A reference too long for its column is not repeated in the message.
    if (!it.referencia.isEmpty() && caracteres(it.referencia) <= kAtributos[2].largo)
        s += QStringLiteral(" (REFERENCE %1)").arg(it.referencia);
    return s;
}

}  // namespace

QString mensajeInvalido()
{
    return QStringLiteral("ARCHIVO XML INVALIDO");
}

QString Lectura::mensaje() const
{
    return detalle.isEmpty() ? mensajeInvalido() : mensajeInvalido() + QLatin1Char('\n') + detalle;
}

Decimal numeroInicial(const QString& text)
{
    return leadingNumber(text).value_or(Decimal());
}

Lectura leerArchivo(const QString& path)
{
    Lectura out;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxBytes) return out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QByteArray data = f.read(kMaxBytes + 1);
    if (data.size() > kMaxBytes) return out;
    return leer(data);
}

Lectura leer(const QByteArray& xml)
{
    Lectura out;
    QXmlStreamReader r(xml);
    // Items are kept by group, each group an ITEMS element in the order it opens: an ITEMS
    // inside another one lists its items after all of the outer one's, as a path search
    // in document order would.
    std::vector<std::vector<std::unique_ptr<Leido>>> grupos;
    std::vector<Nodo> pila;

    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            // A document type may name itself, but nothing it declares is ever expanded.
            if (!r.entityDeclarations().isEmpty() || !r.notationDeclarations().isEmpty()) return out;
            break;
        case QXmlStreamReader::EntityReference:
            return out;
        case QXmlStreamReader::StartElement: {
            Nodo n;
            n.nombre = r.name().toString();
            const Nodo* padre = pila.empty() ? nullptr : &pila.back();
            n.categorias = (padre ? padre->categorias : 0) + (n.nombre == QLatin1String("CATEGORY") ? 1 : 0);
            if (padre && padre->grupo >= 0) {
                // A child element of an ITEMS group: one item.
                auto leido = std::make_unique<Leido>();
                const QXmlStreamAttributes at = r.attributes();
                QString* campos[] = {&leido->item.grupo,    &leido->item.familia, &leido->item.referencia,
                                     &leido->item.cantidad, &leido->item.descripcion, &leido->item.depth,
                                     &leido->item.height,   &leido->item.width};
                for (int i = 0; i < 8; ++i) {
                    const QLatin1String nombre(kAtributos[i].nombre);
                    if (!at.hasAttribute(nombre)) {
                        if (leido->falta.isEmpty()) leido->falta = QStringLiteral("FALTA EL ATRIBUTO %1").arg(nombre);
                        continue;
                    }
                    *campos[i] = at.value(nombre).toString();
                    // A text its column cannot hold whole refuses the file, before anything is stored.
                    if (caracteres(*campos[i]) > kAtributos[i].largo && leido->falta.isEmpty())
                        leido->falta = QStringLiteral("EL ATRIBUTO %1 TIENE MAS DE %2 CARACTERES")
                                           .arg(nombre)
                                           .arg(kAtributos[i].largo);
                }
                n.item = leido.get();
                grupos[size_t(padre->grupo)].push_back(std::move(leido));
            }
            if (padre && padre->item && n.nombre == QLatin1String("PRICE"))
                n.precioDe = padre->item;
            else if (padre)
                n.precioDe = padre->precioDe;
            if (n.nombre == QLatin1String("ORDER") && padre && padre->precioDe && !padre->precioDe->ordenVisto) {
                // The first ORDER below the item's PRICE gives its unit price.
                Leido* l = padre->precioDe;
                l->ordenVisto = true;
                const QXmlStreamAttributes at = r.attributes();
                if (!at.hasAttribute(QLatin1String("UNIT"))) {
                    if (l->falta.isEmpty()) l->falta = QStringLiteral("FALTA EL ATRIBUTO UNIT DE PRICE/ORDER");
                } else {
                    l->item.unit = at.value(QLatin1String("UNIT")).toString();
                    const auto precio = leadingNumber(l->item.unit);
                    if ((!precio || !InBound(*precio)) && l->falta.isEmpty())
                        l->falta = QStringLiteral("PRECIO FUERA DE RANGO");
                    l->item.precio = precio.value_or(Decimal());
                }
            }
            if (n.nombre == QLatin1String("ITEMS") && n.categorias > 0) {
                n.grupo = int(grupos.size());
                grupos.emplace_back();
            }
            pila.push_back(n);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!pila.empty()) {
                Leido* l = pila.back().item;
                if (l && !l->ordenVisto && l->falta.isEmpty()) l->falta = QStringLiteral("FALTA PRICE/ORDER");
                pila.pop_back();
            }
            break;
        case QXmlStreamReader::Characters:
            if (!r.isWhitespace() && !pila.empty() && pila.back().grupo >= 0) {
                // Text among the items is a node that is no item.
                auto leido = std::make_unique<Leido>();
                leido->falta = QStringLiteral("NO ES UN ELEMENTO");
                leido->ordenVisto = true;
                grupos[size_t(pila.back().grupo)].push_back(std::move(leido));
            }
            break;
        default:
            // Comments, processing instructions and the document's start and end.
            break;
        }
    }
    if (r.hasError()) return out;

    int numero = 0;
    Decimal total;  // of the prices so far: the ambiente's total must stay computable
    for (auto& g : grupos) {
        for (auto& l : g) {
            ++numero;
            if (l->falta.isEmpty()) {
                total += l->item.precio;
                if (!BoundedProduct(total, kGuaraniesPorPrecio)) l->falta = QStringLiteral("PRECIO FUERA DE RANGO");
            }
            if (!l->falta.isEmpty()) {
                out.items.clear();
                out.detalle = nombrar(numero, l->item) + QStringLiteral(": ") + l->falta;
                return out;
            }
            out.items.push_back(std::move(l->item));
        }
    }
    out.valido = !out.items.empty();
    return out;
}

Subida guardar(QSqlDatabase conn, const Destino& d, const std::vector<Item>& items,
              const std::function<void(int)>& porItem)
{
    Subida subida;
    // The upload is its ambiente and the list it stores (a digest of the items, in order).
    QCryptographicHash lista(QCryptographicHash::Sha256);
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        for (const Item& it : items)
            out << it.grupo << it.familia << it.referencia << it.cantidad << it.descripcion << it.depth << it.height
                << it.width << it.precio.toSql(0);
        lista.addData(bytes);
    }
    const db::Document doc = documento(QStringLiteral("SUBIR LISTA PROMOB"),
                                       QStringLiteral("LISTA PROMOB DEL AMBIENTE %1").arg(d.ambiente), d.proyecto,
                                       {d.ambiente, qint64(items.size()), QString::fromLatin1(lista.result().toHex())});
    db::Kept kept;
    // An upload is a change of its project: it is stored only while the project's state
    // still allows changes and the project is not deleted.
    subida.acceso = cambiar(conn, doc, d.proyecto, Comando::Modificar, [&] {
        // The counter row serialises the uploaders; the highest upload number of the
        // ambiente is then read with a locking read, so it is the latest.
        db::takeTurn(conn, QStringLiteral("lista_produtos_xml.Cod_Ord_xml"));
        const int numero = db::scalar(conn,
                            QStringLiteral("SELECT COALESCE(MAX(Cod_Ord_xml), 0) + 1 FROM lista_produtos_xml "
                                           "WHERE Cod_Proyecto = ? AND Cod_Ambiente = ? FOR UPDATE"),
                            {d.proyecto, d.ambiente})
                     .toInt();
        const QString cabeza = QStringLiteral(
            "INSERT INTO lista_produtos_xml (Cod_Ambiente, Cod_Proyecto, Cod_Ord_xml, GRUPO, FAMILIA, REFERENCIA, "
            "CANTIDAD, DESCRIPCION, Depth, Height, Width, PRECIO, USUARIO, Fecha_Registro) VALUES ");
        const QString fila = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        size_t i = 0;
        while (i < items.size()) {
            const size_t fin = std::min(items.size(), i + size_t(kFilasPorInsert));
            QStringList filas;
            QVariantList binds;
            binds.reserve(int(fin - i) * 14);
            for (; i < fin; ++i) {
                const Item& it = items[i];
                filas << fila;
                binds << d.ambiente << d.proyecto << numero << it.grupo << it.familia << it.referencia << it.cantidad
                      << it.descripcion << it.depth << it.height << it.width << it.precio.toSql(0) << d.usuario
                      << d.registro;
                if (porItem) porItem(int(i) + 1);
            }
            db::exec(conn, cabeza + filas.join(QStringLiteral(", ")), binds);
        }
        db::keep(conn, QStringLiteral("numero"), numero);
    }, &kept);
    subida.numero = kept.value(QStringLiteral("numero")).toInt();
    return subida;
}

}  // namespace proyectos::xml
