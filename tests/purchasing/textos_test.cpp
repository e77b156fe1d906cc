// The texts of an order: what FINALIZAR composes into the ledger is cut to the ledger's
// column, and what the screen stores as typed is told when it exceeds its column.
#include "OrdenFixture.h"

using namespace ordentest;
using testsupport::Boxes;

namespace {

class Textos : public OrdenTest {
protected:
    void SetUp() override
    {
        OrdenTest::SetUp();
        proveedor(1, "FERRETERIA SUR", "021 111", "LUQUE", "80012345", "6");
    }
    // A fresh program and tables, for the next case of a table.
    void otraVez()
    {
        OrdenTest::TearDown();
        SetUp();
    }
    // A pending order of one line of 2.500 under `numero`, with observation `obs`.
    void ordenPendiente(qint64 numero, const QString& obs)
    {
        const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR", "0", obs);
        testsupport::exec("UPDATE orden_compra SET Cod_Mov_Orden = ? WHERE Cod_Mov_Orden = ?", {numero, o});
        item(int(numero), "", "BISAGRA", "1", "2500", "7", "COCINA PEREZ", "5", "JUAN PEREZ");
    }
    void finalizar(qint64 numero, const QString& nro)
    {
        abrir();
        elegir(int(numero));
        f->Command5->press();
        f->Maskedbox1->setText("15/03/2024");
        f->Text10->setText(nro);
        f->Text7->setText("2500");
        enter(f->Text7);
        f->Command3->press();
    }
};

// The ledger's `Obs` holds 1,000 characters; the order's observation may hold far more. The
// document is written whole, its observation cut where the column ends.
TEST_F(Textos, FinalizarCutsTheObservationItComposesAtTheLedgersColumn)
{
    struct Case {
        qint64 numero;
        int largoObs;
    };
    const Case cases[] = {
        {5, 980},            // "ORDEN COMPRA Nº 5 - " and 980 characters: exactly the column, whole
        {5, 1000},           // an observation as long as the column
        {2147483647, 1000},  // the largest order number
        {2147483647, 5000},  // an observation longer than the ledger's column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numero) + " / " + std::to_string(c.largoObs));
        otraVez();
        const QString obs = QString(c.largoObs - 1, QLatin1Char('O')) + QLatin1Char('X');
        ordenPendiente(c.numero, obs);
        finalizar(c.numero, QString(60, QLatin1Char('7')));
        EXPECT_TRUE(Boxes::seen().isEmpty()) << Boxes::texts().join(" / ").toStdString();
        const QString texto = QString("ORDEN COMPRA Nº %1").arg(c.numero);
        EXPECT_EQ(columna("SELECT Obs FROM Movimientos"), QStringList{(texto + " - " + obs).left(1000)});
        EXPECT_EQ(columna("SELECT CONCAT_WS('|', Serie, Produto, Factura_Legal, Valor, Proveedor, Cod_proyecto, "
                          "Cliente) FROM Movimientos"),
                  QStringList{"G|" + texto + "|" + QString(60, QLatin1Char('7')) +
                              "|2500.00|FERRETERIA SUR|7|JUAN PEREZ"});
        // The order keeps its observation whole and is finished with its payable.
        EXPECT_EQ(columna("SELECT CONCAT_WS('|', Estado, Lanz_Gasto = (SELECT Lanz FROM Movimientos), Nro_Factura, "
                          "CHAR_LENGTH(Obs)) FROM orden_compra"),
                  QStringList{"1|1|" + QString(60, QLatin1Char('7')) + "|" + QString::number(c.largoObs)});
    }
}

// The invoice number and the telephone are stored as the screen holds them: past their
// column the save says so and writes nothing.
TEST_F(Textos, TheInvoiceNumberAndTheTelephoneGetTheirColumnsLimit)
{
    // The invoice number at FINALIZAR.
    ordenPendiente(5, "PARA OBRA");
    abrir();
    elegir(5);
    EXPECT_EQ(f->Text10->MaxLength(), 60);
    f->Command5->press();
    f->Maskedbox1->setText("15/03/2024");
    f->Text10->setText(QString(61, QLatin1Char('7')));
    f->Text7->setText("2500");
    enter(f->Text7);
    Boxes::expect("EL CAMPO N. LEGAL O RECIBO ES DEMASIADO LARGO (MAXIMO 60 CARACTERES)");
    f->Command3->press();
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_EQ(columna("SELECT COUNT(*) FROM Movimientos"), QStringList{"0"});
    EXPECT_EQ(columna("SELECT Estado FROM orden_compra"), QStringList{"0"});

    // The telephone the register gave (an older register's may be longer than the order's
    // column), when the order's first line is added and when its header is confirmed.
    otraVez();
    abrir();
    EXPECT_EQ(f->Text8->MaxLength(), 60);
    nuevo("01/03/2024", "1");
    enter(f->Text9);
    EXPECT_EQ(f->Text8->Text(), "021 111");
    f->Text8->setText(QString(61, QLatin1Char('5')));
    Boxes::expect("EL CAMPO TELEFONO ES DEMASIADO LARGO (MAXIMO 60 CARACTERES)");
    linea("", "BISAGRA", "1", "2500");
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_EQ(columna("SELECT COUNT(*) FROM orden_compra"), QStringList{"0"});

    otraVez();
    ordenPendiente(5, "PARA OBRA");
    abrir();
    elegir(5);
    f->Command13->press();
    f->Text8->setText(QString(61, QLatin1Char('5')));
    Boxes::expect("EL CAMPO TELEFONO ES DEMASIADO LARGO (MAXIMO 60 CARACTERES)");
    f->Command3->press();
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_EQ(columna("SELECT Telefone FROM orden_compra"), QStringList{""});
}

}  // namespace
