// The ground of the receivables tests, built here from its own source for this program's tests.
#include "receivables/Deudas_fixture.cpp"
