#pragma once
// The coordinator's stand-in (FakeGuiHub.h) set up for the panels: the
// music font registered, a wide central widget, and a pitch axis with its
// top edge at 90 and 3.5 pixels per semitone (a line spacing of 12 pixels).

#include "FakeGuiHub.h"

#include <QFontDatabase>

class CFakePanelHub : public CFakeGuiHub
{
public:
    CFakePanelHub()
    {
        // The music font, as the coordinator registers it.
        static const int s_nFont = QFontDatabase::addApplicationFont(SORVANTA_MODULE_DIR "/font/miradon3.ttf");
        (void)s_nFont;
        m_nCentralWidth = 2000;
        m_yBar.setMaxZoomF(100, false);
        m_yBar.setTotalX(108.5, 20.5, false);
        m_yBar.setPixelB(70, false); // 20 semitones: x1 and the zoom come out exact
        m_yBar.setScrollZoom(90.0, 3.5);
    }
};
