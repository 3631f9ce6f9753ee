#pragma once
// A stand-in for the kernel and the GUI coordinator behind the practice
// views: a real document, the kernel's conversions, cursors and area with
// the kernel's limits, and every request recorded. Views that want the
// kernel's notifications register callbacks, which run before the setter
// returns, as the coordinator's relay does.

#include "SongDoc.h"
#include "ViewHub.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

class CFakeViewHub : public CViewHub
{
public:
    CSongDoc m_doc;
    std::vector<CSpToneRating> m_vRatings; // per tone; missing entries are not rated
    CCourseSpecialBehav m_behav;
    ScrollZoomWidget* m_pXBar = nullptr;
    ScrollZoomWidget* m_pYBar = nullptr;
    double m_dMouseCursor[2] = {0.0, 0.0};
    ESoundState m_state = SOUND_OFF;
    bool m_bMuting = false;
    bool m_bMouseCursorSupr = false;
    bool m_bInternat = false;
    int m_nSoundOnlySpecTone = 0;
    double m_dFutureLead = 0.0; // getFuturePlayCursor adds lead x this to the play cursor
    double m_dInterest[2] = {-1.0, -1.0}; // < 0: the whole document
    QString m_sStatus;
    int m_nNoteWidthLocks = 0;
    QWidget* m_pDestroyed = nullptr;

    // Requests in call order, for tests of what a gesture asks for.
    std::vector<QString> m_vCalls;
    std::vector<ESoundState> m_vStateRequests;
    std::vector<CSoundSettings> m_vSoundSettCommits;

    // The coordinator's relay of the kernel's notifications.
    std::function<void(double)> m_onPlayCursor, m_onMouseCursor;
    std::function<void(double, double)> m_onArea;
    std::function<void(ESoundState)> m_onSoundState;
    std::function<void()> m_onSoundSett, m_onMouseCursorSupr;

    CSongDoc* getDoc() override { return &m_doc; }
    int timeToSongSampleInd(double t) override
    {
        const int n = int(m_doc.getRec()->m_vSongSamples.size());
        if (n <= 0)
            return 0;
        return std::max(0, std::min(n - 1, int(t * 100)));
    }
    double songSampleIndToTime(int i) override { return (i + 0.5) / 100; }
    void getInterpolSongSample(double t, CSongSample& sample, bool bOtAmpl, int, int) override
    {
        const std::vector<CSongSample>& v = m_doc.getRec()->m_vSongSamples;
        const double x = std::max(0.0, std::min(double(v.size()) - 1, t * 100 - 0.5));
        const int i0 = int(std::floor(x)), i1 = int(std::ceil(x));
        interpolate(v[size_t(i0)], v[size_t(i1)], x - i0, sample, bOtAmpl);
    }
    double linePosToPitch(int nPos) override
    {
        const int s = m_doc.m_noteSett.m_clef.getLinePosPitch(nPos);
        return (m_doc.m_noteSett.m_nTransp / -12.0 * 7 + s - 60 + 0.5) * (12.0 / 7) + 59.5;
    }
    void getSpToneRating(int nTone, CSpToneRating& rating) override
    {
        rating = size_t(nTone) < m_vRatings.size() ? m_vRatings[size_t(nTone)] : CSpToneRating();
    }
    bool useInternatTones() override { return m_bInternat; }
    CCourseSpecialBehav getCourseBehav() override { return m_behav; }

    double getPlayCursor() override { return m_doc.m_dPlayCursor[m_doc.m_nPractMode]; }
    void setPlayCursor(double t) override
    {
        const int m = m_doc.m_nPractMode;
        t = std::max(0.0, std::min(m_doc.m_dDocDur[m], t));
        m_vCalls.push_back(QString("setPlayCursor %1").arg(t));
        if (t == m_doc.m_dPlayCursor[m])
            return;
        m_doc.m_dPlayCursor[m] = t;
        if (m_onPlayCursor)
            m_onPlayCursor(t);
    }
    double getPlayStart() override { return m_doc.m_dPlayStart[m_doc.m_nPractMode]; }
    double getMouseCursor() override { return m_dMouseCursor[m_doc.m_nPractMode]; }
    void setMouseCursor(double t) override
    {
        const int m = m_doc.m_nPractMode;
        t = std::max(0.0, std::min(m_doc.m_dDocDur[m], t));
        if (t == m_dMouseCursor[m])
            return;
        m_dMouseCursor[m] = t;
        if (m_onMouseCursor)
            m_onMouseCursor(t);
    }
    double getFuturePlayCursor(double dSecs) override { return getPlayCursor() + dSecs * m_dFutureLead; }
    void getSoundInterestArea(double& t0, double& t1) override
    {
        if (m_dInterest[0] >= 0) {
            t0 = m_dInterest[0];
            t1 = m_dInterest[1];
        } else {
            t0 = 0;
            t1 = m_doc.m_dDocDur[m_doc.m_nPractMode];
        }
    }
    bool areaExists() override
    {
        const int m = m_doc.m_nPractMode;
        return m_doc.m_dAreaEnd[m] > m_doc.m_dAreaStart[m];
    }
    void setArea(double t0, double t1) override
    {
        if (m_state == SOUND_RECORD)
            return;
        const int m = m_doc.m_nPractMode;
        if (t1 > t0) {
            t0 = std::max(0.0, std::min(m_doc.m_dDocDur[m], t0));
            t1 = std::max(0.0, std::min(m_doc.m_dDocDur[m], t1));
        }
        m_vCalls.push_back(QString("setArea %1 %2").arg(t0).arg(t1));
        m_doc.m_dAreaStart[m] = t0;
        m_doc.m_dAreaEnd[m] = t1;
        if (m_onArea)
            m_onArea(t0, t1);
    }
    ESoundState getSoundState() override { return m_state; }
    bool setSoundState(ESoundState state) override
    {
        m_vCalls.push_back(QString("setSoundState %1").arg(int(state)));
        m_state = state;
        if (m_onSoundState)
            m_onSoundState(state);
        return true;
    }
    void setSoundMuting(bool bMute) override
    {
        m_vCalls.push_back(QString("setSoundMuting %1").arg(bMute));
        m_bMuting = bMute;
    }
    bool isSoundMuting() override { return m_bMuting; }
    void setSoundOnlySpecTone(int nTone) override
    {
        m_vCalls.push_back(QString("setSoundOnlySpecTone %1").arg(nTone));
        m_nSoundOnlySpecTone = nTone;
    }
    void changeDocSoundSett(const CSoundSettings& sett) override
    {
        m_vCalls.push_back("changeDocSoundSett");
        m_vSoundSettCommits.push_back(sett);
        m_doc.m_soundSett = sett;
        if (m_onSoundSett)
            m_onSoundSett();
    }
    void changeSpToneSett(int nTone, const CToneScoreSettings& sett) override
    {
        m_vCalls.push_back(QString("changeSpToneSett %1 %2").arg(nTone).arg(sett.m_nSpelling));
        m_doc.m_vSpToneScoreSett[size_t(nTone)] = sett;
    }

    ScrollZoomWidget* xScrZ() override { return m_pXBar; }
    ScrollZoomWidget* yScrZ() override { return m_pYBar; }
    void on_soundStateRequest(ESoundState state) override
    {
        m_vStateRequests.push_back(state);
        setSoundState(state);
    }
    void setMouseCursorSupr(bool bSuppress) override
    {
        if (bSuppress == m_bMouseCursorSupr)
            return;
        m_bMouseCursorSupr = bSuppress;
        if (m_onMouseCursorSupr)
            m_onMouseCursorSupr();
    }
    bool isMouseCursorSupr() override { return m_bMouseCursorSupr; }
    void showStatusText(const QString& sText) override { m_sStatus = sText; }
    void lockNoteWidth(bool bLock) override { m_nNoteWidthLocks += bLock ? 1 : -1; }
    void viewDestroyed(QWidget* pView) override { m_pDestroyed = pView; }
};
