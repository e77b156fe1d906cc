// The contract print run (IMPRIMIR of the print frame): its checks, the contract date, the
// audit of the run, the printer choice and one document with the front page and/or the
// clause pages.
#include "projects/Control_De_Proyectos.h"

#include "projects/Contrato_Proyecto.h"
#include "projects/Proyectos_Flujo.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "runtime/Printer.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

using namespace rt;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

namespace {

const QString kMarvoSA = QStringLiteral("MARVO S.A.");

// What a run prints: "0" the front page, "1" the clauses, "2" both.
QString tipoImpresion(const proyectos::Contrato& c)
{
    return c.portada && c.clausulas ? QStringLiteral("2") : c.portada ? QStringLiteral("0") : QStringLiteral("1");
}

// A run of the contract, the document of both its writes (the contract date, then the
// audit): the project, the date, the pages and the ambientes printed. A run pressed again
// after the answer of either write was lost is the same run; what it kept says how far
// the earlier press got.
rt::db::Document documentoCorrida(qlonglong proyecto, const QDate& fecha, const proyectos::Contrato& c)
{
    QVariantList datos = {fecha, tipoImpresion(c)};
    for (const proyectos::ContratoAmbiente& a : c.filas)
        if (a.habilitado) datos << a.codIten << a.codOrd;
    return proyectos::documento(QStringLiteral("CONTRATO"), QStringLiteral("CONTRATO DEL %1").arg(FormatDate(fecha)),
                                proyecto, datos);
}

const QString kPaso = QStringLiteral("paso");
const QString kAuditado = QStringLiteral("AUDITADO");

}  // namespace

proyectos::Contrato Control_De_Proyectos::contratoEnPantalla() const
{
    proyectos::Contrato c;
    c.portada = Check1->Value() == 1;
    c.clausulas = Check2->Value() == 1;
    c.proyecto = Label4->Caption();
    c.codCliente = Text27->Text();
    c.nombre = Text5->Text();
    c.rucCliente = Text13->Text();
    c.contacto = Text2->Text();
    c.email = Text3->Text();
    c.proyectista = Text14->Text();
    c.fechaContrato = MaskEdBox5->Text();
    c.tipoContrato = Combo7->Text();
    c.direccionEntrega = Text31->Text();
    c.barrioEntrega = Text29->Text();
    c.ciudadEntrega = Text34->Text();
    c.departamentoEntrega = Text51->Text();
    c.moneda = Combo1->Text();
    c.total = Label49->Caption();
    c.cuotas = Combo3->Text();
    const FlexGrid* g = MSHFlexGrid2;
    for (int r = 1; r < g->Rows(); ++r) {
        proyectos::ContratoAmbiente a;
        a.fila = r;
        a.codOrd = g->TextMatrix(r, 0);
        a.orden = g->TextMatrix(r, 1);
        a.ambiente = g->TextMatrix(r, 2);
        a.tipo = g->TextMatrix(r, 3);
        a.linea = g->TextMatrix(r, 4);
        a.cantidad = g->TextMatrix(r, 5);
        a.valor = g->TextMatrix(r, 7);
        a.habilitado = g->TextMatrix(r, 8) == QStringLiteral("SI");
        a.codIten = g->TextMatrix(r, 9);
        a.plazo = g->TextMatrix(r, 10);
        c.filas.push_back(a);
    }
    for (int col = 0; col < MSHFlexGrid4->Cols(); ++col)
        c.pagos.push_back({MSHFlexGrid4->TextMatrix(3, col), MSHFlexGrid4->TextMatrix(2, col)});
    c.empresa = proyectos::ContratoEmpresa::deSettings();
    return c;
}

void Control_De_Proyectos::Command38_Click()
{
    // A click queued during the run neither stores nor prints the contract again.
    if (imprimirContrato()) refuseQueuedClicks(this, {Command38});
}

bool Control_De_Proyectos::imprimirContrato()
{
    // The payments must add up to the project total within one unit.
    Decimal suma;
    for (int col = 0; col < MSHFlexGrid4->Cols(); ++col) suma += planMonto(col);
    if ((suma - totalProyecto()).abs() > Decimal(1)) {
        MsgBox(QStringLiteral("EL VALOR DE LAS PARCELAS NO ES VALIDO"));
        return false;
    }
    if (Check1->Value() == 0 && Check2->Value() == 0) {
        MsgBox(QStringLiteral("POR FAVOR SELECCIONE, ALGO PARA IMPRIMIR"), vbCritical, kMarvoSA);
        return false;
    }
    if (MSHFlexGrid4->TextMatrix(1, 0).isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR CARGUE UNA FORMA DE PAGO"), vbCritical, kMarvoSA);
        return false;
    }
    const auto fecha = ParseDate(MaskEdBox5->Text());
    if (!fecha) {
        MsgBox(QStringLiteral("POR FAVOR INFORME UNA FECHA VALIDA"), vbCritical, kMarvoSA);
        return false;
    }
    Comandos_Consultas::Hora_Servidor();
    const QDateTime ahora = Comandos_Consultas::FECHA_SERVIDOR;
    const qlonglong proyecto = lookup::codeOf(Label4->Caption()).value_or(-1);

    proyectos::Contrato contrato = contratoEnPantalla();
    const db::Document corrida = documentoCorrida(proyecto, *fecha, contrato);

    // The contract date is stored before the printer is chosen; a project that no longer
    // exists stores nothing and the run goes on. A date stored already is not written
    // again, unless a write of this station waits to be found out (it may be this run's).
    bool auditada = false;
    const QVariant guardada =
        db::scalar(BD_S(), QStringLiteral("SELECT Fecha_Contrato FROM proyectos WHERE Cod_Proyecto = ?"), {proyecto});
    if (db::pending(BD_S()) || (guardada.isValid() && guardada.toDate() != *fecha)) {
        const db::Kept hecho = db::transact(BD_S(), corrida, [&] {
            db::exec(BD_S(), QStringLiteral("UPDATE proyectos SET Fecha_Contrato = ? WHERE Cod_Proyecto = ?"),
                     {*fecha, proyecto});
        });
        // The earlier press of this run stored its audit too: it is not stored again.
        auditada = hecho.value(kPaso) == kAuditado;
    }

    // Everything the pages print is read before the document opens.
    if (const auto falta = contrato.leer(MYCONEX())) {
        if (*falta == QStringLiteral("EL CLIENTE NO EXISTE"))
            MsgBox(*falta, vbOKOnly, kMarvoSA);
        else
            MsgBox(*falta);
        return true;
    }

    Printer& p = Printer::get();
    if (!p.choose(this)) {
        MsgBox(p.withReason(QStringLiteral("LA IMPRESION SE CANCELO")));
        return true;
    }
    try {
        if (!auditada) registrarImpresion(corrida, proyecto, *fecha, ahora, contrato);
        proyectos::ContratoImagenes imagenes = imagenesContrato();
        contrato.imprimir(p, imagenes);
    } catch (...) {
        p.KillDoc();
        throw;
    }
    if (!p.EndDoc()) MsgBox(p.failureTold(QStringLiteral("LA IMPRESION SE CANCELO") + QLatin1Char('\n') + p.lastError()));
    return true;
}

// One audit row per enabled ambiente under the project's next print number, taken under
// the numbering lock.
void Control_De_Proyectos::registrarImpresion(const db::Document& corrida, qlonglong proyecto, const QDate& fecha,
                                              const QDateTime& ahora, const proyectos::Contrato& c)
{
    const QString tipo = tipoImpresion(c);
    const QString usuario = session::Session::current().login;
    db::transact(BD_S(), corrida, [&] {
        db::keep(BD_S(), kPaso, kAuditado);
        db::takeTurn(BD_S(), QStringLiteral("auditoria_contratos.cod_imp"));
        const int numero = db::scalar(BD_S(),
                                      QStringLiteral("SELECT COALESCE(MAX(cod_imp), 0) + 1 "
                                                     "FROM auditoria_control_impresion_contratos "
                                                     "WHERE Cod_Proyecto = ? FOR UPDATE"),
                                      {proyecto})
                               .toInt();
        for (const proyectos::ContratoAmbiente& a : c.filas) {
            if (!a.habilitado) continue;
            db::exec(BD_S(),
                     QStringLiteral("INSERT INTO auditoria_control_impresion_contratos (cod_imp, Usuario, "
                                    "Fecha_Contrato, Fecha_Impresion, Cod_Proyecto, Cod_Iten, Cod_Ord, Tipo_Impresion) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {numero, usuario, fecha, ahora, proyecto, a.codIten.toLongLong(), a.codOrd.toLongLong(), tipo});
        }
    });
}

proyectos::ContratoImagenes Control_De_Proyectos::imagenesContrato() const
{
    // Our own pictures are drawn once; the company's clause pages are read on every run.
    static const proyectos::ContratoImagenes propias = proyectos::ContratoImagenes::propias();
    proyectos::ContratoImagenes i = propias;
    i.clausulasDeSettings();
    return i;
}
