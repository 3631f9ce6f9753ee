#pragma once
// CNoteSettings: the notation of the template (time signature, bar offset,
// key, spelling, clef, transposing instrument, quantisation, real-time note).
// Plain value, copied, edited and committed whole through the kernel; the
// sound engine keeps its own copy under its lock.

#include "Alteration.h"
#include "MusicClef.h"
#include "MusicKey.h"
#include "MusicTime.h"
#include "QuantSettings.h"
#include "rational.h"

class CArchive;

// A fraction kept as written (0/4 stays 0/4), for the bar offset.
struct CNoteTimeOffset
{
    int p = 0;
    int q = 4;
    bool operator==(const CNoteTimeOffset& o) const { return p == o.p && q == o.q; }
    bool operator!=(const CNoteTimeOffset& o) const { return !(*this == o); }
};

class CNoteSettings
{
public:
    CNoteSettings(); // 4/4, no bar offset, C major, major spelling, treble clef, document quantisation

    void resetTimeOffset() { m_timeOffset = CNoteTimeOffset(); }
    // Raster 16, smallest rest 8, triplets allowed, chord window 0.
    void resetQuant();
    static CQuantSettings getDefaultQuant();

    // The bar offset in whole notes: the shift of the bar lines against the
    // template's start.
    rational getTimeOffset() const { return rational(m_timeOffset.p, m_timeOffset.q); }
    // The length of the up-beat in whole notes: -offset modulo the bar, in
    // [0, bar).
    rational getUpBeat() const;

    bool operator==(const CNoteSettings& o) const;
    bool operator!=(const CNoteSettings& o) const { return !(*this == o); }

    // Stored form, version 4: int32 version; the time signature; (v > 3)
    // int32 numerator and denominator of the bar offset (older: 0/4); the key;
    // the spelling; the clef; int32 transposition; (v > 2) the quantisation
    // (older: the document's); (v >= 2) bool real-time note (older: on).
    // Reading starts from the defaults; a bar offset without a positive
    // denominator marks the stream corrupt and leaves the defaults.
    void serialize(CArchive& ar);

public:
    CMusicTime m_time;            // time signature
    CNoteTimeOffset m_timeOffset; // bar offset in whole notes
    CMusicKey m_key;              // key signature
    CAlteration m_alter;          // spelling of the black keys
    CMusicClef m_clef;
    int m_nTransp = 0;           // notation transposition in semitones (transposing instrument)
    CQuantSettings m_quant;      // quantisation of the transcription
    bool m_bRealtimeNote = true; // the staff head shows the sung note in real time
};
