#pragma once
// Progress and cancel callback of long operations. They receive a
// CBackgrWorkProt* that may be null (nobody listens: no reports, no early
// stop), report through exchangeInfo and stop when it returns false.
// CBackgrWorkProtDlg (BackgrWorkProtDlg.h) shows the progress in a modal
// dialog. Also: the debugOut message boxes for development (UserBox.h).

#include <QRect>
#include <QRectF>
#include <QString>

#include <vector>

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

// Development aids: the value in an information box titled with its type
// (GUI thread).
void debugOut(const QString& s);
void debugOut(int n);
void debugOut(double d);
void debugOut(const std::vector<int>& v);
void debugOut(const std::vector<double>& v);
void debugOut(const std::vector<float>& v);
void debugOut(const std::vector<QString>& v);
void debugOut(const QRect& r);
void debugOut(const QRectF& r);
