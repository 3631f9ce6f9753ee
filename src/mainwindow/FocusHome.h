#pragma once
// CFocusHome: where the keyboard focus rests in the main window, and when a
// key may go to a window shortcut.
//
// Every keyboard command of the window is a window shortcut (Space plays,
// Return records, Home rewinds, ...). They reach the window only while the
// focus rests on a widget that edits nothing: the home (the practice view).
// A control holds the focus only when the user put it there: by a click, by
// Tab or Shift+Tab, or by its mnemonic. Every other arrival (the window's
// activation at the start or after a dialog, a closed popup, a control that
// hides or is disabled, as the tool bar's overflow does) sends the focus
// home, or, in a floating dock, nowhere.
//
// Return confirms the value of the spin box or line edit that has the focus
// and the item of an open popup list; there it never records.
//
// Watches the application's events; GUI thread only. A child of the window.

#include <QObject>
#include <QPointer>

class QMainWindow;
class QWidget;

class CFocusHome : public QObject
{
    Q_OBJECT

public:
    // pHome: a child of pWindow that takes no keys of its own.
    CFocusHome(QMainWindow* pWindow, QWidget* pHome);
    ~CFocusHome() override;

    // Puts the focus home (the window remembers it while inactive).
    void goHome();
    // True when Return is the key that confirms something in pFocus or in the
    // open popup, rather than the Record key.
    static bool confirmsWithReturn(const QObject* pFocus);

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override;

private:
    // The window's own widgets and those of its floating docks.
    bool isOurs(const QWidget* pWidget) const;

    QMainWindow* m_pWindow;
    QPointer<QWidget> m_pHome;
    bool m_bTabKey = false; // a Tab or Shift+Tab key press is on its way
};
