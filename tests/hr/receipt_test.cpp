// IMPRIMIR: the receipt of the items marked in the account, its layout, cuts and closing
// lines; and once as a real PDF rendered to a picture for a person to look at.
#include "recibo_fixture.h"

#include "support/PdfReading.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using testsupport::Boxes;
using rt::Printer;

namespace {

const QString kObsLarga = "OBSERVACION MUY LARGA QUE PASA DE CUARENTA Y CINCO LETRAS SIN DUDA";

class Receipt : public hr::ReciboTest {
protected:
    void SetUp() override
    {
        ReciboTest::SetUp();
        const qint64 cod = empleadoConCi("ANA GOMEZ");
        hr::movimiento(cod, 1, "RH", "1500000", "0", "0", "SUELDO");
        hr::movimiento(cod, 2, "RH_A", "0", "300000", "1", "ANTECIPO");
        hr::movimiento(cod, 3, "RH", "200000", "0", "0", "COMISION");
        hr::movimiento(cod, 4, "RH", "50000", "0", "0", "HORA EXTRA");
        hr::movimiento(cod, 5, "RH_A", "0", "70000", "1", "I.P.S.");
        testsupport::exec("UPDATE Movimientos SET Obs = ? WHERE Lanz_rh = 3", {kObsLarga});
        f = hr::elegir(cod);
        g = f->MSHFlexGrid2;
        // Selection mode, as LIQUIDACION leaves it.
        g->setEnabled(true);
        f->Command9->setVisible(true);
        // Items 4 and 5 unmarked; the salary lowered to 1.000.000.
        g->clickCell(hr::fila(g, "4", 8), 5);
        g->clickCell(hr::fila(g, "5", 8), 5);
        g->clickCell(hr::fila(g, "1", 8), 6);
        f->Text30->setText("1000000");
        int k = rt::vbKeyReturn;
        f->Text30_KeyPress(k);
    }
    void imprimir()
    {
        Boxes::expect("Desea Imprimir la LIQUIDACION?", rt::vbYes);
        f->Command9->click();
    }
    RRHH* f = nullptr;
    rt::FlexGrid* g = nullptr;
};

TEST_F(Receipt, MarkedItemsWithPaymentBalanceAndClosingLines)
{
    ASSERT_EQ(f->Label33->Caption(), "900.000");
    ASSERT_TRUE(f->Command9->isVisibleTo(f));
    Boxes::expect("Desea Imprimir la LIQUIDACION?", rt::vbNo);
    f->Command9->click();
    EXPECT_EQ(Printer::recorder().count(), 0);

    imprimir();
    ASSERT_EQ(Printer::recorder().count(), 1);
    EXPECT_EQ(Printer::recorder().dialogsShown(), 0);
    const rt::PrintedDocument& doc = Printer::recorder().last();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList lines = doc.pages[0].lines();
    const std::string all = lines.join("\n").toStdString();
    EXPECT_EQ(lines.first(), "MARVO S.A. | www.marvo.com.py") << all;
    EXPECT_TRUE(lines.contains("NOMBRE O ENTIDAD: ANA GOMEZ | USUARIO:  ADMIN")) << all;
    EXPECT_TRUE(lines.contains("CI OU RUC: 4567890 | SUCURSAL:  QUELMA")) << all;
    EXPECT_TRUE(lines.contains("VERS. SIST:   15")) << all;
    EXPECT_TRUE(lines.contains("FECHA | DESCRIPCION | OBSERVACION | CREDITO | DEBITO | PAGO | SALDO")) << all;
    // Three marked items of five; the salary settled in part, the advance in full.
    EXPECT_TRUE(lines.contains("01/03/2024 | SUELDO | OBS | 1.500.000 | 0 | 1.000.000 | 500.000")) << all;
    EXPECT_TRUE(lines.contains("01/03/2024 | ANTECIPO | OBS | 0 | 300.000 | -300.000 | 0")) << all;
    // An observation is cut to 45 letters; in capitals they run past CREDITO's column, so the
    // amounts go on the next line, as the tab columns place them.
    const int comision = int(lines.indexOf("01/03/2024 | COMISION | " + kObsLarga.left(45)));
    ASSERT_GE(comision, 0) << all;
    EXPECT_EQ(lines[comision + 1], "200.000 | 0 | 200.000 | 0");
    EXPECT_EQ(lines.filter("HORA EXTRA").size(), 0);
    EXPECT_EQ(lines.filter("I.P.S.").size(), 0);
    EXPECT_TRUE(lines.contains("TOTAL G$: 900.000")) << all;
    EXPECT_TRUE(lines.contains("Total acreditado en el mes 1.700.000G$.")) << all;
    // The three closing sentences each on a line of their own.
    const int recibi = int(lines.indexOf("Recibi de: MARVO S.A., en la Fecha: ____ / ____ / 20_____"));
    ASSERT_GE(recibi, 0) << all;
    EXPECT_EQ(lines[recibi + 1], "La suma de G$: 900.000");
    EXPECT_EQ(lines[recibi + 2], "Son en Guaranies: NOVECIENTOS MIL.- ");
    EXPECT_EQ(lines[recibi + 3], "Correspondiente a los asientos arriba citados.");
    const QStringList t = doc.texts();
    EXPECT_EQ(t.mid(t.size() - 6),
              (QStringList{QString(36, '_'), "Firma del Empleado", QString(36, '_'), "Aclaración", QString(36, '_'), "Cedula"}));

    // Columns, sizes and faces.
    EXPECT_EQ(doc.find("LIQUIDACION DE SALARIO ")->fontSize, 14);
    EXPECT_EQ(doc.find("LIQUIDACION DE SALARIO ")->column, 30);
    EXPECT_EQ(doc.find("DETALLES DE LA LIQUIDACION: ")->column, 45);
    EXPECT_EQ(doc.find("DETALLES DE LA LIQUIDACION: ")->fontSize, 6);
    EXPECT_FALSE(doc.find("NOMBRE O ENTIDAD: ANA GOMEZ")->bold);
    EXPECT_EQ(doc.find("USUARIO:  ADMIN")->column, 105);
    EXPECT_EQ(doc.find(QString(228, '-'))->column, 15);
    EXPECT_EQ(doc.find(QString(228, '-'))->fontName, "Times News Roman");
    EXPECT_EQ(doc.find("-300.000")->column, 160);
    EXPECT_EQ(doc.find("500.000")->column, 175);
    EXPECT_EQ(doc.find("TOTAL G$: 900.000")->column, 140);
    EXPECT_EQ(doc.find("Firma del Empleado")->column, 140);
    EXPECT_EQ(doc.find("Aclaración")->column, 143);
    EXPECT_EQ(doc.find("Cedula")->column, 144);
    EXPECT_EQ(doc.find("Cedula")->fontName, "Times News Roman");
}

TEST_F(Receipt, TitleOfTheObservationIsCutAt35AndANegativeNetInWords)
{
    g->setTextMatrix(0, 2, "OBSERVACION DEL ASIENTO PARA EL RECIBO DE SUELDO");
    // Only the advance marked: the net is negative.
    g->clickCell(hr::fila(g, "1", 8), 5);
    g->clickCell(hr::fila(g, "3", 8), 5);
    ASSERT_EQ(f->Label33->Caption(), "-300.000");
    imprimir();
    const QStringList lines = Printer::recorder().last().pages[0].lines();
    EXPECT_TRUE(lines.contains("FECHA | DESCRIPCION | OBSERVACION DEL ASIENTO PARA EL REC | CREDITO | DEBITO | PAGO | SALDO"))
        << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("Son en Guaranies: menos TRESCIENTOS MIL.- ")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("Total acreditado en el mes 0G$."));
}

// The receipt as a real PDF, rendered to a picture under the build folder.
TEST_F(Receipt, PrintsAsAPdfAndAPicture)
{
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::tempPath()) + "/recibo_liquidacion";
    QDir().mkpath(dir);
    const QString pdf = dir + "/recibo_liquidacion.pdf";
    QFile::remove(pdf);
    Printer::usePdf(pdf);
    imprimir();
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString contenido = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(contenido.contains("LIQUIDACION DE SALARIO"));
    EXPECT_TRUE(contenido.contains("Son en Guaranies: NOVECIENTOS MIL.-"));
    EXPECT_TRUE(contenido.contains("Aclaración"));
    QProcess fonts;
    fonts.start("pdffonts", {pdf});
    ASSERT_TRUE(fonts.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(fonts.readAllStandardOutput()).contains("LiberationSerif"));
    QProcess png;
    png.start("pdftoppm", {"-r", "110", "-png", "-singlefile", pdf, dir + "/recibo_liquidacion"});
    ASSERT_TRUE(png.waitForFinished(60000));
    EXPECT_TRUE(QFile::exists(dir + "/recibo_liquidacion.png"));
}

// The receipt read back by a PDF reader: with the items' texts at their longest cuts in wide
// capitals no two words overlap or leave the page, and the figures and fixed texts read whole.
class ReceiptAtTheLongestCuts : public hr::ReciboTest {};

TEST_F(ReceiptAtTheLongestCuts, ThePdfReadsAsPrinted)
{
    const qint64 cod = empleadoConCi(QString(60, 'W'));
    hr::movimiento(cod, 1, "RH", "1500000", "0", "0", QString(40, 'W'));
    hr::movimiento(cod, 2, "RH_A", "0", "300000", "1", "WWWWW MMMMM WWWWW MMMMM WWWWW MMMMM");
    testsupport::exec("UPDATE Movimientos SET Obs = ?", {QString("WWWW MMMM ").repeated(8)});
    RRHH* f = hr::elegir(cod);
    rt::FlexGrid* g = f->MSHFlexGrid2;
    g->setEnabled(true);
    f->Command9->setVisible(true);
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::tempPath()) + "/recibo_liquidacion";
    QDir().mkpath(dir);
    const QString pdf = dir + "/recibo_cortes.pdf";
    QFile::remove(pdf);
    Printer::usePdf(pdf);
    Boxes::expect("Desea Imprimir la LIQUIDACION?", rt::vbYes);
    f->Command9->click();
    Printer::usePdf(QString());
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(testsupport::readBackFaults(pdf, {"LIQUIDACION DE SALARIO", "1.500.000", "-300.000", "1.200.000",
                                                "TOTAL G$: 1.200.000", "Aclaración", "Firma del Empleado"}),
              QStringList());
}

// Items stored with cents: the receipt's total and the month's credit add the exact open
// amounts (10,50 + 10,50 - 5,25) and round once, whatever the whole guaraníes each line shows.
class ReceiptCentimos : public hr::ReciboTest {};

TEST_F(ReceiptCentimos, TotalsAddTheExactAmounts)
{
    const qint64 cod = empleadoConCi("ANA GOMEZ");
    hr::movimiento(cod, 1, "RH", "10.50", "0", "0", "SUELDO");
    hr::movimiento(cod, 2, "RH", "10.50", "0", "0", "COMISION");
    hr::movimiento(cod, 3, "RH_A", "0", "5.25", "1", "ANTECIPO");
    RRHH* f = hr::elegir(cod);
    f->MSHFlexGrid2->setEnabled(true);
    f->Command9->setVisible(true);
    ASSERT_EQ(f->Label33->Caption(), "16");
    Boxes::expect("Desea Imprimir la LIQUIDACION?", rt::vbYes);
    f->Command9->click();
    ASSERT_EQ(Printer::recorder().count(), 1);
    const QStringList lines = Printer::recorder().last().pages[0].lines();
    const std::string all = lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("01/03/2024 | SUELDO | OBS | 11 | 0 | 11 | 0")) << all;
    EXPECT_TRUE(lines.contains("01/03/2024 | ANTECIPO | OBS | 0 | 5 | -5 | 0")) << all;
    EXPECT_TRUE(lines.contains("TOTAL G$: 16")) << all;
    EXPECT_TRUE(lines.contains("Total acreditado en el mes 21G$.")) << all;
}

}  // namespace
