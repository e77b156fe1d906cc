// A stored date-time is shown as the wall-clock value it holds, also a time that the
// station's zone skipped: Asunción went from 00:00 to 01:00 on 01/10/2023, and a server in
// another zone wrote rows stamped 00:30 that night.
#include "zona_estacion.h"

#include "session/usuarios_fixture.h"

#include "projects/Listado_Items_XML.h"
#include "runtime/FlexGrid.h"
#include "session/Central_Mensajes.h"
#include "session/Comandos_Consultas.h"
#include "session/Crear_Usuario.h"

#include <QDateTime>
#include <functional>

namespace {

// Kept as text and bound that way in each case: turned into a local QDateTime first, the value
// would already be invalid before it reached the table.
const QString kHueco = QStringLiteral("2023-10-01 00:30:00");

// Leaves ADMIN logged in with MYCONEX open before the test body runs; the loop in the test repeats
// those last two steps after each reset.
class HoraGuardada : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        usuarios::datosBasicos();
        // The cases read row 1 of a grid, so a message or upload item left from before could stand
        // where the new row is expected.
        testsupport::truncate({"Mensages", "lista_produtos_xml"});
        admin = usuarios::crearUsuario("ADMIN", "ADMIN", "TODOS", "1");
        usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "TODOS", "1");
        Comandos_Consultas::Abrir_MYCONEX();
    }
    void TearDown() override
    {
        // EXPECT and not ASSERT: a failed ASSERT would return here and skip the reset below.
        EXPECT_EQ(testsupport::Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }
    qint64 admin = 0;
};

TEST_F(HoraGuardada, ATimeTheStationsZoneSkippedShowsAsStored)
{
    // QDateTime takes a bare date and time as local time. In a zone without the gap, a screen that
    // converts through local time would show 00:30 too, and the cases would prove nothing, so the
    // test stops here.
    ASSERT_FALSE(QDateTime(QDate(2023, 10, 1), QTime(0, 30)).isValid())
        << "00:30 of 01/10/2023 must not exist in the station's zone";

    struct Caso {
        const char* what;
        std::function<QString()> mostrado;  // stores the time and returns what the screen shows
        QString esperado;
    };
    const Caso casos[] = {
        {"message viewer: sending time",
         [] {
             usuarios::crearUsuario("ANA", "ANA", "QUELMA");
             testsupport::exec("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Estado, Asunto) "
                               "VALUES (?, 'ANA', 'ADMIN', 'hola', '0', 'VIAJE')",
                               {kHueco});
             Central_Mensajes* f = Central_Mensajes::get();
             EXPECT_TRUE(f->Timer8->fireIfArmed());
             EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 1), "00:30") << "the list shows it";
             // The list gives only hour and minute; the click on the row brings the full date and
             // time into Text8.
             f->MSHFlexGrid1->clickCell(1, 0);
             return f->Text8->Text();
         },
         "01/10/2023 00:30:00"},
        {"user register: last login in the list",
         [this] {
             testsupport::exec("UPDATE Usuarios SET Online = ? WHERE Cod_Usuario = ?", {kHueco, admin});
             Crear_Usuario* f = Crear_Usuario::get();
             f->Show();
             EXPECT_TRUE(f->Timer1->fireIfArmed());
             return f->MSHFlexGrid1->TextMatrix(1, 6);
         },
         "01/10/2023 00:30:00"},
        {"items of an upload: time of the upload",
         [] {
             testsupport::exec("INSERT INTO lista_produtos_xml (Cod_Ambiente, Cod_Proyecto, Cod_Ord_xml, GRUPO, PRECIO, "
                               "Fecha_Registro) VALUES (1, 1, 1, 'COCINA', 1, ?)",
                               {kHueco});
             Listado_Items_XML* l = Listado_Items_XML::get();
             // The captions match the three codes of the row inserted above, all 1, and are set
             // before the handler is called directly.
             l->Label1->setCaption("1");
             l->Label2->setCaption("1");
             l->Label3->setCaption("1");
             l->Timer1_Timer();
             return l->MSHFlexGrid1->TextMatrix(1, 10);
         },
         "01/10/2023 00:30"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.mostrado(), c.esperado);
        // Each case starts from a fresh program, but the user is not created again: the code in
        // admin stays good for the new login.
        testsupport::resetProgram();
        usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "TODOS", "1");
        Comandos_Consultas::Abrir_MYCONEX();
    }
}

}  // namespace
