// A month closed and the next one typed on top: every report counts the money of its period,
// by the day it moved and at the amount that moved. Collections by their cash date (one
// inside the month, one after its end into the dollar box, one at another rate than its
// sale's), payments with no, a partial and a whole discount, a dollar payment with cents;
// each report against the sums written here and against the box's own listing of the same
// days, for November before and after December's work. And a payment whose currency the
// database holds in another case or with blanks after it reads one figure on the line, in
// its detail and in print.
#include "ReportsFixture.h"

#include "ledger/Ledger.h"
#include "reports/Informes_Proyectos_Costos.h"
#include "reports/Reporte_Cuentas_a_Cobrar.h"
#include "reports/Reporte_Gastos.h"
#include "runtime/Printer.h"
#include "runtime/Settings.h"

#include <QSettings>

namespace reportes {
namespace {

using rt::Printer;

const QDate kNov1(2026, 11, 1), kNov30(2026, 11, 30), kDic1(2026, 12, 1), kDic31(2026, 12, 31);
const QString kCentral = QStringLiteral("1");  // CAJA CENTRAL, guaraníes
const QString kDolar = QStringLiteral("2");    // CAJA DOLAR

// One ledger row as the postings write it: its series, dates, party, amounts, currency,
// rate, box and the box's entry or exit.
struct Fila {
    QString serie;
    QDate fecha;
    QDate fechaCobro;
    QString proyecto = QStringLiteral("0");
    qint64 lanz = 0;
    QString valor = QStringLiteral("0");
    QString valorPago = QStringLiteral("0");
    QString descuento = QStringLiteral("0");
    QString moneda = QStringLiteral("G$");
    QString cambio = QStringLiteral("0");
    QString cuenta = QStringLiteral("0");
    QString entrada = QStringLiteral("0");
    QString salida = QStringLiteral("0");
    QString tipo = QStringLiteral("0");
};

void escribir(const Fila& f)
{
    const bool venta = f.serie == "VM" || f.serie == "CC" || f.serie == "L_CC";
    testsupport::exec(
        "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cliente, Cliente, Cod_proyecto, Proyecto, Lanz, Valor, "
        "Valor_Pago, Descuento_Valor, Moneda, Cambio, Confirmado_Pendiente, Cod_Cuenta, Cuenta_Entrada, Cuenta_Salida, "
        "Cod_Tipo_Gasto, Sucursal, Fobrix) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,'1',?,?,?,?,'QUELMA','0')",
        {f.serie, f.fecha, f.fechaCobro.isValid() ? f.fechaCobro : f.fecha, venta ? QStringLiteral("1") : QStringLiteral("0"),
         venta ? QStringLiteral("CLIENTE 1") : QString(""), f.proyecto,
         f.proyecto == "0" ? QString("") : QStringLiteral("PROYECTO ") + f.proyecto, f.lanz, f.valor, f.valorPago,
         f.descuento, f.moneda, f.cambio, f.cuenta, f.entrada, f.salida, f.tipo});
}

class Mes : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Printer::useRecorder(true);
        Printer::cancelDialogs(false);
        Printer::recorder().clear();
    }
    void TearDown() override
    {
        QSettings(rt::Settings::file(), QSettings::IniFormat).remove("reports/Corte");
        Printer::recorder().clear();
        Fixture::TearDown();
    }

    // November as typed: three projects and five payments of type 10.
    static void noviembre()
    {
        cliente(1);
        tipo(10, "MATERIALES", 1, "PRODUCCION");
        cambio(kNov1, "7450");
        // Project 100: 5.000.000 sold on the 20th, 2.000.000 collected that day.
        escribir({.serie = "VM", .fecha = QDate(2026, 11, 20), .proyecto = "100", .lanz = 1, .valor = "5000000"});
        escribir({.serie = "CC", .fecha = QDate(2026, 11, 20), .proyecto = "100", .lanz = 1, .valorPago = "2000000",
              .cambio = "7450", .cuenta = kCentral});
        escribir({.serie = "L_CC", .fecha = QDate(2026, 11, 20), .cambio = "7450", .cuenta = kCentral, .entrada = "2000000"});
        // Project 200: 1.000 U$D sold on the 1st at 7.450, collected on the 20th at 7.500 into
        // the guaraní box.
        escribir({.serie = "VM", .fecha = kNov1, .proyecto = "200", .lanz = 2, .valor = "1000", .moneda = "U$D",
              .cambio = "7450"});
        escribir({.serie = "CC", .fecha = kNov1, .fechaCobro = QDate(2026, 11, 20), .proyecto = "200", .lanz = 2,
              .valorPago = "1000", .moneda = "U$D", .cambio = "7500", .cuenta = kCentral});
        escribir({.serie = "L_CC", .fecha = QDate(2026, 11, 20), .cambio = "7500", .cuenta = kCentral, .entrada = "7500000"});
        // Project 300: 1.000.000 sold on the 15th, 400.000 collected on the last day.
        escribir({.serie = "VM", .fecha = QDate(2026, 11, 15), .proyecto = "300", .lanz = 3, .valor = "1000000"});
        escribir({.serie = "CC", .fecha = QDate(2026, 11, 15), .fechaCobro = kNov30, .proyecto = "300", .lanz = 3,
              .valorPago = "400000", .cambio = "7450", .cuenta = kCentral});
        escribir({.serie = "L_CC", .fecha = kNov30, .cambio = "7450", .cuenta = kCentral, .entrada = "400000"});
        // Payments: no discount, a partial one (the supplier's credit note of 100.000), a
        // whole one, and 100,55 U$D at 7.450 (749.097,5: the box paid 749.098).
        escribir({.serie = "PC", .fecha = QDate(2026, 11, 10), .lanz = 11, .valorPago = "1000000", .cuenta = kCentral,
              .tipo = "10"});
        escribir({.serie = "L_PC", .fecha = QDate(2026, 11, 10), .cuenta = kCentral, .salida = "1000000"});
        escribir({.serie = "PC", .fecha = QDate(2026, 11, 11), .lanz = 12, .valorPago = "1000000", .descuento = "100000",
              .cuenta = kCentral, .tipo = "10"});
        escribir({.serie = "L_PC", .fecha = QDate(2026, 11, 11), .cuenta = kCentral, .salida = "900000"});
        escribir({.serie = "PC", .fecha = QDate(2026, 11, 11), .lanz = 13, .valorPago = "500000", .descuento = "500000",
              .cuenta = kCentral, .tipo = "10"});
        escribir({.serie = "C_G", .fecha = QDate(2026, 11, 12), .lanz = 14, .valorPago = "100.55", .moneda = "U$D",
              .cambio = "7450", .cuenta = kCentral, .salida = "749098", .tipo = "10"});
        escribir({.serie = "C_G", .fecha = QDate(2026, 11, 12), .lanz = 15, .valorPago = "100.55", .moneda = "U$D",
              .cambio = "7450", .cuenta = kCentral, .salida = "749098", .tipo = "10"});
    }
    // December on top: the rest of project 100 into the dollar box (402,68 U$D), the rest of
    // project 300 on the 1st, and a payment.
    static void diciembre()
    {
        escribir({.serie = "CC", .fecha = QDate(2026, 11, 20), .fechaCobro = QDate(2026, 12, 5), .proyecto = "100", .lanz = 1,
              .valorPago = "3000000", .cambio = "7450", .cuenta = kDolar});
        escribir({.serie = "L_CC", .fecha = QDate(2026, 12, 5), .moneda = "U$D", .cambio = "7450", .cuenta = kDolar,
              .entrada = "402.68"});
        escribir({.serie = "CC", .fecha = QDate(2026, 11, 15), .fechaCobro = kDic1, .proyecto = "300", .lanz = 3,
              .valorPago = "600000", .cambio = "7450", .cuenta = kCentral});
        escribir({.serie = "L_CC", .fecha = kDic1, .cambio = "7450", .cuenta = kCentral, .entrada = "600000"});
        escribir({.serie = "PC", .fecha = QDate(2026, 12, 2), .lanz = 16, .valorPago = "200000", .cuenta = kCentral,
              .tipo = "10"});
        escribir({.serie = "L_PC", .fecha = QDate(2026, 12, 2), .cuenta = kCentral, .salida = "200000"});
    }

    static rt::Decimal monto(rt::FlexGrid* g, int r, int c) { return Fixture::monto(g->TextMatrix(r, c)); }
    static ledger::DayTotals caja(const QString& cuenta, const QDate& desde, const QDate& hasta)
    {
        return ledger::boxPeriod(Comandos_Consultas::MYCONEX(), cuenta, desde, hasta);
    }

    // The general balance up to a day: its sales part and its closing totals.
    static void balance(const QDate& hasta, const QStringList& ventas, const char* gastos, const char* retirar)
    {
        Informes_Balance_General* f = abrir<Informes_Balance_General>(kNov1, hasta);
        f->Command1->press();
        rt::FlexGrid* g = f->MSFlexGrid1;
        EXPECT_EQ(filas(g).mid(0, ventas.size()), ventas);
        EXPECT_EQ(g->TextMatrix(g->Rows() - 2, 3), QString::fromLatin1(gastos));
        EXPECT_EQ(g->TextMatrix(g->Rows() - 1, 3), QString::fromLatin1(retirar));
        f->Unload();
    }
    // The expense report of a period: its total, its type line, the list behind the line and
    // the printed details, all one figure.
    static void gastos(const QDate& desde, const QDate& hasta, const QString& total)
    {
        Reporte_Gastos* f = abrir<Reporte_Gastos>(desde, hasta);
        f->Command1->press();
        EXPECT_EQ(f->Text1->Text(), total);
        const int r = fila(f->MSFlexGrid1, 1, "MATERIALES");
        ASSERT_GT(r, 0);
        EXPECT_EQ(f->MSFlexGrid1->TextMatrix(r, 2), total);
        f->MSFlexGrid1->clickCell(r, 1);
        f->Timer1->fireIfArmed();
        EXPECT_EQ(f->Label41->Caption(), total + " GS");
        // The list's lines add up to its total.
        rt::Decimal suma;
        for (int i = 1; i < f->MSHFlexGrid3->Rows(); ++i) suma += monto(f->MSHFlexGrid3, i, 3);
        EXPECT_EQ(rt::Format(suma, "#,##0"), total);
        f->Command9->press();
        Printer::recorder().clear();
        f->Command4->press();
        ASSERT_EQ(Printer::recorder().count(), 1);
        EXPECT_NE(Printer::recorder().last().find("TOTAL DE GASTOS;   " + total), nullptr) << total.toStdString();
        f->Unload();
    }
};

TEST_F(Mes, EachReportCountsTheMoneyOfItsPeriod)
{
    noviembre();
    // November's box: what came in and what went out, by the day the money moved.
    const ledger::DayTotals nov = caja(kCentral, kNov1, kNov30);
    EXPECT_EQ(nov.entrada, dec("9900000"));
    EXPECT_EQ(nov.salida, dec("3398196"));

    const QStringList ventasNov = {"|REPORTE DE VENTAS||||", "1|CLIENTE 1|PROYECTO 200|7.450.000|7.500.000|0",
                                   "1|CLIENTE 1|PROYECTO 300|1.000.000|400.000|600.000",
                                   "1|CLIENTE 1|PROYECTO 100|5.000.000|2.000.000|3.000.000",
                                   "|||13.450.000|9.900.000|", "|REPORTE DE GASTOS||A COBRAR|3.600.000|"};
    auto noviembreCerrado = [&] {
        SCOPED_TRACE("November");
        // COBRADOS is what entered the box in November; the expenses what left it: the
        // discounts are no money paid, each dollar payment the guaraníes the box paid.
        balance(kNov30, ventasNov, "3.398.196", "6.501.804");
        gastos(kNov1, kNov30, "3.398.196");
        // The receivables as November closed them (the cut-off day is the month's last).
        QSettings(rt::Settings::file(), QSettings::IniFormat).setValue("reports/Corte", "2026-11-30");
        Reporte_Cuentas_a_Cobrar* c = abrir<Reporte_Cuentas_a_Cobrar>(kNov1, kNov30);
        c->Command1->press();
        EXPECT_EQ(filas(c->MSFlexGrid1),
                  QStringList({"|REPORTE DE VENTAS||||", "1|CLIENTE 1|PROYECTO 100|5.000.000|2.000.000|3.000.000",
                               "1|CLIENTE 1|PROYECTO 300|1.000.000|400.000|600.000", "|||6.000.000|2.400.000|",
                               "|||A COBRAR|3.600.000|"}));
        c->Unload();
        QSettings(rt::Settings::file(), QSettings::IniFormat).remove("reports/Corte");
        Informes_Proyectos_Costos* p = abrir<Informes_Proyectos_Costos>(kNov1, kNov30);
        p->Command1->press();
        QStringList seis;
        for (const QString& l : filas(p->MSFlexGrid1)) seis << l.section('|', 0, 5);
        EXPECT_EQ(seis.mid(0, 5), ventasNov.mid(0, 5));
        p->Unload();
    };
    EXPECT_EQ(dec("9900000") - dec("3398196"), dec("6501804"));
    noviembreCerrado();

    // December typed on top leaves November as it was closed.
    diciembre();
    noviembreCerrado();
    EXPECT_EQ(caja(kCentral, kNov1, kNov30).entrada, nov.entrada);
    EXPECT_EQ(caja(kCentral, kNov1, kNov30).salida, nov.salida);

    {
        SCOPED_TRACE("December");
        const ledger::DayTotals dic = caja(kCentral, kDic1, kDic31);
        EXPECT_EQ(dic.entrada, dec("600000"));
        EXPECT_EQ(dic.salida, dec("200000"));
        EXPECT_EQ(caja(kDolar, kDic1, kDic31).entrada, dec("402.68"));
        gastos(kDic1, kDic31, "200.000");
        // Everything collected: project 100's last 3.000.000 G$ settled with dollars.
        balance(kDic31,
                {"|REPORTE DE VENTAS||||", "1|CLIENTE 1|PROYECTO 200|7.450.000|7.500.000|0",
                 "1|CLIENTE 1|PROYECTO 300|1.000.000|1.000.000|0", "1|CLIENTE 1|PROYECTO 100|5.000.000|5.000.000|0",
                 "|||13.450.000|13.500.000|", "|REPORTE DE GASTOS||A COBRAR|0|"},
                "3.598.196", "9.901.804");
    }
}

// One payment of 10 U$D at 7.000 (and one of 100,55 at 7.450) as an earlier program or an
// administrator may have stored its currency: the line, the list behind it and the printed
// details count the same guaraníes, the ones the ledger's queries take it for.
TEST_F(Mes, ACurrencyIsOneDecisionOnTheLineItsDetailAndInPrint)
{
    tipo(10, "MATERIALES", 1, "PRODUCCION");
    cambio(kNov1, "7000");
    struct Case {
        const char* moneda;
        const char* total;
    };
    const Case cases[] = {
        {"U$D", "819.098"}, {"U$D ", "819.098"}, {"u$d", "819.098"}, {"U$d  ", "819.098"}, {"G$", "111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.moneda + "'");
        testsupport::exec("DELETE FROM Movimientos");
        escribir({.serie = "C_G", .fecha = QDate(2026, 11, 5), .valorPago = "10", .moneda = c.moneda, .cambio = "7000",
              .tipo = "10"});
        escribir({.serie = "PC", .fecha = QDate(2026, 11, 6), .valorPago = "100.55", .moneda = c.moneda, .cambio = "7450",
              .tipo = "10"});
        gastos(kNov1, kNov30, QString::fromLatin1(c.total));
        // The general balance's line and the movements behind it.
        Informes_Balance_General* b = abrir<Informes_Balance_General>(kNov1, kNov30);
        b->Command1->press();
        const int r = fila(b->MSFlexGrid1, 1, "MATERIALES");
        ASSERT_GT(r, 0);
        EXPECT_EQ(b->MSFlexGrid1->TextMatrix(r, 2), QString::fromLatin1(c.total));
        b->MSFlexGrid1->clickCell(r, 1);
        b->Timer1->fireIfArmed();
        EXPECT_EQ(b->Label3->Caption(), QString::fromLatin1(c.total));
        b->Unload();
    }
}

}  // namespace
}  // namespace reportes
