#pragma once
// A stand-in for the GUI coordinator behind the magnifier, the keyboard
// strip, the meter and the overtone panel: the current discrete pitch the
// test sets (an override by a held key wins, as in the coordinator), a pitch
// bar set up as the central widget sets it up, a settable central width,
// and every request recorded.

#include "MusicNote.h"
#include "PitchViewHub.h"
#include "ScrollZoomWidget.h"

#include <QStatusBar>

#include <climits>
#include <vector>

class CFakePitchViewHub : public CPitchViewHub
{
public:
    ScrollZoomWidget m_yBar;
    QStatusBar m_statusBar;
    int m_nPitch = INT_MIN, m_nRating = -1;
    CMusicNote m_note;
    int m_nOverride = INT_MIN;
    std::vector<int> m_vOverrides;
    int m_nCentralWidth = 1000;
    std::vector<QWidget*> m_vDestroyed;

    CFakePitchViewHub()
    {
        m_yBar.setOrientation(Qt::Vertical);
        m_yBar.setMaxZoomF(100, false);
        m_yBar.setTotalX(108.5, 20.5, false);
    }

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
    ScrollZoomWidget* yScrZ() override { return &m_yBar; }
    int getCentralWidgetWidth() const override { return m_nCentralWidth; }
    QStatusBar* statusBar() const override { return const_cast<QStatusBar*>(&m_statusBar); }
    void widgetDestroyed(QWidget* pWidget) override { m_vDestroyed.push_back(pWidget); }
};
