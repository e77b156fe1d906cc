// Data and measures the benchmarks share: the large catalog tables and the bare query that
// a screen's time is compared with.
#pragma once

#include <QString>
#include <QVariantList>

namespace benchdata {

constexpr int kCatalogRows = 100000;

// 100,000 suppliers and 100,000 products, every hundredth name carrying "ZQX" (1,000 rows);
// filled once per run, and the read connection opened.
void fillCatalogTables();

// A statement with its bound values.
struct Query {
    QString sql;
    QVariantList binds;
};

// The bare query: executed on the read connection, every value of every row read.
// Returns the nanoseconds taken; rows receives the row count.
qint64 bareQuery(const Query& q, int& rows);

}  // namespace benchdata
