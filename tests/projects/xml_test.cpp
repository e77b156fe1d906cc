// PROMOB import (SUBIR) on an ambiente being changed, the XML total and status it leaves,
// and the item-list opener.
#include "ProyectosFixture.h"

#include "projects/Listado_Items_XML.h"
#include "projects/Proyectos_Xml.h"
#include "runtime/CommonDialog.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using testsupport::Boxes;

namespace {

// These tests build PROMOB files as text, hand them to the form through a scripted open-file
// dialog and press SUBIR. The small builders nest: item gives one ITEM, categoria wraps items in a
// CATEGORY and documento makes the whole file; subir writes it to a temporary folder and clicks.
// The results are read from the table lista_produtos_xml, from the status colour in Label41 and
// from the XML total in Label100. An ambiente must be open for changes before SUBIR is enabled,
// which editarAmbiente takes care of.
QString item(const QString& ref, const QString& unit = QStringLiteral("10"), const QString& sinAtributo = {})
{
    QString s = QStringLiteral("<ITEM");
    const QList<std::pair<QString, QString>> at = {{"GROUP", "G-" + ref},   {"FAMILY", "F-" + ref},
                                                    {"REFERENCE", ref},     {"QUANTITY", "2"},
                                                    {"DESCRIPTION", "MUEBLE " + ref}, {"DEPTH", "600"},
                                                    {"HEIGHT", "720"},      {"WIDTH", "450"}};
    for (const auto& [k, v] : at)
        if (k != sinAtributo) s += QStringLiteral(" %1=\"%2\"").arg(k, v);
    // Two ORDER elements on purpose: the importer has to take the first one, inside TABLE. A price
    // of 999 in the results would mean that it read the second.
    return s + QStringLiteral("><PRICE><TABLE><ORDER UNIT=\"%1\"/></TABLE><ORDER UNIT=\"999\"/></PRICE></ITEM>").arg(unit);
}

QString categoria(const QStringList& items)
{
    // The line breaks between items put white text among the elements, as an indented file has; it
    // must not count as an item.
    return QStringLiteral("<CATEGORY NAME=\"C\"><ITEMS>\n  ") + items.join(QStringLiteral("\n  ")) +
           QStringLiteral("\n</ITEMS></CATEGORY>");
}

QString documento(const QString& cuerpo)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LISTING><HEADER/>") + cuerpo +
           QStringLiteral("</LISTING>");
}

class Xml : public ::testing::Test {
protected:
    // One project with two ambientes, neither with an upload. InvalidFilesStoreNothing also calls
    // this itself to start over between its passes.
    void SetUp() override
    {
        proy::limpiar("TODOS");
        proy::proyecto({.numero = 1});
        proy::version(1, 1, "A1", "COCINA", "0", "0", "1");
        proy::version(1, 2, "B1", "LIVING", "0", "0", "3");
        ASSERT_TRUE(dir_.isValid());
        // Takes the place of the file dialog: it records the title and returns respuesta_, where
        // an empty path means that the user cancelled.
        rt::setOpenFileAnswer([this](const QString& title) {
            titulos_ << title;
            return respuesta_;
        });
    }
    void TearDown() override
    {
        // The answer captures this fixture, so it is removed before the object goes away.
        rt::setOpenFileAnswer({});
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }

    // Writes the text as UTF-8 and returns its path. The same name is overwritten, and the file is
    // closed when f leaves the scope, so the content is on disk before the importer opens it.
    QString archivo(const QString& contenido, const QString& nombre = QStringLiteral("promob.xml"))
    {
        const QString path = dir_.path() + QLatin1Char('/') + nombre;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido.toUtf8());
        return path;
    }

    // The project loaded, opened for changes, and ambiente `fila` of the grid opened for changes.
    Control_De_Proyectos* editarAmbiente(int fila = 1)
    {
        // The order matters: the project is opened for changes first, the click on the row arms
        // Timer3, the timer shows the ambiente, and only then does Command18 unlock SUBIR.
        Control_De_Proyectos* f = proy::abrir();
        proy::cargar(f, 1);
        f->Command4->click();
        f->MSHFlexGrid2->clickCell(fila, 2);
        f->Timer3->fireIfArmed();
        f->Command18->click();
        EXPECT_TRUE(f->Command33->isEnabled());
        return f;
    }

    // A press of SUBIR on a later turn of the event loop than the one before: an upload
    // refuses only the clicks that waited in the queue while it ran.
    void subir(Control_De_Proyectos* f, const QString& contenido)
    {
        respuesta_ = archivo(contenido);
        rt::releaseQueuedClicks(f);
        f->Command33->click();
    }

    // Deleted with its files when the fixture is destroyed.
    QTemporaryDir dir_;
    QString respuesta_;
    // One entry for each dialog opened, so its size tells whether SUBIR got as far as asking for a
    // file.
    QStringList titulos_;
};

// One string for each stored row, in the order of insertion given by Cod; a row of the second
// upload would read 1|1|2|G|7.0000|ANA.
QStringList filas(const char* sql = "SELECT CONCAT_WS('|', Cod_Proyecto, Cod_Ambiente, Cod_Ord_xml, REFERENCIA, "
                                    "PRECIO, USUARIO) FROM lista_produtos_xml ORDER BY Cod")
{
    return proy::columna(QString::fromLatin1(sql));
}

TEST_F(Xml, UploadsAreNumberedPerAmbienteInFileOrder)
{
    Control_De_Proyectos* f = editarAmbiente(1);
    // Two categories of three items: six rows in file order under upload 1; an ITEMS
    // outside any CATEGORY adds nothing; comments and processing instructions are skipped.
    subir(f, documento(categoria({item("A", "1"), "<!-- nota -->", item("B", "2"), "<?promob x?>", item("C", "3")}) +
                       "<ITEMS>" + item("FUERA", "50") + "</ITEMS>" +
                       categoria({item("D", "4"), item("E", "5"), item("F", "6")})));
    EXPECT_EQ(titulos_, QStringList{"Seleccione el archivo a subir"});
    EXPECT_EQ(filas(), (QStringList{"1|1|1|A|1.0000|ANA", "1|1|1|B|2.0000|ANA", "1|1|1|C|3.0000|ANA",
                                    "1|1|1|D|4.0000|ANA", "1|1|1|E|5.0000|ANA", "1|1|1|F|6.0000|ANA"}));
    // All six rows carry one registration time, taken for the upload and not for each row.
    EXPECT_EQ(proy::columna("SELECT COUNT(DISTINCT Fecha_Registro) FROM lista_produtos_xml"), QStringList{"1"});
    EXPECT_EQ(proy::columna("SELECT CONCAT_WS('|', GRUPO, FAMILIA, CANTIDAD, DESCRIPCION, Depth, Height, Width) "
                            "FROM lista_produtos_xml ORDER BY Cod LIMIT 1"),
              QStringList{"G-A|F-A|2|MUEBLE A|600|720|450"});
    EXPECT_EQ(f->Command33->Caption(), "SUBIR");
    EXPECT_EQ(f->Label41->BackColor(), 0x00FF00u);
    EXPECT_EQ(f->Label100->Caption(), "42.000") << "(1 + ... + 6) x 2000";

    // A second upload of the same ambiente is number 2 and is the one the total follows.
    subir(f, documento(categoria({item("G", "7")})));
    EXPECT_EQ(proy::columna("SELECT MAX(Cod_Ord_xml) FROM lista_produtos_xml WHERE Cod_Ambiente = 1"),
              QStringList{"2"});
    // 7 x 2000. Adding both uploads together would give 56.000.
    EXPECT_EQ(f->Label100->Caption(), "14.000");

    // The first upload of another ambiente of the project is number 1.
    f->Command16->click();
    // The other ambiente starts again from 1; numbering by project would make this upload number
    // 3.
    f->MSHFlexGrid2->clickCell(2, 2);
    f->Timer3->fireIfArmed();
    EXPECT_EQ(f->Label41->BackColor(), 0x0000FFu) << "no upload yet";
    f->Command18->click();
    subir(f, documento(categoria({item("K", "1.5")})));
    EXPECT_EQ(proy::columna("SELECT CONCAT_WS('|', Cod_Ambiente, Cod_Ord_xml, PRECIO) FROM lista_produtos_xml "
                            "WHERE REFERENCIA = 'K'"),
              QStringList{"2|1|1.5000"});
    EXPECT_EQ(f->Label41->BackColor(), 0x00FF00u);
    EXPECT_EQ(f->Label100->Caption(), "3.000");
}

TEST_F(Xml, UnitTextsGiveTheirLeadingNumber)
{
    struct Caso {
        const char* unit;
        const char* precio;
    };
    // The number is read from the left with the point as decimal sign and ends at the first
    // character that does not fit. So 1.234,50 is 1.234 and 12,5 is 12, while a text with no
    // leading number counts as 0. The column keeps four decimals, so 2.123456 is rounded up to
    // 2.1235.
    const Caso casos[] = {{"1.234,50", "1.2340"}, {" 99.9 ", "99.9000"}, {"12,5", "12.0000"}, {"", "0.0000"},
                          {"ABC", "0.0000"},      {"7.", "7.0000"},      {".5", "0.5000"},    {"-3", "-3.0000"},
                          {"2.123456", "2.1235"}};
    QStringList items, esperado;
    int n = 0;
    for (const Caso& c : casos) {
        items << item(QString::number(++n), c.unit);
        esperado << c.precio;
    }
    Control_De_Proyectos* f = editarAmbiente(1);
    subir(f, documento(categoria(items)));
    EXPECT_EQ(proy::columna("SELECT CONCAT(PRECIO) FROM lista_produtos_xml ORDER BY Cod"), esperado);
    // The empty text and ABC: an item with no readable price is stored at zero, not skipped.
    EXPECT_EQ(proy::columna("SELECT COUNT(*) FROM lista_produtos_xml WHERE PRECIO = 0"), QStringList{"2"});
}

TEST_F(Xml, TheLargestTotalIsTakenAndAnUploadStoredBeyondItStillOpens)
{
    // Just under 5.000.000 x 2000 is the largest guaraní total.
    Control_De_Proyectos* f = editarAmbiente(1);
    // The sum is 4.999.999,99, one hundredth under the bound, and times 2000 it gives
    // 9.999.999.980.
    subir(f, documento(categoria({item("A", "3000000"), item("B", "1999999.99")})));
    EXPECT_EQ(f->Label100->Caption(), "9.999.999.980");
    EXPECT_EQ(filas().size(), 2);

    // An upload stored by a version that took any price: the ambiente opens again, its
    // total is empty, and only CALCULAR, which needs it, is refused.
    testsupport::exec("UPDATE lista_produtos_xml SET PRECIO = 1000000000000 WHERE REFERENCIA = 'B'");
    f->Command16->click();
    f->MSHFlexGrid2->clickCell(1, 2);
    f->Timer3->fireIfArmed();
    EXPECT_TRUE(f->Frame1->Visible());
    EXPECT_EQ(f->Label41->BackColor(), 0x00FF00u);
    EXPECT_EQ(f->Label100->Caption(), "");
    f->Command18->click();
    Boxes::expect("POR FAVOR CONFIRME TODOS LOS VALORES QUE DEVE HAVER ALGUN ERROR");
    f->Command25->click();
    EXPECT_EQ(Boxes::pending(), 0);
}

// Files that cannot be imported: the message, nothing stored, the status as the stored
// uploads set it (red without one, green with an earlier one).
TEST_F(Xml, InvalidFilesStoreNothing)
{
    const QString bueno = documento(categoria({item("A", "1")}));
    struct Caso {
        const char* nombre;
        QString contenido;
        QString mensaje;
    };
    const QString inv = QStringLiteral("ARCHIVO XML INVALIDO");
    // A refusal inside an item names its position, counted from 1, and its REFERENCE when there is
    // one. In the total case 3.000.000 + 2.000.000 reaches 5.000.000 at item 2, so that item is
    // named though a third follows. Loose text takes a position as well: SUELTO is item 2. The
    // internal entity is declared but not used, so the declaration is enough to refuse the file.
    const Caso casos[] = {
        {"not xml", "esto no es xml", inv},
        {"broken", "<LISTING><CATEGORY><ITEMS>" + item("A"), inv},
        {"no items", documento("<CATEGORY><ITEMS></ITEMS></CATEGORY>"), inv},
        {"items outside category only", documento("<ITEMS>" + item("A") + "</ITEMS>"), inv},
        {"missing attribute", documento(categoria({item("A"), item("B", "2", "WIDTH")})),
         inv + "\nITEM 2 (REFERENCE B): FALTA EL ATRIBUTO WIDTH"},
        {"missing price", documento(categoria({"<ITEM GROUP=\"g\" FAMILY=\"f\" REFERENCE=\"R\" QUANTITY=\"1\" "
                                               "DESCRIPTION=\"d\" DEPTH=\"1\" HEIGHT=\"1\" WIDTH=\"1\"/>"})),
         inv + "\nITEM 1 (REFERENCE R): FALTA PRICE/ORDER"},
        {"missing unit", documento(categoria({QString(item("U")).replace("UNIT=\"10\"", "VALOR=\"10\"")})),
         inv + "\nITEM 1 (REFERENCE U): FALTA EL ATRIBUTO UNIT DE PRICE/ORDER"},
        {"price beyond the bound", documento(categoria({item("A"), item("B", "1000000000000")})),
         inv + "\nITEM 2 (REFERENCE B): PRECIO FUERA DE RANGO"},
        {"negative price beyond the bound", documento(categoria({item("A", "-10000000000")})),
         inv + "\nITEM 1 (REFERENCE A): PRECIO FUERA DE RANGO"},
        {"total beyond the bound", documento(categoria({item("A", "3000000"), item("B", "2000000"), item("C")})),
         inv + "\nITEM 2 (REFERENCE B): PRECIO FUERA DE RANGO"},
        {"text among the items", documento(categoria({item("A"), "SUELTO"})), inv + "\nITEM 2: NO ES UN ELEMENTO"},
        {"external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE LISTING [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>\n"
         "<LISTING><CATEGORY><ITEMS>" + QString(item("A")).replace("MUEBLE A", "&xxe;") + "</ITEMS></CATEGORY></LISTING>",
         inv},
        {"internal entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE LISTING [<!ENTITY e \"MUCHO\">]>\n<LISTING>" + categoria({item("A")}) +
             "</LISTING>",
         inv},
        {"undeclared entity", documento(categoria({QString(item("A")).replace("MUEBLE A", "&nada;")})), inv},
    };
    // The whole list runs twice, because a refused file must leave an ambiente without uploads red
    // and one with an earlier upload green with its old total.
    for (bool conAnterior : {false, true}) {
        SCOPED_TRACE(conAnterior ? "after an upload" : "first upload");
        // The first pass ends by resetting the program, so the second needs its data and the
        // dialog answer set up again.
        SetUp();
        Control_De_Proyectos* f = editarAmbiente(1);
        if (conAnterior) {
            subir(f, bueno);
            ASSERT_EQ(filas().size(), 1);
        }
        // All the files go through one open form: after each refusal SUBIR must still work for the
        // next.
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            Boxes::expect(c.mensaje);
            subir(f, c.contenido);
            EXPECT_EQ(Boxes::pending(), 0);
            EXPECT_EQ(filas().size(), conAnterior ? 1 : 0);
            EXPECT_EQ(f->Command33->Caption(), "SUBIR");
            EXPECT_EQ(f->Label41->BackColor(), conAnterior ? 0x00FF00u : 0x0000FFu);
            // The earlier file holds one item with price 1, hence 1 x 2000.
            EXPECT_EQ(f->Label100->Caption(), conAnterior ? "2.000" : "");
        }
        testsupport::resetProgram();
    }
}

// Every attribute fits its column or the file is refused, naming the item, before
// anything is stored. Length is counted in characters: a text of exactly the column's
// size is stored whole, also when its characters take several bytes or two UTF-16 units.
TEST_F(Xml, AttributesLongerThanTheirColumnsRefuseTheFile)
{
    struct Caso {
        const char* atributo;
        int largo;
    };
    // The largest number of characters taken for each attribute.
    const Caso casos[] = {{"GROUP", 255},      {"FAMILY", 255}, {"REFERENCE", 255}, {"QUANTITY", 60},
                          {"DESCRIPTION", 500}, {"DEPTH", 60},   {"HEIGHT", 60},     {"WIDTH", 60}};
    // "Ñ" (two bytes) and a character outside the basic plane (four bytes, two UTF-16 units), in turn.
    const QString enie = QString::fromUtf8("\xC3\x91");
    const QString clave = QString::fromUtf8("\xF0\x9D\x84\x9E");
    // Alternates the two characters. For 255 that is 128 of the first and 127 of the second: 382
    // UTF-16 units and 764 bytes. A check on QString::size() or on the bytes would refuse a text
    // that fits.
    auto texto = [&](int n) {
        QString t;
        for (int i = 0; i < n; ++i) t += i % 2 ? clave : enie;
        return t;
    };
    Control_De_Proyectos* f = editarAmbiente(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.atributo);
        testsupport::truncate({"lista_produtos_xml"});
        auto conValor = [&](const QString& v) {
            QString it = item("R");
            const QString a = QString::fromLatin1(c.atributo);
            // Moves past the space, the name, the equals sign and the quote (the + 3) to the first
            // character of the value; for GROUP that is 8 places after the space.
            const int i = int(it.indexOf(" " + a + "=\"")) + int(a.size()) + 3;
            const int fin = int(it.indexOf('"', i));
            return it.replace(i, fin - i, v);
        };
        const QString exacto = texto(c.largo);
        subir(f, documento(categoria({item("A"), conValor(exacto)})));
        // Both items are stored, so the exact length is accepted.
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM lista_produtos_xml").toInt(), 2);

        testsupport::truncate({"lista_produtos_xml"});
        // When REFERENCE itself is the one too long, the message leaves it out and names the item
        // by its position alone.
        const QString nombre = QString::fromLatin1(c.atributo) == "REFERENCE" ? QString() : QString(" (REFERENCE R)");
        Boxes::expect(QString("ARCHIVO XML INVALIDO\nITEM 2%1: EL ATRIBUTO %2 TIENE MAS DE %3 CARACTERES")
                          .arg(nombre, c.atributo)
                          .arg(c.largo));
        // One character more than fits. Item A before it is valid, yet it must not be stored
        // either: the whole file is checked before the first row is written.
        subir(f, documento(categoria({item("A"), conValor(exacto + "X")})));
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM lista_produtos_xml").toInt(), 0);
        EXPECT_EQ(f->Command33->Caption(), "SUBIR");
    }
    // The stored text is the one of the file, whole.
    testsupport::truncate({"lista_produtos_xml"});
    subir(f, documento(categoria({QString(item("A")).replace("MUEBLE A", texto(500))})));
    EXPECT_EQ(testsupport::scalar("SELECT DESCRIPCION FROM lista_produtos_xml").toString(), texto(500));
}

// An upload is a change of its project: once another station invoiced, approved or
// deleted the project, SUBIR stores nothing and says so, whether the change came before
// the click or while the file was being chosen.
TEST_F(Xml, AnUploadForAProjectChangedMeanwhileIsRefused)
{
    struct Caso {
        const char* nombre;
        const char* cambio;
        bool alElegir;  // the other station changes the project while the file is chosen
    };
    // A change made before the click is found before the dialog opens. One made inside the dialog
    // comes after that check, so the state has to be looked at again once the file is chosen.
    const Caso casos[] = {
        {"invoiced before the click", "UPDATE proyectos SET Estado = 'FACTURADO' WHERE Cod_Proyecto = 1", false},
        {"deleted before the click", "UPDATE proyectos SET Activo = '1' WHERE Cod_Proyecto = 1", false},
        {"invoiced while the file is chosen", "UPDATE proyectos SET Estado = 'FACTURADO' WHERE Cod_Proyecto = 1", true},
        {"approved while the file is chosen", "UPDATE proyectos SET Estado = 'APROVADO' WHERE Cod_Proyecto = 1", true},
        {"deleted while the file is chosen", "UPDATE proyectos SET Activo = '1' WHERE Cod_Proyecto = 1", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        proy::limpiar("TODOS");
        proy::proyecto({.numero = 1});
        proy::version(1, 1, "A1", "COCINA", "0", "0", "1");
        Control_De_Proyectos* f = editarAmbiente(1);
        // The count of dialogs must belong to this case alone.
        titulos_.clear();
        const QString path = archivo(documento(categoria({item("A", "1"), item("B", "2")})));
        // Replaces the answer set in SetUp. It captures the locals of this pass by reference, so
        // it serves only until the pass ends; the next one sets its own and TearDown removes the
        // last. The update runs while SUBIR waits for the path, just as another station would do
        // it.
        rt::setOpenFileAnswer([&](const QString& title) {
            titulos_ << title;
            if (c.alElegir) testsupport::exec(QString::fromLatin1(c.cambio));
            return path;
        });
        if (!c.alElegir) testsupport::exec(QString::fromLatin1(c.cambio));
        Boxes::expect("EL ESTADO DEL PROYECTO FUE CAMBIADO POR OTRO USUARIO");
        f->Command33->click();
        EXPECT_EQ(titulos_.size(), c.alElegir ? 1 : 0) << "refused before the file is chosen when it can be";
        EXPECT_TRUE(filas().isEmpty()) << "nothing stored";
        EXPECT_EQ(f->Command33->Caption(), "SUBIR");
        EXPECT_EQ(f->Label41->BackColor(), 0x0000FFu) << "still no upload";
        EXPECT_FALSE(f->Frame1->Visible()) << "the ambiente panel is closed";
        testsupport::resetProgram();
    }
}

TEST_F(Xml, LargeFilesAndCancelledDialogs)
{
    Control_De_Proyectos* f = editarAmbiente(1);
    // Cancelled: nothing read, nothing shown, the caption untouched.
    respuesta_.clear();
    f->Command33->click();
    EXPECT_EQ(titulos_.size(), 1);
    EXPECT_EQ(f->Command33->Caption(), "SUBIR");
    EXPECT_EQ(f->Label41->BackColor(), 0x0000FFu);

    // A file above 20 MB is refused before it is read, a valid one at the limit is not.
    const QString cabeza = documento(categoria({item("A", "1")}));
    // The 7 is the length of the comment marks, four characters before and three after, so the
    // file is exactly kMaxBytes long. All of it is ASCII, so characters and bytes agree.
    QString relleno = "<!--" + QString(int(proyectos::xml::kMaxBytes) - int(cabeza.size()) - 7, QLatin1Char('x')) + "-->";
    respuesta_ = archivo(cabeza + relleno);
    EXPECT_EQ(QFile(respuesta_).size(), proyectos::xml::kMaxBytes);
    f->Command33->click();
    EXPECT_EQ(filas().size(), 1);
    // One more space keeps the XML valid, so size is the only reason left to refuse it.
    respuesta_ = archivo(cabeza + relleno + " ", "grande.xml");
    Boxes::expect("ARCHIVO XML INVALIDO");
    // Without this, the press could be taken for one that waited in the queue during the upload
    // above, and be ignored.
    rt::releaseQueuedClicks(f);
    f->Command33->click();
    EXPECT_EQ(filas().size(), 1);
}

// The caption steps once per stored item and is painted at each step.
class Pinturas : public QObject {
public:
    // Watches the paint events of a widget, which must be a QPushButton because eventFilter casts
    // it to one.
    explicit Pinturas(QWidget* w) : w_(w) { w->installEventFilter(this); }
    // The captions in the order they were painted, with equal neighbours kept once.
    QStringList vistas;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == w_ && e->type() == QEvent::Paint) {
            const QString t = static_cast<QPushButton*>(w_)->text();
            // A second paint of the same caption adds nothing, so a repaint asked for by the
            // window system does not change the result.
            if (vistas.isEmpty() || vistas.last() != t) vistas << t;
        }
        // False lets the event go on, so the button still paints itself.
        return false;
    }

private:
    QWidget* w_;
};

TEST_F(Xml, CaptionCyclesOnceForEveryStoredItem)
{
    Control_De_Proyectos* f = editarAmbiente(1);
    // A window that is not exposed gets no paint events, and the list would stay empty.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    Pinturas pinturas(f->Command33);
    subir(f, documento(categoria({item("1"), item("2"), item("3"), item("4"), item("5")})));
    // Five items give six captions: one before the first item and one step after each. The points
    // go from none to three and start over, so the fifth step shows one point again. SUBIR is
    // absent because the restored caption has not been painted yet.
    EXPECT_EQ(pinturas.vistas, (QStringList{"CARGANDO", "CARGANDO.", "CARGANDO..", "CARGANDO...", "CARGANDO",
                                            "CARGANDO."}));
    EXPECT_EQ(f->Command33->Caption(), "SUBIR");
    EXPECT_EQ(filas().size(), 5);
    // The step repeats every four items; 8 is back at the caption without points.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Control_De_Proyectos::pasoCargando(i), pinturas.vistas[i % 4]);
}

TEST_F(Xml, ItemListOpenerByPermission)
{
    // Ambiente 1 has two uploads, ambiente 2 none.
    struct Caso {
        const char* alcance;
        bool permiso;
        bool abre;
    };
    for (const Caso c : {Caso{"QUELMA", false, false}, Caso{"QUELMA", true, true}, Caso{"TODOS", false, true}}) {
        SCOPED_TRACE(std::string(c.alcance) + (c.permiso ? " with 23" : " without 23"));
        proy::limpiar(c.alcance);
        proy::proyecto({.numero = 1});
        proy::version(1, 1, "A1", "COCINA", "0", "0", "1");
        proy::version(1, 2, "B1", "LIVING", "0", "0", "3");
        // The latest upload is the one listed: NUEVO and OTRO give 2,5 + 3 = 5,50, while VIEJO
        // from upload 1 must not appear or count.
        testsupport::exec("INSERT INTO lista_produtos_xml (Cod_Ambiente, Cod_Proyecto, Cod_Ord_xml, GRUPO, PRECIO) "
                          "VALUES (1, 1, 1, 'VIEJO', 1), (1, 1, 2, 'NUEVO', 2.5), (1, 1, 2, 'OTRO', 3)");
        if (c.permiso) proy::permisos({23, 32});
        Control_De_Proyectos* f = editarAmbiente(1);
        if (!c.abre) Boxes::expect("NO TIENES PERMISO PARA VER EL LISTADO DE ITENS");
        f->Command34->click();
        ASSERT_EQ(Listado_Items_XML::isLoaded(), c.abre);
        if (!c.abre) continue;
        Listado_Items_XML* l = Listado_Items_XML::get();
        // The list form fills itself from its Timer1, so nothing can be read before the timer is
        // fired.
        ASSERT_TRUE(l->Timer1->fireIfArmed());
        EXPECT_EQ(l->Label1->Caption(), "2");
        EXPECT_EQ(l->Label2->Caption(), "1");
        EXPECT_EQ(l->Label3->Caption(), "1");
        EXPECT_EQ(l->MSHFlexGrid1->TextMatrix(1, 0), "NUEVO");
        EXPECT_EQ(l->MSHFlexGrid1->TextMatrix(2, 0), "OTRO");
        EXPECT_EQ(l->Label10->Caption(), "5,50");

        // The ambiente without upload: an empty list, no message.
        f->Command16->click();
        f->MSHFlexGrid2->clickCell(2, 2);
        f->Timer3->fireIfArmed();
        f->Command18->click();
        f->Command34->click();
        // The list form is still open from before. The second press arms its timer again, and the
        // run replaces the old rows with those of ambiente 2.
        ASSERT_TRUE(l->Timer1->fireIfArmed());
        EXPECT_EQ(l->Label1->Caption(), "");
        EXPECT_EQ(l->Label2->Caption(), "2");
        EXPECT_EQ(l->MSHFlexGrid1->TextMatrix(1, 0), "");
        EXPECT_EQ(l->Label10->Caption(), "0,00");
    }
}

}  // namespace
