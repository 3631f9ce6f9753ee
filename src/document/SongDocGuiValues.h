#pragma once
// CSongDocGuiValues: the view state saved with a project; [2] members are
// indexed by practice mode. The GUI coordinator fills it before the document
// is stored or replaced; the views only read it. Times in seconds, pitches
// MIDI numbers, zooms in view pixels per second or per semitone. Plain
// value; GUI thread.

class CArchive;

class CSongDocGuiValues
{
public:
    enum { NUM_DISPLAY_SECTIONS = 6, NUM_SOUND_SECTIONS = 3 };

    void resetXScroll(int nMode) { m_dXScroll[nMode] = 0.0; }

    bool operator==(const CSongDocGuiValues& o) const;
    bool operator!=(const CSongDocGuiValues& o) const { return !(*this == o); }

    // Stored form, version 6: int32 version; per mode (0, then 1) double
    // scroll, zoom, y position, y zoom (records up to version 5 kept the
    // window's top as y position: 250 / y zoom is taken off); double
    // magnifier zoom, int32 magnifier pitch zoom; (v >= 2) six bool display
    // sections; (v >= 5) three bool sound sections; (v >= 3) (v != 3) bool
    // overtone panel expanded, bool axis, int32 scale mix, int32 brightness,
    // bool anti-flicker, double x scroll and x zoom of axis 0, then of axis 1,
    // double y zoom. Reading starts from the defaults; a value that is not
    // finite or a zoom that is not positive marks the stream corrupt and
    // leaves the defaults.
    void serialize(CArchive& ar);

public:
    double m_dXScroll[2] = {0.0, 0.0};                  // start of the main view's time window (s)
    double m_dXZoom[2] = {100.0, 180.0};                // main view: pixels per second
    double m_dYPos[2] = {69.8, 69.8};                   // centre of the pitch window
    double m_dYZoom[2] = {20.0, 15.0};                  // main view: pixels per semitone
    double m_dMagnXZoom = 250.0;                        // magnifier: pixels per second
    int m_nMagnYZoom = 50;                              // magnifier: pixels per semitone
    bool m_bDisplayExpanded[NUM_DISPLAY_SECTIONS] = {}; // display dock sections, in the dock's order
    bool m_bSoundExpanded[NUM_SOUND_SECTIONS] = {};     // sound panel sections, in the panel's order
    bool m_bOtExpanded = false;                         // overtone panel: more settings shown
    int m_nOtAxis = 0;                                  // overtone panel x axis: 0 linear frequency, 1 linear pitch
    int m_nOtScaleMix = 0;                              // overtone panel: scale from frequency to keyboard
    int m_nOtBrightness = 60;                           // overtone panel: scale background visibility
    bool m_bOtAntiFlicker = true;                       // overtone panel: sluggish display against flicker
    double m_dOtXScroll[2] = {1.0, 48.0};               // overtone panel x scroll per axis kind
    double m_dOtXZoom[2] = {0.1, 10.0};                 // overtone panel x zoom per axis kind
    double m_dOtYZoom = 5.0;                            // overtone panel y zoom
};
