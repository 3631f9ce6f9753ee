/*
 * Builds, compares and stores the notation settings as one value. Reading and writing share a
 * single sequence of calls, so the order of those calls is the stored format, and version tests
 * decide which parts an older record lacks. A part that is skipped on reading keeps the default
 * assigned beforehand.
 */
#include "NoteSettings.h"

#include "Archive.h"
#include "MusicReadCheck.h"

CNoteSettings::CNoteSettings()
    : m_quant(getDefaultQuant())
{}

CQuantSettings CNoteSettings::getDefaultQuant()
{
    CQuantSettings quant;
    quant.m_nRaster = 16;
    quant.m_nMinRest = 8;
    quant.m_nTriplets = 1;
    quant.m_nChordWindowMs = 0;
    return quant;
}

void CNoteSettings::resetQuant()
{
    m_quant = getDefaultQuant();
}

rational CNoteSettings::getUpBeat() const
{
    // With 4/4 and an offset of 1/4, -1/4 modulo 1 gives an up-beat of 3/4.
    return rmodPos(-getTimeOffset(), m_time.getRhythmDur());
}

bool CNoteSettings::operator==(const CNoteSettings& o) const
{
    // Offsets compare as written, so 0/4 and 0/8 differ although both mean no shift.
    return m_time == o.m_time && m_timeOffset == o.m_timeOffset && m_key == o.m_key && m_alter == o.m_alter &&
           m_clef == o.m_clef && m_nTransp == o.m_nTransp && m_quant == o.m_quant &&
           m_bRealtimeNote == o.m_bRealtimeNote;
}

void CNoteSettings::serialize(CArchive& ar)
{
    if (!ar.isStoring())
        *this = CNoteSettings();
    int nVersion = 4;
    serInt32(ar, nVersion);
    m_time.serialize(ar);
    if (nVersion > 3) {
        serInt32(ar, m_timeOffset.p);
        serInt32(ar, m_timeOffset.q);
    }
    m_key.serialize(ar);
    m_alter.serialize(ar);
    m_clef.serialize(ar);
    serInt32(ar, m_nTransp);
    if (nVersion > 2)
        m_quant.serialize(ar);
    if (nVersion >= 2)
        serBool8(ar, m_bRealtimeNote);
    if (!ar.isStoring() && m_timeOffset.q < 1) {
        markReadCorrupt(ar);
        *this = CNoteSettings();
    }
}
