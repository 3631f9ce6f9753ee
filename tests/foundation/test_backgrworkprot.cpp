// Progress callback: sub-ranges, the progress dialog and cancelling.
#include "BackgrWorkProtDlg.h"

#include <QDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {
// Records what the long operation reports.
class CRecorder : public CBackgrWorkProt
{
public:
    // exchangeInfo ends up here after mapping its argument into the current range, so m_dLast
    // holds the mapped value.
    bool exchange(double dProgress) override
    {
        m_dLast = dProgress;
        return m_bGoOn;
    }
    double m_dLast = -1;
    // The answer given to the operation: false asks it to stop.
    bool m_bGoOn = true;
};
} // namespace

TEST(BackgrWorkProt, SubRangesMapTheProgress)
{
    CRecorder rec;
    double dFrom = -1, dTo = -1;
    rec.getProgressRange(dFrom, dTo);
    EXPECT_EQ(std::make_pair(dFrom, dTo), std::make_pair(0.0, 1.0));

    rec.setProgressRange(0.25, 0.75);
    // Input is clamped to 0..1 and then scaled: 0.5 gives 0.25 + 0.5 * 0.5 = 0.5, while 2 counts
    // as 1 and gives 0.75.
    const std::pair<double, double> cases[] = {{0.5, 0.5}, {2, 0.75}, {-1, 0.25}, {0, 0.25}, {1, 0.75}};
    for (const auto& c : cases) {
        EXPECT_TRUE(rec.exchangeInfo(c.first));
        EXPECT_DOUBLE_EQ(rec.m_dLast, c.second) << c.first;
    }
    // Bounds in the wrong order are swapped, and those outside 0..1 are clamped, as the next call
    // shows.
    rec.setProgressRange(0.8, 0.2);
    rec.getProgressRange(dFrom, dTo);
    EXPECT_EQ(std::make_pair(dFrom, dTo), std::make_pair(0.2, 0.8));
    rec.setProgressRange(-1, 5);
    rec.getProgressRange(dFrom, dTo);
    EXPECT_EQ(std::make_pair(dFrom, dTo), std::make_pair(0.0, 1.0));

    rec.m_bGoOn = false;
    EXPECT_FALSE(rec.exchangeInfo(0.5)); // the answer passes through unchanged
}

TEST(BackgrWorkProt, DialogShowsProgressAndHonoursCancel)
{
    QWidget parent;
    CBackgrWorkProtDlg dlg(&parent);
    QProgressDialog* pDlg = dlg.getDialog();
    ASSERT_NE(pDlg, nullptr);
    EXPECT_EQ(pDlg->windowTitle(), "Bitte warten");
    EXPECT_EQ(pDlg->labelText(), "In Arbeit...");
    EXPECT_TRUE(pDlg->isModal());
    EXPECT_EQ(pDlg->minimum(), 0);
    EXPECT_EQ(pDlg->maximum(), 10000);
    // Zero makes the dialog appear without QProgressDialog's usual delay.
    EXPECT_EQ(pDlg->minimumDuration(), 0);
    EXPECT_FALSE(pDlg->windowFlags() & Qt::WindowContextHelpButtonHint);

    EXPECT_TRUE(dlg.exchange(0.12345));
    EXPECT_EQ(pDlg->value(), 1235); // rounded half away from zero
    EXPECT_TRUE(dlg.exchangeInfo(0.5));
    EXPECT_EQ(pDlg->value(), 5000);

    // The user presses the dialog's cancel button.
    QPushButton* pCancel = pDlg->findChild<QPushButton*>();
    ASSERT_NE(pCancel, nullptr);
    pCancel->click();
    // A cancel is lasting: each later report is refused, even the one for completion.
    for (double d : {0.6, 0.7, 1.0})
        EXPECT_FALSE(dlg.exchangeInfo(d)) << d;

    dlg.stop();
    EXPECT_EQ(dlg.getDialog(), nullptr);
    dlg.stop(); // a second stop and the destructor do nothing more
}

TEST(BackgrWorkProt, ParentMayGoFirst)
{
    auto pParent = std::make_unique<QWidget>();
    CBackgrWorkProtDlg dlg(pParent.get());
    EXPECT_TRUE(dlg.exchangeInfo(0.1));
    // Qt deletes children with their parent, so the object must notice this and not keep a
    // dangling pointer.
    pParent.reset(); // deletes the dialog with it
    EXPECT_EQ(dlg.getDialog(), nullptr);
    // Without a dialog nobody can cancel, so the operation is told to go on.
    EXPECT_TRUE(dlg.exchangeInfo(0.2));
}

TEST(BackgrWorkProt, RemoveHelpField)
{
    QDialog d;
    // The flag is set first, so that its absence afterwards is the work of removeHelpField.
    d.setWindowFlags(d.windowFlags() | Qt::WindowContextHelpButtonHint);
    removeHelpField(&d);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowContextHelpButtonHint);
}
