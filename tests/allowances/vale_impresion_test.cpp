// The printed voucher: the recorded page (texts, cuts, the bar code as libzint encodes
// it), a cancelled dialog, and one real PDF rendered to a picture in the build folder.
#include "vale_fixture.h"

#include "runtime/Printer.h"
#include "session/Login.h"
#include "support/PdfReading.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include <zint.h>

#include <memory>

using namespace valetest;
using rt::PrintItem;
using rt::Printer;
using testsupport::Boxes;

namespace {

// The element widths (bars and spaces from the first bar, in modules) of libzint's Code 39
// symbol for the data, start and stop characters included.
QVector<int> zintElements(const QString& data)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    s->symbology = BARCODE_CODE39;
    const QByteArray bytes = data.toLatin1();
    EXPECT_LT(ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size())),
              ZINT_ERROR);
    QVector<int> out;
    bool dark = true;
    int run = 0;
    for (int col = 0; col < s->width; ++col) {
        const bool set = (s->encoded_data[0][col >> 3] >> (col & 7)) & 1;
        if (set == dark) {
            ++run;
            continue;
        }
        out << run;
        dark = set;
        run = 1;
    }
    out << run;
    return out;
}

// The recorded bars as element widths: each bar, then the space to the next one, in
// units of the narrowest element.
QVector<int> recordedElements(const QVector<QRect>& bars)
{
    QVector<int> w;
    for (int i = 0; i < bars.size(); ++i) {
        w << bars[i].width();
        if (i + 1 < bars.size()) w << bars[i + 1].left() - (bars[i].left() + bars[i].width());
    }
    const int narrow = *std::min_element(w.begin(), w.end());
    for (int& x : w) x = x > narrow ? 2 : 1;
    return w;
}

QString cuttingLine()
{
    QString s;
    for (int i = 1; i <= 49; ++i) s += i == 49 ? "_" : (i == 30 ? "_ " : "_  ");
    return s;
}

class ValePrint : public ValeTest {
protected:
    void SetUp() override
    {
        ValeTest::SetUp();
        QSettings s(testsupport::settingsFile(), QSettings::IniFormat);
        s.setValue("program/Ruc_Empresa", "80001234-5");
        s.setValue("program/Direccion_Empresa_2", "AVDA. MCAL. LOPEZ 1234 - ASUNCION - ventas@marvo.com.py - (021) 555 000");
        s.sync();
        Printer::useRecorder(true);
        Printer::cancelDialogs(false);
        Printer::recorder().clear();
    }
    void TearDown() override
    {
        Printer::get().KillDoc();
        Printer::useRecorder(true);
        Printer::cancelDialogs(false);
        Printer::recorder().clear();
        QSettings s(testsupport::settingsFile(), QSettings::IniFormat);
        s.remove("program/Ruc_Empresa");
        s.remove("program/Direccion_Empresa_2");
        ValeTest::TearDown();
    }

    // A pending voucher with long names, picked from the list.
    Vehiculos_Vale_Combustibles* mostrar()
    {
        Vale v;
        v.vehiculo = "TOYOTA HILUX CABINA DOBLE 4X4";
        v.chapa = "BBC 456";
        v.funcionario = "PEDRO RAMIREZ GONZALEZ DE LA SANTISIMA TRINIDAD";
        v.surtidor = "ESTACION DE SERVICIOS SAN JORGE DEL PARAGUAY S.R.L.";
        v.combustible = "NAFTA SUPER";
        v.km = "98765";
        numero = crearVale(v);
        Vehiculos_Vale_Combustibles* f = abrir();
        elegirVale(f, numero);
        return f;
    }
    qint64 numero = 0;
};

}  // namespace

TEST_F(ValePrint, OnePageInTwoPartsWithTheNumberThreeTimes)
{
    Vehiculos_Vale_Combustibles* f = mostrar();
    f->Command8->press();
    EXPECT_EQ(Boxes::seen().size(), 0) << Boxes::texts().join("; ").toStdString();
    ASSERT_EQ(Printer::recorder().count(), 1);
    const rt::PrintedDocument& doc = Printer::recorder().last();
    ASSERT_EQ(doc.pageCount(), 1);
    const auto& items = doc.pages[0].items;
    const QString n = QString::number(numero);

    // Twice after the heading, once in the bar code.
    QList<const PrintItem*> headings;
    int numeros = 0;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].text == "VALE COMBUSTIBLE Nº ") {
            headings << &items[i];
            ASSERT_LT(i + 1, items.size());
            EXPECT_EQ(items[i + 1].text, n);
            EXPECT_EQ(items[i + 1].y, items[i].y);
            EXPECT_EQ(items[i].fontSize, 14);
            EXPECT_EQ(items[i].column, 47);
        }
        if (items[i].kind == PrintItem::Text && items[i].text == n) ++numeros;
    }
    ASSERT_EQ(headings.size(), 2);
    EXPECT_EQ(headings[0]->y, 1200);
    EXPECT_EQ(headings[1]->y, 8700);
    EXPECT_EQ(numeros, 2);
    int barcodes = 0;
    for (const PrintItem& i : items) barcodes += i.kind == PrintItem::Barcode;
    EXPECT_EQ(barcodes, 1);

    // The bar code: the text with start and stop, bars as libzint encodes them.
    const PrintItem* bc = doc.find("VALE COMBUSTIBLE " + n);
    ASSERT_NE(bc, nullptr);
    EXPECT_EQ(bc->kind, PrintItem::Barcode);
    EXPECT_EQ(bc->encoded, "*VALE COMBUSTIBLE " + n + "*");
    EXPECT_EQ(bc->column, 42);
    EXPECT_EQ(recordedElements(bc->bars), zintElements("VALE COMBUSTIBLE " + n));
    EXPECT_LT(doc.find("Firma Automatica:")->y, bc->y);
    EXPECT_GT(doc.find("Departamento Administrativo")->y, bc->y);

    // Cuts: station and driver at 33 characters, vehicle at 20, each then visibly cut where it
    // would reach the next item of its line (the driver before KILOMETRAJE); the rest whole.
    auto count = [&](const QString& t) {
        int c = 0;
        for (const PrintItem& i : items) c += i.text == t;
        return c;
    };
    EXPECT_EQ(count("ESTACION DE SERVICIOS SAN JORGE D"), 2);
    const PrintItem* chofer = doc.findContaining("PEDRO RAMIREZ GONZALEZ");
    ASSERT_NE(chofer, nullptr);
    ASSERT_TRUE(chofer->text.endsWith(QChar(0x2026))) << chofer->text.toStdString();
    EXPECT_TRUE(QString("PEDRO RAMIREZ GONZALEZ DE LA SANT").startsWith(chofer->text.chopped(1)));
    EXPECT_EQ(count(chofer->text), 2);
    const PrintItem* km = doc.find("KILOMETRAJE: ");
    ASSERT_NE(km, nullptr);
    EXPECT_LT(chofer->x + chofer->width, km->x);
    EXPECT_EQ(chofer->y, km->y) << "the driver's line stays one line";
    EXPECT_EQ(count("TOYOTA HILUX CABINA "), 2);
    EXPECT_EQ(count("BBC 456"), 2);
    EXPECT_EQ(count("NAFTA SUPER"), 2);
    EXPECT_EQ(count("98765"), 2);
    EXPECT_EQ(count("05/03/2024"), 2);
    EXPECT_EQ(count("1.500.000"), 2);
    // The value is always followed by " G$" on its line.
    const QStringList lines = doc.pages[0].lines();
    EXPECT_EQ(lines.filter("VALOR AUT.:  | 1.500.000 |  G$").size(), 2) << lines.join("\n").toStdString();
    EXPECT_EQ(count(cuttingLine()), 1);
    EXPECT_EQ(cuttingLine().size(), 144);
    // Company data from the settings, the version from the session.
    EXPECT_NE(doc.findContaining("CON RUC: 80001234-5, EL MISMO"), nullptr);
    EXPECT_EQ(count("AVDA. MCAL. LOPEZ 1234 - ASUNCION - ventas@marvo.com.py - (021) 555 000"), 2);
    EXPECT_EQ(count(" Vale Combustible - VERS. SIST:   "), 2);
    EXPECT_EQ(count(Login::get()->Label7->Caption()), 2);
    const PrintItem* version = doc.find(" Vale Combustible - VERS. SIST:   ");
    EXPECT_TRUE(version->italic);
    EXPECT_EQ(version->y, 5500);
    EXPECT_FALSE(doc.find("Departamento Administrativo")->italic);
    EXPECT_EQ(doc.find("FIRMA DEL FUNCIONARIO")->fontName, "CALIBRI");
    // Pictures: two logos and two rules per part.
    int pictures = 0;
    for (const PrintItem& i : items) pictures += i.kind == PrintItem::Picture;
    EXPECT_EQ(pictures, 8);
    // Printing changes nothing on the screen or in the database.
    EXPECT_EQ(f->Label6->Caption(), n);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Movimientos"), 0);
}

TEST_F(ValePrint, CancellingThePrinterDialogPrintsNothing)
{
    Vehiculos_Vale_Combustibles* f = mostrar();
    Printer::cancelDialogs(true);
    Boxes::expect("LA IMPRESION SE CANCELO");
    f->Command8->press();
    EXPECT_EQ(Printer::recorder().count(), 0);
    ASSERT_EQ(Boxes::seen().size(), 1);
    EXPECT_EQ(Boxes::seen()[0].title, rt::appTitle());
}

TEST_F(ValePrint, AFailingPrinterShowsTheMessage)
{
    Vehiculos_Vale_Combustibles* f = mostrar();
    Printer::usePdf("/nonexistent-folder/vale.pdf");
    Boxes::expect("LA IMPRESION SE CANCELO");
    f->Command8->press();
    Printer::usePdf(QString());
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_FALSE(QFile::exists("/nonexistent-folder/vale.pdf"));
    EXPECT_FALSE(Printer::get().isOpen()) << "the failed job is thrown away";
}

TEST_F(ValePrint, RealPdfRenderedForALook)
{
    Vehiculos_Vale_Combustibles* f = mostrar();
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::tempPath()) + "/vale_combustible";
    QDir().mkpath(dir);
    const QString pdf = dir + "/vale_combustible.pdf";
    const bool impreso = testsupport::printPdf(pdf, [&] { f->Command8->press(); });
    EXPECT_EQ(Boxes::seen().size(), 0) << Boxes::texts().join("; ").toStdString();
    ASSERT_TRUE(impreso);

    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString t = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* want : {"VALE COMBUSTIBLE Nº", "ESTACION DE SERVICIO:", "CHOFER:", "VALOR AUT.:",
                             "1.500.000 G$", "CON RUC: 80001234-5", "Firma Automatica:", "Departamento Administrativo",
                             "FUNCIONARIO"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(want))) << want;
    EXPECT_EQ(t.count("VALE COMBUSTIBLE Nº"), 2) << "the bar code is bars, not text";
    QProcess png;
    png.start("pdftoppm", {"-r", "100", "-png", "-singlefile", pdf, dir + "/vale_combustible"});
    ASSERT_TRUE(png.waitForFinished(60000));
    EXPECT_TRUE(QFile::exists(dir + "/vale_combustible.png"));
}

// The voucher read back by readers no one here wrote: with the names at their longest cuts in
// wide capitals no two words of the PDF overlap or leave the page, every printed word reads
// whole (no letters lost to a ligature: "Automatica", "Administrativo", "Oficina",
// "Estigarribia"), and the signature decodes to its text at 150 and 300 dpi, the largest
// voucher number included.
TEST_F(ValePrint, ThePdfReadsAsPrinted)
{
    {
        QSettings s(testsupport::settingsFile(), QSettings::IniFormat);
        s.setValue("program/Direccion_Empresa_2", "Oficina Estigarribia 1234 - Asunción - ventas@marvo.com.py - 0981 555 000");
    }
    struct Case {
        const char* name;
        qint64 numero;  // 0: the next one
        QString texto;  // station, vehicle and driver
    };
    const QList<Case> cases = {
        {"the first voucher", 0, "ESTACION DE SERVICIOS SAN JORGE DEL PARAGUAY S.R.L."},
        {"the largest number, the widest capitals", 2147483647, QString(40, 'W')},
        {"words of wide capitals", 2147483646, "WWWWW MMMMM WWWWW MMMMM WWWWW MMMMM WWWWW MMMMM"},
    };
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::tempPath()) + "/vale_combustible";
    QDir().mkpath(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetProgram();
        iniciarSesion("TODOS");
        testsupport::truncate({"control_vale_combustibles"});
        if (c.numero > 0)
            testsupport::exec(QString("ALTER TABLE control_vale_combustibles AUTO_INCREMENT = %1").arg(c.numero));
        Vale v;
        v.vehiculo = c.texto;
        v.chapa = "WWW 9999";
        v.funcionario = c.texto;
        v.surtidor = c.texto;
        v.km = "9999999";
        const QString n = QString::number(crearVale(v));
        Vehiculos_Vale_Combustibles* f = abrir();
        elegirVale(f, n.toLongLong());
        const QString pdf = dir + "/vale_lectura.pdf";
        const bool impreso = testsupport::printPdf(pdf, [&] { f->Command8->press(); });
        EXPECT_EQ(Boxes::seen().size(), 0) << Boxes::texts().join("; ").toStdString();
        ASSERT_TRUE(impreso);
        EXPECT_EQ(testsupport::readBackFaults(
                      pdf, {"VALE COMBUSTIBLE Nº " + n, "ESTACION DE SERVICIO: FECHA: 05/03/2024", "VEHICULO: CHAPA: WWW 9999",
                            "COMBUSTIBLE: DIESEL COMUN", "CHOFER: KILOMETRAJE: 9999999", "VALOR AUT.: 1.500.000 G$",
                            "Firma Automatica:", "Departamento Administrativo", "Vale Combustible - VERS. SIST:",
                            "Oficina Estigarribia 1234 - Asunción - ventas@marvo.com.py - 0981 555 000",
                            "FECHA ABASTECIDO:", "Nº DE FACTURA:", "FIRMA DEL FUNCIONARIO"}),
                  QStringList());
        for (int dpi : {150, 300})
            EXPECT_EQ(testsupport::pdfBarcodes(pdf, dpi, dir + "/vale_lectura_" + QString::number(dpi)),
                      QStringList{"VALE COMBUSTIBLE " + n})
                << dpi << " dpi";
    }
}
