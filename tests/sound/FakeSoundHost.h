/*
 * Answers the sound manager's queries from a document and configuration held by value, so a test
 * can set them directly and read the results back. Cursor, area and index queries all follow the
 * document's current practice mode. Calls flow both ways: the manager moves the cursor here, and a
 * real move calls back into the manager. Other kernel work is either a no-op or just counted or
 * listed for the test to check.
 */
#pragma once
// A stand-in for the kernel as the sound manager sees it (its contract test:
// tests/core/test_soundhost_contract.cpp): a document and a
// sound configuration of its own, the kernel's cursor and index rules, and a
// curve post-processing that only marks samples above the threshold valid.
// Requests the manager makes of the kernel come back to the manager.

#include "ConfigSound.h"
#include "CourseSpecialBehav.h"
#include "SongDoc.h"
#include "SoundManager.h"
#include "SoundManagerHost.h"

#include <algorithm>
#include <vector>

class CFakeSoundHost : public CSoundManagerHost
{
public:
    CFakeSoundHost() { m_config.m_nMidiOutLatMs = 10; }

    // Must run before requestSoundState() or requestClavReset(), which use the pointer unchecked;
    // only setPlayCursor() works without a manager.
    void setManager(CSoundManager* p) { m_pManager = p; }
    // New duration of a mode, with a fresh current recording of that size.
    void setDuration(int nMode, double dSecs)
    {
        // The duration goes first, because createRecording() is given only the mode and takes its
        // size from the document.
        m_doc.setDocDuration(nMode, dSecs);
        m_doc.m_vvRecs[size_t(nMode)][0] = m_doc.createRecording(QString(), nMode);
        m_doc.m_nCurrRec[nMode] = 0;
    }

    CSongDoc* getDoc() const override { return &m_doc; }
    CConfigSound* getConfigSound() const override { return &m_config; }
    double getPlayCursor() const override { return m_doc.m_dPlayCursor[m_doc.m_nPractMode]; }
    void setPlayCursor(double d) override
    {
        const int m = m_doc.m_nPractMode;
        d = std::clamp(d, 0.0, m_doc.m_dDocDur[m]);
        // An unchanged position, after clamping, ends here: it is not counted, and a manager that
        // sets the same cursor again from its callback does not recurse.
        if (d == m_doc.m_dPlayCursor[m])
            return;
        // Stored before the callback, so that the manager already reads the new position through
        // getPlayCursor().
        m_doc.m_dPlayCursor[m] = d;
        ++m_nSetPlayCursor;
        if (m_pManager)
            m_pManager->adaptSoundToPlayCursor();
    }
    double getMouseCursor() const override { return m_dMouse; }
    bool areaExists() const override
    {
        return m_doc.m_dAreaEnd[m_doc.m_nPractMode] > m_doc.m_dAreaStart[m_doc.m_nPractMode];
    }
    int timeToSongSampleInd(double t) const override
    {
        const int n = m_doc.m_nNumSongSamples[m_doc.m_nPractMode];
        const double x = t * 100.0;
        // Truncates at 100 samples per second and limits to the last index: with n = 500, 0.257 s
        // gives 25 and 10 s gives 499. The negated test also sends NaN to 0.
        return !(x > 0.0) ? 0 : x >= n - 1 ? n - 1 : int(x);
    }
    int timeToRecordSampleInd(double t) const override
    {
        const int n = m_doc.m_nNumRecordSamples[m_doc.m_nPractMode];
        const double x = t * 22050.0;
        return !(x > 0.0) ? 0 : x >= n - 1 ? n - 1 : int(x);
    }
    CCourseSpecialBehav getCourseBehav() const override { return m_behav; }

    void calcSongSampleCorrPitch(int, bool) override {}
    void calcSongSamplePostprocValid(int n, bool) override
    {
        CSongSample& s = m_doc.getRec()->m_vSongSamples[size_t(n)];
        s.m_bValid = s.m_bAboveThr;
        // calcSongSampleCorrPitch() does nothing here, so the corrected pitch is filled in from
        // the raw one.
        s.m_fCorrPitch = s.m_fPitch;
    }
    void calcSongSampleDiscrPitch(int, bool) override {}
    void calcSongSampleSmPitch(int, bool) override {}
    void calcSongSampleAll() override { ++m_nCalcAll; }
    int getSongCorrPitchWindSize() const override { return 10; }
    int getSongPostprocValidWindSize() const override { return 1; }
    int getSongDiscrPitchWindSize() const override { return 5; }
    int getSongSmPitchWindSize() const override { return 5; }
    void calcSpToneRating(int n) override { m_vRated.push_back(n); }
    void adaptDocRating() override {}
    void adaptRecOctAuto() override {}
    void testExPassed() override { ++m_nExTests; }
    bool requestSoundState(int n) override
    {
        QString sErr;
        return m_pManager->setSoundState(n, sErr);
    }
    void requestClavReset(int n) override { m_pManager->clavReset(n); }
    QString getWizardCalibrFile() const override { return "sounds/SoundWizardWaveOutCalibr22050.bin"; }

    // Mutable because the const getters hand out non-const pointers to these two.
    mutable CSongDoc m_doc;
    mutable CConfigSound m_config;
    double m_dMouse = 0.0;
    CCourseSpecialBehav m_behav;
    int m_nSetPlayCursor = 0;
    int m_nCalcAll = 0;
    int m_nExTests = 0;
    // Sample indices in call order, repeats included.
    std::vector<int> m_vRated;

private:
    CSoundManager* m_pManager = nullptr;
};
