// The printed voucher: one page in two parts, the order the driver hands to the station
// and, below the cutting line, the company's record of the filling.
#include "allowances/Vehiculos_Vale_Combustibles.h"

#include "print/PrintedPage.h"
#include "runtime/MsgBox.h"
#include "runtime/Printer.h"
#include "runtime/Settings.h"
#include "session/Login.h"

#include <stdexcept>

using namespace rt;

namespace {

const QString kCalibri = QStringLiteral("CALIBRI");

// Company data printed on the voucher: settings of the system.
QString rucEmpresa()
{
    return Settings::text(QStringLiteral("program/Ruc_Empresa"));
}
QString direccionEmpresa2()
{
    return Settings::text(QStringLiteral("program/Direccion_Empresa_2"));
}

// 49 underscores, two blanks between them (one after the 30th): 144 characters.
QString lineaDeCorte()
{
    // Gaps follow underscores 1 to 48 and none follows the last, so the line ends on an
    // underscore. That makes 47 double blanks and one single, 95 in all, and 49 + 95 = 144.
    QString s;
    for (int i = 1; i <= 49; ++i) {
        s += QLatin1Char('_');
        if (i < 49) s += i == 30 ? QStringLiteral(" ") : QStringLiteral("  ");
    }
    return s;
}

// Text before a call is usually left open by PrintNoNewline, so the first empty Print only ends
// that line: n = 2 leaves one blank line between two texts. The font size set just before the call
// governs how far the page advances.
void saltos(Printer& p, int n)
{
    for (int i = 0; i < n; ++i) p.Print();
}

QImage imagen(const PictureBox* b)
{
    return b->pixmap().toImage();
}

}  // namespace

void Vehiculos_Vale_Combustibles::Command8_Click()
{
    Printer& p = Printer::get();
    try {
        // A cancelled choice takes the same way out as a failed print: the handler drops the
        // document and shows the message. The texts thrown here are not read by the handler, which
        // builds its own message.
        if (!p.choose(this)) throw std::runtime_error("cancelled");
        imprimir();
        if (!p.EndDoc()) throw std::runtime_error("not printed");
    } catch (const std::exception&) {
        // Nothing of a document that failed reaches the printer.
        p.KillDoc();
        MsgBox(p.withReason(mensajeImpresion()), vbOKOnly);
    }
}

// Draws both parts on one page from what the form's controls hold at that moment. It neither
// chooses the printer nor ends the document: Command8_Click does both around it, and an exception
// thrown here reaches that handler.
void Vehiculos_Vale_Combustibles::imprimir()
{
    Printer& p = Printer::get();
    const QString numero = Label6->Caption();
    const QString version = Login::get()->Label7->Caption();
    // The three pictures are converted once and drawn again for the second part.
    const QImage logo = imagen(Image1);
    const QImage marca = imagen(Image2);
    const QImage regla = imagen(Picture2);

    // The heights are absolute and passed one by one because the parts are not an exact shift of
    // each other: the logo moves 7600 down (300 to 7900), the rule 7550 (1700 to 9250) and the
    // title 7500 (1200 to 8700). Setting CurrentY puts the title in place whatever was printed
    // before, and the three breaks after it lead to the first line of datos.
    auto encabezado = [&](int yLogo, int yMarca, int yRegla, int yTitulo) {
        p.setFontSize(6);
        p.PaintPicture(logo, 1000, yLogo, 3500, 1200, QStringLiteral("Image1"));
        p.PaintPicture(marca, 7500, yMarca, 1450, 230, QStringLiteral("Image2"));
        p.PaintPicture(regla, 900, yRegla, 9350, 32, QStringLiteral("Picture2"));
        p.setCurrentY(yTitulo);
        p.setFontSize(14);
        p.Tab(47).PrintNoNewline(QStringLiteral("VALE COMBUSTIBLE Nº ")).Print(numero);
        p.setFontSize(6);
        saltos(p, 3);
    };
    // Station, vehicle and driver lines. A name cut to its characters is cut again, visibly,
    // where it would reach the next item of its line, so that each line stays one line and
    // the part keeps its place above the footer.
    const auto hasta = [&p](const QString& text, int next) { return cash::PrintedPage::fitBefore(p, text, next); };
    // It has no height of its own: it starts where encabezado left the cursor, so it must run
    // right after it. The column given to hasta is the Tab of the item that follows (78 for FECHA,
    // 50 for CHAPA and KILOMETRAJE), and the two have to change together.
    auto datos = [&] {
        p.setFontSize(10);
        p.Tab(10).PrintNoNewline(QStringLiteral("ESTACION DE SERVICIO:    ")).PrintNoNewline(hasta(Combo1->Text().left(33), 78));
        p.Tab(78).PrintNoNewline(QStringLiteral("FECHA: ")).PrintNoNewline(Text3->Text());
        saltos(p, 2);
        p.Tab(10).PrintNoNewline(QStringLiteral("VEHICULO:   ")).PrintNoNewline(hasta(Combo2->Text().left(20), 50));
        p.Tab(50).PrintNoNewline(QStringLiteral("CHAPA: ")).PrintNoNewline(Text12->Text());
        p.Tab(75).PrintNoNewline(QStringLiteral("COMBUSTIBLE: ")).PrintNoNewline(Text2->Text());
        saltos(p, 2);
        p.Tab(10).PrintNoNewline(QStringLiteral("CHOFER:   ")).PrintNoNewline(hasta(Text14->Text().left(33), 50));
        p.Tab(50).PrintNoNewline(QStringLiteral("KILOMETRAJE: ")).PrintNoNewline(Text4->Text());
        p.Tab(75).PrintNoNewline(QStringLiteral("VALOR AUT.: ")).PrintNoNewline(Text5->Text()).PrintNoNewline(
            QStringLiteral(" G$"));
        saltos(p, 2);
    };
    // The footer is placed by absolute height, so the length of the text above does not move it.
    // CurrentX goes back to 0 because the line before it was left open and the cursor still stands
    // at its end. Italic is switched off again so that it does not carry into the next part.
    auto pie = [&](int yRegla, int yPie) {
        p.PaintPicture(regla, 900, yRegla, 9350, 32, QStringLiteral("Picture2"));
        p.setCurrentY(yPie);
        p.setCurrentX(0);
        p.setFontSize(8);
        p.Tab(15).PrintNoNewline(direccionEmpresa2());
        p.setFontSize(6);
        p.setFontItalic(true);
        p.Tab(128).PrintNoNewline(QStringLiteral(" Vale Combustible - VERS. SIST:   ")).PrintNoNewline(version);
        p.setFontItalic(false);
    };

    // The order for the station.
    p.Print();
    p.setFontName(kCalibri);
    p.setFontBold(false);
    encabezado(300, 800, 1700, 1200);
    datos();
    p.setFontSize(8);
    // The sentence is split by hand over three printed lines, since nothing here wraps text; the
    // company number sits inside the first, so its length adds to that line. The breaks between
    // the lines are made at size 6 to keep them closer than size 8 would.
    p.Tab(12).PrintNoNewline(QStringLiteral("ESTE DOCUMENTO ES UNA ORDEN DE USO EXCLUSIVO DE LA EMPRESA MARVO S.A., "
                                            "CON RUC: ") +
                             rucEmpresa() + QStringLiteral(", EL MISMO"));
    p.setFontSize(6);
    saltos(p, 2);
    p.setFontSize(8);
    p.Tab(12).PrintNoNewline(QStringLiteral("SIRVE PARA AUTORIZAR AL PERSONAL DE NUESTRA EMPRESA, A CARGAR "
                                            "COMBUSTIBLE, SIRVIENDO TAMBIEN COMO UN COMPROVANTE"));
    p.setFontSize(6);
    saltos(p, 2);
    p.setFontSize(8);
    p.Tab(12).PrintNoNewline(QStringLiteral("INTERNO PARA EL PROVEDOR CITADO."));
    saltos(p, 3);
    p.Tab(78).Print(QStringLiteral("Firma Automatica:"));
    // The title's text is repeated in the barcod39 face. The font calls after it must stay, or the
    // department line and the footer would come out in that face and size too.
    p.setFontName(QStringLiteral("barcod39"));
    p.setFontSize(16);
    p.Tab(42).PrintNoNewline(QStringLiteral("VALE COMBUSTIBLE ")).Print(numero);
    p.setFontName(kCalibri);
    p.setFontSize(8);
    p.setFontBold(false);
    p.Tab(75).PrintNoNewline(QStringLiteral("Departamento Administrativo"));
    pie(5400, 5500);
    p.setFontSize(6);
    // The cutting line is placed by breaks counted from the footer at 5500, so moving that footer
    // moves the cutting line with it.
    saltos(p, 8);
    p.setFontSize(10);
    p.Tab(10).PrintNoNewline(lineaDeCorte());
    saltos(p, 6);

    // The company's record of the filling.
    p.setFontSize(6);
    p.setFontName(kCalibri);
    // From here the heights are absolute again, so the breaks around the cutting line do not shift
    // the second part.
    encabezado(7900, 8300, 9250, 8700);
    datos();
    p.setFontSize(8);
    p.Tab(12).PrintNoNewline(QStringLiteral("ESTE DOCUMENTO ES DE USO EXCLUSIVO DE LA EMPRESA MARVO S.A., EL MISMO "
                                            "SIRVE PARA COMPROVAR EL CARGO"));
    p.setFontSize(6);
    saltos(p, 2);
    p.setFontSize(8);
    p.Tab(12).PrintNoNewline(QStringLiteral("DEL COMBUSTIBLE DEL PERSONAL DE NUESTRA EMPRESA, DEBIENDO COMPLETAR "
                                            "TODOS LOS CAMPOS REQUERIDOS Y CON UN VISTO BUENO"));
    p.setFontSize(6);
    saltos(p, 2);
    p.setFontSize(8);
    p.Tab(12).PrintNoNewline(QStringLiteral("DE LA DEPENDENCIA A LA QUE PERTENECE, LUEGO DEVE SER GUARDADO Y "
                                            "PRESERVADO COMO HISTORICO DE CARGOS DEL VEHICULO."));
    saltos(p, 2);
    p.setFontSize(10);
    // The underscores from here on are blanks to be filled in by hand; nothing from the form is
    // printed in them.
    p.Tab(10).PrintNoNewline(QStringLiteral("FECHA ABASTECIDO: ____  / ____  /  ____ "));
    p.Tab(56).PrintNoNewline(QStringLiteral("Nº DE FACTURA:  _________________________________ "));
    saltos(p, 2);
    p.Tab(10).PrintNoNewline(QStringLiteral("VALOR G$ ABASTECIDO: __________________________ "));
    saltos(p, 2);
    p.Tab(10).PrintNoNewline(QStringLiteral("CANT. LITROS:  ______ "));
    p.Tab(30).PrintNoNewline(QStringLiteral("PRECIO LITRO:  ____________ "));
    // The signature line and its caption share Tab 75 and font size 10, which keeps one under the
    // other.
    p.Tab(75).PrintNoNewline(QStringLiteral("________________________ "));
    saltos(p, 2);
    p.Tab(75).PrintNoNewline(QStringLiteral("FIRMA DEL FUNCIONARIO"));
    // The rule stands 100 above the footer text, as in the first part (5400 and 5500).
    pie(13700, 13800);
}
