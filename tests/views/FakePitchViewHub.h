#pragma once
// The coordinator's stand-in (FakeGuiHub.h) set up for the magnifier, the
// keyboard strip, the meter and the overtone panel: a pitch bar over the
// whole piano, as the central widget sets it up.

#include "FakeGuiHub.h"

class CFakePitchViewHub : public CFakeGuiHub
{
public:
    CFakePitchViewHub()
    {
        m_yBar.setMaxZoomF(100, false);
        m_yBar.setTotalX(108.5, 20.5, false);
    }
};
