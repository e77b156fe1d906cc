// The general balance over a generated ledger equals a plain computation made here
// movement by movement: every project line (its sales by their date, its dollars sold and
// owed at the rate of its sale; its collections by their cash date, each at its own rate in
// whole guaraníes), every expense-type line (each payment the whole guaraníes it moved, a
// supplier's discount left out; the payments of no known type under "SIN TIPO"), every
// expense-type line (the payments of no known type under "SIN TIPO"), every subtotal and
// the closing totals, for both screens and for all branches and one.
#include "ReportsFixture.h"

#include <QSqlQuery>
#include <map>

namespace reportes {
namespace {

using Reference = Fixture;

// One row of Cambio. cod is its Cod_Cambio, kept because two rows can share a day and the higher
// code then wins.
struct Rate {
    int cod;
    QDate fecha;
    Decimal usd;
};

// Fills the tables from MariaDB's seq_1_to_N sequence tables. Every value is arithmetic on seq, so
// each run gets the same ledger, and the remainders (seq % 13, seq % 29 and so on) decide which
// rows fall into which special case.
void generar()
{
    // Clients 1 to 20 only: the sales below use 1 + seq % 22, so codes 21 and 22 have no client
    // row and their movements must not count. Client 25 does exist, so only the rule on its code
    // can leave it out.
    testsupport::exec("INSERT INTO Clientes (Cod_Cliente, Nombre) SELECT seq, CONCAT('C', seq) FROM seq_1_to_20");
    testsupport::exec("INSERT INTO Clientes (Cod_Cliente, Nombre) VALUES (25, 'EXCLUIDO')");
    // Types 1 to 30, while the payments use 1 + seq % 32: codes 31 and 32 match no type and end
    // under "SIN TIPO". Centre code and name both come from seq % 6, so they stay paired.
    testsupport::exec(
        "INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo) "
        "SELECT seq, CONCAT('TIPO ', LPAD(seq, 2, '0')), 1 + seq % 6, CONCAT('CENTRO ', CHAR(65 + seq % 6)) "
        "FROM seq_1_to_30");
    // One rate every 17 days from 18/09/2017, before the earliest movement. The second insert adds
    // a row on every fifth of those days: for seq 10 it is 7777.75, which replaces the day's rate;
    // for seq 5 it is 0, which must leave the first row in force.
    testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) SELECT DATE '2017-09-01' + INTERVAL seq * 17 DAY, "
                      "6800 + (seq * 37) % 500 + 0.25 * (seq % 4) FROM seq_1_to_150");
    // Second rows of some days, recorded later, and rows that are no rate.
    testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) SELECT DATE '2017-09-01' + INTERVAL seq * 17 DAY, "
                      "IF(seq % 2 = 0, 7777.75, 0) FROM seq_1_to_150 WHERE seq % 5 = 0");
    // Sales and collections.
    testsupport::exec(
        "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cliente, Cliente, Cod_proyecto, Proyecto, Lanz, Valor, "
        "Valor_Pago, Moneda, Cambio, Confirmado_Pendiente, Sucursal) "
        "SELECT IF(seq % 2 = 0, 'VM', IF(seq % 11 = 0, 'G', 'CC')), DATE '2017-11-01' + INTERVAL (seq * 7) % 2600 DAY, "
        "IF(seq % 13 = 0, NULL, DATE '2017-11-01' + INTERVAL (seq * 7) % 2600 + seq % 45 DAY), "
        "IF(seq % 29 = 0, '25', 1 + seq % 22), CONCAT('C', 1 + seq % 22), seq % 40, CONCAT('PROY ', seq % 40), "
        "seq % 50, IF(seq % 2 = 0, (seq * 131) % 90000 + (seq % 100) / 100, 0), "
        "IF(seq % 2 = 1, (seq * 71) % 40000 + (seq % 97) / 100, 0), IF(seq % 3 = 0, 'U$D', 'G$'), "
        "IF(seq % 5 = 0, 7000 + seq % 100, 0), IF(seq % 9 = 0, '0', '1'), IF(seq % 4 = 0, 'CENTRO', 'QUELMA') "
        "FROM seq_1_to_2000");
    // Expense payments and other rows.
    testsupport::exec(
        "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Tipo_Gasto, Valor, Valor_Pago, Descuento_Valor, Moneda, "
        "Cambio, Confirmado_Pendiente, Sucursal, Fobrix) "
        "SELECT ELT(1 + seq % 5, 'C_G', 'PC', 'RH_L', 'C_C_C', 'G'), "
        "DATE '2017-11-01' + INTERVAL (seq * 13) % 2600 DAY - INTERVAL seq % 20 DAY, "
        "DATE '2017-11-01' + INTERVAL (seq * 13) % 2600 DAY, 1 + seq % 32, (seq * 7) % 1000, "
        "(seq * 97) % 250000 + (seq % 89) / 100, IF(seq % 2 = 0, ((seq * 97) % 250000) DIV (2 + seq % 5), 0), "
        "IF(seq % 3 = 0, 'U$D', 'G$'), IF(seq % 7 = 0, 7100.50, 0), "
        "IF(seq % 6 = 0, '0', '1'), IF(seq % 3 = 1, 'CENTRO', 'QUELMA'), IF(seq % 4 = 0, '1', '0') "
        "FROM seq_1_to_3000");
}

// The reference's own rate lookup and conversion, written without reports::RateTable so that an
// error there cannot repeat itself in the expected figures.
class Plain {
public:
    // Reads Cambio once, so it must be built after generar() has filled the table. The rows come
    // in no set order and rate() does not count on one.
    Plain()
    {
        QSqlQuery q(testsupport::db());
        q.exec("SELECT Cod_Cambio, Fecha, USD_GS FROM Cambio");
        while (q.next()) rates_.push_back({q.value(0).toInt(), q.value(1).toDate(), Decimal::fromVariant(q.value(2))});
    }
    // The latest positive rate on or before the day (the later row of a day); before every
    // rate, the first one.
    Decimal rate(const QDate& d) const
    {
        // One pass keeps two candidates: best among the rates up to d, first among all of them.
        // Rates of 0 or less are skipped before either is touched, so a later zero row cannot hide
        // a good rate of the same day. The table must hold at least one rate above 0.
        const Rate* best = nullptr;
        const Rate* first = nullptr;
        for (const Rate& r : rates_) {
            if (r.usd <= Decimal(0)) continue;
            if (!first || r.fecha < first->fecha || (r.fecha == first->fecha && r.cod > first->cod)) first = &r;
            if (r.fecha > d) continue;
            if (!best || r.fecha > best->fecha || (r.fecha == best->fecha && r.cod > best->cod)) best = &r;
        }
        return best ? best->usd : first->usd;
    }
    // The whole guaraníes of one movement.
    Decimal gs(const Decimal& amount, const QString& moneda, const Decimal& stored, const QDate& d) const
    {
        // An exact comparison is enough here, since generar() writes only "U$D" and "G$". Dollars
        // are multiplied first and rounded once: 100.55 at 7450 is 749.097,5 before rounding.
        if (moneda != "U$D") return amount.round(0);
        return (amount * (stored > Decimal(0) ? stored : rate(d))).round(0);
    }

private:
    std::vector<Rate> rates_;
};

struct Figures {
    Decimal sold, collected, owed;
};

// What both screens are checked against. Types are keyed with their centre because comparar()
// rebuilds the same key from the centre heading above each type line.
struct Expected {
    std::map<QString, Figures> projects;  // project name -> its line
    Decimal sold, collected, owed;
    std::map<QString, Decimal> types;    // "centre/description" -> amount
    std::map<QString, Decimal> centres;  // centre name -> subtotal
    Decimal expenses;
};

// Reads every movement once and lets it count as a sale or collection, as an expense, or not at
// all. Both ends of each period are included. suc narrows the expenses only, so the project lines
// are the same for every branch; fobrix picks which of the two expense groups is added up.
Expected esperado(const Plain& p, const QDate& ventasDesde, const QDate& ventasHasta, const QDate& gastosDesde,
                  const QDate& gastosHasta, const QString& suc, bool fobrix)
{
    Expected e;
    // A project's counted movements; its sale is its first sale instalment (else its first
    // movement), whose own rate, else the rate of its day, converts its dollars sold and owed.
    struct Sale {
        // 0 means no movement has been taken as the reference yet.
        int ref = 0;
        bool refVm = false;
        Decimal rate;
        Decimal valorGs, valorUsd, pagoUsd;
        Decimal cobradoGs, cobrado;  // whole guaraníes
    };
    std::map<QString, Sale> sales;
    QSqlQuery q(testsupport::db());
    // The LEFT JOIN keeps payments whose type is unknown, with a null Descripcion. There is no
    // ORDER BY, so nothing below may depend on the order of the rows.
    q.exec("SELECT m.Serie, m.Fecha, m.Cod_Cliente, m.Cod_proyecto, m.Proyecto, m.Lanz, m.Valor, m.Valor_Pago, "
           "m.Moneda, m.Cambio, m.Confirmado_Pendiente, m.Fecha_Cobro, m.Cod_Tipo_Gasto, m.Sucursal, m.Fobrix, "
           "(SELECT COUNT(*) FROM Clientes c WHERE c.Cod_Cliente = m.Cod_Cliente), "
           "t.Descripcion, t.Central_Costo, m.Cod_Movimientos, m.Descuento_Valor FROM Movimientos m "
           "LEFT JOIN Tipo_Gasto t ON CAST(t.Cod_Tipo_Gasto AS CHAR) = m.Cod_Tipo_Gasto");
    while (q.next()) {
        const QString serie = q.value(0).toString();
        const QDate fecha = q.value(1).toDate();
        const QString moneda = q.value(8).toString();
        const Decimal stored = Decimal::fromVariant(q.value(9));
        const QDate cobro = q.value(11).toDate();
        // A collection belongs to the day its cash came in, a sale to its own date. A collection
        // with a null Fecha_Cobro gives an invalid day and is left out below.
        const QDate dia = serie == "CC" ? cobro : fecha;
        if ((serie == "VM" || serie == "CC") && q.value(10).toString() == "1" && q.value(2).toString() != "25" &&
            q.value(5).toInt() != 0 && q.value(15).toInt() > 0 && dia.isValid() && dia >= ventasDesde &&
            dia <= ventasHasta) {
            const QString cod = q.value(3).toString();
            const QString name = (cod.isEmpty() || cod == "0") ? QStringLiteral("SIN PROYECTO") : q.value(4).toString();
            Sale& s = sales[name];
            const int id = q.value(18).toInt();
            const bool vm = serie == "VM";
            // Gives the same reference in any row order: a VM replaces a CC, and within one kind
            // the lowest id wins. CC 3, VM 10, VM 8 go 3, 10, 8; a CC 2 read after them changes
            // nothing.
            if (s.ref == 0 || (vm && !s.refVm) || (vm == s.refVm && id < s.ref)) {
                s.ref = id;
                s.refVm = vm;
                // The rate of the movement's Fecha, even when the reference is a collection; the
                // collected amount below uses the cash date instead.
                s.rate = stored > Decimal(0) ? stored : p.rate(fecha);
            }
            const Decimal valor = Decimal::fromVariant(q.value(6));
            const Decimal pago = Decimal::fromVariant(q.value(7));
            (moneda == "U$D" ? s.valorUsd : s.valorGs) += valor;
            if (serie == "CC") {
                // Rounded per collection, before summing. Dollar collections are also kept in
                // dollars in pagoUsd, because the debt they reduce is valued at the sale's rate
                // and not at their own.
                const Decimal c = p.gs(pago, moneda, stored, cobro);
                s.cobrado += c;
                if (moneda == "U$D")
                    s.pagoUsd += pago;
                else
                    s.cobradoGs += c;
            }
        }
        const bool pay = serie == "C_G" || serie == "PC" || serie == "RH_L" || serie == "C_C_C";
        // The flag counts only on C_G and PC. An RH_L or C_C_C row marked '1' still belongs to the
        // general balance.
        const bool isFobrix = q.value(14).toString() == "1" && (serie == "C_G" || serie == "PC");
        if (pay && cobro >= gastosDesde && cobro <= gastosHasta && isFobrix == fobrix &&
            (suc == "TODAS" || q.value(13).toString() == suc)) {
            // Other series carry a Descuento_Valor in the generated rows too, but only that of a
            // PC is taken off.
            const Decimal descuento = serie == "PC" ? Decimal::fromVariant(q.value(19)) : Decimal();
            // The cash date decides the period, but Fecha decides the rate. The discount comes off
            // before converting, so the payment is rounded once.
            const Decimal a = p.gs(Decimal::fromVariant(q.value(7)) - descuento, moneda, stored, fecha);
            const bool known = !q.value(16).isNull();
            const QString centre = known ? q.value(17).toString() : QStringLiteral("SIN TIPO");
            e.types[centre + "/" + (known ? q.value(16).toString() : QStringLiteral("SIN TIPO"))] += a;
            e.centres[centre] += a;
            e.expenses += a;
        }
    }
    for (const auto& [name, s] : sales) {
        const Decimal gs = s.valorGs.round(0);
        const Decimal usd = (s.valorUsd * s.rate).round(0);
        // Sold 100 U$D at 7000 and collected 40 at 7300: sold 700.000, collected 292.000, owed 60
        // x 7000 = 420.000. Sold less collected would give 408.000, so owed has to be worked out
        // from the dollars.
        const Figures f{gs + usd, s.cobrado, gs - s.cobradoGs + ((s.valorUsd - s.pagoUsd) * s.rate).round(0)};
        e.projects[name] = f;
        e.sold += f.sold;
        e.collected += f.collected;
        e.owed += f.owed;
    }
    return e;
}

// Walks the grid below its title row, with f->lines() telling the kind of each row by the same
// index. Each project and type line must be found in e, and the counts at the end catch expected
// lines that the grid lacks.
void comparar(reports::BalanceScreen* f, const Expected& e)
{
    rt::FlexGrid* g = f->MSFlexGrid1;
    using Line = reports::BalanceScreen::Line;
    size_t projects = 0, types = 0, centres = 0;
    QString centre;
    for (int r = 1; r < g->Rows(); ++r) {
        const Line::Kind k = f->lines()[size_t(r)].kind;
        const auto m = [&](int c) { return Fixture::monto(g->TextMatrix(r, c)); };
        if (k == Line::Project) {
            ++projects;
            const QString name = g->TextMatrix(r, 2);
            ASSERT_EQ(e.projects.count(name), 1u) << name.toStdString();
            const auto& pr = e.projects.at(name);
            EXPECT_EQ(m(3), pr.sold) << name.toStdString();
            EXPECT_EQ(m(4), pr.collected) << name.toStdString();
            EXPECT_EQ(m(5), pr.owed) << name.toStdString();
        } else if (k == Line::SalesTotals) {
            EXPECT_EQ(m(3), e.sold);
            EXPECT_EQ(m(4), e.collected);
        } else if (k == Line::ACobrar) {
            EXPECT_EQ(m(4), e.owed);
        } else if (k == Line::Centre) {
            // Type and subtotal rows do not have the centre looked up in them; it is carried down
            // from the last heading.
            centre = g->TextMatrix(r, 1);
        } else if (k == Line::Type) {
            ++types;
            const QString key = centre + "/" + g->TextMatrix(r, 1);
            ASSERT_EQ(e.types.count(key), 1u) << key.toStdString();
            EXPECT_EQ(m(2), e.types.at(key).round(0)) << key.toStdString();
        } else if (k == Line::Subtotal) {
            // Only centres with expected payments are compared and counted.
            if (e.centres.count(centre)) {
                ++centres;
                EXPECT_EQ(m(3), e.centres.at(centre).round(0)) << centre.toStdString();
            }
        }
    }
    EXPECT_EQ(projects, e.projects.size());
    EXPECT_EQ(types, e.types.size());
    EXPECT_EQ(centres, e.centres.size());
    // The two closing rows are found from the end of the grid: total expenses, then collected less
    // expenses.
    EXPECT_EQ(g->TextMatrix(g->Rows() - 2, 2), "TOTAL DE GASTOS");
    EXPECT_EQ(Fixture::monto(g->TextMatrix(g->Rows() - 2, 3)), e.expenses);
    EXPECT_EQ(Fixture::monto(g->TextMatrix(g->Rows() - 1, 3)), e.collected - e.expenses);
}

TEST_F(Reference, GeneralBalanceEqualsAPlainComputation)
{
    generar();
    const Plain p;
    // The general balance is opened from 01/03/2019, yet its sales are expected from 10/01/2018
    // and its expenses from 30/12/2017: those starts are fixed and only the end follows the
    // screen.
    const QDate desde(2019, 3, 1), hasta(2023, 6, 30);
    for (const QString& suc : {QStringLiteral("TODAS"), QStringLiteral("CENTRO")}) {
        SCOPED_TRACE(suc.toStdString());
        Informes_Balance_General* f = abrir<Informes_Balance_General>(desde, hasta);
        sucursal(f, suc);
        f->Command1->press();
        comparar(f, esperado(p, QDate(2018, 1, 10), hasta, QDate(2017, 12, 30), hasta, suc, false));
        f->Unload();
        // Here the screen's start does count, and sales stop at 30/12/2017 whatever the end date.
        // A start after that day would leave no project to compare.
        Informes_Balance_General_1* g = abrir<Informes_Balance_General_1>(QDate(2017, 11, 15), hasta);
        sucursal(g, suc);
        g->Command1->press();
        comparar(g, esperado(p, QDate(2017, 11, 15), QDate(2017, 12, 30), QDate(2017, 11, 15), hasta, suc, true));
        g->Unload();
    }
}

}  // namespace
}  // namespace reportes
