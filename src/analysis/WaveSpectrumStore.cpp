// Stored forms of a frame and of a whole spectrum.
#include "WaveSpectrum.h"

#include "Archive.h"
#include "BackgrWorkProt.h"

#include <algorithm>

namespace {

// Must match the codes that CSpecSample::serialize writes per line, because the size checks before
// loading rest on it.
qint64 bytesPerLine(bool bAmpl, bool bPhase, bool bFrqOffset)
{
    return (bAmpl ? 1 : 0) + (bPhase ? 1 : 0) + (bFrqOffset ? 2 : 0);
}

// Returns false so that a loading function can mark the stream and fail in one statement.
bool markDamaged(CArchive& ar)
{
    ar.rStr()->setStatus(QDataStream::ReadCorruptData);
    return false;
}

} // namespace

// Stores or loads through the same calls. The flags are not stored, so loading needs the ones used
// for storing.
void CSpecSample::serialize(CArchive& ar, bool bAmpl, bool bPhase, bool bFrqOffset, bool bExactTime)
{
    int n = getSize();
    serInt32(ar, n);
    if (!ar.isStoring()) {
        // The count is checked before setSize allocates for it; the minimum of 1 keeps a bound
        // even when no codes are chosen.
        if (!ar.canLoadCount(n, std::max<qint64>(1, bytesPerLine(bAmpl, bPhase, bFrqOffset)))) {
            m_vLines.clear();
            return;
        }
        setSize(n);
    }
    for (CFrqPhase& line : m_vLines) {
        if (bAmpl)
            serBYTE(ar, line.m_ampl.m_nCode);
        if (bPhase)
            serBYTE(ar, line.m_phase.m_nCode);
        if (bFrqOffset)
            serWORD(ar, line.m_frqOffset.m_nCode);
    }
    if (bExactTime)
        serDouble(ar, m_dExactTime);
}

bool CWaveSpectrum::serialize(CArchive& ar, bool bFrqOffsets, CBackgrWorkProt* pProt)
{
    int nFrames = m_nNumSamples, nLines = m_nNumFrqs;
    serInt32(ar, nFrames);
    serInt32(ar, nLines);
    serDouble(ar, m_dSampleRate);
    if (!ar.isStoring()) {
        // Per line a frequency and a multiplier; per frame its line count,
        // its codes and its exact time.
        const qint64 nFrameBytes = 4 + qint64(nLines) * bytesPerLine(true, true, bFrqOffsets) + 8;
        // The line count is checked first because the frame size depends on it. With 1000 lines
        // and offsets, a frame takes 4 + 4000 + 8 = 4012 bytes.
        if (!ar.canLoadCount(nLines, 12) || !ar.canLoadCount(nFrames, nFrameBytes)) {
            setSize(0, 0);
            return false;
        }
        m_vSamples.clear(); // fresh frames: codes not stored read as zero
        m_nNumSamples = 0;
        setSize(nFrames, nLines);
    }
    for (double& d : m_vFrqs)
        serDouble(ar, d);
    for (int& n : m_vEffFrqLineMults)
        serInt32(ar, n);
    for (int k = 0; k < m_nNumSamples; ++k) {
        CSpecSample& frame = m_vSamples[size_t(k)];
        frame.serialize(ar, true, true, bFrqOffsets, true);
        // Each frame carries its own line count, and the other methods index frames up to
        // m_nNumFrqs, so a deviating frame rejects the whole spectrum.
        if (!ar.isStoring() && frame.getSize() != m_nNumFrqs) {
            setSize(0, 0);
            return markDamaged(ar);
        }
        if (pProt && !pProt->exchangeInfo(double(k) / m_nNumSamples))
            return false;
    }
    serInt32(ar, m_nWaveRate);
    serBool32(ar, m_bFFTMode);
    serInt32(ar, m_nWindowType);
    serDouble(ar, m_dWindowParam);
    serDouble(ar, m_dPhasePoint);
    if (!ar.isStoring()) {
        updatePh0Shifts(-1);
        // QDataStream keeps its first error status, so this one check also catches failed reads
        // further up.
        if (ar.rStr()->status() != QDataStream::Ok) {
            setSize(0, 0);
            return false;
        }
    }
    return true;
}
