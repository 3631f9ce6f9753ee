#pragma once
// FoldingWidgetAction: a tool-bar item made of widgets that stays within
// reach when the bar folds it. A tool bar outside a main window folds the
// items that do not fit into a menu behind its extension button. That menu
// cannot show a widget that lives in the bar, so Qt leaves such items out
// of it, and disables the button when nothing else folded. This action puts
// its widget into the bar and a copy of its own into each menu that shows
// it; the owner makes the copies, and they change the state through the
// bar's widget, so the bar's signals stay the only way out.
//
// The bar builds that menu anew each time it lays itself out, which would
// delete a copy while the user works with it: a change that the copy itself
// starts (a profile chosen, a volume moved) often changes something in the
// bar. So the bar in which such an item lies keeps its layout while its
// menu is open, and lays itself out once the menu has closed.
//
// GUI thread only.

#include <QWidgetAction>

#include <functional>

class QToolBar;

class FoldingWidgetAction : public QWidgetAction
{
    Q_OBJECT

public:
    using MakeCopy = std::function<QWidget*()>;
    using Sync = std::function<void(QWidget* pCopy)>;

    // pBarWidget: the item in the bar (owned by the bar, not by the action);
    // makeCopy: a new copy for a menu (owned by the action until the menu
    // lets it go); sync: brings a copy to the bar widget's present state.
    FoldingWidgetAction(QWidget* pBarWidget, MakeCopy makeCopy, Sync sync, QObject* pParent);

    // After each change of the bar widget's state that the copies show.
    void syncCopies();

protected:
    QWidget* createWidget(QWidget* pParent) override;
    void deleteWidget(QWidget* pWidget) override;

private:
    static void holdLayoutWhileMenuOpen(QToolBar* pBar);

    QWidget* m_pBarWidget;
    MakeCopy m_makeCopy;
    Sync m_sync;
};
