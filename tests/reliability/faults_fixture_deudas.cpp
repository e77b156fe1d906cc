#include "receivables/Deudas_fixture.cpp"  // the receivables tests' fixture, reused
