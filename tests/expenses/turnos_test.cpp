// Writes whose safety rests on rows they only read take a turn that the other writers of
// those rows take too, so that the two conflict on every node of a cluster: a change of a
// document takes the document's turn (the payables' PAGAR takes it for each document it
// pays), and a save naming a cost centre's type takes the centre's turn (the register takes
// it to delete the centre or its types) and finds the type still there.
#include "GastoFixture.h"

#include "lookup/Buscar_Proyectos.h"
#include "runtime/MsgBox.h"

#include <functional>

using testsupport::Boxes;

namespace gastotest {
namespace {

class Turns : public GastoTest {
protected:
    // How many times the turn has been taken (0: never).
    static qint64 turno(const QString& clave)
    {
        return testsupport::scalar("SELECT COALESCE(MAX(ultimo), 0) FROM numeradores WHERE nombre = ?", {clave})
            .toLongLong();
    }
    static QString documento(qint64 lanz) { return QStringLiteral("Movimientos.documento.%1").arg(lanz); }
};

TEST_F(Turns, CancellingDeletingOrChangingADocumentTakesItsTurn)
{
    struct Case {
        const char* que;
        bool posted;           // CANCELAR needs a posted document
        const char* pregunta;
        std::function<void(Lanz_Gasto*)> boton;
        const char* estadoDespues;  // the "G" row's state after (empty: deleted)
    };
    const Case cases[] = {
        {"CANCELAR", true, "Esta seguro que desea CANCELAR ESTE GASTO?", [](Lanz_Gasto* f) { f->Command11->click(); },
         "10"},
        {"ELIMINAR", false, "Esta seguro que desea ELIMINAR", [](Lanz_Gasto* f) { f->Command4->click(); }, ""},
        {"SALVAR", false, "Esta seguro que desea MODIFICAR",
         [](Lanz_Gasto* f) {
             f->Command9->click();
             f->Text18->setText("OTRA OBSERVACION");
             f->Command21->click();
         },
         "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.que);
        testsupport::resetProgram();
        sesion("ADMIN", "TODOS");
        Lanz_Gasto* f = abrir();
        Entrada e;
        e.credito = true;
        const qint64 lanz = guardar(f, e);
        if (c.posted) testsupport::exec("UPDATE Movimientos SET Reg_Status = '0', Confirmado_Pendiente = '1' WHERE Lanz = ?", {lanz});
        f = abrir();
        cargar(f, lanz);
        const qint64 antes = turno(documento(lanz));
        Boxes::expect(c.pregunta, rt::vbYes);
        c.boton(f);
        EXPECT_EQ(QString(c.estadoDespues).isEmpty() ? QString() : estado(lanz), QString(c.estadoDespues));
        EXPECT_GT(turno(documento(lanz)), antes) << "the document's turn was not taken by the write";
    }
}

// The type chosen on the panel is deleted at another station while the question is on
// screen: nothing is stored, the panel says so and stays as it was; once a type that
// exists is chosen the save goes through and has taken the centre's turn.
TEST_F(Turns, ASaveNamingATypeDeletedDuringTheQuestionWritesNothing)
{
    const QString aviso = QStringLiteral("EL TIPO DE GASTO FUE ELIMINADO EN OTRA ESTACION");
    struct Case {
        const char* que;
        const char* pregunta;
        const char* tipo;   // the type chosen, deleted during the question
        const char* centro; // its centre's code
    };
    const Case cases[] = {
        {"OK", "Esta seguro que desea GUARDAR", "46", "1"},
        {"SALVAR", "Esta seguro que desea MODIFICAR", "46", "1"},
        {"CONFIRMAR", "Esta seguro que desea CONFIRMAR", "46", "1"},
        {"G.C. (shared expense)", "Esta seguro que desea GUARDAR", "60", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.que);
        testsupport::resetProgram();
        sesion("ADMIN", "TODOS");
        testsupport::exec("DELETE FROM Tipo_Gasto WHERE Cod_Tipo_Gasto IN (46, 60)");
        testsupport::exec("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo) VALUES "
                          "(46, 'COMBUSTIBLE', '1'), (60, 'FLETE PROYECTO', '2')");
        Lanz_Gasto* f = abrir();
        const QString que = c.que;
        qint64 lanz = 0;
        std::function<void()> pulsar;
        if (que == "OK") {
            Entrada e;
            e.tipo = c.tipo;
            llenar(f, e);
            pulsar = [f] { f->Command21->click(); };
        } else if (que == "SALVAR" || que == "CONFIRMAR") {
            lanz = guardar(f);
            if (que == "CONFIRMAR")
                testsupport::exec("UPDATE Movimientos SET Reg_Status = '0', Confirmado_Pendiente = '1' WHERE Lanz = ?", {lanz});
            f = abrir();
            cargar(f, lanz);
            (que == "SALVAR" ? f->Command9 : f->Command10)->click();
            f->Text11->setText(c.tipo);
            testsupport::press(f->Text11, Qt::Key_Return);
            pulsar = [f] { f->Command21->click(); };
        } else {
            Entrada e;
            e.centro = "PROYECTOS";
            e.tipo = c.tipo;
            llenar(f, e);
            f->Option9->setChecked(true);
            f->Option11->setChecked(true);
            for (const QString& p : {"10", "11"}) {
                QSqlQuery q(testsupport::db());
                q.prepare("SELECT Cod_Cliente, Cliente, Cod_Proyecto, Descripcion FROM proyectos WHERE Cod_Proyecto = ?");
                q.addBindValue(p);
                ASSERT_TRUE(q.exec() && q.next());
                Buscar_Proyectos::addToSharedGrid(f->MSHFlexGrid4, {q.value(0).toString(), q.value(1).toString(),
                                                                    q.value(2).toString(), q.value(3).toString()});
            }
            pulsar = [f] { f->Command13->click(); };
        }
        const qint64 filasAntes = filas();
        const auto antes = lanz != 0 ? fila("Lanz = ?", {lanz}) : std::map<QString, QString>{};
        const QString tipo = c.tipo;
        Boxes::expect(c.pregunta, rt::vbYes,
                      [tipo] { testsupport::exec("DELETE FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = ?", {tipo}); });
        Boxes::expect(aviso);
        pulsar();
        EXPECT_EQ(filas(), filasAntes) << "a row was stored";
        if (lanz != 0) {
            EXPECT_EQ(fila("Lanz = ?", {lanz}), antes) << "the document was changed";
        }
        EXPECT_TRUE(f->Frame6->Visible()) << "the panel was left";
        EXPECT_EQ(f->Text11->Text(), tipo);

        // The type back (as if never deleted): the same press stores it, under the centre's turn.
        testsupport::exec("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo) VALUES (?, ?, ?)",
                          {tipo, tipo == "46" ? "COMBUSTIBLE" : "FLETE PROYECTO", c.centro});
        const qint64 turnoAntes = turno(QStringLiteral("Central_Costo.") + c.centro);
        Boxes::expect(c.pregunta, rt::vbYes);
        pulsar();
        EXPECT_GT(turno(QStringLiteral("Central_Costo.") + c.centro), turnoAntes);
        EXPECT_GE(testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'G' AND Cod_Tipo_Gasto = ?", {tipo})
                      .toInt(),
                  1);
        f->Timer1->fireIfArmed();
    }
}

}  // namespace
}  // namespace gastotest
