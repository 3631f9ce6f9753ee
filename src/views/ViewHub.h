#pragma once
// CViewHub: everything the practice views ask of the kernel and of the GUI
// coordinator, in one narrow interface. The views never reach g_pKernel or
// g_pGui themselves: the coordinator (CGui) implements this class by
// forwarding each operation to the CKernel or CGui operation of the same
// name, and hands itself to the views it creates; tests hand in a fake.
//
// Notifications travel the other way as in the program: an operation that
// changes a cursor, the area or a setting makes the implementation call the
// views' update slots before it returns (the kernel's signals reach the
// views synchronously through the coordinator).
//
// Times in seconds, pitches MIDI numbers, sample indices of the current
// recording of the current practice mode. GUI thread only.

#include "CourseSpecialBehav.h"
#include "SongDoc.h"
#include "SongSample.h"
#include "SoundSettings.h"
#include "ViewTypes.h"

#include <QString>

class QWidget;
class ScrollZoomWidget;

class CViewHub
{
public:
    virtual ~CViewHub() = default;

    // ---- Kernel: the document and its conversions ----
    virtual CSongDoc* getDoc() = 0;
    // int(t x 100) limited to the current recording's samples.
    virtual int timeToSongSampleInd(double t) = 0;
    // (i + 0.5) / 100.
    virtual double songSampleIndToTime(int i) = 0;
    // The pitch sample at t of recording nRec of mode nMode (-1: current),
    // interpolated between its neighbours.
    virtual void getInterpolSongSample(double t, CSongSample& sample, bool bOtAmpl, int nMode,
                                       int nRec) = 0;
    // Pitch-axis value of a staff position of the notation's clef.
    virtual double linePosToPitch(int nPos) = 0;
    // Rating record of template tone nTone (a valid index).
    virtual void getSpToneRating(int nTone, CSpToneRating& rating) = 0;
    virtual bool useInternatTones() = 0;
    virtual CCourseSpecialBehav getCourseBehav() = 0;

    // ---- Kernel: cursors, area and sound ----
    virtual double getPlayCursor() = 0;
    virtual void setPlayCursor(double t) = 0;
    virtual double getPlayStart() = 0;
    virtual double getMouseCursor() = 0;
    virtual void setMouseCursor(double t) = 0;
    // The play cursor dSecs of sound ahead, wrapped into a running loop.
    virtual double getFuturePlayCursor(double dSecs) = 0;
    // The stretch the sound covers now (area with pre-roll, loop or all).
    virtual void getSoundInterestArea(double& t0, double& t1) = 0;
    virtual bool areaExists() = 0;
    virtual void setArea(double t0, double t1) = 0; // t1 <= t0 removes the area
    virtual ESoundState getSoundState() = 0;
    virtual bool setSoundState(ESoundState state) = 0;
    virtual void setSoundMuting(bool bMute) = 0;
    virtual bool isSoundMuting() = 0;
    virtual void setSoundOnlySpecTone(int nTone) = 0;
    virtual void changeDocSoundSett(const CSoundSettings& sett) = 0;
    virtual void changeSpToneSett(int nTone, const CToneScoreSettings& sett) = 0;

    // ---- GUI coordinator ----
    virtual ScrollZoomWidget* xScrZ() = 0; // the time bar (seconds)
    virtual ScrollZoomWidget* yScrZ() = 0; // the pitch bar, its range reversed
    // Asks for a sound state as the sound tool bar does (messages included).
    virtual void on_soundStateRequest(ESoundState state) = 0;
    virtual void setMouseCursorSupr(bool bSuppress) = 0;
    virtual bool isMouseCursorSupr() = 0;
    // The main window's status bar, without time-out.
    virtual void showStatusText(const QString& sText) = 0;
    // Freezes or frees the staff head's width while the user drags or zooms.
    virtual void lockNoteWidth(bool bLock) = 0;
    // A view of the coordinator is being destroyed: forget its pointer.
    virtual void viewDestroyed(QWidget* pView) = 0;
};
