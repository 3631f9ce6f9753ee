#pragma once
// IStripForKeys: a panel whose strip of controls shows while the mouse is
// over it (a hover strip). The main window's tab chain and labels' letters
// show the strip for the keyboard as the mouse shows it, through this
// interface, so that a panel that offers it is checked by the compiler.
// GUI thread only.

class IStripForKeys
{
public:
    // Shows the strip (Tab, Shift+Tab, a label's letter reaching a control
    // in it, or a press that lands on it before the mouse's entering did);
    // it stays while the focus is in it. True when it was hidden.
    virtual bool showStripForKeys() = 0;

protected:
    ~IStripForKeys() = default;
};
