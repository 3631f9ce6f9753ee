#pragma once
// CViewStates: how the lists and trees of a window stand (their open
// branches and scroll positions), taken before a change that may be taken
// back, and put back with it: a value typed and then refused leaves a
// list as it was, not opened and scrolled to where the typing passed.
// GUI thread.

#include <QPersistentModelIndex>
#include <QPointer>

#include <vector>

class QAbstractItemView;
class QWidget;

class CViewStates
{
public:
    // How the item views in pWindow stand now.
    void take(const QWidget* pWindow);
    // They stand so again (those that still exist); then forgets them.
    void putBack();
    void clear() { m_views.clear(); }

private:
    struct CView
    {
        QPointer<QAbstractItemView> pView;
        int nScrollX = 0, nScrollY = 0;
        std::vector<QPersistentModelIndex> open; // a tree's open branches
    };
    std::vector<CView> m_views;
};
