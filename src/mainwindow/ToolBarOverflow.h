#pragma once
// CToolBarOverflow: the overflow of the main window's tool bars behaves as
// a popup. A tool bar too narrow for its items folds the last ones away;
// its extension button opens them in rows that lie over the view until the
// mouse leaves the bar. This closes them as well when the window changes
// its size (the rows would stay over the view, laid out for the old width)
// and when the user presses Escape, which then does nothing else. While
// the user's control in the rows has the focus (reached by its label's
// letter, see CFocusHome), they stay open when the mouse leaves, and fold
// back once the focus went elsewhere. A resize ends the rows' folding back
// at once, so that the bars are laid out at the new size.
//
// It finds the window's tool bars when it acts, so bars added later count
// too. Tool bars outside the main window's tool-bar areas (the sound bar)
// open their overflow as a menu, which closes by itself on Escape and on a
// click elsewhere; the window's resize closes it here too, since the menu
// would stay where it opened, apart from the bar's button. GUI thread.

#include <QObject>
#include <QPointer>

class QMainWindow;
class QToolBar;

class CToolBarOverflow : public QObject
{
    Q_OBJECT

public:
    // Watches pWindow, whose child it becomes.
    explicit CToolBarOverflow(QMainWindow* pWindow);

    // Whether a tool bar's overflow is open now.
    bool isOpen() const;
    // Closes every open overflow.
    void close();

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override;

private:
    QMainWindow* m_pWindow;
    // The bar whose rows stay open while the user's control in them has the
    // focus, although the mouse left it.
    QPointer<QToolBar> m_pHeld;
};
