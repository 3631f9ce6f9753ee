// Sound-state requests: the recording tempo settled before a recording, the
// play cursor kept in view, and the recording-tempo request.

#include "GuiFixture.h"

#include "ModalDriver.h"
#include "ScrollZoomWidget.h"
#include "SongRecording.h"
#include "SongSample.h"

#include <QDialog>
#include <QPushButton>

namespace {

// Changes a copy of the document's sound settings and hands it to the kernel. The tempo goes into
// the slot of the current practice mode, so call this only after fileNew or importTemplate has
// settled the mode.
void setTempo(CKernel& k, double dTempo)
{
    CSoundSettings s = k.getDoc()->m_soundSett;
    s.m_dTempo[k.getDoc()->m_nPractMode] = dTempo;
    k.changeDocSoundSett(s);
}

// One valid sample is enough for the document to count as having a recording. A failed ASSERT here
// leaves only this helper; the calling test goes on.
void makeValidRec(CKernel& k)
{
    CSongRecording* pRec = k.getDoc()->getRec();
    ASSERT_TRUE(pRec);
    ASSERT_FALSE(pRec->m_vSongSamples.empty());
    pRec->m_vSongSamples[0].m_bValid = true;
}

// The handler keeps the bare pointer, so the name must outlive it, as a string literal does. If no
// button has that name, nothing is clicked and the dialog stays unanswered.
CModalDriver::Handler clickNamed(const char* szName)
{
    return [szName](QWidget* w) {
        if (QPushButton* b = w->findChild<QPushButton*>(szName))
            b->click();
    };
}

} // namespace

TEST_F(GuiTest, RecordingTempoDialogTable)
{
    build();
    struct CRow
    {
        const char* szWhat;
        bool bSpec, bValidRec;
        double dTempo;
        int nAnswer;          // 0 none expected, 1 cancel, 2 ok/reset, 3 make recording tempo
        const char* szDialog; // expected dialog class (empty: none)
        bool bRecords;
        double dSpecTempoAfter; // template's recording tempo afterwards
    };
    // The first two rows bracket the tolerance around tempo 1: a deviation of 0.0000005 is
    // ignored, one of 0.00001 already asks.
    const CRow rows[] = {
        {"free, tempo 1.0000005 counts as 1", false, false, 1.0000005, 0, "", true, 1.0},
        {"free, 1.00001 asks, cancel", false, false, 1.00001, 1, "QDialog", false, 1.0},
        {"free, 0.8 asks, ok", false, false, 0.8, 2, "QDialog", true, 1.0},
        {"template without recording: silently", true, false, 0.8, 0, "", true, 0.8},
        {"template with recording, cancel", true, true, 0.8, 1, "RecTempoSpecDlg", false, 1.0},
        {"template with recording, back to recording tempo", true, true, 0.8, 2, "RecTempoSpecDlg", true, 1.0},
        {"template with recording, make it the recording tempo", true, true, 0.8, 3, "RecTempoSpecDlg", true, 0.8},
    };
    for (const CRow& r : rows) {
        SCOPED_TRACE(r.szWhat);
        // A row that ended in recording would otherwise carry that state into the next one.
        k().setSoundState(CKernel::SOUND_OFF);
        k().fileNew();
        if (r.bSpec)
            importTemplate(k(), 1, 1, {0.0, 2.0});
        if (r.bValidRec)
            makeValidRec(k());
        setTempo(k(), r.dTempo);
        CModalDriver::Handler h;
        switch (r.nAnswer) {
        case 1:
            h = CModalDriver::dismiss();
            break;
        case 2:
            // Answer 2 means a different button in each dialog: the plain one is accepted, the
            // template's has its own reset button.
            h = r.bSpec ? clickNamed("buTempoResetRec") : CModalDriver::accept();
            break;
        case 3:
            h = clickNamed("buRecTempoSet");
            break;
        default:
            h = [](QWidget*) {};
            break;
        }
        // The driver has to be in place before the request, as the dialog is answered while that
        // call is still running.
        CModalDriver drv(h, r.nAnswer ? 5000 : 300);
        m_pGui->on_soundStateRequest(CKernel::SOUND_RECORD);
        EXPECT_EQ(r.nAnswer != 0, drv.handled());
        if (r.nAnswer) {
            EXPECT_EQ(QString::fromLatin1(r.szDialog), drv.className());
        }
        EXPECT_EQ(r.bRecords, k().getSoundState() == CKernel::SOUND_RECORD);
        EXPECT_NEAR(r.dSpecTempoAfter, doc().getSpecTempo(1), 1e-9);
        if (r.nAnswer == 3) {
            EXPECT_FALSE(doc().hasTake(1)); // the template's recordings are discarded
        }
    }
}

TEST_F(GuiTest, PlayStartsInTheVisibleWindow)
{
    build();
    importTemplate(k(), 1, 1, {0.0, 2.0, 4.0, 6.0});
    // The cursor at 0.5 lies left of the window from 2 to 4, so starting to play has to move it to
    // the left edge.
    m_pGui->m_pXScrZ->setScrollZoomArea(2.0, 4.0, false);
    k().setPlayCursor(0.5);
    m_pGui->on_soundStateRequest(CKernel::SOUND_PLAY);
    EXPECT_NEAR(m_pGui->m_pXScrZ->x1(), k().getPlayCursor(), 1e-9);
    // Playing has moved the cursor, so it is put outside the window again; otherwise the stop
    // would have nothing to leave alone.
    k().setPlayCursor(0.5);
    m_pGui->on_soundStateRequest(CKernel::SOUND_OFF); // a stop never moves the cursor
    EXPECT_NEAR(0.5, k().getPlayCursor(), 1e-9);
}

TEST_F(GuiTest, RecordingTempoRequest)
{
    build();
    // Free practice: nothing happens, even with a recording.
    makeValidRec(k());
    m_pGui->on_recTempoRequest(0.5);
    EXPECT_NEAR(1.0, doc().getSpecTempo(1), 1e-9);
    // A template with a recording asks first; Cancel keeps everything.
    importTemplate(k(), 1, 1, {0.0, 2.0});
    makeValidRec(k());
    {
        CModalDriver drv(CModalDriver::clickButton(QMessageBox::Cancel));
        m_pGui->on_recTempoRequest(0.5);
        EXPECT_TRUE(drv.handled());
        EXPECT_NEAR(1.0, doc().getSpecTempo(1), 1e-9);
    }
    // At half the tempo a passage lasts twice as long: 2 / 0.5 = 4 and 4 / 0.5 = 8 are the bounds
    // expected below.
    m_pGui->m_pXScrZ->setScrollZoomArea(2.0, 4.0, false);
    {
        CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
        m_pGui->on_recTempoRequest(0.5);
        EXPECT_NEAR(0.5, doc().getSpecTempo(1), 1e-9);
    }
    // The same passage stays in view: the window's bounds divided by 0.5.
    EXPECT_NEAR(4.0, m_pGui->m_pXScrZ->x1(), 1e-6);
    EXPECT_NEAR(8.0, m_pGui->m_pXScrZ->x2(), 1e-6);
}
