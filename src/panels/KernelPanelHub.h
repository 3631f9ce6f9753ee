#pragma once
// CKernelPanelHub: the kernel side of CPanelHub, forwarded to g_pKernel; the
// GUI coordinator derives from it and adds its own side (the current
// discrete pitch, the pitch axis, the central widget, the help viewer,
// forgetting panels). GUI thread only.

#include "PanelHub.h"

class CKernelPanelHub : public CPanelHub
{
public:
    CSongDoc* getDoc() const override;
    CDisplaySettManager* getDisplaySettManag() const override;
    CCourseSpecialBehav getCourseBehav() const override;
    void changeDocDisplaySett(const CDisplaySettings& sett) override;
    void changeDocNoteSett(const CNoteSettings& sett) override;
    double linePosToPitch(int nPos) const override;
    void getInterpolSongSample(double t, CSongSample& sample) const override;
    double getPlayCursor() const override;
    double getMouseCursor() const override;
};
