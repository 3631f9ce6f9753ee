#pragma once
// CSongCurvePainter: paints the rated layers of the piano-roll plane for a
// host view: the target tones as bands whose every pixel column is coloured
// by the rating of the sung pitch there, the semitone bands of the sung
// pitch with their dashed centre lines, the corrected and smoothed pitch
// curves, the tone rating bar and the glowing circle at the cursor.
//
// Every call gets what it draws in a CSongCurveScene, built by the host once
// per paint: the document with its current recording, the target tones'
// ratings, the display settings and the two axes. The host (the main
// practice view, the magnifier) owns the painter and provides, cheaply and
// const:
//   void getDiscrPitchPixYArea(int nPitch, int& y0, int& y1)
//        first row of a semitone and the row below it; y0 = y1 = 0 when the
//        row is not shown
//   int height()
//
// The painter keeps no document state; between paints it keeps only the
// rating colours of the target-tone columns, for as long as the scene gives
// the same axis, settings and sample generation (see CSongCurveScene).
// Each operation sets antialiasing for itself (off where it fills only
// whole pixels) and restores pen, brush, antialiasing and opacity before it
// returns. GUI thread only.

#include "DisplaySettings.h"
#include "RatingSettings.h"
#include "SpToneRating.h"

#include <QPainter>
#include <QRgb>

#include <cstdint>
#include <vector>

class CDirectBlend;
class CSongDoc;
class CSongSample;

// A linear pixel axis: pixel = (value - dOrigin) x dScale + dOffset.
struct CPixAxis
{
    double dOrigin = 0.0, dScale = 1.0, dOffset = 0.0;
    double toPix(double v) const { return (v - dOrigin) * dScale + dOffset; }
    double fromPix(double x) const { return (x - dOffset) / dScale + dOrigin; }
};

// What one paint draws.
struct CSongCurveScene
{
    const CSongDoc* pDoc = nullptr;                       // the document and its current recording
    const std::vector<CSpToneRating>* pRatings = nullptr; // one per target tone; may be shorter
    const CDisplaySettings* pSett = nullptr;              // the settings drawn by
    CPixAxis x;                                           // seconds -> x pixel
    CPixAxis y;                                           // MIDI pitch -> y pixel
    // Changes whenever the samples or the target tones may have changed;
    // 0 keeps nothing between paints.
    uint64_t nGeneration = 0;
};

namespace SongCurvePaint {
// Whether the dashed centre lines on pixel centres are filled as whole
// pixels (on) or drawn with a dashed pen (off); tests compare both ways.
inline bool& wholePixelDashes()
{
    static bool s_bOn = true;
    return s_bOn;
}
} // namespace SongCurvePaint

template <class T>
class CSongCurvePainter
{
public:
    explicit CSongCurvePainter(T* pHost); // fills the rating colour table
    CSongCurvePainter(const CSongCurvePainter&) = delete;
    CSongCurvePainter& operator=(const CSongCurvePainter&) = delete;

    // Target-tone bands over the columns x0..x1 (practice with a template and
    // semitone bands on). The tone under dCursorTime is brightened in a peak
    // nHighlightW pixels to each side of nCursorX (0: no highlight).
    void paintSpecTones(QPainter* p, const CSongCurveScene& sc, int x0, int x1, double dCursorTime, int nCursorX,
                        int nHighlightW);
    // Semitone bands and pitch curves of the current recording over x0..x1.
    // dPitchZoom (pixels per semitone) sets the line width; bAlwaysSmoothed
    // shows the smoothed curve even when the settings hide it; bPixelCentre
    // puts the semitone centre lines on pixel centres.
    void paintSongCurve(QPainter* p, const CSongCurveScene& sc, int x0, int x1, double dPitchZoom, bool bAlwaysSmoothed,
                        bool bPixelCentre, double dCursorTime, int nCursorX, int nHighlightW);
    // The rating bar of the target tones between the rows y0 and y1; with
    // bMarkCurr the tone under the cursor is shown stronger.
    void paintSpecToneRatings(QPainter* p, const CSongCurveScene& sc, int x0, int x1, bool bMarkCurr,
                              double dCursorTime, int y0, int y1);
    // The circle at the sung pitch under the cursor.
    void paintCursorCircle(QPainter* p, const CSongCurveScene& sc, double dCursorTime, int nCursorX, double dRadius);

    // Colour (opaque, RGB) of a rating under a band colouring mode (0 none,
    // 1 two colours, 2 gradient); a negative rating gives the band colour.
    QRgb getRatingColor(double dRating, int nRatingMode) const;
    // Band alpha nBase raised in a peak of width nW around the cursor.
    static int getHighlightAlpha(int nBase, int x, int nCursorX, int nW);

private:
    struct CColumnExt // the extreme points of one pixel column of the curve
    {
        bool bHas;
        double xMin, yMin, xMax, yMax;
    };
    // The rating colours of one target tone's columns, kept between paints.
    struct CToneColumns
    {
        int nTone = -1, L = 0, R = 0; // columns L..R-1
        std::vector<QRgb> vCols;
    };

    // The target tones that may touch the columns x0..x1: [k0, k1).
    static bool getVisibleSpTones(const CSongCurveScene& sc, int x0, int x1, int& k0, int& k1);
    // The rating colours of the columns Lc..Rc-1 of tone k, from the cache.
    const QRgb* getToneColumns(const CSongCurveScene& sc, int k, int L, int R, int Lc, int Rc);
    // One run of valid samples nFirst..nLast.
    void drawSongCurveArea(QPainter* p, CDirectBlend& blend, const CSongCurveScene& sc, int nFirst, int nLast,
                           double dLineW, bool bAlwaysSmoothed, bool bPixelCentre, int nCurrDiscrPitch, int nCursorX,
                           int nHighlightW, int nClipLeft, int nClipRight);
    void drawSemitoneBands(QPainter* p, CDirectBlend& blend, const CSongCurveScene& sc, int nFirst, int nLast,
                           int nCurrDiscrPitch, int nCursorX, int nHighlightW, int nClipLeft, int nClipRight,
                           bool bPixelCentre);
    void drawCurvePass(QPainter* p, const CSongCurveScene& sc, int nFirst, int nLast, bool bSmoothed, double dWidth,
                       const QColor& col);
    // A band image: every row repeats m_vRow; drawn at (x, y).
    void drawBandImage(CDirectBlend& blend, int x, int y, int nH);

    T* m_pHost;                        // not owned
    std::vector<QRgb> m_vRatingColors; // 256 entries, COL_RATING_OK .. COL_RATING_NOK
    std::vector<QRgb> m_vRow;          // scratch: one premultiplied row of a band
    std::vector<QRgb> m_vBand;         // scratch: the rows of a band image
    std::vector<CColumnExt> m_vCols;   // scratch: column extremes of a curve pass
    std::vector<int> m_vColPitch;      // scratch: a run's discrete pitch per column
    std::vector<double> m_vColRating;  // scratch: a run's rating per column (free practice)
    // The cache of target-tone columns and what it holds true for.
    std::vector<CToneColumns> m_vToneCols;
    CToneColumns m_scratchCols; // the columns of one call when nothing is kept
    CPixAxis m_cacheAxis;
    CRatingSettings m_cacheRatingSett;
    int m_nCacheMode = -1; // the band colouring mode
    uint64_t m_nCacheGeneration = 0;
    const CSongDoc* m_pCacheDoc = nullptr;
};

#include "SongCurvePainterImpl.h"
