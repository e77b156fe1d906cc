// Prints the table of operations, statements, failure points and half-writes, and the table
// of the second click queued during the write, at the end of the run.
#include "faults_harness.h"

#include <gtest/gtest.h>

namespace {
class FaultTable : public ::testing::Environment {
public:
    void TearDown() override
    {
        faults::printTable();
        faults::printQueuedTable();
    }
};
[[maybe_unused]] ::testing::Environment* const kTable = ::testing::AddGlobalTestEnvironment(new FaultTable);
}  // namespace
