// OK of the ambiente detail: ADICIONAR stores the first version of a new ambiente, SALVAR
// (after MODIFICAR) a further version of the loaded one. A version is always a new row.
#include "projects/Control_De_Proyectos.h"

#include "lookup/Lookup.h"
#include "projects/Proyectos_Flujo.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

using namespace rt;
using Comandos_Consultas::BD_S;

namespace {

const QString kCodigo = QStringLiteral("POR FAVOR, VERIFIQUE EL CODIGO DEL AMBIENTE");
const QString kValores = QStringLiteral("POR FAVOR CONFIRME TODOS LOS VALORES QUE DEVE HAVER ALGUN ERROR");

void codigoRechazado()
{
    MsgBox(kCodigo, vbExclamation | vbOKOnly, QStringLiteral("MARVO S.A."));
}

// An amount field: empty is "not given"; anything else must read as a number within the bound.
bool montoOpcional(const QString& texto, std::optional<Decimal>& out)
{
    out.reset();
    if (texto.trimmed().isEmpty()) return true;
    out = ParseBoundedAmount(texto);
    return out.has_value();
}

bool soloDigitos(const QString& t)
{
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

}  // namespace

void Control_De_Proyectos::Command15_Click()
{
    const bool adicionar = Command15->Caption() == QStringLiteral("ADICIONAR");
    const bool salvar = Command15->Caption() == QStringLiteral("SALVAR");
    if (!adicionar && !salvar) return;

    // What the screen alone can tell is refused before the question.
    if (Text7->Text().trimmed().isEmpty()) {
        codigoRechazado();
        focusIfPossible(Text7);
        return;
    }
    proyectos::Version v;
    if (!montoOpcional(Text19->Text(), v.cantidad) || !montoOpcional(Text22->Text(), v.precio) ||
        !montoOpcional(Text28->Text(), v.total) || !montoOpcional(Label100->Caption(), v.totalXml)) {
        MsgBox(kValores, vbExclamation, QStringLiteral("MARVO"));
        return;
    }
    // A typed price and total are stored as the project's currency shows them (whole
    // guaraníes), also when they were typed without Enter.
    for (std::optional<Decimal>* monto : {&v.precio, &v.total})
        if (*monto) *monto = AsCurrency(**monto, Combo1->Text());

    if (adicionar) Comandos_Consultas::Hora_Servidor();
    const QString pregunta = adicionar ? QStringLiteral("Esta seguro que desea ADICIONAR ESTE NUEVO AMBIENTE")
                                       : QStringLiteral("Esta seguro que desea SALVAR ESTE AMBIENTE");
    if (MsgBox(pregunta, vbYesNo, QStringLiteral(" MARVO ")) != vbYes) return;

    const auto proyecto = lookup::codeOf(Label4->Caption());
    const auto item = lookup::codeOf(Label60->Caption());
    if (adicionar && !soloDigitos(Text20->Text())) {
        // The code test comes first, as the stored rows decide it.
        if (proyecto && item &&
            db::exists(Comandos_Consultas::MYCONEX(),
                       QStringLiteral("SELECT 1 FROM proyectos_itens WHERE Cod_Proyecto = ? AND Cod_Iten <> ? "
                                      "AND Orden_Produto = ? LIMIT 1"),
                       {*proyecto, *item, Text7->Text()})) {
            codigoRechazado();
            return;
        }
        MsgBox(QStringLiteral("EL PERIODO DE ENTREGA ES INCOMPATIBLE"), vbOKOnly);
        return;
    }

    v.proyecto = proyecto.value_or(-1);
    v.item = item.value_or(-1);
    v.tipo = Option1->Value()   ? QStringLiteral("1")
             : Option2->Value() ? QStringLiteral("2")
             : Option7->Value() ? QStringLiteral("3")
                                : QString();
    v.orden = Text7->Text();
    v.ambiente = Text18->Text();
    v.linea = Combo2->Text();
    v.cuerpo = Text8->Text();
    v.puerta = Text10->Text();
    v.complemento = Text9->Text();
    v.tirador = Text12->Text();
    v.accesorios = Text6->Text();
    v.obs = Text23->Text();
    v.plazo = Text20->Text();
    v.usuario = session::Session::current().login;
    v.habilitado = Combo5->Text() == QStringLiteral("SI") ? QStringLiteral("0") : QStringLiteral("1");
    v.descuento = Slider1->Value();

    switch (proyectos::guardarVersion(BD_S(), v)) {
    case proyectos::Guardado::CodigoUsado:
        codigoRechazado();
        return;
    case proyectos::Guardado::SinProyecto:
        aceptado(proyectos::Acceso::SinProyecto, Frame1);
        return;
    case proyectos::Guardado::EstadoCambiado:
        aceptado(proyectos::Acceso::EstadoCambiado, Frame1);
        return;
    case proyectos::Guardado::Ok:
        break;
    }
    Frame1->setVisible(false);
    arm(Timer2);
}
