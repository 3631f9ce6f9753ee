// The recognition side of the sound tool bar: the pop-up with the
// recognition settings, the profile list (in the bar, and folded into its
// overflow menu as a copy on the same list), and the profile buttons.
#include "SoundBar.h"

#include "DeletingBox.h"
#include "FoldingWidgetAction.h"
#include "HelpTargets.h"
#include "ProfileAddDlg.h"
#include "RecogSettManager.h"
#include "RecogSettWidget.h"
#include "SmallWidgets.h"
#include "WidgetTools.h"

#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QWidgetAction>

namespace {

bool askOk(QWidget* pParent, const QString& sTitle, const QString& sText)
{
    return askBeforeDeleting(pParent, QMessageBox::Question, sTitle, sText);
}

} // namespace

void SoundBar::createRecogControls()
{
    // Created without a parent; setDefaultWidget hands it to the widget action, which owns it from
    // then on.
    m_pRecogSett = new RecogSettWidget;
    m_pWaRecog = new QWidgetAction(this);
    m_pWaRecog->setDefaultWidget(m_pRecogSett);
    // Relayed as it is: m_recogSett is not changed here but follows when setRecogSettings is
    // called with the new state.
    connect(m_pRecogSett, &RecogSettWidget::si_settChanged, this, &SoundBar::si_recogSettChanged);
    connect(m_pRecogSett, &RecogSettWidget::si_profileAdd, this, &SoundBar::on_recogProfileAdd);
    connect(m_pRecogSett, &RecogSettWidget::si_profileRemove, this, &SoundBar::on_recogProfileRemove);
    connect(m_pRecogSett, &RecogSettWidget::si_profileDef, this, &SoundBar::on_recogProfileDef);

    m_pCbRecogProfile = makeProfileCombo();
    connect(m_pCbRecogProfile, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SoundBar::on_recogProfileChanged);
    const auto makeProfileCopy = [this]() {
        QComboBox* pCb = makeProfileCombo();
        // The same list; the user's choice in the menu is made in the bar.
        pCb->setModel(m_pCbRecogProfile->model());
        // The activated signal comes from a user's choice, not from setCurrentIndex. Rows match
        // because both boxes share one model, and the bar's box then runs on_recogProfileChanged
        // as for a direct choice.
        connect(pCb, QOverload<int>::of(&QComboBox::activated), m_pCbRecogProfile, &QComboBox::setCurrentIndex);
        return pCb;
    };
    const auto syncProfileCopy = [this](QWidget* pCopy) {
        auto* pCb = static_cast<QComboBox*>(pCopy);
        const bool bBlocked = pCb->blockSignals(true);
        pCb->setCurrentIndex(m_pCbRecogProfile->currentIndex());
        pCb->blockSignals(bBlocked);
        pCb->setEnabled(m_pCbRecogProfile->isEnabled());
    };
    m_pFaRecogProfile = new FoldingWidgetAction(m_pCbRecogProfile, makeProfileCopy, syncProfileCopy, this);
}

// The box comes back empty: adaptRecogElems fills the bar's, while a copy takes over the bar's
// model.
QComboBox* SoundBar::makeProfileCombo()
{
    auto* pCb = new QComboBoxX;
    QFont font = pCb->font();
    font.setItalic(true);
    pCb->setFont(font);
    pCb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pCb->setToolTip(tr("Optimierung Erkennung: Wählen Sie das passende Schema.\nSie können auch "
                       "eigene Schemas erstellen und diese dann\nauch in anderen Projekten verwenden."));
    pCb->setStatusTip(tr("Schema für Optimierung Erkennung"));
    return pCb;
}

void SoundBar::on_recogButton()
{
    QMenu menu;
    menu.addAction(m_pWaRecog);
    menu.grab();
    emit si_recogSettOpen(true);
    execWidgetMenuTimeLock(widgetForAction(m_pActRecog), &menu, false, 1);
    emit si_recogSettOpen(false);
    // The menu is a local object, so the action is taken out before it dies; the settings widget
    // stays with the action for the next opening.
    menu.removeAction(m_pWaRecog);
}

void SoundBar::setRecogSettings(const CRecogSettings& sett, bool bSpecMode)
{
    m_recogSett = sett;
    m_bSpecMode = bSpecMode;
    adaptRecogElems();
}

// Rebuilds the list from the profile manager and selects the profile that matches m_recogSett. The
// box's signals are blocked meanwhile, as clear() and the new selection would otherwise run
// on_recogProfileChanged and emit.
void SoundBar::adaptRecogElems()
{
    const bool bBlocked = m_pCbRecogProfile->blockSignals(true);
    const int n = m_pRecogSettManag->getNumProfiles();
    int nFound = m_pRecogSettManag->findProfile(m_recogSett);
    // Must be read before clear(), which loses the selection; -1 stands for no selection.
    const int nPrev = getCurrentData(m_pCbRecogProfile, -1).toInt();

    m_pCbRecogProfile->clear();
    for (int i = 0; i < n; i++) {
        if (i == 2)
            ::addSeparator(m_pCbRecogProfile);
        // The profile number is stored as item data, because the separator before profile 2 makes
        // row and number differ.
        m_pCbRecogProfile->addItem(m_pRecogSettManag->getProfileName(i), i);
    }
    // The profile the user chose stays chosen among equal ones.
    if (nPrev >= 0 && nPrev < n) {
        CRecogSettings prev;
        m_pRecogSettManag->getProfile(nPrev, prev);
        // If profiles 2 and 4 hold equal settings and the user chose 4, a find result of 2 is
        // replaced by 4.
        if (prev == m_recogSett)
            nFound = nPrev;
    }
    setCurrentData(m_pCbRecogProfile, nFound, true);
    // A user profile (2 and up) sets the name and profiles 0 and 1 clear it. With no match the
    // last name stays, so that on_recogProfileAdd can propose it after the settings were altered.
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
    // Comes last, since clearing the shared model also disturbed the copies' selection, and they
    // take index and enabled state from the bar's box.
    m_pFaRecogProfile->syncCopies();
}

void SoundBar::on_recogProfileChanged()
{
    const int i = getCurrentData(m_pCbRecogProfile, 0).toInt();
    if (i < 0 || i >= m_pRecogSettManag->getNumProfiles())
        return;
    m_pRecogSettManag->getProfile(i, m_recogSett);
    // The box already shows the new choice, so adaptRecogElems reads it as the previous one and
    // keeps it among equal profiles.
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
    // The first pass puts the new profile into the list, so that g can be selected; the second
    // finds g selected, keeps it among equal profiles and takes over its name.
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
    // Cleared by hand, because adaptRecogElems keeps the old name when the settings no longer
    // match a profile.
    m_sRecogProfile.clear();
    adaptRecogElems();
}

void SoundBar::on_recogProfileDef()
{
    // Takes the current settings rather than the selected profile, so settings that match no
    // profile can become the default too.
    m_pRecogSettManag->setDefaultProfile(m_recogSett);
    m_pRecogSettManag->save();
    QMessageBox::information(this, tr("Optimierung Erkennung"),
                             tr("Die aktuelle Einstellung wurde zum Standard für neue Projekte gemacht."),
                             QMessageBox::Ok);
}
