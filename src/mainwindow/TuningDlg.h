#pragma once
// The document's concert pitch (a' in Hz, 220..880), shown in hertz and as
// cents from 440 Hz, kept in step. Writes the caller's double on every edit;
// the caller reads it after Ok.

#include <QDialog>

namespace Ui {
class TuningDlg;
}

class TuningDlg : public QDialog
{
    Q_OBJECT

public:
    TuningDlg(QWidget* pParent, double* pdFrq);
    ~TuningDlg() override;

    // Cents from 440 Hz, rounded; and the exact frequency of a cent value.
    static int frqToCent(double dFrq);
    static double centToFrq(int nCent);

protected slots:
    void _on_dsbFrq(double dFrq);
    void _on_sbCent(int nCent);
    void _on_help();

private:
    Ui::TuningDlg* m_pUi;
    double* m_pdFrq;
    double m_dFrqOfCents = 440.0; // the frequency last set in hertz, or at opening
};
