// The texts of a fuel voucher: what FINALIZAR composes from the voucher's number and its
// vehicle is cut where the ledger's column ends, and the fields the screen stores as typed
// (kilometrage, the invoice number) are told when they exceed their column.
#include "vale_fixture.h"

using namespace valetest;
using testsupport::Boxes;

namespace {

class ValeTextos : public ValeTest {};

TEST_F(ValeTextos, TheComposedTextIsCutAtTheLedgersColumn)
{
    struct Case {
        int largoVehiculo;
        qint64 numero;  // 0: the key the table gives
    };
    const Case cases[] = {
        {227, 1},           // "VALE COMBUSTIBLE Nº 1, PARA " and the name fill `Produto` exactly
        {255, 0},           // a name as long as the register allows
        {255, 2147483647},  // and the largest voucher number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.largoVehiculo) + " / " + std::to_string(c.numero));
        TearDown();
        SetUp();
        Vale v;
        v.codVehiculo = "4";
        v.vehiculo = QString(c.largoVehiculo - 1, QLatin1Char('V')) + QLatin1Char('Z');
        testsupport::exec("INSERT INTO Vehiculos (Cod_Vehiculo, Descripcion, Chapa_Vehiculo, Habilitado) "
                          "VALUES (4, ?, 'LRG 999', '1')",
                          {v.vehiculo});
        qint64 vale = crearVale(v);
        if (c.numero != 0) {
            testsupport::exec("UPDATE control_vale_combustibles SET Cod_Vale = ? WHERE Cod_Vale = ?", {c.numero, vale});
            vale = c.numero;
        }
        Vehiculos_Vale_Combustibles* f = abrir();
        prepararFinalizar(f, vale, "07/03/2024", QString(60, QLatin1Char('4')), "1234567", "250,5");
        f->Command3->press();
        EXPECT_TRUE(Boxes::seen().isEmpty()) << Boxes::texts().join("; ").toStdString();
        const QString texto = QString("VALE COMBUSTIBLE Nº %1, PARA ").arg(vale) + v.vehiculo;
        ASSERT_EQ(filasG(), 1);
        const QVariantMap g = fila("SELECT * FROM Movimientos");
        EXPECT_EQ(g.value("Produto").toString(), texto.left(255));
        EXPECT_EQ(g.value("Obs").toString(), texto);
        EXPECT_EQ(g.value("Vehiculo").toString(), v.vehiculo);
        EXPECT_EQ(g.value("Factura_Legal").toString(), QString(60, QLatin1Char('4')));
        EXPECT_EQ(g.value("Valor").toString(), "1234567");
        EXPECT_EQ(g.value("Kilometrage").toString(), "125000");
        const QVariantMap fin = fila("SELECT Estado, Lanz, Nota_Legal FROM control_vale_combustibles");
        EXPECT_EQ(fin.value("Estado").toString(), "1");
        EXPECT_EQ(fin.value("Lanz").toString(), g.value("Lanz").toString());
        EXPECT_EQ(fin.value("Nota_Legal").toString(), QString(60, QLatin1Char('4')));
    }
}

TEST_F(ValeTextos, TheKilometrageAndTheInvoiceNumberGetTheirColumnsLimit)
{
    // ADICIONAR: the kilometrage.
    Vehiculos_Vale_Combustibles* f = abrir();
    EXPECT_EQ(f->Text4->MaxLength(), 30);
    EXPECT_EQ(f->Text10->MaxLength(), 60);
    llenarNuevo(f);
    f->Text4->setText(QString(31, QLatin1Char('9')));
    Boxes::expect("EL CAMPO KILOMETRAJE ES DEMASIADO LARGO (MAXIMO 30 CARACTERES)");
    f->Command3->press();
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM control_vale_combustibles"), 0);
    f->Text4->setText(QString(30, QLatin1Char('9')));
    f->Command3->press();
    EXPECT_EQ(fila("SELECT Kilometrage FROM control_vale_combustibles").value("Kilometrage").toString(),
              QString(30, QLatin1Char('9')));

    // FINALIZAR: the invoice number.
    TearDown();
    SetUp();
    const qint64 vale = crearVale(Vale{});
    f = abrir();
    prepararFinalizar(f, vale, "07/03/2024", QString(61, QLatin1Char('4')), "1234567", "250,5");
    Boxes::expect("EL CAMPO NOTA LEGAL ES DEMASIADO LARGO (MAXIMO 60 CARACTERES)");
    f->Command3->press();
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_EQ(filasG(), 0);
    EXPECT_EQ(fila("SELECT Estado FROM control_vale_combustibles").value("Estado").toString(), "0");
}

}  // namespace
