#pragma once
// CBackgrWorkProtDlg: the progress of a long operation (CBackgrWorkProt) in
// a modal dialog with a cancel button; removeHelpField. GUI thread.

#include "BackgrWorkProt.h"

#include <QPointer>
#include <QProgressDialog>

class QDialog;
class QWidget;

class CBackgrWorkProtDlg : public CBackgrWorkProt
{
public:
    // Creates the modal dialog "Bitte warten" / "In Arbeit..." over pParent,
    // range 0 .. 10000, shown with the first report.
    explicit CBackgrWorkProtDlg(QWidget* pParent);
    ~CBackgrWorkProtDlg() override;
    CBackgrWorkProtDlg(const CBackgrWorkProtDlg&) = delete;
    CBackgrWorkProtDlg& operator=(const CBackgrWorkProtDlg&) = delete;

    // Closes the dialog once the work is done (before a result message).
    void stop();
    QProgressDialog* getDialog() const { return m_pDialog; }

    // Sets the dialog's value to the rounded dProgress * 10000 (which lets
    // the dialog process pending events); false once cancelled, for good.
    bool exchange(double dProgress) override;

private:
    int m_nMinimum = 0;
    int m_nMaximum = 10000;
    // Owned; null after stop, and also when the parent deleted it first.
    QPointer<QProgressDialog> m_pDialog;
    // Latched: the dialog forgets a cancel when its value reaches the maximum.
    bool m_bCancelled = false;
};

// Takes the context-help button out of the dialog's title bar.
void removeHelpField(QDialog* pDialog);
