#include "projects/ProyectosFixture.cpp"  // the screen tests' own fixture, reused
