// What another station, or the user administration, changes while the expense screen
// shows a document: the payment pays only what the panel showed, only into an allowance
// still pending and only from a box the user may still use; the buttons of a loaded
// document ask for their right again when pressed.
#include "GastoFixture.h"

#include "runtime/MsgBox.h"

#include <functional>

using testsupport::Boxes;

namespace gastotest {
namespace {

class OtherStation : public GastoTest {
protected:
    // Presses CONFIRMAR of the payment frame with `cambio` made at another station either
    // before the press (`durante` false) or while the question is on screen; `aviso` is the
    // refusal expected (empty: the payment goes through).
    static void confirmarPago(GastoPanel* f, const std::function<void()>& cambio, bool durante, const QString& aviso)
    {
        if (!durante) cambio();
        if (durante || aviso.isEmpty()) {
            if (durante)
                Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes, cambio);
            else
                Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes);
        }
        if (!aviso.isEmpty()) Boxes::expect(aviso);
        f->Command6->click();
    }
};

TEST_F(OtherStation, PaymentPaysOnlyTheDocumentThePanelShowed)
{
    fondo("1", "900000");
    struct Case {
        const char* que;
        const char* cambio;  // made at another station after PAGAR was opened
        bool durante;        // while the question is on screen
        bool rehusado;
        const char* valorMostrado;  // VALOR after the press
    };
    const Case cases[] = {
        {"amount", "Valor = 260000", false, true, "260.000"},
        {"amount", "Valor = 260000", true, true, "260.000"},
        {"currency", "Moneda = 'U$D', Valor = 35", true, true, "35,00"},
        {"supplier", "Cod_Proveedor = '2', Proveedor = 'MADERAS DEL SUR'", true, true, "250.000"},
        {"observation", "Obs = 'OTRA COSA'", true, true, "250.000"},
        {"kilometrage only (not booked by the payment)", "Kilometrage = '999'", true, false, nullptr},
    };
    for (const Case& c : cases) {
        testsupport::resetProgram();
        sesion("ADMIN", "TODOS");
        Lanz_Gasto* f = abrir();
        const qint64 lanz = guardar(f);
        cargar(f, lanz);
        f->Command2->click();
        elegirCaja(f, "CAJA CENTRAL");
        const QString sql = QString("UPDATE Movimientos SET %1 WHERE Serie = 'G' AND Lanz = %2").arg(c.cambio).arg(lanz);
        confirmarPago(f, [sql] { testsupport::exec(sql); }, c.durante,
                      c.rehusado ? QStringLiteral("EL GASTO FUE MODIFICADO EN OTRA ESTACION") : QString());
        const QString caso = QString("%1%2").arg(c.que).arg(c.durante ? " during the question" : " before the press");
        EXPECT_EQ(filas(QString("Serie = 'C_G' AND Lanz = %1").arg(lanz)), c.rehusado ? 0 : 1) << caso.toStdString();
        EXPECT_EQ(estado(lanz), c.rehusado ? "10" : "01") << caso.toStdString();
        if (c.rehusado) {
            // The document is shown again as it is stored now.
            EXPECT_FALSE(f->Frame4->Visible()) << caso.toStdString();
            EXPECT_TRUE(f->Frame8->Visible()) << caso.toStdString();
            EXPECT_EQ(f->Text12->Text(), QString::number(lanz));
            EXPECT_EQ(f->Text6->Text(), c.valorMostrado) << caso.toStdString();
        }
    }
}

TEST_F(OtherStation, TravelExpenseIsPaidOnlyIntoAPendingAllowance)
{
    fondo("8", "1000");
    struct Case {
        bool viaje;    // the travel screen, else the general screen
        bool durante;  // closed while the question is on screen, else before the press
    };
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        testsupport::resetProgram();
        testsupport::exec("UPDATE control_viaticos SET ESTADO = '0'");
        testsupport::exec("DELETE FROM Movimientos WHERE Serie IN ('G', 'C_G')");
        sesion("ADMIN", "TODOS");
        Lanz_Gasto_Viaticos::recargarViatico = [] {};
        Entrada e;
        e.moneda = "U$D";
        e.valor = "100";
        GastoPanel* f = nullptr;
        if (c.viaje) {
            Lanz_Gasto_Viaticos* v = Lanz_Gasto_Viaticos::get();
            v->Command1->click();
            v->Label30->setCaption("15");
            v->Show();
            llenar(v, e);
            Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
            v->Command21->click();
            f = v;
        } else {
            Lanz_Gasto* g = abrir();
            llenar(g, e);
            g->Label30->setCaption("15");
            Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
            g->Command21->click();
            const qint64 lanz = testsupport::scalar("SELECT MAX(Lanz) FROM Movimientos").toLongLong();
            cargar(g, lanz);
            g->Command2->click();
            f = g;
        }
        const qint64 lanz = testsupport::scalar("SELECT MAX(Lanz) FROM Movimientos").toLongLong();
        ASSERT_EQ(fila("Serie = 'G' AND Lanz = ?", {lanz})["Cod_Viatico"], "15");
        elegirCaja(f, "CAJA VIATICOS U$D QLM");
        confirmarPago(f, [] { testsupport::exec("UPDATE control_viaticos SET ESTADO = '1' WHERE Cod_Mov_Viatico = 15"); },
                      c.durante, QStringLiteral("ESTE VIATICO YA NO ESTA PENDIENTE"));
        const std::string caso = std::string(c.viaje ? "travel screen" : "general screen") +
                                 (c.durante ? ", during the question" : ", before the press");
        EXPECT_EQ(filas("Serie = 'C_G'"), 0) << caso;
        EXPECT_EQ(estado(lanz), "10") << caso;
        EXPECT_TRUE(f->Frame4->Visible()) << caso;
    }
}

TEST_F(OtherStation, ARightTakenAwayIsRefusedWhereTheScreenWrites)
{
    fondo("1", "900000");
    qint64 contado = 0;
    qint64 credito = 0;
    qint64 facturado = 0;
    qint64 pagado = 0;
    {
        Lanz_Gasto* f = abrir();
        contado = guardar(f);
        Entrada e;
        e.credito = true;
        credito = guardar(f, e);
        facturado = guardar(f, e);
        pagado = guardar(f);
        testsupport::exec("UPDATE Movimientos SET Reg_Status = '0', Confirmado_Pendiente = '1' WHERE Lanz IN (?, ?)",
                          {facturado, pagado});
    }
    struct Case {
        const char* boton;
        qint64 lanz;
        QString permiso;  // numbered permission held when the document was loaded
        std::function<void(Lanz_Gasto*)> antes;   // to the moment before the press
        std::function<void(Lanz_Gasto*)> pulsar;  // the press
        QString quitar;                           // what the administration takes away meanwhile
        bool durante = false;                     // taken away while the question is on screen
    };
    const auto quitarPermiso = QStringLiteral("DELETE FROM Usuario_Permisos");
    const auto quitarCaja = QStringLiteral("DELETE FROM usuarios_permisos_cajas");
    const auto nada = [](Lanz_Gasto*) {};
    const Case cases[] = {
        {"FATURAR", credito, "15", nada, [](Lanz_Gasto* f) { f->Command8->click(); }, quitarPermiso},
        {"ELIMINAR", contado, "14", nada, [](Lanz_Gasto* f) { f->Command4->click(); }, quitarPermiso},
        {"CANCELAR", facturado, "12", nada, [](Lanz_Gasto* f) { f->Command11->click(); }, quitarPermiso},
        {"CONFIRMAR", pagado, "13", nada, [](Lanz_Gasto* f) { f->Command10->click(); }, quitarPermiso},
        {"CONFIRMAR's save", pagado, "13", [](Lanz_Gasto* f) { f->Command10->click(); },
         [](Lanz_Gasto* f) { f->Command21->click(); }, quitarPermiso},
        {"PAGAR", contado, "", [](Lanz_Gasto* f) {
             f->Command2->click();
             elegirCaja(f, "CAJA CENTRAL");
         },
         [](Lanz_Gasto* f) { f->Command6->click(); }, quitarCaja},
        {"PAGAR, during the question", contado, "", [](Lanz_Gasto* f) {
             f->Command2->click();
             elegirCaja(f, "CAJA CENTRAL");
         },
         [](Lanz_Gasto* f) { f->Command6->click(); }, quitarCaja, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        testsupport::resetProgram();
        testsupport::exec("DELETE FROM Usuario_Permisos");
        testsupport::exec("DELETE FROM usuarios_permisos_cajas");
        const qint64 cod = sesion(QString("U%1").arg(n++), "QUELMA", c.permiso.isEmpty() ? QStringList{} : QStringList{c.permiso});
        testsupport::exec("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso) VALUES ('1', ?, 'X')", {cod});
        const QStringList antes = columna("SELECT CONCAT(Serie, Lanz, Reg_Status, Confirmado_Pendiente, Obs) FROM Movimientos "
                                          "ORDER BY Cod_Movimientos");
        Lanz_Gasto* f = abrir();
        cargar(f, c.lanz);
        c.antes(f);
        const QString quitar = c.quitar;
        if (c.durante)
            Boxes::expect("Esta seguro que desea COBRAR", rt::vbYes, [quitar] { testsupport::exec(quitar); });
        else
            testsupport::exec(quitar);
        Boxes::expect("NO TIENES PERMISO");
        c.pulsar(f);
        EXPECT_EQ(columna("SELECT CONCAT(Serie, Lanz, Reg_Status, Confirmado_Pendiente, Obs) FROM Movimientos "
                          "ORDER BY Cod_Movimientos"),
                  antes)
            << c.boton;
        EXPECT_EQ(Boxes::pending(), 0) << c.boton;
        Boxes::reset();
    }
}

}  // namespace
}  // namespace gastotest
