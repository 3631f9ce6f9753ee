#pragma once
// CDisplaySettings: what the practice view shows in one practice mode
// (switches, and intensities in percent); also the content of a display
// profile. Plain value, copied, edited and committed whole through the
// kernel; GUI thread.

class CArchive;

class CDisplaySettings
{
public:
    // songCurveSmooth
    enum { SMOOTH_OFF = 0, SMOOTH_THIN = 1, SMOOTH_THICK = 2 };
    // discrPitchRating and scoreRating
    enum { RATING_NONE = 0, RATING_TWO_COLORS = 1, RATING_GRADIENT = 2 };

    // All 24 members equal; profiles are found by this equality.
    bool operator==(const CDisplaySettings& o) const;
    bool operator!=(const CDisplaySettings& o) const { return !(*this == o); }

    // Stored form, version 6 (the enums as int32): bool backgrClav, int32
    // backgrClavIntens, (v > 3) int32 backgrClavOctSep; bool songCurve, int32
    // songCurveIntens, int32 songCurveSmooth; bool discrPitch, int32
    // discrPitchIntens, int32 discrPitchRating; bool score, int32
    // scoreLineIntens, int32 scoreNoteIntens, bool scoreSyncIntens, (v > 1)
    // int32 scoreRating; bool metr, int32 metrBeatIntens, bool metrBarLines,
    // bool metrBarNumbers; (v >= 3) bool lyrics, int32 lyricsIntens, (v > 5)
    // bool lyricsColAccent, int32 lyricsSize, int32 lyricsVoice, (v >= 5)
    // bool lyricsFillGaps. Reading starts from the defaults; an enum or the
    // lyrics size outside its range marks the stream corrupt and leaves the
    // defaults.
    void serialize(CArchive& ar);

public:
    bool backgrClav = true; // keyboard background
    int backgrClavIntens = 25;
    int backgrClavOctSep = 0; // octave separator intensity
    bool songCurve = true;    // sung pitch curve
    int songCurveIntens = 100;
    int songCurveSmooth = SMOOTH_OFF;
    bool discrPitch = true; // semitone bands of the sung pitch
    int discrPitchIntens = 60;
    int discrPitchRating = RATING_GRADIENT;
    bool score = true; // notation
    int scoreLineIntens = 60;
    int scoreNoteIntens = 60;
    bool scoreSyncIntens = true;   // line and note intensity move together
    int scoreRating = RATING_NONE; // notes coloured by rating: none, two colours, mixed colour
    bool metr = true;              // beats
    int metrBeatIntens = 0;
    bool metrBarLines = true;
    bool metrBarNumbers = true;
    bool lyrics = true;
    int lyricsIntens = 60;
    bool lyricsColAccent = false; // the current syllable coloured
    int lyricsSize = 1;           // -2 very small .. 2 very large
    int lyricsVoice = -1;         // voice whose lyrics are shown, -1 automatic
    bool lyricsFillGaps = true;   // gaps filled with syllables of other voices
};
