// Amounts the program could not compute with later are refused when typed, and an expense
// stored with one before the bound still opens: only its payment is refused.
#include "GastoFixture.h"

#include "runtime/MsgBox.h"

using namespace gastotest;
using testsupport::Boxes;

namespace {

class Limits : public GastoTest {};

TEST_F(Limits, AnAmountBeyondTheBoundIsRefusedBeforeTheQuestion)
{
    struct Case {
        const char* valor;
        const char* moneda;
        const char* guardado;  // nullptr: refused with "VALOR INVALIDO"
    };
    const Case cases[] = {
        {"99.999.999.999.999", "U$D", nullptr},
        {"10.000.000.000", "G$", nullptr},
        {"10000000000", "U$D", nullptr},
        {"9.999.999.999", "G$", "9999999999.00"},
        {"9.999.999.999,99", "U$D", "9999999999.99"},
    };
    Lanz_Gasto* f = abrir();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.valor) + " " + c.moneda);
        testsupport::exec("DELETE FROM Movimientos WHERE Serie = 'G'");
        Entrada e;
        e.valor = c.valor;
        e.moneda = c.moneda;
        llenar(f, e);
        Boxes::expect(c.guardado ? QStringLiteral("Esta seguro que desea GUARDAR") : QStringLiteral("VALOR INVALIDO"),
                      rt::vbYes);
        f->Command21->click();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(columna("SELECT CONCAT(Valor) FROM Movimientos WHERE Serie = 'G'"),
                  c.guardado ? QStringList{c.guardado} : QStringList{});
        if (!c.guardado) f->Command20->click();
        f->Timer1->fireIfArmed();
    }
}

TEST_F(Limits, AnExpenseStoredBeyondTheBoundOpensAndOnlyItsPaymentIsRefused)
{
    fondo("1", "1000000");
    Lanz_Gasto* f = abrir();
    Entrada e;
    e.moneda = "U$D";
    e.valor = "100";
    const qint64 lanz = guardar(f, e);
    // Stored by a version that took any amount.
    testsupport::exec("UPDATE Movimientos SET Valor = 99999999999999 WHERE Serie = 'G' AND Lanz = ?", {lanz});

    cargar(f, lanz);
    EXPECT_EQ(Boxes::seen().size(), 1u) << "only the question of the save was shown";
    EXPECT_EQ(f->Text12->Text(), QString::number(lanz));
    EXPECT_EQ(f->Text6->Text(), "99.999.999.999.999,00");
    EXPECT_TRUE(f->Label21->Caption().isEmpty()) << "no guaraní amount can be computed";

    f->Command2->click();
    elegirCaja(f, "CAJA CENTRAL");
    Boxes::expect("VALOR INVALIDO");
    f->Command6->click();
    EXPECT_EQ(filas("Serie = 'C_G'"), 0);
    EXPECT_EQ(estado(lanz), "10") << "still pending";
    f->Command7->click();

    // Changed to an amount within the bound, it is paid as any other.
    f->Command9->click();
    f->Text6->setText("100");
    Boxes::expect("Esta seguro que desea MODIFICAR", rt::vbYes);
    f->Command21->click();
    EXPECT_EQ(dec(fila("Serie = 'G' AND Lanz = ?", {lanz})["Valor"]), dec("100"));
    EXPECT_EQ(Boxes::pending(), 0);
}

}  // namespace
