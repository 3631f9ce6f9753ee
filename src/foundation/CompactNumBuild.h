#pragma once
// The construction of the compact-number tables from their rules. The
// program does not run it: the build runs it once (gen/CompactNumGen.cpp)
// and compiles the result in as constant data, so that the tables cost
// nothing at start and are shared read-only pages. The tests run it again
// and compare every entry with the data the program carries.

#include "CompactNumRules.h"

// Every table in one block, in the layout of the program's globals
// (CompactNum.h), plus the companded encoder's helper tables.
struct CompactNumTables
{
    double real16Min[4];
    double real16Max[4];
    double real16Value[4][65536];
    double real16F[4];
    double real8Value[2][256];
    double real8F[2];
    unsigned char real8Op1[2][256];
    unsigned char real8Op2[2][3][256][256];
    double c8Value[256];
    double c8Sep[254];
    unsigned char c8Op1[256];
    unsigned char c8Op2[3][256][256];
    double c8SepPad[255];                            // the separators, then +infinity
    unsigned char c8Start[compactnum::C8_KEY_COUNT]; // start codes of the encoder
};

// Fills every table of t (about 2.6 MB: allocate it on the heap).
void buildCompactNumTables(CompactNumTables& t);
