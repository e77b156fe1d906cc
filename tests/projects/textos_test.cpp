// The header's currency is one its list offers, and a text longer than its column is told,
// both before anything is written.
#include "ProyectosFixture.h"

using testsupport::Boxes;

namespace {

// Each test brings the header to the point where one value is wrong, presses the button and checks
// the message, the frame shown and the table proyectos. A new project goes through Command1 and
// Command9, which opens Frame9 only when the currency is accepted; a stored one is loaded, opened
// with Command4 and saved with Command10.
class Textos : public ::testing::Test {
protected:
    void SetUp() override { proy::limpiar("TODOS"); }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }
};

TEST_F(Textos, ANewProjectsCurrencyIsOneOfItsList)
{
    Control_De_Proyectos* f = proy::abrir();
    f->Command1->click();
    // The other fields are filled first, so the currency is the one thing that can hold Command9
    // back.
    f->Text27->setText("1");
    testsupport::press(f->Text27, Qt::Key_Return);
    f->Text11->setText("3");
    // Near misses on purpose: text after a valid currency, a cut one, none at all and the prompt
    // of the box. Only a whole match may pass.
    for (const char* moneda : {"G$X", "U$", "", "ELEGIR"}) {
        f->Combo1->setText(QString::fromLatin1(moneda));
        Boxes::expect("PRIMERO TENES QUE INFORMAR LA MONEDA");
        f->Command9->click();
        EXPECT_EQ(Boxes::pending(), 0) << moneda;
        EXPECT_FALSE(f->Frame9->Visible()) << moneda;
    }
    f->Combo1->setText("G$");
    f->Command9->click();
    EXPECT_TRUE(f->Frame9->Visible());
    // Accepting the currency opens the next frame but stores no project yet.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM proyectos").toInt(), 0);
}

TEST_F(Textos, TheHeaderSaveChecksTheCurrencyAndTheLengths)
{
    proy::proyecto({.numero = 1, .estado = "AGUARDANDO"});
    Control_De_Proyectos* f = proy::abrir();
    const auto guardada = [] { return proy::columna("SELECT CONCAT_WS('|', Moneda, Telefono, Descripcion) FROM proyectos"); };
    const QStringList antes = guardada();
    // Each entry spoils one field: a trailing space after G$, 61 characters where 60 fit, 256
    // where 255 fit.
    const struct {
        const char* nombre;
        std::function<void(Control_De_Proyectos*)> dejar;
        const char* mensaje;
    } casos[] = {
        {"moneda", [](Control_De_Proyectos* g) { g->Combo1->setText("G$ "); }, "PRIMERO TENES QUE INFORMAR LA MONEDA"},
        {"telefono", [](Control_De_Proyectos* g) { g->Text1->setText(QString(61, QLatin1Char('1'))); },
         "EL CAMPO TEL ES DEMASIADO LARGO (MAXIMO 60 CARACTERES)"},
        {"alias", [](Control_De_Proyectos* g) { g->Text21->setText(QString(256, QLatin1Char('A'))); },
         "EL CAMPO ALIAS ES DEMASIADO LARGO (MAXIMO 255 CARACTERES)"},
    };
    for (const auto& c : casos) {
        // Loading again puts the stored values back, so the bad value of one case does not reach
        // the next.
        proy::cargar(f, 1);
        f->Command4->click();
        c.dejar(f);
        Boxes::expect(c.mensaje);
        f->Command10->click();
        EXPECT_EQ(Boxes::pending(), 0) << c.nombre;
        EXPECT_TRUE(f->Frame5->Visible()) << c.nombre;
        EXPECT_EQ(guardada(), antes) << c.nombre;
    }
}

}  // namespace
