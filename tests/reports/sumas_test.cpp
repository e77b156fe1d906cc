// The sums of the report services to the guaraní, beside a plain computation row by row of
// the same ledger: the sales per project (sales by their date, collections by their cash
// date at their own rates; each project's rows in several groups of series,
// currency and customer, a customer that is not in the register, the excluded customer, the
// rows of no project) and the expense payments per type (several series, currencies and
// rates, the codes that name no type), with rows on both days of the period and on the days
// just outside it, rows without a date, and amounts in cents.
#include "ReportsFixture.h"

#include "reports/Blocks.h"
#include "reports/Rates.h"
#include "reports/ReportSettings.h"

#include <QRandomGenerator>
#include <map>
#include <optional>
#include <tuple>

namespace reportes {
namespace {

const QDate kDesde(2024, 2, 10);
const QDate kHasta(2024, 3, 20);

// A ledger row as written and as the plain computation reads it.
struct Row {
    QString serie;
    std::optional<QDate> fecha;
    std::optional<QDate> fechaCobro;
    QString codCliente = QStringLiteral("1");
    QString codProyecto = QStringLiteral("0");
    qint64 lanz = 1;
    Decimal valor;
    Decimal valorPago;
    QString moneda = QStringLiteral("G$");
    Decimal cambio;
    QString confirmado = QStringLiteral("1");
    QString codTipo = QStringLiteral("0");
    QString sucursal = QStringLiteral("QUELMA");
    QString fobrix = QStringLiteral("0");
};

class Sumas : public Fixture {
protected:
    std::vector<Row> rows_;  // in the order written: row i has Cod_Movimientos i + 1
    std::vector<std::pair<QDate, Decimal>> rates_;

    void SetUp() override
    {
        Fixture::SetUp();
        for (int c : {1, 2, 3, 25}) cliente(c);
        for (int t : {7, 8, 9}) tipo(t, QStringLiteral("TIPO %1").arg(t), 1, QStringLiteral("CENTRO"));
        for (const auto& [d, r] : std::vector<std::pair<QDate, const char*>>{
                 {QDate(2024, 2, 1), "7000.25"}, {QDate(2024, 2, 20), "7100.50"}, {QDate(2024, 3, 10), "7333.33"}}) {
            cambio(d, r);
            rates_.push_back({d, dec(r)});
        }
    }

    void write(const Row& r)
    {
        testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cliente, Cod_proyecto, Lanz, Valor, "
                          "Valor_Pago, Moneda, Cambio, Confirmado_Pendiente, Cod_Tipo_Gasto, Sucursal, Fobrix) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          {r.serie, r.fecha ? QVariant(*r.fecha) : QVariant(QMetaType(QMetaType::QDate)),
                           r.fechaCobro ? QVariant(*r.fechaCobro) : QVariant(QMetaType(QMetaType::QDate)), r.codCliente,
                           r.codProyecto, r.lanz, r.valor.toSql(), r.valorPago.toSql(), r.moneda, r.cambio.toSql(),
                           r.confirmado, r.codTipo, r.sucursal, r.fobrix});
        rows_.push_back(r);
    }

    // The table rate of a day: the latest on or before it, the first one before them all
    // and for a row without a date.
    Decimal rateOn(const std::optional<QDate>& day) const
    {
        Decimal r = rates_.front().second;
        if (!day) return r;
        for (const auto& [d, v] : rates_)
            if (d <= *day) r = v;
        return r;
    }
    // The whole guaraníes of one movement, at its own rate, else the table rate of a day.
    Decimal toGs(const Row& r, const Decimal& amount, const std::optional<QDate>& day) const
    {
        if (r.moneda != QLatin1String("U$D")) return amount.round(0);
        return (amount * (r.cambio > Decimal(0) ? r.cambio : rateOn(day))).round(0);
    }

    // The hand-picked rows: each on an edge of the period, of the filters or of the groups.
    void edges()
    {
        // A sale or collection, and an expense payment, as written unless changed first.
        auto venta = [&](const QString& serie, const QDate& d, const QString& cli, const QString& proy, const char* valor,
                         const char* pago, const QString& moneda = QStringLiteral("G$"), const char* tasa = "0") {
            Row r;
            r.serie = serie;
            r.fecha = d;
            if (serie == "CC") r.fechaCobro = d;
            r.codCliente = cli;
            r.codProyecto = proy;
            r.valor = dec(valor);
            r.valorPago = dec(pago);
            r.moneda = moneda;
            r.cambio = dec(tasa);
            return r;
        };
        auto pagoDe = [&](const QString& serie, const QDate& cobro, const QString& tipo, const char* pago,
                          const QString& moneda = QStringLiteral("G$"), const char* tasa = "0") {
            Row r;
            r.serie = serie;
            r.fecha = r.fechaCobro = cobro;
            r.codCliente = "0";
            r.codTipo = tipo;
            r.valorPago = dec(pago);
            r.moneda = moneda;
            r.cambio = dec(tasa);
            return r;
        };
        // Project 100: collections first (its reference is its first sale), sales of two
        // customers, in both currencies, on both days of the period.
        write(venta("CC", kDesde, "1", "100", "0", "0.01", "U$D"));
        write(venta("VM", kDesde, "1", "100", "1000.33", "0", "U$D", "6950.50"));
        write(venta("VM", kHasta, "2", "100", "250.67", "0"));
        write(venta("CC", kHasta, "2", "100", "0", "99.99"));
        // Outside the period, without a date, unconfirmed, numbered 0, of a customer not in
        // the register and of the excluded customer: none counts.
        write(venta("VM", kDesde.addDays(-1), "1", "100", "5000", "0"));
        write(venta("VM", kHasta.addDays(1), "1", "100", "5000", "0"));
        Row fuera = venta("VM", kDesde, "1", "100", "5000", "0");
        fuera.fecha.reset();
        write(fuera);
        fuera.fecha = kDesde;
        fuera.confirmado = "0";
        write(fuera);
        fuera.confirmado = "1";
        fuera.lanz = 0;
        write(fuera);
        write(venta("VM", kDesde, "99", "100", "5000", "0"));
        write(venta("CC", kDesde, "25", "100", "0", "5000"));
        // Project 200, in dollars at the table rate of its sale's day, collected on the last day.
        write(venta("VM", QDate(2024, 2, 25), "3", "200", "10.10", "0", "U$D"));
        write(venta("CC", kHasta, "3", "200", "0", "3.03", "U$D"));
        // The rows of no project ("" and "0" alike), of two customers.
        write(venta("VM", QDate(2024, 3, 1), "1", "", "0.50", "0"));
        write(venta("VM", QDate(2024, 3, 2), "2", "0", "0.25", "0.05"));

        // Type 7 over the four series, both days of the period and the days just outside.
        write(pagoDe("C_G", kDesde, "7", "100.01"));
        write(pagoDe("PC", kHasta, "7", "200.02"));
        write(pagoDe("RH_L", kDesde, "7", "0.03"));
        write(pagoDe("C_C_C", kHasta, "7", "0.04"));
        write(pagoDe("C_G", kDesde.addDays(-1), "7", "9999"));
        write(pagoDe("C_G", kHasta.addDays(1), "7", "9999"));
        write(pagoDe("G", kDesde, "7", "9999"));
        // Dollars of type 8: their own rate, the rate of their date, of a date before every
        // rate, of no date; and a payment without a cash date, which counts in no period.
        write(pagoDe("C_G", kDesde, "8", "1.11", "U$D", "7250.75"));
        Row dolar = pagoDe("PC", QDate(2024, 3, 15), "8", "2.22", "U$D");
        dolar.fecha = QDate(2024, 2, 21);
        write(dolar);
        dolar = pagoDe("C_G", QDate(2024, 3, 15), "8", "3.33", "U$D");
        dolar.fecha = QDate(2024, 1, 15);
        write(dolar);
        dolar = pagoDe("C_G", QDate(2024, 3, 1), "8", "4.44", "U$D");
        dolar.fecha.reset();
        write(dolar);
        Row sinCobro = pagoDe("C_G", kDesde, "8", "9999");
        sinCobro.fechaCobro.reset();
        write(sinCobro);
        // Type 9: FOBRIX payments (salary settlements never are), one of another branch, and
        // "9 ", which is type 9 as the server compares codes; then codes that name no type.
        Row fobrix = pagoDe("C_G", QDate(2024, 3, 1), "9", "5.55");
        fobrix.fobrix = "1";
        write(fobrix);
        fobrix.serie = "PC";
        fobrix.valorPago = dec("6.66");
        write(fobrix);
        fobrix.serie = "RH_L";
        fobrix.valorPago = dec("7.77");
        write(fobrix);
        Row otra = pagoDe("PC", QDate(2024, 3, 1), "9", "8.88");
        otra.sucursal = "CENTRO";
        write(otra);
        write(pagoDe("C_G", QDate(2024, 3, 1), "9 ", "0.09"));
        for (const char* none : {"", "0", "07", "999"}) write(pagoDe("PC", QDate(2024, 3, 3), none, "1.01", "U$D"));
    }

    // Random rows over a wider span than the period, of every kind above.
    void generated(int n)
    {
        QRandomGenerator rnd(20240210);
        const char* series[] = {"VM", "CC", "C_G", "PC", "RH_L", "C_C_C", "G"};
        const char* clientes[] = {"1", "2", "3", "25", "99"};
        const char* proyectos[] = {"", "0", "100", "200", "300", "400"};
        const char* tipos[] = {"7", "8", "9", "0", "", "999"};
        for (int i = 0; i < n; ++i) {
            Row r;
            r.serie = QString::fromLatin1(series[rnd.bounded(7)]);
            if (rnd.bounded(20) != 0) r.fecha = QDate(2024, 2, 1).addDays(rnd.bounded(60));
            if (rnd.bounded(20) != 0) r.fechaCobro = QDate(2024, 2, 1).addDays(rnd.bounded(60));
            r.codCliente = QString::fromLatin1(clientes[rnd.bounded(5)]);
            r.codProyecto = QString::fromLatin1(proyectos[rnd.bounded(6)]);
            r.lanz = rnd.bounded(30) == 0 ? 0 : 1 + i;
            r.valor = Decimal::fromRaw(qint64(rnd.bounded(1, 5000000)) * 100);
            r.valorPago = Decimal::fromRaw(qint64(rnd.bounded(1, 5000000)) * 100);
            r.moneda = rnd.bounded(3) == 0 ? "U$D" : "G$";
            if (r.moneda == "U$D" && rnd.bounded(2) == 0) r.cambio = Decimal(6800 + int(rnd.bounded(400))) + dec("0.45");
            r.confirmado = rnd.bounded(10) == 0 ? "0" : "1";
            r.codTipo = QString::fromLatin1(tipos[rnd.bounded(6)]);
            r.sucursal = rnd.bounded(3) == 0 ? "CENTRO" : "QUELMA";
            r.fobrix = rnd.bounded(4) == 0 ? "1" : "0";
            write(r);
        }
    }

    // The sales of the period per project (codes "" and "0" as one), row by row: sold,
    // collected, still owed.
    using Sale = std::tuple<Decimal, Decimal, Decimal>;
    std::map<QString, Sale> expectedSales() const
    {
        const QString excluded = reports::ajustes::clienteExcluido();
        struct Acc {
            Decimal valor, valorUsd, pagoVm, pagoVmUsd, pagoUsd;
            Decimal cobrado, cobradoGs;  // the collections' whole guaraníes
            int ref = -1, refVm = -1;
        };
        std::map<QString, Acc> acc;
        for (int i = 0; i < int(rows_.size()); ++i) {
            const Row& r = rows_[size_t(i)];
            if (r.serie != "VM" && r.serie != "CC") continue;
            // A sale by its date, a collection by the day its money came in.
            const std::optional<QDate> dia = r.serie == "CC" ? r.fechaCobro : r.fecha;
            if (!dia || *dia < kDesde || *dia > kHasta) continue;
            if (r.confirmado != "1" || r.codCliente == excluded || r.lanz == 0) continue;
            if (!QStringList{"1", "2", "3", "25"}.contains(r.codCliente)) continue;  // in the register
            Acc& a = acc[r.codProyecto == "0" ? QString() : r.codProyecto];
            const bool usd = r.moneda == "U$D";
            a.valor += r.valor;
            if (usd) a.valorUsd += r.valor;
            if (r.serie == "VM") {
                a.pagoVm += r.valorPago;
                if (usd) a.pagoVmUsd += r.valorPago;
            } else {
                const Decimal c = toGs(r, r.valorPago, r.fechaCobro);
                a.cobrado += c;
                if (usd)
                    a.pagoUsd += r.valorPago;
                else
                    a.cobradoGs += c;
            }
            if (a.ref < 0) a.ref = i;
            if (r.serie == "VM" && a.refVm < 0) a.refVm = i;
        }
        std::map<QString, Sale> out;
        for (const auto& [proy, a] : acc) {
            const Row& ref = rows_[size_t(a.refVm >= 0 ? a.refVm : a.ref)];
            const Decimal tasa = ref.cambio > Decimal(0) ? ref.cambio : rateOn(ref.fecha);
            const Decimal gs = (a.valor - a.valorUsd).round(0);
            const Decimal usd = (a.valorUsd * tasa).round(0);
            const Decimal vmGs = (a.pagoVm - a.pagoVmUsd).round(0);
            const Decimal vmUsd = (a.pagoVmUsd * tasa).round(0);
            out[proy] = {gs + usd, a.cobrado + vmGs + vmUsd,
                         gs - a.cobradoGs - vmGs + ((a.valorUsd - a.pagoUsd - a.pagoVmUsd) * tasa).round(0)};
        }
        return out;
    }

    // The expense payments of a query per type (the codes that name none under ""), row by
    // row: guaraníes and movements.
    std::map<QString, std::pair<Decimal, int>> expectedExpenses(const reports::ExpenseQuery& q) const
    {
        std::map<QString, std::pair<Decimal, int>> out;
        for (const Row& r : rows_) {
            if (!QStringList{"C_G", "PC", "RH_L", "C_C_C"}.contains(r.serie)) continue;
            if (!r.fechaCobro || *r.fechaCobro < q.desde || *r.fechaCobro > q.hasta) continue;
            const bool never = r.serie == "RH_L" || r.serie == "C_C_C";
            if (q.fobrix == QLatin1Char('1') ? (r.fobrix != "1" || never) : !(r.fobrix == "0" || never)) continue;
            if (q.sucursal != "TODAS" && r.sucursal != q.sucursal) continue;
            QString tipo = r.codTipo;
            while (tipo.endsWith(QLatin1Char(' '))) tipo.chop(1);
            if (!QStringList{"7", "8", "9"}.contains(tipo)) tipo.clear();
            out[tipo].first += toGs(r, r.valorPago, r.fecha);
            ++out[tipo].second;
        }
        return out;
    }

    void expectTheServicesSums()
    {
        QSqlDatabase conn = Comandos_Consultas::MYCONEX();
        const reports::RateTable rates = reports::RateTable::load(conn);

        reports::SalesQuery sq;
        sq.desde = kDesde;
        sq.hasta = kHasta;
        const reports::SalesResult s = reports::salesBlock(conn, rates, sq);
        std::map<QString, Sale> got;
        for (const reports::ProjectLine& l : s.lines) {
            EXPECT_EQ(got.count(l.codProyecto), 0u) << "one line per project: " << l.codProyecto.toStdString();
            got[l.codProyecto] = {l.vendido, l.cobrado, l.restante};
        }
        const auto want = expectedSales();
        EXPECT_EQ(got, want);
        // Each total is the sum of its lines.
        Decimal vendido, cobrado, restante;
        for (const auto& [p, v] : want) {
            vendido += std::get<0>(v);
            cobrado += std::get<1>(v);
            restante += std::get<2>(v);
        }
        EXPECT_EQ(s.vendido, vendido);
        EXPECT_EQ(s.cobrado, cobrado);
        EXPECT_EQ(s.restante, restante);

        for (const QChar fobrix : {QLatin1Char('0'), QLatin1Char('1')})
            for (const QString& sucursal : {QStringLiteral("TODAS"), QStringLiteral("QUELMA")}) {
                reports::ExpenseQuery eq;
                eq.desde = kDesde;
                eq.hasta = kHasta;
                eq.fobrix = fobrix;
                eq.sucursal = sucursal;
                std::map<QString, std::pair<Decimal, int>> totals;
                const auto t = reports::expenseTotals(conn, rates, eq);
                for (auto it = t.cbegin(); it != t.cend(); ++it) totals[it.key()] = {it->amount, it->movements};
                EXPECT_EQ(totals, expectedExpenses(eq)) << "FOBRIX " << fobrix.toLatin1() << ", " << sucursal.toStdString();
            }
    }
};

TEST_F(Sumas, TheEdgesOfThePeriodFiltersAndGroups)
{
    edges();
    const auto sales = expectedSales();
    // The figures the hand-picked rows must give, worked out by hand.
    ASSERT_EQ(sales.size(), 3u);
    // Each figure in whole guaraníes: a collection at its own rate, else the table rate of its
    // cash date; the dollars sold and still owed at the rate of the sale.
    EXPECT_EQ(sales.at("100"), std::make_tuple(dec("251") + dec("6952794"),  // 250,67 + 1.000,33 x 6.950,50
                                               dec("70") + dec("100"),       // 0,01 x 7.000,25 + 99,99
                                               dec("251") - dec("100") + dec("6952724")));  // 1.000,32 owed
    EXPECT_EQ(sales.at("200"), std::make_tuple(dec("71715"), dec("22220"), dec("50201")));  // 7,07 owed
    EXPECT_EQ(sales.at(""), std::make_tuple(dec("1"), dec("0"), dec("1")));
    reports::ExpenseQuery q;
    q.desde = kDesde;
    q.hasta = kHasta;
    const auto expenses = expectedExpenses(q);
    EXPECT_EQ(expenses.at("7"), std::make_pair(dec("300"), 4));
    EXPECT_EQ(expenses.at("8"), std::make_pair(dec("8048") + dec("15763") + dec("23311") + dec("31081"), 4));
    EXPECT_EQ(expenses.at("9"), std::make_pair(dec("8") + dec("9") + dec("0"), 3));
    EXPECT_EQ(expenses.at(""), std::make_pair(dec("7172") * Decimal(4), 4));
    expectTheServicesSums();
}

TEST_F(Sumas, AGeneratedLedgerSumsAsItsRowsOneByOne)
{
    edges();
    generated(3000);
    expectTheServicesSums();
}

}  // namespace
}  // namespace reportes
