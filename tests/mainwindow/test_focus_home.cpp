// The keys of the main window: Return and Space are the Record and Play
// keys, digits and arrows command nothing. They reach the window's commands
// while the focus rests on the practice view; a control keeps them only when
// the user clicked into it, and Return there confirms the control's value.
// Keys go through the window system's path (shortcuts first, then the focus
// widget or the open popup), as typed. Pictures with --screenshots, in
// German and English.

#include "LanguageGuiTest.h"

#include "ActionWidget.h"
#include "DialogAnswers.h"
#include "GlobalConst.h"
#include "Gui.h"
#include "GuiTest.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "PitchWidget.h"
#include "SongRecording.h"
#include "SoundBar.h"
#include "SoundWidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>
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
};

} // namespace

TEST_P(FocusHomeTest, ReturnConfirmsTheControlAndRecordsNothing)
{
    showWindow(QSize(1366, 768));
    importTemplate(k(), 1, 1, {0.0, 2.0, 4.0, 6.0});
    doc().getRec()->m_vSongSamples[10].m_bValid = true; // a take that a recording would overwrite
    w()->m_pActShowPitch->setChecked(true);
    w()->m_pActShowSound->setChecked(true);
    m_pGui->m_pDockSound->raise();
    QCoreApplication::processEvents();
    const std::vector<bool> before = take();

    QSpinBox* pTol = m_pGui->m_pPitchWidget->getControl()->tolSpinBox();
    QLineEdit* pInstr = m_pGui->m_pSoundWidget->m_pEdSpecInstr;
    m_pGui->m_pSoundWidget->m_pBuSpecExpand->click(); // the instrument's row
    mouseEnter(m_pGui->m_pPitchWidget, QPoint(5, 5)); // the meter shows its controls
    QComboBox* pClef = staffHead()->clefTypeCombo();
    mouseEnter(m_pGui->m_pNoteWidget, QPoint(5, 5)); // the staff head opens its controls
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

    // The tool bar overflows and hides the octave box that had the focus;
    // Qt would hand it on to the time signature.
    w()->m_pCbOct->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(w()->m_pCbOct, focus());
    w()->resize(910, 512);
    QCoreApplication::processEvents();
    ASSERT_FALSE(w()->m_pCbOct->isVisible());
    expectKeysCommandTheWindow("the tool bar's overflow");
    if (screenshotsEnabled())
        saveScreenshot(w()->grab().toImage(), QStringLiteral("focus_overflow_910_%1").arg(GetParam()));

    staffHead()->timeNumSpin()->setFocus(Qt::MouseFocusReason);
    w()->m_pActWindMaximize->trigger();
    QCoreApplication::processEvents();
    w()->m_pActWindMaximize->trigger();
    QCoreApplication::processEvents();
    expectKeysCommandTheWindow("a maximised window back at its size");

    {
        staffHead()->timeNumSpin()->setFocus(Qt::MouseFocusReason);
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

INSTANTIATE_TEST_SUITE_P(Languages, FocusHomeTest, ::testing::Values("de", "en"));
