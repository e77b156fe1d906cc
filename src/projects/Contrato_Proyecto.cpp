/*
 * Lays out and draws a project's contract, a data sheet plus three clause pages, on a printer that
 * keeps its own font and position between calls. The pictures are prepared first in memory. Then
 * leer fills the customer, the version rows and the observations flag, and must succeed before
 * imprimir draws a front page, because the drawing code looks these up without reporting gaps. The
 * front page flows downward through one running height, y, and starts a further sheet with the
 * same header when a block would not fit. The clause pages have fixed positions and use none of
 * what leer fills.
 */
#include "projects/Contrato_Proyecto.h"

#include "lookup/Lookup.h"
#include "print/PrintedPage.h"
#include "runtime/Db.h"
#include "runtime/Printer.h"
#include "runtime/Settings.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QSqlRecord>

using namespace rt;

namespace proyectos {

namespace {

const QString kArial = QStringLiteral("ARIAL");

// Pictures are drawn at 1 pixel per 10 twips.
constexpr int kTwipsPorPixel = 10;

// The front page's rectangle of every page template, and where the page's own content ends.
constexpr int kPlantillaX = 1000, kPlantillaY = 1000, kPlantillaAncho = 10000, kPlantillaAlto = 14559;
// Top of the signature lines in page twips. The front page goes to a new sheet when its payments
// end below 14400, which is 100 twips above this.
constexpr int kFirmas = 14500;

// Detail slots: print column and width in characters.
struct Ranura {
    // Also the right limit of the slot before it: the text at column 31 is cut before it reaches
    // column 68.
    int columna;
    // A longer text gets a second line of the same width, and what exceeds twice this width is not
    // printed.
    int ancho;
};
// The order is that of the textos array in portadaImprimir: cuerpo, puerta, tirador, complemento,
// accesorios. The loops there run to a literal 5, so a new slot needs changes in both places.
constexpr Ranura kRanuras[] = {{31, 24}, {68, 20}, {102, 20}, {136, 24}, {174, 24}};

// Sizes come in twips and are divided as whole numbers: a strip of 9999 by 262 becomes 999 by 26
// pixels. The floor of 1 keeps the image from being null, since a painter cannot start on a null
// image.
QImage lienzo(int anchoTwips, int altoTwips, QColor fondo = Qt::white)
{
    QImage img(std::max(1, anchoTwips / kTwipsPorPixel), std::max(1, altoTwips / kTwipsPorPixel), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill has to come before the drawing.
    img.fill(fondo);
    return img;
}

// A point is 20 twips, hence the factor of 2: 4.5 points give 9 pixels. Qt wants a pixel size
// above zero, so tiny values are raised to 1.
QFont fuente(double puntos, bool negrita = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Points on a picture of 10 twips per pixel: 1 pt = 2 px.
    f.setPixelSize(std::max(1, qRound(puntos * 2)));
    f.setBold(negrita);
    return f;
}

// A strip: a tinted band with a thin border, and captions at given twips from its left.
// A strip: a tinted band with a thin border, and captions at given twips from its left
// (in its upper half when `arriba`, where the rows printed over it leave room).
QImage franja(int ancho, int alto, QColor color, const QList<std::pair<int, QString>>& rotulos = {},
              double puntos = 5, bool arriba = false)
{
    QImage img = lienzo(ancho, alto, color);
    QPainter p(&img);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    // A one-pixel outline drawn by drawRect reaches one pixel past the given width and height;
    // without the subtraction the right and bottom edges would fall outside the image.
    p.drawRect(0, 0, img.width() - 1, img.height() - 1);
    p.setFont(fuente(puntos, true));
    p.setPen(QColor(40, 40, 40));
    // With arriba the captions are centred in the top half only: the observations strip, 422 twips
    // high, is 42 pixels, so they sit in the first 21.
    const int alto_ = arriba ? img.height() / 2 : img.height();
    for (const auto& [x, texto] : rotulos)
        p.drawText(QRect(x / kTwipsPorPixel, 0, img.width(), alto_), Qt::AlignLeft | Qt::AlignVCenter, texto);
    return img;
}

// Draws a word as large as it fits, with an optional rounded frame. It serves for the company logo
// and for the brand logos.
QImage logo(const QString& texto, int ancho, int alto, QColor color, bool marco)
{
    QImage img = lienzo(ancho, alto);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the three-pixel frame pen, half of which falls outside the
    // rectangle.
    const QRect r(2, 2, img.width() - 5, img.height() - 5);
    if (marco) {
        p.setPen(QPen(color, 3));
        p.drawRoundedRect(r, 12, 12);
    }
    QFont f = fuente(1, true);
    // Starts at a third of the height when framed, otherwise half, and drops a pixel at a time
    // until the word takes at most nine tenths of the width. A logo of 2200 by 1200 twips starts
    // at 40 pixels and must fit in 193. At 6 pixels the search stops, and the word is drawn even
    // if it is still too wide.
    int px = img.height() / (marco ? 3 : 2);
    f.setPixelSize(px);
    while (px > 6 && QFontMetrics(f).horizontalAdvance(texto) > r.width() * 9 / 10) f.setPixelSize(--px);
    p.setFont(f);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, texto);
    return img;
}

// A page template: the frame of the page and captions at page twips (x, y).
QImage plantilla(const QList<std::tuple<int, int, QString>>& rotulos, const QString& pie)
{
    QImage img = lienzo(kPlantillaAncho, kPlantillaAlto);
    QPainter p(&img);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawRect(1, 1, img.width() - 3, img.height() - 3);
    // The header block's lower edge.
    p.setPen(QPen(QColor(120, 120, 120), 1));
    // The line lies at page height 2900, which is pixel 190 of the picture, because the picture
    // itself starts at page height 1000.
    const int yCabecera = (2900 - kPlantillaY) / kTwipsPorPixel;
    p.drawLine(10, yCabecera, img.width() - 10, yCabecera);
    p.setFont(fuente(4.5, true));
    p.setPen(QColor(70, 70, 70));
    // The given point is the left end of the text's baseline, not its top corner, so the letters
    // stand above y. A caption at 1100, 3120 lands on pixel 10, 212.
    for (const auto& [x, y, texto] : rotulos)
        p.drawText(QPoint((x - kPlantillaX) / kTwipsPorPixel, (y - kPlantillaY) / kTwipsPorPixel), texto);
    if (!pie.isEmpty()) {
        p.setFont(fuente(4));
        // The footer is centred in a band of 20 pixels that ends 4 pixels above the bottom of the
        // picture.
        p.drawText(QRect(0, img.height() - 24, img.width(), 20), Qt::AlignCenter, pie);
    }
    return img;
}

// Cuts silently by character count and returns shorter texts whole. Unlike celda, it knows nothing
// about the printed width, which is why the two are often combined.
QString corte(const QString& t, int n)
{
    return t.left(n);
}

// A text at tab column `columna` of a line of the form whose next item stands at column
// `siguiente` (0: none, the printable width): cut, visibly, where it would reach that item,
// so that the line stays in its strip of the template.
void celda(Printer& p, int columna, const QString& texto, int siguiente)
{
    p.Tab(columna);
    p.PrintNoNewline(cash::PrintedPage::fitBefore(p, texto, siguiente));
}

// The comparison is exact, including case and spaces, so "Marvo" is not "MARVO" and would get
// neither a brand logo nor a warranty text.
bool esNombre(const QString& tipo, const char* palabra)
{
    return tipo == QLatin1String(palabra);
}

}  // namespace

// ---------------------------------------------------------------- texts

namespace contrato {

// For "ABCDEF", 3 to 5 gives "CDE". A start before 1 or past the end gives an empty text, and an
// end past the last character is clipped. Keep hasta at or above desde, since mid reads a length
// of -1 as the whole rest.
QString caracteres(const QString& text, int desde, int hasta)
{
    if (desde < 1 || text.size() < desde) return QString();
    return text.mid(desde - 1, hasta - desde + 1);
}

// The column is chosen from the length of the full name, before cutting, and longer names start
// further left: 109, 105 or 100. A name of 35 characters starts at column 100 and shows its first
// 30.
std::pair<int, QString> firmaPortada(const QString& codigo, const QString& nombre)
{
    const int n = int(nombre.size());
    if (n <= 10) return {109, codigo + QStringLiteral(" - ") + corte(nombre, 10)};
    if (n <= 20) return {105, codigo + QStringLiteral(" - ") + corte(nombre, 15)};
    return {100, codigo + QStringLiteral(" - ") + corte(nombre, 30)};
}

// Same idea as firmaPortada with finer steps for the clause page: a name of 22 characters starts
// at column 151 and prints whole, one of 40 starts at 149 and loses its last 10. The code's length
// plays no part in the choice.
std::pair<int, QString> firmaClausulas(const QString& codigo, const QString& nombre)
{
    const int n = int(nombre.size());
    if (n <= 10) return {159, codigo + QStringLiteral(" - ") + nombre};
    if (n <= 15) return {157, codigo + QStringLiteral(" - ") + nombre};
    if (n <= 20) return {154, codigo + QStringLiteral(" - ") + corte(nombre, 20)};
    if (n <= 25) return {151, codigo + QStringLiteral(" - ") + corte(nombre, 25)};
    return {149, codigo + QStringLiteral(" - ") + corte(nombre, 30)};
}

}  // namespace contrato

// ---------------------------------------------------------------- settings and pictures

ContratoEmpresa ContratoEmpresa::deSettings()
{
    ContratoEmpresa e;
    e.ruc = Settings::text(QStringLiteral("program/Ruc_Empresa"));
    e.calle = Settings::text(QStringLiteral("program/Direccion_Empresa"));
    e.barrio = Settings::text(QStringLiteral("program/Ciudad_Empresa"));
    e.telefono = Settings::text(QStringLiteral("program/Telefono_Empresa"));
    return e;
}

// Each picture is built at the size at which the pages paint it, apart from the company logo when
// it doubles as a brand logo and the row strips when they are painted taller. A size changed here
// has to be changed in the matching PaintPicture call too.
ContratoImagenes ContratoImagenes::propias()
{
    ContratoImagenes i;
    i.image1 = logo(QStringLiteral("MARVO S.A."), 2200, 1200, QColor(20, 50, 110), true);
    i.image5 = logo(QStringLiteral("DORVEL"), 2000, 708, QColor(120, 60, 20), false);
    i.image8 = logo(QStringLiteral("KORVENSTAL"), 2300, 708, QColor(30, 90, 60), false);

    // The front page's captions sit just above the lines where the data lands.
    i.image3 = plantilla(
        {{1100, 3120, QStringLiteral("PROYECTISTA")},       {5480, 3120, QStringLiteral("SUCURSAL")},
         {8840, 3120, QStringLiteral("FECHA DEL CONTRATO")}, {1100, 3620, QStringLiteral("CLIENTE")},
         {8840, 3620, QStringLiteral("CONTRATO")},          {1100, 4110, QStringLiteral("RUC")},
         {4180, 4110, QStringLiteral("C.I.")},              {8840, 4110, QStringLiteral("FECHA DE NACIMIENTO")},
         {1100, 4620, QStringLiteral("DIRECCION")},         {1100, 5110, QStringLiteral("BARRIO")},
         {4180, 5110, QStringLiteral("CIUDAD")},            {7125, 5110, QStringLiteral("DPTO.")},
         {1100, 5440, QStringLiteral("TELEFONO")},          {4180, 5440, QStringLiteral("PROFESION")},
         {7125, 5440, QStringLiteral("E-MAIL")},            {1100, 6020, QStringLiteral("DIRECCION DE ENTREGA")},
         {7125, 6020, QStringLiteral("PLAZO DE ENTREGA")},  {1100, 6520, QStringLiteral("BARRIO")},
         {4180, 6520, QStringLiteral("CIUDAD")},            {7125, 6520, QStringLiteral("DEPARTAMENTO")},
         {1100, 7150, QStringLiteral("Nº   CANT.   AMBIENTE")}, {4860, 7150, QStringLiteral("TIPO")},
         {7060, 7150, QStringLiteral("LINEA")},             {8970, 7150, QStringLiteral("PLAZO")},
         {9520, 7150, QStringLiteral("VALOR")}},
        QStringLiteral("CONTRATO DE COMPRAVENTA DE MUEBLES - HOJA DE DATOS"));

    const QColor fila(240, 244, 250), cabeza(205, 215, 235), caja(250, 246, 232);
    i.image9 = franja(9999, 262, fila);
    i.image10 = franja(3666, 262, caja, {{120, QStringLiteral("TOTAL")}});
    i.image11 = franja(9999, 275, cabeza,
                       {{180, QStringLiteral("Nº")},
                        {540, QStringLiteral("CUERPO")},
                        {2440, QStringLiteral("PUERTA")},
                        {4190, QStringLiteral("TIRADOR")},
                        {5940, QStringLiteral("COMPLEMENTO")},
                        {7890, QStringLiteral("ACCESORIOS")}});
    i.image12 = franja(9999, 275, fila);
    i.image13 = franja(9999, 422, cabeza, {{200, QStringLiteral("OBSERVACIONES")}}, 6, true);
    i.image14 = franja(9999, 275, fila);
    // Taller than the other strips because the total and the payment condition are printed inside
    // it, 320 twips below its top edge.
    i.image15 = franja(9999, 845, caja,
                       {{200, QStringLiteral("FORMA DE PAGO")}, {6300, QStringLiteral("CONDICION")}}, 6, true);
    i.image16 = franja(9999, 275, fila);

    // Plain frames in place of the company's clause pages; the last one names the places
    // of the warranty, the signatures and the tax numbers.
    for (auto [img, n] : {std::pair{&i.image17, 1}, {&i.image18, 2}})
        *img = plantilla({}, QStringLiteral("CLAUSULAS DEL CONTRATO - HOJA %1 DE 3").arg(n));
    i.image19 = plantilla({{2500, 5060, QStringLiteral("PLAZO DE GARANTIA:")},
                           {2200, 14560, QStringLiteral("MARVO S.A.")},
                           {8300, 14340, QStringLiteral("EL CLIENTE")},
                           {2350, 14810, QStringLiteral("RUC:")},
                           {7900, 14810, QStringLiteral("RUC:")}},
                          QStringLiteral("CLAUSULAS DEL CONTRATO - HOJA 3 DE 3"));
    {
        // The inner block ends the painter before the pictures are returned; an image should not
        // be moved or copied while a painter is active on it.
        QPainter p(&i.image19);
        p.setPen(QPen(QColor(60, 60, 60), 1));
        // Page height 14400 becomes pixel 1340. The customer's line is drawn 8 pixels, or 80
        // twips, higher than the company's.
        const int y = (14400 - kPlantillaY) / kTwipsPorPixel;
        p.drawLine((1500 - kPlantillaX) / kTwipsPorPixel, y, (4300 - kPlantillaX) / kTwipsPorPixel, y);
        p.drawLine((7900 - kPlantillaX) / kTwipsPorPixel, y - 8, (10700 - kPlantillaX) / kTwipsPorPixel, y - 8);
    }
    return i;
}

// Call it after propias: it only replaces pictures and supplies none of its own when a setting is
// blank or a file cannot be loaded.
void ContratoImagenes::clausulasDeSettings()
{
    for (auto [img, n] : {std::pair{&image17, 1}, {&image18, 2}, {&image19, 3}}) {
        const QString path = Settings::text(QStringLiteral("program/Contrato_Clausula_%1").arg(n));
        if (path.isEmpty()) continue;
        QImage leida(path);
        // QImage reports a failed load through a null image, not an error, so this test keeps the
        // frame already in place.
        if (!leida.isNull()) *img = leida;
    }
}

// ---------------------------------------------------------------- the data

QString Contrato::linea() const
{
    for (const ContratoAmbiente& a : filas)
        if (a.habilitado) return a.tipo;
    return QString();
}

// Can differ from linea: with a disabled DORVEL in row 1 and an enabled MARVO in row 2, this gives
// DORVEL and linea gives MARVO. The empty check is needed because front on an empty vector is
// undefined.
QString Contrato::tipoFila1() const
{
    return filas.empty() ? QString() : filas.front().tipo;
}

std::optional<QString> Contrato::leer(QSqlDatabase conn)
{
    if (!portada) return std::nullopt;
    // A code that cannot be parsed gives the same message as a customer that is not found, without
    // running a query.
    const auto codigo = lookup::codeOf(codCliente);
    if (!codigo) return QStringLiteral("EL CLIENTE NO EXISTE");
    QSqlQuery c = db::exec(conn, QStringLiteral("SELECT * FROM Clientes WHERE Cod_Cliente = ?"), {*codigo});
    if (!c.next()) return QStringLiteral("EL CLIENTE NO EXISTE");
    const QSqlRecord r = c.record();
    // Reads a field by its position in the SELECT * result and turns NULL into an empty text. The
    // numbers below therefore depend on the column order of the Clientes table.
    auto t = [&r](int i) { return r.value(i).isNull() ? QString() : r.value(i).toString(); };
    cliente.ci = t(1);
    cliente.ruc = t(2);
    cliente.telefono = t(6);
    cliente.direccion = t(7);
    cliente.barrio = t(8);
    cliente.ciudad = t(9);
    cliente.rucId = t(11);
    // A NULL becomes an invalid date here, which the front page prints as blank.
    cliente.nacimiento = r.value(30).toDate();
    cliente.departamento = t(31);
    cliente.profesion = t(32);

    // The version of every grid row (the observations are read for all of them).
    versiones.clear();
    for (const ContratoAmbiente& a : filas) {
        bool ok = false;
        const qlonglong cod = a.codOrd.toLongLong(&ok);
        // A row without a numeric code is passed over for now; it stops the run further down only
        // if it is enabled.
        if (!ok) continue;
        QSqlQuery v = db::exec(conn, QStringLiteral("SELECT * FROM proyectos_itens WHERE Cod_Ord = ?"), {cod});
        if (!v.next()) continue;
        const QSqlRecord vr = v.record();
        auto vt = [&vr](int i) { return vr.value(i).isNull() ? QString() : vr.value(i).toString(); };
        // The braces fill ContratoVersion in its declared order, where complemento comes before
        // tirador. Reordering that struct would silently swap the texts.
        versiones.insert(a.codOrd, {vt(6), vt(7), vt(8), vt(9), vt(10), vt(11)});
    }
    for (const ContratoAmbiente& a : filas)
        if (a.habilitado && !versiones.contains(a.codOrd)) return QStringLiteral("NO SE ENCONTRO EL PROYECTO");

    // Asked once for the whole project, and it only decides whether the observations section is
    // drawn. The loop in portadaImprimir still tests every row. A project number that cannot be
    // parsed is looked up as -1.
    hayObservaciones = db::exists(conn,
                                  QStringLiteral("SELECT 1 FROM proyectos_itens WHERE Cod_Proyecto = ? "
                                                 "AND Habilitado = '0' AND Obs <> '' LIMIT 1"),
                                  {lookup::codeOf(proyecto).value_or(-1)});
    return std::nullopt;
}

// ---------------------------------------------------------------- pages

void Contrato::imprimir(Printer& p, const ContratoImagenes& img) const
{
    if (portada) portadaImprimir(p, img);
    // The last argument is true when no front page was drawn. The clauses then start on the page
    // already open, and otherwise ask for a new one.
    if (clausulas) clausulasImprimir(p, img, !portada);
}

// Draws the template, logos and company lines at the top of a sheet. It leaves the printer at size
// 8, not bold, in Arial, so a caller that was using another size has to set it again.
void Contrato::encabezado(Printer& p, const QImage& plantilla, const QString& plantillaNombre, const QString& tipo,
                          const ContratoImagenes& img) const
{
    // The template goes first because the pictures made here are opaque and it would cover
    // whatever had been painted before it.
    p.PaintPicture(plantilla, kPlantillaX, kPlantillaY, kPlantillaAncho, kPlantillaAlto, plantillaNombre);
    p.PaintPicture(img.image1, 1200, 1400, 2200, 1200, QStringLiteral("Image1"));
    if (esNombre(tipo, "DORVEL"))
        p.PaintPicture(img.image5, 8750, 1500, 2000, 708, QStringLiteral("Image5"));
    else if (esNombre(tipo, "KORVENSTAL"))
        p.PaintPicture(img.image8, 8600, 1500, 2300, 708, QStringLiteral("Image8"));
    else if (esNombre(tipo, "MARVO"))
        p.PaintPicture(img.image1, 8800, 1250, 1800, 900, QStringLiteral("Image1"));

    p.setFontBold(false);
    p.setFontSize(8);
    p.setFontName(kArial);
    p.setCurrentY(1300);
    // Each company line ends at its own size; a blank line of 6 points follows it.
    auto linea = [&p](int columna, const QString& texto, bool blanco) {
        // Set again for each line, because the blank line after the previous one left the size at
        // 6.
        p.setFontSize(8);
        p.Tab(columna).PrintNoNewline(texto);
        p.Print();
        if (blanco) {
            p.setFontSize(6);
            p.Print();
        }
    };
    linea(73, QStringLiteral("MARVO S.A."), true);
    linea(70, QStringLiteral("RUC: ") + empresa.ruc, true);
    linea(56, empresa.calle, true);
    linea(59, empresa.barrio, true);
    linea(58, empresa.telefono, false);
    p.setFontBold(true);
    p.setFontSize(8);
    // Customer code and project number are joined without a separator: "12" and "00345" print as
    // "1200345".
    p.Tab(125).PrintNoNewline(codCliente + proyecto);
    p.setFontBold(false);
}

void Contrato::portadaImprimir(Printer& p, const ContratoImagenes& img) const
{
    // Chosen once from the first enabled row, so continuation sheets carry the same brand logo
    // even when rows of other kinds follow.
    const QString tipo = linea();
    // Compared directly with y below, so both have to be in twips.
    const int fondo = p.ScaleHeight();
    auto nuevaHoja = [&] {
        // Starts the sheet but does not touch y; each caller sets its own height afterwards.
        p.NewPage();
        encabezado(p, img.image3, QStringLiteral("Image3"), tipo, img);
    };
    encabezado(p, img.image3, QStringLiteral("Image3"), tipo, img);

    // Customer and delivery.
    const QString nacimiento =
        !cliente.nacimiento.isValid() || cliente.nacimiento == QDate(2000, 1, 1) ? QString()
                                                                                  : cliente.nacimiento.toString(QStringLiteral("dd/MM/yyyy"));
    // When the two numbers are the same, only the RUC is printed and the C.I. space stays blank.
    const QString ci = cliente.ruc == cliente.ci ? QString() : cliente.ci;
    p.setFontSize(8);
    // Each value is cut to its characters and, visibly, before the next item of its line.
    p.setCurrentY(3025);
    celda(p, 17, corte(proyectista, 30), 81);
    p.Tab(81).PrintNoNewline(QStringLiteral("QUELMA"));
    celda(p, 130, fechaContrato, 0);
    p.setCurrentY(3525);
    celda(p, 17, codCliente + QStringLiteral(" - ") + corte(contacto, 30), 130);
    celda(p, 130, tipoContrato, 0);
    p.setCurrentY(4015);
    // The limit of 30 covers the joined text, so a long RUC takes room from the part after the
    // dash.
    celda(p, 17, corte(cliente.ruc + QStringLiteral(" - ") + cliente.rucId, 30), 62);
    celda(p, 62, ci, 130);
    // This stays blank for an invalid date and also for 1 January 2000, which is treated as not
    // given.
    celda(p, 130, nacimiento, 0);
    p.setCurrentY(4525);
    celda(p, 17, corte(cliente.direccion, 70), 0);
    p.Print();
    p.setCurrentY(5140);
    celda(p, 17, corte(cliente.barrio, 20), 62);
    celda(p, 62, corte(cliente.ciudad, 20), 105);
    celda(p, 105, cliente.departamento, 0);
    p.setCurrentY(5470);
    celda(p, 17, corte(cliente.telefono, 10), 62);
    celda(p, 62, corte(cliente.profesion, 20), 105);
    celda(p, 105, email, 0);
    p.setCurrentY(5925);
    celda(p, 17, corte(direccionEntrega, 60), 105);
    p.Tab(105).PrintNoNewline(QStringLiteral("EN DIAS UTILES CONFORME AMBIENTES"));
    p.setCurrentY(6425);
    celda(p, 17, barrioEntrega, 62);
    celda(p, 62, ciudadEntrega, 105);
    celda(p, 105, departamentoEntrega, 0);

    // The enabled ambientes, numbered by their grid row. A row that would pass the
    // printable bottom goes on a new sheet under its header.
    p.setCurrentY(7100);
    // The text height t stays 135 twips above the strip height y. The first row uses 7100 and
    // 7235, the second 7350 and 7485.
    int t = 7100;
    int y = 7235;
    for (const ContratoAmbiente& a : filas) {
        if (!a.habilitado) continue;
        if (y + 262 > fondo) {
            nuevaHoja();
            y = 2000;
            t = y - 135;
            p.setFontSize(8);
            p.setCurrentY(t);
        }
        // The strip is painted before its texts, which would otherwise disappear under it.
        p.PaintPicture(img.image9, 1003, y, 9999, 262, QStringLiteral("Image9"));
        p.Tab(17).PrintNoNewline(QString::number(a.fila));
        // Keeps one- and two-digit quantities aligned on the right: "5" starts at column 24, "12"
        // at 23.
        celda(p, a.cantidad.size() > 1 ? 23 : 24, a.cantidad, 30);
        celda(p, 30, a.orden + QLatin1Char('-') + a.ambiente, 72);
        celda(p, 72, a.tipo, 104);
        celda(p, 104, a.linea, 132);
        celda(p, 132, a.plazo, 140);
        celda(p, 140, a.valor, 0);
        t += 250;
        p.setCurrentY(t);
        // Rows advance 250 twips although a strip is 262 high, so neighbouring strips overlap
        // slightly and leave no gap.
        y += 250;
    }
    p.PaintPicture(img.image10, 7340, y, 3666, 262, QStringLiteral("Image10"));
    p.setFontBold(true);
    p.Tab(total.size() > 10 ? 124 : 127).PrintNoNewline(moneda + QStringLiteral("  ") + total);
    p.setFontBold(false);
    y += 300;
    p.PaintPicture(img.image11, 1003, y, 9999, 275, QStringLiteral("Image11"));
    if (y > 12000) {
        nuevaHoja();
        y = 2000;
    }

    // Details of the enabled ambientes; the same rule breaks the sheet whenever a strip,
    // the observations, the payment lines or the signatures would pass its bottom.
    auto cabe = [&](int alto) {
        // A block that ends exactly at the bottom still fits. It has to run before the block's
        // picture is painted, since it may change both the sheet and y.
        if (y + alto <= fondo) return;
        nuevaHoja();
        y = 2000;
    };
    p.setFontSize(6);
    y += 250;
    for (const ContratoAmbiente& a : filas) {
        if (!a.habilitado) continue;
        // In this const method the lookup returns a copy and inserts nothing; a missing key would
        // give blank texts. leer has already refused enabled rows without a version.
        const ContratoVersion& v = versiones[a.codOrd];
        const QString textos[] = {v.cuerpo, v.puerta, v.tirador, v.complemento, v.accesorios};
        bool alta = false;
        // One text longer than its slot makes the whole row two lines high: 25 characters in
        // cuerpo, which holds 24, are enough.
        for (int s = 0; s < 5; ++s) alta = alta || textos[s].size() > kRanuras[s].ancho;
        cabe(alta ? 375 : 275);
        // Needed on each row, because a new sheet's header leaves the size at 8.
        p.setFontSize(6);
        p.PaintPicture(img.image12, 1003, y, 9999, alta ? 375 : 275, QStringLiteral("Image12"));
        p.setCurrentY(y - 80);
        p.Print();
        p.Tab(24).PrintNoNewline(QString::number(a.fila));
        for (int s = 0; s < 5; ++s)
            celda(p, kRanuras[s].columna, alta ? corte(textos[s], kRanuras[s].ancho) : textos[s],
                  s < 4 ? kRanuras[s + 1].columna : 0);
        // The second line takes the next ancho characters, 25 to 48 for a slot of 24. Slots whose
        // text was short get an empty text from caracteres.
        if (alta) {
            for (int s = 0; s < 5; ++s)
                celda(p, kRanuras[s].columna, contrato::caracteres(textos[s], kRanuras[s].ancho + 1, 2 * kRanuras[s].ancho),
                      s < 4 ? kRanuras[s + 1].columna : 0);
            y += 345;
        } else {
            y += 250;
        }
    }

    // Observations of the enabled ambientes.
    if (hayObservaciones) {
        y += 80;
        // Asks for room for the heading and one row together, so the heading is not left alone at
        // the bottom of a sheet.
        cabe(422 + 275);
        p.PaintPicture(img.image13, 1003, y, 9999, 422, QStringLiteral("Image13"));
        p.Print();
        y += 420;
        bool primera = true;
        for (const ContratoAmbiente& a : filas) {
            const auto v = versiones.constFind(a.codOrd);
            // The end test has to come first, as the other tests read through the iterator.
            if (v == versiones.constEnd() || v->obs.isEmpty() || !a.habilitado) continue;
            const QString& obs = v->obs;
            if (obs.size() > 100) {
                cabe(375);
                p.PaintPicture(img.image14, 1003, y, 9999, 375, QStringLiteral("Image14"));
                p.setCurrentY(primera ? y + 50 : y - 120);
                primera = false;
                p.setFontSize(6);
                p.Tab(24).PrintNoNewline(a.orden);
                celda(p, 31, corte(obs, 100), 0);
                // Characters 101 to 300 go on the second line; anything after that is left out.
                celda(p, 31, contrato::caracteres(obs, 101, 300), 0);
                y += 345;
            } else {
                cabe(275);
                p.PaintPicture(img.image14, 1003, y, 9999, 275, QStringLiteral("Image14"));
                p.setFontSize(8);
                p.setCurrentY(y - 120);
                p.Tab(17).PrintNoNewline(a.orden);
                celda(p, 24, obs, 0);
                y += 250;
            }
        }
    }

    // Payment terms and the plan's payments, two per line.
    y += 100;
    // As with the observations, the box is kept together with at least one payment line.
    cabe(845 + 275);
    p.PaintPicture(img.image15, 1003, y, 9999, 845, QStringLiteral("Image15"));
    p.Print();
    p.setCurrentY(y + 320);
    p.setFontBold(true);
    p.setFontSize(8);
    p.Tab(39).PrintNoNewline(moneda + QStringLiteral("  ") + total);
    // "0" prints CONTADO and "2" prints "1 + 2". The plus binds tighter than the conditional, so
    // cuotas is added only to the second choice.
    p.Tab(106).PrintNoNewline(cuotas == QStringLiteral("0") ? QStringLiteral("CONTADO") : QStringLiteral("1 + ") + cuotas);
    p.setFontBold(false);
    y += 830;
    bool primera = true;
    const int n = int(pagos.size());
    // Each pass draws one strip and moves c on by two, once after each half. Five payments take
    // three strips, the last with its right half empty.
    for (int c = 0; c < n;) {
        if (y + 275 > fondo) {
            nuevaHoja();
            y = 2000;
            primera = true;
        }
        p.PaintPicture(img.image16, 1003, y, 9999, 275, QStringLiteral("Image16"));
        p.Print();
        p.setCurrentY(primera ? y - 130 : y - 120);
        primera = false;
        p.setFontSize(8);
        // Remembered so that the right-hand payment can be placed from the same starting height,
        // whatever the left-hand one did to the position.
        const int s = p.CurrentY();
        p.Print();
        p.Tab(20).PrintNoNewline(QString::number(c + 1));
        p.Tab(36).PrintNoNewline(pagos[size_t(c)].vencimiento);
        p.Tab(63).PrintNoNewline(pagos[size_t(c)].monto);
        ++c;
        if (c < n) {
            p.setCurrentY(s + 180);
            p.Tab(90).PrintNoNewline(QString::number(c + 1));
            p.Tab(106).PrintNoNewline(pagos[size_t(c)].vencimiento);
            p.Tab(133).PrintNoNewline(pagos[size_t(c)].monto);
        }
        y += 250;
        ++c;
    }

    // Signatures: on this sheet when the payments end above them, else on a new one.
    if (y > kFirmas - 100) nuevaHoja();
    // Set for the case where the signatures stay on this sheet and the printer still has the size
    // of the last section drawn.
    p.setFontSize(8);
    p.setCurrentY(kFirmas);
    const QString raya(45, QLatin1Char('_'));
    p.Tab(23).PrintNoNewline(raya);
    p.Tab(92).PrintNoNewline(raya);
    p.Print();
    p.Print();
    p.Tab(40).PrintNoNewline(QStringLiteral("MARVO S.A."));
    const auto [columna, texto] = contrato::firmaPortada(codCliente, nombre);
    celda(p, columna, texto, 0);
}

// Draws the three pages in fixed order. With primera set, the first one uses the page already
// open, so no blank sheet comes before it.
void Contrato::clausulasImprimir(Printer& p, const ContratoImagenes& img, bool primera) const
{
    // The header logo follows grid row 1 even when that row is disabled, while the warranty below
    // follows the first enabled row.
    const QString tipo = tipoFila1();
    if (!primera) p.NewPage();
    encabezado(p, img.image17, QStringLiteral("Image17"), tipo, img);
    p.NewPage();
    encabezado(p, img.image18, QStringLiteral("Image18"), tipo, img);
    p.NewPage();
    encabezado(p, img.image19, QStringLiteral("Image19"), tipo, img);

    p.setFontName(kArial);
    p.setFontBold(false);
    p.setFontSize(6);
    p.setCurrentY(4850);
    // DORVEL prints five years, KORVENSTAL and MARVO one. With another kind, or no enabled row,
    // the space after the caption stays blank.
    const QString garantia = linea();
    if (esNombre(garantia, "DORVEL"))
        p.Tab(76).PrintNoNewline(QStringLiteral(" CINCO (5) AÑOS"));
    else if (esNombre(garantia, "KORVENSTAL") || esNombre(garantia, "MARVO"))
        p.Tab(78).PrintNoNewline(QStringLiteral(" UN (1) AÑO"));
    p.setCurrentY(14300);
    const auto [columna, texto] = contrato::firmaClausulas(codCliente, nombre);
    p.Tab(columna).PrintNoNewline(texto);
    p.Print();
    p.Print();
    // The condition covers both numbers: without a customer RUC the company's is not printed
    // either.
    if (!rucCliente.isEmpty()) {
        p.Tab(54).PrintNoNewline(empresa.ruc);
        p.Tab(162).PrintNoNewline(rucCliente);
    }
}

}  // namespace proyectos
