/*
 * Sets up the help viewer once and then forwards page, contents and index requests to it. The PDF
 * manual bypasses the viewer and goes to the desktop. Page address and PDF name take their
 * language from the viewer, so they follow the language set there.
 */
#include "HelpService.h"

#include "DesktopOpen.h"
#include "GlobalConst.h"
#include "HelpViewer.h"
#include "ModuleDir.h"

#include <QUrl>

CHelpService::CHelpService(const QString& sGuiLanguage, int nVersionMajor)
    : m_pViewer(new QtAssistant)
    , m_nVersionMajor(nVersionMajor)
{
    m_pViewer->setDir(defaultAssistantDir());
    m_pViewer->setGuiLanguage(sGuiLanguage);
    // Version 3 and language "de" give sorvanta-3-de.qhc in the help folder.
    m_pViewer->setCollectionFile(helpDir() + "/" + HELP_COLL_FILE.arg(nVersionMajor).arg(sGuiLanguage));
    m_pViewer->setWorkaroundCacheDir(HELP_CACHE_DIR);
    m_pViewer->setWorkaroundKey(GLOB_SETT_KEY_LAST_ASSIST_DIR);
}

CHelpService::~CHelpService() = default;

QString CHelpService::helpDir() const
{
    return calcHelpDir(getModuleDirPath());
}

void CHelpService::showTarget(const QString& sTarget)
{
    m_sLastTarget = sTarget;
    m_pViewer->showPage(calcHelpUrl(m_nVersionMajor, m_pViewer->guiLanguage(), sTarget));
}

void CHelpService::showContents()
{
    m_pViewer->showContents();
}

void CHelpService::showIndex()
{
    m_pViewer->showIndex();
}

void CHelpService::showPdf()
{
    // A box over the window that asked, when no program opens the manual.
    openWithDesktop(nullptr,
                    calcHelpFileUrl(helpDir(), HELP_PDF_FILE.arg(m_nVersionMajor).arg(m_pViewer->guiLanguage())));
}
