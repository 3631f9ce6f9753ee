/*
 * Edits the caller's minute count in a spin box: the constructor reads it and only accept writes
 * it back, so cancelling leaves it unchanged.
 */
#include "DocDurationDlg.h"

#include "BackgrWorkProtDlg.h"
#include "DeletingBox.h"
#include "GlobalConst.h"
#include "HelpService.h"
#include "HelpTargets.h"
#include "Kernel.h"
#include "WidgetTools.h"
#include "ui_DocDurationDlg.h"

#include <QMessageBox>

DocDurationDlg::DocDurationDlg(QWidget* pParent, int* pnMinutes)
    : QDialog(pParent)
    , m_pUi(new Ui::DocDurationDlg)
    , m_pnMinutes(pnMinutes)
{
    m_pUi->setupUi(this);
    removeHelpField(this);
    connect(m_pUi->buBox, &QDialogButtonBox::helpRequested, this, &DocDurationDlg::_on_help);
    addHelpShortcut(this, this, SLOT(_on_help()));
    setStyleColor(m_pUi->lbHint0, COL_DLG_HINT);
    // The box clamps a count outside the range: 25 shows as 20, and accepting that asks, as 20 <
    // 25.
    m_pUi->sbDur->setRange(1, 20);
    m_pUi->sbDur->setValue(*m_pnMinutes);
}

DocDurationDlg::~DocDurationDlg()
{
    delete m_pUi;
}

void DocDurationDlg::accept()
{
    const int nValue = m_pUi->sbDur->value();
    // From 10, choosing 7 asks and 12 does not; declining keeps the dialog open and the count as
    // it was.
    if (nValue < *m_pnMinutes &&
        !askBeforeDeleting(this, QMessageBox::Warning, tr("Aufnahmedauer"),
                           tr("Verkleinerung der Dauer löscht den rechten Teil der bestehenden Aufnahme.\n\n"
                              "Fortfahren?")))
        return;
    *m_pnMinutes = nValue;
    QDialog::accept();
}

void DocDurationDlg::_on_help()
{
    // Without a kernel the help request does nothing.
    if (g_pKernel)
        g_pKernel->getHelp()->showTarget(HELP_modeFree_soundRewind_docDur);
}
