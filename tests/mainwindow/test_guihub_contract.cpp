// The contract of the coordinator interface (CGuiHub): the same cases run
// against the test stand-in (FakeGuiHub.h) that the view and panel tests
// use and against the real coordinator with its main window, so that the
// stand-in can never accept what the coordinator refuses. Every method of
// the interface runs here; where an effect shows only inside the
// implementer (the staff head's lock, forgetting a widget), each side
// names its own probe and the case stays the same.

#include "GuiFixture.h"

#include "DisplaySettings.h"
#include "FakeGuiHub.h"
#include "GuiHub.h"
#include "NoteSettings.h"
#include "NoteWidget.h"
#include "PitchWidget.h"
#include "ScrollZoomWidget.h"
#include "SongDocGuiValues.h"
#include "SongRecording.h"
#include "SongSample.h"

#include <QStatusBar>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

class GuiHubContract : public GuiTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (GetParam()) {
            build();
            m_pHub = m_pGui.get();
        } else {
            // Set up as the view tests set it up.
            m_pFake.reset(new CFakeGuiHub);
            m_pFake->m_yBar.setMaxZoomF(100, false);
            m_pFake->m_yBar.setTotalX(108.5, 20.5, false);
            m_pHub = m_pFake.get();
        }
    }
    void TearDown() override
    {
        m_pHub = nullptr;
        m_pFake.reset();
        GuiTest::TearDown();
    }
    CGuiHub* hub() const { return m_pHub; }
    bool real() const { return GetParam(); }

    // ---- Probes into each implementer ----
    bool noteWidthLocked() const
    {
        return real() ? m_pGui->m_pNoteWidget->isWidthLocked() : m_pFake->m_bNoteWidthLocked;
    }
    // A panel the hub serves: the coordinator's own pitch meter, or one
    // built on the stand-in.
    QWidget* servedPanel()
    {
        if (real())
            return m_pGui->m_pPitchWidget;
        return new PitchWidget(m_pFake.get());
    }
    bool forgot(const QWidget* p) const
    {
        if (real())
            return m_pGui->m_pPitchWidget == nullptr && m_pGui->m_pDockPitch == nullptr;
        const auto& v = m_pFake->m_vDestroyed;
        return std::find(v.begin(), v.end(), p) != v.end();
    }

    // A cursor of the current practice mode placed: the play cursor is the
    // document's; the mouse cursor the kernel's, or the stand-in's own.
    void placeCursor(bool bPlay, double t)
    {
        CSongDoc* pDoc = hub()->getDoc();
        if (bPlay)
            pDoc->m_dPlayCursor[pDoc->m_nPractMode] = t;
        else if (real())
            k().setMouseCursor(t);
        else
            m_pFake->dMouseCursor = t;
    }
    // The stand-in hands out the sample the test gives it (the document's
    // recording at time t); the coordinator interpolates the recording.
    void offerSample(const CSongSample& s)
    {
        if (!real())
            m_pFake->sample = s;
    }
    // The sample was asked for at time t (the stand-in keeps the times).
    bool askedAt(double t) const
    {
        return real() || (!m_pFake->vSampleTimes.empty() && m_pFake->vSampleTimes.back() == t);
    }

    std::unique_ptr<CFakeGuiHub> m_pFake;
    CGuiHub* m_pHub = nullptr;
};

struct CPitch
{
    int nPitch, nRating;
};
CPitch currPitch(const CGuiHub* p)
{
    CPitch c{0, 0};
    CMusicNote note;
    p->getCurrDiscretePitch(c.nPitch, c.nRating, note);
    return c;
}

} // namespace

// A held key's pitch (21..108) overrides the current pitch unrated; any
// other value ends the override and brings back what was there.
TEST_P(GuiHubContract, PitchOverrideOnlyForPianoKeys)
{
    const CPitch before = currPitch(hub());
    struct
    {
        int nOverride;
        bool bShown;
    } cases[] = {{60, true}, {21, true}, {108, true}, {109, false}, {20, false}, {INT_MIN, false}, {0, false}};
    for (const auto& c : cases) {
        hub()->overwriteCurrDiscretePitch(72); // a running override first
        hub()->overwriteCurrDiscretePitch(c.nOverride);
        const CPitch now = currPitch(hub());
        if (c.bShown) {
            EXPECT_EQ(now.nPitch, c.nOverride);
            EXPECT_EQ(now.nRating, -1);
        } else {
            EXPECT_EQ(now.nPitch, before.nPitch) << c.nOverride;
            EXPECT_EQ(now.nRating, before.nRating) << c.nOverride;
        }
    }
}

TEST_P(GuiHubContract, ListeningCursorSuppression)
{
    EXPECT_FALSE(hub()->isMouseCursorSupr());
    hub()->setMouseCursorSupr(true);
    EXPECT_TRUE(hub()->isMouseCursorSupr());
    hub()->setMouseCursorSupr(true);
    EXPECT_TRUE(hub()->isMouseCursorSupr());
    hub()->setMouseCursorSupr(false);
    EXPECT_FALSE(hub()->isMouseCursorSupr());
}

TEST_P(GuiHubContract, StatusTextLandsInTheStatusBar)
{
    QStatusBar* pBar = hub()->statusBar();
    ASSERT_NE(pBar, nullptr);
    hub()->showStatusText(QStringLiteral("Taste C4"));
    EXPECT_EQ(pBar->currentMessage(), QStringLiteral("Taste C4"));
    hub()->showStatusText(QString());
    EXPECT_TRUE(pBar->currentMessage().isEmpty());
}

// The bars exist, the pitch bar stands upright over a reversed range, the
// pitch axis is the pitch bar's, and the document's view values are the
// bars' scroll and zoom (only for practice modes 0 and 1).
TEST_P(GuiHubContract, BarsAxisAndViewValues)
{
    ScrollZoomWidget* x = hub()->xScrZ();
    ScrollZoomWidget* y = hub()->yScrZ();
    ASSERT_TRUE(x && y);
    EXPECT_EQ(y->orientation(), Qt::Vertical);
    EXPECT_GT(y->x0(), y->x3());
    EXPECT_GT(hub()->getCentralWidgetWidth(), 0);

    y->setPixelB(100, false);
    y->setScrollZoom(90.0, 3.5);
    EXPECT_DOUBLE_EQ(hub()->getPitchAxisX1(), y->x1());
    EXPECT_DOUBLE_EQ(hub()->getPitchAxisZoomF(), y->zoomF());

    for (int nMode : {0, 1}) {
        CSongDocGuiValues v;
        hub()->getDocGuiValues(v, nMode);
        EXPECT_DOUBLE_EQ(v.m_dXScroll[nMode], x->x1());
        EXPECT_DOUBLE_EQ(v.m_dXZoom[nMode], x->zoomF());
        EXPECT_DOUBLE_EQ(v.m_dYPos[nMode], y->x12());
        EXPECT_DOUBLE_EQ(v.m_dYZoom[nMode], y->zoomF());
    }
    CSongDocGuiValues v;
    v.m_dXScroll[0] = v.m_dXScroll[1] = -777.0;
    hub()->getDocGuiValues(v, 2);
    hub()->getDocGuiValues(v, -1);
    EXPECT_EQ(v.m_dXScroll[0], -777.0);
    EXPECT_EQ(v.m_dXScroll[1], -777.0);
}

// Commits reach the document the hub hands out; a staff position's pitch
// is the kernel's for the same notation settings.
TEST_P(GuiHubContract, DocumentCommitsAndStaffPitch)
{
    ASSERT_NE(hub()->getDoc(), nullptr);
    ASSERT_NE(hub()->getDisplaySettManag(), nullptr);
    (void)hub()->getCourseBehav();

    CNoteSettings ns = hub()->getDoc()->m_noteSett;
    for (int nTransp : {0, -3, 7}) {
        ns.m_nTransp = nTransp;
        hub()->changeDocNoteSett(ns);
        EXPECT_EQ(hub()->getDoc()->m_noteSett.m_nTransp, nTransp);
        k().changeDocNoteSett(ns);
        for (int nPos = -6; nPos <= 14; ++nPos)
            EXPECT_DOUBLE_EQ(hub()->linePosToPitch(nPos), k().linePosToPitch(nPos)) << nTransp << " " << nPos;
    }

    const int m = hub()->getDoc()->m_nPractMode;
    CDisplaySettings ds = hub()->getDoc()->m_displaySett[m];
    ds.songCurve = !ds.songCurve;
    hub()->changeDocDisplaySett(ds);
    EXPECT_EQ(hub()->getDoc()->m_displaySett[m].songCurve, ds.songCurve);
}

// The recording's sample at a cursor is the curve interpolated between the
// two samples around it (sample i stands for (i + 0.5) / 100 s). A sung
// glide rising a cent per sample, the play cursor and the mouse cursor at
// two places of it: each cursor is the one asked for, and each sample is the
// glide's pitch there, valid, its discrete pitch the nearer sample's.
TEST_P(GuiHubContract, RecordingSampleAtTheCursors)
{
    CSongDoc* pDoc = hub()->getDoc();
    pDoc->m_nPractMode = CSongDoc::MODE_FREE;
    const int m = pDoc->m_nPractMode;
    pDoc->setDocDuration(m, 2.0);
    std::vector<CSongSample>& v = pDoc->getRec()->m_vSongSamples;
    v.assign(size_t(pDoc->m_nNumSongSamples[m]), CSongSample());
    for (size_t i = 0; i < v.size(); ++i) {
        CSongSample& s = v[i];
        s.m_fPitch = s.m_fCorrPitch = s.m_fSmPitch = float(60.0 + 0.01 * double(i));
        s.m_bAboveThr = s.m_bValid = true;
        s.m_nDiscrPitch = s.m_nCurrDiscrPitch = short(std::lround(s.m_fPitch));
    }

    const struct
    {
        bool bPlay;        // the play cursor, else the mouse cursor
        double dTime;      // s
        double dPitch;     // the glide there
        double dSmPitch;   // interpolated where both samples hold one semitone, else the nearer one's
        short nDiscrPitch; // the nearer sample's
    } cases[] = {
        {true, 0.4175, 60.4125, 60.4125, 60},  // a quarter from sample 41 (60) to 42 (60)
        {false, 0.5025, 60.4975, 60.50, 61},   // three quarters from sample 49 (60) to 50 (61)
        {true, 0.4975, 60.4925, 60.49, 60},    // a quarter from sample 49 to 50
        {false, 1.2440, 61.2390, 61.2390, 61}, // nine tenths from sample 123 (61) to 124 (61)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dTime);
        const double dOther = c.dTime / 2.0; // the other cursor stands elsewhere
        placeCursor(c.bPlay, c.dTime);
        placeCursor(!c.bPlay, dOther);
        const double t = c.bPlay ? hub()->getPlayCursor() : hub()->getMouseCursor();
        EXPECT_DOUBLE_EQ(t, c.dTime);
        EXPECT_DOUBLE_EQ(c.bPlay ? hub()->getMouseCursor() : hub()->getPlayCursor(), dOther);

        CSongSample expected = v[size_t(std::floor(c.dTime * 100.0 - 0.5))];
        expected.m_fPitch = expected.m_fCorrPitch = float(c.dPitch);
        expected.m_fSmPitch = float(c.dSmPitch);
        expected.m_nDiscrPitch = expected.m_nCurrDiscrPitch = c.nDiscrPitch;
        expected.m_bInterpolated = true;
        offerSample(expected);
        CSongSample sample; // what the caller had is replaced
        sample.m_bValid = false;
        sample.m_fPitch = sample.m_fSmPitch = 90.0f;
        sample.m_nCurrDiscrPitch = 90;
        hub()->getInterpolSongSample(t, sample);
        EXPECT_TRUE(sample.m_bValid);
        EXPECT_TRUE(sample.m_bAboveThr);
        EXPECT_NEAR(sample.m_fPitch, c.dPitch, 1e-4);
        EXPECT_NEAR(sample.m_fCorrPitch, c.dPitch, 1e-4);
        EXPECT_NEAR(sample.m_fSmPitch, c.dSmPitch, 1e-4);
        EXPECT_TRUE(sample.m_bInterpolated);
        EXPECT_EQ(sample.m_nDiscrPitch, c.nDiscrPitch);
        EXPECT_EQ(sample.m_nCurrDiscrPitch, c.nDiscrPitch);
        EXPECT_TRUE(askedAt(t));
    }
}

// The staff head's width lock is a switch, not a count: the last call
// holds.
TEST_P(GuiHubContract, NoteWidthLockIsASwitch)
{
    EXPECT_FALSE(noteWidthLocked());
    hub()->lockNoteWidth(true);
    EXPECT_TRUE(noteWidthLocked());
    hub()->lockNoteWidth(true);
    hub()->lockNoteWidth(false);
    EXPECT_FALSE(noteWidthLocked());
    hub()->lockNoteWidth(false);
    hub()->lockNoteWidth(true);
    EXPECT_TRUE(noteWidthLocked());
    hub()->lockNoteWidth(false);
}

// A fresh document: both cursors at its start, no course behaviour, and
// no usable pitch in its recording at any time. The play cursor is the
// document's, of the current practice mode.
TEST_P(GuiHubContract, CursorsSampleAndCourseOfAFreshDocument)
{
    EXPECT_EQ(hub()->getPlayCursor(), 0.0);
    EXPECT_EQ(hub()->getMouseCursor(), 0.0);
    CSongDoc* pDoc = hub()->getDoc();
    for (int nMode : {0, 1}) {
        pDoc->m_nPractMode = nMode;
        pDoc->m_dPlayCursor[nMode] = 1.25 + nMode;
        pDoc->m_dPlayCursor[1 - nMode] = 7.0;
        EXPECT_EQ(hub()->getPlayCursor(), 1.25 + nMode) << nMode;
    }

    for (double t : {0.0, 0.5, 3.0}) {
        CSongSample sample;
        sample.m_fSmPitch = 77.0f;
        sample.m_bValid = true; // what the caller had is replaced
        hub()->getInterpolSongSample(t, sample);
        EXPECT_FALSE(sample.m_bValid) << t;
    }

    const CCourseSpecialBehav behav = hub()->getCourseBehav();
    EXPECT_EQ(behav.m_nDisplayProfile, -1);
    EXPECT_EQ(behav.m_nScoreSign, -1);
    EXPECT_EQ(behav.m_nClav, -1);
    EXPECT_FALSE(behav.m_bLockRealtime);
    EXPECT_FALSE(behav.m_bLockDisplayProfile);
    EXPECT_FALSE(behav.m_bNoMagnifier);
}

// A sound-state request reaches the kernel.
TEST_P(GuiHubContract, SoundRequestsReachTheKernel)
{
    hub()->on_soundStateRequest(CKernel::SOUND_MOUSE);
    EXPECT_EQ(k().getSoundState(), CKernel::SOUND_MOUSE);
    hub()->on_soundStateRequest(CKernel::SOUND_OFF);
    EXPECT_EQ(k().getSoundState(), CKernel::SOUND_OFF);
}

// A panel that is destroyed tells the hub, which forgets it and goes on
// serving: the bars, the status bar and the current pitch. A widget that is
// none of the hub's changes nothing.
TEST_P(GuiHubContract, DestroyedPanelsAreForgotten)
{
    QWidget stranger;
    hub()->widgetDestroyed(&stranger);
    QWidget* pPanel = servedPanel();
    ASSERT_NE(pPanel, nullptr);
    EXPECT_FALSE(forgot(pPanel));
    delete pPanel;
    EXPECT_TRUE(forgot(pPanel));

    EXPECT_NE(hub()->xScrZ(), nullptr);
    EXPECT_NE(hub()->yScrZ(), nullptr);
    EXPECT_NE(hub()->statusBar(), nullptr);
    hub()->overwriteCurrDiscretePitch(64);
    EXPECT_EQ(currPitch(hub()).nPitch, 64);
    hub()->overwriteCurrDiscretePitch(INT_MIN);
    if (real()) { // the relay of the kernel's notifications skips the forgotten panel
        m_pGui->on_docUpdate();
        m_pGui->on_soundStateUpdate(CKernel::SOUND_OFF);
    }
}

INSTANTIATE_TEST_SUITE_P(Implementers, GuiHubContract, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "RealCoordinator" : "TestFake");
                         });
