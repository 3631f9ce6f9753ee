#pragma once
// A sung take of a practice template, made offline for the example files:
// the template goes through the kernel's import (voice 0, one bar of
// count-in: the import dialog's defaults); a singer with a slightly
// imperfect intonation and timing is rendered by the software synthesizer
// with a voice program; the take is analysed the way the live intake
// analyses the microphone (the pitch recogniser at 100 steps a second, the
// kernel's post-processing and rating). Used by the developer tool
// make_example_take and by the example tests.

#include <QString>

class CKernel;

// Makes the take in the kernel's document (replacing it); nSeed chooses the
// singer's mistakes. False with sErr when the template cannot be imported
// or the synthesizer cannot open.
bool makeExampleTake(CKernel& kernel, const QString& sTemplate, unsigned nSeed, QString& sErr);
