// The travel-allowance screen: the printed allowance order, one page with two copies of
// the form separated by a cutting line.
#include "allowances/Control_Viaticos.h"

#include "print/PrintedPage.h"
#include "runtime/MsgBox.h"
#include "runtime/Printer.h"
#include "runtime/Settings.h"
#include "session/Login.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSettings>

#include <algorithm>

using namespace rt;

namespace {

// Draws the text centred, bold and dark blue on white. puntos is the font size in pixels of this
// image, not in points of the printed page.
QImage textoImagen(const QString& texto, QSize size, int puntos)
{
    QImage img(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the white fill has to come before any drawing.
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f(QStringLiteral("Carlito"));
    f.setPixelSize(puntos);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x1F, 0x3A, 0x68));
    p.drawText(img.rect(), Qt::AlignCenter, texto);
    return img;
}

// Black lines in rows 0 and 3 of the four, with two white rows between them. The lines run to x =
// 934 because drawLine includes its end point and the image is 935 pixels wide.
QImage reglaDoble()
{
    QImage img(935, 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    p.drawLine(0, 0, 934, 0);
    p.drawLine(0, 3, 934, 3);
    return img;
}

// `n` underscores separated by two blanks, by one blank after the ones listed.
QString subrayado(int n, std::initializer_list<int> unBlanco)
{
    // Positions in unBlanco count from 1. With n = 4 and {2}, two blanks follow the first
    // underscore, one the second, two the third and none the last. The length is n + 2(n - 1),
    // less one for each listed position below n.
    QString s;
    for (int i = 1; i <= n; ++i) {
        s += QLatin1Char('_');
        if (i == n) break;
        bool uno = false;
        for (int k : unBlanco) uno = uno || k == i;
        s += uno ? QStringLiteral(" ") : QStringLiteral("  ");
    }
    return s;
}

// The fill-in line of the expense table (245 characters).
QString lineaGasto()
{
    // The parts add up as 19 for the date, 11 blanks, 57 + 112 - 2 = 167 for the description, 7
    // blanks, 14 + 26 = 40 for the value and one closing blank. Changing one part shifts the
    // columns after it.
    return QStringLiteral("_  _  / _  _ / _  _") + QString(11, QLatin1Char(' ')) + subrayado(57, {14, 48}) +
           QString(7, QLatin1Char(' ')) + subrayado(14, {}) + QLatin1Char(' ');
}

// The cutting line between the two copies (144 characters).
QString lineaCorte()
{
    // 49 underscores, 96 blanks between them, less one after underscore 30: 144.
    return subrayado(49, {30});
}

QString regla()
{
    return QString(157, QLatin1Char('_'));
}

// The company's address line: a setting of the system.
QString direccionEmpresa()
{
    // A missing setting gives an empty text, and both copies are then printed without an address.
    QSettings s(Settings::file(), QSettings::IniFormat);
    return s.value(QStringLiteral("program/Direccion_Empresa")).toString().trimmed();
}

}  // namespace

// Has to run before imprimirOrden, which takes its pixmaps from these hidden boxes. Both logos are
// drawn at five box units to a pixel in each direction (3500 / 700 = 1200 / 240 = 5 and 1450 / 290
// = 230 / 46 = 5), so they keep their proportions.
void Control_Viaticos::crearImagenes()
{
    Image1 = new PictureBox(this, "Image1", 0, 0, 3500, 1200);
    Image1->setPicture(QPixmap::fromImage(textoImagen(QStringLiteral("MARVO S.A."), QSize(700, 240), 96)));
    Image1->setVisible(false);
    Image2 = new PictureBox(this, "Image2", 0, 0, 1450, 230);
    Image2->setPicture(QPixmap::fromImage(textoImagen(QStringLiteral("MARVO"), QSize(290, 46), 36)));
    Image2->setVisible(false);
    Picture2 = new PictureBox(this, "Picture2", 0, 0, 9350, 32);
    Picture2->setPicture(QPixmap::fromImage(reglaDoble()));
    Picture2->setVisible(false);
}

void Control_Viaticos::Command8_Click()
{
    // Once the allowance has moved, its order is not printed again; nobody is asked to
    // choose a printer for nothing.
    if (!MSHFlexGrid2->TextMatrix(1, 0).isEmpty()) {
        MsgBox(QStringLiteral("YA NO PUEDES IMPRIMIR ESTE DOCUMENTO"));
        return;
    }
    QString error;
    // Giving up the print also comes back as a failure, with the text "cancelled"; that one passes
    // without a message.
    if (!cash::PrintedPage::document(this, [this](Printer& p) { imprimirOrden(p); }, &error) &&
        error != QLatin1String("cancelled"))
        MsgBox(Printer::get().failureTold(QStringLiteral("ERROR AL IMPRIMIR: ") + error));
}

// Both copies are printed from the same local values and the same lambdas; they differ in their
// vertical positions and in the closing block. The order of calls is the layout: text runs on from
// the current position, while pictures go to the coordinates given.
void Control_Viaticos::imprimirOrden(Printer& p)
{
    const QString numero = Label6->Caption();
    const QString codigo = Text18->Text().left(33);
    const QString nombre = Text16->Text();
    const QString fecha = Text3->Text().left(33);
    const QString valor = Text8->Text().left(33);
    const QString moneda = Text9->Text();
    const QString version = QString::number(Login::kVersion);
    const QString direccion = direccionEmpresa();
    const QPixmap logo = Image1->pixmap();
    const QPixmap marca = Image2->pixmap();
    const QPixmap rule = Picture2->pixmap();

    const auto responsable = [&] {
        p.setFontSize(10);
        // The name is whole unless it would run off the page; then it shows that it is cut.
        p.Tab(10).PrintNoNewline(QStringLiteral("RESPONSABLE:    ")).PrintNoNewline(cash::PrintedPage::fitBefore(p, codigo));
        // The name is fitted once the code is already on the line, so it gets the room the code
        // has left.
        p.PrintNoNewline(QStringLiteral(" - ")).PrintNoNewline(cash::PrintedPage::fitBefore(p, nombre));
        p.Tab(60).PrintNoNewline(QStringLiteral("FECHA: ")).PrintNoNewline(fecha);
        p.PrintNoNewline(QStringLiteral("         VALOR ") + moneda + QStringLiteral(": ")).PrintNoNewline(valor);
    };
    const auto tabla = [&] {
        // Pass 0 prints the column titles and the rule, passes 1 to 9 one fill-in line each, so
        // the form has room for nine expenses.
        for (int i = 0; i < 10; ++i) {
            if (i == 0) {
                p.setFontSize(8);
                p.Tab(17).PrintNoNewline(QStringLiteral("FECHA"));
                p.Tab(45).PrintNoNewline(QStringLiteral("DESCRIPCION"));
                p.Tab(105).PrintNoNewline(QStringLiteral("VALOR"));
                p.setFontSize(6);
                p.Tab(15).PrintNoNewline(regla());
                p.setFontSize(8);
            } else {
                p.setFontSize(8);
                p.Print().Print();
                p.setFontSize(6);
                p.Tab(18).PrintNoNewline(lineaGasto());
                p.setFontSize(8);
            }
        }
    };
    // Pictures, number and responsible line of one copy.
    const auto cabecera = [&](int logoY, int logoH, int marcaY, int reglaY, int tituloY) {
        // Horizontal positions are fixed and only the heights come from the caller. The logo must
        // end above the rule: 300 + 1200 = 1500 against 1560 in the upper copy, y0 + 1500 against
        // y0 + 1600 in the lower one.
        p.PaintPicture(logo, 1000, logoY, 3500, logoH, QStringLiteral("Image1"));
        p.PaintPicture(marca, 7500, marcaY, 1450, 230, QStringLiteral("Image2"));
        p.PaintPicture(rule, 900, reglaY, 9350, 32, QStringLiteral("Picture2"));
        p.setCurrentY(tituloY);
        p.setFontSize(14);
        p.Tab(47).PrintNoNewline(QStringLiteral("ORDEN DE VIATICO Nº")).Print(numero);
        p.setFontSize(6);
        p.Print().Print();
        responsable();
        p.setFontSize(6);
        p.Print().Print();
        // Leaves size 10 for the "DETALLE DE VIATICO:" line that both copies print next.
        p.setFontSize(10);
    };
    const auto pie = [&] {
        p.setFontSize(6);
        p.setFontItalic(true);
        p.Tab(128).PrintNoNewline(QStringLiteral(" Control de Viaticos - VERS. SIST:   ")).PrintNoNewline(version);
        // Italic is switched off again so that the text printed after the footer stands upright.
        p.setFontItalic(false);
    };

    // ---- upper copy
    p.Print();
    p.setFontSize(6);
    p.setFontName(QStringLiteral("CALIBRI"));
    p.setFontBold(false);
    cabecera(300, 1200, 800, 1560, 1100);
    p.Tab(40).Print(QStringLiteral("DETALLE DE VIATICO:"));
    p.setFontSize(8);
    p.Print();
    tabla();
    p.setFontSize(8);
    p.Print();
    p.setFontSize(6);
    p.Tab(15).PrintNoNewline(regla());
    p.setFontSize(8);
    p.Print().Print();
    p.setFontBold(false);
    p.Tab(12).PrintNoNewline(
        QStringLiteral("ESTE DOCUMENTO SIRVE PARA EL RESPONSABLE DE ESTE VIATICO ANOTAR TODOS SUS GASTOS."));
    for (int i = 0; i < 5; ++i) p.Print();
    // The footer of the upper copy starts at 7500 whatever height the table took, which keeps the
    // start of the lower copy steady.
    p.setCurrentY(7500);
    p.PaintPicture(rule, 900, 7500, 9350, 32, QStringLiteral("Picture2"));
    p.Print();
    p.Tab(15).PrintNoNewline(direccion);
    pie();
    p.Print();
    p.setFontSize(10);
    p.Tab(10).Print(lineaCorte());

    // ---- lower copy
    const int y0 = p.CurrentY();
    p.setFontSize(6);
    p.setFontName(QStringLiteral("CALIBRI"));
    // Every height of this heading hangs on y0, the position just after the cutting line, so the
    // lower copy moves as a block if the upper one changes.
    cabecera(y0 + 200, 1300, y0 + 700, y0 + 1600, y0 + 1050);
    p.Tab(40).PrintNoNewline(QStringLiteral("DETALLE DE VIATICO:"));
    p.setFontSize(8);
    p.Print().Print();
    tabla();
    p.setFontSize(8);
    p.Print();
    p.setFontSize(6);
    p.Tab(15).PrintNoNewline(regla());
    p.setFontSize(8);
    p.Print();
    p.setFontSize(10);
    p.Tab(10).PrintNoNewline(QStringLiteral("ENTREGADO POR: _ _ _ _ _ _ _ _ _ _ _ _ _ _  "));
    p.Tab(65).PrintNoNewline(QStringLiteral("FIRMA: _ _ _ _ _ _ _ _ _ _ _ _ _ _ "));
    p.setFontSize(6);
    for (int i = 0; i < 4; ++i) p.Print();
    p.setFontSize(10);
    p.Tab(10).PrintNoNewline(QStringLiteral("FECHA CIERRE: ____  / ____  /  ____ "));
    p.setFontSize(6);
    p.Print().Print();
    p.setFontSize(10);
    p.Tab(10).Print(QStringLiteral("ENCERRADO POR: _ _ _ _ _ _ _ _ _ _ _ _ _ _"));
    const auto firma = [&] {
        p.Tab(60).PrintNoNewline(QStringLiteral("RESPONSABLE:   ")).Print(cash::PrintedPage::fitBefore(p, nombre.left(33)));
        p.Print();
        // The rule follows the current line instead of a fixed height, because this block is
        // measured first and then printed wherever it fits.
        p.PaintPicture(rule, 900, p.CurrentY(), 9350, 32, QStringLiteral("Picture2"));
        p.setFontSize(6);
        p.Print();
        p.setFontSize(8);
        p.Tab(15).PrintNoNewline(direccion);
        pie();
    };
    // The person in charge stands at 15400 twips, higher when the address line below would
    // otherwise end past the printable height.
    p.setCurrentY(0);
    const int alto = p.measure(firma);
    // With a printable height of 16000, a block 500 high starts at 15400, since 15500 is further
    // down; a block 900 high starts at 15100 and ends exactly at the edge.
    p.setCurrentY(std::min(15400, p.ScaleHeight() - alto));
    firma();
}
