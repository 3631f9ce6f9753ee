// The help of dialogs that the coordinator and the main window build in
// place: the kernel's help service at the target set last.

#include "Gui.h"

#include "HelpService.h"

void CGui::showNextHelpTarget()
{
    g_pKernel->getHelp()->showTarget(m_sNextHelpTarget);
}
