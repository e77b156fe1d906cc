#include "db/EstacionTrabajando.cpp"  // the station at work of the steps' tests, reused
