#pragma once
// Provisional: the kernel's sound states, tone rating record and shared
// colours, until the kernel's shared header provides them.

#include <QColor>

enum ESoundState { SOUND_OFF = 0, SOUND_PLAY = 1, SOUND_MOUSE = 2, SOUND_RECORD = 3 };

class CSpToneRating
{
public:
    bool m_bRated = false;
    double m_dRating = 1.0; // 0 perfect .. 1 wrong
    double m_dDev = 0.0;    // mean signed deviation in semitones
};

static const QColor COL_AREA(255, 200, 0, 80);
static const QColor COL_BACKGR_OCT_SEP(0, 0, 255, 255);
static const QColor COL_BAR_NUMBER_BORDER(128, 128, 128, 255);
static const QColor COL_BAR_NUMBER_FILL(255, 255, 200, 255);
static const QColor COL_BAR_NUMBER_TEXT(128, 128, 128, 255);
static const QColor COL_CLAV_MARK_PITCH(255, 255, 0, 128);
static const QColor COL_DISCR_PITCH(170, 70, 170, 255);
static const QColor COL_LYRICS(0, 0, 0, 255);
static const QColor COL_LYRICS_COL_ACCENT(255, 0, 255, 255);
static const QColor COL_MOUSE_CURSOR(0, 110, 190, 200);
static const QColor COL_PLAY_CURSOR(0, 128, 0, 220);
static const QColor COL_RECORD_CURSOR(255, 0, 0, 200);
static const QColor COL_RATING_OK(0, 255, 0, 255);
static const QColor COL_RATING_NOK(255, 0, 0, 255);
static const QColor COL_SCORE(0, 0, 0, 255);
static const QColor COL_SONG_CURVE(0, 0, 180, 255);
static const QColor COL_SONG_CURVE_THIN(64, 64, 64, 255);
