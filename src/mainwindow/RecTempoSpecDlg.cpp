/*
 * Puts the two tempos into the form's texts and ends the dialog with a separate result code for
 * each of the two tempo buttons. setupUi connects the on_ slots by name, so renaming a button or
 * its slot cuts the link silently.
 */
#include "RecTempoSpecDlg.h"

#include "GlobalConst.h"
#include "HelpService.h"
#include "HelpTargets.h"
#include "Kernel.h"
#include "WidgetTools.h"
#include "ui_RecTempoSpecDlg.h"

RecTempoSpecDlg::RecTempoSpecDlg(QWidget* pParent, int nTempo, int nRecTempo)
    : QDialog(pParent)
    , m_pUi(new Ui_RecTempoSpecDlg)
{
    m_pUi->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(m_pUi->buBox, &QDialogButtonBox::helpRequested, this, &RecTempoSpecDlg::_on_help);
    addHelpShortcut(this, this, SLOT(_on_help()));
    setStyleColor(m_pUi->lbWarning, COL_DLG_WARNING);
    // Each arg() fills the lowest-numbered place left in the text, so the order of the two calls
    // decides which tempo stands where.
    m_pUi->lbHint->setText(m_pUi->lbHint->text().arg(nTempo).arg(nRecTempo));
    m_pUi->buTempoResetRec->setText(m_pUi->buTempoResetRec->text().arg(nRecTempo));
    m_pUi->buRecTempoSet->setText(m_pUi->buRecTempoSet->text().arg(nTempo));
}

RecTempoSpecDlg::~RecTempoSpecDlg()
{
    delete m_pUi;
}

void RecTempoSpecDlg::on_buTempoResetRec_clicked()
{
    // Negative, to stay apart from Rejected (0) and Accepted (1).
    done(-1);
}

void RecTempoSpecDlg::on_buRecTempoSet_clicked()
{
    done(-2);
}

void RecTempoSpecDlg::_on_help()
{
    if (g_pKernel)
        g_pKernel->getHelp()->showTarget(HELP_modeSpec_tempo);
}
