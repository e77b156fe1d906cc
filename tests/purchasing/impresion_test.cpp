// The printed purchase order: two copies, cuts, the one-item layout, the Code 39 signature,
// Cancel, and once as a real PDF with its picture.
#include "OrdenFixture.h"

#include "runtime/Printer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace ordentest;
using rt::Printer;
using testsupport::Boxes;

namespace {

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
        testsupport::exec("UPDATE orden_compra SET Responsable = 'MARIA JOSEFINA GONZALEZ DE LA SANTISIMA TRINIDAD'");
        item(o, "123456789012345678", "TABLERO DE MDF BLANCO DE DIECIOCHO MILIMETROS DOBLE CARA LAMINADO",
             "1234567", "1234567");
        return o;
    }
    const rt::PrintedDocument& imprimir(int o)
    {
        abrir();
        elegir(o);
        f->Command8->press();
        return Printer::recorder().last();
    }
};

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
    EXPECT_EQ(t.count("RESPONSABLE:   MARIA JOSEFINA GONZALEZ DE LA SAN"), 2);
    EXPECT_EQ(t.count("OBS: ENTREGAR EN LA OBRA DE LUQUE ANTES DEL VIERNES POR LA MAÑANA"), 1);
    // The total 1.524.155.677.489 (17 characters) prints whole, in the line's total and in
    // the item's TOTAL column, which have the room; never cut into another figure.
    EXPECT_EQ(t.count("TOTAL:  1.524.155.677.489"), 2);
    EXPECT_EQ(t.filter(QRegularExpression("^1\\.524\\.155\\.677\\.489")).size(), 2) << t.join(" | ").toStdString();
    EXPECT_EQ(t.filter("1.524.155.677.4").size(), 4);
    const rt::PrintItem* firma = d.find("ORDEN DE COMPRA " + num);
    ASSERT_NE(firma, nullptr);
    EXPECT_EQ(firma->kind, rt::PrintItem::Barcode);
    EXPECT_EQ(firma->encoded, "*ORDEN DE COMPRA " + num + "*");
    EXPECT_FALSE(firma->bars.isEmpty());
    EXPECT_EQ(t.count(" Orden de Compra - VERS. SIST:   14"), 2);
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
    for (const rt::PrintItem& it : items)
        if (it.text.startsWith("ITEM ") && it.y < 9000) ultimaFila = std::max(ultimaFila, it.y + it.height);
    const rt::PrintItem* obs = d.find("OBS: OBSERVACION");
    ASSERT_NE(obs, nullptr);
    EXPECT_GE(obs->y, ultimaFila);
    // Every item, the lower copy's version note included, stays within the printable height:
    // the receiving copy, which would run past it below the cut line, starts the next page.
    ASSERT_EQ(d.pageCount(), 2);
    for (const rt::PrintedPage& page : d.pages)
        for (const rt::PrintItem& it : page.items) EXPECT_LE(it.y + it.height, Printer::get().ScaleHeight()) << it.text.toStdString();
    EXPECT_EQ(d.pages[0].texts().count("ORDEN DE COMPRA Nº " + QString::number(o)), 1);
    EXPECT_EQ(d.pages[1].texts().count("ORDEN DE COMPRA Nº " + QString::number(o)), 1);
    EXPECT_EQ(d.pages[1].texts().filter(QRegularExpression("^ITEM ")).size(), 15);
    EXPECT_NE(d.pages[1].find(" Orden de Compra - VERS. SIST:   14"), nullptr);
}

TEST_F(Impresion, CancelarNoImprime)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA", "0");
    item(o, "50", "BISAGRA", "3", "1500");
    Printer::cancelDialogs(true);
    abrir();
    elegir(o);
    f->Command8->press();
    EXPECT_EQ(Printer::recorder().count(), 0);
    EXPECT_TRUE(Boxes::seen().isEmpty());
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
    QFile::remove(pdf);
    Printer::usePdf(pdf);
    abrir();
    elegir(o);
    f->Command8->press();
    Printer::usePdf({});
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_EQ(out.count("ORDEN DE COMPRA Nº " + QString::number(o)), 2);
    EXPECT_TRUE(out.contains("FECHA RECEBIDO:"));
    const QString png = dir + "/orden_compra";
    QProcess::execute("pdftoppm", {"-r", "80", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, png});
    EXPECT_TRUE(QFile::exists(png + ".png"));
}

}  // namespace
