// The keys of the main window: Return and Space are the Record and Play
// keys, digits and arrows command nothing. They reach the window's commands
// while the focus rests on the practice view; a control keeps them only when
// the user clicked into it, and Return there confirms the control's value.
// Keys go through the window system's path (shortcuts first, then the focus
// widget or the open popup), as typed. Pictures with --screenshots, in
// German and English.

#include "LanguageGuiTest.h"

#include "ActionWidget.h"
#include "ClavWidget.h"
#include "Clock.h"
#include "DialogAnswers.h"
#include "FocusHome.h"
#include "GlobalConst.h"
#include "Gui.h"
#include "GuiTest.h"
#include "HangLimit.h"
#include "MagnifierWidget.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "OvertoneControl.h"
#include "OvertoneWidget.h"
#include "PitchWidget.h"
#include "SongRecording.h"
#include "SoundBar.h"
#include "SoundWidget.h"
#include "StandInSound.h"
#include "VideoDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace {

class FocusHomeTest : public MusicFontLanguageTest
{
protected:
    void showWindow(const QSize& size)
    {
        QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
        MusicFontLanguageTest::showWindow(size);
        activate();
    }
    // What the window manager does when the window comes to the front.
    void activate()
    {
        w()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w()));
    }
    void key(Qt::Key nKey) { QTest::keyClick(w()->windowHandle(), nKey, Qt::NoModifier); }
    void typeDigit(char c) { QTest::keyClick(w()->windowHandle(), c); }
    QWidget* home() const { return m_pGui->m_pActionWidget; }
    QWidget* focus() const { return QApplication::focusWidget(); }
    static QString name(const QWidget* p) { return p ? QString(p->metaObject()->className()) : QStringLiteral("none"); }
    // Which samples of the take hold a sung pitch.
    std::vector<bool> take() const
    {
        std::vector<bool> v;
        for (const auto& s : doc().getRec()->m_vSongSamples)
            v.push_back(s.m_bValid);
        return v;
    }
    // Space plays and stops, and typed digits and arrows change no setting.
    void expectKeysCommandTheWindow(const char* szAfter)
    {
        SCOPED_TRACE(szAfter);
        EXPECT_EQ(home(), focus()) << "the focus is on " << name(focus()).toStdString();
        const bool bModified = w()->isWindowModified();
        const int nOct = w()->m_pCbOct->currentIndex();
        const bool bAuto = w()->m_pChkOctAuto->isChecked();
        const CNoteSettings note = doc().m_noteSett;
        typeDigit('3');
        key(Qt::Key_Up);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        EXPECT_EQ(bModified, w()->isWindowModified());
        EXPECT_EQ(nOct, w()->m_pCbOct->currentIndex());
        EXPECT_EQ(bAuto, w()->m_pChkOctAuto->isChecked());
        EXPECT_EQ(note.m_time.m_nNum, doc().m_noteSett.m_time.m_nNum);
        key(Qt::Key_Space);
        EXPECT_EQ(CKernel::SOUND_PLAY, k().getSoundState());
        key(Qt::Key_Space);
        EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState());
    }
    NoteControlWidget* staffHead() const { return m_pGui->m_pNoteWidget->getControl(); }

    // The window at a laptop's size with a template and a take that a
    // recording would overwrite, the pitch meter and the sound panel with
    // its instrument's row shown, and the mouse over the meter and the staff
    // head, which show their strips.
    void showTake()
    {
        showWindow(QSize(1366, 768));
        importTemplate(k(), 1, 1, {0.0, 2.0, 4.0, 6.0});
        doc().getRec()->m_vSongSamples[10].m_bValid = true;
        w()->m_pActShowPitch->setChecked(true);
        w()->m_pActShowSound->setChecked(true);
        m_pGui->m_pDockSound->raise();
        QCoreApplication::processEvents();
        m_pGui->m_pSoundWidget->m_pBuSpecExpand->click();
        mouseEnter(m_pGui->m_pPitchWidget, QPoint(5, 5));
        mouseEnter(m_pGui->m_pNoteWidget, QPoint(5, 5));
        m_take = take();
    }
    QSpinBox* tolBox() const { return m_pGui->m_pPitchWidget->getControl()->tolSpinBox(); }
    QLineEdit* instrField() const { return m_pGui->m_pSoundWidget->m_pEdSpecInstr; }
    // Where the mouse hits the widget, in the window, once the layout
    // follows the strips that opened or closed.
    QPoint spot(QWidget* pWidget)
    {
        settle();
        return pWidget->mapTo(w(), pWidget->visibleRegion().boundingRect().center());
    }
    // The mouse moved over the widget, through the window: the panel under
    // it sees the mouse enter, the one it left sees it leave.
    void hover(QWidget* pWidget)
    {
        QTest::mouseMove(w()->windowHandle(), spot(pWidget));
        settle();
    }
    // A click of the mouse into the control where it shows, through the
    // window.
    void click(QWidget* pWidget, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint pos = spot(pWidget);
        const QWidget* pAt = w()->childAt(pos);
        ASSERT_TRUE(pAt == pWidget || pWidget->isAncestorOf(pAt)) << "the click would hit " << name(pAt).toStdString();
        QTest::mouseClick(w()->windowHandle(), button, Qt::NoModifier, pos);
    }
    // Its context menu by a right-click, closed by Escape.
    void escapeContextMenu(QWidget* pWidget)
    {
        CModalDriver drv([](QWidget* pMenu) { QTest::keyClick(pMenu, Qt::Key_Escape); });
        click(pWidget, Qt::RightButton); // a spin box's menu returns here, a line edit's opens
        ASSERT_TRUE(QTest::qWaitFor([&] { return drv.handled(); }));
        EXPECT_FALSE(drv.failed()) << "the context menu stayed open";
        EXPECT_FALSE(QApplication::activePopupWidget());
        // The offscreen platform activated the popup and leaves no window
        // active when it closes: the window's activation hands the focus
        // back. On X the window stays active, and the closing popup sends
        // this to the window's focus widget.
        settle();
        if (!w()->isActiveWindow())
            QApplication::setActiveWindow(w());
        if (QWidget* pFocus = w()->focusWidget()) {
            QFocusEvent ev(QEvent::FocusIn, Qt::PopupFocusReason);
            QApplication::sendEvent(pFocus, &ev);
        }
    }
    // Return after a path records nothing and leaves the take alone.
    void expectReturnRecordsNothing(const char* szWhere)
    {
        key(Qt::Key_Return);
        EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState()) << "Return " << szWhere;
        EXPECT_EQ(m_take, take()) << "the take after Return " << szWhere;
        k().setSoundState(CKernel::SOUND_OFF);
    }

    std::vector<bool> m_take; // as showTake left it
};

} // namespace

TEST_P(FocusHomeTest, ReturnConfirmsTheControlAndRecordsNothing)
{
    showTake();
    const std::vector<bool> before = take();
    QSpinBox* pTol = tolBox();
    QLineEdit* pInstr = instrField();
    QComboBox* pClef = staffHead()->clefTypeCombo();
    ASSERT_TRUE(pTol->isVisible());
    ASSERT_TRUE(pInstr->isVisible());
    ASSERT_TRUE(pClef->isVisible());

    // The tolerance box: typed and confirmed.
    QTest::mouseClick(pTol, Qt::LeftButton);
    ASSERT_EQ(pTol, focus());
    pTol->selectAll();
    typeDigit('5');
    typeDigit('0');
    key(Qt::Key_Return);
    EXPECT_EQ(50, pTol->value());
    EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState()) << "Return in the tolerance box";
    if (screenshotsEnabled())
        saveScreenshot(w()->grab().toImage(), QStringLiteral("focus_return_tolerance_%1").arg(GetParam()));

    // The instrument's line.
    QTest::mouseClick(pInstr, Qt::LeftButton);
    ASSERT_EQ(pInstr, focus());
    key(Qt::Key_Return);
    EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState()) << "Return in a line edit";

    // The clef list open, the next clef chosen.
    const int nClef = pClef->currentIndex();
    pClef->showPopup();
    ASSERT_TRUE(QApplication::activePopupWidget());
    key(Qt::Key_Down);
    QTest::keyClick(pClef->view(), Qt::Key_Return);
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_EQ(nClef + 1, pClef->currentIndex());
    EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState()) << "Return in the open clef list";

    EXPECT_EQ(before, take());

    // A click on the practice view gives the keys back: Return records.
    QTest::mouseClick(home(), Qt::LeftButton, Qt::NoModifier, QPoint(home()->width() / 2, home()->height() / 2));
    ASSERT_EQ(home(), focus()) << "the focus is on " << name(focus()).toStdString();
    key(Qt::Key_Return);
    EXPECT_EQ(CKernel::SOUND_RECORD, k().getSoundState());
    k().setSoundState(CKernel::SOUND_OFF);
}

// Return records and Space plays only from home: on a button, a check box,
// a slider or a list the keys belong to the control (a button presses, a
// check box toggles, a list opens) and never record or play. A click on
// them leaves the focus where it was.
TEST_P(FocusHomeTest, ReturnAndSpaceActOnlyAtHome)
{
    showTake();
    bool bRecorded = false, bPlayed = false;
    const auto con = QObject::connect(&k(), &CKernel::si_soundStateUpdate, [&](CKernel::SoundState s) {
        bRecorded = bRecorded || s == CKernel::SOUND_RECORD;
        bPlayed = bPlayed || s == CKernel::SOUND_PLAY;
    });
    QAbstractSlider* pSlider = nullptr;
    for (QAbstractSlider* p : w()->findChildren<QAbstractSlider*>())
        if (!pSlider && p->isVisible() && p->isEnabled() && !qobject_cast<QScrollBar*>(p))
            pSlider = p;
    ASSERT_TRUE(pSlider) << "no slider shows";
    // Each control with the panel whose strip holds it.
    const std::tuple<const char*, QWidget*, QWidget*> controls[] = {
        {"a button", staffHead()->moreButton(), m_pGui->m_pNoteWidget},
        {"a check box", staffHead()->realtimeBox(), m_pGui->m_pNoteWidget},
        {"a slider", pSlider, nullptr},
        {"a list", w()->m_pCbOct, nullptr},
    };
    for (const auto& [szWhat, pControl, pPanel] : controls) {
        SCOPED_TRACE(szWhat);
        ASSERT_TRUE(pControl->isVisible());
        click(home());
        // The mouse back over the panel shows its strip again, should a
        // slow machine have let it hide since the click on the view.
        if (pPanel) {
            QTest::mouseMove(w()->windowHandle(), pPanel->mapTo(w(), QPoint(pPanel->width() / 2, 5)));
            ASSERT_TRUE(QTest::qWaitFor(
                [this, pC = pControl]() {
                    const QWidget* pAt = pC->isVisible() ? w()->childAt(spot(pC)) : nullptr;
                    return pAt && (pAt == pC || pC->isAncestorOf(pAt));
                },
                HANG_LIMIT_MS));
        }
        {
            CModalDriver drv(CModalDriver::dismiss()); // the button's dialog
            click(pControl);
        }
        activate(); // after the dialog, as the window manager does
        settle();
        if (QApplication::activePopupWidget())
            key(Qt::Key_Escape);
        EXPECT_EQ(home(), focus()) << "a click moved the focus to " << name(focus()).toStdString();
        pControl->setFocus(Qt::ShortcutFocusReason); // as its letter does
        ASSERT_EQ(pControl, focus());
        for (Qt::Key nKey : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            CModalDriver drv(CModalDriver::dismiss()); // the button's dialog
            key(nKey);
            if (QApplication::activePopupWidget())
                key(Qt::Key_Escape); // the list's own popup
            EXPECT_FALSE(bRecorded) << "key " << nKey;
            EXPECT_FALSE(bPlayed) << "key " << nKey;
            EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState());
            k().setSoundState(CKernel::SOUND_OFF);
        }
        EXPECT_EQ(m_take, take());
    }
    QObject::disconnect(con);
}

TEST_P(FocusHomeTest, KeysCommandTheWindowAfterEveryPath)
{
    showWindow(QSize(1366, 768));
    expectKeysCommandTheWindow("the start");

    {
        CDialogAnswers answers({CDialogAnswers::ok(), CDialogAnswers::ok()}); // parameters, success hint
        staffHead()->timeNumSpin()->setFocus(Qt::MouseFocusReason);
        w()->openExternFile({QStringLiteral(SORVANTA_TESTDATA_DIR "/midi/music21-test18-lyrics-utf8.mid")});
    }
    activate();
    expectKeysCommandTheWindow("a load");

    // The tool bar overflows and hides the octave box that had the focus
    // (by its label's letter); Qt would hand it on to the time signature.
    w()->m_pCbOct->setFocus(Qt::ShortcutFocusReason);
    ASSERT_EQ(w()->m_pCbOct, focus());
    w()->resize(910, 512);
    QCoreApplication::processEvents();
    ASSERT_FALSE(w()->m_pCbOct->isVisible());
    expectKeysCommandTheWindow("the tool bar's overflow");
    if (screenshotsEnabled())
        saveScreenshot(w()->grab().toImage(), QStringLiteral("focus_overflow_910_%1").arg(GetParam()));

    // A new size of the window is no choice of the user's: the control the
    // user clicked into keeps the focus, and Escape sends it home.
    staffHead()->timeNumSpin()->setFocus(Qt::MouseFocusReason);
    w()->m_pActWindMaximize->trigger();
    QCoreApplication::processEvents();
    w()->m_pActWindMaximize->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(staffHead()->timeNumSpin(), focus()) << "the focus is on " << name(focus()).toStdString();
    key(Qt::Key_Escape);
    expectKeysCommandTheWindow("a maximised window back at its size, then Escape");

    {
        staffHead()->moreButton()->setFocus(Qt::MouseFocusReason); // as its click does
        CModalDriver drv(CModalDriver::dismiss());
        staffHead()->moreButton()->click();
        EXPECT_TRUE(drv.handled());
    }
    activate();
    expectKeysCommandTheWindow("the notation dialog");

    QComboBox* pProfile = m_pGui->m_pSoundBar->m_pCbRecogProfile;
    pProfile->setFocus(Qt::MouseFocusReason);
    pProfile->showPopup();
    ASSERT_TRUE(QApplication::activePopupWidget());
    key(Qt::Key_Escape);
    ASSERT_FALSE(QApplication::activePopupWidget());
    // The offscreen platform activated the popup and leaves no window active
    // when it closes; on X the window stays active and the list's combo box
    // gets the focus back with the popup's reason.
    QApplication::setActiveWindow(w());
    expectKeysCommandTheWindow("the singing list's popup");
}

// An edit control that the user clicked into keeps the focus when it comes
// back from the control's own context menu, from a dialog and from another
// window: the typing goes on, and Return confirms it without recording over
// the take. So does a check box that got the focus by its letter, where
// Return records nothing either.
TEST_P(FocusHomeTest, TheChosenEditControlKeepsTheFocusItGetsBack)
{
    showTake();
    QSpinBox* pNum = staffHead()->timeNumSpin();
    QLineEdit* pInstr = instrField(); // read-only: it takes no digits
    QCheckBox* pAuto = w()->m_pChkOctAuto;
    ASSERT_TRUE(pNum->isVisible());
    ASSERT_TRUE(tolBox()->isVisible());
    ASSERT_TRUE(pInstr->isVisible());
    ASSERT_TRUE(pAuto->isVisible());
    QWidget other; // another program's window
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other)); // the platform activates what it shows
    activate();

    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> paths = {
        {"its context menu", [&](QWidget* p) { escapeContextMenu(p); }},
        {"a dialog",
         [&](QWidget*) {
             CModalDriver drv(CModalDriver::dismiss());
             QTest::keySequence(w()->windowHandle(), w()->m_pActOpenExample->shortcut());
             EXPECT_TRUE(drv.handled()) << "no dialog opened";
             activate();
         }},
        // The platform's activation, which sends the focus back with the
        // reason of a window that is active again, as after Alt+Tab.
        {"another window",
         [&](QWidget*) {
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             activate();
         }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.first);
        for (QSpinBox* pSpin : {pNum, tolBox()}) {
            SCOPED_TRACE(pSpin == pNum ? "the time signature's numerator" : "the tolerance");
            hover(pSpin == pNum ? static_cast<QWidget*>(m_pGui->m_pNoteWidget) : m_pGui->m_pPitchWidget);
            click(pSpin);
            ASSERT_EQ(pSpin, focus());
            pSpin->selectAll();
            typeDigit('1');
            path.second(pSpin);
            EXPECT_EQ(pSpin, focus()) << "the focus is on " << name(focus()).toStdString();
            typeDigit('2');
            expectReturnRecordsNothing("in a spin box");
            EXPECT_EQ(12, pSpin->value());
        }
        click(pInstr);
        ASSERT_EQ(pInstr, focus());
        path.second(pInstr);
        EXPECT_EQ(pInstr, focus()) << "the focus is on " << name(focus()).toStdString();
        expectReturnRecordsNothing("in the instrument's field");

        if (&path == &paths.front())
            continue; // a check box has no context menu
        // A click on a check box leaves the focus where it was; its letter
        // gives it the focus.
        click(home());
        click(pAuto);
        EXPECT_EQ(home(), focus()) << "the focus is on " << name(focus()).toStdString();
        pAuto->setFocus(Qt::ShortcutFocusReason);
        ASSERT_EQ(pAuto, focus());
        path.second(pAuto);
        EXPECT_EQ(pAuto, focus()) << "the focus is on " << name(focus()).toStdString();
        expectReturnRecordsNothing("on the check box");
    }
}

// A strip that the mouse showed stays while one of its controls has the
// focus, so that a value typed across the mouse's leaving arrives whole.
// Escape sends the focus home, stops play there, and the strip then hides.
TEST_P(FocusHomeTest, AStripStaysWhileItsControlHasTheFocus)
{
    showTake();
    m_pGui->m_pDockOvertone->setFloating(false);
    w()->m_pActShowOvertone->setChecked(true);
    w()->m_pActShowMagnifier->setChecked(true);
    settle();
    activate();
    PitchWidget* pMeter = m_pGui->m_pPitchWidget;
    QSpinBox* pTol = tolBox();
    // A step of a panel's timer, which hides a strip that the mouse left.
    const auto step = [](QWidget* pPanel) {
        if (pPanel->metaObject()->indexOfSlot("on_timer()") >= 0)
            QMetaObject::invokeMethod(pPanel, "on_timer");
    };

    // Each strip: the focus keeps it, Escape sends the focus home and
    // lets it hide.
    struct CStrip
    {
        const char* szName;
        QWidget* pPanel;
        QWidget* pControl;
    };
    const CStrip strips[] = {
        {"the pitch meter", pMeter, pTol},
        {"the overtone panel", m_pGui->m_pOvertoneWidget, m_pGui->m_pOvertoneWidget->getControl()->moreButton()},
        {"the staff head", m_pGui->m_pNoteWidget, staffHead()->realtimeBox()},
        {"the magnifier", m_pGui->m_pMagnifierWidget, m_pGui->m_pMagnifierWidget->zoomSlider(0)},
    };
    for (const CStrip& strip : strips) {
        SCOPED_TRACE(strip.szName);
        hover(strip.pPanel);
        ASSERT_TRUE(strip.pControl->isVisible());
        // An edit control by a click, a button or a slider by Tab or its
        // letter.
        if (CFocusHome::isEditControl(strip.pControl))
            click(strip.pControl);
        else
            strip.pControl->setFocus(Qt::ShortcutFocusReason);
        ASSERT_EQ(strip.pControl, focus());
        hover(home());
        step(strip.pPanel);
        EXPECT_TRUE(strip.pControl->isVisible()) << "the strip hid under the focus";
        EXPECT_EQ(strip.pControl, focus()) << "the focus is on " << name(focus()).toStdString();
        key(Qt::Key_Escape);
        EXPECT_EQ(home(), focus()) << "the focus is on " << name(focus()).toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !strip.pControl->isVisible(); }));
    }

    // The value typed across the mouse's leaving.
    hover(pMeter);
    click(pTol);
    ASSERT_EQ(pTol, focus());
    pTol->selectAll();
    typeDigit('5');
    hover(home());
    step(pMeter);
    EXPECT_TRUE(pTol->isVisible()) << "the meter's strip hid under the focus";
    EXPECT_EQ(pTol, focus()) << "the focus is on " << name(focus()).toStdString();
    typeDigit('0');
    expectReturnRecordsNothing("after the mouse left the meter");
    EXPECT_EQ(50, pTol->value());
    if (screenshotsEnabled())
        saveScreenshot(m_pGui->m_pDockPitch->grab().toImage(), QStringLiteral("focus_strip_kept_%1").arg(GetParam()));

    // Escape while playing: home, the play stopped, the strip hidden.
    ASSERT_TRUE(k().setSoundState(CKernel::SOUND_PLAY));
    ASSERT_EQ(pTol, focus());
    key(Qt::Key_Escape);
    EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState()) << "Escape in the tolerance box";
    EXPECT_EQ(home(), focus()) << "the focus is on " << name(focus()).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pTol->isVisible(); }));
    EXPECT_EQ(m_take, take());
}

// Shift+Tab and a label's mnemonic put the focus where the user wants it.
// An arrival that the user did not make goes home before the control learns
// of it: the control neither has the focus nor shows a text cursor.
TEST_P(FocusHomeTest, OnlyTheUsersOwnArrivalsStay)
{
    showTake();
    QSpinBox* pTol = tolBox();

    click(pTol);
    QTest::keyClick(w()->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(pTol, focus());
    EXPECT_NE(home(), focus()) << "Shift+Tab led home";
    EXPECT_TRUE(focus() && focus()->window() == w());

    // The tolerance's label, or another label whose letter no other
    // mnemonic of the window shares.
    std::map<int, int> letters;
    const auto letter = [](const QString& s) { return QKeySequence::mnemonic(s)[0]; };
    for (QAction* a : w()->menuBar()->actions())
        ++letters[letter(a->text())];
    for (QLabel* p : w()->findChildren<QLabel*>())
        if (p->isVisible())
            ++letters[letter(p->text())];
    for (QAbstractButton* p : w()->findChildren<QAbstractButton*>())
        if (p->isVisible())
            ++letters[letter(p->text())];
    const QList<QLabel*> all = w()->findChildren<QLabel*>();
    std::vector<QLabel*> labels(all.begin(), all.end());
    std::stable_partition(labels.begin(), labels.end(), [&](QLabel* p) { return p->buddy() == pTol; });
    const auto it = std::find_if(labels.begin(), labels.end(), [&](QLabel* p) {
        const int n = letter(p->text());
        return p->isVisible() && p->buddy() && p->buddy()->isVisible() && n != 0 && letters[n] == 1;
    });
    ASSERT_NE(labels.end(), it) << "no label with a letter of its own";
    click(home());
    ASSERT_EQ(home(), focus());
    const int nKey = letter((*it)->text());
    QTest::keyClick(w()->windowHandle(), Qt::Key(nKey & ~Qt::KeyboardModifierMask), Qt::AltModifier);
    QWidget* pBuddy = (*it)->buddy();
    while (pBuddy->focusProxy())
        pBuddy = pBuddy->focusProxy();
    EXPECT_EQ(pBuddy, focus()) << (*it)->text().toStdString() << ": the focus is on " << name(focus()).toStdString();

    // A text cursor shows at once and stays where a line edit takes itself
    // for the focus widget; the box with the focus shows one.
    const int nFlash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    click(home());
    hover(m_pGui->m_pPitchWidget); // over the dial: the strip shows, the box is not under the mouse
    ASSERT_TRUE(pTol->isVisible());
    const QImage untouched = renderWidget(pTol);
    click(pTol);
    hover(m_pGui->m_pPitchWidget);
    ASSERT_NE(untouched, renderWidget(pTol)) << "no text cursor to be seen";
    home()->setFocus(Qt::MouseFocusReason); // as a click on the view, the mouse still over the meter
    ASSERT_EQ(home(), focus());
    ASSERT_TRUE(pTol->isVisible());
    const std::pair<Qt::FocusReason, const char*> arrivals[] = {
        {Qt::OtherFocusReason, "handed on"},
        {Qt::PopupFocusReason, "after a popup"},
        {Qt::ActiveWindowFocusReason, "the window active again"},
    };
    for (const auto& [r, szArrival] : arrivals) {
        SCOPED_TRACE(szArrival);
        pTol->setFocus(r); // the box was the user's choice before the focus went home
        EXPECT_EQ(home(), focus()) << "the focus is on " << name(focus()).toStdString();
        EXPECT_FALSE(pTol->hasFocus());
        EXPECT_TRUE(untouched == renderWidget(pTol)) << "a text cursor in the tolerance box without the focus";
    }
    QApplication::setCursorFlashTime(nFlash);
}

// Shift+Tab reaches every control of the window and its shown docks, also
// the tolerance box in the pitch meter's hidden strip: the strip shows as
// the mouse shows it, and the box takes the focus.
TEST_P(FocusHomeTest, ShiftTabReachesTheControlsOfAHiddenStrip)
{
    showTake();
    // The mouse left the meter (showTake entered it): its strip hides.
    mouseLeave(m_pGui->m_pPitchWidget);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QMetaObject::invokeMethod(m_pGui->m_pPitchWidget, "on_timer");
        return !tolBox()->isVisible();
    })) << "the meter's strip stays shown";
    click(home());
    std::vector<QWidget*> seen;
    for (int i = 0; i < 200 && std::find(seen.begin(), seen.end(), focus()) == seen.end(); ++i) {
        seen.push_back(focus());
        QTest::keyClick(w()->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    QStringList stops;
    for (QWidget* p : seen)
        stops << name(p);
    EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), tolBox()))
        << "not reached in " << seen.size() << " stops: " << stops.join(", ").toStdString();
    EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState());
}

INSTANTIATE_TEST_SUITE_P(Languages, FocusHomeTest, ::testing::Values("de", "en"));

// Scrolling or zooming the view by a drag of the right button, with Ctrl or
// without, is no choice of home: the focus stays in the control the user clicked into, and Return
// confirms it. Only a left click on the view sends the keys home.
TEST_P(FocusHomeTest, OnlyALeftClickOnTheViewChoosesHome)
{
    showTake();
    QSpinBox* pTol = tolBox();
    ASSERT_TRUE(pTol->isVisible());
    const std::pair<Qt::MouseButton, Qt::KeyboardModifiers> drags[] = {{Qt::RightButton, Qt::NoModifier},
                                                                       {Qt::RightButton, Qt::ControlModifier}};
    for (const auto& [button, mods] : drags) {
        SCOPED_TRACE(testing::Message() << "button " << int(button) << ", modifiers " << int(mods));
        click(pTol);
        ASSERT_EQ(pTol, focus());
        const QPoint at = spot(home());
        QTest::mousePress(w()->windowHandle(), button, mods, at);
        QTest::mouseMove(w()->windowHandle(), at + QPoint(-60, -30));
        QTest::mouseRelease(w()->windowHandle(), button, mods, at + QPoint(-60, -30));
        settle();
        EXPECT_EQ(pTol, focus()) << "the focus is on " << name(focus()).toStdString();
        expectReturnRecordsNothing("after the drag in the view");
    }
    QTest::mouseClick(w()->windowHandle(), Qt::LeftButton, Qt::NoModifier, spot(home()));
    EXPECT_EQ(home(), focus()) << "the focus is on " << name(focus()).toStdString();
}

// An interruption that the walk met with the focus in a strip's box: the
// window's state changed, a box or dialog answered with Escape before it
// had taken the focus, the wheel over the keyboard, a new size. The box
// (a refused value's note under it, or not) gets the focus back, and Space
// plays nothing.
TEST_P(FocusHomeTest, AStripsBoxKeepsItsChoiceAcrossInterruptions)
{
    showTake();
    // Escape as the window system may bring it: to the box that opened,
    // while the focus is still in the window's control.
    const auto escapeBox = [&](QAction* pAct) {
        w()->setWindowModified(true); // a project to save: its question opens
        CModalDriver drv([](QWidget* p) { QTest::keyClick(p, Qt::Key_Escape); });
        pAct->trigger();
        EXPECT_TRUE(drv.handled()) << "no box opened";
        EXPECT_FALSE(QApplication::activeModalWidget()) << "the box stayed open";
        settle();
        activate();
        settle();
    };
    const auto windowState = [&](QAction* pThere, const std::function<void()>& back) {
        pThere->trigger();
        settle();
        back();
        settle();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> paths = {
        {"the window maximised and normal", [&] { windowState(w()->m_pActWindMaximize, [&] { w()->showNormal(); }); }},
        {"full screen and back", [&] { windowState(w()->m_pActWindFullScreen, [&] { w()->showNormal(); }); }},
        {"the save question answered with Escape", [&] { escapeBox(w()->m_pActOpenExample); }},
        {"the box about Qt closed with Escape", [&] { escapeBox(w()->m_pActAboutQt); }},
        {"Ctrl and the wheel over the keyboard",
         [&] {
             QWidget* pClav = m_pGui->m_pClavWidget;
             QWheelEvent ev(QPointF(5, 5), QPointF(pClav->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, -120),
                            Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(pClav, &ev);
             settle();
         }},
        {"the window resized", [&] { w()->resize(1226, 562); }},
    };
    struct CBox
    {
        const char* szName;
        QWidget* pPanel;
        QSpinBox* pBox;
        const char* szTyped; // Return confirms it
    };
    const CBox boxes[] = {
        {"the tolerance, a value refused", m_pGui->m_pPitchWidget, tolBox(), "737"},
        {"the tolerance", m_pGui->m_pPitchWidget, tolBox(), ""},
        {"the time signature's numerator", m_pGui->m_pNoteWidget, staffHead()->timeNumSpin(), ""},
    };
    for (const CBox& box : boxes) {
        SCOPED_TRACE(box.szName);
        for (const auto& path : paths) {
            SCOPED_TRACE(path.first);
            hover(box.pPanel);
            click(box.pBox);
            ASSERT_EQ(box.pBox, focus());
            if (*box.szTyped) {
                box.pBox->selectAll();
                for (const char* c = box.szTyped; *c; ++c)
                    typeDigit(*c);
                hover(home());
                key(Qt::Key_Return);
                settle();
                ASSERT_EQ(box.pBox, focus()) << "after Return: the focus is on " << name(focus()).toStdString();
            }
            path.second();
            settle();
            EXPECT_EQ(box.pBox, focus()) << "the focus is on " << name(focus()).toStdString();
            key(Qt::Key_Space);
            EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState()) << "Space played";
            k().setSoundState(CKernel::SOUND_OFF);
            w()->resize(1366, 768);
            key(Qt::Key_Escape);
            settle();
        }
    }
}

// A recording disables the tolerance box while it runs: the focus goes home
// meanwhile, and back to the box once the recording is over, unless the user
// chose elsewhere. Return and Space at home in the main window choose
// nothing for a box of a floating panel: it has the keys again when its
// panel is active. Where the mouse left the panel (for the record button),
// its strip hides while the take records, and shows again with the box.
TEST_P(FocusHomeTest, TheChosenBoxHasTheFocusAgainAfterARecording)
{
    showTake();
    QDockWidget* pDock = m_pGui->m_pDockPitch;
    QAction* pRecord = m_pGui->m_pSoundBar->m_pActRecord;
    bool bMouseGone = false; // the row's mouse left the panel before the recording
    const auto whileRecording = [&] {
        settle();
        EXPECT_FALSE(tolBox()->isEnabled()) << "the box takes keys while the take records";
        if (bMouseGone) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return !tolBox()->isVisible(); }, HANG_LIMIT_MS))
                << "the strip shows the disabled box while the take records";
        }
    };
    // Each way records and stops, and brings the keys back to the box's
    // window as the user does.
    const auto byCommand = [&] {
        pRecord->trigger();
        ASSERT_EQ(CKernel::SOUND_RECORD, k().getSoundState());
        whileRecording();
        pRecord->trigger();
    };
    const auto byReturnAtHome = [&] {
        activate(); // a click on the main window's title
        settle();
        ASSERT_EQ(home(), focus()) << "the focus is on " << name(focus()).toStdString();
        key(Qt::Key_Return);
        ASSERT_EQ(CKernel::SOUND_RECORD, k().getSoundState());
        whileRecording();
        key(Qt::Key_Return);
        EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState());
        settle();
        pDock->activateWindow(); // a click on the panel's title
    };
    const struct
    {
        const char* szName;
        bool bFloating;
        bool bMouseGone;
        std::function<void()> record;
    } rows[] = {
        {"the docked panel, the sound bar's command", false, false, byCommand},
        {"the floating panel, the sound bar's command", true, false, byCommand},
        {"the floating panel, Return at home twice", true, false, byReturnAtHome},
        {"the docked panel, the mouse gone to the sound bar's command", false, true, byCommand},
        {"the floating panel, the mouse gone to the sound bar's command", true, true, byCommand},
        {"the floating panel, the mouse gone, Return at home twice", true, true, byReturnAtHome},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szName);
        bMouseGone = row.bMouseGone;
        pDock->setFloating(row.bFloating);
        settle();
        activate();
        click(home());
        mouseEnter(m_pGui->m_pPitchWidget, QPoint(5, 5));
        ASSERT_TRUE(QTest::qWaitFor([this] { return tolBox()->isVisible(); }, HANG_LIMIT_MS));
        QWidget* pTop = tolBox()->window();
        pTop->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([pTop] { return QApplication::activeWindow() == pTop; }, HANG_LIMIT_MS));
        QTest::mouseClick(pTop->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          tolBox()->mapTo(pTop, tolBox()->rect().center()));
        settle();
        ASSERT_EQ(tolBox(), focus()) << "the click left the focus on " << name(focus()).toStdString();
        if (row.bMouseGone) {
            mouseLeave(m_pGui->m_pPitchWidget);
            settle();
            ASSERT_TRUE(tolBox()->isVisible()) << "the strip hid with the box that has the focus";
        }
        row.record();
        ASSERT_TRUE(QTest::qWaitFor([pTop] { return QApplication::activeWindow() == pTop; }, HANG_LIMIT_MS))
            << "the active window is " << name(QApplication::activeWindow()).toStdString();
        settle();
        EXPECT_EQ(tolBox(), focus()) << "the focus is on " << name(focus()).toStdString();
        EXPECT_TRUE(tolBox()->isVisible()) << "the strip hides the box that has the focus";
        QTest::keyClick(pTop->windowHandle(), Qt::Key_Space);
        EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState()) << "Space played";
        k().setSoundState(CKernel::SOUND_OFF);
        QTest::keyClick(pTop->windowHandle(), Qt::Key_Escape);
    }
    pDock->setFloating(false);
    settle();
}

// A dialog only interrupts: when it closes, the window that was active when
// it opened (a floating panel too) is active again, and its keys go where
// they were. So also when the window manager hands the activation to the
// main window in the dialog's place, and when it has not yet told that the
// dialog was active by the time the user answered it (a loaded machine).
TEST_P(FocusHomeTest, ADialogGivesTheKeysBackToTheWindowThatOpenedIt)
{
    showTake();
    ASSERT_FALSE(HasFatalFailure());
    QDockWidget* pDock = m_pGui->m_pDockPitch;
    // The window manager's part, as openbox plays it.
    enum class Wm { MainInItsPlace, Late };
    // The answers are keys and clicks, as the user gives them.
    const auto answer = [](Wm wm, const std::function<void(QWidget*)>& fn) {
        return [wm, fn](QWidget* p) {
            if (wm == Wm::Late)
                QApplication::setActiveWindow(nullptr);
            fn(p);
        };
    };
    const auto escape = [](QWidget* p) { QTest::keyClick(p, Qt::Key_Escape); };
    const auto clickOn = [](QAbstractButton* pButton) { QTest::mouseClick(pButton, Qt::LeftButton); };
    const auto afterClose = [&](Wm wm) {
        if (wm == Wm::MainInItsPlace)
            QApplication::setActiveWindow(w());
        settle();
    };
    struct CPath
    {
        const char* szName;
        std::function<void(Wm)> fn;
    };
    const CPath paths[] = {
        {"the save question answered with Escape",
         [&](Wm wm) {
             w()->setWindowModified(true); // a project to save: its question opens
             CDialogAnswers a({answer(wm, escape)});
             w()->m_pActOpenExample->trigger();
             EXPECT_TRUE(a.allUsed()) << "no question opened";
             afterClose(wm);
         }},
        {"the transposition's original pitch and OK to its question",
         [&](Wm wm) {
             k().transpose(2, false);
             settle();
             CDialogAnswers a(
                 {answer(wm, [&](QWidget* p) { clickOn(p->findChild<QPushButton*>("buReset")); }),
                  answer(wm, [&](QWidget* p) { clickOn(qobject_cast<QMessageBox*>(p)->button(QMessageBox::Ok)); })});
             w()->m_pActTranspose->trigger();
             EXPECT_TRUE(a.allUsed()) << "the dialog or its question did not open";
             afterClose(wm);
         }},
    };
    struct CPlace
    {
        const char* szName;
        QWidget* pControl; // null: home
        QWidget* pPanel;   // the mouse over it shows the control's strip
        bool bFloating;
    };
    const CPlace places[] = {
        {"home", nullptr, nullptr, false},
        {"the staff head's numerator", staffHead()->timeNumSpin(), m_pGui->m_pNoteWidget, false},
        {"the tolerance in its docked panel", tolBox(), m_pGui->m_pPitchWidget, false},
        {"the tolerance in its floating panel", tolBox(), m_pGui->m_pPitchWidget, true},
    };
    for (const CPlace& place : places) {
        SCOPED_TRACE(place.szName);
        pDock->setFloating(place.bFloating);
        settle();
        for (const CPath& path : paths) {
            for (Wm wm : {Wm::MainInItsPlace, Wm::Late}) {
                SCOPED_TRACE(path.szName);
                SCOPED_TRACE(wm == Wm::Late ? "the window manager late" : "the main window activated in its place");
                activate();
                click(home());
                settle();
                QWidget* pTop = place.pControl ? place.pControl->window() : w();
                if (place.pControl) {
                    mouseEnter(place.pPanel, QPoint(5, 5));
                    ASSERT_TRUE(QTest::qWaitFor([&place] { return place.pControl->isVisible(); }, HANG_LIMIT_MS));
                    pTop->activateWindow();
                    // (A floating panel counts as active with its window.)
                    ASSERT_TRUE(QTest::qWaitFor([pTop] { return QApplication::activeWindow() == pTop; }));
                    QTest::mouseClick(pTop->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                      place.pControl->mapTo(pTop, place.pControl->rect().center()));
                    settle();
                    ASSERT_EQ(place.pControl, focus()) << "the click left the focus on " << name(focus()).toStdString();
                }
                path.fn(wm);
                const bool bBack =
                    QTest::qWaitFor([pTop] { return QApplication::activeWindow() == pTop; }, HANG_LIMIT_MS);
                EXPECT_TRUE(bBack) << "the active window is " << name(QApplication::activeWindow()).toStdString();
                if (!bBack)
                    continue;
                EXPECT_EQ(place.pControl ? place.pControl : home(), focus())
                    << "the focus is on " << name(focus()).toStdString();
                QTest::keyClick(pTop->windowHandle(), Qt::Key_Space);
                EXPECT_EQ(place.pControl ? CKernel::SOUND_OFF : CKernel::SOUND_PLAY, k().getSoundState())
                    << "Space after the dialog";
                k().setSoundState(CKernel::SOUND_OFF);
                QTest::keyClick(pTop->windowHandle(), Qt::Key_Escape);
            }
        }
    }
    pDock->setFloating(false);
    settle();
}

namespace {

// A box that the program shows by itself over a window of its own (the
// video window's error after its player failed) gives the activation back
// to that window once the user has clicked it away, also when the window
// manager hands it to the main window in the box's place.
TEST_P(FocusHomeTest, AnErrorBoxGivesTheActivationBackToTheWindowItStandsOver)
{
    showTake();
    ASSERT_FALSE(HasFatalFailure());
    m_pGui->showVideoDlg(false, 0, 1);
    QWidget* pVideo = m_pGui->videoDlg();
    ASSERT_TRUE(pVideo);
    pVideo->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pVideo));
    // The window manager activates the box on the user's click, tells it
    // late, and activates the main window in its place when it closes.
    CModalDriver drv([this](QWidget* pBox) {
        pBox->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pBox));
        QApplication::setActiveWindow(nullptr);
        QTest::mouseClick(qobject_cast<QMessageBox*>(pBox)->button(QMessageBox::Ok), Qt::LeftButton);
        QApplication::setActiveWindow(w());
    });
    QMetaObject::invokeMethod(pVideo, "_on_noPlayer");
    ASSERT_TRUE(drv.waitUntilDone());
    EXPECT_EQ("Video", drv.windowTitle().toStdString());
    EXPECT_TRUE(QTest::qWaitFor([pVideo] { return QApplication::activeWindow() == pVideo; }, HANG_LIMIT_MS))
        << "the active window is " << name(QApplication::activeWindow()).toStdString();
    m_pGui->closeVideoDlg();
    settle();
}

// The window that the user clicked into last, then another program: when
// that window of ours closes meanwhile (a progress that ends), the
// activation stays with the other program.
TEST_P(FocusHomeTest, AWindowThatClosesWhileAnotherProgramIsActiveTakesNothing)
{
    showTake();
    ASSERT_FALSE(HasFatalFailure());
    QDialog dlg(w());
    dlg.resize(200, 100);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    settle();
    // Another program: the window system takes the activation and says
    // that the application is inactive.
    QApplication::setActiveWindow(nullptr);
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(qApp, &inactive);
    settle();
    ASSERT_EQ(nullptr, QApplication::activeWindow());
    dlg.hide();
    settle();
    settle();
    EXPECT_EQ(nullptr, QApplication::activeWindow())
        << "the program took the activation for " << name(QApplication::activeWindow()).toStdString();
}

} // namespace

namespace {

// The window on the real sound manager with stand-in devices, whose
// microphone delivers silence when asked.
class TypedBoxAtTheSoundsStartTest : public FocusHomeTest
{
protected:
    void installSoundLayer() override { m_sound.install(); }
    // Sound as far as the program clock has run: a recording's time base.
    void feedMicrophone()
    {
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return m_sound.m_mic.isOpen() && m_sound.m_mic.m_nRate > 0; }, HANG_LIMIT_MS));
        m_sound.m_mic.push(int((getTickSecs() + 1.0) * m_sound.m_mic.m_nRate), [](qint64) { return qint16(0); });
    }

    CStandInSound m_sound;
};

} // namespace

// A number typed into the staff head and not confirmed applies when a sound
// that the singer starts disables the box. A new time stops the sound again
// at once. Every part of the window then shows the state that holds: the
// staff head whole and enabled with the box still chosen, the sound bar, and
// the panels that follow the cursor while the sound runs. A typed number
// that changes nothing lets the sound run, with the staff head disabled.
TEST_P(TypedBoxAtTheSoundsStartTest, EveryPartShowsTheStateThatHolds)
{
    showTake();
    SoundBar* pBar = m_pGui->m_pSoundBar;
    QSpinBox* pNum = staffHead()->timeNumSpin();
    struct Row
    {
        const char* szWhat;
        QAction* pAction;
        CKernel::SoundState state;
    };
    const Row rows[] = {
        {"play", pBar->m_pActPlay, CKernel::SOUND_PLAY},
        {"the mouse's sound", pBar->m_pActMouse, CKernel::SOUND_MOUSE},
        {"record", pBar->m_pActRecord, CKernel::SOUND_RECORD},
    };
    const auto headDisabled = [this] {
        std::vector<std::string> v;
        for (const QWidget* p : staffHead()->findChildren<QWidget*>())
            if (!p->isEnabled())
                v.push_back(name(p).toStdString());
        if (!staffHead()->isEnabled())
            v.push_back("the staff head");
        return v;
    };
    for (const Row& r : rows) {
        for (const bool bNewTime : {true, false}) {
            SCOPED_TRACE(std::string(r.szWhat) + (bNewTime ? ", a new time typed" : ", the same time typed"));
            hover(pNum);
            click(pNum);
            ASSERT_EQ(pNum, focus()) << "the focus is on " << name(focus()).toStdString();
            const int nBefore = doc().m_noteSett.m_time.m_nNum;
            const int nTyped = bNewTime ? (nBefore == 9 ? 7 : 9) : nBefore;
            pNum->selectAll();
            typeDigit(char('0' + nTyped));
            ASSERT_EQ(nBefore, doc().m_noteSett.m_time.m_nNum) << "applied while typing";
            if (r.state == CKernel::SOUND_RECORD)
                feedMicrophone();
            r.pAction->trigger(); // the singer's click on the sound bar
            settle();
            EXPECT_EQ(nTyped, doc().m_noteSett.m_time.m_nNum) << "the typed time applies as the sound starts";
            const CKernel::SoundState holds = k().getSoundState();
            EXPECT_EQ(bNewTime ? CKernel::SOUND_OFF : r.state, holds);
            if (holds == CKernel::SOUND_OFF) {
                EXPECT_EQ(std::vector<std::string>(), headDisabled()) << "disabled with the sound off";
                EXPECT_EQ(pNum, focus()) << "the focus is on " << name(focus()).toStdString();
            } else {
                EXPECT_FALSE(staffHead()->isEnabled()) << "the staff head takes keys while the sound runs";
            }
            EXPECT_EQ(holds == CKernel::SOUND_PLAY, pBar->m_pActPlay->isChecked());
            EXPECT_EQ(holds == CKernel::SOUND_MOUSE, pBar->m_pActMouse->isChecked());
            EXPECT_EQ(holds == CKernel::SOUND_RECORD, pBar->m_pActRecord->isChecked());
            const bool bFollows = holds == CKernel::SOUND_PLAY || holds == CKernel::SOUND_RECORD;
            EXPECT_EQ(bFollows, m_pGui->m_pMagnifierWidget->isFollowPlay()) << "the magnifier";
            EXPECT_EQ(bFollows, m_pGui->m_pOvertoneWidget->isFollowPlay()) << "the overtone panel";
            k().setSoundState(CKernel::SOUND_OFF);
            settle();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TypedBoxAtTheSoundsStartTest, ::testing::Values("de", "en"));
