// FACTURAR: the approved project's payment plan, as the grid shows it, becomes one "VM"
// receivable per payment, and the project becomes "FACTURADO", all in one transaction.
#include "projects/Control_De_Proyectos.h"

#include "lookup/Lookup.h"
#include "projects/Proyectos_Flujo.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

using namespace rt;

void Control_De_Proyectos::Command32_Click()
{
    // A plan that cannot be invoiced is refused before the question.
    const auto pagos = pagosDelPlan(QStringLiteral("POR FAVOR CARGUE UNA FORMA DE PAGO"),
                                    QStringLiteral("EL VALOR DE LAS PARCELAS NO ES VALIDO"), nullptr, Decimal(1));
    if (!pagos) return;
    const auto fecha = ParseDate(MaskEdBox3->Text());
    if (!fecha) {
        MsgBox(QStringLiteral("INFORME UNA FECHA CORRECTA"));
        return;
    }
    if (MsgBox(QStringLiteral("Esta seguro que desea FACTURAR ESTE PROYECTO?"), vbYesNo, QStringLiteral(" MARVO ")) !=
        vbYes)
        return;

    proyectos::Factura f;
    f.proyecto = lookup::codeOf(Label4->Caption()).value_or(-1);
    f.fecha = *fecha;
    f.codCliente = Text27->Text();
    f.cliente = Text5->Text();
    f.usuario = session::Session::current().login;
    f.sucursal = Combo4->Text();
    f.ciudad = Text4->Text();
    f.codVendedor = Text11->Text();
    f.vendedor = Text14->Text();
    f.ruc = Text13->Text();
    f.moneda = Combo1->Text();
    f.alias = Text21->Text();
    for (const PagoPlan& p : *pagos) f.cuotas.push_back({p.monto, p.vencimiento, p.porcentaje});

    if (!proyectos::facturar(Comandos_Consultas::BD_S(), f)) {
        estadoCambiado(nullptr);
        return;
    }
    volverALista();
}
