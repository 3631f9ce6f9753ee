/*
 * Provides the default playback settings, compares two sets of them and moves them to and from an
 * archive. Reading runs in three stages: reset to the defaults, read the fields that the record's
 * version holds, then check the values together. One failed check discards the whole record, so no
 * mixture of read and default values is left after a rejection.
 */
#include "SoundSettings.h"

#include "Archive.h"
#include "MusicReadCheck.h"

#include <cmath>

namespace {

const int SOUND_VERSION = 4;

bool isProgram(int n)
{
    return n >= 0 && n <= 127;
}

// The finite test is needed besides the comparison, because infinity is also greater than 0.
bool isPositive(double d)
{
    return std::isfinite(d) && d > 0.0;
}

} // namespace

CSoundSettings::CSoundSettings()
    : m_bRecSound{true, true}
    , m_nRecVol(100)
    , m_bSpecSound(true)
    , m_nSpecVol(120)
    , m_bSpecInstrOwn(false)
    , m_nSpecInstr(0)
    , m_bSpecOffRec(false)
    , m_bAccSound(true)
    , m_nAccVol(70)
    , m_bMetrSound(true)
    , m_nMetrVol(100)
    , m_bMetrCountInOnly(true)
    , m_nMetrIntervalP(1)
    , m_nMetrIntervalQ(4)
    , m_dTempo{1.0, 1.0}
    , m_bLoop(true)
    , m_bPunch(true)
    , m_dPunchPreS(2.0)
    , m_nPunchPreBeats(4)
{
    // The initialisers above leave the per-voice vectors empty; this gives a default record
    // exactly one voice.
    initAccVecs(1);
}

void CSoundSettings::initAccVecs(int n)
{
    // A negative count becomes 0 here; cast directly to size_t it would turn into an enormous
    // length.
    const size_t nSize = size_t(n > 0 ? n : 0);
    m_vAccVoiceOn.assign(nSize, 1);
    m_vAccVoiceVol.assign(nSize, 100);
    m_vAccVoiceInstrOwn.assign(nSize, 0);
    m_vAccVoiceInstr.assign(nSize, 0);
}

bool CSoundSettings::operator==(const CSoundSettings& o) const
{
    return m_bRecSound[0] == o.m_bRecSound[0] && m_bRecSound[1] == o.m_bRecSound[1] && m_nRecVol == o.m_nRecVol &&
           m_bSpecSound == o.m_bSpecSound && m_nSpecVol == o.m_nSpecVol && m_bSpecInstrOwn == o.m_bSpecInstrOwn &&
           m_nSpecInstr == o.m_nSpecInstr && m_bSpecOffRec == o.m_bSpecOffRec && m_bAccSound == o.m_bAccSound &&
           m_nAccVol == o.m_nAccVol && m_vAccVoiceOn == o.m_vAccVoiceOn && m_vAccVoiceVol == o.m_vAccVoiceVol &&
           m_vAccVoiceInstrOwn == o.m_vAccVoiceInstrOwn && m_vAccVoiceInstr == o.m_vAccVoiceInstr &&
           m_bMetrSound == o.m_bMetrSound && m_nMetrVol == o.m_nMetrVol && m_bMetrCountInOnly == o.m_bMetrCountInOnly &&
           m_nMetrIntervalP == o.m_nMetrIntervalP && m_nMetrIntervalQ == o.m_nMetrIntervalQ &&
           m_metrConfig == o.m_metrConfig && m_dTempo[0] == o.m_dTempo[0] && m_dTempo[1] == o.m_dTempo[1] &&
           m_bLoop == o.m_bLoop && m_bPunch == o.m_bPunch && m_dPunchPreS == o.m_dPunchPreS &&
           m_nPunchPreBeats == o.m_nPunchPreBeats;
}

void CSoundSettings::serialize(CArchive& ar)
{
    // Fields that an older record lacks keep these defaults: one of version 2 has no loop,
    // punch-in or pre-roll values.
    if (!ar.isStoring())
        *this = CSoundSettings();
    // When storing, this stays at 4 and the newest layout is written. When reading, the stored
    // number replaces it and picks the branches below: version 3 has two plain keys and the loop
    // fields, version 2 only the two keys.
    int nVersion = SOUND_VERSION;
    serInt32(ar, nVersion);
    serBool8(ar, m_bRecSound[0]);
    serBool8(ar, m_bRecSound[1]);
    serInt32(ar, m_nRecVol);
    serBool8(ar, m_bSpecSound);
    serInt32(ar, m_nSpecVol);
    serBool8(ar, m_bSpecInstrOwn);
    serInt32(ar, m_nSpecInstr);
    serBool8(ar, m_bSpecOffRec);
    serBool8(ar, m_bAccSound);
    serInt32(ar, m_nAccVol);
    serializeVecByteBool1(ar, m_vAccVoiceOn);
    serializeVecInt32(ar, m_vAccVoiceVol);
    serializeVecByteBool1(ar, m_vAccVoiceInstrOwn);
    serializeVecInt32(ar, m_vAccVoiceInstr);
    serBool8(ar, m_bMetrSound);
    serInt32(ar, m_nMetrVol);
    serBool8(ar, m_bMetrCountInOnly);
    serInt32(ar, m_nMetrIntervalP);
    serInt32(ar, m_nMetrIntervalQ);
    if (nVersion > 3) {
        m_metrConfig.serialize(ar);
    } else {
        // Older records knew one sound per beat kind.
        int nFirst = m_metrConfig.m_nKey[0][0], nOther = m_metrConfig.m_nKey[1][0];
        serInt32(ar, nFirst);
        serInt32(ar, nOther);
        // Each old key fills the first place of its row. The second becomes -1, the one value
        // outside 0..127 that the check below accepts for a key; the velocities stay at their
        // defaults.
        m_metrConfig.m_nKey[0][0] = nFirst;
        m_metrConfig.m_nKey[0][1] = -1;
        m_metrConfig.m_nKey[1][0] = nOther;
        m_metrConfig.m_nKey[1][1] = -1;
    }
    serDouble(ar, m_dTempo[0]);
    serDouble(ar, m_dTempo[1]);
    if (nVersion >= 3) {
        serBool8(ar, m_bLoop);
        serBool8(ar, m_bPunch);
        serDouble(ar, m_dPunchPreS);
        serInt32(ar, m_nPunchPreBeats);
    }
    if (ar.isStoring())
        return;

    // getNumAccVoices reports the length of this vector alone, so the other three must match it
    // before anyone indexes them by voice.
    const size_t n = m_vAccVoiceOn.size();
    // The interval may span at most 64 whole notes: with a denominator of 4 the numerator may
    // reach 256. The denominator is limited to 1024 before the multiplication, which keeps the
    // product at 65536 or less.
    bool bOk = m_vAccVoiceVol.size() == n && m_vAccVoiceInstrOwn.size() == n && m_vAccVoiceInstr.size() == n &&
               isProgram(m_nSpecInstr) && m_nMetrIntervalP >= 1 && m_nMetrIntervalQ >= 1 && m_nMetrIntervalQ <= 1024 &&
               m_nMetrIntervalP <= 64 * m_nMetrIntervalQ && isPositive(m_dTempo[0]) && isPositive(m_dTempo[1]) &&
               std::isfinite(m_dPunchPreS) && m_dPunchPreS >= 0.0 && m_nPunchPreBeats >= 0;
    // bOk in the loop condition also protects the index: with unequal lengths the loop does not
    // start.
    for (size_t i = 0; bOk && i < n; ++i)
        bOk = isProgram(m_vAccVoiceInstr[i]);
    for (int nRow = 0; bOk && nRow < 2; ++nRow) {
        for (int k = 0; bOk && k < 2; ++k) {
            bOk = m_metrConfig.m_nKey[nRow][k] >= -1 && m_metrConfig.m_nKey[nRow][k] <= 127 &&
                  m_metrConfig.m_nVel[nRow][k] >= 0 && m_metrConfig.m_nVel[nRow][k] <= 127;
        }
    }
    if (!bOk) {
        markReadCorrupt(ar);
        *this = CSoundSettings();
    }
}
