// The printed allowance order: one page with two copies, the cut fields, the currency of
// the value, and the refusal once the allowance has moved.
#include "viaticos_fixture.h"

#include "runtime/Printer.h"
#include "runtime/Settings.h"
#include "support/PdfReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

using namespace viaticostest;
using testsupport::Boxes;
using rt::Printer;

namespace {

class ViaticosOrder : public ViaticosTest {
protected:
    void SetUp() override
    {
        ViaticosTest::SetUp();
        QSettings s(rt::Settings::file(), QSettings::IniFormat);
        s.setValue("program/Direccion_Empresa", "AVDA. IRRAZABAL 1234 - ENCARNACION - ventas@marvo.com.py - 0985 123456");
    }
    void TearDown() override
    {
        QSettings s(rt::Settings::file(), QSettings::IniFormat);
        s.remove("program/Direccion_Empresa");
        Printer::usePdf({});
        Printer::useRecorder(true);
        ViaticosTest::TearDown();
    }
    static int count(const QStringList& texts, const QString& t) { return int(texts.count(t)); }
};

TEST_F(ViaticosOrder, OnePageWithTwoCopies)
{
    const qint64 v = viatico("U$D", "1234.5");
    const QString largo = QString(40, 'N');
    testsupport::exec("UPDATE control_viaticos SET RESPONSABLE = ? WHERE Cod_Mov_Viatico = ?", {largo, v});
    abrir();
    elegir(v);
    // A code longer than the printed field.
    f->Text18->setText(QString(40, '1'));
    f->Command8->press();
    ASSERT_EQ(Printer::recorder().count(), 1);
    const rt::PrintedDocument& doc = Printer::recorder().last();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList t = doc.texts();
    EXPECT_EQ(count(t, "ORDEN DE VIATICO Nº"), 2);
    EXPECT_EQ(count(t, QString::number(v)), 2);
    // The number follows "Nº" on the same line, without a blank.
    const QStringList lines = doc.pages[0].lines();
    EXPECT_EQ(lines.filter("ORDEN DE VIATICO Nº | " + QString::number(v)).size(), 2);
    // Code, date and value cut at 33; the name after " - " whole, cut at 33 at the foot.
    EXPECT_EQ(count(t, QString(33, '1')), 2);
    EXPECT_EQ(count(t, largo), 2);
    // At the foot the 33 characters run past the printable width: they show that they are cut.
    const rt::PrintItem* pie = nullptr;
    for (const rt::PrintItem& i : doc.pages[0].items)
        if (i.text.startsWith("NNN") && i.text != largo) pie = &i;
    ASSERT_NE(pie, nullptr);
    EXPECT_TRUE(pie->text.endsWith(QChar(0x2026))) << pie->text.toStdString();
    EXPECT_TRUE(QString(33, 'N').startsWith(pie->text.chopped(1)));
    EXPECT_LE(pie->x + pie->width, Printer::get().ScaleWidth());
    EXPECT_EQ(count(t, "         VALOR U$D: "), 2);
    EXPECT_EQ(count(t, "1.234,50"), 2);
    EXPECT_EQ(count(t, "05/03/2026"), 2);
    // Nine fill-in lines of 245 characters under one heading in each copy.
    int fill = 0;
    for (const QString& s : t)
        if (s.startsWith("_  _  / _  _ / _  _")) {
            ++fill;
            EXPECT_EQ(s.size(), 245);
        }
    EXPECT_EQ(fill, 18);
    EXPECT_EQ(count(t, "DESCRIPCION"), 2);
    EXPECT_EQ(count(t, QString(157, '_')), 4);
    const rt::PrintItem* corte = nullptr;
    for (const rt::PrintItem& i : doc.pages[0].items)
        if (i.text.startsWith("_ ") && !i.text.startsWith("_  _  /")) corte = &i;
    ASSERT_NE(corte, nullptr);
    EXPECT_EQ(corte->text.size(), 144);
    EXPECT_EQ(count(t, "AVDA. IRRAZABAL 1234 - ENCARNACION - ventas@marvo.com.py - 0985 123456"), 2);
    EXPECT_EQ(count(t, " Control de Viaticos - VERS. SIST:   "), 2);
    EXPECT_EQ(count(t, "ENCERRADO POR: _ _ _ _ _ _ _ _ _ _ _ _ _ _"), 1);
    const rt::PrintItem* firma = doc.find("RESPONSABLE:   ");
    ASSERT_NE(firma, nullptr);
    // The person in charge stands at 15400 twips unless the address line below it would then
    // end past the printable height: with this address it moves up just enough.
    int fondo = 0;
    for (const rt::PrintItem& i : doc.pages[0].items) fondo = std::max(fondo, i.y + i.height);
    EXPECT_EQ(fondo, Printer::get().ScaleHeight());
    EXPECT_LT(firma->y, 15400);
    const rt::PrintItem* titulo = doc.find("ORDEN DE VIATICO Nº");
    EXPECT_EQ(titulo->y, 1100);
    EXPECT_EQ(titulo->fontName, "CALIBRI");
    EXPECT_EQ(titulo->fontSize, 14);
    int pictures = 0;
    for (const rt::PrintItem& i : doc.pages[0].items) pictures += i.kind == rt::PrintItem::Picture;
    EXPECT_EQ(pictures, 8);
}

TEST_F(ViaticosOrder, RefusedOnceSomethingMovedWithoutADialog)
{
    const qint64 v = viatico("G$", "100000", "0", "2026-03-05 14:30:00", 500);
    movimiento(v, "RH_A", "100", "100", 901);
    abrir();
    elegir(v);
    Boxes::expect("YA NO PUEDES IMPRIMIR ESTE DOCUMENTO");
    f->Command8->press();
    EXPECT_EQ(Printer::recorder().count(), 0);
    EXPECT_EQ(Printer::recorder().dialogsShown(), 0);
}

TEST_F(ViaticosOrder, ACancelledDialogPrintsNothing)
{
    const qint64 v = viatico("G$", "100000");
    abrir();
    elegir(v);
    Printer::cancelDialogs(true);
    f->Command8->press();
    Printer::cancelDialogs(false);
    EXPECT_EQ(Printer::recorder().count(), 0);
}

// The order read back by a PDF reader: with the code at its cut and the names in wide
// capitals no two words overlap or leave the page, and every printed word reads whole (no
// letters lost to a ligature: "Viaticos", "Oficina", "Estigarribia").
TEST_F(ViaticosOrder, ThePdfReadsAsPrinted)
{
    QSettings(rt::Settings::file(), QSettings::IniFormat)
        .setValue("program/Direccion_Empresa", "Oficina Estigarribia 1234 - Asunción - ventas@marvo.com.py - 0981 555 000");
    struct Case {
        const char* name;
        QString codigo;
        QString nombre;
    };
    const QList<Case> cases = {
        {"a usual name", "5", "PEDRO RAMIREZ GONZALEZ DE LA SANTISIMA TRINIDAD"},
        {"the widest capitals", QString(33, '9'), QString(60, 'W')},
        {"words of wide capitals", "12345", "WWWWW MMMMM WWWWW MMMMM WWWWW MMMMM WWWWW"},
    };
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::tempPath());
    QList<qint64> numeros;
    for (const Case& c : cases) {
        numeros << viatico("G$", "2500000");
        testsupport::exec("UPDATE control_viaticos SET RESPONSABLE = ? WHERE Cod_Mov_Viatico = ?", {c.nombre, numeros.last()});
    }
    abrir();
    for (qsizetype k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        const qint64 v = numeros[k];
        elegir(v);
        f->Text18->setText(c.codigo);
        const QString pdf = dir + "/orden_viatico_lectura_" + QString::number(k + 1) + ".pdf";
        QFile::remove(pdf);
        Printer::usePdf(pdf);
        f->Command8->press();
        Printer::usePdf({});
        ASSERT_TRUE(QFileInfo::exists(pdf));
        EXPECT_EQ(testsupport::readBackFaults(
                      pdf, {"ORDEN DE VIATICO Nº" + QString::number(v), "RESPONSABLE:", "FECHA: 05/03/2026",
                            "VALOR G$: 2.500.000", "DETALLE DE VIATICO:", "FECHA DESCRIPCION VALOR",
                            "ESTE DOCUMENTO SIRVE PARA EL RESPONSABLE DE ESTE VIATICO ANOTAR TODOS SUS GASTOS.",
                            "Oficina Estigarribia 1234 - Asunción - ventas@marvo.com.py - 0981 555 000",
                            "Control de Viaticos - VERS. SIST: 15", "ENTREGADO POR:", "FIRMA:", "FECHA CIERRE:",
                            "ENCERRADO POR:"}),
                  QStringList());
    }
}

TEST_F(ViaticosOrder, ARealPdfAndItsPicture)
{
    const qint64 v = viatico("G$", "2500000");
    abrir();
    elegir(v);
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::tempPath());
    const QString pdf = dir + "/orden_viatico.pdf";
    Printer::usePdf(pdf);
    f->Command8->press();
    Printer::usePdf({});
    ASSERT_TRUE(QFileInfo(pdf).size() > 1000);
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf, dir + "/orden_viatico"});
    EXPECT_TRUE(QFileInfo::exists(dir + "/orden_viatico.png"));
}

}  // namespace
