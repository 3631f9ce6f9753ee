#pragma once
// CSongCurvePainter: paints the rated layers of the piano-roll plane for a
// host view: the target tones as bands whose every pixel column is coloured
// by the rating of the sung pitch there, the semitone bands of the sung
// pitch with their dashed centre lines, the corrected and smoothed pitch
// curves, the tone rating bar and the glowing circle at the cursor.
//
// The host (the main practice view, the magnifier) owns the painter and
// provides, cheaply and const:
//   double timeToPixX(double t), pixXToTime(double x)  seconds <-> x pixel
//   double pitchToPixY(double p)                       MIDI pitch -> y pixel
//   void getDiscrPitchPixYArea(int nPitch, int& y0, int& y1)
//        first row of a semitone and the row below it; y0 = y1 = 0 when the
//        row is not shown
//   int height()
//   and it is the paint device whose settings off-screen painters take.
//
// The painter keeps no document state: every call reads the document, the
// samples and the tone ratings anew through the kernel (g_pKernel).
// Each operation switches antialiasing on for itself and restores pen,
// brush, antialiasing and opacity before it returns. A null settings record
// means the current practice mode's display settings. GUI thread only.

#include "DisplaySettings.h"

#include <QPainter>
#include <QRgb>

#include <vector>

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
    void paintSpecTones(QPainter* p, int x0, int x1, double dCursorTime, int nCursorX, int nHighlightW,
                        const CDisplaySettings* pSett);
    // Semitone bands and pitch curves of the current recording over x0..x1.
    // dPitchZoom (pixels per semitone) sets the line width; bAlwaysSmoothed
    // shows the smoothed curve even when the settings hide it; bPixelCentre
    // puts the semitone centre lines on pixel centres.
    void paintSongCurve(QPainter* p, int x0, int x1, double dPitchZoom, bool bAlwaysSmoothed,
                        bool bPixelCentre, double dCursorTime, int nCursorX, int nHighlightW,
                        const CDisplaySettings* pSett);
    // The rating bar of the target tones between the rows y0 and y1; with
    // bMarkCurr the tone under the cursor is shown stronger.
    void paintSpecToneRatings(QPainter* p, int x0, int x1, bool bMarkCurr, double dCursorTime, int y0,
                              int y1);
    // The circle at the sung pitch under the cursor.
    void paintCursorCircle(QPainter* p, double dCursorTime, int nCursorX, double dRadius,
                           const CDisplaySettings* pSett);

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

    const CDisplaySettings& getSett(const CDisplaySettings* pSett) const;
    // The target tones that may touch the columns x0..x1: [k0, k1).
    bool getVisibleSpTones(int x0, int x1, int& k0, int& k1) const;
    // One run of valid samples nFirst..nLast.
    void drawSongCurveArea(QPainter* p, int nFirst, int nLast, double dLineW, bool bAlwaysSmoothed,
                           bool bPixelCentre, int nCurrDiscrPitch, int nCursorX, int nHighlightW,
                           int nClipLeft, int nClipRight, const CDisplaySettings& sett);
    void drawSemitoneBands(QPainter* p, int nFirst, int nLast, int nCurrDiscrPitch, int nCursorX,
                           int nHighlightW, int nClipLeft, int nClipRight, bool bPixelCentre,
                           const CDisplaySettings& sett);
    void drawCurvePass(QPainter* p, int nFirst, int nLast, bool bSmoothed, double dWidth,
                       const QColor& col);
    // A band image: every row repeats m_vRow; drawn at (x, y).
    void drawBandImage(QPainter* p, int x, int y, int nH);

    T* m_pHost; // not owned
    std::vector<QRgb> m_vRatingColors; // 256 entries, COL_RATING_OK .. COL_RATING_NOK
    std::vector<QRgb> m_vRow;          // scratch: one premultiplied row of a band
    std::vector<CColumnExt> m_vCols;   // scratch: column extremes of a curve pass
};

#include "SongCurvePainterImpl.h"
