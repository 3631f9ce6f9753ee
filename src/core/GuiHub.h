#pragma once
// CGuiHub: everything below the main window that must reach the GUI
// coordinator (CGui), in one interface. The coordinator implements it and
// hands itself to the views and panels it creates, and to the kernel
// (CKernel::setGuiHub); tests hand in a fake (tests/common/FakeGuiHub.h),
// and one contract test runs the same cases against both.
//
// The kernel side (the document, profiles, commits, cursors) forwards to
// the kernel, so that a panel can be tested over a document of its own.
// The coordinator relays the kernel's notifications to the widgets' update
// slots (prefix on_) synchronously, before the kernel operation returns,
// and calls on_currDiscretePitchUpdate of the keyboard strip, the meter, the
// overtone panel and the notation panel whenever pitch, rating or note
// change. The views and panels reach the kernel itself through g_pKernel;
// help is the kernel's (CKernel::getHelp). GUI thread only.

#include "Kernel.h"

#include <QString>

class CCourseSpecialBehav;
class CDisplaySettManager;
class CDisplaySettings;
class CMusicNote;
class CNoteSettings;
class CSongDoc;
class CSongDocGuiValues;
class CSongSample;
class QStatusBar;
class QWidget;
class ScrollZoomWidget;

class CGuiHub
{
public:
    virtual ~CGuiHub() = default;

    // ---- The document (forwarded to the kernel) ----
    virtual CSongDoc* getDoc() const = 0;
    virtual CDisplaySettManager* getDisplaySettManag() const = 0;
    virtual CCourseSpecialBehav getCourseBehav() const = 0;
    // CKernel::changeDocDisplaySett, of the current practice mode.
    virtual void changeDocDisplaySett(const CDisplaySettings& sett) = 0;
    // CKernel::changeDocNoteSett; the panels hear of it as a document
    // changed as a whole.
    virtual void changeDocNoteSett(const CNoteSettings& sett) = 0;
    // CKernel::linePosToPitch: the pitch-axis value of a staff position.
    virtual double linePosToPitch(int nPos) const = 0;
    // CKernel::getInterpolSongSample of the current recording, without
    // overtone amplitudes; t in seconds.
    virtual void getInterpolSongSample(double t, CSongSample& sample) const = 0;
    virtual double getPlayCursor() const = 0;  // seconds
    virtual double getMouseCursor() const = 0; // seconds

    // ---- What the kernel asks before the document changes ----
    // Fills the document's view values of practice mode nMode (0, 1; any
    // other leaves them alone): the scroll and zoom of both bars and what
    // the docks keep.
    virtual void getDocGuiValues(CSongDocGuiValues& values, int nMode) const = 0;

    // ---- The main view's bars and the window ----
    // The time bar (seconds) and the pitch bar (MIDI pitch, its total range
    // reversed: x0 is the highest displayed pitch + 0.5). Both exist for the
    // whole life of the views and panels.
    virtual ScrollZoomWidget* xScrZ() const = 0;
    virtual ScrollZoomWidget* yScrZ() const = 0;
    // The pitch bar's top edge (x1) and zoom in pixels per semitone, with
    // defaults before the bar exists.
    virtual double getPitchAxisX1() const = 0;
    virtual double getPitchAxisZoomF() const = 0;
    // Width in pixels of the main window's central widget.
    virtual int getCentralWidgetWidth() const = 0;
    // The main window's status bar (may be null), and a text in it without
    // time-out.
    virtual QStatusBar* statusBar() const = 0;
    virtual void showStatusText(const QString& sText) = 0;

    // ---- Requests ----
    // Asks for a sound state as the sound tool bar does (the cursor kept in
    // view, the recording tempo settled, failures shown).
    virtual void on_soundStateRequest(CKernel::SoundState state) = 0;
    // Hides or shows the listening cursor in every view that draws it.
    virtual void setMouseCursorSupr(bool bSuppress) = 0;
    virtual bool isMouseCursorSupr() const = 0;
    // Freezes or frees the staff head's width while the user drags or zooms.
    virtual void lockNoteWidth(bool bLock) = 0;

    // ---- The current discrete pitch ----
    // MIDI pitch (INT_MIN none), rating state (-1 none, 0 within the
    // tolerance, 1 wrong) and the note; a note whose m_nToneIndex is 1 is
    // the score's own note of the tone.
    virtual void getCurrDiscretePitch(int& nPitch, int& nRating, CMusicNote& note) const = 0;
    // A pitch 21..108 is shown as the current discrete pitch (unrated) until
    // a pitch outside that range (INT_MIN) ends the override.
    virtual void overwriteCurrDiscretePitch(int nPitch) = 0;

    // A view or panel of the coordinator (or its sound tool bar) is being
    // destroyed: forget its pointer (and that of its dock).
    virtual void widgetDestroyed(QWidget* pWidget) = 0;
};
