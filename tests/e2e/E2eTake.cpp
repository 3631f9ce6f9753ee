#include "E2eTake.h"
#include "HangLimit.h"

#include "CurveFollow.h"

#include "E2eChild.h"
#include "E2eEar.h"
#include "E2eEntry.h"

#include "Gui.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "RecordRating.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "SpToneRating.h"

#include <QStringList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace e2e {

std::vector<CSungTone> takeOf(const CSongDoc& doc, const QString& sKind, std::vector<bool>& vDetuned)
{
    std::vector<CSungTone> v = templateTones(doc, size_t(MAX_TONES));
    vDetuned.assign(v.size(), false);
    for (size_t i = 0; i < v.size(); ++i) {
        if (sKind == "octave")
            v[i].m_nKey -= 12;
        if (sKind == "detuned" && i % 3 == 1) {
            v[i].m_dCents = DETUNE_CENTS;
            vDetuned[i] = true;
        }
    }
    return v;
}

double currentGrade()
{
    return CRecordRating::getGradeValue(CRecordRating::RatingMode(g_pGui->getGuiConfigRating()->m_nRatingMode),
                                        g_pKernel->getDoc()->getRec()->m_rating.m_dTotRating);
}

QString takeSnapshot()
{
    const CSongRecording& rec = *g_pKernel->getDoc()->getRec();
    QStringList l;
    l << QString("total %1").arg(rec.m_rating.m_dTotRating, 0, 'g', 12);
    l << QString("grade %1").arg(currentGrade(), 0, 'g', 12);
    for (int i = 0; i < g_pKernel->getNumSpToneRatings(); ++i) {
        CSpToneRating r;
        g_pKernel->getSpToneRating(i, r);
        l << QString("tone %1 %2 %3").arg(i).arg(r.m_bRated).arg(r.m_dRating, 0, 'g', 12);
    }
    int nValid = 0;
    for (size_t i = 0; i < rec.m_vSongSamples.size(); ++i) {
        const CSongSample& s = rec.m_vSongSamples[i];
        if (s.m_bValid) {
            ++nValid;
            l << QString("sample %1 %2").arg(i).arg(double(s.m_fCorrPitch), 0, 'g', 9);
        }
    }
    l << QString("samples %1, %2 voiced").arg(rec.m_vSongSamples.size()).arg(nValid);
    return l.join('\n');
}

QString snapshotDiff(const QString& sWas, const QString& sNow)
{
    const QStringList was = sWas.split('\n'), now = sNow.split('\n');
    QStringList diff;
    for (int i = 0; i < std::max(was.size(), now.size()) && diff.size() < 5; ++i)
        if (was.value(i) != now.value(i))
            diff << QString("was '%1', now '%2'").arg(was.value(i), now.value(i));
    return diff.join("; ");
}

namespace {

// What the recording holds over target tone i, for the log of a tone judged
// wrongly: how many of its pitch samples were analysed, above the threshold
// and valid, and the semitones they hold.
QString toneSamples(const CSongDoc& doc, int i)
{
    const std::vector<CSongSample>& v = doc.getRec()->m_vSongSamples;
    const int n0 = std::max(0, int(std::floor(doc.m_vSpToneStart[size_t(i)] * 100.0)));
    const int n1 = std::min(int(v.size()) - 1, int(std::floor(doc.m_vSpToneEnd[size_t(i)] * 100.0)));
    int nInterp = 0, nAbove = 0, nValid = 0;
    QStringList discr;
    for (int k = n0; k <= n1; ++k) {
        const CSongSample& x = v[size_t(k)];
        nInterp += x.m_bInterpolated;
        nAbove += x.m_bAboveThr;
        nValid += x.m_bValid;
        if (x.m_bValid && (discr.isEmpty() || discr.back() != QString::number(x.m_nCurrDiscrPitch)))
            discr << QString::number(x.m_nCurrDiscrPitch);
    }
    return QString("tone %1 (key %2, %3..%4 s): %5 samples, %6 interpolated, %7 above the threshold, %8 valid; "
                   "their semitones %9")
        .arg(i)
        .arg(doc.m_vSpTonePitch[size_t(i)])
        .arg(doc.m_vSpToneStart[size_t(i)], 0, 'f', 2)
        .arg(doc.m_vSpToneEnd[size_t(i)], 0, 'f', 2)
        .arg(n1 - n0 + 1)
        .arg(nInterp)
        .arg(nAbove)
        .arg(nValid)
        .arg(discr.isEmpty() ? QStringLiteral("none") : discr.join(' '));
}

// Document time of the first note that any voice plays.
double firstNoteTime(const CSongDoc& doc)
{
    double dFirst = 1e300;
    for (const CMidiSampleMap& map : doc.m_vVoiceMaps)
        for (int i = 0; i < map.getNumEntries(); ++i)
            if (!map.getEntrySample(i).m_notes.empty()) {
                dFirst = std::min(dFirst, doc.m_tempoMap.rhythmT2Time(map.getEntryRhythmT(i)));
                break;
            }
    return dFirst;
}

// Presses record and sings vTake (the template's times) as a singer does:
// entering with the first note that comes out of the speakers, once the
// synthesizer's sounds are there; waits for the recording's end and the
// take's last sample. The clock time the first note was heard, or -1 (then
// the failure is noted).
double recordOnHeardNote(CSpeakerEar& ear, std::vector<qint16> vTake, double dFirst, bool& bEnd)
{
    bEnd = false;
    // The singer enters at the first note that sounds.
    vTake.erase(vTake.begin(), vTake.begin() + std::min(long(vTake.size()), long(dFirst * RATE)));
    check(waitFor([&ear]() { return ear.hears(); }, HANG_LIMIT_MS), "the ear hears the speakers");
    // Until the synthesizer's sounds are there the accompaniment is silent
    // (the sound bar says so): the singer waits for them.
    check(waitFor([]() { return !g_pKernel->isMidiSoundComing(); }, 120000), "the synthesizer's sounds are there");

    // The singer counts in with the metronome and enters with the first
    // note: the ear listens from a little before the first note could be
    // heard (the clicks before it lie half a beat and more earlier).
    std::atomic<double> dHeard{-1.0};
    QMetaObject::Connection conn =
        QObject::connect(g_pKernel, &CKernel::si_soundStateUpdate, [&](CKernel::SoundState st) {
            if (st == CKernel::SOUND_RECORD)
                ear.arm(
                    500,
                    [&dHeard, vTake](double dTime) {
                        dHeard = dTime;
                        mic().sing(vTake);
                    },
                    getTickSecs() + dFirst - g_pKernel->getPlayCursor() - 0.1);
        });
    check(clickToolAction(window(), QStringLiteral("Aufnahme")), "the record button is there and enabled");
    const bool bRec = waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_RECORD; }, HANG_LIMIT_MS);
    QObject::disconnect(conn);
    check(bRec, "the program records");
    if (!bRec) {
        ear.arm(500, nullptr);
        answerMessageBox(QMessageBox::Ok, 100);
        return -1.0;
    }
    bEnd = waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, 120000);
    check(bEnd, "the recording ends at the template's end");
    check(dHeard >= 0.0, "the singer heard the accompaniment");
    ear.arm(500, nullptr);
    if (dHeard < 0.0)
        return -1.0;
    waitFor([]() { return mic().done(); }, 30000);
    waitFor([]() { return false; }, 300); // the views catch up
    return dHeard;
}

} // namespace

CTakeCheck recordTake(const QString& sKind, int nHoldMs)
{
    CTakeCheck res;
    CSongDoc& doc = *g_pKernel->getDoc();
    std::vector<bool> vDetuned;
    const std::vector<CSungTone> tones = takeOf(doc, sKind, vDetuned);
    const double dFirst = firstNoteTime(doc);
    check(!tones.empty() && dFirst <= tones.front().m_dStart, "the template has tones, the first one heard");
    if (tones.empty() || dFirst > tones.front().m_dStart)
        return res;
    QString sErr;
    const std::vector<qint16> vTake = renderTake(tones, tones.back().m_dEnd + 0.5, sErr);
    check(!vTake.empty(), "the singer's voice renders " + sErr);
    if (vTake.empty())
        return res;

    // Connected before the singer, so it runs first: the views' answers to
    // the start, slow beside a busy machine, come between them the same way.
    QMetaObject::Connection hold;
    if (nHoldMs > 0)
        hold = QObject::connect(g_pKernel, &CKernel::si_soundStateUpdate, [nHoldMs](CKernel::SoundState st) {
            if (st == CKernel::SOUND_RECORD)
                QThread::msleep(static_cast<unsigned long>(nHoldMs));
        });
    // A singer starts with the accompaniment as heard.
    const CEntryOnRecord entry(vTake);
    check(clickToolAction(window(), QStringLiteral("Aufnahme")), "the record button is there and enabled");
    const bool bRec = waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_RECORD; }, HANG_LIMIT_MS);
    QObject::disconnect(hold);
    check(bRec, "the program records");
    if (!bRec) {
        answerMessageBox(QMessageBox::Ok, 100);
        return res;
    }
    const bool bEnd = waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, 120000);
    check(bEnd, "the recording ends at the template's end");
    waitFor([]() { return mic().done(); }, 30000);
    waitFor([]() { return false; }, 300); // the views catch up
    res.m_bRecorded = bEnd;
    note(entry.describe());
    check(entry.entered() && entry.voiceLost() == 0, "the singer learns of the start before the first tone is due");

    // The curve: find the take in the recording (the pipe's delay is not
    // known), then compare each voiced sample with its tone, away from the
    // tone changes.
    const CSongRecording& rec = *doc.getRec();
    res.m_nSamples = int(rec.m_vSongSamples.size());
    const double dExpected = entry.streamDue() - entry.programStart();
    auto toneAt = [&](double x) {
        for (const CSungTone& t : tones)
            if (x >= t.m_dStart + 0.08 && x <= t.m_dEnd - 0.05)
                return t.m_nKey + t.m_dCents / 100.0;
        return -1.0;
    };
    const int nOctShift = sKind == "octave" ? 12 : 0; // the automatic octave moves the curve up
    const CCurveFollow f = followCurve(rec.m_vSongSamples, dExpected, -0.3, 0.8, [&](double x) {
        const double dTone = toneAt(x);
        return dTone < 0 ? -1.0 : dTone + nOctShift;
    });
    const double dBestShift = f.m_dShift;
    const int nVoiced = f.m_nVoiced, nWithin = f.m_nWithin, nMelody = f.m_nMelody;
    note(QString("take found %1 s after the expected place; %2 of %3 voiced samples within 50 cents of %4, "
                 "%5 of the %6 analysed ones (the others filled in for steps the analysis skipped)")
             .arg(dBestShift, 0, 'f', 2)
             .arg(nWithin)
             .arg(nVoiced)
             .arg(nMelody)
             .arg(f.m_nAnalysedWithin)
             .arg(f.m_nAnalysed));
    note(QString("the voice entered %1 ms after the start; the curve lies %2 ms off the target tones")
             .arg(dExpected * 1000.0, 0, 'f', 0)
             .arg((dExpected + dBestShift) * 1000.0, 0, 'f', 0));
    check(nVoiced > nMelody * 7 / 10, "the take is heard");
    // What the analysis made of the sound follows the melody. The steps it
    // skipped while the machine held it back are filled in between their
    // neighbours, across a change of tone too: how many it skips is the
    // machine's timing (up to a third of the take beside a loaded machine),
    // not the program's result.
    check(f.m_nAnalysed > 0 && f.m_nAnalysedWithin >= f.m_nAnalysed * 9 / 10, "the curve follows the melody");

    // Ratings: outside the tolerance (error above 0.5, or not rated because
    // the sung pitch is another semitone) exactly for the detuned tones.
    const int nTones = std::min(int(tones.size()), g_pKernel->getNumSpToneRatings());
    int nWrong = 0, nRated = 0;
    double dSum = 0.0;
    QString sRatings;
    for (int i = 0; i < nTones; ++i) {
        CSpToneRating r;
        g_pKernel->getSpToneRating(i, r);
        const bool bOutside = !r.m_bRated || r.m_dRating > 0.5;
        sRatings += QString(" %1%2")
                        .arg(r.m_bRated ? QString::number(r.m_dRating, 'f', 2) : "-")
                        .arg(vDetuned[size_t(i)] ? "*" : "");
        nWrong += bOutside != vDetuned[size_t(i)];
        if (r.m_bRated) {
            // Within the tolerance counts 0..0.1, outside 0.9..1.
            dSum += r.m_dRating <= 0.5 ? 0.2 * r.m_dRating : 1.0 - 0.2 * (1.0 - r.m_dRating);
            ++nRated;
        }
    }
    note("tone ratings (* detuned):" + sRatings);
    for (int i = 0; i < nTones; ++i) {
        CSpToneRating r;
        g_pKernel->getSpToneRating(i, r);
        if ((!r.m_bRated || r.m_dRating > 0.5) != vDetuned[size_t(i)])
            note(toneSamples(doc, i));
    }
    check(nWrong == 0, "the detuned tones, and only they, are rated outside the tolerance");

    // The grade: what the rating of the take gives.
    const CRecordRating& rating = rec.m_rating;
    res.m_dTotRating = rating.m_dTotRating;
    res.m_dGrade = currentGrade();
    note(QString("grade %1 (completeness %2, tone rating %3, total %4)")
             .arg(res.m_dGrade, 0, 'f', 2)
             .arg(rating.m_dCompleteness, 0, 'f', 2)
             .arg(rating.m_dToneRating, 0, 'f', 2)
             .arg(rating.m_dTotRating, 0, 'f', 2));
    check(rating.m_dToneRating >= 0.0, "the take is rated");
    const double dTot = 1.0 - double(nRated) / nTones + dSum / std::max(1, nRated) * nRated / nTones;
    check(nTones == g_pKernel->getNumSpToneRatings() && std::fabs(rating.m_dTotRating - dTot) < 1e-9,
          QString("the grade is what the tones' ratings give (%1)").arg(dTot, 0, 'f', 3));
    check(rec.getOctShift() == (sKind == "octave" ? 1 : 0) && rec.m_bOctAuto,
          QString("the automatic recording octave is %1").arg(rec.getOctShift()));
    if (sKind == "detuned")
        check(rating.m_dToneRating > 0.1, "the detuned tones lower the grade");
    else
        check(rating.m_dTotRating < 0.35, "a take in tune gets a good grade");
    return res;
}

CHeardTake recordHeardTake(CSpeakerEar& ear)
{
    CHeardTake res;
    CSongDoc& doc = *g_pKernel->getDoc();
    std::vector<bool> vDetuned;
    const std::vector<CSungTone> tones = takeOf(doc, QStringLiteral("intune"), vDetuned);
    const double dFirst = firstNoteTime(doc);
    check(!tones.empty() && dFirst <= tones.front().m_dStart, "the template has tones, the first one heard");
    if (tones.empty() || dFirst > tones.front().m_dStart)
        return res;
    QString sErr;
    const std::vector<qint16> vTake = renderTake(tones, tones.back().m_dEnd + 0.5, sErr);
    check(!vTake.empty(), "the singer's voice renders " + sErr);
    if (vTake.empty())
        return res;
    bool bEnd = false;
    const double dHeard = recordOnHeardNote(ear, vTake, dFirst, bEnd);
    if (dHeard < 0.0)
        return res;
    res.m_bRecorded = bEnd;
    res.m_dReaction = mic().startTick() - dHeard;

    // The automatic recording octave moves the whole curve (it may take a
    // voice in tune for one an octave off while the curve misses the tones).
    const int nOctShift = 12 * doc.getRec()->getOctShift();
    auto toneAt = [&](double x) {
        for (const CSungTone& t : tones)
            if (x >= t.m_dStart + 0.08 && x <= t.m_dEnd - 0.05)
                return t.m_nKey + t.m_dCents / 100.0 + nOctShift;
        return -1.0;
    };
    // Where the program put the take: the sung voice lies late by the
    // singer's reaction; what is left is the program's error.
    const CCurveFollow f = followCurve(doc.getRec()->m_vSongSamples, res.m_dReaction, -0.8, 0.8, toneAt);
    res.m_dOffset = f.m_dShift;
    res.m_nMelody = f.m_nMelody;
    res.m_nVoiced = f.m_nVoiced;
    res.m_nWithin = f.m_nWithin;
    note(QString("first note heard; the voice entered %1 ms later; the curve lies %2 ms %3 the target tones "
                 "(%4 of %5 voiced samples within 50 cents of %6)")
             .arg(res.m_dReaction * 1000.0, 0, 'f', 0)
             .arg(std::fabs(res.m_dOffset) * 1000.0, 0, 'f', 0)
             .arg(res.m_dOffset < 0 ? "ahead of" : "behind")
             .arg(res.m_nWithin)
             .arg(res.m_nVoiced)
             .arg(res.m_nMelody));
    return res;
}

} // namespace e2e
