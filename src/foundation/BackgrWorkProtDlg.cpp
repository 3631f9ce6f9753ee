/*
 * Drives a QProgressDialog from the reports of a worker and turns its cancel button into the false
 * that tells the worker to stop.
 */
#include "BackgrWorkProtDlg.h"

#include "NumTools.h"
#include "UnaskedWindow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QProgressDialog>

CBackgrWorkProtDlg::CBackgrWorkProtDlg(QWidget* pParent)
{
    m_pDialog = new QProgressDialog(pParent, Qt::WindowFlags());
    m_pDialog->setModal(true);
    m_pDialog->setWindowTitle(QCoreApplication::translate("CBackgrWorkProtDlg", "Bitte warten"));
    m_pDialog->setLabelText(QCoreApplication::translate("CBackgrWorkProtDlg", "In Arbeit..."));
    removeHelpField(m_pDialog);
    m_pDialog->setRange(m_nMinimum, m_nMaximum);
    m_pDialog->setMinimumDuration(0);
    // It shows itself with the first report, while the user may work in
    // another program.
    prepareUnasked(m_pDialog, EUnasked::Window);
}

CBackgrWorkProtDlg::~CBackgrWorkProtDlg()
{
    stop();
}

void CBackgrWorkProtDlg::stop()
{
    // Deleting null does nothing, so the destructor may follow an explicit stop.
    delete m_pDialog;
    m_pDialog = nullptr;
}

bool CBackgrWorkProtDlg::exchange(double dProgress)
{
    if (m_pDialog && !m_bCancelled) {
        m_bCancelled = m_pDialog->wasCanceled();
        if (!m_bCancelled) {
            m_pDialog->setValue(getAreaInd(m_nMinimum, m_nMaximum, dProgress));
            // Asked again because setValue processes events, in which the user may have pressed
            // cancel; this report then already returns false.
            m_bCancelled = m_pDialog->wasCanceled();
        }
    }
    // After stop the latch alone answers: still true unless the user cancelled before.
    return !m_bCancelled;
}

void removeHelpField(QDialog* pDialog)
{
    // Changing the flags hides a visible window, so call this before showing the dialog.
    pDialog->setWindowFlags(pDialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
}
