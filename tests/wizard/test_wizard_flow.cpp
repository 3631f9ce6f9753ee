// The wizard as a whole: the pages of the first start and of the menu, the
// navigation rules, a running action locking the dialog, the calibration
// pages' completion, cancelling, and the end of the watch on the devices.
#include "WizardFixture.h"

#include "GuiTest.h"
#include "ModalDriver.h"
#include "SoundWizardBallWidget.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace {

// Drives the whole sound dialog through its buttons, key events and pages, and checks both what
// the dialog shows and what state the engine is in. A test opens the dialog on the fixture's
// engine, jumps to a page with goTo(), clicks, and then reads the navigation buttons, the engine's
// current action (-1 when idle) and the dialog's result. Settings such as m_bCalibrate, the
// calibration flags and the sink's open result are set before the step that reads them. Where a
// message box is expected, or must not come, a CModalDriver is created before the click or key
// that could open it, because the box runs its own event loop inside that call.
void pressEsc(QWidget* pWidget)
{
    // The event can live on the stack because sendEvent() delivers it before returning and takes
    // no ownership; postEvent() would need one on the heap.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(pWidget, &press);
}

} // namespace

TEST_F(WizardTest, PagesOfTheFirstStartAndOfTheMenu)
{
    struct Case
    {
        bool bFirstStart;
        int nPages;
        const char* szStartTitle;
    };
    // The two extra pages of the first start are pageWelcomeStart and pageWelcomeEnd, which are
    // null in the menu's form: 13 - 2 = 11.
    const Case cases[] = {{true, 13, "Willkommen"}, {false, 11, "1) Allgemeines"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bFirstStart ? "first start" : "menu");
        SoundWizardDlg* pDlg = open(c.bFirstStart);
        EXPECT_EQ(int(pDlg->pageIds().size()), c.nPages);
        EXPECT_EQ(pDlg->currentPage()->title(), c.szStartTitle);
        EXPECT_EQ(pDlg->windowTitle(), "Sound-Einrichtung");
        EXPECT_FALSE(nav(QWizard::BackButton)->isEnabled());
        EXPECT_TRUE(nav(QWizard::NextButton)->isVisible());
        EXPECT_TRUE(nav(QWizard::NextButton)->isEnabled());
        EXPECT_FALSE(nav(QWizard::FinishButton)->isVisible());
        EXPECT_TRUE(nav(QWizard::CancelButton)->isEnabled());
        EXPECT_FALSE(pDlg->button(QWizard::HelpButton)->isVisible());
        EXPECT_EQ(f()->pageWelcomeStart != nullptr, c.bFirstStart);
        EXPECT_EQ(f()->pageWelcomeEnd != nullptr, c.bFirstStart);
        // Back is disabled on the start page because there is nowhere to return to; one step
        // forward must enable it.
        pDlg->next();
        EXPECT_TRUE(nav(QWizard::BackButton)->isEnabled());
        // The dialog goes before the next round opens another one on the same engine.
        m_pDlg.reset();
    }
}

// At the first start "Fertig" finishes: the calibration pages never show.
TEST_F(WizardTest, FirstStartFinishesOnDone)
{
    SoundWizardDlg* pDlg = open(true);
    goTo(f()->pageWelcomeEnd);
    EXPECT_FALSE(nav(QWizard::NextButton)->isVisible());
    EXPECT_TRUE(nav(QWizard::FinishButton)->isVisible());
    EXPECT_TRUE(nav(QWizard::FinishButton)->isEnabled());
    // Enter finishes too: Finish is the default button there.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the dialog itself, not to a button, so the finishing must come from the
    // dialog's default button.
    QCoreApplication::sendEvent(pDlg, &enter);
    EXPECT_EQ(pDlg->result(), QDialog::Accepted);
    EXPECT_FALSE(pDlg->isVisible());
}

// Return, pressed where the keyboard focus is, does on every page what the
// default button shows: Next, and Finish on the last page. No question to
// cancel comes on the way.
TEST_F(WizardTest, ReturnOnEveryPageGoesOnAndFinishes)
{
    struct Case
    {
        const char* szWhat;
        bool bFirstStart;
        bool bCalibrate;
        // Counts the Return presses until the dialog closes, which is the number of pages walked,
        // not the number the wizard holds.
        int nPages;
    };
    // The two menu cases differ by the four latency pages (MIDI output, wave output and the two
    // input pages): 7 + 4 = 11. The first start walks 8 of its 13 pages.
    const Case cases[] = {{"first start", true, false, 8},
                          {"menu, without calibration", false, false, 7},
                          {"menu, calibrated", false, true, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        m_bCalibrate = c.bCalibrate;
        // An uncalibrated latency page keeps Next disabled, so without the flags Return would stay
        // on the first of them.
        if (c.bCalibrate)
            m_pWiz->setCalibrAllTrue();
        SoundWizardDlg* pDlg = open(c.bFirstStart);
        pDlg->activateWindow();
        // QApplication::focusWidget() gives null while no window of the program is active, so the
        // loop may start only after this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pDlg));
        // Should Return hit Cancel by mistake, the driver answers No and the loop ends through
        // handled(), instead of the test hanging in an open question.
        CModalDriver drv(CModalDriver::clickButton(QMessageBox::No));
        int nPages = 0;
        // 13 is the largest page count of either form, so a page that Return cannot leave ends the
        // loop as a failure instead of running forever.
        while (pDlg->isVisible() && nPages < 13 && !drv.handled()) {
            const QWizardPage* pPage = pDlg->currentPage();
            const QString sPage = pPage->objectName();
            QWidget* pFocus = QApplication::focusWidget();
            ASSERT_TRUE(pFocus) << qPrintable(sPage);
            QTest::keyClick(pFocus, Qt::Key_Return);
            ++nPages;
            EXPECT_FALSE(drv.handled()) << qPrintable(sPage) << ": Return on " << pFocus->metaObject()->className()
                                        << " '" << qPrintable(pFocus->objectName()) << "' asks to cancel";
            // On the last page the current page need not change; there the hidden dialog counts as
            // going on.
            EXPECT_TRUE(!pDlg->isVisible() || pDlg->currentPage() != pPage)
                << qPrintable(sPage) << ": Return on " << pFocus->metaObject()->className() << " '"
                << qPrintable(pFocus->objectName()) << "' stays";
        }
        EXPECT_EQ(nPages, c.nPages);
        EXPECT_FALSE(pDlg->isVisible());
        EXPECT_EQ(pDlg->result(), QDialog::Accepted);
        m_pDlg.reset();
    }
}

// Finished or cancelled, the dialog no longer watches the devices, which
// it does through the engine: its caller may let the engine go while the
// dialog still lives and events still run (a box of the caller's).
TEST_F(WizardTest, AFinishedDialogNoLongerReadsTheEngine)
{
    struct Case
    {
        const char* szHow;
        std::function<void()> finish;
        int nResult;
    };
    const Case cases[] = {{"finished",
                           [this] {
                               goTo(f()->pageWelcomeEnd);
                               nav(QWizard::FinishButton)->click();
                           },
                           QDialog::Accepted},
                          {"cancelled",
                           [this] {
                               // The driver must stand before the click, since the question is
                               // answered while click() is still running.
                               CModalDriver drv(CModalDriver::clickButton(QMessageBox::Yes));
                               nav(QWizard::CancelButton)->click();
                               EXPECT_TRUE(drv.handled());
                           },
                           QDialog::Rejected}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szHow);
        // The previous round destroyed the engine, and open() needs one.
        if (!m_pWiz)
            m_pWiz.reset(new CSoundWizard(&m_seams));
        SoundWizardDlg* pDlg = open(true);
        QTimer* pWatch = pDlg->findChild<QTimer*>(QStringLiteral("devTimer"));
        // Without a running watch at this point, the check that it has stopped would prove
        // nothing.
        ASSERT_TRUE(pWatch && pWatch->isActive());
        c.finish();
        EXPECT_EQ(c.nResult, pDlg->result());
        EXPECT_FALSE(pDlg->isVisible());
        EXPECT_FALSE(pWatch->isActive());
        // The engine goes while the dialog lives on, so a timer still running would reach a
        // destroyed object during the wait below.
        m_pWiz.reset();
        m_vWaveOut.push_back(QStringLiteral("Headphones")); // a change for the watch to find
        // qWait() keeps events running, and one second more than the interval gives a timer left
        // active the time to fire at least once.
        QTest::qWait(pWatch->interval() + 1000);
        m_pDlg.reset();
    }
}

TEST_F(WizardTest, CalibrationChoiceSwitchesBetweenFinishAndNext)
{
    open(false);
    goTo(f()->pageCalibr);
    EXPECT_TRUE(f()->rbCalibrNo->isChecked());
    EXPECT_TRUE(nav(QWizard::FinishButton)->isVisible());
    EXPECT_FALSE(nav(QWizard::NextButton)->isVisible());
    f()->rbCalibrYes->click();
    // The choice reaches the caller's variable with the click, not only at Finish, and decides at
    // once whether this page is the last.
    EXPECT_TRUE(m_bCalibrate);
    EXPECT_TRUE(nav(QWizard::NextButton)->isVisible());
    EXPECT_TRUE(nav(QWizard::NextButton)->isEnabled());
    EXPECT_FALSE(nav(QWizard::FinishButton)->isVisible());
    f()->rbCalibrNo->click();
    EXPECT_FALSE(m_bCalibrate);
    EXPECT_TRUE(nav(QWizard::FinishButton)->isEnabled());
}

TEST_F(WizardTest, RunningActionLocksNavigationAndEscape)
{
    SoundWizardDlg* pDlg = open(false);
    goTo(f()->pageMidiOut);
    f()->buMidiOutTest->click();
    // Stops here if the test did not start: with no action running, Esc would rightly ask to
    // cancel and the checks below would mean nothing.
    ASSERT_EQ(m_pWiz->getCurrAction(), CSoundWizard::ACT_MIDI_OUT_TEST);
    EXPECT_TRUE(f()->buMidiOutTest->isChecked());
    EXPECT_FALSE(nav(QWizard::BackButton)->isEnabled());
    EXPECT_FALSE(nav(QWizard::NextButton)->isEnabled());
    EXPECT_FALSE(nav(QWizard::CancelButton)->isEnabled());
    EXPECT_FALSE(f()->cbMidiOutDev->isEnabled());
    EXPECT_FALSE(f()->cbWaveOutDev->isEnabled());
    // Both output choices are locked during a MIDI test, while the input choice stays free.
    EXPECT_TRUE(f()->cbWaveInDev->isEnabled());

    // Esc and closing ask nothing and leave the dialog open.
    // A question would open inside these calls, or from an event they post.
    CModalDriver drv(CModalDriver::dismiss());
    pressEsc(pDlg);
    pDlg->close();
    // Delivers posted events, so that a question opened late is still seen by the driver.
    QCoreApplication::processEvents();
    EXPECT_FALSE(drv.handled());
    EXPECT_TRUE(pDlg->isVisible());

    // The test phrase ends by itself and the buttons come back.
    ASSERT_TRUE(waitFor([&] { return m_pWiz->getCurrAction() < 0; }));
    // Shows that the phrase really reached the MIDI sink and the action did not merely end.
    EXPECT_GT(m_nMidiMsgs.load(), 0);
    EXPECT_FALSE(f()->buMidiOutTest->isChecked());
    EXPECT_TRUE(nav(QWizard::BackButton)->isEnabled());
    EXPECT_TRUE(nav(QWizard::NextButton)->isEnabled());
    EXPECT_TRUE(nav(QWizard::CancelButton)->isEnabled());
    EXPECT_TRUE(f()->cbMidiOutDev->isEnabled());
}

TEST_F(WizardTest, CancelAsksAndRejectsOnlyOnYes)
{
    struct Case
    {
        bool bFirstStart;
        const char* szText;
    };
    const Case cases[] = {{true, "Sound-Einrichtung abbrechen und Programm beenden?"},
                          {false, "Sound-Einrichtung abbrechen und alle Änderungen verwerfen?"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szText);
        const CSoundWizardConfig before = m_pWiz->getConfig();
        SoundWizardDlg* pDlg = open(c.bFirstStart);
        {
            // Each answer has its own block, so the driver for No is gone before the one for Yes
            // is made.
            CModalDriver drv(CModalDriver::clickButton(QMessageBox::No));
            nav(QWizard::CancelButton)->click();
            EXPECT_TRUE(drv.handled());
            EXPECT_EQ(drv.windowTitle(), "Sound-Einrichtung");
            EXPECT_EQ(drv.text(), c.szText);
            EXPECT_TRUE(pDlg->isVisible());
        }
        {
            CModalDriver drv(CModalDriver::clickButton(QMessageBox::Yes));
            // Esc must take the same way as the Cancel button, question included, when no action
            // runs.
            pressEsc(pDlg);
            EXPECT_TRUE(drv.handled());
            EXPECT_FALSE(pDlg->isVisible());
            EXPECT_EQ(pDlg->result(), QDialog::Rejected);
        }
        // Opening and cancelling changes no setting of the engine.
        EXPECT_EQ(m_pWiz->getConfig().m_nMidiOutVol, before.m_nMidiOutVol);
        EXPECT_EQ(m_pWiz->getConfig().m_sWaveInDev, before.m_sWaveInDev);
        m_pDlg.reset();
    }
}

// Cancelling after changes: the caller's threshold and profile variables
// hold the edits, but the dialog is Rejected, so the caller applies none.
TEST_F(WizardTest, CancelAfterChangesIsRejected)
{
    SoundWizardDlg* pDlg = open(false);
    goTo(f()->pageWaveIn1);
    f()->levWaveIn1Level->setThreshold(0.8);
    EXPECT_DOUBLE_EQ(m_dThreshold, 0.8);
    CModalDriver drv(CModalDriver::clickButton(QMessageBox::Yes));
    nav(QWizard::CancelButton)->click();
    EXPECT_TRUE(drv.handled());
    EXPECT_EQ(pDlg->result(), QDialog::Rejected);
}

TEST_F(WizardTest, LatencyPagesCompleteWhenTheirFlagIsSet)
{
    // Set before opening, so that the latency pages belong to the sequence that next() follows
    // below.
    m_bCalibrate = true;
    open(false);
    goTo(f()->pageMidiOutCalibr);
    EXPECT_FALSE(nav(QWizard::NextButton)->isEnabled());
    EXPECT_EQ(f()->buMidiOutCalibr->text(), "&Start");
    f()->buMidiOutCalibr->click();
    EXPECT_EQ(m_pWiz->getCurrAction(), CSoundWizard::ACT_MIDI_OUT_CALIBR);
    EXPECT_EQ(f()->buMidiOutCalibr->text(), "&Stopp");
    EXPECT_FALSE(nav(QWizard::NextButton)->isEnabled()); // running
    // The ball rests at -1.0, so a progress of 0 or more means the first note has arrived from the
    // running calibration.
    ASSERT_TRUE(waitFor([&] { return f()->wiMidiOutCalibrBall->progress() >= 0.0; }));
    // The second click stops the action, and stopping is what completes the page; the latency
    // value need not be changed.
    f()->buMidiOutCalibr->click();
    EXPECT_EQ(m_pWiz->getCurrAction(), -1);
    EXPECT_EQ(f()->wiMidiOutCalibrBall->progress(), -1.0);
    EXPECT_TRUE(nav(QWizard::NextButton)->isEnabled());

    m_pDlg->next();
    ASSERT_EQ(m_pDlg->currentPage(), f()->pageWaveOutCalibr);
    EXPECT_FALSE(nav(QWizard::NextButton)->isEnabled());
    f()->buWaveOutCalibr->click();
    ASSERT_EQ(m_pWiz->getCurrAction(), CSoundWizard::ACT_WAVE_OUT_CALIBR) << m_pWiz->getLastError().toStdString();
    f()->buWaveOutCalibr->click();
    EXPECT_TRUE(nav(QWizard::NextButton)->isEnabled());

    m_pDlg->next();
    ASSERT_EQ(m_pDlg->currentPage(), f()->pageWaveInCalibr0);
    EXPECT_FALSE(nav(QWizard::NextButton)->isEnabled());
    EXPECT_EQ(f()->buWaveInCalibrRec->text(), "&Aufnahme starten");
    EXPECT_FALSE(f()->buWaveInCalibrSync->isEnabled());
    // The input must run before the recording starts; otherwise the click ends in an error box.
    feedSilence();
    f()->buWaveInCalibrRec->click();
    ASSERT_EQ(m_pWiz->getCurrAction(), CSoundWizard::ACT_WAVE_IN_CALIBR_REC) << m_pWiz->getLastError().toStdString();
    EXPECT_EQ(f()->buWaveInCalibrRec->text(), "&Abbrechen");
    EXPECT_FALSE(nav(QWizard::BackButton)->isEnabled());
    // A sawtooth from 0 to 4950 (i = 99 gives 4950, i = 100 gives 0 again), well within 16 bits.
    // It must not be silence, because synchronising with a silent recording refuses to start.
    feedUntilActionEnds([](qint64 i) { return qint16(int(i % 100) * 50); });
    ASSERT_EQ(m_pWiz->getCurrAction(), -1);
    EXPECT_EQ(f()->prWaveInCalibrRec->value(), 100);
    // A recording that ran to its end offers a repeat, whereas a cancelled one goes back to the
    // starting text.
    EXPECT_EQ(f()->buWaveInCalibrRec->text(), "&Aufnahme wiederholen");
    EXPECT_TRUE(nav(QWizard::NextButton)->isEnabled());
    EXPECT_TRUE(f()->buWaveInCalibrSync->isEnabled());

    m_pDlg->next();
    ASSERT_EQ(m_pDlg->currentPage(), f()->pageWaveInCalibr1);
    EXPECT_FALSE(nav(QWizard::NextButton)->isVisible());
    EXPECT_TRUE(nav(QWizard::FinishButton)->isVisible());
    // The last page shows Finish in place of Next, but holds it back until a synchronisation has
    // been started and stopped.
    EXPECT_FALSE(nav(QWizard::FinishButton)->isEnabled());
    f()->buWaveInCalibrSync->click();
    ASSERT_EQ(m_pWiz->getCurrAction(), CSoundWizard::ACT_WAVE_IN_CALIBR_SYNC) << m_pWiz->getLastError().toStdString();
    EXPECT_FALSE(nav(QWizard::FinishButton)->isEnabled());
    f()->buWaveInCalibrSync->click();
    EXPECT_TRUE(nav(QWizard::FinishButton)->isEnabled());
    nav(QWizard::FinishButton)->click();
    EXPECT_EQ(m_pDlg->result(), QDialog::Accepted);
}

// A calibration recording broken off leaves the first input page incomplete
// and the synchronisation disabled.
TEST_F(WizardTest, CancelledRecordingLeavesTheInputPagesIncomplete)
{
    m_bCalibrate = true;
    open(false);
    goTo(f()->pageWaveInCalibr0);
    feedSilence();
    f()->buWaveInCalibrRec->click();
    ASSERT_EQ(m_pWiz->getCurrAction(), CSoundWizard::ACT_WAVE_IN_CALIBR_REC) << m_pWiz->getLastError().toStdString();
    // During a recording the second click cancels, unlike on the output pages, where it completes
    // the page.
    f()->buWaveInCalibrRec->click();
    EXPECT_EQ(m_pWiz->getCurrAction(), -1);
    EXPECT_EQ(f()->buWaveInCalibrRec->text(), "&Aufnahme starten");
    EXPECT_EQ(f()->prWaveInCalibrRec->value(), 0);
    EXPECT_FALSE(f()->buWaveInCalibrSync->isEnabled());
    EXPECT_FALSE(nav(QWizard::NextButton)->isEnabled());
    EXPECT_EQ(f()->wiWaveInCalibrBall->progress(), -1.0);
}

// A calibrated configuration: the latency pages are complete at once.
TEST_F(WizardTest, CalibratedConfigurationCompletesThePagesWithoutStarting)
{
    m_bCalibrate = true;
    m_pWiz->setCalibrAllTrue();
    open(false);
    QWizardPage* pages[] = {f()->pageMidiOutCalibr, f()->pageWaveOutCalibr, f()->pageWaveInCalibr0};
    for (QWizardPage* p : pages) {
        goTo(p);
        EXPECT_TRUE(nav(QWizard::NextButton)->isEnabled()) << p->objectName().toStdString();
    }
    goTo(f()->pageWaveInCalibr1);
    EXPECT_TRUE(nav(QWizard::FinishButton)->isEnabled());
    // The flags complete the page but bring no recording, and the synchronisation needs one made
    // in this session.
    EXPECT_FALSE(f()->buWaveInCalibrSync->isEnabled());
}

TEST_F(WizardTest, FailedStartShowsTheEngineReasonAndUnchecksTheButton)
{
    // Makes the test's audio sink refuse to open, so the start fails inside the click further
    // down.
    m_pOut->openResult = CAudioOutputSink::OPEN_NO_SUCH_DEVICE;
    m_bCalibrate = true;
    open(false);
    goTo(f()->pageWaveOutCalibr);
    CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
    f()->buWaveOutCalibr->click();
    EXPECT_TRUE(drv.handled());
    EXPECT_EQ(drv.windowTitle(), "Kalibrierung Wave-Ausgabe");
    EXPECT_FALSE(drv.text().isEmpty());
    EXPECT_EQ(drv.text(), m_pWiz->getLastError());
    // A checkable button checks itself on the click, so the dialog has to take that back after a
    // failed start, or it would look as if the action ran.
    EXPECT_FALSE(f()->buWaveOutCalibr->isChecked());
    EXPECT_EQ(m_pWiz->getCurrAction(), -1);
    // A start that failed must not count as a calibration done.
    EXPECT_FALSE(nav(QWizard::NextButton)->isEnabled());
}
