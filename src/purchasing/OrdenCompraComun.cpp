#include "purchasing/OrdenCompraComun.h"

#include "print/PrintedPage.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/Decimal.h"
#include "runtime/FlexGrid.h"
#include "runtime/Formats.h"
#include "runtime/Printer.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QSqlQuery>
#include <algorithm>
#include <functional>

using Comandos_Consultas::MYCONEX;

namespace orden_compra {

std::optional<Proveedor> proveedor(const QString& codigo)
{
    const auto code = lookup::codeOf(codigo);
    if (!code) return std::nullopt;
    QSqlQuery q = rt::db::exec(MYCONEX(),
                               QStringLiteral("SELECT Proveedor, Telefone_1, Ciudad, Ruc, Ruc_Id, Cod_Proveedores "
                                              "FROM Proveedores WHERE Cod_Proveedores = ? ORDER BY Proveedor"),
                               {*code});
    if (!q.next()) return std::nullopt;
    return Proveedor{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                     q.value(3).toString() + QLatin1Char('-') + q.value(4).toString(), q.value(5).toString()};
}

std::optional<ProyectoLinea> proyectoLinea(const QString& codigo)
{
    const auto code = lookup::codeOf(codigo);
    if (!code) return std::nullopt;
    QSqlQuery q = rt::db::exec(MYCONEX(),
                               QStringLiteral("SELECT Cod_Proyecto, Descripcion, Cod_Cliente, Cliente FROM proyectos "
                                              "WHERE Cod_Proyecto = ? ORDER BY Cod_Mov DESC LIMIT 1"),
                               {*code});
    if (!q.next()) return std::nullopt;
    return ProyectoLinea{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

std::optional<QString> nombreProducto(const QString& codigo)
{
    const auto code = lookup::codeOf(codigo);
    if (!code) return std::nullopt;
    QSqlQuery q = rt::db::exec(MYCONEX(), QStringLiteral("SELECT Produto FROM produtos WHERE Cod_Produtos = ?"), {*code});
    if (!q.next()) return std::nullopt;
    return q.value(0).toString();
}

std::optional<UltimoPrecio> ultimoPrecio(const QString& producto)
{
    if (producto.isEmpty()) return std::nullopt;
    // The latest finished order that bought the product: the latest invoice, then the
    // newest line.
    QSqlQuery last = rt::db::exec(MYCONEX(),
                                  QStringLiteral("SELECT i.Precio, o.Cod_Provedor, o.Proveedor "
                                                 "FROM orden_compra_itens i "
                                                 "JOIN orden_compra o ON o.Cod_Mov_Orden = i.Cod_Orden "
                                                 "WHERE o.Estado = '1' AND i.Cod_Produto = ? "
                                                 "ORDER BY o.Fecha_Factura DESC, i.Cod_Mov DESC LIMIT 1"),
                                  {producto});
    if (last.next())
        return UltimoPrecio{rt::Format(rt::Decimal::fromVariant(last.value(0)), QString()),
                            last.value(1).toString(), last.value(2).toString()};
    const auto code = lookup::codeOf(producto);
    if (!code) return std::nullopt;
    QSqlQuery own = rt::db::exec(MYCONEX(),
                                 QStringLiteral("SELECT Cod_Provedor, Provedor FROM produtos WHERE Cod_Produtos = ?"),
                                 {*code});
    if (!own.next()) return std::nullopt;
    return UltimoPrecio{QStringLiteral("SIN REGISTRO"), own.value(0).toString(), own.value(1).toString()};
}

QList<QStringList> filasDe(const rt::FlexGrid* grid)
{
    QList<QStringList> out;
    for (int r = 1; r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= 5; ++c) cells << (c < grid->Cols() ? grid->TextMatrix(r, c) : QString());
        out << cells;
    }
    return out;
}

QString rucEmpresa()
{
    QSettings s(rt::Settings::file(), QSettings::IniFormat);
    return s.value(QStringLiteral("program/Ruc_Empresa")).toString().trimmed();
}

QString direccionEmpresa()
{
    QSettings s(rt::Settings::file(), QSettings::IniFormat);
    return s.value(QStringLiteral("program/Direccion_Empresa")).toString().trimmed();
}

namespace {

// Underscores, each pair separated by two blanks, one blank after the listed ones.
QString regla(int n, std::initializer_list<int> unEspacio)
{
    QString s;
    for (int i = 1; i <= n; ++i) {
        s += QLatin1Char('_');
        if (i == n) break;
        const bool uno = std::find(unEspacio.begin(), unEspacio.end(), i) != unEspacio.end();
        s += uno ? QStringLiteral(" ") : QStringLiteral("  ");
    }
    return s;
}

QString reglaTabla()
{
    static const QString r = regla(83, {30, 64});
    return r;
}

QString lineaCorte()
{
    static const QString r = regla(49, {30});
    return r;
}

// The company's pictures: the logo, the brand name and the grey double rule.
QImage logo()
{
    QImage img(341, 229, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QColor(40, 40, 40));
    QFont f(QStringLiteral("Carlito"));
    f.setPixelSize(92);
    f.setBold(true);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("MARVO"));
    return img;
}

QImage marca()
{
    QImage img(160, 37, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QColor(90, 90, 90));
    QFont f(QStringLiteral("Carlito"));
    f.setPixelSize(26);
    f.setItalic(true);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("MARVO S.A."));
    return img;
}

QImage reglaDoble()
{
    QImage img(2068, 9, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 1, 2068, 2, QColor(150, 150, 150));
    p.fillRect(0, 6, 2068, 2, QColor(150, 150, 150));
    return img;
}

void fuente(rt::Printer& p, double size, bool bold = false)
{
    p.setFontName(QStringLiteral("CALIBRI"));
    p.setFontSize(size);
    p.setFontBold(bold);
}

QString cortar(const QString& s, int n)
{
    return s.left(n);
}

using Cola = std::function<void()>;

void titulosTabla(rt::Printer& p)
{
    fuente(p, 8);
    p.Tab(15).PrintNoNewline(QStringLiteral("COD"));
    p.Tab(25).PrintNoNewline(QStringLiteral("PRODUCTO"));
    p.Tab(90).PrintNoNewline(QStringLiteral("CANT"));
    p.Tab(100).PrintNoNewline(QStringLiteral("PRECIO"));
    p.Tab(110).PrintNoNewline(QStringLiteral("TOTAL"));
    p.setFontSize(6);
    p.Tab(15).PrintNoNewline(reglaTabla());
    p.setFontSize(8);
}

void cierreTabla(rt::Printer& p, const Impresion& d)
{
    p.setFontSize(8);
    p.Print();
    p.setFontSize(6);
    p.Tab(15).PrintNoNewline(reglaTabla());
    p.setFontSize(8);
    p.Print();
    fuente(p, 8, true);
    const QString titulo = QStringLiteral("TOTAL:  ");
    p.Tab(95).Print(titulo + cash::PrintedPage::fit(p, d.total, cash::PrintedPage::room(p, 95) - p.TextWidth(titulo)));
}

// The item table and its total. With `cola` (what the copy prints after its total), an item
// that would not fit on the page (the last one: with the total and `cola` below it) goes to
// the top of a new page, under the column titles again; without it the table is printed
// whole, as measured.
void tabla(rt::Printer& p, const Impresion& d, const Cola* cola)
{
    titulosTabla(p);
    static const int tabs[] = {15, 25, 90, 100, 110};
    static const int largo[] = {15, 50, 15, 15, 15};
    bool primeraDePagina = false;
    for (qsizetype i = 0; i < d.filas.size(); ++i) {
        const QStringList& fila = d.filas[i];
        const bool ultima = i + 1 == d.filas.size();
        auto imprimirFila = [&] {
            // CANT, PRECIO and TOTAL are figures: whole when they fit before the next
            // column, else visibly cut.
            for (int c = 0; c < 5; ++c)
                p.Tab(tabs[c]).PrintNoNewline(
                    cash::PrintedPage::cell(p, fila.value(c), largo[c], c >= 2, tabs[c], c < 4 ? tabs[c + 1] : 0));
        };
        if (cola && !primeraDePagina && p.measure([&] {
                imprimirFila();
                if (!ultima) return;
                cierreTabla(p, d);
                (*cola)();
            }) > p.ScaleHeight()) {
            p.NewPage();
            titulosTabla(p);
            primeraDePagina = true;
        } else {
            primeraDePagina = false;
        }
        imprimirFila();
    }
    cierreTabla(p, d);
}

// "RESPONSABLE:   " and the employee at tab column `tab`, the name cut to 33 characters and,
// visibly, to the printable width.
void responsable(rt::Printer& p, int tab, const Impresion& d)
{
    const QString rotulo = QStringLiteral("RESPONSABLE:   ");
    p.Tab(tab).Print(rotulo + cash::PrintedPage::fit(p, cortar(d.responsable, 33),
                                                     cash::PrintedPage::room(p, tab) - p.TextWidth(rotulo)));
}

void cabecera(rt::Printer& p, const Impresion& d, int y0, bool superior, const Cola* cola)
{
    // Positions of the two copies' headings (the lower one relative to its origin).
    p.PaintPicture(logo(), 1000, y0 + (superior ? 300 : 200), 3500, superior ? 1200 : 1300, QStringLiteral("Image1"));
    p.PaintPicture(marca(), 7500, y0 + (superior ? 800 : 700), 1450, 230, QStringLiteral("Image2"));
    p.PaintPicture(reglaDoble(), 900, y0 + (superior ? 1560 : 1600), 9350, 32, QStringLiteral("Picture2"));
    fuente(p, 14);
    p.setCurrentY(y0 + (superior ? 1100 : 1050));
    p.Tab(47).Print(QStringLiteral("ORDEN DE COMPRA Nº ") + d.numero);
    if (superior) {
        fuente(p, 6);
        p.Print();
        p.Print();
    } else {
        p.setCurrentY(std::max(p.CurrentY(), y0 + 1800));
    }
    fuente(p, 10);
    // The supplier, cut to its characters, is cut again, visibly, before the date's column.
    const QString rotulo = QStringLiteral("PROVEEDOR:    ");
    p.Tab(10).PrintNoNewline(rotulo + cash::PrintedPage::fit(p, cortar(d.proveedor, 33),
                                                             cash::PrintedPage::room(p, 10, 78) - p.TextWidth(rotulo)));
    p.Tab(78).PrintNoNewline(QStringLiteral("FECHA: ") + d.fecha);
    fuente(p, 6);
    p.Print();
    p.Print();
    fuente(p, 10);
    p.Tab(40).PrintNoNewline(QStringLiteral("DETALLE DE COMPRA:"));
    tabla(p, d, cola);
}

void pie(rt::Printer& p, const Impresion& d, int sizeLineaRegla)
{
    p.PaintPicture(reglaDoble(), 900, p.CurrentY(), 9350, 32, QStringLiteral("Picture2"));
    fuente(p, sizeLineaRegla);
    p.Print();
    fuente(p, 8);
    p.Tab(15).PrintNoNewline(direccionEmpresa());
    p.setFontSize(6);
    p.setFontItalic(true);
    p.Tab(128).Print(QStringLiteral(" Orden de Compra - VERS. SIST:   ") + d.version);
    p.setFontItalic(false);
}

// The order's own copy after its total: the legal sentence, the signature, the
// observations, the address line and the cut line.
void colaSuperior(rt::Printer& p, const Impresion& d)
{
    fuente(p, 8);
    p.Tab(12).Print(QStringLiteral("ESTE DOCUMENTO ES UNA ORDEN DE COMPRA DIRECTA, DE USO EXCLUSIVO DE LA EMPRESA "
                                   "MARVO S.A., CON RUC: ") +
                    rucEmpresa() + QLatin1Char('.'));
    p.Print();
    p.Tab(78).Print(QStringLiteral("Firma Automatica:"));
    p.setFontName(QStringLiteral("barcod39"));
    p.setFontSize(16);
    p.Tab(42).Print(QStringLiteral("ORDEN DE COMPRA ") + d.numero);
    fuente(p, 8);
    p.Tab(75).Print(QStringLiteral("Departamento de compras"));
    responsable(p, 70, d);
    p.Print();
    // A long item table pushes the observations down instead of printing over it; on a
    // page the table continued onto they follow it.
    if (p.Page() == 1) p.setCurrentY(std::max(p.CurrentY(), 7300));
    QString obs = d.obs;
    obs.replace(QLatin1Char('\n'), QLatin1Char(' '));
    p.Tab(12).Print(QStringLiteral("OBS: ") + obs);
    p.Print();
    pie(p, d, 8);
    fuente(p, 10);
    p.Tab(10).Print(lineaCorte());
}

void firmaInferior(rt::Printer& p, const Impresion& d)
{
    responsable(p, 60, d);
    p.Print();
    pie(p, d, 6);
}

// The receiving copy after its total: the blanks, the person in charge and the address line,
// which stand at 15000 twips or lower, and never below the printable height.
void colaInferior(rt::Printer& p, const Impresion& d)
{
    p.setFontBold(false);
    p.Print();
    fuente(p, 10);
    p.Tab(10).PrintNoNewline(QStringLiteral("FECHA RECEBIDO: ____  / ____  /  ____ "));
    fuente(p, 6);
    p.Print();
    p.Print();
    fuente(p, 10);
    p.Tab(10).PrintNoNewline(QStringLiteral("Nº DE FACTURA:  ____________________________ "));
    p.Tab(65).PrintNoNewline(QStringLiteral("FIRMA: _ _ _ _ _ _ _ _ _ _"));
    fuente(p, 6);
    p.Print();
    p.Print();
    fuente(p, 10);
    p.Tab(10).Print(QStringLiteral("VALOR G$ DE COMPRA: ________________________ "));
    const int alto = p.measure([&] { firmaInferior(p, d); }) - p.CurrentY();
    p.setCurrentY(std::max(p.CurrentY(), std::min(15000, p.ScaleHeight() - alto)));
    firmaInferior(p, d);
}

}  // namespace

void componer(rt::Printer& p, const Impresion& d)
{
    p.Print();
    fuente(p, 6);

    // ---- the order
    const Cola superior = [&] { colaSuperior(p, d); };
    cabecera(p, d, 0, true, &superior);
    colaSuperior(p, d);

    // ---- the receiving copy, below the cut line; on a page of its own when it would not
    // fit there whole
    fuente(p, 6);
    auto copia = [&](const Cola* cola) {
        const int y0 = p.CurrentY();
        cabecera(p, d, y0, false, cola);
        colaInferior(p, d);
    };
    if (p.measure([&] { copia(nullptr); }) > p.ScaleHeight()) {
        p.NewPage();
        fuente(p, 6);
    }
    const Cola inferior = [&] { colaInferior(p, d); };
    copia(&inferior);
}

bool imprimir(QWidget* parent, const Impresion& d, QString* error)
{
    QString why;
    const bool ok = cash::PrintedPage::document(parent, [&d](rt::Printer& p) { componer(p, d); }, &why);
    // A cancelled dialog prints nothing and says nothing.
    if (error) *error = ok || why == QLatin1String("cancelled") ? QString() : why;
    return ok;
}

void estadosEnLista(rt::FlexGrid* grid, int col, QStringView pendiente, QStringView finalizado)
{
    for (int r = 1; r < grid->Rows(); ++r) {
        if (grid->TextMatrix(r, 0).isEmpty()) continue;
        const QString e = grid->TextMatrix(r, col);
        if (e == pendiente) grid->setTextMatrix(r, col, QStringLiteral("PENDIENTE"));
        else if (e == finalizado) grid->setTextMatrix(r, col, QStringLiteral("FINALIZADO"));
        if (grid->TextMatrix(r, col) == QLatin1String("PENDIENTE"))
            for (int c = 0; c < grid->Cols(); ++c) grid->setCellColors(r, c, 0xFF, 0);
    }
}

}  // namespace orden_compra
