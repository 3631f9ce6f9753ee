#pragma once
// CViewHub: what the practice views ask of the GUI coordinator (CGui), in
// one narrow interface until the coordinator exists: its two scroll-and-zoom
// bars, its sound-state requests, the suppression of the listening cursor,
// the main window's status bar and the staff head's width lock. The
// coordinator implements it (directly or through a small adapter) and hands
// it to the views it creates; tests hand in a fake. The views reach the
// kernel itself through g_pKernel, as every other widget does.
//
// The coordinator relays the kernel's notifications to the views' update
// slots (prefix on_) synchronously, before the kernel operation returns.
// GUI thread only.

#include "Kernel.h"

#include <QString>

class QWidget;
class ScrollZoomWidget;

class CViewHub
{
public:
    virtual ~CViewHub() = default;

    // The time bar (seconds) and the pitch bar (MIDI pitch, its total range
    // reversed: x0 is the highest displayed pitch + 0.5). Both exist for the
    // whole life of the views.
    virtual ScrollZoomWidget* xScrZ() = 0;
    virtual ScrollZoomWidget* yScrZ() = 0;
    // Asks for a sound state as the sound tool bar does (CGui::on_soundStateRequest:
    // the cursor kept in view, the recording tempo settled, failures shown).
    virtual void on_soundStateRequest(CKernel::SoundState state) = 0;
    // Hides or shows the listening cursor in every view that draws it.
    virtual void setMouseCursorSupr(bool bSuppress) = 0;
    virtual bool isMouseCursorSupr() = 0;
    // Writes into the main window's status bar, without time-out.
    virtual void showStatusText(const QString& sText) = 0;
    // Freezes or frees the staff head's width while the user drags or zooms.
    virtual void lockNoteWidth(bool bLock) = 0;
    // A view of the coordinator is being destroyed: forget its pointer.
    virtual void viewDestroyed(QWidget* pView) = 0;
};
