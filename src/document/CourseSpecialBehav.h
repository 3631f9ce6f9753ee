#pragma once
// How the program behaves while an exercise of a course is open. A new
// record switches every effect off; it is what every reader gets when no
// exercise is open. "Until passed": until the kernel marks the open exercise
// passed (every target tone sung with an error of at most 0.5). Template mode
// is practice mode 1.

class CCourseSpecialBehav
{
public:
    // Applied when the exercise's document is built from its template:
    double m_dSpecZoomX = -1.0;    // > 0: template mode's horizontal zoom
    double m_dSpecZoomY = -1.0;    // > 0: template mode's vertical zoom
    bool m_bLockTolerance = false; // template mode: rating-tolerance controls disabled
    int m_nDisplayProfile = -1;    // >= 0: this display profile for template mode

    // First group: locks and reactions to passing.
    bool m_bLockDisplayProfile = false; // display-profile choice disabled until passed
    bool m_bLockBackgrClav = false;     // keyboard-background switch kept until passed
    bool m_bLockDiscrPitch = false;     // semitone-band switch kept until passed
    bool m_bLockScore = false;          // score switch kept until passed
    bool m_bBlinkOnPass = false;        // semitone bands blink when passed, then stay on
    bool m_bRealtimeOffOnOpen = false;  // real-time note display off when built from the template
    bool m_bLockRealtime = false;       // real-time note switch kept until passed
    bool m_bRealtimeOnOnPass = false;   // real-time note display on when passed

    int m_nScoreSign = -1; // staff head: -1 user's choice, 0 hidden, 1 shown (forced)
    int m_nClav = -1;      // keyboard at the left: same meaning

    // Second group: views and actions taken away.
    bool m_bNoMagnifier = false;   // magnifier off, its action disabled
    bool m_bNoOvertone = false;    // overtone view off, its action disabled
    bool m_bNoRestoreView = false; // resetting the view disabled
    bool m_bStartToneOnly = false; // until passed only the first or one picked tone sounds
    bool m_bNoModeFree = false;    // switching to free practice disabled
    bool m_bRateTotal = false;     // grade by the total rating (unsung tones count as wrong)
    bool m_bNoAreaDrag = false;    // template mode: no area dragging, no select-all
    bool m_bNoToneRange = false;   // template mode: no practice range over several tones
};
