#pragma once
// CFocusHome: where the keyboard focus rests in the main window, and when
// Return and Space are the window's Record and Play keys.
//
// Return records and Space plays only while the focus rests home (the
// practice view). Anywhere else the key belongs to the control that has the
// focus (a spin box or a line edit confirms, a button presses, a check box
// toggles) or does nothing. Escape stops play from anywhere and sends the
// focus home; with a popup open it only closes the popup.
//
// The focus is where the user last put it: by a click into an edit control
// or onto a picture (home), by Tab or Shift+Tab, by a mnemonic, or by Escape
// (home). Buttons, check boxes, sliders and plain lists take it only from
// the keyboard, so that a click on them leaves it where it was. Everything
// else that moves it (the menu bar and its menus, context menus, popups,
// dialogs, floating panels, other programs, the tool bars' overflow) only
// interrupts: when the focus comes back to the window, it goes to the
// control the user chose if that still shows and is enabled, otherwise
// home. The menu bar's keyboard mode (Alt alone) is such a menu: Escape or a
// click elsewhere ends it, and the keys go back. Arrivals that the user did
// not cause never reach the control, so it shows no text cursor. Only a left
// click chooses: a press of another button (the view's scroll and zoom
// drags, a context menu) leaves the focus where it was.
//
// A floating panel belongs to the window: where no control of it has the
// focus, the keys are home's. When a window of ours turns active, its keys go
// to the chosen control if that lies in it, otherwise home.
//
// The desktop is the user's: the activation is never taken from another
// program. Only when the window of ours that had it goes away (a dialog
// closes, a floating panel docks) does the window that opened the dialog,
// or else the main window, take it over. A dialog that the user's key or
// click answered had it, though the window manager may not have said so
// yet. A panel that the user floats or docks gives it to the window where
// the chosen control now lies.
//
// Watches the application's events; GUI thread only. A child of the window.
// Its rules lie in three files: the keys at home (FocusHome.cpp), the chosen
// control (FocusHomeChoice.cpp) and the hand-back of the activation
// (FocusHomeHandBack.cpp).

#include "FocusChoice.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

class QDialog;
class QKeyEvent;
class QMainWindow;
class QMenuBar;
class QMouseEvent;
class QPoint;
class QWidget;

class CFocusHome : public QObject, public IFocusChoice
{
    Q_OBJECT

public:
    // pHome: a child of pWindow that takes no keys of its own.
    CFocusHome(QMainWindow* pWindow, QWidget* pHome);
    ~CFocusHome() override;

    // Puts the focus home and forgets the user's control: after a load, or
    // when the window's layout changes under it.
    void goHome();
    // True when the focus rests home, where Return records and Space plays.
    bool isAtHome() const;
    // IFocusChoice: whether the chosen control lies within pWidget.
    bool isChosenWithin(const QWidget* pWidget) const override;
    // A spin box, a line edit or an editable list: it takes typed keys.
    static bool isEditControl(const QObject* pObj);
    // A button, check box, slider or plain list: it takes the focus from the
    // keyboard only (Tab, Shift+Tab, its mnemonic), never from a click.
    static bool takesKeyboardFocusOnly(const QObject* pObj);

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override;

private slots:
    // A panel of the window floated or docked (a double click on its title,
    // its float button, a drag): the window that goes away or appears only
    // interrupts the user's work, whatever the window manager activates
    // after it. Where the user worked in the program, the window where the
    // chosen control now lies (else the window worked in, or the main
    // window) takes the activation.
    void on_dockPlaced();

private:
    void setChosen(QWidget* pWidget);
    // The window's own widgets and those of its floating docks.
    bool isOurs(const QWidget* pWidget) const;
    // The control the user chose if it still shows and is enabled.
    QWidget* chosen() const;
    // Where the focus belongs within pWidget's window: the chosen control,
    // home, or (in a floating dock without the chosen control) nowhere.
    QWidget* targetIn(const QWidget* pWidget) const;
    // Notes the user's choice, or hands the focus on where it belongs;
    // false when the arrival must not reach pWidget.
    bool onFocusIn(QWidget* pWidget, int nReason);
    // The window system's press, before any widget sees it: whether it lands
    // on a control that a click must not focus, and no button but the left
    // one gives the focus to a picture.
    void onWindowPress(QObject* pObj, const QMouseEvent* pPress);
    // A control (or a part of one) lies at pos of the window pTop.
    static bool isControlAt(QWidget* pTop, const QPoint& pos);
    // The pictures that a press of another button than the left one found
    // take click focus again.
    void restoreClickFocus();
    // True when the key is taken here.
    bool onKeyPress(QObject* pObj, const QKeyEvent* pKey);
    // A widget shows, the focus leaves one, a window turns active or a dialog
    // hides: the focus may be gone from a window of ours with nothing to take
    // it.
    void onShow(QWidget* pWidget);
    void onFocusGone(QWidget* pTop);
    // Gives the chosen control the focus back once it shows and is enabled
    // again.
    void recheckChosen();
    // The chosen control takes the focus again if it shows, is enabled and
    // the focus rests home or in another window.
    void resumeChosen();
    // The chosen control is enabled again (a recording is over): the hover
    // strips around it, which hid meanwhile where the mouse had left them,
    // show again, and it takes the focus as resumeChosen gives it.
    void resumeDisabledChosen();
    // When a window of ours turns active without a focus widget. bWasActive:
    // the application was active when the focus went, in pWasActive.
    // pOpener: the window that was active when the dialog that closed opened.
    void onActivated(QWidget* pWindow, bool bWasActive, const QPointer<QWidget>& pWasActive,
                     const QPointer<QWidget>& pOpener = nullptr);
    // A key or a click reached pWidget: the window where the user works.
    void noteInput(const QWidget* pWidget);
    // The main window's state changed (full screen, maximised, restored,
    // minimised and back, by key, command or the window manager): the
    // floating panel where the user worked keeps the keys. Hands the
    // activation back to it, or waits for the window manager's activation of
    // the main window that answers the change.
    void onStateChange(Qt::WindowStates oldState);
    // The main window turned active as the window manager's answer to its
    // state change, not by the user's choice: the panel gets the activation
    // back; true when it does.
    bool handBackAfterStateChange();
    // Activates pWorked again once Qt has handled the event under way; false
    // when it is no floating window of ours that shows.
    bool handBack(QWidget* pWorked);
    // A dialog opens, or closes: the window that opened it gets the
    // activation back.
    void onDialogShown(QDialog* pDialog);
    void onDialogHidden(QDialog* pDialog);
    // onActivated for pTop once Qt has handled the event under way.
    void lookAgain(QWidget* pTop, bool bWasActive, QWidget* pWasActive, const QPointer<QWidget>& pOpener = nullptr);
    // A button, check box, slider or plain list takes the focus by the
    // keyboard only; a control that Qt leaves out of the tab chain, or a
    // panel with a hover strip, becomes a tab stop.
    void applyFocusRule(QWidget* pWidget);
    // Tab or Shift+Tab to the next stop of the window that has the keys;
    // false when Qt's own step is left to do it.
    bool onTabKey(QWidget* pWidget, const QKeyEvent* pKey);
    bool onShortcutOverride(QObject* pObj, QKeyEvent* pKey);
    // The overflow of one of the window's tool bars is open.
    bool isOverflowOpen() const;
    // The window's menu bar while it holds the keys in its keyboard mode
    // (after Alt, or a menu closed by Escape) with no menu open; else null.
    QMenuBar* menuBarWithKeys() const;
    // The menu bar's keyboard mode ends as a menu does: the keys go back to
    // where the user left them, the chosen control or home.
    void giveKeysBack(QWidget* pBar);
    // Alt+nKey for a label whose hover strip is hidden; false when none.
    bool showMnemonicStrip(int nKey);

    QMainWindow* m_pWindow;
    QPointer<QWidget> m_pHome;
    QPointer<QWidget> m_pChosen;         // the control the user last put the focus on; null: home
    bool m_bTabKey = false;              // a Tab or Shift+Tab key press is on its way
    bool m_bSwallowShortcut = false;     // the key pressed belongs to a popup or a control
    bool m_bMenuByClick = false;         // the menu bar's menu was opened by a click, not by Alt
    QPointer<QWidget> m_pTabFrom;        // where the Tab step under way started
    QList<QWidget*> m_tabPassed;         // the panels that the Tab step under way passed into or by
    QPointer<QWidget> m_pPressedKeyOnly; // the control that takes no click focus under the last press
    // Pictures whose click focus a press of another button than the left one
    // holds back until the press reached its widget, with their policies.
    std::vector<std::pair<QPointer<QWidget>, int>> m_vHeldClickFocus;
    // The window that the last key or click reached, while the application
    // stayed active since.
    QPointer<QWidget> m_pInputWindow;
    // The window that the main window's next activation goes back to: the
    // window manager's answer to a change of its state is still to come.
    QPointer<QWidget> m_pStateHandBack;
    // The dialogs that show, with the window that was active when each opened.
    std::vector<std::pair<QPointer<QDialog>, QPointer<QWidget>>> m_vOpeners;
};
