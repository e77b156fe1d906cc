#include "hr/Ajuste_Lanzamiento_Rrhh.h"

#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"

#include <QSqlQuery>
#include <vector>

using namespace rt;
using Comandos_Consultas::BD_S;

Ajuste_Lanzamiento_Rrhh::Ajuste_Lanzamiento_Rrhh()
    : FormOf("Ajuste_Lanzamiento_Rrhh", QStringLiteral("MARVO - AJUSTE LANZAMIENTO RRHH"), 4800, 2400)
{
    Command1 = new CommandButton(this, "Command1", 1200, 840, 2400, 555, QStringLiteral("CORRIGE RRHH"));
    Command1->Click = [this] { Command1_Click(); };
}

void Ajuste_Lanzamiento_Rrhh::Command1_Click()
{
    if (!Permisos::esTodos()) {
        MsgBox(QStringLiteral("NO TIENES PERMISO"), vbOKOnly);
        return;
    }
    if (MsgBox(QStringLiteral("Esta seguro que desea CORREGIR los lanzamientos de RRHH"), vbYesNo,
               QStringLiteral(" MARVO ")) != vbYes)
        return;
    Comandos_Consultas::Abrir_BD_S();
    // One correction of the whole ledger: pressed again it is the same one. The count it
    // tells is kept with the write.
    const db::Document doc{db::documentKey(QStringLiteral("CORREGIR RRHH"), {}),
                           QStringLiteral("CORRECCION DE LOS LANZAMIENTOS DE RRHH")};
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        int cambiadas = 0;
        // A line whose box name is already set was written by a settlement or corrected
        // before: it stays. The item is the first entry row of the same number on the same
        // employee's account (an old database may have given the number to another
        // employee's item too).
        QSqlQuery q = db::exec(
            BD_S(),
            QStringLiteral("SELECT l.Cod_Movimientos, l.Obs, i.Obs FROM Movimientos l JOIN ("
                           "  SELECT Lanz_rh, Cod_Funcionario, MIN(Cod_Movimientos) AS primero FROM Movimientos "
                           "  WHERE Serie IN ('RH', 'RH_A') GROUP BY Lanz_rh, Cod_Funcionario) p "
                           "ON p.Lanz_rh = l.Lanz_rh AND p.Cod_Funcionario = l.Cod_Funcionario "
                           "JOIN Movimientos i ON i.Cod_Movimientos = p.primero "
                           "WHERE l.Serie = 'RH_L' AND (l.Cuenta IS NULL OR l.Cuenta = '') FOR UPDATE"));
        struct Linea {
            QVariant cod, obs, item;
        };
        std::vector<Linea> lineas;
        while (q.next()) lineas.push_back({q.value(0), q.value(1), q.value(2)});
        for (const Linea& l : lineas)
            cambiadas += db::execAffected(BD_S(),
                                          QStringLiteral("UPDATE Movimientos SET Cuenta = ?, Obs = ? WHERE Cod_Movimientos = ?"),
                                          {l.obs, l.item, l.cod}) > 0;
        db::keep(BD_S(), QStringLiteral("cambiadas"), cambiadas);
    });
    // A click queued during the correction does not ask for it again.
    refuseQueuedClicks(this, {Command1});
    MsgBox(QStringLiteral("REGISTROS CORREGIDOS: %1").arg(kept.value(QStringLiteral("cambiadas")).toInt()), vbOKOnly);
}
