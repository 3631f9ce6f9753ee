/*
 * Passes each call of a panel straight on to the global kernel object and keeps no state of its
 * own. The pointer is read anew on each call and used as it is, so the kernel has to exist for as
 * long as panels may ask.
 */
#include "KernelPanelHub.h"

#include "CourseSpecialBehav.h"
#include "Kernel.h"

CSongDoc* CKernelPanelHub::getDoc() const
{
    return g_pKernel->getDoc();
}

CDisplaySettManager* CKernelPanelHub::getDisplaySettManag() const
{
    return g_pKernel->getDisplaySettManag();
}

CCourseSpecialBehav CKernelPanelHub::getCourseBehav() const
{
    return g_pKernel->getCourseBehav();
}

void CKernelPanelHub::changeDocDisplaySett(const CDisplaySettings& sett)
{
    g_pKernel->changeDocDisplaySett(sett);
}

void CKernelPanelHub::changeDocNoteSett(const CNoteSettings& sett)
{
    g_pKernel->changeDocNoteSett(sett);
}

double CKernelPanelHub::linePosToPitch(int nPos) const
{
    return g_pKernel->linePosToPitch(nPos);
}

void CKernelPanelHub::getInterpolSongSample(double t, CSongSample& sample) const
{
    g_pKernel->getInterpolSongSample(t, sample, false, -1, -1);
}

double CKernelPanelHub::getPlayCursor() const
{
    return g_pKernel->getPlayCursor();
}

double CKernelPanelHub::getMouseCursor() const
{
    return g_pKernel->getMouseCursor();
}
