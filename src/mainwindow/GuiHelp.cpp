// The help viewer with its help targets and the PDF manual.

#include "Gui.h"

#include "GlobalConst.h"
#include "HelpViewer.h"
#include "ModuleDir.h"

#include <QDesktopServices>
#include <QUrl>

void CGui::createHelpViewer()
{
    m_pAssist = new QtAssistant;
    m_pAssist->setDir(defaultAssistantDir());
    m_pAssist->setGuiLanguage(g_pKernel ? g_pKernel->getGuiLanguage() : QString());
    const int nMajor = g_pKernel ? g_pKernel->getVersionMajor() : 1;
    m_pAssist->setCollectionFile(getHelpDir() + "/"
                                 + HELP_COLL_FILE.arg(nMajor).arg(m_pAssist->guiLanguage()));
    m_pAssist->setWorkaroundCacheDir(HELP_CACHE_DIR);
    m_pAssist->setWorkaroundKey(GLOB_SETT_KEY_LAST_ASSIST_DIR);
}

QString CGui::getHelpDir() const
{
    return calcHelpDir(getModuleDirPath());
}

void CGui::showHelpTarget(const QString& sTarget)
{
    m_sLastHelpTarget = sTarget;
    const int nMajor = g_pKernel ? g_pKernel->getVersionMajor() : 1;
    m_pAssist->showPage(calcHelpUrl(nMajor, m_pAssist->guiLanguage(), sTarget));
}

void CGui::showNextHelpTarget()
{
    showHelpTarget(m_sNextHelpTarget);
}

void CGui::showHelpPdf()
{
    const int nMajor = g_pKernel ? g_pKernel->getVersionMajor() : 1;
    QDesktopServices::openUrl(
        calcHelpFileUrl(getHelpDir(), HELP_PDF_FILE.arg(nMajor).arg(m_pAssist->guiLanguage())));
}
