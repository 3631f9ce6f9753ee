#include "LetterReach.h"

#include "TabChain.h"
#include "WidgetTools.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

// A text with the letter and the control it reaches.
struct CLetterText
{
    QWidget* pText;
    QWidget* pControl;
};

// The control that takes the focus for a text: a label's buddy (or what it
// hands the focus to), a button itself. A tool bar's button of an action
// shows the action's text without its letter: none.
QWidget* controlOf(QWidget* pText)
{
    QWidget* pControl = nullptr;
    if (auto* pLabel = qobject_cast<QLabel*>(pText))
        pControl = pLabel->buddy();
    else if (auto* pTool = qobject_cast<QToolButton*>(pText); !pTool || !pTool->defaultAction())
        pControl = qobject_cast<QAbstractButton*>(pText);
    while (pControl && pControl->focusProxy())
        pControl = pControl->focusProxy();
    return pControl;
}

QString textOf(const QWidget* pText)
{
    if (const auto* pLabel = qobject_cast<const QLabel*>(pText))
        return pLabel->text();
    return static_cast<const QAbstractButton*>(pText)->text();
}

// The hover strip or the tool bar that hides a text until it shows; null
// for a text that shows or hides for another reason.
QWidget* hidingPanelOf(QWidget* pText)
{
    QWidget* pPanel = pText->parentWidget();
    while (pPanel && !pPanel->isWindow() && !hasStrip(pPanel) && !qobject_cast<QToolBar*>(pPanel))
        pPanel = pPanel->parentWidget();
    return pPanel && !pPanel->isWindow() && pPanel->isVisible() ? pPanel : nullptr;
}

// The window and its shown floating panels, in that order.
std::vector<QWidget*> tops(QMainWindow* pWindow)
{
    std::vector<QWidget*> v{pWindow};
    for (QDockWidget* pDock : pWindow->findChildren<QDockWidget*>())
        if (pDock->isFloating() && pDock->isVisible())
            v.push_back(pDock);
    return v;
}

// Every text of the windows with Alt+nKey whose control can take the focus
// now or once the text shows.
std::vector<CLetterText> lettered(QMainWindow* pWindow, int nKey)
{
    const QKeySequence seq(int(Qt::ALT) | nKey);
    std::vector<CLetterText> v;
    for (QWidget* pTop : tops(pWindow)) {
        if (!pTop->isVisible())
            continue;
        for (QWidget* pText : pTop->findChildren<QWidget*>()) {
            if (!qobject_cast<QLabel*>(pText) && !qobject_cast<QAbstractButton*>(pText))
                continue;
            QWidget* pControl = controlOf(pText);
            if (!pControl || !pControl->isEnabled() || QKeySequence::mnemonic(textOf(pText)) != seq)
                continue;
            if (pText->isVisible() || hidingPanelOf(pText))
                v.push_back({pText, pControl});
        }
    }
    return v;
}

// Whether Qt's own shortcut reaches the text: it shows in the active
// window, or in the window of the active floating panel.
bool qtReaches(const QWidget* pText)
{
    const QWidget* pActive = QApplication::activeWindow();
    const QWidget* pTop = pText->window();
    if (pActive && pActive != pTop && pActive->windowType() == Qt::Tool && pActive->parentWidget())
        pActive = pActive->parentWidget()->window();
    return pText->isVisible() && pActive == pTop;
}

bool isMenuLetter(QMainWindow* pWindow, int nKey)
{
    const QKeySequence seq(int(Qt::ALT) | nKey);
    if (QMenuBar* pBar = pWindow->menuBar())
        for (const QAction* pAct : pBar->actions())
            if (pAct->isVisible() && QKeySequence::mnemonic(pAct->text()) == seq)
                return true;
    return false;
}

} // namespace

bool isLetterBeyondQt(QMainWindow* pWindow, int nKey)
{
    // A dialog or another window takes its letters for itself.
    const std::vector<QWidget*> v = tops(pWindow);
    if (QApplication::activeModalWidget() || std::find(v.begin(), v.end(), QApplication::activeWindow()) == v.end() ||
        isMenuLetter(pWindow, nKey))
        return false;
    for (const CLetterText& t : lettered(pWindow, nKey))
        if (!qtReaches(t.pText))
            return true;
    return false;
}

QWidget* nextLetterControl(QMainWindow* pWindow, int nKey)
{
    const std::vector<CLetterText> v = lettered(pWindow, nKey);
    const QWidget* pFocus = QApplication::focusWidget();
    size_t nFrom = 0; // after the text whose control has the focus
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].pControl == pFocus)
            nFrom = i + 1;
    for (size_t n = 0; n < v.size(); ++n) {
        const CLetterText& t = v[(nFrom + n) % v.size()];
        if (QWidget* pPanel = hidingPanelOf(t.pText); pPanel && !t.pText->isVisible()) {
            if (auto* pBar = qobject_cast<QToolBar*>(pPanel))
                openToolBarOverflow(pBar);
            else
                showStrip(pPanel);
        }
        if (t.pText->isVisible() && t.pControl->isVisible())
            return t.pControl;
    }
    return nullptr;
}
