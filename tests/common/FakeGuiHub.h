#pragma once
// The test stand-in for the GUI coordinator (CGuiHub): a document and
// display profiles of its own, commits stored into that document and then
// handed to the refresh the test names (as the kernel's notification
// through the coordinator would), the two bars, a status bar, the
// recording's sample the test sets (at first one without a usable pitch),
// the current discrete pitch the test sets (an override by a held key wins,
// as in the coordinator), and every request recorded. Sound-state requests go to the
// kernel when there is one. The contract test (tests/mainwindow) runs the
// same cases against it and against the real coordinator.

#include "CourseSpecialBehav.h"
#include "DisplaySettManager.h"
#include "GuiHub.h"
#include "Kernel.h"
#include "MusicClef.h"
#include "MusicNote.h"
#include "ScrollZoomWidget.h"
#include "SongDoc.h"
#include "SongSample.h"

#include <QStatusBar>
#include <QString>

#include <climits>
#include <functional>
#include <vector>

class CFakeGuiHub : public CGuiHub
{
public:
    // The pitch bar upright; ranges and zooms are the test's.
    CFakeGuiHub() { m_yBar.setOrientation(Qt::Vertical); }

    // ---- The document ----
    CSongDoc* getDoc() const override { return const_cast<CSongDoc*>(&doc); }
    CDisplaySettManager* getDisplaySettManag() const override { return const_cast<CDisplaySettManager*>(&manager); }
    CCourseSpecialBehav getCourseBehav() const override { return behav; }
    void changeDocDisplaySett(const CDisplaySettings& s) override
    {
        vDisplayCommits.push_back(s);
        doc.m_displaySett[doc.m_nPractMode] = s;
        if (onDisplayCommit)
            onDisplayCommit();
    }
    void changeDocNoteSett(const CNoteSettings& s) override
    {
        vNoteCommits.push_back(s);
        doc.m_noteSett = s;
        if (onNoteCommit)
            onNoteCommit();
    }
    // As the kernel: seven staff steps span twelve semitones, moved with the
    // notation transposition.
    double linePosToPitch(int nPos) const override
    {
        return (-7.0 * doc.m_noteSett.m_nTransp / 12 + doc.m_noteSett.m_clef.getLinePosPitch(nPos) - 60 + 0.5) * 12 /
                   7 +
               59.5;
    }
    void getInterpolSongSample(double t, CSongSample& out) const override
    {
        vSampleTimes.push_back(t);
        out = sample;
    }
    double getPlayCursor() const override { return doc.m_dPlayCursor[doc.m_nPractMode == 1 ? 1 : 0]; }
    double getMouseCursor() const override { return dMouseCursor; }

    // As the coordinator: the bars' scroll and zoom.
    void getDocGuiValues(CSongDocGuiValues& v, int nMode) const override
    {
        if (nMode < 0 || nMode > 1)
            return;
        v.m_dXScroll[nMode] = m_xBar.x1();
        v.m_dXZoom[nMode] = m_xBar.zoomF();
        v.m_dYPos[nMode] = m_yBar.x12();
        v.m_dYZoom[nMode] = m_yBar.zoomF();
    }

    // ---- Bars and window ----
    ScrollZoomWidget* xScrZ() const override { return const_cast<ScrollZoomWidget*>(&m_xBar); }
    ScrollZoomWidget* yScrZ() const override { return const_cast<ScrollZoomWidget*>(&m_yBar); }
    double getPitchAxisX1() const override { return m_yBar.x1(); }
    double getPitchAxisZoomF() const override { return m_yBar.zoomF(); }
    int getCentralWidgetWidth() const override { return m_nCentralWidth; }
    QStatusBar* statusBar() const override { return const_cast<QStatusBar*>(&m_statusBar); }
    void showStatusText(const QString& sText) override
    {
        m_sStatus = sText;
        m_statusBar.showMessage(sText);
    }

    // ---- Requests ----
    void on_soundStateRequest(CKernel::SoundState state) override
    {
        m_vStateRequests.push_back(state);
        if (g_pKernel)
            g_pKernel->setSoundState(state);
    }
    void setMouseCursorSupr(bool bSuppress) override
    {
        if (bSuppress == m_bMouseCursorSupr)
            return;
        m_bMouseCursorSupr = bSuppress;
        if (onMouseCursorSupr)
            onMouseCursorSupr(bSuppress);
    }
    bool isMouseCursorSupr() const override { return m_bMouseCursorSupr; }
    void lockNoteWidth(bool bLock) override { m_bNoteWidthLocked = bLock; }

    // ---- The current discrete pitch ----
    void getCurrDiscretePitch(int& nPitch, int& nRating, CMusicNote& note) const override
    {
        if (m_nOverride != INT_MIN) {
            nPitch = m_nOverride;
            nRating = -1;
        } else {
            nPitch = m_nPitch;
            nRating = m_nRating;
        }
        note = m_note;
    }
    void overwriteCurrDiscretePitch(int nPitch) override
    {
        m_vOverrides.push_back(nPitch);
        m_nOverride = nPitch >= 21 && nPitch <= 108 ? nPitch : INT_MIN;
    }

    void widgetDestroyed(QWidget* pWidget) override { m_vDestroyed.push_back(pWidget); }

    // The document side.
    CSongDoc doc;
    CDisplaySettManager manager;
    CCourseSpecialBehav behav;
    std::vector<CDisplaySettings> vDisplayCommits;
    std::vector<CNoteSettings> vNoteCommits;
    std::function<void()> onDisplayCommit, onNoteCommit;
    CSongSample sample; // the recording's sample at any time
    mutable std::vector<double> vSampleTimes;
    double dMouseCursor = 0.0;
    // Bars and window.
    ScrollZoomWidget m_xBar, m_yBar;
    int m_nCentralWidth = 1000;
    QStatusBar m_statusBar;
    QString m_sStatus;
    // Requests.
    std::vector<CKernel::SoundState> m_vStateRequests;
    bool m_bMouseCursorSupr = false;
    std::function<void(bool)> onMouseCursorSupr; // the coordinator's relay to the views
    bool m_bNoteWidthLocked = false;
    // The current discrete pitch.
    int m_nPitch = INT_MIN, m_nRating = -1;
    CMusicNote m_note;
    int m_nOverride = INT_MIN;
    std::vector<int> m_vOverrides;
    std::vector<QWidget*> m_vDestroyed;
};
