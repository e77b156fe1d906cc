// Prints the table of operations, statements, failure points and half-writes at the end
// of the run.
#include "faults_harness.h"

#include <gtest/gtest.h>

namespace {
class FaultTable : public ::testing::Environment {
public:
    void TearDown() override { faults::printTable(); }
};
[[maybe_unused]] ::testing::Environment* const kTable = ::testing::AddGlobalTestEnvironment(new FaultTable);
}  // namespace
