#include "allowances/vale_fixture.cpp"  // the screen tests' own fixture, reused
