/*
 * Compares and stores one record of display switches and intensities. Loading resets the record to
 * its defaults, reads the version and then the fields that this version holds, so older records
 * keep defaults for the rest. The last step checks the enum fields and the lyrics size, and a
 * failure there leaves a default record and a stream marked corrupt.
 */
#include "DisplaySettings.h"

#include "Archive.h"
#include "MusicReadCheck.h"

namespace {

const int DISPLAY_VERSION = 6;

bool inRange(int n, int nLow, int nHigh)
{
    return n >= nLow && n <= nHigh;
}

} // namespace

// A new member belongs here too, or two profiles that differ only in it would count as equal and
// findProfile could return the wrong one.
bool CDisplaySettings::operator==(const CDisplaySettings& o) const
{
    return backgrClav == o.backgrClav && backgrClavIntens == o.backgrClavIntens &&
           backgrClavOctSep == o.backgrClavOctSep && songCurve == o.songCurve && songCurveIntens == o.songCurveIntens &&
           songCurveSmooth == o.songCurveSmooth && discrPitch == o.discrPitch &&
           discrPitchIntens == o.discrPitchIntens && discrPitchRating == o.discrPitchRating && score == o.score &&
           scoreLineIntens == o.scoreLineIntens && scoreNoteIntens == o.scoreNoteIntens &&
           scoreSyncIntens == o.scoreSyncIntens && scoreRating == o.scoreRating && metr == o.metr &&
           metrBeatIntens == o.metrBeatIntens && metrBarLines == o.metrBarLines && metrBarNumbers == o.metrBarNumbers &&
           lyrics == o.lyrics && lyricsIntens == o.lyricsIntens && lyricsColAccent == o.lyricsColAccent &&
           lyricsSize == o.lyricsSize && lyricsVoice == o.lyricsVoice && lyricsFillGaps == o.lyricsFillGaps;
}

void CDisplaySettings::serialize(CArchive& ar)
{
    if (!ar.isStoring())
        *this = CDisplaySettings();
    // Written as it is when storing, overwritten by the stored number when loading. A version 4
    // record thus brings backgrClavOctSep and the lyrics switch, but keeps the defaults of
    // lyricsColAccent (false) and lyricsFillGaps (true).
    int nVersion = DISPLAY_VERSION;
    serInt32(ar, nVersion);
    serBool8(ar, backgrClav);
    serInt32(ar, backgrClavIntens);
    if (nVersion > 3)
        serInt32(ar, backgrClavOctSep);
    serBool8(ar, songCurve);
    serInt32(ar, songCurveIntens);
    serInt32(ar, songCurveSmooth);
    serBool8(ar, discrPitch);
    serInt32(ar, discrPitchIntens);
    serInt32(ar, discrPitchRating);
    serBool8(ar, score);
    serInt32(ar, scoreLineIntens);
    serInt32(ar, scoreNoteIntens);
    serBool8(ar, scoreSyncIntens);
    if (nVersion > 1)
        serInt32(ar, scoreRating);
    serBool8(ar, metr);
    serInt32(ar, metrBeatIntens);
    serBool8(ar, metrBarLines);
    serBool8(ar, metrBarNumbers);
    if (nVersion >= 3) {
        serBool8(ar, lyrics);
        serInt32(ar, lyricsIntens);
        if (nVersion > 5)
            serBool8(ar, lyricsColAccent);
        serInt32(ar, lyricsSize);
        serInt32(ar, lyricsVoice);
        if (nVersion >= 5)
            serBool8(ar, lyricsFillGaps);
    }
    if (ar.isStoring())
        return;
    if (!inRange(songCurveSmooth, SMOOTH_OFF, SMOOTH_THICK) ||
        !inRange(discrPitchRating, RATING_NONE, RATING_GRADIENT) ||
        !inRange(scoreRating, RATING_NONE, RATING_GRADIENT) || !inRange(lyricsSize, -2, 2)) {
        markReadCorrupt(ar);
        *this = CDisplaySettings();
    }
}
