// IMPRIMIR of the product register: the listed products on the printer chosen in the
// dialog, under the page header, with a footer every 100 rows and the closing total.
#include "catalogs/Cat_Productos.h"

#include "print/PrintedPage.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "runtime/Printer.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Session.h"

#include <QHash>

using namespace rt;

namespace {

constexpr int kFilasPorPagina = 100;

// Tab column and characters kept of the six fields: group, sub-group, code, description,
// unit, purchase price; the price is a figure, whole when it fits its room.
const QList<cash::TabColumn> kColumnas = {{15, 20}, {35, 20}, {65, 6}, {75, 50}, {145, 10}, {160, 10, true}};

QString mensajeCancelada()
{
    return QStringLiteral("LA IMPRESION SE CANCELO");
}

}  // namespace

void Cat_Productos::imprimirListado()
{
    // The listed products, read again for the columns the printout shows.
    FlexGrid* g = MSHFlexGrid1;
    QList<QStringList> filas = {{QStringLiteral("GRUPO"), QStringLiteral("SUBGRUPO"), QStringLiteral("COD"),
                                 QStringLiteral("DESCRIPCION"), QStringLiteral("UNIDAD"), QStringLiteral("P. COMPRA")}};
    int productos = 0;
    try {
        QList<qlonglong> codigos;
        for (int r = 1; r < g->Rows(); ++r) {
            bool ok = false;
            const qlonglong c = g->TextMatrix(r, 0).toLongLong(&ok);
            if (ok) codigos << c;
        }
        QHash<qlonglong, QStringList> leidos;
        if (!codigos.isEmpty()) {
            QStringList marcas;
            QVariantList binds;
            for (qlonglong c : codigos) {
                marcas << QStringLiteral("?");
                binds << c;
            }
            QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(),
                                   QStringLiteral("SELECT Cod_Produtos, Grupo, Subgrupo, Produto, Unidad, Precio_Compra "
                                                  "FROM produtos WHERE Cod_Produtos IN (%1)")
                                       .arg(marcas.join(QStringLiteral(", "))),
                                   binds);
            while (q.next()) {
                const auto precio = Decimal::fromSql(q.value(5).toString());
                leidos.insert(q.value(0).toLongLong(),
                              {q.value(1).toString(), q.value(2).toString(), q.value(0).toString(), q.value(3).toString(),
                               q.value(4).toString(), precio ? Format(*precio, QStringLiteral("#,##0")) : QString()});
            }
        }
        for (int r = 1; r < g->Rows(); ++r) {
            bool ok = false;
            const qlonglong c = g->TextMatrix(r, 0).toLongLong(&ok);
            if (!ok) {
                filas.append(QStringList());  // the empty row of an empty list
                continue;
            }
            ++productos;
            // A product deleted since the list was read prints as the list shows it.
            filas.append(leidos.value(c, {QString(), QString(), g->TextMatrix(r, 0), g->TextMatrix(r, 1),
                                          g->TextMatrix(r, 2), g->TextMatrix(r, 3)}));
        }
    } catch (const std::exception&) {
        MsgBox(mensajeCancelada(), vbOKOnly);
        return;
    }

    // Printed on the printer chosen in the dialog; the system's default printer is left alone.
    const bool impreso = cash::PrintedPage::document(this, [&](Printer& p) {
        Comandos_Consultas::Hora_Servidor();
        const session::Session& s = session::Session::current();
        cash::PrintedPage pagina(p, kColumnas, kFilasPorPagina);
        cash::PageHeader cabecera;
        cabecera.title = QStringLiteral("LISTADO DE PRODUTOS");  // no criteria are printed
        cabecera.user = s.login;
        cabecera.branch = s.branch;
        cabecera.issued = Comandos_Consultas::FECHA_SERVIDOR;
        cabecera.version = QString::number(Login::kVersion);
        pagina.header(cabecera);
        pagina.rows(filas);
        pagina.closing({{135, QStringLiteral("TOTAL DE PRODUTOS:  ") + QString::number(productos)}}, 95);
    });
    if (!impreso) MsgBox(Printer::get().withReason(mensajeCancelada()), vbOKOnly);
}
