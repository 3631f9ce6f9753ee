#include "SongRecording.h"

#include "Archive.h"
#include "MusicReadCheck.h"
#include "RecordingAudio.h"
#include "WavePool.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// The int32 at nOffset bytes ahead of the stream's position, without
// reading it; false when the device cannot show that far.
bool peekInt32(CArchive& ar, int nOffset, int& n)
{
    QIODevice* pDev = ar.rStr()->device();
    if (!pDev || ar.rStr()->status() != QDataStream::Ok)
        return false;
    const QByteArray ba = pDev->peek(nOffset + 4);
    if (ba.size() < nOffset + 4)
        return false;
    qint32 x = 0;
    std::memcpy(&x, ba.constData() + nOffset, 4);
    n = ar.rStr()->byteOrder() == QDataStream::LittleEndian ? qFromLittleEndian(x) : qFromBigEndian(x);
    return true;
}

} // namespace

CSongRecording::CSongRecording()
    : m_sName(QStringLiteral("XXX"))
    , m_pWavePool(new CWavePool)
{
    m_pWavePool->setRate(SAMPLE_RATE);
    m_nAudioLength = m_pWavePool->getSize();
}

CSongRecording::~CSongRecording()
{
    delete m_pWavePool;
}

void CSongRecording::setAudioLength(int n)
{
    m_nAudioLength = std::max(0, n);
    if (m_pWavePool->getSize() > m_nAudioLength)
        m_pWavePool->setSize(m_nAudioLength);
}

void CSongRecording::growAudio(int nEnd)
{
    nEnd = std::min(nEnd, m_nAudioLength);
    std::vector<float>& v = m_pWavePool->m_vValues;
    if (nEnd <= int(v.size()))
        return;
    // Reserved, not touched: the pages are taken as the take reaches them.
    if (v.capacity() < size_t(m_nAudioLength))
        v.reserve(size_t(m_nAudioLength));
    v.resize(size_t(nEnd), 0.0f);
}

void CSongRecording::getWholeAudio(CWavePool& out) const
{
    out.m_nRate = m_pWavePool->m_nRate;
    const std::vector<float>& v = m_pWavePool->m_vValues;
    out.m_vValues.clear();
    out.m_vValues.reserve(size_t(m_nAudioLength));
    out.m_vValues.insert(out.m_vValues.end(), v.begin(), v.end());
    out.m_vValues.resize(size_t(m_nAudioLength), 0.0f);
}

void CSongRecording::serialize(CArchive& ar)
{
    serializeImpl(ar, -1, -1);
}

void CSongRecording::loadSized(CArchive& ar, int nSongSamples, int nAudioSamples)
{
    if (ar.isStoring())
        serializeImpl(ar, -1, -1);
    else
        serializeImpl(ar, nSongSamples, nAudioSamples);
}

qint64 CSongRecording::minStoredBytes(int nSongSamples)
{
    // version, name, sample count, the samples, audio rate, count, run
    // count, run total and one run, octave shift, flag, rating
    return 4 + 4 + 4 + qint64(nSongSamples) * CSongSample::MIN_STORED_BYTES + 16 + 6 + 4 + 1 + 28;
}

namespace {

// Read without a document's sizes, a recording's audio spans at most its
// pitch curve, whose count the bytes left have bounded (a run of a few bytes
// may claim any count), or a new recording's buffer.
int maxUnsizedAudioSamples(size_t nSongSamples)
{
    const qint64 nPerSongSample = CSongRecording::SAMPLE_RATE / CSongRecording::SONG_SAMPLES_PER_SEC + 1;
    const qint64 nSpan = (qint64(nSongSamples) + 1) * nPerSongSample;
    return int(std::min<qint64>(INT_MAX, std::max<qint64>(CWavePool().getSize(), nSpan)));
}

} // namespace

void CSongRecording::serializeImpl(CArchive& ar, int nSongSamples, int nAudioSamples)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    serString(ar, m_sName);

    if (!ar.isStoring() && nSongSamples >= 0) {
        int nCount = -1;
        if (!peekInt32(ar, 0, nCount) || nCount != nSongSamples ||
            !ar.canLoadCount(nCount, CSongSample::MIN_STORED_BYTES)) {
            markReadCorrupt(ar);
            return;
        }
    }
    if (ar.isStoring()) {
        // A file holds the pitches at the shift it stores.
        storeSongSamples(ar, m_vSongSamples, -12.0 * double(m_nStoredOctDiff));
    } else {
        serializeVecSer(ar, m_vSongSamples);
        m_nStoredOctDiff = 0;
    }

    if (ar.isStoring()) {
        storeRecordingAudio(ar, *m_pWavePool, m_nAudioLength, AUDIO_MIN_RUN);
    } else if (nAudioSamples >= 0) {
        loadRecordingAudio(ar, *m_pWavePool, nAudioSamples);
        m_nAudioLength = ar.rStr()->status() == QDataStream::Ok ? nAudioSamples : 0;
    } else {
        m_pWavePool->serializeRLE(ar, AUDIO_MIN_RUN, maxUnsizedAudioSamples(m_vSongSamples.size()));
        m_nAudioLength = m_pWavePool->getSize();
    }

    serInt32(ar, m_nOctShift);
    serBool8(ar, m_bOctAuto);
    m_rating.serialize(ar);
}

void CSongRecording::setOctShift(int nOct)
{
    m_nOctShift = nOct;
    m_nStoredOctDiff = 0;
}

void CSongRecording::changeOctShift(int nOct)
{
    m_nStoredOctDiff += qint64(m_nOctShift) - nOct;
    m_nOctShift = nOct;
}

bool CSongRecording::isHeard(const CSongSample& s) const
{
    if (!s.m_bAboveThr)
        return false;
    const double p = getShiftedPitch(s.m_fPitch);
    return p >= PITCH_LOW && p <= PITCH_HIGH;
}

bool CSongRecording::hasTake() const
{
    // The range is wider than an octave: a finite pitch above the threshold
    // lies in it at some shift.
    for (const CSongSample& s : m_vSongSamples) {
        if (s.m_bValid || (s.m_bAboveThr && std::isfinite(s.m_fPitch)))
            return true;
    }
    return false;
}
