// The ledger the report benchmarks share: 1,000,000 rows (benchdata::ledgerRows()) over two years (2023 and 2024),
// 200 expense types in 20 cost centres, 2,000 projects of 500 customers, 730 daily rates;
// filled once per run, with the session and the read connection opened.
#pragma once

namespace reportsbench {

void prepareLedger();

}  // namespace reportsbench
