#pragma once
// IFocusChoice: the main window's knowledge of the control the user put the
// keyboard focus on, which the widgets below the main window ask for: a
// strip around that control stays shown while a menu, a dialog, another
// window or a docking panel holds the focus for a while (isStripInUse in
// WidgetTools.h). The object that knows it is a direct child of the main
// window, so that the compiler checks what a widget finds there. GUI thread
// only.

class QWidget;

class IFocusChoice
{
public:
    // True when the chosen control is pWidget or lies within it, and is
    // enabled.
    virtual bool isChosenWithin(const QWidget* pWidget) const = 0;

protected:
    ~IFocusChoice() = default;
};
