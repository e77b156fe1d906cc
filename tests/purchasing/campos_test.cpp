// The fields of the purchase order answer alike on the purchase-order screen and on the
// project checking screen, which carries them under the same names: Enter moves, the
// line total, the product and supplier look-ups, upper case, and the two product kinds.
#include "OrdenFixture.h"

#include "runtime/Controls.h"

#include <QApplication>
#include <QTest>

#include <utility>
#include <vector>

using namespace ordentest;

namespace {

enum Pantalla : unsigned { kOrden = 1, kConf = 2, kAmbas = kOrden | kConf };

using Textos = std::vector<std::pair<const char*, const char*>>;

struct Caso {
    const char* nombre;
    unsigned pantallas;
    Textos antes;          // fields written before the keys (their change handlers run)
    const char* campo;     // the field that has the focus and takes the keys
    const char* teclas;    // typed one by one; "\r" is Enter
    Textos despues;        // texts expected afterwards
    const char* foco;      // where the focus is then
    const char* focoConf;  // on the checking screen, when it differs
};

QString texto(QWidget* w)
{
    if (auto* t = dynamic_cast<rt::TextBox*>(w)) return t->Text();
    if (auto* a = dynamic_cast<rt::TextArea*>(w)) return a->Text();
    if (auto* m = dynamic_cast<rt::MaskEdBox*>(w)) return m->Text();
    ADD_FAILURE() << "not a text field: " << w->objectName().toStdString();
    return {};
}

void escribir(QWidget* w, const QString& t)
{
    if (auto* b = dynamic_cast<rt::TextBox*>(w)) b->setText(t);
    else if (auto* a = dynamic_cast<rt::TextArea*>(w)) a->setText(t);
    else if (auto* m = dynamic_cast<rt::MaskEdBox*>(w)) m->setText(t);
    else ADD_FAILURE() << "not a text field: " << w->objectName().toStdString();
}

QWidget* control(QWidget* pantalla, const char* nombre)
{
    auto* w = pantalla->findChild<QWidget*>(QString::fromLatin1(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
}

const std::vector<Caso>& casos()
{
    static const std::vector<Caso> c = {
        {"CantidadRecalculaElTotal", kAmbas, {{"Text4", "2"}, {"Text11", "1500"}}, "Text4", "\r",
         {{"Text11", "1.500,00"}, {"Text13", "3.000,00"}}, "Text11", nullptr},
        {"PrecioRecalculaElTotal", kAmbas, {{"Text4", "2"}, {"Text11", "0,5"}}, "Text11", "\r",
         {{"Text11", ",50"}, {"Text13", "1,00"}}, "Text23", nullptr},
        {"PrecioVacioNoHaceNada", kAmbas, {{"Text4", "2"}}, "Text11", "\r", {{"Text13", ""}}, "Text11", nullptr},
        {"CantidadNoNumericaSoloPasa", kAmbas, {{"Text11", "10"}}, "Text4", "\r", {{"Text11", "10"}, {"Text13", ""}},
         "Text11", nullptr},
        {"CantidadSoloDigitos", kAmbas, {}, "Text4", "1a2,5", {{"Text4", "12,5"}}, "Text4", nullptr},
        {"ProductoBuscaElNombre", kAmbas, {{"Text6", "50"}}, "Text6", "\r",
         {{"Text5", "BISAGRA 35MM"}, {"Text2", "SIN REGISTRO"}, {"Text12", "MADERAS NORTE"}}, "Text4", nullptr},
        {"ProductoInexistenteNoMueve", kAmbas, {{"Text6", "99"}}, "Text6", "\r", {{"Text5", ""}}, "Text6", nullptr},
        {"NombreAlaCantidad", kAmbas, {}, "Text5", "\r", {}, "Text4", nullptr},
        {"UltimoPrecioAlTotal", kAmbas, {}, "Text2", "x\r", {{"Text2", ""}}, "Text13", nullptr},
        {"ProyectoAlBotonDeLaLinea", kAmbas, {}, "Text23", "\r", {}, "Command11", nullptr},
        {"CadastradoAlCodigo", kAmbas, {}, "Option1", "\r", {}, "Text6", nullptr},
        {"AVulsoAlNombre", kAmbas, {}, "Option2", "\r", {}, "Text5", nullptr},
        {"ProveedorEnMayusculasYResponsable", kAmbas, {{"Text9", "7"}}, "Text9", "\r",
         {{"Text1", "MADERAS DEL SUR"}, {"Text8", "INT 5A"}}, "Text18", nullptr},
        {"ProveedorInexistenteNoMueve", kAmbas, {{"Text1", "QUEDA"}, {"Text9", "99"}}, "Text9", "\r",
         {{"Text1", "QUEDA"}}, "Text9", nullptr},
        {"NombreYTelefonoEnMayusculas", kAmbas, {{"Text1", "ferreteria sur"}, {"Text8", "int 7b"}}, "Text1", "",
         {{"Text1", "FERRETERIA SUR"}, {"Text8", "INT 7B"}}, "Text1", nullptr},
        {"Text1AlNombreDelProducto", kAmbas, {}, "Text1", "\r", {}, "Text5", nullptr},
        {"Text3AlText9", kAmbas, {}, "Text3", "\r", {}, "Text9", nullptr},
        {"ResponsableAlBotonNuevaLinea", kAmbas, {}, "Text18", "\r", {}, "Command4", nullptr},
        // The confirm button lies in a hidden frame on the checking screen: the focus stays.
        {"ObsSinSaltoDeLinea", kAmbas, {{"Text14", ""}}, "Text14", "obs\r", {{"Text14", "OBS"}}, "Command3", "Text14"},
        {"CodigoClienteConFormato", kConf, {{"Text7", "1234"}}, "Text7", "\r", {{"Text7", "1.234"}}, nullptr, "Text7"},
    };
    return c;
}

class Campos : public OrdenTest {
protected:
    void SetUp() override
    {
        OrdenTest::SetUp();
        proveedor(7, "maderas del sur", "int 5a");
        proveedor(3, "MADERAS NORTE");
        producto(50, "BISAGRA 35MM", 3, "MADERAS NORTE");
        proyecto(10, "1");
    }

    // The order screen with a new order and its line panel open.
    QWidget* ordenLista()
    {
        abrir();
        nuevo("01/03/2024", "");
        return f;
    }
    // The checking screen with a project picked, MODIFICAR pressed and the line panel open.
    QWidget* conferenciaLista()
    {
        abrirConf();
        elegirProyecto("10");
        c->Command13->press();
        return c;
    }
    template <class S>
    void correr(S* s, Pantalla p)
    {
        s->show();
        QApplication::setActiveWindow(s);
        ASSERT_TRUE(QTest::qWaitForWindowActive(s));
        for (const Caso& k : casos()) {
            if (!(k.pantallas & p)) continue;
            SCOPED_TRACE(std::string(k.nombre) + (p == kOrden ? " (orden)" : " (conferencia)"));
            s->Command4->press();  // the line panel, empty, on "CADASTRADO"
            ASSERT_TRUE(s->Frame8->isVisibleTo(s));
            for (const auto& [campo, valor] : k.antes) escribir(control(s, campo), QString::fromUtf8(valor));
            QWidget* w = control(s, k.campo);
            w->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), w);
            for (QChar ch : QString::fromUtf8(k.teclas)) {
                if (ch == QLatin1Char('\r')) testsupport::press(w, Qt::Key_Return);
                else testsupport::type(w, QString(ch));
            }
            for (const auto& [campo, valor] : k.despues) EXPECT_EQ(texto(control(s, campo)), QString::fromUtf8(valor)) << campo;
            const char* foco = p == kConf && k.focoConf ? k.focoConf : k.foco;
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(foco));
        }
    }
};

TEST_F(Campos, TeclasEnLaOrdenDeCompra)
{
    ordenLista();
    correr(f, kOrden);
}

TEST_F(Campos, TeclasEnLaConferencia)
{
    conferenciaLista();
    correr(c, kConf);
}

// "CADASTRADO" takes the product by its code, "A VULSO" by a typed name; a user's click
// on either sets the fields, also when the option was already selected.
TEST_F(Campos, CadastradoYAVulso)
{
    for (Pantalla p : {kOrden, kConf}) {
        SCOPED_TRACE(p == kOrden ? "orden" : "conferencia");
        QWidget* s = p == kOrden ? ordenLista() : conferenciaLista();
        auto* o1 = static_cast<rt::OptionButton*>(control(s, "Option1"));
        auto* o2 = static_cast<rt::OptionButton*>(control(s, "Option2"));
        auto* t5 = static_cast<rt::TextBox*>(control(s, "Text5"));
        auto* t6 = static_cast<rt::TextBox*>(control(s, "Text6"));
        static_cast<rt::CommandButton*>(control(s, "Command4"))->press();
        EXPECT_TRUE(o1->Value());
        struct Paso {
            rt::OptionButton* opcion;
            bool nombreEscrito;  // Text5 takes typing, Text6 does not
        };
        for (const Paso& paso : {Paso{o2, true}, Paso{o2, true}, Paso{o1, false}, Paso{o1, false}}) {
            // Between the clicks the fields are set the other way, so a click that runs
            // nothing shows.
            t5->setLocked(paso.nombreEscrito);
            t6->setLocked(!paso.nombreEscrito);
            t6->setEnabled(!paso.nombreEscrito);
            paso.opcion->click();
            EXPECT_TRUE(paso.opcion->Value());
            EXPECT_EQ(t5->Locked(), !paso.nombreEscrito);
            EXPECT_EQ(t5->BackColor(), paso.nombreEscrito ? rt::vbWhite : rt::vbInactiveTitleBar);
            EXPECT_EQ(t6->Locked(), paso.nombreEscrito);
            EXPECT_EQ(t6->isEnabled(), !paso.nombreEscrito);
            EXPECT_EQ(t6->BackColor(), paso.nombreEscrito ? rt::vbInactiveTitleBar : rt::vbWhite);
        }
        // A typed name shows in capitals.
        o2->click();
        t5->setFocus();
        testsupport::type(t5, "tornillo");
        EXPECT_EQ(t5->Text(), "TORNILLO");
    }
}

}  // namespace
