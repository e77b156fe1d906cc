// The confirmation of a pending transfer whose cash number an earlier program gave to a
// second transfer too: the transfer clicked is confirmed, with its own two rows, whatever
// the other one is; where the two cannot be told apart nothing is confirmed and the user is
// told why, before the question.
#include "caja_fixture.h"

namespace caja {
namespace {

class ConfirmarNumeroCompartido : public Fixture {
protected:
    // One side of a transfer of document 40 as the screen writes it: its box, its name and
    // the text that names the other box.
    static qint64 lado(const QString& box, const QString& nombre, const QString& produto, const char* entrada,
                       const char* salida, const QString& confirmado, const QString& funcionario = {})
    {
        const qint64 key = mov({.caja = box, .fechaCobro = hoy(), .entrada = entrada, .salida = salida,
                                .confirmado = confirmado, .lanzCaja = 40});
        testsupport::exec("UPDATE Movimientos SET Cuenta = ?, Produto = ?, Obs = ?, Funcionario = ? "
                          "WHERE Cod_Movimientos = ?",
                          {nombre, produto, produto, funcionario.isNull() ? QString("") : funcionario, key});
        return key;
    }
    static QString estados()
    {
        return testsupport::scalar("SELECT GROUP_CONCAT(CONCAT(Confirmado_Pendiente, '/', Funcionario) "
                                   "ORDER BY Cod_Movimientos) FROM Movimientos WHERE Lanz_Caja = 40")
            .toString();
    }
};

TEST_F(ConfirmarNumeroCompartido, OnlyTheTransferClickedIsConfirmed)
{
    // Two stations of the earlier program wrote their transfers at once: the rows of the
    // two pairs interleave. The pair clicked sends 1.000 from CAJA CENTRAL to CAJA CHICA.
    struct Caso {
        const char* nombre;
        const char* otroDestino;     // box that receives the other transfer
        const char* otroCodigo;
        const char* otroValor;
        const char* otroEstado;      // "0" pending, "1" confirmed by LUIS
        const char* antes;
        const char* despues;         // empty: refused, nothing changed
        QStringList detalle;         // the amounts the detail lists
    };
    const Caso casos[] = {
        {"the other transfer is confirmed", "BANCO ITAU", "4", "500", "1", "0/,1/LUIS,0/,1/LUIS",
         "1/ANA,1/LUIS,1/ANA,1/LUIS", {"1.000", "1.000"}},
        {"the other transfer is pending", "BANCO ITAU", "4", "500", "0", "0/,0/,0/,0/", "1/ANA,0/,1/ANA,0/",
         {"1.000", "1.000"}},
        {"the other transfer is the same again", "CAJA CHICA G$", "2", "1000", "0", "0/,0/,0/,0/", "",
         {"1.000", "1.000", "1.000", "1.000"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        testsupport::resetProgram();
        testsupport::truncate({"Movimientos"});
        sesion(true);
        const QString otro = QString::fromLatin1(c.otroDestino);
        const QString luis = QString::fromLatin1(c.otroEstado) == "1" ? QStringLiteral("LUIS") : QString();
        lado(kCentral, "CAJA CENTRAL G$", "ENVIADO A CAJA CHICA G$", "0", "1000", "0");
        lado(kCentral, "CAJA CENTRAL G$", "ENVIADO A " + otro, "0", c.otroValor, c.otroEstado, luis);
        lado(kChica, "CAJA CHICA G$", "RECIBIDO DE CAJA CENTRAL G$", "1000", "0", "0");
        lado(c.otroCodigo, otro, "RECIBIDO DE CAJA CENTRAL G$", c.otroValor, "0", c.otroEstado, luis);
        ASSERT_EQ(estados(), c.antes);

        Ing_Egre_Caja* f = abrirCaja("CAJA CHICA G$");
        const int r = fila(f->MSHFlexGrid1, 0, "40");
        ASSERT_GE(r, 1);
        f->MSHFlexGrid1->clickCell(r, 5);
        EXPECT_EQ(f->Label25->Caption(), "40");
        EXPECT_EQ(f->Label30->Caption(), "PENDIENTE");
        EXPECT_TRUE(f->Command30->Visible());
        EXPECT_EQ(columna(f->MSHFlexGrid2, 3), c.detalle);

        const bool refused = QString::fromLatin1(c.despues).isEmpty();
        if (refused) {
            Boxes::expect("EL NUMERO 40 ESTA REPETIDO EN LA BASE DE DATOS, NO SE PUEDE CONFIRMAR");
        } else {
            Boxes::expect("Esta seguro que desea CONFIRMAR ESTA OPERACION ", rt::vbYes);
        }
        f->Command30->press();
        EXPECT_EQ(estados(), refused ? QString::fromLatin1(c.antes) : QString::fromLatin1(c.despues));
        EXPECT_EQ(Boxes::pending(), 0);
        if (refused) continue;
        // The detail of the row clicked now shows who confirmed it.
        EXPECT_FALSE(f->Frame5->Visible());
        const int again = fila(f->MSHFlexGrid1, 0, "40");
        ASSERT_GE(again, 1);
        f->MSHFlexGrid1->clickCell(again, 5);
        EXPECT_EQ(f->Label30->Caption(), "ANA");
        EXPECT_FALSE(f->Command30->Visible());
    }
}

// The texts naming the other box are cut where `Produto` ends (as a lax server stored them
// and as the program composes them): a long box name still names its pair.
TEST_F(ConfirmarNumeroCompartido, BoxNamesCutInTheirTextsStillNameThePair)
{
    const QString central = QString(254, QLatin1Char('C')) + QLatin1Char('1');
    const QString chica = QString(254, QLatin1Char('H')) + QLatin1Char('2');
    testsupport::exec("UPDATE Cuentas SET Descripcion = ? WHERE Cod_Cuenta = ?", {central, kCentral});
    testsupport::exec("UPDATE Cuentas SET Descripcion = ? WHERE Cod_Cuenta = ?", {chica, kChica});
    const auto cortado = [](const QString& s) { return s.left(255); };
    lado(kCentral, central, cortado("ENVIADO A " + chica), "0", "1000", "0");
    lado(kCentral, central, "ENVIADO A BANCO ITAU", "0", "500", "1", "LUIS");
    lado(kChica, chica, cortado("RECIBIDO DE " + central), "1000", "0", "0");
    lado(kBanco, "BANCO ITAU", cortado("RECIBIDO DE " + central), "500", "0", "1", "LUIS");

    Ing_Egre_Caja* f = abrirCaja(chica);
    const int r = fila(f->MSHFlexGrid1, 0, "40");
    ASSERT_GE(r, 1);
    f->MSHFlexGrid1->clickCell(r, 5);
    Boxes::expect("Esta seguro que desea CONFIRMAR ESTA OPERACION ", rt::vbYes);
    f->Command30->press();
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_EQ(estados(), "1/ANA,1/LUIS,1/ANA,1/LUIS");
}

}  // namespace
}  // namespace caja
