// The project's workflow: the wiring of its buttons, and the presentation to the customer
// with the customer's answer (APRESENTAR) and the final approval (APROVACION).
#include "projects/Control_De_Proyectos.h"

#include "lookup/Lookup.h"
#include "projects/Proyectos_Flujo.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

using namespace rt;
using Comandos_Consultas::BD_S;

namespace {
const QString kEstadoCambiado = QStringLiteral("EL ESTADO DEL PROYECTO FUE CAMBIADO POR OTRO USUARIO");
}

// Each handler captures this and runs a member of this screen. Command2 opens the frame for the
// current step, and Command11 and Command20 are the OK buttons inside those frames.
void Control_De_Proyectos::conectarFlujo()
{
    Command2->Click = [this] { Command2_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    Command20->Click = [this] { Command20_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    Command25->Click = [this] { Command25_Click(); };
    Command27->Click = [this] { Command27_Click(); };
    Command24->Click = [this] { Command24_Click(); };
    Command26->Click = [this] { Command26_Click(); };
    Command29->Click = [this] { Command29_Click(); };
    Command30->Click = [this] { Command30_Click(); };
    Command31->Click = [this] { Command31_Click(); };
    Command32->Click = [this] { Command32_Click(); };

    // The answers selected when the screen opens.
    Option3->setValue(true);
    // Command20_Click tests only Option14, so an approval with Option14 left unset is recorded as
    // SI.
    Option13->setValue(true);
}

// Leaves the project when its state no longer fits the action. cerrar is the frame to hide and may
// be null when the caller has none open.
void Control_De_Proyectos::estadoCambiado(Frame* cerrar)
{
    MsgBox(kEstadoCambiado, vbExclamation, QStringLiteral(" MARVO "));
    if (cerrar) cerrar->setVisible(false);
    volverALista();
}

// Turns the result of a workflow write into go on or stop, and true comes back only for Permitido.
// A changed state closes the frame and returns to the list, while a project not found shows a
// message and leaves the frame open with what was typed.
bool Control_De_Proyectos::aceptado(proyectos::Acceso acceso, Frame* cerrar)
{
    switch (acceso) {
    case proyectos::Acceso::Permitido:
        return true;
    case proyectos::Acceso::EstadoCambiado:
        estadoCambiado(cerrar);
        return false;
    case proyectos::Acceso::SinProyecto:
        MsgBox(QStringLiteral("NO SE ENCONTRO EL PROYECTO"));
        return false;
    }
    // Reached only by a value outside the three cases, which counts as a refusal.
    return false;
}

// ---------------------------------------------------------------- APRESENTAR / APROVACION

void Control_De_Proyectos::Command2_Click()
{
    // The frames keep what was typed in them last time.
    if (Command2->Caption() == QStringLiteral("APRESENTAR")) {
        // The button's caption picks the step, and a caption other than the two tested opens
        // nothing. Move gets the frame's own width and height, so only its position changes.
        Frame6->Move(3720, 2760, Frame6->Width(), Frame6->Height());
        Frame6->setVisible(true);
        Frame6->raise();
        Frame12->setVisible(false);
        focusIfPossible(MaskEdBox4);
    } else if (Command2->Caption() == QStringLiteral("APROVACION")) {
        Frame23->Move(3720, 2760, Frame23->Width(), Frame23->Height());
        Frame23->setVisible(true);
        Frame23->raise();
        Frame12->setVisible(false);
        focusIfPossible(Option13);
    }
}

// OK of the presentation: the presentation row and the new state, together.
void Control_De_Proyectos::Command11_Click()
{
    // The date is checked before the question, so a bad one leaves the frame open for correction.
    const auto fecha = ParseDate(MaskEdBox4->Text());
    if (!fecha) {
        MsgBox(QStringLiteral("INFORME UNA FECHA CORRECTA"));
        focusIfPossible(MaskEdBox4);
        return;
    }
    if (MsgBox(QStringLiteral("Esta seguro que APRESENTASTE ESTE PROYECTO?"), vbYesNo, QStringLiteral(" MARVO ")) != vbYes)
        return;
    proyectos::Presentacion p;
    // Label4 holds the number taken from the clicked list row; without a readable code the project
    // is sent as -1.
    p.proyecto = lookup::codeOf(Label4->Caption()).value_or(-1);
    p.fecha = *fecha;
    p.presentadoPor = Text24->Text();
    p.detalles = Text25->Text();
    p.usuario = session::Session::current().login;
    // Ajustar is the fallback when none of the three tested options is set.
    p.respuesta = Option4->Value()   ? proyectos::Respuesta::Aguardar
                  : Option5->Value() ? proyectos::Respuesta::Aprovado
                  : Option6->Value() ? proyectos::Respuesta::Recusado
                                     : proyectos::Respuesta::Ajustar;
    // The frame is hidden and the list reloaded only after an accepted write.
    if (!aceptado(proyectos::presentar(BD_S(), p), Frame6)) return;
    Frame6->setVisible(false);
    volverALista();
}

// OK of the approval: SI approves, NO refuses with the details; dated by the server now.
void Control_De_Proyectos::Command20_Click()
{
    if (MsgBox(QStringLiteral("Esta seguro de la confirmacion del PROYECTO?"), vbYesNo, QStringLiteral(" MARVO ")) != vbYes)
        return;
    // Must run before FECHA_SERVIDOR is read, so that the approval carries the server's date and
    // not the workstation's.
    Comandos_Consultas::Hora_Servidor();
    const QDate hoy = Comandos_Consultas::FECHA_SERVIDOR.date();
    const qint64 proyecto = lookup::codeOf(Label4->Caption()).value_or(-1);
    const bool si = !Option14->Value();
    if (!aceptado(proyectos::aprobar(BD_S(), proyecto, si, hoy, session::Session::current().login, Text26->Text()),
                  Frame23))
        return;
    Frame23->setVisible(false);
    volverALista();
}
