#pragma once
// A performance written as a Standard MIDI File: format 1, 384 ticks a
// quarter note; track 0 holds tempo, time and key signatures, every further
// track one voice with its name, program, volume, pan, notes and lyrics.

#include <QByteArray>

namespace tn {

struct Performance;

constexpr int TICKS_PER_QUARTER = 384; // one tick is one 1/1536 whole note

QByteArray writeSmf(const Performance& perf);

} // namespace tn
