// The ground of the expense tests, built here from its own source for this program's tests.
#include "expenses/GastoFixture.cpp"
