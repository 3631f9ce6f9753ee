// Every label's and button's letter in a floating panel reaches its
// control from the main window, in German and English: the panel takes the
// keys, and a letter that other texts of the window share moves on from
// text to text until it gets there ("Toleranz" shares its T with the staff
// head's "Takt und Tonart" in German), as Qt's own letters do.

#include "LanguageGuiTest.h"

#include "Gui.h"
#include "GuiTest.h"
#include "HangLimit.h"
#include "LetterTexts.h"
#include "PitchWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <cstdio>

#include <string>
#include <vector>

namespace {

class PanelLettersTest : public MusicFontLanguageTest
{
};

} // namespace

TEST_P(PanelLettersTest, EveryLetterOfAFloatingPanelReachesItsControl)
{
    showWindow(QSize(1366, 768));
    importTemplate(k(), 1, 1, {0.0, 2.0});
    std::vector<int> menuLetters;
    for (const QAction* pAct : w()->menuBar()->actions())
        menuLetters.push_back(QKeySequence::mnemonic(pAct->text())[0] & ~int(Qt::ALT));
    int nChecked = 0;
    for (QDockWidget* pDock : {m_pGui->m_pDockPitch, m_pGui->m_pDockSound, m_pGui->m_pDockDisplay}) {
        pDock->show();
        pDock->setFloating(true);
        settle();
        std::vector<QWidget*> texts; // those that show, the pitch meter's in its strip
        mouseEnter(m_pGui->m_pPitchWidget, QPoint(5, 5));
        settle();
        for (QWidget* p : pDock->findChildren<QWidget*>()) {
            const int n = letterOf(p);
            if (n && p->isVisible() && controlOf(p)->isEnabled() &&
                std::find(menuLetters.begin(), menuLetters.end(), n) == menuLetters.end())
                texts.push_back(p);
        }
        for (QWidget* pText : texts) {
            const int nLetter = letterOf(pText);
            QWidget* pControl = controlOf(pText);
            SCOPED_TRACE(pDock->objectName().toStdString() + ": Alt+" + QKeySequence(nLetter).toString().toStdString() +
                         " for " +
                         (qobject_cast<QLabel*>(pText) ? static_cast<QLabel*>(pText)->text()
                                                       : static_cast<QAbstractButton*>(pText)->text())
                             .toStdString());
            int nShared = 0; // the texts of the window and its panels with the letter
            for (QWidget* p : w()->findChildren<QWidget*>())
                nShared += letterOf(p) == nLetter;
            w()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w()));
            QTest::keyClick(w()->windowHandle(), Qt::Key_Escape); // home
            settle();
            for (int i = 0; i < nShared && QApplication::focusWidget() != pControl; ++i) {
                QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key(nLetter), Qt::AltModifier);
                settle();
            }
            const QWidget* pFocus = QApplication::focusWidget();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == pControl; }, HANG_LIMIT_MS))
                << "after " << nShared << " presses the focus is on "
                << (pFocus ? pFocus->metaObject()->className() : "nothing");
            EXPECT_TRUE(QTest::qWaitForWindowActive(pDock)) << "the panel does not take the keys";
            ++nChecked;
        }
        pDock->setFloating(false);
        settle();
    }
    // The tolerance and the texts that the sound's and the display's panels
    // show at their first size (5 in German, 7 in English).
    EXPECT_GE(nChecked, 5);
    std::printf("%d letters of floating panels reached\n", nChecked);
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelLettersTest, ::testing::Values("de", "en"));
