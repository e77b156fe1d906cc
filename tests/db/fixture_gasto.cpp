#include "expenses/GastoFixture.cpp"  // the expense tests' fixture, reused
