#include "RecordingAudio.h"

#include "Archive.h"
#include "Err.h"
#include "MusicReadCheck.h"
#include "RunLength.h"
#include "WavePool.h"

#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const int BLOCK_SAMPLES = 16384;

bool streamIsHostOrder(const CArchive& ar)
{
    const QDataStream::ByteOrder host =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QDataStream::LittleEndian : QDataStream::BigEndian;
    return ar.rStr()->byteOrder() == host;
}

void writeCodes(CArchive& ar, const short* pCodes, int n)
{
    if (streamIsHostOrder(ar)) {
        ar.rStr()->writeRawData(reinterpret_cast<const char*>(pCodes), n * 2);
        return;
    }
    for (int i = 0; i < n; ++i)
        serSHORTO(ar, pCodes[i]);
}

// n codes into pCodes; false when the stream ends first.
bool readCodes(CArchive& ar, short* pCodes, int n)
{
    if (!streamIsHostOrder(ar)) {
        for (int i = 0; i < n; ++i)
            serSHORT(ar, pCodes[i]);
        return ar.rStr()->status() == QDataStream::Ok;
    }
    if (ar.rStr()->readRawData(reinterpret_cast<char*>(pCodes), n * 2) != n * 2) {
        ar.rStr()->setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    return true;
}

// The runs of encodeRunLength, found block by block while the codes of
// each block are still in the cache.
class CRunFinder
{
public:
    CRunFinder(int nMinRun, std::vector<CRLEEntry<short>>& vRuns)
        : m_nMinRun(nMinRun)
        , m_vRuns(vRuns)
    {}

    // The codes p[nFirst .. nEnd - 1]; p holds every code before them too.
    void add(const short* p, int nFirst, int nEnd)
    {
        for (int i = std::max(1, nFirst); i < nEnd; ++i) {
            if (p[i] == p[m_nStart])
                continue;
            stretchEnds(p, i);
            i = skipUnrepeated(p, i, nEnd);
            m_nStart = i;
        }
    }
    void finish(const short* p, int n)
    {
        if (n > 0)
            stretchEnds(p, n);
        if (m_nLastCovered < n - 1)
            addRun(m_nLastCovered + 1, n - 1, false, 0);
    }

private:
    // The stretch of equal codes m_nStart .. nEnd - 1 ends.
    void stretchEnds(const short* p, int nEnd)
    {
        if (nEnd - m_nStart < m_nMinRun)
            return;
        if (m_nStart > m_nLastCovered + 1)
            addRun(m_nLastCovered + 1, m_nStart - 1, false, 0);
        addRun(m_nStart, nEnd - 1, true, p[m_nStart]);
        m_nLastCovered = nEnd - 1;
    }
    void addRun(int nFirst, int nLast, bool bRepeated, short nValue)
    {
        CRLEEntry<short> run;
        run.m_nFirst = nFirst;
        run.m_nLast = nLast;
        run.m_nLength = nLast - nFirst + 1;
        run.m_bRepeated = bRepeated;
        run.m_value = nValue;
        m_vRuns.push_back(run);
    }

    int m_nMinRun;
    std::vector<CRLEEntry<short>>& m_vRuns;
    int m_nStart = 0;
    int m_nLastCovered = -1;
};

} // namespace

void storeRecordingAudio(CArchive& ar, const CWavePool& pool, int nLength, int nMinRun)
{
    if (nMinRun < 2)
        ERR("storeRecordingAudio - Invalid min-repeat-value");
    const int nHeld = pool.getSize();
    if (nLength < nHeld)
        ERR("storeRecordingAudio - Take shorter than its samples");
    const int n = nLength;
    serInt32O(ar, pool.getRate());
    serInt32O(ar, n);
    // The runs see the held codes and at most nMinRun codes of silence:
    // from there on the silence only lengthens the last run (a stretch of
    // zeros at least nMinRun long), so the runs are those of the whole.
    const int nCoded = std::min(n, nHeld + nMinRun);
    // Codes and runs block by block in one pass; the codes are not zeroed
    // first, every one is written before it is read.
    std::unique_ptr<short[]> pCodes(new short[size_t(std::max(nCoded, 1))]);
    std::fill(pCodes.get() + nHeld, pCodes.get() + nCoded, short(0));
    std::vector<CRLEEntry<short>> vRuns;
    CRunFinder finder(nMinRun, vRuns);
    for (int nDone = 0; nDone < nCoded; nDone += BLOCK_SAMPLES) {
        const int nEnd = std::min(nCoded, nDone + BLOCK_SAMPLES);
        if (nDone < nHeld)
            CWavePool::samplesToCodes(pool.m_vValues.data() + nDone, pCodes.get() + nDone,
                                      std::min(nEnd, nHeld) - nDone);
        finder.add(pCodes.get(), nDone, nEnd);
    }
    finder.finish(pCodes.get(), n);
    serInt32O(ar, n);
    serInt32O(ar, int(vRuns.size()));
    for (const CRLEEntry<short>& run : vRuns) {
        serInt32O(ar, run.m_nLength);
        serBool8O(ar, run.m_bRepeated);
        if (run.m_bRepeated)
            serSHORTO(ar, run.m_value);
        else
            writeCodes(ar, pCodes.get() + run.m_nFirst, run.m_nLength);
    }
}

void loadRecordingAudio(CArchive& ar, CWavePool& pool, int nSamples)
{
    auto fail = [&ar, &pool]() {
        markReadCorrupt(ar);
        pool.m_vValues = std::vector<float>();
    };
    int nRate = 0, n = 0, nCount = 0, nRuns = 0;
    serInt32(ar, nRate);
    serInt32(ar, n);
    serInt32(ar, nCount);
    serInt32(ar, nRuns);
    // a run takes at least 4 + 1 + 2 bytes
    // every user of the audio divides by its rate
    if (nRate <= 0 || n != nSamples || nCount != nSamples || !ar.canLoadCount(nRuns, 7))
        return fail();

    pool.m_nRate = nRate;
    // Filled run by run in one pass, through a small block of converted
    // samples, so the large buffer is not zeroed first. A run of silence is
    // held only once something follows it. The whole length is reserved,
    // which takes memory only where samples are held.
    std::vector<float>& vOut = pool.m_vValues;
    vOut = std::vector<float>();
    vOut.reserve(size_t(nSamples));
    std::vector<short> vCodes;
    std::vector<float> vBlock;
    int nPos = 0;
    int nSilent = 0; // silence read but not held yet
    auto holdSilence = [&vOut, &nSilent]() {
        vOut.insert(vOut.end(), size_t(nSilent), 0.0f);
        nSilent = 0;
    };
    for (int r = 0; r < nRuns; ++r) {
        int nLength = 0;
        bool bRepeated = false;
        serInt32(ar, nLength);
        serBool8(ar, bRepeated);
        if (nLength < 1 || nLength > nSamples - nPos || ar.rStr()->status() != QDataStream::Ok)
            return fail();
        if (bRepeated) {
            short nCode = 0;
            serSHORT(ar, nCode);
            if (nCode == 0) {
                nSilent += nLength;
            } else {
                holdSilence();
                vOut.insert(vOut.end(), size_t(nLength), CWavePool::codeToSample(nCode));
            }
        } else {
            if (!ar.canLoadCount(nLength, 2))
                return fail();
            holdSilence();
            for (int nDone = 0; nDone < nLength;) {
                const int n = std::min(nLength - nDone, BLOCK_SAMPLES);
                vCodes.resize(size_t(n));
                vBlock.resize(size_t(n));
                if (!readCodes(ar, vCodes.data(), n))
                    return fail();
                for (int i = 0; i < n; ++i)
                    vBlock[size_t(i)] = CWavePool::codeToSample(vCodes[size_t(i)]);
                vOut.insert(vOut.end(), vBlock.begin(), vBlock.end());
                nDone += n;
            }
        }
        nPos += nLength;
    }
    if (nPos != nSamples || ar.rStr()->status() != QDataStream::Ok)
        return fail();
}
