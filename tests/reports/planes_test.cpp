// The keys the expense figures read, on a ledger of eight branches and six years: the sums of
// a period read a key that holds every column they use, in the order of their groups, with
// no table of groups, for the company and for one branch, on both screens' flags; the rows
// behind a type line (of a known type and of no known type) and the printed details of a
// branch read the branch's own key, its rows of the period only, never a key of the expense
// list that holds every payment the branch ever had.
#include "ReportsFixture.h"

#include "reports/Blocks.h"
#include "reports/Informes_Proyectos_Costos.h"
#include "reports/Rates.h"
#include "runtime/Db.h"
#include "support/Plan.h"

#include <QSqlQuery>
#include <map>
#include <optional>

namespace reportes {
namespace {

class Planes : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        testsupport::exec("INSERT INTO Sucursal (Sucursal) SELECT CONCAT('SUCURSAL ', seq) FROM seq_3_to_8");
        cambio(QDate(2018, 12, 1), "7000");
        cambio(QDate(2024, 6, 1), "7300.50");
        for (int t = 1; t <= 40; ++t) tipo(t, QStringLiteral("TIPO %1").arg(t), 1 + t % 5, QStringLiteral("CENTRO"));
        // One row a day and branch of each series, spread over six years: a payment of a
        // branch is one in eight of the company's, its period one in six of its history.
        testsupport::exec(
            "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cliente, Lanz, Valor, Valor_Pago, Moneda, "
            "Cambio, Confirmado_Pendiente, Reg_Status, Cod_Tipo_Gasto, Sucursal, Fobrix, Obs, Cod_proyecto) "
            "SELECT ELT(1 + seq % 6, 'C_G', 'PC', 'RH_L', 'C_C_C', 'G', 'VM'), DATE '2019-01-01' + INTERVAL seq DIV 8 DAY, "
            "DATE '2019-01-01' + INTERVAL seq DIV 8 + seq % 3 DAY, 1 + seq % 50, 1 + seq DIV 4, seq % 9000, "
            "seq % 7000, IF(seq % 7 = 0, 'U$D', 'G$'), IF(seq % 21 = 0, 7100, 0), IF(seq % 13 = 0, '0', '1'), "
            "IF(seq % 11 = 0, '0', '1'), 1 + seq % 41, IF(seq % 8 < 2, ELT(1 + seq % 8, 'QUELMA', 'CENTRO'), "
            "CONCAT('SUCURSAL ', 1 + seq % 8)), IF(seq % 17 = 0, '1', '0'), CONCAT('GASTO ', seq), 1 + seq % 300 "
            "FROM seq_1_to_17520");
        testsupport::exec("ANALYZE TABLE Movimientos, Tipo_Gasto");
    }

    static reports::ExpenseQuery query(const char* sucursal, char fobrix)
    {
        reports::ExpenseQuery q;
        q.desde = QDate(2024, 1, 1);
        q.hasta = QDate(2024, 12, 31);
        q.sucursal = QString::fromLatin1(sucursal);
        q.fobrix = QLatin1Char(fobrix);
        return q;
    }
};

TEST_F(Planes, TheSumsOfTheCompanyAndOfABranchReadTheirKeyInTheOrderOfTheirGroups)
{
    struct Case {
        const char* sucursal;
        char fobrix;
        const char* key;
    };
    for (const Case& c : {Case{"TODAS", '0', "idx_mov_pagos_tipo"}, Case{"TODAS", '1', "idx_mov_pagos_tipo"},
                          Case{"QUELMA", '0', "idx_mov_pagos_sucursal"}, Case{"QUELMA", '1', "idx_mov_pagos_sucursal"},
                          Case{"SUCURSAL 5", '0', "idx_mov_pagos_sucursal"}}) {
        QVariantList binds;
        const QString sql = reports::expenseTotalsSql(query(c.sucursal, c.fobrix), binds);
        EXPECT_EQ(testsupport::plan(sql, binds), QString::fromLatin1(c.key)) << c.sucursal << " FOBRIX " << c.fobrix;
    }
}

TEST_F(Planes, TheRowsBehindAFigureOfABranchReadOnlyItsPaymentsOfThePeriod)
{
    // The rows of a type line (a type, and the payments of no known type) in both orders the
    // screens list them, and the printed details. Their order is that of a date no key of
    // the payments holds, so the server sorts the rows it read: the branch's payments of the
    // period, or, for a known type, the type's of the period when they are fewer; never a
    // key of the expense list.
    struct Case {
        const char* what;
        std::optional<reports::TypeLine> line;
        const char* order;
        QStringList keys;
    };
    const QStringList branch{QStringLiteral("idx_mov_pagos_sucursal")};
    const QStringList eitherKey{QStringLiteral("idx_mov_pagos_sucursal"), QStringLiteral("idx_mov_tipo_gasto_fecha_cobro")};
    const Case cases[] = {
        {"a type, in the order of its entry", reports::TypeLine{QStringLiteral("7")}, "Fecha_Generado, Cod_Movimientos",
         eitherKey},
        {"a type, in the order of its cash date", reports::TypeLine{QStringLiteral("7")}, "Fecha_Cobro, Cod_Movimientos",
         eitherKey},
        {"no known type", reports::TypeLine{QString(), true}, "Fecha_Generado, Cod_Movimientos", branch},
        {"the printed details", std::nullopt, "Fecha, Cod_Movimientos", branch},
    };
    for (const Case& c : cases)
        for (const char fobrix : {'0', '1'}) {
            QVariantList binds;
            const QString sql = reports::expenseRowsSql(QStringLiteral("Lanz, Fecha, Obs, Valor_Pago"), c.line,
                                                        query("QUELMA", fobrix), QString::fromLatin1(c.order), binds);
            const QString plan = testsupport::plan(sql, binds);
            EXPECT_TRUE(c.keys.contains(plan.section(QLatin1Char(','), 0, 0))) << c.what << ": " << plan.toStdString();
            EXPECT_FALSE(plan.contains(QLatin1String("temporary"))) << c.what << ": " << plan.toStdString();
        }
}

// The collections of a period, counted by their cash date, and the payments that carry a
// supplier's discount are read through the series and the cash date: only the rows of the
// period, however long the history.
TEST_F(Planes, TheCollectionsAndTheDiscountsOfAPeriodReadOnlyItsRows)
{
    testsupport::exec("UPDATE Movimientos SET Serie = 'CC' WHERE Serie = 'VM' AND Cod_Movimientos % 2 = 0");
    testsupport::exec("ANALYZE TABLE Movimientos");
    const QString collections = testsupport::plan(reports::collectionsSql(),
                                                  {QDate(2024, 1, 1), QDate(2024, 1, 31), QStringLiteral("25")});
    EXPECT_TRUE(collections.startsWith(QLatin1String("idx_mov_serie_fecha_cobro"))) << collections.toStdString();
    struct Case {
        const char* sucursal;
        const char* key;
    };
    for (const Case& c : {Case{"TODAS", "idx_mov_serie_fecha_cobro"}, Case{"QUELMA", "idx_mov_pagos_sucursal"}})
        for (const char fobrix : {'0', '1'}) {
            QVariantList binds;
            const QString sql = reports::discountsSql(query(c.sucursal, fobrix), binds);
            EXPECT_EQ(testsupport::plan(sql, binds), QString::fromLatin1(c.key)) << c.sucursal << " FOBRIX " << fobrix;
        }
}

TEST_F(Planes, TheCostsOfOneProjectReadOnlyItsRows)
{
    EXPECT_EQ(testsupport::plan(Informes_Proyectos_Costos::costosSql(), {QStringLiteral("17")}),
              "idx_mov_proyecto_tipo_gasto, sorting: Using index condition; Using where; Using filesort");
}

TEST_F(Planes, ABranchsSumsAreTheSumsOfItsRowsAndTheCompanysOfEveryBranch)
{
    // The branch's groups (one per cash date too) add up to the same figures as its rows one
    // by one, and the eight branches' to the company's.
    const reports::RateTable rates = reports::RateTable::load(Comandos_Consultas::MYCONEX());
    for (const char fobrix : {'0', '1'}) {
        std::map<QString, std::pair<Decimal, int>> company, branches;
        const auto add = [](std::map<QString, std::pair<Decimal, int>>& to, const QHash<QString, reports::TypeTotal>& t) {
            for (auto it = t.cbegin(); it != t.cend(); ++it) {
                to[it.key()].first += it->amount;
                to[it.key()].second += it->movements;
            }
        };
        add(company, reports::expenseTotals(Comandos_Consultas::MYCONEX(), rates, query("TODAS", fobrix)));
        for (const char* s : {"QUELMA", "CENTRO", "SUCURSAL 3", "SUCURSAL 4", "SUCURSAL 5", "SUCURSAL 6", "SUCURSAL 7",
                              "SUCURSAL 8"}) {
            const auto t = reports::expenseTotals(Comandos_Consultas::MYCONEX(), rates, query(s, fobrix));
            // Row by row: the same payments, each converted on its own.
            QVariantList binds;
            const reports::ExpenseQuery q = query(s, fobrix);
            QSqlQuery r = rt::db::exec(Comandos_Consultas::MYCONEX(),
                                       QStringLiteral("SELECT Cod_Tipo_Gasto, Valor_Pago, Moneda, Cambio, Fecha FROM Movimientos "
                                                      "WHERE ") + reports::expenseFilter(q, binds),
                                       binds);
            std::map<QString, std::pair<Decimal, int>> rows;
            while (r.next()) {
                const QString cod = r.value(0).toString();
                const QString key = cod.toInt() >= 1 && cod.toInt() <= 40 ? cod : QString();
                rows[key].first += rates.toGs(Decimal::fromVariant(r.value(1)), r.value(2).toString(),
                                              Decimal::fromVariant(r.value(3)), r.value(4).toDate());
                rows[key].second += 1;
            }
            std::map<QString, std::pair<Decimal, int>> got;
            add(got, t);
            EXPECT_EQ(got, rows) << s << " FOBRIX " << fobrix;
            EXPECT_FALSE(got.empty()) << s;
            add(branches, t);
        }
        EXPECT_EQ(branches, company) << "FOBRIX " << fobrix;
    }
}

}  // namespace
}  // namespace reportes
