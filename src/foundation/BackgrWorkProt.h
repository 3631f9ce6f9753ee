#pragma once
// Progress and cancel callback of long operations. They receive a
// CBackgrWorkProt* that may be null (nobody listens: no reports, no early
// stop), report through exchangeInfo and stop when it returns false.
// CBackgrWorkProtDlg shows the progress in a modal dialog. GUI thread.
// Also: removeHelpField and the debugOut message boxes for development.

#include <QPointer>
#include <QProgressDialog>
#include <QRect>
#include <QRectF>
#include <QString>

#include <vector>

class QDialog;
class QWidget;

class CBackgrWorkProt
{
public:
    CBackgrWorkProt() = default;
    virtual ~CBackgrWorkProt() = default;

    // Maps a sub-operation's 0 .. 1 onto [dFrom, dTo] of the whole; bounds
    // clamped to [0, 1] and swapped when reversed.
    void setProgressRange(double dFrom, double dTo);
    void getProgressRange(double& dFrom, double& dTo) const;

    // dF (clamped to [0, 1]) within the sub-range, passed to exchange;
    // false: the work is to stop.
    bool exchangeInfo(double dF);

    // dProgress: the overall progress in 0 .. 1; false when cancelled.
    virtual bool exchange(double dProgress) = 0;

private:
    double m_dFrom = 0.0;
    double m_dTo = 1.0;
};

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

// Development aids: the value in an information box titled with its type.
void debugOut(const QString& s);
void debugOut(int n);
void debugOut(double d);
void debugOut(const std::vector<int>& v);
void debugOut(const std::vector<double>& v);
void debugOut(const std::vector<float>& v);
void debugOut(const std::vector<QString>& v);
void debugOut(const QRect& r);
void debugOut(const QRectF& r);
