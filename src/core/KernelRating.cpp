// Rating of the template's target tones against the current template
// recording, the recording's total, the automatic recording octave and the
// test whether the exercise is passed.

#include "Kernel.h"

#include "Clock.h"
#include "CourseManager.h"
#include "NumTools.h"
#include "SongDoc.h"

#include <algorithm>
#include <cmath>

namespace {

// Sample index of a time, limited to 0..m-1 before any conversion.
int limitedSampleIndex(double dTime, int nOffset, int m)
{
    // One sample covers 10 ms: a time of 1.237 gives 123, and with an offset of -2 the result is
    // 121.
    double x = std::floor(dTime * 100.0);
    // The negated test also catches NaN, which fails every comparison and would otherwise reach
    // the conversion to int.
    if (!(x > -1e9))
        x = -1e9;
    x = std::min(x, 1e9) + nOffset;
    // The result lies in 0..m-1 only for m of at least 1, so the caller must rule out an empty
    // curve first.
    return x < 0 ? 0 : (x > m - 1 ? m - 1 : int(x));
}

} // namespace

// Averages the samples that belong to one target tone into its entry of m_vSpToneRatings. The
// entry must already exist; calcSpToneRating sizes the vector and checks the index.
void CKernel::rateSpTone(int nTone)
{
    CSongDoc& doc = *m_pDoc;
    int nMode = CSongDoc::MODE_SPEC, nRec = -1, m = 0;
    CSpToneRating& out = m_vSpToneRatings[size_t(nTone)];
    // Cleared before the early returns, so that a tone without usable samples does not keep the
    // result of an earlier recording.
    out = CSpToneRating();
    const CSongRecording* pRec = getCurveRec(nMode, nRec, m);
    if (!pRec || nTone >= int(doc.m_vSpToneEnd.size()) || nTone >= int(doc.m_vSpTonePitch.size()))
        return;
    // The loop reads the curve and the table of tones per sample at the same index, so the shorter
    // of the two sets the limit.
    m = std::min(m, int(doc.m_vSongSampleSpTone.size()));
    if (m <= 0)
        return;
    const int nFirst = limitedSampleIndex(doc.m_vSpToneStart[size_t(nTone)], -2, m);
    const int nLast = limitedSampleIndex(doc.m_vSpToneEnd[size_t(nTone)], 2, m);
    const int nPitch = doc.m_vSpTonePitch[size_t(nTone)];
    const double dSoftF = doc.getSpToneSoftTolF(nTone);
    double dSum = 0.0, dDevSum = 0.0;
    int nCount = 0;
    for (int k = nFirst; k <= nLast; ++k) {
        // The range is two samples wider at both ends than the tone's own times, so it can reach
        // into a neighbour; only samples assigned to this tone count.
        if (doc.getSpToneFromSongSampleIndex(k, nullptr) != nTone)
            continue;
        double dDev = 0.0;
        const double r =
            doc.m_ratingSett.getSamRatingForModeSpec(pRec->m_vSongSamples[size_t(k)], nPitch, dSoftF, &dDev);
        // A negative rating leaves the sample out of both sums and the count: 0.2, 0.4 and -1 give
        // a mean of 0.3 over two samples.
        if (r >= 0.0) {
            dSum += r;
            dDevSum += dDev;
            ++nCount;
        }
    }
    if (nCount > 0) {
        out.m_bRated = true;
        out.m_dRating = dSum / nCount;
        out.m_dDeviation = dDevSum / nCount;
    }
}

// A negative index rates all tones and fits the vector to the template; an index past its end is
// ignored.
void CKernel::calcSpToneRating(int nTone)
{
    if (nTone < 0) {
        m_vSpToneRatings.resize(m_pDoc->m_vSpToneStart.size());
        for (int i = 0; i < int(m_vSpToneRatings.size()); ++i)
            rateSpTone(i);
    } else if (nTone < int(m_vSpToneRatings.size())) {
        rateSpTone(nTone);
    }
}

// Condenses m_vSpToneRatings into the current recording's total. The tone ratings must have been
// calculated for that same recording before.
void CKernel::adaptDocRating()
{
    CSongDoc& doc = *m_pDoc;
    const int nRec = doc.m_nCurrRec[CSongDoc::MODE_SPEC];
    const auto& vRecs = doc.m_vvRecs[CSongDoc::MODE_SPEC];
    if (nRec < 0 || nRec >= int(vRecs.size()))
        return;
    // Tones within tolerance fall in 0..0.1, the others in 0.9..1.
    double dSum = 0.0;
    int nRated = 0;
    for (const CSpToneRating& r : m_vSpToneRatings) {
        if (!r.m_bRated)
            continue;
        // The limit 0.5 becomes 0.1, while 0.6 becomes 1 - 0.2 * 0.4 = 0.92, so a tone just
        // outside the tolerance costs far more than one just inside.
        dSum += r.m_dRating <= 0.5 ? 0.2 * r.m_dRating : 1.0 - 0.2 * (1.0 - r.m_dRating);
        ++nRated;
    }
    CRecordRating& rating = vRecs[size_t(nRec)]->m_rating;
    rating = CRecordRating();
    if (nRated > 0) {
        // With 6 of 8 tones rated the completeness is 0.75; the tone rating is the mean of those 6
        // alone.
        rating.m_dCompleteness = double(nRated) / double(m_vSpToneRatings.size());
        rating.m_dToneRating = dSum / nRated;
    } else {
        rating.m_dCompleteness = 0.0;
        rating.m_dToneRating = -1.0;
    }
    rating.adaptTotRating();
}

void CKernel::adaptRatingInAllRecs()
{
    CSongDoc& doc = *m_pDoc;
    const int nCurr = doc.m_nCurrRec[CSongDoc::MODE_SPEC];
    for (int i = 0; i < int(doc.m_vvRecs[CSongDoc::MODE_SPEC].size()); ++i) {
        // Both calculations work on the current recording, so each one is made current in turn.
        doc.m_nCurrRec[CSongDoc::MODE_SPEC] = i;
        calcSpToneRating(-1);
        adaptDocRating();
    }
    doc.m_nCurrRec[CSongDoc::MODE_SPEC] = nCurr;
    // The shared tone ratings now hold the last recording's values and must be brought back to the
    // restored one.
    calcSpToneRating(-1);
}

void CKernel::changeRecOct(int nOct, bool bOctAuto, bool bFromAuto)
{
    int nMode = -1, nRec = -1, n = 0;
    CSongRecording* pRec = getCurveRec(nMode, nRec, n);
    if (!pRec)
        return;
    // Limited before the comparison: a request for 9 at shift 6 becomes 6 and causes no
    // recalculation.
    nOct = std::max(-6, std::min(6, nOct));
    if (nOct == pRec->getOctShift()) {
        if (bOctAuto == pRec->m_bOctAuto)
            return;
        pRec->m_bOctAuto = bOctAuto;
        emit si_docModified();
        emit si_recOctUpdate(nOct, bOctAuto, bFromAuto);
        return;
    }
    // The recorded samples stay as they are: the curve is derived anew from
    // them at the new shift, so that the way back finds every one of them.
    pRec->changeOctShift(nOct);
    calcSongSampleAll(-1, -1);
    if (nMode == CSongDoc::MODE_SPEC) {
        // Tone ratings come first, since the total is built from them, and both before the
        // signals, so that receivers find finished values.
        calcSpToneRating(-1);
        adaptDocRating();
        pRec->m_bOctAuto = bOctAuto;
        emit si_docModified();
        emit si_docSongSampleUpdate(0, n - 1);
        emit si_spToneRatingUpdate(-1);
    } else {
        pRec->m_bOctAuto = bOctAuto;
        emit si_docModified();
        emit si_docSongSampleUpdate(0, n - 1);
    }
    emit si_recOctUpdate(nOct, bOctAuto, bFromAuto);
}

// Shifts the recording by whole octaves when its rated tones lie that far off on average. It
// relies on up-to-date tone ratings and ends in changeRecOct, which rates again.
void CKernel::adaptRecOctAuto()
{
    if (m_pDoc->m_nPractMode != CSongDoc::MODE_SPEC)
        return;
    const CSongRecording* pRec = m_pDoc->getRec();
    if (!pRec || !pRec->m_bOctAuto)
        return;
    double dSum = 0.0;
    int nRated = 0;
    for (const CSpToneRating& r : m_vSpToneRatings) {
        if (r.m_bRated) {
            dSum += r.m_dDeviation;
            ++nRated;
        }
    }
    // Fewer than three rated tones are too little to move the whole recording.
    if (nRated < 3)
        return;
    // Deviations count in semitones: a mean of +12 gives 1, and the shift goes down by one octave.
    const int a = RND(dSum / nRated / 12.0);
    if (a != 0)
        changeRecOct(pRec->getOctShift() - a, true, true);
}

void CKernel::testExPassed()
{
    CSongDoc& doc = *m_pDoc;
    if (doc.m_nPractMode != CSongDoc::MODE_SPEC || doc.m_bExPassed || m_vSpToneRatings.empty())
        return;
    for (const CSpToneRating& r : m_vSpToneRatings) {
        if (!r.m_bRated || r.m_dRating > 0.5)
            return;
    }
    // Set before the waits below, so that a further call during the blinking returns at once.
    doc.m_bExPassed = true;
    const CCourseSpecialBehav behav = getCourseBehav();
    if (behav.m_bBlinkOnPass) {
        // The semitone boxes blink five times and stay on; the views repaint
        // meanwhile, the user cannot act.
        CDisplaySettings s = doc.m_displaySett[CSongDoc::MODE_SPEC];
        for (int i = 0; i < 5; ++i) {
            s.discrPitch = false;
            changeDocDisplaySett(s);
            waitGUI(0.1, true);
            s.discrPitch = true;
            changeDocDisplaySett(s);
            waitGUI(0.1, true);
        }
        waitGUI(1.0, true);
    }
    if (behav.m_bRealtimeOnOnPass) {
        CNoteSettings s = doc.m_noteSett;
        s.m_bRealtimeNote = true;
        changeDocNoteSett(s);
    }
    emit si_exPassed();
}

CCourseSpecialBehav CKernel::getCourseBehav() const
{
    return m_pCourseManager ? m_pCourseManager->getOpenSpecialBehav() : CCourseSpecialBehav();
}
