// A voucher of the earlier program shows the dates it holds, also those before 2000
// (30/12/1899 is that program's day for an empty date), never another century.
#include "vale_fixture.h"

using namespace valetest;

namespace {

class ValeFechasAntiguas : public ValeTest {};

// Runs the same picking step over pending and finished vouchers. A finished one is compared as two
// dates joined by "|", such as "05/03/2024|30/12/1899", so one expected text covers both fields.
TEST_F(ValeFechasAntiguas, ElValeMuestraLasFechasQueGuarda)
{
    const struct {
        QDate vale;
        const char* abastecido;  // nullptr: a pending voucher
        const char* mostradas;
    } casos[] = {
        {QDate(1999, 12, 31), nullptr, "31/12/1999"},
        {QDate(1899, 12, 30), nullptr, "30/12/1899"},
        {QDate(2024, 3, 5), nullptr, "05/03/2024"},
        {QDate(1999, 12, 20), "1999-12-31", "20/12/1999|31/12/1999"},
        {QDate(2024, 3, 5), "1899-12-30", "05/03/2024|30/12/1899"},
        {QDate(2024, 3, 5), "2024-03-07", "05/03/2024|07/03/2024"},
    };
    // Voucher numbers in the order of casos; the second loop pairs vales[i] with casos[i] by
    // position.
    QList<qint64> vales;
    for (const auto& c : casos) {
        Vale v;
        v.fecha = c.vale;
        v.estado = c.abastecido ? "1" : "0";
        vales << crearVale(v);
        // crearVale stores no fill data, so a finished voucher is completed here by an UPDATE on
        // the number just added.
        if (c.abastecido)
            testsupport::exec("UPDATE control_vale_combustibles SET Fecha_Abastecido = ?, Nota_Legal = '9', "
                              "Valor_Abastecido = 1500000, Litros = 250, Precio_Litro = 6000 WHERE Cod_Vale = ?",
                              {c.abastecido, vales.back()});
    }
    Vehiculos_Vale_Combustibles* f = abrir();
    for (qsizetype i = 0; i < vales.size(); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(c.vale.toString(Qt::ISODate).toStdString() + " " + (c.abastecido ? c.abastecido : "-"));
        elegirVale(f, vales[i]);
        // For a pending voucher just Text3 is compared; MaskEdBox1 is left out because there is no
        // fill date to show.
        EXPECT_EQ(c.abastecido ? f->Text3->Text() + "|" + f->MaskEdBox1->Text() : f->Text3->Text(), c.mostradas);
        f->Command10->press();
    }
}

}  // namespace
