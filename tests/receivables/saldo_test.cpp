// A document collected or paid at another station after this one listed it: the posting
// is decided on the open amount as it stands when it writes. When a marked amount is now
// above it, nothing is written, the user is told and the list shows the documents as they
// now stand; a change that leaves enough open lets the posting through.
#include "Deudas_fixture.h"

using namespace deudas;
using testsupport::Boxes;

namespace {

enum class Pantalla { Cobrar, Pagar };
enum class Cuando { ListaVieja, DuranteLaPregunta };

struct Caso {
    const char* name;
    Pantalla pantalla;
    Cuando cuando;
    const char* editado;  // the amount typed over the whole balance of 100.000 (none: the whole)
    const char* otra;     // collected or paid meanwhile at the other station
    bool rechazado;
    QStringList saldos;   // SALDO column after the refusal
};

class SaldoCambiado : public DeudasTest {
protected:
    void SetUp() override
    {
        DeudasTest::SetUp();
        cliente(12, "JUAN PEREZ");
        proveedor(13, "MADERAS DEL SUR");
        cambio("7300");
        caja(1, "CAJA GS", "G$");
        deposito(1, "1000000", "G$");
    }
    // The other station's line on the document, committed at once.
    static void otraEstacion(Pantalla p, const char* monto)
    {
        if (p == Pantalla::Cobrar)
            testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Cod_Cliente, Valor_Pago, Moneda, Confirmado_Pendiente, "
                              "Lanz_Caja, Usuario) VALUES ('CC', 1, '12', ?, 'G$', '1', 90, 'OTRA')",
                              {monto});
        else
            testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Cod_Proveedor, Valor_Pago, Moneda, Credito_contado, "
                              "Confirmado_Pendiente, Lanz_Caja, Usuario) VALUES ('PC', 2, '13', ?, 'G$', '1', '1', 90, 'OTRA')",
                              {monto});
    }
};

}  // namespace

TEST_F(SaldoCambiado, ThePostingTakesNoMoreThanWhatIsStillOpen)
{
    const QString kMensaje = "EL SALDO DE UN DOCUMENTO FUE CAMBIADO EN OTRA ESTACION";
    const std::vector<Caso> casos = {
        {"collection, list read before", Pantalla::Cobrar, Cuando::ListaVieja, nullptr, "40000", true, {"60.000"}},
        {"collection, during the question", Pantalla::Cobrar, Cuando::DuranteLaPregunta, nullptr, "40000", true, {"60.000"}},
        {"collection, collected in full", Pantalla::Cobrar, Cuando::DuranteLaPregunta, nullptr, "100000", true, {""}},
        {"collection, enough left", Pantalla::Cobrar, Cuando::DuranteLaPregunta, "60000", "40000", false, {}},
        {"payment, list read before", Pantalla::Pagar, Cuando::ListaVieja, nullptr, "40000", true, {"60.000"}},
        {"payment, during the question", Pantalla::Pagar, Cuando::DuranteLaPregunta, nullptr, "40000", true, {"60.000"}},
        {"payment, part of the part", Pantalla::Pagar, Cuando::DuranteLaPregunta, "60001", "40000", true, {"60.000"}},
        {"payment, enough left", Pantalla::Pagar, Cuando::ListaVieja, "50000", "40000", false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        testsupport::resetProgram();
        sesion();
        testsupport::exec("DELETE FROM Movimientos WHERE Serie <> 'TR_C'");
        venta({1, 12, "G$", "100000", hoy()});
        gasto({2, 13, "G$", "100000", hoy()});
        const bool cobrar = c.pantalla == Pantalla::Cobrar;
        cash::Deudas* s = cobrar ? static_cast<cash::Deudas*>(Cobrar_Cuentas::get()) : Pagar_Cuentas::get();
        cargar(s, cobrar ? "12" : "13");
        ASSERT_EQ(columna(s->MSHFlexGrid1, 0), QStringList{cobrar ? "1" : "2"});
        marcar(s, 1);
        if (c.editado) editar(s, 1, c.editado);
        s->Command3->press();
        elegirCaja(s, "CAJA GS");
        if (cobrar) Cobrar_Cuentas::get()->Text4->setText("15/03/2026");
        const QString pregunta =
            cobrar ? "Esta seguro que desea COBRAR ESTA CUENTA " : "Esta seguro que desea PAGAR ESTA CUENTA";

        if (c.cuando == Cuando::ListaVieja) {
            otraEstacion(c.pantalla, c.otra);
            if (!c.rechazado) Boxes::expect(pregunta, rt::vbYes);
        } else {
            Boxes::expect(pregunta, rt::vbYes, [&] { otraEstacion(c.pantalla, c.otra); });
        }
        if (c.rechazado) Boxes::expect(kMensaje);
        s->Command4->press();
        EXPECT_EQ(Boxes::pending(), 0);

        if (c.rechazado) {
            EXPECT_EQ(count("Usuario = 'CAJERO'"), 0);
            // The summary is closed and the list shows what is open now, nothing marked.
            EXPECT_FALSE(s->Frame4->Visible());
            EXPECT_EQ(columna(s->MSHFlexGrid1, 8), c.saldos);
            EXPECT_EQ(columna(s->MSHFlexGrid1, s->MSHFlexGrid1->Cols() == 14 ? 12 : 9), QStringList{""});
        } else {
            EXPECT_EQ(count(cobrar ? "Usuario = 'CAJERO' AND Serie = 'CC'" : "Usuario = 'CAJERO' AND Serie = 'PC'"), 1);
            EXPECT_EQ(amount("SELECT SUM(Valor - Valor_Pago) FROM Movimientos WHERE Lanz = ?", {cobrar ? 1 : 2}),
                      Decimal(100000) - *Decimal::fromSql(QString::fromLatin1(c.editado)) - dec(c.otra));
        }
    }
}

// A marked document deleted at another station is told as gone, not as changed: nothing is
// written, the summary closes and the list shows the documents that are left.
TEST_F(SaldoCambiado, ADeletedDocumentIsToldAsGone)
{
    const QString kMensaje = "UN DOCUMENTO YA NO EXISTE, FUE ELIMINADO EN OTRA ESTACION";
    struct Eliminado {
        const char* name;
        Pantalla pantalla;
        Cuando cuando;
    };
    const Eliminado casos[] = {
        {"collection, list read before", Pantalla::Cobrar, Cuando::ListaVieja},
        {"collection, during the question", Pantalla::Cobrar, Cuando::DuranteLaPregunta},
        {"payment, list read before", Pantalla::Pagar, Cuando::ListaVieja},
        {"payment, during the question", Pantalla::Pagar, Cuando::DuranteLaPregunta},
    };
    for (const Eliminado& c : casos) {
        SCOPED_TRACE(c.name);
        testsupport::resetProgram();
        sesion();
        testsupport::exec("DELETE FROM Movimientos WHERE Serie <> 'TR_C'");
        const bool cobrar = c.pantalla == Pantalla::Cobrar;
        if (cobrar) {
            venta({1, 12, "G$", "100000", hoy()});
            venta({3, 12, "G$", "50000", hoy().addDays(1)});
        } else {
            gasto({2, 13, "G$", "100000", hoy()});
            gasto({3, 13, "G$", "50000", hoy().addDays(1)});
        }
        cash::Deudas* s = cobrar ? static_cast<cash::Deudas*>(Cobrar_Cuentas::get()) : Pagar_Cuentas::get();
        cargar(s, cobrar ? "12" : "13");
        ASSERT_EQ(columna(s->MSHFlexGrid1, 0), (QStringList{cobrar ? "1" : "2", "3"}));
        marcar(s, 1);
        marcar(s, 2);
        s->Command3->press();
        elegirCaja(s, "CAJA GS");
        if (cobrar) Cobrar_Cuentas::get()->Text4->setText("15/03/2026");
        const QString pregunta =
            cobrar ? "Esta seguro que desea COBRAR ESTA CUENTA " : "Esta seguro que desea PAGAR ESTA CUENTA";
        const auto borrar = [] { testsupport::exec("DELETE FROM Movimientos WHERE Lanz IN (1, 2)"); };
        if (c.cuando == Cuando::ListaVieja)
            borrar();
        else
            Boxes::expect(pregunta, rt::vbYes, borrar);
        Boxes::expect(kMensaje);
        s->Command4->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(count("Usuario = 'CAJERO'"), 0);
        EXPECT_FALSE(s->Frame4->Visible());
        EXPECT_EQ(columna(s->MSHFlexGrid1, 0), QStringList{"3"});
    }
}
