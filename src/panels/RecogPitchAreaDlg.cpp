/*
 * Shows a keyboard with a marked range and a large label that spells the range out. A change of
 * the marking goes through one slot, which writes both pitches through the caller's pointers and
 * then rebuilds the label from them. The pointers are the dialog's only store of the range, so a
 * caller that wants to keep its old values on Cancel has to pass copies.
 */
#include "RecogPitchAreaDlg.h"
#include "HelpService.h"

#include "ui_RecogPitchAreaDlg.h"

#include "BackgrWorkProtDlg.h"
#include "GlobalConst.h"
#include "Graphics.h"
#include "HelpTargets.h"
#include "Kernel.h"
#include "PitchTools.h"
#include "WidgetTools.h"

RecogPitchAreaDlg::RecogPitchAreaDlg(QWidget* pParent, int* pPitch0, int* pPitch1)
    : QDialog(pParent)
    , m_pUi(new Ui_RecogPitchAreaDlg)
    , m_pPitch0(pPitch0)
    , m_pPitch1(pPitch1)
{
    m_pUi->setupUi(this);
    removeHelpField(this);
    connect(m_pUi->buBox, &QDialogButtonBox::helpRequested, this, &RecogPitchAreaDlg::_on_help);
    addHelpShortcut(this, this, SLOT(_on_help()));
    connect(m_pUi->buBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pUi->buBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    setStyleColor(m_pUi->lbHint0, COL_DLG_HINT);
    setStyleColor(m_pUi->lbHint1, COL_DLG_HINT);

    m_pUi->wiPitchArea->setClavArea(21, 108);
    m_pUi->wiPitchArea->setMarkArea(*m_pPitch0, *m_pPitch1);
    // Connected after the initial marking is set, so that setting it doesn't write to the caller's
    // ints; the label gets its first text from the call at the end.
    connect(m_pUi->wiPitchArea, &PitchAreaWidget::si_markAreaChanged, this, &RecogPitchAreaDlg::_on_wiPitchArea);

    QFont font = m_pUi->lbPitchArea->font();
    scaleFontSize(font, 1.4);
    m_pUi->lbPitchArea->setFont(font);
    updateLabel();
}

RecogPitchAreaDlg::~RecogPitchAreaDlg()
{
    delete m_pUi;
}

// Static, so that other widgets can show a range in the same form without a dialog;
// RecogSettWidget uses it for its label.
QString RecogPitchAreaDlg::formatPitchArea(int nPitch0, int nPitch1)
{
    // Without a kernel (tests of the dialog alone) the German names hold.
    const bool bInternat = g_pKernel && g_pKernel->useInternatTones();
    return tr("%1%2 - %3%4")
        .arg(getToneNameShort(bInternat, nPitch0))
        .arg(getToneOctave(nPitch0))
        .arg(getToneNameShort(bInternat, nPitch1))
        .arg(getToneOctave(nPitch1));
}

void RecogPitchAreaDlg::updateLabel()
{
    m_pUi->lbPitchArea->setText(formatPitchArea(*m_pPitch0, *m_pPitch1));
}

void RecogPitchAreaDlg::_on_wiPitchArea(int nPitch0, int nPitch1)
{
    *m_pPitch0 = nPitch0;
    *m_pPitch1 = nPitch1;
    // The label reads through the pointers, so both have to be written before this call.
    updateLabel();
}

void RecogPitchAreaDlg::_on_help()
{
    if (g_pKernel)
        g_pKernel->getHelp()->showTarget(HELP_modeFree_overtoneWidget);
}
