#pragma once
// CFocusHome: where the keyboard focus rests in the main window, and when a
// key may go to a window shortcut.
//
// Every keyboard command of the window is a window shortcut (Space plays,
// Return records, Home rewinds, Escape stops, ...). They reach the window
// only while the focus rests on a widget that edits nothing: the home (the
// practice view). A control holds the focus only when the user put it there:
// by a click, by Tab or Shift+Tab, or by its mnemonic. An edit control so
// chosen (a spin box, a line edit, an editable list) keeps it when the focus
// comes back to it: after its own context menu or list closed, after a
// dialog closed, and when the window is active again. Every other arrival
// (at a control the user did not choose, at a button, check box or plain
// list after a popup or a dialog, at the next control when one hides or is
// disabled, as the tool bar's overflow does) sends the focus home, or, in a
// floating dock, nowhere; the control never sees that arrival, so it shows
// no text cursor.
//
// Return confirms the value of the spin box or line edit that has the focus
// and the item of an open popup list; there it never records. Escape in a
// control with no popup open sends the focus home and still reaches the
// window's Escape command.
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
    // A spin box, a line edit or an editable list: it takes typed keys.
    static bool isEditControl(const QObject* pObj);

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override;

private:
    // The window's own widgets and those of its floating docks.
    bool isOurs(const QWidget* pWidget) const;
    // Home, or out of the focus in a floating dock.
    void sendAway(QWidget* pWidget);
    // Whether the focus may stay where it arrives; notes the user's choice.
    bool acceptArrival(QWidget* pWidget, Qt::FocusReason r);

    QMainWindow* m_pWindow;
    QPointer<QWidget> m_pHome;
    QPointer<QWidget> m_pChosen; // the control the user last put the focus on
    bool m_bTabKey = false;      // a Tab or Shift+Tab key press is on its way
};
