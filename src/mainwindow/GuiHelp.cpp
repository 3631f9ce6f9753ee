// Help viewer and tutorial videos: minimal forms that keep the commands
// harmless until the help viewer, the video dialog and the About box are
// built. A help target is remembered and announced in the status bar.

#include "Gui.h"

#include "MainWindow.h"

#include <QStatusBar>

void CGui::showHelpTarget(const QString& sTarget)
{
    m_sLastHelpTarget = sTarget;
    if (m_pMainWindow)
        m_pMainWindow->statusBar()->showMessage(tr("Hilfe: %1").arg(sTarget), 2000);
}

void CGui::showNextHelpTarget()
{
    showHelpTarget(m_sNextHelpTarget);
}

void CGui::showHelpPdf() {}

void CGui::showVideoDlg(bool, bool, int, int) {}

void CGui::closeVideoDlg() {}
