#include "ConfigSound.h"

#include "Archive.h"
#include "FluidSynthOut.h"
#include "KeyTools.h"
#include "NumTools.h"

#include <QDataStream>

#include <cmath>

namespace {

// A stored value outside its range gives way to the field's default.
void keepInRange(int& n, int nLo, int nHi, int nDefault)
{
    if (n < nLo || n > nHi)
        n = nDefault;
}

void keepInRange(double& d, double dLo, double dHi, double dDefault)
{
    if (!(d >= dLo && d <= dHi)) // NaN fails too
        d = dDefault;
}

} // namespace

CConfigSound::CConfigSound()
{
    setDefaults(getNumLogCPUs());
}

void CConfigSound::setDefaults(int nNumLogCPUs)
{
    m_sWaveInDev.clear();
    m_dWaveInAmplif = 1.0;
    m_nWaveInBufLatMs = 200;
    m_dWaveInThreshold = 0.2;
    // Latencies through PulseAudio (scripts/measure-latency.sh): the wave
    // output (200 ms buffer, re-synthesised) is heard 312..318 ms after the
    // MIDI output, so an uncalibrated set-up plays both together. The input
    // latency is what puts an uncalibrated take on its tones: with it, a
    // voice that enters on the first note heard from the speakers lands
    // within 20 ms of the target (measured end to end: the capture dates its
    // input within 15 ms, the pitch analysis and curve add the rest); 160 ms
    // put such a take about 0.1 s ahead of its tones.
    m_nWaveInLatMs = 60;
    m_sWaveOutDev.clear();
    m_nWaveOutBufLatMs = 200;
    m_dSynthFftWinDur = 0.05;
    m_dSynthFftWinOffset = 0.01;
    m_dSynthRate = 100.0;
    m_nSynthPhaseMode = 1;
    m_nSynthPhaseSmooth = 0;
    m_nWaveOutVol = 100;
    m_nWaveOutLatMs = 360;
    m_sMidiOutDev.clear();
    m_nMidiOutVol = 100;
    // The software synthesizer's own buffer; the sound server's latency,
    // which the calibration measures, comes on top.
    m_nMidiOutLatMs = RND(CFluidSynthOut::getLiveLatencySecs() * 1000.0);
    m_bMidiOutVelAmplif = true;
    m_bCalibrated = false;
    m_bConfigured = false;
    if (nNumLogCPUs == 1) {
        // One processor: the threads get more slack and the synthesis less work.
        m_nWaveInBufLatMs = 300;
        m_nWaveOutBufLatMs = 250;
        m_dSynthRate = 60.0;
        m_nWaveOutLatMs = 410; // the longer buffer comes on top
    }
}

// The stored order differs from the declaration order: the re-synthesis
// values and the phase parameters come before the threshold and the input
// latency, and the amplification exists from version 2 on.
void CConfigSound::serialize(CArchive& ar)
{
    int nVersion = RECORD_VERSION;
    serInt32(ar, nVersion);
    if (!ar.isStoring())
        setDefaults(getNumLogCPUs());
    serString(ar, m_sWaveInDev);
    if (nVersion >= 2)
        serDouble(ar, m_dWaveInAmplif);
    serInt32(ar, m_nWaveInBufLatMs);
    serDouble(ar, m_dSynthFftWinDur);
    serDouble(ar, m_dSynthFftWinOffset);
    serDouble(ar, m_dSynthRate);
    serInt32(ar, m_nSynthPhaseMode);
    serInt32(ar, m_nSynthPhaseSmooth);
    serDouble(ar, m_dWaveInThreshold);
    serInt32(ar, m_nWaveInLatMs);
    serString(ar, m_sWaveOutDev);
    serInt32(ar, m_nWaveOutBufLatMs);
    serInt32(ar, m_nWaveOutVol);
    serInt32(ar, m_nWaveOutLatMs);
    serString(ar, m_sMidiOutDev);
    serInt32(ar, m_nMidiOutVol);
    serInt32(ar, m_nMidiOutLatMs);
    serBool8(ar, m_bMidiOutVelAmplif);
    serBool8(ar, m_bCalibrated);
    serBool8(ar, m_bConfigured);
    if (!ar.isStoring())
        limitToRanges();
}

void CConfigSound::limitToRanges()
{
    const CConfigSound def;
    keepInRange(m_dWaveInAmplif, 1.0, 100.0, def.m_dWaveInAmplif);
    keepInRange(m_nWaveInBufLatMs, MIN_BUF_MS, MAX_BUF_MS, def.m_nWaveInBufLatMs);
    keepInRange(m_dWaveInThreshold, 0.0, 1.0, def.m_dWaveInThreshold);
    keepInRange(m_nWaveInLatMs, 0, MAX_LAT_MS, def.m_nWaveInLatMs);
    keepInRange(m_nWaveOutBufLatMs, MIN_BUF_MS, MAX_BUF_MS, def.m_nWaveOutBufLatMs);
    keepInRange(m_dSynthFftWinDur, 0.005, 1.0, def.m_dSynthFftWinDur);
    keepInRange(m_dSynthFftWinOffset, 0.001, 1.0, def.m_dSynthFftWinOffset);
    keepInRange(m_dSynthRate, 10.0, 1000.0, def.m_dSynthRate);
    keepInRange(m_nSynthPhaseMode, 1, 2, def.m_nSynthPhaseMode);
    keepInRange(m_nSynthPhaseSmooth, 0, 64, def.m_nSynthPhaseSmooth);
    keepInRange(m_nWaveOutVol, 0, MAX_VOL_PERCENT, def.m_nWaveOutVol);
    keepInRange(m_nWaveOutLatMs, 0, MAX_LAT_MS, def.m_nWaveOutLatMs);
    keepInRange(m_nMidiOutVol, 0, MAX_VOL_PERCENT, def.m_nMidiOutVol);
    keepInRange(m_nMidiOutLatMs, 0, MAX_LAT_MS, def.m_nMidiOutLatMs);
}

QByteArray CConfigSound::toSettingsValue() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    CArchive ar(&stream, true, true);
    serInt32O(ar, SETTINGS_VERSION);
    CConfigSound copy(*this);
    copy.serialize(ar);
    return bytes;
}

void CConfigSound::fromSettingsValue(const QVariant& value)
{
    if (!value.isValid())
        return;
    const QByteArray bytes = value.toByteArray();
    QDataStream stream(bytes);
    CArchive ar(&stream, false, true);
    int nVersion = 0;
    serInt32(ar, nVersion);
    if (stream.status() != QDataStream::Ok || nVersion > SETTINGS_VERSION)
        return;
    CConfigSound loaded;
    loaded.serialize(ar);
    // A cut-off record would bring zero buffers and latencies: it is not taken.
    if (stream.status() == QDataStream::Ok)
        *this = loaded;
}

bool CConfigSound::operator==(const CConfigSound& o) const
{
    return m_sWaveInDev == o.m_sWaveInDev && m_dWaveInAmplif == o.m_dWaveInAmplif &&
           m_nWaveInBufLatMs == o.m_nWaveInBufLatMs && m_dWaveInThreshold == o.m_dWaveInThreshold &&
           m_nWaveInLatMs == o.m_nWaveInLatMs && m_sWaveOutDev == o.m_sWaveOutDev &&
           m_nWaveOutBufLatMs == o.m_nWaveOutBufLatMs && m_dSynthFftWinDur == o.m_dSynthFftWinDur &&
           m_dSynthFftWinOffset == o.m_dSynthFftWinOffset && m_dSynthRate == o.m_dSynthRate &&
           m_nSynthPhaseMode == o.m_nSynthPhaseMode && m_nSynthPhaseSmooth == o.m_nSynthPhaseSmooth &&
           m_nWaveOutVol == o.m_nWaveOutVol && m_nWaveOutLatMs == o.m_nWaveOutLatMs &&
           m_sMidiOutDev == o.m_sMidiOutDev && m_nMidiOutVol == o.m_nMidiOutVol &&
           m_nMidiOutLatMs == o.m_nMidiOutLatMs && m_bMidiOutVelAmplif == o.m_bMidiOutVelAmplif &&
           m_bCalibrated == o.m_bCalibrated && m_bConfigured == o.m_bConfigured;
}
