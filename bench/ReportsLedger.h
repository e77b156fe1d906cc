// The ledger the report benchmarks share: 1,000,000 rows (benchdata::ledgerRows()) over two years (2023 and 2024),
// 200 expense types in 20 cost centres, 2,000 projects of 500 customers, 730 daily rates, eight branches (a report
// of one branch reads an eighth of the rows); filled once per run, with the session and the read connection opened.
#pragma once

#include "BenchData.h"

#include "reports/Blocks.h"

#include <QDate>
#include <QString>
#include <vector>

namespace reportsbench {

void prepareLedger();

// The branch a report of one branch is measured for, beside "TODAS" (the company).
inline const char* kBranch = "QUELMA";

// The expense figures' criteria: a period of cash dates, a branch or "TODAS", a FOBRIX flag.
reports::ExpenseQuery expenseQuery(const QDate& desde, const QDate& hasta, const QString& sucursal,
                                   QChar fobrix = QLatin1Char('0'));

// The statement of the expense payments' sums per type of a period, for a branch or "TODAS",
// with its bound values, as the reports read it.
benchdata::Query expenseTotals(const QDate& desde, const QDate& hasta, const QString& sucursal,
                               QChar fobrix = QLatin1Char('0'));
// The statement of the payments of those criteria that carry a supplier's discount.
benchdata::Query expenseDiscounts(const QDate& desde, const QDate& hasta, const QString& sucursal,
                                  QChar fobrix = QLatin1Char('0'));

// The report screen T with its period typed and its branch chosen ("TODAS": the company);
// nullptr when the branch is not in the screen's list.
template <class T>
T* screen(const QString& desde, const QString& hasta, const char* sucursal = "TODAS")
{
    T* f = T::get();
    f->MaskEdBox1->setText(desde);
    f->MaskEdBox2->setText(hasta);
    f->MaskEdBox2->setEnabled(true);
    f->Command1->setEnabled(true);
    f->Combo1->setCurrentIndex(f->Combo1->findText(QString::fromLatin1(sucursal)));
    return f->Combo1->Text() == QLatin1String(sucursal) ? f : nullptr;
}

// The screen's expense-type line of the largest amount (its row), -1 when it has none.
template <class Line>
int largestTypeLine(const std::vector<Line>& lines)
{
    int row = -1;
    for (int r = 1; r < int(lines.size()); ++r)
        if (lines[size_t(r)].kind == Line::Type && (row < 0 || lines[size_t(r)].amount > lines[size_t(row)].amount)) row = r;
    return row;
}

}  // namespace reportsbench

// Registers a report benchmark that takes the branch, for the company and for the branch.
#define REPORT_BENCHMARK_COMPANY_AND_BRANCH(fn)                                                               \
    BENCHMARK_CAPTURE(fn, company, "TODAS")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3); \
    BENCHMARK_CAPTURE(fn, branch, reportsbench::kBranch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)
