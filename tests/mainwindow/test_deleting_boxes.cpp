// Every warning whose OK deletes something (the take or part of it, a
// scheme, a course user, the template): Return alone answers none of them.
// No button is the default, the focus starts on Cancel, and after Return
// and then Escape nothing is gone.
#include "CourseConst.h"
#include "CourseVarrelDlg.h"
#include "DialogAnswers.h"
#include "DisplaySettManager.h"
#include "DisplayWidget.h"
#include "DocDurationDlg.h"
#include "GuiFixture.h"
#include "GuiTest.h"
#include "ModalDriver.h"
#include "RecogSettManager.h"
#include "SongRecording.h"
#include "SoundBar.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using H = CModalDriver::Handler;

// What Return did in a box.
struct CReturnOutcome
{
    QString sShot; // the picture's name with screenshots on
    bool bSeen = false;
    bool bCancelFocused = false;
    bool bAnyDefault = false;
    bool bOpenAfterReturn = false;
};

// Presses Return on the box's focused control, notes what it did, then
// leaves the box with Escape (its Cancel) if it is still open.
H pressReturn(CReturnOutcome& out)
{
    return [&out](QWidget* w) {
        auto* pBox = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(pBox) << w->metaObject()->className();
        out.bSeen = true;
        if (!out.sShot.isEmpty())
            saveScreenshot(pBox, out.sShot);
        QWidget* pFocus = pBox->focusWidget();
        out.bCancelFocused = pFocus && pFocus == pBox->button(QMessageBox::Cancel);
        for (QAbstractButton* b : pBox->buttons())
            if (auto* p = qobject_cast<QPushButton*>(b))
                out.bAnyDefault = out.bAnyDefault || p->isDefault() || p->autoDefault();
        QTest::keyClick(pFocus ? pFocus : pBox, Qt::Key_Return);
        out.bOpenAfterReturn = pBox->isVisible();
        if (pBox->isVisible())
            QTest::keyClick(pBox, Qt::Key_Escape);
    };
}

// A dialog asking for a scheme's name: types it and confirms.
H schemeName(const QString& sName)
{
    return [sName](QWidget* w) {
        if (auto* p = w->findChild<QLineEdit*>())
            p->setText(sName);
        CDialogAnswers::ok()(w);
    };
}

bool anyValidSample(CKernel& k)
{
    for (const CSongSample& s : k.getDoc()->getRec()->m_vSongSamples)
        if (s.m_bValid)
            return true;
    return false;
}

} // namespace

TEST_F(GuiTest, ReturnInAWarningWhoseOkDeletesDeletesNothing)
{
    build();
    CDisplaySettManager* pDisplay = k().getDisplaySettManag();
    CRecogSettManager* pRecog = k().getRecogSettManag();
    const auto validTake = [this] {
        CSongRecording* pRec = doc().getRec();
        ASSERT_FALSE(pRec->m_vSongSamples.empty());
        pRec->m_vSongSamples[0].m_bValid = true;
    };
    struct CCase
    {
        const char* szName;
        std::deque<H> before; // the dialogs that lead to the warning
        std::function<void()> run;
        std::function<void()> check; // nothing was deleted
    };
    int nMinutes = 0;
    const QString sUserDir = k().getDataDir() + "/courses/" + COURSE_VARREL + "/Standard";
    const CCase cases[] = {
        {"clearing the take",
         {},
         [&] {
             validTake();
             QMetaObject::invokeMethod(w(), "on_editClearRec");
         },
         [&] { EXPECT_TRUE(anyValidSample(k())); }},
        {"changing the recording tempo",
         {},
         [&] {
             importTemplate(k(), 1, 1, {0.0, 2.0});
             validTake();
             m_pGui->on_recTempoRequest(0.5);
         },
         [&] {
             EXPECT_NEAR(1.0, doc().getSpecTempo(1), 1e-9);
             EXPECT_TRUE(anyValidSample(k()));
         }},
        {"shortening the recording",
         {},
         [&] {
             nMinutes = 25;
             DocDurationDlg dlg(w(), &nMinutes);
             dlg.accept();
         },
         [&] { EXPECT_EQ(25, nMinutes); }},
        {"deleting a course user",
         {},
         [&] {
             CourseVarrelDlg dlg(w()); // makes the user "Standard"
             // A file of the user's progress; removing the last user
             // makes a new, empty "Standard".
             QFile marker(sUserDir + "/progress.marker");
             ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
             marker.close();
             QMetaObject::invokeMethod(&dlg, "_on_buUserRemove");
         },
         [&] { EXPECT_TRUE(QFile::exists(sUserDir + "/progress.marker")); }},
        {"importing over a template",
         {},
         [&] {
             importTemplate(k(), 1, 1, {0.0, 2.0});
             QMetaObject::invokeMethod(w(), "on_importSpec");
         },
         [&] { EXPECT_TRUE(doc().m_bSpecLoaded); }},
        {"overwriting a display scheme",
         {schemeName("Mine"), schemeName("Mine")},
         [&] {
             QMetaObject::invokeMethod(m_pGui->m_pDisplayWidget, "_on_profileAdd");
             QMetaObject::invokeMethod(m_pGui->m_pDisplayWidget, "_on_profileAdd");
         },
         [&] { EXPECT_GE(pDisplay->findUserProfile("Mine"), 0); }},
        {"deleting a display scheme",
         {},
         [&] { QMetaObject::invokeMethod(m_pGui->m_pDisplayWidget, "_on_profileRemove"); },
         [&] { EXPECT_GE(pDisplay->findUserProfile("Mine"), 0); }},
        {"overwriting a recognition scheme",
         {schemeName("Mine"), schemeName("Mine")},
         [&] {
             QMetaObject::invokeMethod(m_pGui->m_pSoundBar, "on_recogProfileAdd");
             QMetaObject::invokeMethod(m_pGui->m_pSoundBar, "on_recogProfileAdd");
         },
         [&] { EXPECT_GE(pRecog->findUserProfile("Mine"), 0); }},
        {"deleting a recognition scheme",
         {},
         [&] { QMetaObject::invokeMethod(m_pGui->m_pSoundBar, "on_recogProfileRemove"); },
         [&] { EXPECT_GE(pRecog->findUserProfile("Mine"), 0); }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.szName);
        CReturnOutcome out;
        out.sShot = QStringLiteral("deleting_box_%1").arg(&c - cases);
        std::deque<H> answers = c.before;
        answers.push_back(pressReturn(out));
        {
            CDialogAnswers a(answers);
            c.run();
            EXPECT_TRUE(a.allUsed());
            EXPECT_EQ(0, a.unexpected());
        }
        EXPECT_TRUE(out.bSeen);
        EXPECT_TRUE(out.bCancelFocused);
        EXPECT_FALSE(out.bAnyDefault);
        EXPECT_TRUE(out.bOpenAfterReturn);
        c.check();
    }
}

// The voice dialog warns that another voice or chord tone deletes the take:
// while the choice differs, Return (on the list or on a button) answers
// nothing, and only a click on Ok deletes. With the choice as it was,
// Return answers Ok, which deletes nothing.
TEST_F(GuiTest, TheVoiceDialogDeletesTheTakeOnlyByAClickOnOk)
{
    build();
    importTemplate(k(), 2, 1, {0.0, 2.0});
    ASSERT_EQ(2u, doc().m_vVoiceNames.size());
    struct CCase
    {
        const char* szName;
        std::vector<int> keys; // into the dialog's focused control, before Return
        bool bClickOk;         // Return, or a click on Ok
        bool bClosed;          // the dialog is gone after it
        bool bDeleted;         // the take is gone after it
    };
    const CCase cases[] = {
        {"another voice, Return", {Qt::Key_Down}, false, false, false},
        {"another voice, Return on a button", {Qt::Key_Down, Qt::Key_Tab}, false, false, false},
        {"the same voice, Return", {}, false, true, false},
        {"another voice and back, Return", {Qt::Key_Down, Qt::Key_Up}, false, true, false},
        {"another voice, a click on Ok", {Qt::Key_Down}, true, true, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.szName);
        doc().getRec()->m_vSongSamples[0].m_bValid = true;
        ASSERT_EQ(0, doc().m_nPractVoice);
        bool bSeen = false, bWarned = false, bOpenAfter = false;
        const H answer = [&](QWidget* w) {
            bSeen = true;
            auto* pDlg = qobject_cast<QDialog*>(w);
            ASSERT_TRUE(pDlg) << w->metaObject()->className();
            bWarned = pDlg->findChild<QLabel*>("lbWarning")->isVisible();
            for (int nKey : c.keys) {
                QWidget* pFocus = pDlg->focusWidget() ? pDlg->focusWidget() : pDlg;
                QTest::keyClick(pFocus, Qt::Key(nKey));
            }
            if (c.bClickOk) {
                QTest::mouseClick(pDlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            } else {
                QWidget* pFocus = pDlg->focusWidget() ? pDlg->focusWidget() : pDlg;
                QTest::keyClick(pFocus, Qt::Key_Return);
            }
            bOpenAfter = pDlg->isVisible();
            if (pDlg->isVisible())
                QTest::keyClick(pDlg, Qt::Key_Escape);
        };
        {
            CDialogAnswers a({answer});
            QMetaObject::invokeMethod(w(), "on_voiceChoice");
            EXPECT_TRUE(a.allUsed());
            EXPECT_EQ(0, a.unexpected());
        }
        EXPECT_TRUE(bSeen);
        EXPECT_TRUE(bWarned);
        EXPECT_EQ(!c.bClosed, bOpenAfter);
        EXPECT_EQ(c.bDeleted, !anyValidSample(k()));
        EXPECT_EQ(c.bDeleted ? 1 : 0, doc().m_nPractVoice);
    }
}

// A take that the octave list moves wholly out of the recognisable range
// (↓6) has no valid sample while it stays there, and is whole: every
// command that would delete it still warns, as it does at no shift.
TEST_F(GuiTest, ATakeShiftedOutOfRangeStillWarnsBeforeItIsDeleted)
{
    build();
    importTemplate(k(), 2, 1, {0.0, 2.0});
    CSongRecording* pRec = doc().getRec();
    for (size_t i = 0; i < 200 && i < pRec->m_vSongSamples.size(); ++i) {
        CSongSample& s = pRec->m_vSongSamples[i];
        s.m_fPitch = 60.0f;
        s.m_fLevel = s.m_fStrength = 0.5f;
        s.m_bAboveThr = true;
    }
    k().calcSongSampleAll(-1, -1);
    ASSERT_TRUE(anyValidSample(k()));
    k().changeRecOct(-6, false, false);
    ASSERT_EQ(-6, pRec->getOctShift());
    ASSERT_FALSE(anyValidSample(k())) << "the shift leaves nothing in the range";

    struct CCase
    {
        const char* szName;
        std::function<void()> run;
        std::function<void(QWidget*)> check; // the warning is there
    };
    const CCase cases[] = {
        {"choosing the voice", [&] { QMetaObject::invokeMethod(w(), "on_voiceChoice"); },
         [](QWidget* w) {
             auto* pLabel = w->findChild<QLabel*>("lbWarning");
             ASSERT_TRUE(pLabel) << w->metaObject()->className();
             EXPECT_TRUE(pLabel->isVisible()) << "A change deletes the current recording";
         }},
        {"changing the recording tempo", [&] { m_pGui->on_recTempoRequest(0.5); },
         [](QWidget* w) { EXPECT_TRUE(qobject_cast<QMessageBox*>(w)) << w->metaObject()->className(); }},
        {"clearing the take", [&] { QMetaObject::invokeMethod(w(), "on_editClearRec"); },
         [](QWidget* w) { EXPECT_TRUE(qobject_cast<QMessageBox*>(w)) << w->metaObject()->className(); }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.szName);
        bool bAsked = false;
        {
            CDialogAnswers a({[&](QWidget* w) {
                bAsked = true;
                c.check(w);
                QTest::keyClick(w, Qt::Key_Escape);
            }});
            c.run();
            EXPECT_EQ(0, a.unexpected());
        }
        EXPECT_TRUE(bAsked) << "no warning";
        EXPECT_TRUE(pRec == doc().getRec() && pRec->hasTake());
        EXPECT_EQ(0, doc().m_nPractVoice);
        EXPECT_NEAR(1.0, doc().getSpecTempo(1), 1e-9);
    }
    // The way back finds the take whole.
    k().changeRecOct(0, false, false);
    EXPECT_TRUE(anyValidSample(k()));
}
