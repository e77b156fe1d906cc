// The reservations of the open ambiente: NEW, SALVAR / OK and ELIMINAR of the entry panel.
// They act only while the ambiente is being added or modified (its OK shown).
#include "projects/Control_De_Proyectos.h"

#include "lookup/Lookup.h"
#include "projects/Proyectos_Flujo.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

using namespace rt;
using Comandos_Consultas::BD_S;

void Control_De_Proyectos::Command27_Click()
{
    if (!Frame11->Visible()) return;
    for (TextBox* t : {Text46, Text44, Text35, Text49, Text47, Text48}) t->setText(QString());
    Frame27->Move(0, 0, Frame27->Width(), Frame27->Height());
    Frame27->setVisible(true);
    Frame27->raise();
    Command24->setCaption(QStringLiteral("SALVAR"));
    Label54->setCaption(QStringLiteral("NUEVO"));
    focusIfPossible(Text46);
}

void Control_De_Proyectos::Command24_Click()
{
    if (!Frame11->Visible()) return;
    const QString incompleto = QStringLiteral("POR FAVOR COMPLETE CORRECTAMENTE TODOS LOS CAMPOS");
    for (TextBox* t : {Text46, Text44, Text35, Text49, Text47, Text48}) {
        if (t->Text().isEmpty()) {
            MsgBox(incompleto);
            return;
        }
    }
    if (!lengthsFit(Text35)) return;
    // The amounts are stored as the numbers they show.
    const auto cantidad = ParseBoundedAmount(Text47->Text());
    const auto precio = ParseBoundedAmount(Text49->Text());
    const auto total = ParseBoundedAmount(Text48->Text());
    if (!cantidad || !precio || !total) {
        MsgBox(incompleto);
        return;
    }
    proyectos::Reserva r;
    r.proyecto = lookup::codeOf(Label4->Caption()).value_or(-1);
    r.ambiente = lookup::codeOf(Label60->Caption()).value_or(-1);
    r.produto = Text35->Text();
    r.cantidad = *cantidad;
    // The price and total as the project's currency shows them.
    r.precio = AsCurrency(*precio, Combo1->Text());
    r.total = AsCurrency(*total, Combo1->Text());
    r.codProveedor = Text46->Text();
    r.proveedor = Text44->Text();
    r.usuario = session::Session::current().login;
    r.comisiona = Combo8->Text() == QStringLiteral("SI") ? QStringLiteral("1") : QStringLiteral("0");

    if (Command24->Caption() == QStringLiteral("SALVAR")) {
        if (!aceptado(proyectos::agregarReserva(BD_S(), r), Frame1)) return;
    } else if (Command24->Caption() == QStringLiteral("OK")) {
        // A reservation deleted meanwhile is not written again; the reload shows what is left.
        if (const auto codigo = lookup::codeOf(Label54->Caption()))
            if (!aceptado(proyectos::cambiarReserva(BD_S(), *codigo, r), Frame1)) return;
    }
    volverAReservas();
}

void Control_De_Proyectos::Command26_Click()
{
    if (!Frame11->Visible()) return;
    if (MsgBox(QStringLiteral("Esta seguro que desea ELIMINAR "), vbYesNo, QStringLiteral(" QOR INTERNET ")) != vbYes)
        return;
    // "NUEVO" names no reservation: nothing is deleted.
    if (const auto codigo = lookup::codeOf(Label54->Caption()))
        if (!aceptado(proyectos::borrarReserva(BD_S(), *codigo, lookup::codeOf(Label4->Caption()).value_or(-1),
                                               lookup::codeOf(Label60->Caption()).value_or(-1)),
                      Frame1))
            return;
    volverAReservas();
}

void Control_De_Proyectos::volverAReservas()
{
    Frame27->setVisible(false);
    MSHFlexGrid3->setVisible(false);
    arm(Timer3);
}
