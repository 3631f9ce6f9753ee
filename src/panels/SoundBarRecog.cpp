// The recognition side of the sound tool bar: the profile combo, the
// settings pop-up's refresh and the profile buttons.
#include "SoundBar.h"

#include "DeletingBox.h"
#include "FoldingWidgetAction.h"
#include "HelpTargets.h"
#include "ProfileAddDlg.h"
#include "RecogSettManager.h"
#include "RecogSettWidget.h"
#include "WidgetTools.h"

#include <QComboBox>
#include <QMessageBox>

namespace {

bool askOk(QWidget* pParent, const QString& sTitle, const QString& sText)
{
    return askBeforeDeleting(pParent, QMessageBox::Question, sTitle, sText);
}

} // namespace

void SoundBar::setRecogSettings(const CRecogSettings& sett, bool bSpecMode)
{
    m_recogSett = sett;
    m_bSpecMode = bSpecMode;
    adaptRecogElems();
}

void SoundBar::adaptRecogElems()
{
    const bool bBlocked = m_pCbRecogProfile->blockSignals(true);
    const int n = m_pRecogSettManag->getNumProfiles();
    int nFound = m_pRecogSettManag->findProfile(m_recogSett);
    const int nPrev = getCurrentData(m_pCbRecogProfile, -1).toInt();

    m_pCbRecogProfile->clear();
    for (int i = 0; i < n; i++) {
        if (i == 2)
            ::addSeparator(m_pCbRecogProfile);
        m_pCbRecogProfile->addItem(m_pRecogSettManag->getProfileName(i), i);
    }
    // The profile the user chose stays chosen among equal ones.
    if (nPrev >= 0 && nPrev < n) {
        CRecogSettings prev;
        m_pRecogSettManag->getProfile(nPrev, prev);
        if (prev == m_recogSett)
            nFound = nPrev;
    }
    setCurrentData(m_pCbRecogProfile, nFound, true);
    if (nFound > 1)
        m_sRecogProfile = m_pRecogSettManag->getProfileName(nFound);
    else if (nFound >= 0)
        m_sRecogProfile.clear();
    m_pCbRecogProfile->blockSignals(bBlocked);

    m_pRecogSett->setSett(m_recogSett, m_bSpecMode, nFound > 1);
    const bool bOff = m_soundState == CKernel::SOUND_OFF;
    m_pActRecog->setEnabled(bOff);
    m_pRecogSett->setEnabled(bOff);
    m_pCbRecogProfile->setEnabled(bOff);
    m_pFaRecogProfile->syncCopies();
}

void SoundBar::on_recogProfileChanged()
{
    const int i = getCurrentData(m_pCbRecogProfile, 0).toInt();
    if (i < 0 || i >= m_pRecogSettManag->getNumProfiles())
        return;
    m_pRecogSettManag->getProfile(i, m_recogSett);
    adaptRecogElems();
    emit si_recogSettChanged(m_recogSett);
}

void SoundBar::on_recogProfileAdd()
{
    QString sName = m_sRecogProfile;
    if (!ProfileAddDlg::askName(this, sName, HELP_modeFree_recogOpt) || sName.isEmpty())
        return;
    if (m_pRecogSettManag->findUserProfile(sName) >= 0 &&
        !askOk(this, tr("Schema überschreiben"), tr("Schema '%1' überschreiben?").arg(sName)))
        return;
    const int g = m_pRecogSettManag->addProfile(sName, m_recogSett);
    m_pRecogSettManag->save();
    adaptRecogElems();
    setCurrentDataBL(m_pCbRecogProfile, g, false);
    adaptRecogElems();
}

void SoundBar::on_recogProfileRemove()
{
    const int i = getCurrentData(m_pCbRecogProfile, 0).toInt();
    // The button is enabled only for a user profile; never delete another.
    if (i < 2 || i >= m_pRecogSettManag->getNumProfiles())
        return;
    if (!askOk(this, tr("Schema löschen"), tr("Schema '%1' löschen?").arg(m_pRecogSettManag->getProfileName(i))))
        return;
    m_pRecogSettManag->delProfile(i);
    m_pRecogSettManag->save();
    m_sRecogProfile.clear();
    adaptRecogElems();
}

void SoundBar::on_recogProfileDef()
{
    m_pRecogSettManag->setDefaultProfile(m_recogSett);
    m_pRecogSettManag->save();
    QMessageBox::information(this, tr("Optimierung Erkennung"),
                             tr("Die aktuelle Einstellung wurde zum Standard für neue Projekte gemacht."),
                             QMessageBox::Ok);
}
