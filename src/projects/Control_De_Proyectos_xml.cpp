// The PROMOB import of the ambiente on show (SUBIR): the file is chosen, read and checked
// whole, and its items are stored as the ambiente's next upload; the XML total and its
// status follow what is stored.
#include "projects/Control_De_Proyectos.h"

#include "projects/Proyectos_Flujo.h"
#include "projects/Proyectos_Xml.h"
#include "lookup/Lookup.h"
#include "runtime/CommonDialog.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

using namespace rt;

QString Control_De_Proyectos::pasoCargando(int guardados)
{
    static const char* const kCiclo[] = {"CARGANDO", "CARGANDO.", "CARGANDO..", "CARGANDO..."};
    return QString::fromLatin1(kCiclo[guardados % 4]);
}

void Control_De_Proyectos::Command33_Click()
{
    // A project another station invoiced or deleted since it was loaded takes no upload:
    // refused before the file is chosen, and again by the write.
    const auto proyecto = lookup::codeOf(Label4->Caption());
    if (proyecto && !aceptado(proyectos::consultar(Comandos_Consultas::MYCONEX(), *proyecto,
                                                   proyectos::Comando::Modificar),
                              Frame1))
        return;
    Comandos_Consultas::Hora_Servidor();
    const QDateTime inicio = Comandos_Consultas::FECHA_SERVIDOR;
    const QString archivo = ShowOpen(this, QStringLiteral("Seleccione el archivo a subir"));
    if (archivo.isEmpty()) return;

    // The caption shows the progress while the screen is busy, and is "SUBIR" again
    // however the import ends.
    auto mostrar = [this](const QString& caption) {
        Command33->setCaption(caption);
        Command33->repaint();
    };
    struct Reponer {
        std::function<void()> f;
        ~Reponer() { f(); }
    } reponer{[this] { Command33->setCaption(QStringLiteral("SUBIR")); }};
    mostrar(pasoCargando(0));

    const auto ambiente = lookup::codeOf(Label60->Caption());
    const proyectos::xml::Lectura lectura = proyectos::xml::leerArchivo(archivo);
    if (!lectura.valido || !proyecto || !ambiente) {
        Cargar_Total_XML();
        Command33->setCaption(QStringLiteral("SUBIR"));
        MsgBox(lectura.valido ? proyectos::xml::mensajeInvalido() : lectura.mensaje());
        return;
    }
    proyectos::xml::Destino destino;
    destino.proyecto = *proyecto;
    destino.ambiente = *ambiente;
    destino.usuario = session::Session::current().login;
    destino.registro = inicio;
    const proyectos::xml::Subida subida = proyectos::xml::guardar(
        Comandos_Consultas::BD_S(), destino, lectura.items, [&](int guardados) { mostrar(pasoCargando(guardados)); });
    if (subida.acceso != proyectos::Acceso::Permitido) {
        Command33->setCaption(QStringLiteral("SUBIR"));
        aceptado(subida.acceso, Frame1);
        return;
    }
    Cargar_Total_XML();
    // A click queued during the upload does not upload again.
    refuseQueuedClicks(this, {Command33});
}

void Control_De_Proyectos::conectarXmlYContrato()
{
    Command33->Click = [this] { Command33_Click(); };
    Command38->Click = [this] { Command38_Click(); };
}
