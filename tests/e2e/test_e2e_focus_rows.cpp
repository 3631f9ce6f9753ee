// The focus table's rows: what a user does between two digits typed into
// an edit control, each crossed with the table's controls (docked and
// floating). A row does only what a user does; after its action the way
// back to a window is a click on its title, never a call on the window.

#include "E2eFocus.h"

#include "MainWindow.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "WidgetTools.h"

#include <QComboBox>
#include <QDockWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace e2e::focus {

// The user's way back to the control's window after an action in another
// one of the program: a click on its title, where it is not active.
void backByTitle(const CControl& c)
{
    backByTitle(c.box()->window(), c.sName);
}

// A click on the title of the menu bar's nMenu-th menu, through the window.
void clickMenuTitle(int nMenu)
{
    QMenuBar* pBar = window()->menuBar();
    const QList<QAction*> menus = pBar->actions();
    if (nMenu >= menus.size())
        return;
    click(pBar, Qt::LeftButton, pBar->actionGeometry(menus[nMenu]).center());
}

// The pitch meter's title: a point of the bar that Qt draws over the panel,
// docked or floating, away from its buttons.
QPoint pitchTitlePoint()
{
    QDockWidget* pDock = g_pGui->m_pDockPitch;
    return pDock->mapToGlobal(QPoint(pDock->width() / 3, 6));
}

// The user floats the docked pitch meter or docks the floating one by a
// double click on its title (Qt's own, docked or floating). With bOther,
// another program was clicked before, and then the panel's title, which
// gives the panel's window the activation.
void doubleClickPitchTitle(COtherProgram* pOther, const CControl& c, bool bOther)
{
    const CUserActs acts;
    QDockWidget* pDock = g_pGui->m_pDockPitch;
    const bool bWasFloating = pDock->isFloating();
    if (bWasFloating)
        raiseIfUnder(pDock, pDock->mapFromGlobal(pitchTitlePoint()), "the pitch meter");
    if (bOther) {
        if (!pOther->click(c.sName))
            return;
        const QPoint pt = pitchTitlePoint();
        xdotool({"mousemove", QString::number(pt.x()), QString::number(pt.y()), "click", "1"});
        const bool bActive =
            waitFor([pDock]() { return QApplication::activeWindow() == pDock->window(); }, HANG_LIMIT_MS);
        check(bActive, c.sName + ": a click on the pitch meter's title activates its window (active " +
                           nameOf(QApplication::activeWindow()) + ")");
        settle(300); // no double click
    }
    const QPoint pt = pitchTitlePoint();
    xdotool({"mousemove", QString::number(pt.x()), QString::number(pt.y()), "click", "--repeat", "2", "--delay", "80",
             "1"});
    check(waitFor([pDock, bWasFloating]() { return pDock->isFloating() != bWasFloating && isOnScreen(pDock); },
                  HANG_LIMIT_MS),
          QString("a double click on the pitch meter's title %1 it").arg(bWasFloating ? "docks" : "floats"));
}

void checkRow(const CControl& c, const CInterruption& in, CSoundWatch& watch, CUnaskedWatch& unasked)
{
    const QString sRow = label(c, in);
    const std::vector<CSongSample> take = doc().getRec()->m_vSongSamples;
    watch.reset();
    const int nBefore = c.box() ? c.box()->value() : 0;
    if (!startTyping(c)) {
        check(false,
              sRow + ": the control takes the focus by a click (focus on " + nameOf(QApplication::focusWidget()) + ")");
        return;
    }
    QSpinBox* pBox = c.box();
    in.fn(c);
    unasked.checkNoneActive(sRow);
    // The window manager grants the activation in its own time.
    waitFor([pBox]() { return QApplication::focusWidget() == pBox; }, HANG_LIMIT_MS);
    QWidget* pFocus = QApplication::focusWidget();
    check(pFocus == pBox, sRow + ": the focus is back in the control (it is on " + nameOf(pFocus) + ")");
    // A box that applies on confirm: the interruption confirmed nothing.
    if (!pBox->keyboardTracking())
        check(pBox->value() == nBefore, sRow + QString(": the interruption applies nothing typed (the box's value is "
                                                       "%1, before the typing %2)")
                                                   .arg(pBox->value())
                                                   .arg(nBefore));
    key(Qt::Key_2);
    key(Qt::Key_Return);
    check(!watch.m_bRecorded && g_pKernel->getSoundState() == CKernel::SOUND_OFF, sRow + ": Return records nothing");
    check(pBox->value() == 12,
          sRow + QString(": the digits and Return confirm 12 (the box holds %1)").arg(pBox->text()));
    key(Qt::Key_Space);
    check(!watch.m_bRecorded && !watch.m_bPlayed, sRow + ": Space neither plays nor records");
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    check(doc().getRec()->m_vSongSamples == take, sRow + ": the take's samples are unchanged");
    key(Qt::Key_Escape); // home again
}

std::vector<CInterruption> interruptions(COtherProgram* pOther)
{
    std::vector<CInterruption> rows = {
        {"the octave list opened by a click, Escape",
         [](const CControl& c) {
             click(window()->m_pCbOct);
             check(QApplication::activePopupWidget() != nullptr, "a click opens the octave list");
             key(Qt::Key_Escape);
             backByTitle(c);
         }},
        {"Alt alone, then Escape",
         [](const CControl&) {
             key(Qt::Key_Alt);
             escapeMenus();
         }},
        {"Alt and a menu's letter, Escape twice",
         [](const CControl&) {
             const QString sTitle = freeMenuTitle();
             check(!sTitle.isEmpty(), "a menu's letter is free of the window's labels and buttons");
             altLetter(sTitle);
             check(QApplication::activePopupWidget() != nullptr, "Alt and the letter open the menu " + sTitle);
             escapeMenus();
         }},
        {"the Menu key's context menu, Escape",
         [](const CControl&) {
             // Through the X server: the window system's plugin makes the
             // key's context menu event.
             const auto pOpened = escapeWhenOpen();
             xdotool({"key", "Menu"});
             checkOpened(pOpened, "the Menu key opens the control's context menu");
         }},
        {"a right click's context menu, Escape",
         [](const CControl& c) {
             const auto pOpened = escapeWhenOpen();
             click(c.box(), Qt::RightButton);
             checkOpened(pOpened, "a right click opens the control's context menu");
         }},
        {"the notation dialog (More...), Escape",
         [](const CControl& c) {
             moveMouse(g_pGui->m_pNoteWidget, QPoint(g_pGui->m_pNoteWidget->width() / 2, 5));
             QPushButton* pMore = staffHead()->moreButton();
             const bool bShows = waitFor([pMore]() { return pMore->isVisible(); }, HANG_LIMIT_MS);
             check(bShows, "the staff head's strip shows More... under the mouse");
             if (!bShows)
                 return;
             const auto pOpened = escapeWhenOpen();
             click(pMore);
             checkOpened(pOpened, "More... opens the notation dialog");
             backByTitle(c);
         }},
        // Opened while the control's window is active: when the
        // box closes, the window manager activates the main window, and the
        // window that opened it takes the activation back (the box is
        // answered once the window manager has activated it, see
        // escapeWhenOpen).
        {"the save question answered with Escape",
         [](const CControl&) {
             window()->setWindowModified(true); // a project to save: its question opens
             const auto pOpened = escapeWhenOpen();
             const CUserActs acts; // the menu's command
             window()->m_pActOpenExample->trigger();
             checkOpened(pOpened, "the save question opens");
         }},
        // From the empty lines above the staff, where the right button
        // opens no note's menu.
        {"a right-button drag in the view (it scrolls)",
         [](const CControl&) {
             drag(home(), QPoint(home()->width() / 3, 45), Qt::RightButton, Qt::NoModifier, QPoint(-120, 60));
         }},
        {"a right-button drag with Ctrl in the view (it zooms)",
         [](const CControl&) {
             drag(home(), QPoint(home()->width() / 3, 45), Qt::RightButton, Qt::ControlModifier, QPoint(-120, 60));
         }},
        {"the floating sound panel clicked, then the window",
         [](const CControl& c) {
             check(clickTitle(g_pGui->m_pDockSound), "a click on the floating sound panel's title activates it");
             settle(100);
             backByTitle(c);
         }},
        {"the pitch meter's panel undocked and docked again, then the window",
         [](const CControl& c) {
             QDockWidget* pDock = g_pGui->m_pDockPitch;
             const bool bFloating = pDock->isFloating();
             placeDock(pDock, !bFloating);
             placeDock(pDock, bFloating);
             backByTitle(c);
         }},
        {"another program clicked, then the window's title",
         [pOther](const CControl& c) {
             // The mouse goes over to it and stays away while the strips'
             // time passes, then comes back to the window's title.
             if (!pOther->click(c.sName))
                 return;
             pOther->checkStaysActive(c.sName);
             settle(1500);
             check(clickTitle(c.box()->window()), c.sName + ": a click on the title activates the window again");
         }},
        {"the mouse leaves the panel and its strip's time passes",
         [](const CControl&) {
             moveMouse(home(), home()->rect().center());
             settle(1500);
         }},
        // The window's states change under the control's window, whichever
        // it is: the control keeps the keys without the user's coming back.
        {"the window maximised and back by its menu",
         [](const CControl&) { toggleWindowState(window()->m_pActWindMaximize, Qt::WindowMaximized); }},
        {"the window full screen and back by its menu",
         [](const CControl&) { toggleWindowState(window()->m_pActWindFullScreen, Qt::WindowFullScreen); }},
        {"F11 twice", [](const CControl&) { toggleWindowState(nullptr, Qt::WindowFullScreen); }},
        {"the window minimised by its key and back by the window manager", [](const CControl&) { minimiseAndBack(); }},
        // The window manager's own way: a double click on the window's
        // title, twice, which activates the window first.
        {"the window maximised and back by a double click on its title",
         [](const CControl&) {
             const CUserActs acts;
             MainWindow* pWin = window();
             // A title above the screen's edge: the window is placed where
             // its title shows, as a user drags it there first.
             const QRect was = pWin->geometry();
             pWin->setGeometry(QRect(was.topLeft() + QPoint(40, 60), was.size() * 4 / 5));
             waitForGeometry("placed with its title on the screen",
                             [pWin]() { return !uncoveredTitlePoint(pWin).isNull(); });
             const QString sState = QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ");
             for (const bool bMax : {true, false}) {
                 const QPoint pt = uncoveredTitlePoint(pWin);
                 check(!pt.isNull(), "the window's title shows (its frame " + geometryOf(pWin) + ")");
                 if (pt.isNull())
                     break;
                 xdotool({"mousemove", QString::number(pt.x()), QString::number(pt.y()), "click", "--repeat", "2",
                          "--delay", "80", "1"});
                 waitForGeometry(bMax ? "maximised by a double click on its title"
                                      : "its normal state back by a double click on its title",
                                 [pWin, bMax, sState]() {
                                     return pWin->windowHandle()->isExposed() && wmStates().contains(sState) == bMax;
                                 });
             }
             pWin->setGeometry(was);
             waitForGeometry("placed where it was", [pWin, was]() { return pWin->geometry() == was; });
         }},
        {"the window narrowed until its bars fold, and widened again",
         [](const CControl&) { widen(narrowUntilTheBarsFold()); }},
        {"a menu opened by a click and closed with Escape, then another program and the title",
         [pOther](const CControl& c) {
             clickMenuTitle(1);
             check(QApplication::activePopupWidget() != nullptr, "a click on the menu bar opens a menu");
             key(Qt::Key_Escape);
             if (!pOther->click(c.sName))
                 return;
             check(clickTitle(c.box()->window()), c.sName + ": a click on the title activates the window again");
         }},
        // Qt leaves the menu bar in its keyboard mode after one Escape, its
        // title lit: the keys typed at once go where they went before.
        {"a menu opened by a click and closed with one Escape, the keys at once",
         [](const CControl& c) {
             clickMenuTitle(1);
             check(QApplication::activePopupWidget() != nullptr, "a click on the menu bar opens a menu");
             key(Qt::Key_Escape);
             check(!QApplication::activePopupWidget(), "one Escape closes the menu");
             backByTitle(c);
         }},
        {"the tool bars' overflow opened by a click, Escape",
         [](const CControl& c) {
             const QSize normal = narrowUntilTheBarsFold();
             QToolButton* pExt = toolBarExtension(window()->m_pTbOct);
             check(pExt && pExt->isVisible(), "the octave's tool bar has an overflow button");
             if (pExt && pExt->isVisible()) {
                 click(pExt);
                 settle(300);
                 check(isToolBarOverflowOpen(window()->m_pTbOct), "a click opens the overflow, and it stays");
                 key(Qt::Key_Escape);
                 check(!isToolBarOverflowOpen(window()->m_pTbOct), "Escape closes the overflow");
             }
             backByTitle(c);
             widen(normal);
         }},
    };
    // The pitch meter floated where it was docked and docked where it
    // floated, by a double click on its title: the window that goes away
    // or appears, whatever the window manager activates after it, only
    // interrupts; the control's window has the keys. Also after another
    // program, once the user came back by the panel's title.
    for (const bool bOther : {false, true})
        rows.push_back({bOther ? "another program clicked, the pitch meter's title, then a double click on it"
                               : "the pitch meter floated or docked by a double click on its title",
                        [pOther, bOther](const CControl& c) { doubleClickPitchTitle(pOther, c, bOther); }});
    return rows;
}

} // namespace e2e::focus
