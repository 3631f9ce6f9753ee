/*
 * Edits a voice and a chord level through the caller's pointers, which must stay valid while the
 * dialog is open. Each change is written at once, so after a cancel the edited values are still
 * there. The values found at opening are kept, to tell a real change from a return to the start. A
 * new voice sets the level first, then refills the level box, then picks the default button.
 */
#include "VoiceChoiceDlg.h"

#include "BackgrWorkProtDlg.h"
#include "GlobalConst.h"
#include "HelpService.h"
#include "HelpTargets.h"
#include "Kernel.h"
#include "SpecImportParamsDlg.h"
#include "WidgetTools.h"
#include "ui_VoiceChoiceDlg.h"

#include <QPushButton>
#include <QSignalBlocker>

VoiceChoiceDlg::VoiceChoiceDlg(QWidget* pParent, const std::vector<QString>& vVoiceNames,
                               const std::vector<int>& vChordDepths, bool bWarn, int* pnVoice, int* pnLevel)
    : QDialog(pParent)
    , m_pUi(new Ui::VoiceChoiceDlg)
    , m_vChordDepths(vChordDepths)
    , m_pnVoice(pnVoice)
    , m_pnLevel(pnLevel)
    , m_nVoice0(*pnVoice)
    , m_nLevel0(*pnLevel)
    , m_bWarn(bWarn)
{
    m_pUi->setupUi(this);
    removeHelpField(this);
    connect(m_pUi->buBox, &QDialogButtonBox::helpRequested, this, &VoiceChoiceDlg::_on_help);
    addHelpShortcut(this, this, SLOT(_on_help()));
    setStyleColor(m_pUi->lbWarning, COL_DLG_WARNING);
    if (!bWarn) {
        m_pUi->lbWarning->hide();
        // A spacer cannot be hidden, so it shrinks to 20 x 0 pixels; the layout must be
        // invalidated to notice.
        m_pUi->spWarning->changeSize(20, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout()->invalidate();
    }
    fillComboBox(m_pUi->cbVoice, vVoiceNames);
    m_pUi->cbVoice->setCurrentIndex(*m_pnVoice);
    // Connected after filling: the first item added to an empty box becomes current, and the slot
    // would put 0 into the caller's voice.
    connect(m_pUi->cbVoice, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &VoiceChoiceDlg::_on_cbVoice);
    m_pUi->cbLevel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    adaptLevel();
    connect(m_pUi->cbLevel, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &VoiceChoiceDlg::_on_cbLevel);
}

VoiceChoiceDlg::~VoiceChoiceDlg()
{
    delete m_pUi;
}

void VoiceChoiceDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // The dialog and its button row choose a default as they show.
    adaptDefault();
}

void VoiceChoiceDlg::adaptDefault()
{
    const bool bDeletes = m_bWarn && (*m_pnVoice != m_nVoice0 || *m_pnLevel != m_nLevel0);
    // A push button of a dialog with auto-default becomes the default when
    // it gets the focus: off, Return presses no button of the row.
    for (QAbstractButton* pButton : m_pUi->buBox->buttons()) {
        if (auto* pPush = qobject_cast<QPushButton*>(pButton)) {
            pPush->setAutoDefault(!bDeletes);
            pPush->setDefault(false);
        }
    }
    if (!bDeletes)
        m_pUi->buBox->button(QDialogButtonBox::Ok)->setDefault(true);
}

void VoiceChoiceDlg::adaptLevel()
{
    // Refilling changes the current index; unblocked, _on_cbLevel would overwrite the caller's
    // level before it is selected below.
    const QSignalBlocker bl(m_pUi->cbLevel);
    const size_t nVoice = size_t(*m_pnVoice);
    const int n = *m_pnVoice >= 0 && nVoice < m_vChordDepths.size() ? m_vChordDepths[nVoice] : 1;
    m_pUi->lbLevel0->setVisible(n > 1);
    m_pUi->cbLevel->setVisible(n > 1);
    m_pUi->lbLevel1->setVisible(n > 1);
    fillChordLevelBox(m_pUi->cbLevel, n, "VoiceChoiceDlg");
    setCurrentData(m_pUi->cbLevel, *m_pnLevel, false);
}

// Opened with voice 2, level 3: choosing voice 0 gives level 1, going back to voice 2 gives 3
// again, so nothing counts as changed.
void VoiceChoiceDlg::_on_cbVoice(int nVoice)
{
    *m_pnVoice = nVoice;
    *m_pnLevel = nVoice == m_nVoice0 ? m_nLevel0 : 1;
    adaptLevel();
    adaptDefault();
}

void VoiceChoiceDlg::_on_cbLevel()
{
    *m_pnLevel = getCurrentData(m_pUi->cbLevel, 0).toInt();
    adaptDefault();
}

void VoiceChoiceDlg::_on_help()
{
    if (g_pKernel)
        g_pKernel->getHelp()->showTarget(HELP_go_practModeSpec);
}
