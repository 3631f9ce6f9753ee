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
// home. Arrivals that the user did not cause never reach the control, so it
// shows no text cursor.
//
// Watches the application's events; GUI thread only. A child of the window.

#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QMainWindow;
class QWidget;

class CFocusHome : public QObject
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
    // A spin box, a line edit or an editable list: it takes typed keys.
    static bool isEditControl(const QObject* pObj);
    // A button, check box, slider or plain list: it takes the focus from the
    // keyboard only (Tab, Shift+Tab, its mnemonic), never from a click.
    static bool takesKeyboardFocusOnly(const QObject* pObj);

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override;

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
    // Gives the chosen control the focus back once it shows again, or
    // forgets it.
    void recheckChosen();
    // The chosen control takes the focus again if it shows and the focus
    // rests home or in another window.
    void resumeChosen();
    // When a window of ours turns active without a focus widget.
    void onActivated(QWidget* pWindow);
    // A button, check box, slider or plain list takes the focus by the
    // keyboard only; a control that Qt leaves out of the tab chain, or a
    // panel with a hover strip, becomes a tab stop.
    void applyFocusRule(QWidget* pWidget);
    // Tab or Shift+Tab to the next stop of the window that has the keys;
    // false when Qt's own step is left to do it.
    bool onTabKey(QWidget* pWidget, const QKeyEvent* pKey);
    bool onShortcutOverride(QObject* pObj, QKeyEvent* pKey);
    // Alt+nKey for a label whose hover strip is hidden; false when none.
    bool showMnemonicStrip(int nKey);

    QMainWindow* m_pWindow;
    QPointer<QWidget> m_pHome;
    QPointer<QWidget> m_pChosen;         // the control the user last put the focus on; null: home
    bool m_bTabKey = false;              // a Tab or Shift+Tab key press is on its way
    bool m_bSwallowShortcut = false;     // the key pressed belongs to a popup or a control
    QPointer<QWidget> m_pTabFrom;        // where the Tab step under way started
    QList<QWidget*> m_tabPassed;         // the panels that the Tab step under way passed into or by
    QPointer<QWidget> m_pPressedKeyOnly; // the control that takes no click focus under the last press
};
