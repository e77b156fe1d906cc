// The project list of the branch, its search box and the click that opens a project.
#include "projects/Control_De_Proyectos.h"

#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

#include <QSqlQuery>

using namespace rt;
using Comandos_Consultas::MYCONEX;

namespace {

// Back colour of a list row by the project's state; 0 leaves the grid's own.
quint32 colorEstado(const QString& estado)
{
    // States without a colour here, such as FACTURADO, fall through to 0, which the caller skips.
    if (estado == QStringLiteral("PENDIENTE")) return 0x0000FF;
    if (estado == QStringLiteral("AGUARDANDO")) return 0x00FFFF;
    if (estado == QStringLiteral("AJUSTANDO")) return 0xC0E0FF;
    if (estado == QStringLiteral("APROVADO")) return 0x00FF00;
    if (estado == QStringLiteral("RECUSADO")) return 0xFFC0C0;
    return 0;
}

}  // namespace

void Control_De_Proyectos::Timer1_Timer()
{
    // The interval is cleared first so that one arming gives one reload.
    Timer1->setInterval(0);
    modoLista();

    // One row per project (the number is unique), newest first within each state.
    QString sql = QStringLiteral(
        "SELECT Cod_Proyecto AS `Nº PROY.`, DATE_FORMAT(Fecha_Ini_Proyecto, '%d/%m/%Y') AS FECHA, "
        "Cod_Cliente AS COD, Cliente AS CLIENTE, Descripcion AS DESCRIPCION, PROYECTISTA, Estado AS ESTADO "
        "FROM proyectos WHERE Sucursal = ? AND Activo = '0'");
    // The values must be added in the order of the question marks: branch, then user if
    // restricted, then the four search values.
    QVariantList binds = {Combo4->Text()};
    // Without this permission the list holds only rows whose Usuario_Modificado is the current
    // login.
    if (Acceso_Proyectos != QStringLiteral("PERMITIDO")) {
        sql += QStringLiteral(" AND Usuario_Modificado = ?");
        binds << session::Session::current().login;
    }
    const QString buscar = Maskedbox1->Text();
    // Invoiced projects are hidden until something is searched for; a search covers them too.
    if (buscar.isEmpty()) {
        sql += QStringLiteral(" AND Estado <> 'FACTURADO'");
    } else {
        // The project number is compared only with a text that is a number.
        sql += QStringLiteral(" AND (Cliente LIKE ? OR Cod_Cliente = ? OR Cod_Proyecto = ? OR Descripcion LIKE ?)");
        // A text with no code binds -1, so the search then rests on the client and description
        // conditions.
        const auto numero = lookup::codeOf(buscar);
        binds << db::likeContains(buscar) << buscar << QVariant::fromValue<qlonglong>(numero ? *numero : -1)
              << db::likeContains(buscar);
    }
    // The limit applies after the sort, so past 100 rows the states last in descending order, such
    // as AGUARDANDO, are cut first.
    sql += QStringLiteral(" ORDER BY Estado DESC, Cod_Proyecto DESC LIMIT 0, 100");

    MSHFlexGrid1->setVisible(false);
    QSqlQuery q = db::exec(MYCONEX(), sql, binds);
    MSHFlexGrid1->Clear();
    MSHFlexGrid1->bind(q);
    // Row 0 is the heading; an empty result is reset to the heading and one blank row.
    if (MSHFlexGrid1->Rows() < 2 || MSHFlexGrid1->TextMatrix(1, 0).isEmpty()) {
        MSHFlexGrid1->Clear();
        MSHFlexGrid1->setRows(2);
    } else {
        for (int r = 1; r < MSHFlexGrid1->Rows(); ++r) {
            // Column 6 is ESTADO, the seventh field of the SELECT, so reordering the fields means
            // changing this index.
            const quint32 c = colorEstado(MSHFlexGrid1->TextMatrix(r, 6));
            if (c != 0) MSHFlexGrid1->setRowColors(r, c, 0);
        }
    }
    MSHFlexGrid1->setCols(7);
    lookup::setWidths(MSHFlexGrid1, {900, 1100, 700, 4500, 4500, 4500, 1300});
    lookup::setTitles(MSHFlexGrid1, {"Nº PROY.", "FECHA", "COD", "CLIENTE", "DESCRIPCION", "PROYECTISTA", "ESTADO"});
    MSHFlexGrid1->setVisible(true);
}

void Control_De_Proyectos::Maskedbox1_Change()
{
    // The query is left to Timer1_Timer, which reads the box when it fires.
    arm(Timer1);
}

void Control_De_Proyectos::Combo4_Click()
{
    arm(Timer1);
}

void Control_De_Proyectos::MSHFlexGrid1_Click()
{
    const int r = MSHFlexGrid1->MouseRow();
    // Clicks on the heading or outside the rows open nothing.
    if (r < 1 || r >= MSHFlexGrid1->Rows()) return;
    MSHFlexGrid1->setRow(r);
    // The number goes into Label4 before Timer10 is armed, and the workflow buttons read the
    // project from there.
    Label4->setCaption(MSHFlexGrid1->TextMatrix(r, 0));
    arm(Timer10);
}
