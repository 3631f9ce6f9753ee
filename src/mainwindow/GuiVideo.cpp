// The tutorial videos: a modal player at the first start, a modeless one
// from the help menu that is kept, and keeps its place, for the whole run.

#include "Gui.h"

#include "GlobalConst.h"
#include "MainWindow.h"
#include "VideoDlg.h"

#include <QCoreApplication>

// Returns true only when the modal player was accepted; the modeless path ends in false. The
// modeless dialog is built on the first such call and then reused, so titles, files, nFirst and
// nLast of later calls have no effect until closeVideoDlg has deleted it.
bool CGui::showVideoDlg(bool bModal, int nFirst, int nLast)
{
    QString sLanguage;
    const QString sDir = g_pKernel ? g_pKernel->getLanguageDir(&sLanguage) : QString();
    const QStringList titles = {QCoreApplication::translate("Global", "1/2: Üben mit Vorlage"),
                                QCoreApplication::translate("Global", "2/2: Freies Üben")};
    QStringList files;
    for (const QString& sEntry : VIDEO_FILE)
        files << sDir + QLatin1Char('/') + sEntry.arg(sLanguage);
    const bool bOtherLanguage = g_pKernel && sLanguage != g_pKernel->getGuiLanguage();
    const QString sWebLink =
        QCoreApplication::translate("Global", "https://www.miradon-software.com/sorvanta/videos/de");

    if (bModal) {
        VideoDlg dlg(m_pMainWindow, true, titles, files, nFirst, nLast, VIDEO_SIZE, GLOB_SETT_KEY_VIDEO_VOLUME,
                     bOtherLanguage, sWebLink);
        return dlg.exec() == QDialog::Accepted;
    }
    if (!m_pVideoDlg) {
        m_pVideoDlg = new VideoDlg(m_pMainWindow, false, titles, files, nFirst, nLast, VIDEO_SIZE,
                                   GLOB_SETT_KEY_VIDEO_VOLUME, bOtherLanguage, sWebLink);
        connect(m_pVideoDlg, &VideoDlg::si_saveGeometry, this, &CGui::on_videoDlgSaveGeometry);
    }
    // Visibility is read before showNormal(), which would make it true in any case. The stored
    // rectangle is applied only to a player that was hidden, so one already on screen stays where
    // the user put it.
    const bool bWasVisible = m_pVideoDlg->isVisible();
    m_pVideoDlg->showNormal();
    if (!bWasVisible && !m_rcVideoDlg.isNull())
        m_pVideoDlg->setGeometry(m_rcVideoDlg);
    m_pVideoDlg->activateWindow();
    m_pVideoDlg->raise();
    return false;
}

void CGui::closeVideoDlg()
{
    // The pointer is cleared so that the next modeless call builds a new dialog; m_rcVideoDlg
    // stays and places that one too.
    delete m_pVideoDlg;
    m_pVideoDlg = nullptr;
}

void CGui::on_videoDlgSaveGeometry(QRect rect)
{
    m_rcVideoDlg = rect;
}
