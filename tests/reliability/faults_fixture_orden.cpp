#include "purchasing/OrdenFixture.cpp"  // the screen tests' own fixture, reused
