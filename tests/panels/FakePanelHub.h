#pragma once
// A stand-in for the kernel and the GUI coordinator behind CPanelHub: a
// document and display profiles of its own, commits stored into the
// document and relayed at once to the refresh the test names (as the
// kernel's notification through the coordinator would), a fixed pitch axis,
// and the current pitch and sample the test sets.

#include "CourseSpecialBehav.h"
#include "DisplaySettManager.h"
#include "MusicClef.h"
#include "MusicNote.h"
#include "PanelHub.h"
#include "SongDoc.h"
#include "SongSample.h"

#include <QFontDatabase>

#include <climits>
#include <functional>
#include <vector>

class CFakePanelHub : public CPanelHub
{
public:
    CFakePanelHub()
    {
        // The music font, as the coordinator registers it.
        static const int s_nFont = QFontDatabase::addApplicationFont(SORVANTA_MODULE_DIR "/font/miradon3.ttf");
        (void)s_nFont;
    }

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
    double getPlayCursor() const override { return dPlayCursor; }
    double getMouseCursor() const override { return dMouseCursor; }

    void getCurrDiscretePitch(int& nPitch, int& nRating, CMusicNote& n) const override
    {
        nPitch = nCurrPitch;
        nRating = nCurrRating;
        n = currNote;
    }
    double getPitchAxisX1() const override { return dX1; }
    double getPitchAxisZoomF() const override { return dZoomF; }
    int getCentralWidgetWidth() const override { return nCentralW; }
    void panelDestroyed(QWidget* p) override { vDestroyed.push_back(p); }

    CSongDoc doc;
    CDisplaySettManager manager;
    CCourseSpecialBehav behav;
    std::vector<CDisplaySettings> vDisplayCommits;
    std::vector<CNoteSettings> vNoteCommits;
    std::function<void()> onDisplayCommit, onNoteCommit;
    CSongSample sample;
    mutable std::vector<double> vSampleTimes;
    double dPlayCursor = 1.0, dMouseCursor = 2.0;
    int nCurrPitch = INT_MIN, nCurrRating = -1;
    CMusicNote currNote;
    double dX1 = 90.0;
    double dZoomF = 3.5; // a line spacing of 12 pixels
    int nCentralW = 2000;
    std::vector<QWidget*> vDestroyed;
};
