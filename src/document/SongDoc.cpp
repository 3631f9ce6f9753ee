/*
 * Sets up an empty practice document, makes recordings that fit it and finds the target tone at a
 * time or a pitch sample. A mode's duration fixes its sample counts, and these size both the
 * recordings and the sample-to-tone tables, so newDoc sets the durations before anything else that
 * depends on them. Queries by time search the tone vectors, while queries by sample read the
 * tables. The tables are built by updateSongSampleSpToneTable, which must run again whenever the
 * tones or the template duration change.
 */
#include "SongDoc.h"

#include "DisplaySettManager.h"
#include "Err.h"
#include "NumTools.h"
#include "RecogSettManager.h"
#include "WavePool.h"

#include <algorithm>

namespace {

const double NEW_FREE_DURATION = 60.0; // seconds
const double NEW_SPEC_DURATION = 5.0;

// The sample-to-tone rule: the last tone starting at or before t, if t lies
// before its end.
int findTone(const std::vector<double>& vStart, const std::vector<double>& vEnd, double t)
{
    // The starts must be in rising order. With starts 0, 1, 2 and t = 1 the search stops at index
    // 2, so k is 1; of several tones with the same start the last one wins.
    const auto it = std::upper_bound(vStart.begin(), vStart.end(), t);
    if (it == vStart.begin())
        return -1;
    const int k = int(it - vStart.begin()) - 1;
    return t < vEnd[size_t(k)] ? k : -1;
}

bool isCentral(double dStart, double dEnd, double t)
{
    // A tone from 0 to 2 s has 0.5..1.5 s by the ratio, widened to 0.3..1.7 s by the margin. Below
    // 1.2 s the ratio gives the wider area.
    const double r = (t - dStart) / (dEnd - dStart);
    return (r >= 0.25 && r <= 0.75) || (t >= dStart + 0.3 && t <= dEnd - 0.3);
}

} // namespace

// Delegates to the bare constructor because newDoc also builds a bare document; building a default
// one there would recurse without end.
CSongDoc::CSongDoc()
    : CSongDoc(CBare())
{
    newDoc(nullptr, nullptr);
}

void CSongDoc::newDoc(CRecogSettManager* pRecogManager, CDisplaySettManager* pDisplayManager)
{
    // The assignment below replaces every member, this pointer included, so it is saved and put
    // back.
    CScoreVoiceReader* pReader = m_pScoreVoiceReader;
    *this = CSongDoc(CBare());
    m_pScoreVoiceReader = pReader;

    // Must precede createRecording, which reads the sample counts: 60 s give 6000 pitch and
    // 1323000 audio samples.
    setDocDuration(MODE_FREE, NEW_FREE_DURATION);
    setDocDuration(MODE_SPEC, NEW_SPEC_DURATION);
    m_vvRecs.resize(2);
    for (int nMode = 0; nMode < 2; ++nMode)
        m_vvRecs[size_t(nMode)].push_back(createRecording(QString(), nMode));

    // One practice voice, for the keyboard and the sound settings.
    m_vVoiceNames.assign(1, tr("Übestimme"));
    // All voice vectors are parallel and need one entry per voice, or isConsistent fails.
    m_vVoiceChannel.assign(1, 0);
    m_vVoiceMaps.assign(1, CMidiSampleMap());
    m_vVoiceLyrics.assign(1, CMidiLyricTab());
    m_vVoiceChordDepth.assign(1, 1);
    m_vVoiceInstr.assign(1, 0);
    m_vVoiceStaff.assign(1, 0);
    m_vVoiceStaffVoice.assign(1, 0);
    m_vVoiceScoreTransp.assign(1, 0);
    m_vVoiceTransp.assign(1, 0);

    if (pRecogManager)
        pRecogManager->getDefaultProfile(m_recogSett);
    if (pDisplayManager) {
        pDisplayManager->getProfile(CDisplaySettManager::PROFILE_FREE, m_displaySett[MODE_FREE]);
        pDisplayManager->getProfile(CDisplaySettManager::PROFILE_SPEC, m_displaySett[MODE_SPEC]);
    }
    m_soundSett.initAccVecs(int(m_vVoiceNames.size()));
    m_soundSett.m_nMetrIntervalP = 1;
    m_soundSett.m_nMetrIntervalQ = m_noteSett.m_time.m_nDenom;
    // There are no tones yet, but the tables still need one entry per pitch sample, as lookups
    // check against their size.
    updateSongSampleSpToneTable();
}

void CSongDoc::setDocDuration(int nMode, double dSecs)
{
    m_dDocDur[nMode] = dSecs;
    // Even a duration of 0 gives one sample. hasConsistentDurations repeats both formulas, so they
    // must change together.
    m_nNumSongSamples[nMode] = std::max(1, RND(dSecs * CSongRecording::SONG_SAMPLES_PER_SEC));
    m_nNumRecordSamples[nMode] = std::max(1, RND(dSecs * CSongRecording::SAMPLE_RATE));
}

std::unique_ptr<CSongRecording> CSongDoc::createRecording(const QString& sName, int nMode) const
{
    std::unique_ptr<CSongRecording> pRec(new CSongRecording);
    if (!sName.isEmpty())
        pRec->m_sName = sName;
    else
        pRec->m_sName = nMode == MODE_FREE ? tr("Freies Üben") : tr("Meine Aufnahme");
    pRec->m_vSongSamples.resize(size_t(m_nNumSongSamples[nMode]));
    // Nothing recorded yet: the whole length is silence, held as the take grows.
    pRec->m_pWavePool->m_vValues = std::vector<float>();
    pRec->setAudioLength(m_nNumRecordSamples[nMode]);
    if (nMode == MODE_SPEC)
        pRec->m_bOctAuto = true;
    return pRec;
}

CSongRecording* CSongDoc::getRec() const
{
    // The document keeps ownership; the pointer is invalid once newDoc replaces the recordings.
    return m_vvRecs[size_t(m_nPractMode)][size_t(m_nCurrRec[m_nPractMode])].get();
}

bool CSongDoc::hasTake(int nMode) const
{
    for (const std::unique_ptr<CSongRecording>& pRec : m_vvRecs[size_t(nMode)]) {
        if (pRec->hasTake())
            return true;
    }
    return false;
}

int CSongDoc::getFirstBarNr() const
{
    // In 3/4 a bar is 0.75, so an offset of 1.5 is two bars: without an up-beat the result is 1 -
    // 2 = -1, and bar 1 follows the count-in bars -1 and 0.
    const double dBar = m_noteSett.m_time.getRhythmDur().getD();
    return (m_bUpBeat ? 0 : 1) - RND(m_countInOffset.getD() / dBar);
}

double CSongDoc::calcSpecDocDuration() const
{
    double dRhythmDur = 1.0;
    for (const CMidiSampleMap& map : m_vVoiceMaps)
        dRhythmDur = std::max(dRhythmDur, map.getRhythmDur());
    return m_tempoMap.rhythmT2Time(dRhythmDur);
}

int CSongDoc::getSpToneFromTime(double t) const
{
    return findTone(m_vSpToneStart, m_vSpToneEnd, t);
}

bool CSongDoc::isTimeInSpToneCentralArea(double t, int k) const
{
    // The -1 that getSpToneFromTime gives for no tone is an error here, so callers test for it
    // first.
    if (k < 0 || k >= int(m_vSpToneStart.size()))
        ERR("CSongDoc::isTimeInSpToneCentralArea - Invalid tone index");
    return isCentral(m_vSpToneStart[size_t(k)], m_vSpToneEnd[size_t(k)], t);
}

int CSongDoc::getSpToneFromSongSampleIndex(int i, bool* pbInCentral) const
{
    if (i < 0 || i >= int(m_vSongSampleSpTone.size()))
        ERR("CSongDoc::getSpToneFromSongSampleIndex - Invalid sample index");
    if (pbInCentral)
        *pbInCentral = m_vSongSampleInCentral[size_t(i)] != 0;
    return m_vSongSampleSpTone[size_t(i)];
}

double CSongDoc::getSpToneSoftTolF(int k) const
{
    if (k < 0 || k >= int(m_vSpToneStart.size()))
        ERR("CSongDoc::getSpToneSoftTolF - Invalid tone index");
    if (!m_recogSett.m_bSoftTol)
        return 1.0;
    const double d = m_vSpToneEnd[size_t(k)] - m_vSpToneStart[size_t(k)];
    if (d <= 0.2)
        return 2.0;
    if (d >= 0.3)
        return 1.0;
    // Meets both constants without a jump: 0.25 s gives 1 + 0.05 / 0.1 = 1.5.
    return 1.0 + (0.3 - d) / (0.3 - 0.2);
}

void CSongDoc::updateSongSampleSpToneTable()
{
    const size_t n = size_t(m_nNumSongSamples[MODE_SPEC]);
    m_vSongSampleSpTone.assign(n, -1);
    m_vSongSampleInCentral.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        // The middle of the sample stands for it: sample 100 is looked up at 1.005 s.
        const double t = (double(i) + 0.5) / CSongRecording::SONG_SAMPLES_PER_SEC;
        const int k = findTone(m_vSpToneStart, m_vSpToneEnd, t);
        if (k < 0)
            continue;
        m_vSongSampleSpTone[i] = k;
        m_vSongSampleInCentral[i] = isCentral(m_vSpToneStart[size_t(k)], m_vSpToneEnd[size_t(k)], t) ? 1 : 0;
    }
}
