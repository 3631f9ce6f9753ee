/*
 * Turns target tones and recorded samples into pixel columns and paints them as bands, curves, a
 * rating bar and a cursor circle. Bands and frames are whole-pixel fills through CDirectBlend,
 * while the curves are small antialiased polygons drawn by the painter. paintSongCurve() cuts the
 * visible samples into runs of valid ones, and each run gets its semitone bands first and its
 * curve passes on top. Band colours are put into the shared scratch row m_vRow, which
 * drawBandImage() repeats downwards, so the row must be filled just before that call.
 * getToneColumns() keeps the target tones' colours between paints and drops them when anything
 * they depend on changes.
 */
#pragma once
// Definitions of CSongCurvePainter; included by SongCurvePainter.h only.

#include "ActionWidgetDirectBlend.h"
#include "CurveSamples.h"
#include "GlobalConst.h"
#include "Graphics.h"
#include "Kernel.h" // its static time conversions only: the scene holds the data
#include "NumTools.h"
#include "SongCurvePainter.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "SongSample.h"
#include "SpToneRating.h"

#include <QImage>
#include <QPaintEngine>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRect>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace SongCurvePaint {

// Alpha of an intensity in percent scaled to nMax; settings read from a file
// may carry any intensity.
inline int intensAlpha(int nIntens, double dMax)
{
    // The intensity is limited before scaling and the alpha after it: 50 with a maximum of 210
    // gives 105, and 150 counts as 100 and gives 210.
    return std::max(0, std::min(255, RND(std::max(0, std::min(100, nIntens)) / 100.0 * dMax)));
}

// Fills the integer rectangle with the inclusive corners (l, t) and (r, b).
// Callers that fill many of them switch antialiasing off: a pixel-aligned
// rectangle covers the same pixels either way, and the aliased fill skips
// the rasteriser.
inline void fillIncl(CDirectBlend& blend, int l, int t, int r, int b, const QColor& col)
{
    // QRect built from two points includes both corners. An empty span is skipped, such as a tone
    // whose start and end share a column: l = 10, r = 9.
    if (r >= l && b >= t)
        blend.fillRect(QRect(QPoint(l, t), QPoint(r, b)), col);
}

// The quadrilateral of one curve segment, reaching a quarter of the line
// width beyond both ends, so that neighbouring segments overlap (and, in a
// translucent curve, blend twice there).
inline void segmentQuad(const QPointF& a, const QPointF& b, double h, QPointF quad[4])
{
    // h is half the line width, so h * 0.5 is the quarter by which each end is lengthened. A
    // segment of no length has no direction and takes the vertical one, which makes a single point
    // a small block: for h = 1 it is 2 wide and 1 high. The corners follow the outline in order,
    // as drawConvexPolygon() needs.
    const QPointF d = b - a;
    const QPointF u = (std::fabs(d.x()) <= 1e-12 && std::fabs(d.y()) <= 1e-12) ? QPointF(0, 1) : norm(d);
    const QPointF o = orthog(u) * h;
    const QPointF e = u * (h * 0.5);
    quad[0] = b + e - o;
    quad[1] = b + e + o;
    quad[2] = a - e + o;
    quad[3] = a - e - o;
}

// The dashed centre line of a semitone band on a pixel row's centre: from
// column N to Rr (exclusive), dashes of 4 pixels and gaps of 2 that start
// nOffset pixels into the pattern at N. A pen of width 1 covers exactly
// these pixels, each wholly, and blends them as a fill of its colour does;
// so they are filled as whole-pixel rectangles, without a state change of
// the painter and without the stroker (a band comes per run of samples).
inline void fillDashes(CDirectBlend& blend, int N, int Rr, int nRow, int nOffset, const QColor& col)
{
    // With N = 10 and an offset of 5 the pattern starts at 5; its dash 5..8 lies before N and is
    // skipped, column 10 stays a gap and the next dash covers 11..14.
    int x = N - nOffset; // where the pattern containing N starts
    for (; x < Rr; x += 6) {
        const int a = std::max(x, N), b = std::min(x + 4, Rr);
        if (a < b)
            blend.fillRect(QRect(a, nRow, b - a, 1), col);
    }
}

// The pixels that p may paint, in its coordinates: its device, the system
// clip and its own clip; empty unless it only moves by whole pixels.
inline QRect paintBounds(QPainter* p)
{
    // The caller takes an empty result as a sign to draw with the pen, so scaling, rotation and
    // shifts by part of a pixel all end here.
    const QPaintEngine* pEngine = p->paintEngine();
    const QTransform& D = p->deviceTransform();
    if (!pEngine || !pEngine->paintDevice() || !p->worldTransform().isIdentity() ||
        D.type() > QTransform::TxTranslate || D.dx() != std::floor(D.dx()) || D.dy() != std::floor(D.dy()))
        return QRect();
    const QPaintDevice* pDevice = pEngine->paintDevice();
    QRect r(0, 0, pDevice->width(), pDevice->height());
    // An empty system clip means that none is set, so it must not be intersected, which would
    // leave nothing.
    const QRegion sys = pEngine->systemClip();
    if (!sys.isEmpty())
        r &= sys.boundingRect();
    // Device size and system clip are in device pixels; they are shifted into the painter's
    // coordinates before its own clip, which is already in them, is applied.
    r.translate(-int(D.dx()), -int(D.dy()));
    if (p->hasClipping())
        r &= p->clipBoundingRect().toAlignedRect();
    return r;
}

// The samples of the current recording that the document's length covers;
// null when there is none.
inline const std::vector<CSongSample>* curveSamples(const CSongDoc* pDoc, int& n)
{
    // The returned pointer leads into the document's recording and holds only as long as that
    // vector is not changed; n is the number of samples that may be read.
    int nMode = -1, nRec = -1;
    const CSongRecording* pRec = curveRecording(*pDoc, nMode, nRec, n);
    return pRec ? &pRec->m_vSongSamples : nullptr;
}

// The sample of the current recording interpolated at a time; out stays as
// it is without a recording.
inline void interpolSample(const CSongDoc* pDoc, double t, CSongSample& out)
{
    int nMode = -1, nRec = -1, n = 0;
    if (const CSongRecording* pRec = curveRecording(*pDoc, nMode, nRec, n))
        interpolCurveSample(*pRec, n, t, out, false);
}

} // namespace SongCurvePaint

template <class T>
CSongCurvePainter<T>::CSongCurvePainter(T* pHost)
    : m_pHost(pHost)
{
    m_vRatingColors.resize(256);
    for (int i = 0; i < 256; i++)
        m_vRatingColors[size_t(i)] = getMixRGBColor(i / 255.0, COL_RATING_OK, COL_RATING_NOK, 255).rgb();
}

// Ratings up to and including 0.5 count as good with two colours. The gradient reads the table at
// rating * 255: 0.2 takes entry 51, and anything above 1 is held at entry 255.
template <class T>
QRgb CSongCurvePainter<T>::getRatingColor(double dRating, int nRatingMode) const
{
    if (dRating < 0 ||
        (nRatingMode != CDisplaySettings::RATING_TWO_COLORS && nRatingMode != CDisplaySettings::RATING_GRADIENT))
        return COL_DISCR_PITCH.rgb();
    if (nRatingMode == CDisplaySettings::RATING_TWO_COLORS)
        return (dRating <= 0.5 ? COL_RATING_OK : COL_RATING_NOK).rgb();
    const int i = std::max(0, std::min(255, RND(dRating * 255)));
    return m_vRatingColors[size_t(i)];
}

// The peak falls linearly from 127 at the cursor to nothing at nW columns away: a base of 100
// becomes 227 at the cursor and stays 100 from the distance nW on, and a base of 210 is capped at
// 255. A width of 0 returns early and avoids the division.
template <class T>
int CSongCurvePainter<T>::getHighlightAlpha(int nBase, int x, int nCursorX, int nW)
{
    if (nW <= 0)
        return nBase;
    const double f = std::max(0.0, 1.0 - std::abs(x - nCursorX) / double(nW));
    return std::min(255, nBase + RND(f * 127));
}

// Two binary searches, which need the starts and the ends in ascending order. k0 is the first tone
// that ends after the left time, k1 the first that starts after the right time: for tones 0..1,
// 1..2 and 2..3 s and the times 1.5 and 2.5, the result is [1, 3).
template <class T>
bool CSongCurvePainter<T>::getVisibleSpTones(const CSongCurveScene& sc, int x0, int x1, int& k0, int& k1)
{
    const CSongDoc* pDoc = sc.pDoc;
    const std::vector<double>& vStart = pDoc->m_vSpToneStart;
    const std::vector<double>& vEnd = pDoc->m_vSpToneEnd;
    const double t0 = sc.x.fromPix(x0 - 2 + 0.5);
    const double t1 = sc.x.fromPix(x1 - 2 + 0.5);
    k0 = int(std::upper_bound(vEnd.begin(), vEnd.end(), t0) - vEnd.begin());
    k1 = int(std::upper_bound(vStart.begin(), vStart.end(), t1) - vStart.begin());
    // The callers index the pitches with k, so the range must not pass the end of that vector even
    // if there are more starts.
    k1 = std::min(k1, int(pDoc->m_vSpTonePitch.size()));
    return k0 < k1;
}

// Expects m_vRow to hold one premultiplied row, whose length is the width of the band. Without
// direct access to the pixels, the row is copied nH times into m_vBand and drawn as a block.
template <class T>
void CSongCurvePainter<T>::drawBandImage(CDirectBlend& blend, int x, int y, int nH)
{
    const int nW = int(m_vRow.size());
    if (nW <= 0 || nH <= 0)
        return;
    if (blend.isUsable()) { // every row is the same
        blend.drawRows(x, y, m_vRow.data(), nW, nH);
        return;
    }
    // The rows in a buffer kept between calls (one band per target tone).
    m_vBand.resize(size_t(nW) * size_t(nH));
    for (int r = 0; r < nH; r++)
        std::memcpy(m_vBand.data() + size_t(r) * size_t(nW), m_vRow.data(), size_t(nW) * sizeof(QRgb));
    blend.drawPixels(x, y, m_vBand.data(), nW, nH, nW);
}

// Expects L <= Lc < Rc <= R. Each tone keeps one unbroken range of columns; a request inside it is
// answered without reading samples. The pointer returned stands for column Lc and holds until the
// next call, which may replace the colours.
template <class T>
const QRgb* CSongCurvePainter<T>::getToneColumns(const CSongCurveScene& sc, int k, int L, int R, int Lc, int Rc)
{
    const CSongDoc* pDoc = sc.pDoc;
    const int nMode = sc.pSett->discrPitchRating;
    const bool bKeep = sc.nGeneration != 0;
    // The colours depend on the samples, the axis, the band colouring mode and the rating
    // settings, so a change in one of them empties the cache for all tones. Anything new that
    // influences a colour must be compared here too, or old colours stay on screen.
    if (!bKeep || sc.nGeneration != m_nCacheGeneration || pDoc != m_pCacheDoc || nMode != m_nCacheMode ||
        sc.x.dOrigin != m_cacheAxis.dOrigin || sc.x.dScale != m_cacheAxis.dScale ||
        sc.x.dOffset != m_cacheAxis.dOffset || !(pDoc->m_ratingSett == m_cacheRatingSett) ||
        m_vToneCols.size() != pDoc->m_vSpTonePitch.size()) {
        m_vToneCols.assign(bKeep ? pDoc->m_vSpTonePitch.size() : 0, CToneColumns());
        m_nCacheGeneration = sc.nGeneration;
        m_pCacheDoc = pDoc;
        m_nCacheMode = nMode;
        m_cacheAxis = sc.x;
        m_cacheRatingSett = pDoc->m_ratingSett;
    }
    // Without a generation the scratch entry is used, and its tone number is reset so that colours
    // from an earlier call are never taken for current ones.
    CToneColumns& c = bKeep ? m_vToneCols[size_t(k)] : m_scratchCols;
    if (!bKeep)
        c.nTone = -1;
    if (c.nTone == k && c.L <= Lc && Rc <= c.R)
        return c.vCols.data() + (Lc - c.L);
    // The columns asked for, joined to those kept when they touch.
    int a = Lc, b = Rc;
    // With 100..200 kept and 180..260 asked for, 100..260 is calculated and kept. A request that
    // does not touch the old range replaces it, as joining them would leave a hole.
    if (c.nTone == k && Lc <= c.R && c.L <= Rc) {
        a = std::min(a, c.L);
        b = std::max(b, c.R);
    }
    a = std::max(a, L);
    b = std::min(b, R);
    std::vector<QRgb> v(size_t(b - a));
    const int nPitch = pDoc->m_vSpTonePitch[size_t(k)];
    const double dSoftF = pDoc->getSpToneSoftTolF(k);
    for (int x = a; x < b; x++) {
        QRgb col = COL_DISCR_PITCH.rgb();
        if (nMode != CDisplaySettings::RATING_NONE) {
            CSongSample sam;
            // The rating is taken at the middle of the pixel column, hence x + 0.5.
            SongCurvePaint::interpolSample(pDoc, sc.x.fromPix(x + 0.5), sam);
            col = getRatingColor(pDoc->m_ratingSett.getSamRatingForModeSpec(sam, nPitch, dSoftF, nullptr), nMode);
        }
        v[size_t(x - a)] = col;
    }
    c.nTone = k;
    c.L = a;
    c.R = b;
    c.vCols.swap(v);
    return c.vCols.data() + (Lc - a);
}

// For each visible tone the frame is filled first and the coloured band is blended over it. The
// frame follows the tone's full extent L..R, while the colours are worked out only for the part
// inside x0..x1, so a long tone costs no more than the visible columns.
template <class T>
void CSongCurvePainter<T>::paintSpecTones(QPainter* p, const CSongCurveScene& sc, int x0, int x1, double dCursorTime,
                                          int nCursorX, int nHighlightW)
{
    const CSongDoc* pDoc = sc.pDoc;
    const CDisplaySettings& sett = *sc.pSett;
    if (pDoc->m_nPractMode != CSongDoc::MODE_SPEC || !sett.discrPitch)
        return;
    int k0 = 0, k1 = 0;
    if (!getVisibleSpTones(sc, x0, x1, k0, k1))
        return;

    // Only whole pixels: frames and bands.
    AntiAlias aa(p, false);
    Pen pen(p, NO_PEN);
    Brush brush(p, NO_BRUSH);
    Opacity opacity(p, p->opacity());
    CDirectBlend blend(p);

    const int nCursorTone = pDoc->getSpToneFromTime(dCursorTime);
    const int nBaseAlpha = SongCurvePaint::intensAlpha(sett.discrPitchIntens, 210);
    const QColor colFrame(0, 0, 0, nBaseAlpha);
    const int nH = m_pHost->height();
    for (int k = k0; k < k1; k++) {
        const int nPitch = pDoc->m_vSpTonePitch[size_t(k)];
        const int L = int(sc.x.toPix(pDoc->m_vSpToneStart[size_t(k)]));
        const int R = int(sc.x.toPix(pDoc->m_vSpToneEnd[size_t(k)]));
        const int Lc = std::max(L, x0), Rc = std::min(R, x1 + 1);
        int y0 = 0, y1 = 0;
        m_pHost->getDiscrPitchPixYArea(nPitch, y0, y1);
        // This also drops the host's answer y0 = y1 = 0 for a semitone that is not shown.
        if (!(y0 < y1 && y1 > 0 && y0 < nH))
            continue;
        // The frame lines are two pixels thick and straddle the edge: for y0 = 40 and y1 = 60 they
        // fill the rows 39..40 and 59..60.
        SongCurvePaint::fillIncl(blend, L, y0 - 1, R - 1, y0, colFrame);
        SongCurvePaint::fillIncl(blend, L, y1 - 1, R - 1, y1, colFrame);
        SongCurvePaint::fillIncl(blend, L - 1, y0, L, y1 - 1, colFrame);
        SongCurvePaint::fillIncl(blend, R - 1, y0, R, y1 - 1, colFrame);
        if (Rc <= Lc)
            continue;
        const QRgb* pCols = getToneColumns(sc, k, L, R, Lc, Rc);
        m_vRow.resize(size_t(Rc - Lc));
        for (int x = Lc; x < Rc; x++) {
            const QRgb col = pCols[x - Lc];
            const int a = k == nCursorTone ? getHighlightAlpha(nBaseAlpha, x, nCursorX, nHighlightW) : nBaseAlpha;
            m_vRow[size_t(x - Lc)] = qPremultiply(qRgba(qRed(col), qGreen(col), qBlue(col), a));
        }
        drawBandImage(blend, Lc, y0, y1 - y0);
    }
}

template <class T>
void CSongCurvePainter<T>::paintSongCurve(QPainter* p, const CSongCurveScene& sc, int x0, int x1, double dPitchZoom,
                                          bool bAlwaysSmoothed, bool bPixelCentre, double dCursorTime, int nCursorX,
                                          int nHighlightW)
{
    const CSongDoc* pDoc = sc.pDoc;
    const CDisplaySettings& sett = *sc.pSett;
    if (!sett.songCurve && !sett.discrPitch)
        return;

    // INT_MIN stands for no pitch under the cursor and so highlights no band. With a template it
    // stays so, because the highlight then belongs to paintSpecTones().
    int nCurrDiscrPitch = INT_MIN;
    if (pDoc->m_nPractMode == CSongDoc::MODE_FREE) {
        CSongSample sam;
        SongCurvePaint::interpolSample(pDoc, dCursorTime, sam);
        if (sam.m_bValid)
            nCurrDiscrPitch = sam.m_nCurrDiscrPitch;
    }
    int n = 0;
    const std::vector<CSongSample>* pv = SongCurvePaint::curveSamples(pDoc, n);
    if (!pv)
        return;
    const std::vector<CSongSample>& vSam = *pv;
    // Four extra pixels on each side bring in samples beyond the edge, so the curve runs on to the
    // border and does not stop short of it.
    const int nFirst = curveSampleIndex(*pDoc, sc.x.fromPix(x0 - 4 + 0.5));
    const int nLast = std::min(curveSampleIndex(*pDoc, sc.x.fromPix(x1 + 4 + 0.5)), n - 1);
    if (nFirst > nLast || nFirst < 0)
        return;
    // 0.15 of a semitone's height, kept between 1 and 2 pixels: a zoom of 5 gives 1, 10 gives 1.5
    // and 50 gives 2.
    const double dLineW = std::max(1.0, std::min(2.0, dPitchZoom * 0.15));

    // Pen and brush stay as the curve passes leave them until the end: a
    // change of them costs more than a short run's segments.
    AntiAlias aa(p, true);
    Pen pen(p, NO_PEN);
    Brush brush(p, NO_BRUSH);
    Opacity opacity(p, p->opacity());
    CDirectBlend blend(p);

    // Splits the range at invalid samples: the validity 0 1 1 0 1 gives the runs 1..2 and 4..4.
    // Each run is drawn by itself, so no curve or band crosses a pause.
    int i = nFirst;
    while (i <= nLast) {
        while (i <= nLast && !vSam[size_t(i)].m_bValid)
            i++;
        if (i > nLast)
            break;
        int j = i;
        while (j + 1 <= nLast && vSam[size_t(j + 1)].m_bValid)
            j++;
        drawSongCurveArea(p, blend, sc, i, j, dLineW, bAlwaysSmoothed, bPixelCentre, nCurrDiscrPitch, nCursorX,
                          nHighlightW, x0 - 1, x1 + 2);
        i = j + 1;
    }
}

// The bands come first so that the curve lies over them, and they are drawn even when the curve is
// switched off or its intensity is 0.
template <class T>
void CSongCurvePainter<T>::drawSongCurveArea(QPainter* p, CDirectBlend& blend, const CSongCurveScene& sc, int nFirst,
                                             int nLast, double dLineW, bool bAlwaysSmoothed, bool bPixelCentre,
                                             int nCurrDiscrPitch, int nCursorX, int nHighlightW, int nClipLeft,
                                             int nClipRight)
{
    const CDisplaySettings& sett = *sc.pSett;
    if (sett.discrPitch)
        drawSemitoneBands(p, blend, sc, nFirst, nLast, nCurrDiscrPitch, nCursorX, nHighlightW, nClipLeft, nClipRight,
                          bPixelCentre);
    if (!sett.songCurve || sett.songCurveIntens <= 0)
        return;
    const int nAlpha = SongCurvePaint::intensAlpha(sett.songCurveIntens, 255);
    QColor colThin = COL_SONG_CURVE_THIN, colThick = COL_SONG_CURVE;
    colThin.setAlpha(nAlpha);
    colThick.setAlpha(nAlpha);
    // Pass 0 is the thin line, pass 1 the thick one on top.
    bool bPass0 = true, bPass0Smoothed = true, bPass1Smoothed = false;
    // SMOOTH_THICK draws the corrected pitch thin and the smoothed one thick over it, SMOOTH_THIN
    // the other way round. In the remaining case only the thick corrected curve is drawn, unless
    // bAlwaysSmoothed adds the thin smoothed one.
    if (sett.songCurveSmooth == CDisplaySettings::SMOOTH_THICK) {
        bPass0Smoothed = false;
        bPass1Smoothed = true;
    } else if (sett.songCurveSmooth != CDisplaySettings::SMOOTH_THIN) {
        bPass0 = bAlwaysSmoothed;
    }
    if (bPass0)
        drawCurvePass(p, sc, nFirst, nLast, bPass0Smoothed, dLineW * 0.5, colThin);
    drawCurvePass(p, sc, nFirst, nLast, bPass1Smoothed, dLineW, colThick);
}

// Reads the discrete pitch of the run once per pixel column, then joins neighbouring columns of
// equal pitch into one band. Free practice gets frame, coloured band and centre line; with a
// template only the centre line is drawn, since the bands there show the target tones.
template <class T>
void CSongCurvePainter<T>::drawSemitoneBands(QPainter* p, CDirectBlend& blend, const CSongCurveScene& sc, int nFirst,
                                             int nLast, int nCurrDiscrPitch, int nCursorX, int nHighlightW,
                                             int nClipLeft, int nClipRight, bool bPixelCentre)
{
    const CSongDoc* pDoc = sc.pDoc;
    const CDisplaySettings& sett = *sc.pSett;
    const bool bFree = pDoc->m_nPractMode == CSongDoc::MODE_FREE;
    const double tFirst = CKernel::songSampleIndToTime(nFirst);
    const double tLast = CKernel::songSampleIndToTime(nLast);
    const int px0 = int(sc.x.toPix(tFirst));
    const int px1 = int(sc.x.toPix(tLast));
    const int nCols = px1 - px0 + 1;
    if (nCols <= 0)
        return;
    std::vector<int>& vPitch = m_vColPitch;
    std::vector<double>& vRating = m_vColRating;
    vPitch.assign(size_t(nCols), 0);
    vRating.assign(bFree ? size_t(nCols) : 0, 0.0);
    for (int c = 0; c < nCols; c++) {
        // Truncating to whole columns can put a column's time before the first sample: a run
        // starting at pixel 10.7 has column 10, which maps back to 10.0. Limiting the time to the
        // run keeps the interpolation off the invalid samples beside it.
        const double t = std::max(tFirst, std::min(tLast, sc.x.fromPix(px0 + c)));
        CSongSample sam;
        SongCurvePaint::interpolSample(pDoc, t, sam);
        vPitch[size_t(c)] = sam.m_nCurrDiscrPitch;
        if (bFree)
            vRating[size_t(c)] = pDoc->m_ratingSett.getSamRatingForModeFree(sam);
    }

    const int nH = m_pHost->height();
    const int nAlpha = SongCurvePaint::intensAlpha(sett.discrPitchIntens, 210);
    const QColor colFrame(0, 0, 0, nAlpha);
    const QColor colLine(0, 0, 0, 80);
    QPen penLine(colLine, 1.0, Qt::CustomDashLine, Qt::FlatCap, Qt::BevelJoin);
    penLine.setDashPattern({4.0, 2.0});
    // On pixel centres, in a painter that does not transform, the dashes
    // cover whole pixels; a line that the painter clips starts its dashes
    // where the clip cuts it, so it is drawn with the pen.
    const QRect rBounds = bPixelCentre ? SongCurvePaint::paintBounds(p) : QRect();
    const int nAxis0 = RND(sc.x.toPix(0));
    int c0 = 0;
    // The loop goes one past the last column so that the last band is closed too: the pitches 60
    // 60 62 close a band at c = 2 and another at c = 3.
    for (int c = 1; c <= nCols; c++) {
        if (c < nCols && vPitch[size_t(c)] == vPitch[size_t(c0)])
            continue;
        const int nPitch = vPitch[size_t(c0)];
        const int N = px0 + c0, Rr = px0 + c;
        const int nRunC0 = c0;
        // Moved on before the checks below, so that a band skipped by one of them does not merge
        // with the next; nRunC0 keeps the start for the ratings.
        c0 = c;
        int y0 = 0, y1 = 0;
        m_pHost->getDiscrPitchPixYArea(nPitch, y0, y1);
        if (!(y0 < y1 && y1 > 0 && y0 < nH))
            continue;
        if (bFree) {
            SongCurvePaint::fillIncl(blend, N, y0 - 1, Rr - 1, y0, colFrame);
            SongCurvePaint::fillIncl(blend, N, y1 - 1, Rr - 1, y1, colFrame);
            // A side line marks a real change of pitch or the end of a run. The sample range
            // reaches beyond the painted columns, and where it is merely cut off there no side
            // line may appear.
            if (nClipLeft < N && N < nClipRight)
                SongCurvePaint::fillIncl(blend, N - 1, y0, N, y1 - 1, colFrame);
            if (nClipLeft < Rr && Rr < nClipRight)
                SongCurvePaint::fillIncl(blend, Rr - 1, y0, Rr, y1 - 1, colFrame);
            const bool bHighlight = nHighlightW >= 1 && nPitch == nCurrDiscrPitch;
            m_vRow.resize(size_t(Rr - N));
            for (int x = N; x < Rr; x++) {
                const QRgb col = getRatingColor(vRating[size_t(nRunC0 + x - N)], sett.discrPitchRating);
                const int a = bHighlight ? getHighlightAlpha(nAlpha, x, nCursorX, nHighlightW) : nAlpha;
                m_vRow[size_t(x - N)] = qPremultiply(qRgba(qRed(col), qGreen(col), qBlue(col), a));
            }
            drawBandImage(blend, N, y0, y1 - y0);
        }
        // The dashed centre line; its dashes stay fixed to the time axis.
        double yc = sc.y.toPix(nPitch);
        if (bPixelCentre)
            yc = std::trunc(yc) + 0.5;
        if (yc < y0 || yc > y1)
            continue;
        // The whole band must lie within the bounds from left to right, otherwise the pen draws
        // the line and its dashes start where the clip cuts it.
        if (!rBounds.isEmpty() && rBounds.left() <= N && Rr - 1 <= rBounds.right() &&
            SongCurvePaint::wholePixelDashes()) {
            // The offset counts from the column of time 0, so bands that start at different
            // columns continue one pattern: with time 0 at -100 and N = 25, the offset is 125 mod
            // 6 = 5.
            SongCurvePaint::fillDashes(blend, N, Rr, int(std::floor(yc)), modPos(N - nAxis0, 6), colLine);
            continue;
        }
        penLine.setDashOffset(modPos(N - nAxis0, 6));
        Pen pen(p, penLine);
        p->drawLine(QPointF(N, yc), QPointF(Rr, yc));
    }
}

// Reduces the run to the highest and lowest point of each pixel column and joins these, so the
// number of polygons depends on the width on screen and not on the number of samples.
template <class T>
void CSongCurvePainter<T>::drawCurvePass(QPainter* p, const CSongCurveScene& sc, int nFirst, int nLast, bool bSmoothed,
                                         double dWidth, const QColor& col)
{
    int n = 0;
    const std::vector<CSongSample>* pv = SongCurvePaint::curveSamples(sc.pDoc, n);
    if (!pv)
        return;
    const std::vector<CSongSample>& vSam = *pv;
    const CPixAxis X = sc.x, Y = sc.y;
    const int px0 = int(X.toPix(CKernel::songSampleIndToTime(nFirst)));
    const int px1 = int(X.toPix(CKernel::songSampleIndToTime(nLast)));
    const int nCols = px1 - px0 + 1;
    if (nCols <= 0)
        return;
    m_vCols.assign(size_t(nCols), CColumnExt{false, 0, 0, 0, 0});
    for (int i = nFirst; i <= nLast; i++) {
        const CSongSample& sam = vSam[size_t(i)];
        const float fPitch = bSmoothed ? sam.m_fSmPitch : sam.m_fCorrPitch;
        // A sample without a finite pitch leaves no point; if its column stays empty, the next
        // segment bridges it.
        if (!std::isfinite(fPitch))
            continue;
        const double x = X.toPix(CKernel::songSampleIndToTime(i));
        const double y = Y.toPix(fPitch);
        // The limit guards the access to m_vCols should the truncated x fall outside px0..px1.
        const int c = std::max(0, std::min(nCols - 1, int(x) - px0));
        CColumnExt& col = m_vCols[size_t(c)];
        if (!col.bHas) {
            col = CColumnExt{true, x, y, x, y};
            continue;
        }
        if (y < col.yMin) {
            col.xMin = x;
            col.yMin = y;
        }
        if (y > col.yMax) {
            col.xMax = x;
            col.yMax = y;
        }
    }

    // At most one segment per column, through the column's whole vertical
    // extent and joined to the previous one; each one filled by itself.
    const double h = dWidth * 0.5;
    // The caller has set no pen and restores the brush.
    if (p->brush().style() != Qt::SolidPattern || p->brush().color() != col || !p->brush().transform().isIdentity())
        p->setBrush(col);
    QPointF prev(0, 0);
    bool bFirst = true;
    for (const CColumnExt& c : m_vCols) {
        if (!c.bHas)
            continue;
        const QPointF ptMin(c.xMin, c.yMin), ptMax(c.xMax, c.yMax);
        QPointF a, b;
        if (bFirst) {
            bFirst = false;
            a = ptMin;
            b = ptMax;
            // A first column with a single height only gives the starting point for the next
            // segment. If it is the run's sole column, it is drawn at once as a dot, or the run
            // would not be seen.
            if (nCols > 1 && c.yMin == c.yMax) {
                prev = ptMin;
                continue;
            }
        } else {
            const double yp = prev.y();
            // The segment ends at the extreme farther from the previous end and starts at the
            // opposite one if that end lies between the two. Coming from y = 50, a column 40..80
            // is drawn from 40 to 80, and a column 60..80 from the previous point to 80.
            b = (c.yMax - yp > yp - c.yMin) ? ptMax : ptMin;
            if (c.yMin < yp && yp < b.y())
                a = ptMin;
            else if (b.y() < yp && yp < c.yMax)
                a = ptMax;
            else
                a = prev;
        }
        QPointF quad[4];
        SongCurvePaint::segmentQuad(a, b, h, quad);
        p->drawConvexPolygon(quad, 4);
        prev = b;
    }
}

// Fills are cut to the visible columns, whereas frames and arrows use the tone's full extent H..I,
// so an arrow stays in the middle of its tone while the view scrolls.
template <class T>
void CSongCurvePainter<T>::paintSpecToneRatings(QPainter* p, const CSongCurveScene& sc, int x0, int x1, bool bMarkCurr,
                                                double dCursorTime, int y0, int y1)
{
    const CSongDoc* pDoc = sc.pDoc;
    if (pDoc->m_nPractMode != CSongDoc::MODE_SPEC)
        return;
    int k0 = 0, k1 = 0;
    if (!getVisibleSpTones(sc, x0, x1, k0, k1))
        return;

    // Only whole pixels: fills, frames and the aliased arrows.
    AntiAlias aa(p, false);
    Pen pen(p, NO_PEN);
    Brush brush(p, NO_BRUSH);
    Opacity opacity(p, p->opacity());
    CDirectBlend blend(p);

    const int nMark = bMarkCurr ? pDoc->getSpToneFromTime(dCursorTime) : -1;
    const QColor colFrame(0, 0, 0, 128);
    const QPen penArrow(QColor(64, 64, 64, 255), 1.0);
    const double dInset = (y1 - y0) * 0.15;
    const int nRatings = sc.pRatings ? int(sc.pRatings->size()) : 0;
    for (int k = k0; k < k1; k++) {
        const int H = int(sc.x.toPix(pDoc->m_vSpToneStart[size_t(k)]));
        const int I = int(sc.x.toPix(pDoc->m_vSpToneEnd[size_t(k)]));
        const int l = std::max(H, x0), r = std::min(I, x1 + 1);
        // The ratings may be missing or fewer than the tones; a tone without an entry takes a
        // default-constructed rating instead of reading past the end.
        const CSpToneRating rating = k < nRatings ? (*sc.pRatings)[size_t(k)] : CSpToneRating();
        if (r > l) {
            QColor col =
                !rating.m_bRated ? QColor(255, 255, 255) : (rating.m_dRating <= 0.5 ? COL_RATING_OK : COL_RATING_NOK);
            col.setAlpha(k == nMark ? 160 : 80);
            SongCurvePaint::fillIncl(blend, l, y0, r - 1, y1 - 1, col);
        }
        SongCurvePaint::fillIncl(blend, H, y0 - 1, I - 1, y0, colFrame);
        SongCurvePaint::fillIncl(blend, H, y1 - 1, I - 1, y1, colFrame);
        SongCurvePaint::fillIncl(blend, H - 1, y0, H, y1 - 1, colFrame);
        SongCurvePaint::fillIncl(blend, I - 1, y0, I, y1 - 1, colFrame);
        // An arrow is drawn only for a rated tone above 0.5 that is at least 16 pixels wide, which
        // leaves room for the 4 pixels its head takes to each side.
        if (!rating.m_bRated || rating.m_dRating <= 0.5 || I - H < 16)
            continue;
        // The arrow points the way the tone must move: down when sung too high.
        Pen pA(p, penArrow);
        // The arrow keeps 15 % of the bar's height free at both ends: for y0 = 100 and y1 = 140
        // the inset is 6 and the shaft runs from row 106 to row 133.
        const int n = RND(dInset);
        const int xm = int((H + I) * 0.5);
        p->drawLine(xm, y0 + n, xm, y1 - 1 - n);
        if (rating.m_dDeviation > 0) {
            p->drawLine(xm - 4, y1 - 1 - n - 4, xm, y1 - 1 - n);
            p->drawLine(xm + 4, y1 - 1 - n - 4, xm, y1 - 1 - n);
        } else {
            p->drawLine(xm - 4, y0 + n + 4, xm, y0 + n);
            p->drawLine(xm + 4, y0 + n + 4, xm, y0 + n);
        }
    }
}

template <class T>
void CSongCurvePainter<T>::paintCursorCircle(QPainter* p, const CSongCurveScene& sc, double dCursorTime, int nCursorX,
                                             double dRadius)
{
    const CDisplaySettings& sett = *sc.pSett;
    if (!sett.songCurve || sett.songCurveIntens == 0)
        return;
    CSongSample sam;
    SongCurvePaint::interpolSample(sc.pDoc, dCursorTime, sam);
    if (!sam.m_bValid)
        return;
    // Takes the pitch that the thick curve shows, so the circle sits on that line.
    const double dPitch = sett.songCurveSmooth == CDisplaySettings::SMOOTH_THICK ? sam.m_fSmPitch : sam.m_fCorrPitch;
    if (!std::isfinite(dPitch))
        return;
    const QPointF c(nCursorX + 0.5, sc.y.toPix(dPitch));

    AntiAlias aa(p, true);
    // The circle has twice the curve's intensity: 30 % gives an opacity of 0.6, and from 50 % on
    // it is 1.
    Opacity opacity(p, std::max(0.0, std::min(1.0, sett.songCurveIntens * 2 / 100.0)));
    Pen pen(p, QColor(255, 255, 255, 200), 1.0);
    QRadialGradient grad(c, dRadius);
    QColor colIn = COL_SONG_CURVE, colOut = COL_SONG_CURVE;
    colIn.setAlpha(150);
    colOut.setAlpha(100);
    grad.setColorAt(0, colIn);
    grad.setColorAt(1, colOut);
    Brush brush(p, QBrush(grad));
    p->drawEllipse(QRectF(c.x() - dRadius, c.y() - dRadius, 2 * dRadius, 2 * dRadius));
}
