// IMPRIMIR of the product register: the listed products on the printer chosen in the
// dialog, under the page header, with a footer every 100 rows and the closing total.
#include "catalogs/Cat_Productos.h"

#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "runtime/Printer.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"

#include <QHash>
#include <QSettings>

using namespace rt;

namespace {

constexpr int kFilasPorPagina = 100;
const QString kEmpresa = QStringLiteral("MARVO S.A.");

QString direccionWeb()
{
    QSettings s(Settings::file(), QSettings::IniFormat);
    return s.value(QStringLiteral("company/web")).toString();
}

void regla(Printer& p)
{
    p.Tab(15).Print(QString(240, QLatin1Char('-')));
}

// The page header of the printed lists: company line, title, criteria, user, branch, time of
// issue, program version and the rule.
void encabezado(Printer& p, const QString& titulo, const QString& web)
{
    Login* login = Login::get();
    Comandos_Consultas::Hora_Servidor();
    p.Print();
    p.setFontSize(6);
    p.Tab(20).PrintNoNewline(kEmpresa).Tab(165).Print(web);
    p.setFontName(QStringLiteral("Consolas"));
    p.setFontSize(18);
    p.setFontBold(true);
    p.Tab(22).Print(titulo);
    p.setFontName(QStringLiteral("ARIAL"));
    p.setFontSize(8);
    p.Tab(25).PrintNoNewline(QStringLiteral("CRITERIOS DE BUSQUEDA:"));
    p.setFontBold(false);
    p.Tab(105).Print(QStringLiteral("USUARIO:  ") + login->Text1->Text());
    p.Tab(105).Print(QStringLiteral("SUCURSAL:  ") + login->Text4->Text());
    p.Tab(105).Print(QStringLiteral("EMITIDO EL:  ") + FormatDateTime(Comandos_Consultas::FECHA_SERVIDOR));
    p.Tab(105).Print(QStringLiteral("VERS. SIST:   ") + login->Label7->Caption());
    p.setFontSize(6);
    regla(p);
}

// One body line: six fields, each cut to its width.
void linea(Printer& p, const QStringList& campos)
{
    static const int columnas[6] = {15, 35, 65, 75, 145, 160};
    static const int anchos[6] = {20, 20, 6, 50, 10, 10};
    for (int i = 0; i < 6; ++i) {
        p.Tab(columnas[i]);
        const QString t = i < campos.size() ? campos[i].left(anchos[i]) : QString();
        if (i < 5)
            p.PrintNoNewline(t);
        else
            p.Print(t);
    }
}

}  // namespace

void Cat_Productos::imprimirListado()
{
    Printer& p = Printer::get();
    try {
        // The listed products, read again for the columns the printout shows.
        FlexGrid* g = MSHFlexGrid1;
        QList<qlonglong> codigos;
        for (int r = 1; r < g->Rows(); ++r) {
            bool ok = false;
            const qlonglong c = g->TextMatrix(r, 0).toLongLong(&ok);
            if (ok) codigos << c;
        }
        QHash<qlonglong, QStringList> filas;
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
                filas.insert(q.value(0).toLongLong(),
                             {q.value(1).toString(), q.value(2).toString(), q.value(0).toString(), q.value(3).toString(),
                              q.value(4).toString(), precio ? Format(*precio, QStringLiteral("#,##0")) : QString()});
            }
        }

        if (!p.choose(this)) {
            MsgBox(QStringLiteral("LA IMPRESION SE CANCELO"), vbOKOnly);
            return;
        }
        const QString web = direccionWeb();
        encabezado(p, QStringLiteral("LISTADO DE PRODUTOS"), web);

        p.setFontName(QStringLiteral("ARIAL"));
        p.setFontSize(6);
        p.setFontBold(false);
        int productos = 0;
        int paginas = 0;
        int inicioPagina = 0;
        for (int r = 0; r < g->Rows(); ++r) {
            if (r == 0) {
                linea(p, {QStringLiteral("GRUPO"), QStringLiteral("SUBGRUPO"), QStringLiteral("COD"),
                          QStringLiteral("DESCRIPCION"), QStringLiteral("UNIDAD"), QStringLiteral("P. COMPRA")});
                regla(p);
            } else {
                bool ok = false;
                const qlonglong c = g->TextMatrix(r, 0).toLongLong(&ok);
                if (ok) {
                    ++productos;
                    // A product deleted since the list was read prints as the list shows it.
                    linea(p, filas.value(c, {QString(), QString(), g->TextMatrix(r, 0), g->TextMatrix(r, 1),
                                             g->TextMatrix(r, 2), g->TextMatrix(r, 3)}));
                } else {
                    linea(p, {});
                }
            }
            const int siguiente = r + 1;
            if (siguiente < g->Rows() && siguiente - inicioPagina == kFilasPorPagina) {
                inicioPagina += kFilasPorPagina;
                ++paginas;
                regla(p);
                p.Print();
                p.setFontSize(6);
                p.Tab(20).PrintNoNewline(kEmpresa);
                p.Tab(95).PrintNoNewline(QStringLiteral("PAGINA: ") + QString::number(paginas));
                p.Tab(165).Print(web);
                p.NewPage();
                for (int i = 0; i < 5; ++i) p.Print();
            }
        }
        regla(p);
        if (paginas > 0) p.Tab(95).PrintNoNewline(QStringLiteral("PAGINA: ") + QString::number(paginas + 1));
        p.Tab(135).Print(QStringLiteral("TOTAL DE PRODUTOS:  ") + QString::number(productos));
        regla(p);
        if (!p.EndDoc()) throw std::runtime_error(p.lastError().toStdString());
    } catch (const std::exception&) {
        // Nothing of a failed document reaches the printer.
        if (p.isOpen()) p.KillDoc();
        MsgBox(QStringLiteral("LA IMPRESION SE CANCELO"), vbOKOnly);
    }
}
