#pragma once
// Run-time versions of the sound libraries, for the About box.

#include <QString>

QString getFluidSynthVersion(); // "2.3.1"
QString getRtMidiVersion();     // "5.0.0"
