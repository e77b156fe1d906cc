// The printed purchase order: two copies, cuts, the one-item layout, the Code 39 signature,
// Cancel, and once as a real PDF with its picture.
#include "OrdenFixture.h"

#include "runtime/Printer.h"
#include "runtime/Settings.h"
#include "support/PdfReading.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

using namespace ordentest;
using rt::Printer;
using testsupport::Boxes;

namespace {

// Prints stored orders from the order screen and checks the result at two levels. Most tests read
// the recorder, which keeps the texts, positions and bars of each printed document; the last two
// produce a PDF and have it read back from the file. In both cases the order is seeded, opened and
// selected before Command8 prints it. A short order carries its two copies on one page, and a long
// one moves the second copy to the next.
class Impresion : public OrdenTest {
protected:
    void SetUp() override
    {
        OrdenTest::SetUp();
        proveedor(1, "FERRETERIA DEL SUR Y DEL NORTE SOCIEDAD ANONIMA");
    }
    // An order with one line whose texts run past their cuts.
    int ordenLarga()
    {
        const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA DEL SUR Y DEL NORTE SOCIEDAD ANONIMA", "0",
                            "ENTREGAR EN LA OBRA DE LUQUE ANTES DEL VIERNES POR LA MAÑANA");
        // The update has no WHERE, so it relies on this being the only order in the table.
        testsupport::exec("UPDATE orden_compra SET Responsable = 'MARIA JOSEFINA GONZALEZ DE LA SANTISIMA TRINIDAD'");
        // The code, the product and the amounts are all long on purpose: 1234567 x 1234567 =
        // 1.524.155.677.489 tests the width of the total.
        item(o, "123456789012345678", "TABLERO DE MDF BLANCO DE DIECIOCHO MILIMETROS DOBLE CARA LAMINADO",
             "1234567", "1234567");
        return o;
    }
    // The returned reference is the recorder's last document, so read it before printing again.
    const rt::PrintedDocument& imprimir(int o)
    {
        abrir();
        elegir(o);
        f->Command8->press();
        return Printer::recorder().last();
    }
};

// Nearly every text is expected twice, once per copy. The note is the exception: it prints on one
// copy, and uncut.
TEST_F(Impresion, DosCopiasCortesYFirma)
{
    const int o = ordenLarga();
    const rt::PrintedDocument& d = imprimir(o);
    ASSERT_EQ(Printer::recorder().count(), 1);
    ASSERT_EQ(d.pageCount(), 1);
    const QStringList t = d.texts();
    const QString num = QString::number(o);
    EXPECT_EQ(t.count("ORDEN DE COMPRA Nº " + num), 2);
    EXPECT_EQ(t.count("PROVEEDOR:    FERRETERIA DEL SUR Y DEL NORTE SO"), 2);  // 33 characters
    EXPECT_EQ(t.count("FECHA: 01/03/2024"), 2);
    EXPECT_EQ(t.count("123456789012345"), 2);  // 15
    EXPECT_EQ(t.count("TABLERO DE MDF BLANCO DE DIECIOCHO MILIMETROS DOBL"), 2);  // 50
    // The responsible person's name is cut at 33 characters, like the supplier's.
    EXPECT_EQ(t.count("RESPONSABLE:   MARIA JOSEFINA GONZALEZ DE LA SAN"), 2);
    EXPECT_EQ(t.count("OBS: ENTREGAR EN LA OBRA DE LUQUE ANTES DEL VIERNES POR LA MAÑANA"), 1);
    // The total 1.524.155.677.489 (17 characters) prints whole, in the line's total and in
    // the item's TOTAL column, which have the room; never cut into another figure.
    EXPECT_EQ(t.count("TOTAL:  1.524.155.677.489"), 2);
    // The anchor leaves out the "TOTAL:" lines, so these two matches are the item's column in each
    // copy.
    EXPECT_EQ(t.filter(QRegularExpression("^1\\.524\\.155\\.677\\.489")).size(), 2) << t.join(" | ").toStdString();
    // Searches for the figure without its last digits: two total lines and two column cells make
    // four, so a further, shortened figure would raise the count.
    EXPECT_EQ(t.filter("1.524.155.677.4").size(), 4);
    const rt::PrintItem* firma = d.find("ORDEN DE COMPRA " + num);
    ASSERT_NE(firma, nullptr);
    EXPECT_EQ(firma->kind, rt::PrintItem::Barcode);
    // Code 39 marks the start and the end of a code with an asterisk, so the encoded form has one
    // on each side of the text.
    EXPECT_EQ(firma->encoded, "*ORDEN DE COMPRA " + num + "*");
    EXPECT_FALSE(firma->bars.isEmpty());
    EXPECT_EQ(t.count(" Orden de Compra - VERS. SIST:   15"), 2);
}

TEST_F(Impresion, UnItemEnCadaCopia)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA", "0");
    item(o, "50", "BISAGRA", "3", "1500");
    const rt::PrintedDocument& d = imprimir(o);
    const QStringList lines = d.pages.value(0).lines();
    // Each copy: the heading line, the titles, the rule, the item, the closing rule, the total.
    for (int copia = 0, desde = 0; copia < 2; ++copia) {
        const int det = lines.indexOf(QRegularExpression("^DETALLE DE COMPRA:$"), desde);
        ASSERT_GE(det, 0) << copia;
        EXPECT_EQ(lines.value(det + 1), "COD | PRODUCTO | CANT | PRECIO | TOTAL");
        EXPECT_TRUE(lines.value(det + 2).startsWith("_  _")) << lines.value(det + 2).toStdString();
        // 3 x 1500 = 4500. Amounts in the columns end in a comma, while the total line below has
        // none.
        EXPECT_EQ(lines.value(det + 3), "50 | BISAGRA | 3 | 1.500, | 4.500,");
        EXPECT_TRUE(lines.value(det + 4).startsWith("_  _"));
        EXPECT_EQ(lines.value(det + 5), "TOTAL:  4.500");
        desde = det + 6;
    }
}

TEST_F(Impresion, NadaSeSuperponeConQuinceItems)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA", "0", "OBSERVACION");
    for (int i = 0; i < 15; ++i) item(o, "", QString("ITEM %1").arg(i), "1", "10");
    const rt::PrintedDocument& d = imprimir(o);
    const auto& items = d.pages.value(0).items;
    int ultimaFila = 0;
    // Finds the lowest edge reached by an item row in the upper part of the page. The limit on y
    // keeps rows of a lower copy from counting.
    for (const rt::PrintItem& it : items)
        if (it.text.startsWith("ITEM ") && it.y < 9000) ultimaFila = std::max(ultimaFila, it.y + it.height);
    const rt::PrintItem* obs = d.find("OBS: OBSERVACION");
    ASSERT_NE(obs, nullptr);
    // The note moves down with the number of items: it may start at the edge of the last row, not
    // above it.
    EXPECT_GE(obs->y, ultimaFila);
    // Every item, the lower copy's version note included, stays within the printable height:
    // the receiving copy, which would run past it below the cut line, starts the next page.
    ASSERT_EQ(d.pageCount(), 2);
    for (const rt::PrintedPage& page : d.pages)
        for (const rt::PrintItem& it : page.items) EXPECT_LE(it.y + it.height, Printer::get().ScaleHeight()) << it.text.toStdString();
    // One heading per page shows that the copies were separated whole; the second page must then
    // repeat all fifteen items.
    EXPECT_EQ(d.pages[0].texts().count("ORDEN DE COMPRA Nº " + QString::number(o)), 1);
    EXPECT_EQ(d.pages[1].texts().count("ORDEN DE COMPRA Nº " + QString::number(o)), 1);
    EXPECT_EQ(d.pages[1].texts().filter(QRegularExpression("^ITEM ")).size(), 15);
    EXPECT_NE(d.pages[1].find(" Orden de Compra - VERS. SIST:   15"), nullptr);
}

TEST_F(Impresion, CancelarNoImprime)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA", "0");
    item(o, "50", "BISAGRA", "3", "1500");
    // Has the print dialog answered with Cancel, so it must be set before the button is pressed.
    // Cancelling is not an error: nothing is recorded and no box appears.
    Printer::cancelDialogs(true);
    abrir();
    elegir(o);
    f->Command8->press();
    EXPECT_EQ(Printer::recorder().count(), 0);
    EXPECT_TRUE(Boxes::seen().isEmpty());
}

// The order read back by readers no one here wrote: at the longest cuts in wide capitals no
// two words of the PDF overlap and every printed word reads whole (no letters lost to a
// ligature: "Automatica", "Oficina", "Estigarribia"), and the signature decodes to its
// text at 150 and 300 dpi, the largest order number included.
TEST_F(Impresion, ElPdfSeLeeComoSeImprimio)
{
    {
        // The company's address and tax number are printed too, so they are set before the loop
        // resets the program and opens the screen.
        QSettings s(rt::Settings::file(), QSettings::IniFormat);
        s.setValue("program/Direccion_Empresa", "Oficina Estigarribia 1234 - Asunción - compras@marvo.com.py - 0981 555 000");
        s.setValue("program/Ruc_Empresa", "80001234-5");
    }
    struct Caso {
        const char* nombre;
        qint64 numero;  // 0: the next one
        QString texto;  // supplier, responsible and product names
        QString codigo;
    };
    const QList<Caso> casos = {
        {"the first order", 0, "FERRETERIA DEL SUR Y DEL NORTE SOCIEDAD ANONIMA", "50"},
        {"the largest number, the widest capitals", 2147483647, QString(60, 'W'), QString(20, 'W')},
        {"words of wide capitals", 2147483647 - 1, "WWWWW MMMMM WWWWW MMMMM WWWWW MMMMM WWWWW MMMMM WWWWW MMMMM",
         "MMMM WWWW MMMM WWWW"},
    };
    // The PDFs go to the build directory when the variable names one, otherwise to the temporary
    // directory.
    QString base = qEnvironmentVariable("MARVO_BUILD_DIR");
    if (base.isEmpty()) base = QDir::tempPath();
    const QString dir = base + "/printed";
    QDir().mkpath(dir);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        testsupport::resetProgram();
        testsupport::beginSession(QStringLiteral("7"), QStringLiteral("OPERADOR"), QStringLiteral("TODOS"));
        // Emptying the table must come before the numbering is set: MySQL does not move
        // AUTO_INCREMENT below a number in use, and the third case asks for one less than the
        // second. The second case's number is the largest a signed 32-bit integer holds, so it
        // leaves no room for another order.
        testsupport::truncate({"orden_compra", "orden_compra_itens"});
        if (c.numero > 0) testsupport::exec(QString("ALTER TABLE orden_compra AUTO_INCREMENT = %1").arg(c.numero));
        const int o = orden("QUELMA", "2024-03-01", 1, c.texto, "0", "ENTREGAR EN LA OBRA");
        testsupport::exec("UPDATE orden_compra SET Responsable = ?", {c.texto});
        item(o, c.codigo, c.texto, "999999", "999999");
        // A quantity of 1 makes the line total 1.250.000, one of the phrases looked for in the
        // PDF.
        item(o, c.codigo, c.texto, "1", "1250000");
        const QString pdf = dir + "/orden_compra_lectura.pdf";
        abrir();
        elegir(o);
        ASSERT_TRUE(testsupport::printPdf(pdf, [&] { f->Command8->press(); }));
        const QString n = QString::number(o);
        // The reader returns the faults it found, so an empty list means that the phrases were
        // read whole and no words overlapped.
        EXPECT_EQ(testsupport::readBackFaults(
                      pdf, {"ORDEN DE COMPRA Nº " + n, "PROVEEDOR: FECHA: 01/03/2024 DETALLE DE COMPRA:",
                            "COD PRODUCTO CANT PRECIO TOTAL", "1.250.000,", "Firma Automatica:",
                            "Departamento de compras", "RESPONSABLE:", "OBS: ENTREGAR EN LA OBRA",
                            "Oficina Estigarribia 1234 - Asunción - compras@marvo.com.py - 0981 555 000",
                            "Orden de Compra - VERS. SIST: 15", "FECHA RECEBIDO:", "Nº DE FACTURA:",
                            "VALOR G$ DE COMPRA:", "CON RUC: 80001234-5."}),
                  QStringList());
        // A coarse and a fine rendering must both decode, each to a single code. The decoded text
        // comes without the asterisks that frame it in the bars.
        for (int dpi : {150, 300})
            EXPECT_EQ(testsupport::pdfBarcodes(pdf, dpi, dir + "/orden_compra_lectura_" + QString::number(dpi)),
                      QStringList{"ORDEN DE COMPRA " + n})
                << dpi << " dpi";
    }
    // The settings file outlives the test, so both values are removed again.
    QSettings s(rt::Settings::file(), QSettings::IniFormat);
    s.remove("program/Direccion_Empresa");
    s.remove("program/Ruc_Empresa");
}

TEST_F(Impresion, PdfYSuImagen)
{
    const int o = ordenLarga();
    item(o, "50", "BISAGRA 35MM", "3", "1500");
    QString base = qEnvironmentVariable("MARVO_BUILD_DIR");
    if (base.isEmpty()) base = QDir::tempPath();
    const QString dir = base + "/printed";
    QDir().mkpath(dir);
    const QString pdf = dir + "/orden_compra.pdf";
    abrir();
    elegir(o);
    ASSERT_TRUE(testsupport::printPdf(pdf, [&] { f->Command8->press(); }));
    QProcess text;
    // The final "-" sends the text to standard output, where the test reads it.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_EQ(out.count("ORDEN DE COMPRA Nº " + QString::number(o)), 2);
    EXPECT_TRUE(out.contains("FECHA RECEBIDO:"));
    const QString png = dir + "/orden_compra";
    // With -singlefile the picture gets no page number in its name, so the file to look for is the
    // given name plus ".png".
    QProcess::execute("pdftoppm", {"-r", "80", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, png});
    EXPECT_TRUE(QFile::exists(png + ".png"));
}

}  // namespace
