#include "allowances/viaticos_fixture.cpp"  // the screen tests' own fixture, reused
