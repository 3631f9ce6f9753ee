#pragma once
// CPitchViewHub: what the magnifier, the keyboard strip, the pitch meter and
// the overtone panel ask of the GUI coordinator (CGui) and of the main
// window, in one narrow interface until they exist: the current discrete
// pitch and its override by a held on-screen key, the main view's pitch bar,
// the central widget's width, the main window's status bar and forgetting a
// widget that goes. The coordinator implements it (directly or through a
// small adapter) and hands it to these widgets; tests hand in a fake. The widgets reach the kernel itself through g_pKernel.
//
// The coordinator relays the kernel's notifications to the widgets' update
// slots (prefix on_) synchronously, and calls on_currDiscretePitchUpdate of
// the keyboard strip, the meter and the overtone panel whenever pitch,
// rating or note change. GUI thread only.

#include "MusicNote.h"

class QStatusBar;
class QWidget;
class ScrollZoomWidget;

class CPitchViewHub
{
public:
    virtual ~CPitchViewHub() = default;

    // CGui::getCurrDiscretePitch: MIDI pitch (INT_MIN none), rating state
    // (-1 none, 0 within the tolerance, 1 wrong) and the note.
    virtual void getCurrDiscretePitch(int& nPitch, int& nRating, CMusicNote& note) const = 0;
    // CGui::overwriteCurrDiscretePitch: a pitch 21..108 is shown as the
    // current discrete pitch (unrated) until INT_MIN ends the override.
    virtual void overwriteCurrDiscretePitch(int nPitch) = 0;
    // The main view's pitch bar (MIDI pitch, total range reversed: x0 is the
    // highest displayed pitch + 0.5); exists for the whole life of the widgets.
    virtual ScrollZoomWidget* yScrZ() = 0;
    // Width in pixels of the main window's central widget.
    virtual int getCentralWidgetWidth() const = 0;
    // The main window's status bar for the keyboards' key texts; may be null.
    virtual QStatusBar* statusBar() const = 0;
    // A widget of the coordinator is being destroyed: forget its pointer and
    // that of its dock.
    virtual void widgetDestroyed(QWidget* pWidget) = 0;
};
