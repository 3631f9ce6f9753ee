#pragma once
// Definitions of CSongCurvePainter; included by SongCurvePainter.h only.

#include "Graphics.h"
#include "NumTools.h"
#include "SongCurvePainter.h"
#include "GlobalConst.h"
#include "Kernel.h"
#include "SongDoc.h"
#include "SpToneRating.h"

#include <QImage>
#include <QPainterPath>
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
    return std::max(0, std::min(255, RND(std::max(0, std::min(100, nIntens)) / 100.0 * dMax)));
}

// Fills the integer rectangle with the inclusive corners (l, t) and (r, b).
inline void fillIncl(QPainter* p, int l, int t, int r, int b, const QColor& col)
{
    if (r >= l && b >= t)
        p->fillRect(QRect(QPoint(l, t), QPoint(r, b)), col);
}

// The quadrilateral of one curve segment, reaching a quarter of the line
// width beyond both ends so that neighbouring segments overlap. Drawn as a
// convex polygon of its own: the rasteriser's fast path, far cheaper than one
// path of every segment.
inline void drawSegment(QPainter* p, const QPointF& a, const QPointF& b, double h)
{
    const QPointF d = b - a;
    const QPointF u = (std::fabs(d.x()) <= 1e-12 && std::fabs(d.y()) <= 1e-12) ? QPointF(0, 1) : norm(d);
    const QPointF o = orthog(u) * h;
    const QPointF e = u * (h * 0.5);
    const QPointF quad[4] = {b + e - o, b + e + o, a - e + o, a - e - o};
    p->drawConvexPolygon(quad, 4);
}

} // namespace SongCurvePaint

template <class T>
CSongCurvePainter<T>::CSongCurvePainter(T* pHost) : m_pHost(pHost)
{
    m_vRatingColors.resize(256);
    for (int i = 0; i < 256; i++)
        m_vRatingColors[size_t(i)] = getMixRGBColor(i / 255.0, COL_RATING_OK, COL_RATING_NOK, 255).rgb();
}

template <class T>
QRgb CSongCurvePainter<T>::getRatingColor(double dRating, int nRatingMode) const
{
    if (dRating < 0 || (nRatingMode != CDisplaySettings::RATING_TWO_COLORS &&
                        nRatingMode != CDisplaySettings::RATING_GRADIENT))
        return COL_DISCR_PITCH.rgb();
    if (nRatingMode == CDisplaySettings::RATING_TWO_COLORS)
        return (dRating <= 0.5 ? COL_RATING_OK : COL_RATING_NOK).rgb();
    const int i = std::max(0, std::min(255, RND(dRating * 255)));
    return m_vRatingColors[size_t(i)];
}

template <class T>
int CSongCurvePainter<T>::getHighlightAlpha(int nBase, int x, int nCursorX, int nW)
{
    if (nW <= 0)
        return nBase;
    const double f = std::max(0.0, 1.0 - std::abs(x - nCursorX) / double(nW));
    return std::min(255, nBase + RND(f * 127));
}

template <class T>
const CDisplaySettings& CSongCurvePainter<T>::getSett(const CDisplaySettings* pSett) const
{
    if (pSett)
        return *pSett;
    const CSongDoc* pDoc = g_pKernel->getDoc();
    return pDoc->m_displaySett[pDoc->m_nPractMode];
}

template <class T>
bool CSongCurvePainter<T>::getVisibleSpTones(int x0, int x1, int& k0, int& k1) const
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const std::vector<double>& vStart = pDoc->m_vSpToneStart;
    const std::vector<double>& vEnd = pDoc->m_vSpToneEnd;
    const double t0 = m_pHost->pixXToTime(x0 - 2 + 0.5);
    const double t1 = m_pHost->pixXToTime(x1 - 2 + 0.5);
    k0 = int(std::upper_bound(vEnd.begin(), vEnd.end(), t0) - vEnd.begin());
    k1 = int(std::upper_bound(vStart.begin(), vStart.end(), t1) - vStart.begin());
    k1 = std::min(k1, int(pDoc->m_vSpTonePitch.size()));
    return k0 < k1;
}

template <class T>
void CSongCurvePainter<T>::drawBandImage(QPainter* p, int x, int y, int nH)
{
    const int nW = int(m_vRow.size());
    if (nW <= 0 || nH <= 0)
        return;
    QImage img(nW, nH, QImage::Format_ARGB32_Premultiplied);
    for (int r = 0; r < nH; r++)
        std::memcpy(img.scanLine(r), m_vRow.data(), size_t(nW) * sizeof(QRgb));
    p->drawImage(x, y, img);
}

template <class T>
void CSongCurvePainter<T>::paintSpecTones(QPainter* p, int x0, int x1, double dCursorTime, int nCursorX,
                                          int nHighlightW, const CDisplaySettings* pSett)
{
    CKernel* pK = g_pKernel;
    const CSongDoc* pDoc = pK->getDoc();
    const CDisplaySettings& sett = getSett(pSett);
    if (pDoc->m_nPractMode != CSongDoc::MODE_SPEC || !sett.discrPitch)
        return;
    int k0 = 0, k1 = 0;
    if (!getVisibleSpTones(x0, x1, k0, k1))
        return;

    AntiAlias aa(p, true);
    Pen pen(p, NO_PEN);
    Brush brush(p, NO_BRUSH);
    Opacity opacity(p, p->opacity());

    const int nCursorTone = pDoc->getSpToneFromTime(dCursorTime);
    const int nBaseAlpha = SongCurvePaint::intensAlpha(sett.discrPitchIntens, 210);
    const QColor colFrame(0, 0, 0, nBaseAlpha);
    const int nH = m_pHost->height();
    const int nMode = sett.discrPitchRating;
    for (int k = k0; k < k1; k++) {
        const int nPitch = pDoc->m_vSpTonePitch[size_t(k)];
        const int L = int(m_pHost->timeToPixX(pDoc->m_vSpToneStart[size_t(k)]));
        const int R = int(m_pHost->timeToPixX(pDoc->m_vSpToneEnd[size_t(k)]));
        const int Lc = std::max(L, x0), Rc = std::min(R, x1 + 1);
        int y0 = 0, y1 = 0;
        m_pHost->getDiscrPitchPixYArea(nPitch, y0, y1);
        if (!(y0 < y1 && y1 > 0 && y0 < nH))
            continue;
        SongCurvePaint::fillIncl(p, L, y0 - 1, R - 1, y0, colFrame);
        SongCurvePaint::fillIncl(p, L, y1 - 1, R - 1, y1, colFrame);
        SongCurvePaint::fillIncl(p, L - 1, y0, L, y1 - 1, colFrame);
        SongCurvePaint::fillIncl(p, R - 1, y0, R, y1 - 1, colFrame);
        if (Rc <= Lc)
            continue;
        const double dSoftF = pDoc->getSpToneSoftTolF(k);
        m_vRow.resize(size_t(Rc - Lc));
        for (int x = Lc; x < Rc; x++) {
            QRgb col = COL_DISCR_PITCH.rgb();
            if (nMode != CDisplaySettings::RATING_NONE) {
                CSongSample sam;
                pK->getInterpolSongSample(m_pHost->pixXToTime(x + 0.5), sam, false, -1, -1);
                col = getRatingColor(pDoc->m_ratingSett.getSamRatingForModeSpec(sam, nPitch, dSoftF, nullptr),
                                     nMode);
            }
            const int a = k == nCursorTone ? getHighlightAlpha(nBaseAlpha, x, nCursorX, nHighlightW) : nBaseAlpha;
            m_vRow[size_t(x - Lc)] = qPremultiply(qRgba(qRed(col), qGreen(col), qBlue(col), a));
        }
        drawBandImage(p, Lc, y0, y1 - y0);
    }
}

template <class T>
void CSongCurvePainter<T>::paintSongCurve(QPainter* p, int x0, int x1, double dPitchZoom, bool bAlwaysSmoothed,
                                          bool bPixelCentre, double dCursorTime, int nCursorX, int nHighlightW,
                                          const CDisplaySettings* pSett)
{
    CKernel* pK = g_pKernel;
    const CSongDoc* pDoc = pK->getDoc();
    const CDisplaySettings& sett = getSett(pSett);
    if (!sett.songCurve && !sett.discrPitch)
        return;

    int nCurrDiscrPitch = INT_MIN;
    if (pDoc->m_nPractMode == CSongDoc::MODE_FREE) {
        CSongSample sam;
        pK->getInterpolSongSample(dCursorTime, sam, false, -1, -1);
        if (sam.m_bValid)
            nCurrDiscrPitch = sam.m_nCurrDiscrPitch;
    }
    const std::vector<CSongSample>& vSam = pDoc->getRec()->m_vSongSamples;
    const int nFirst = pK->timeToSongSampleInd(m_pHost->pixXToTime(x0 - 4 + 0.5));
    const int nLast = std::min(pK->timeToSongSampleInd(m_pHost->pixXToTime(x1 + 4 + 0.5)), int(vSam.size()) - 1);
    if (nFirst > nLast || nFirst < 0)
        return;
    const double dLineW = std::max(1.0, std::min(2.0, dPitchZoom * 0.15));

    AntiAlias aa(p, true);
    Pen pen(p, NO_PEN);
    Brush brush(p, NO_BRUSH);
    Opacity opacity(p, p->opacity());

    int i = nFirst;
    while (i <= nLast) {
        while (i <= nLast && !vSam[size_t(i)].m_bValid)
            i++;
        if (i > nLast)
            break;
        int j = i;
        while (j + 1 <= nLast && vSam[size_t(j + 1)].m_bValid)
            j++;
        drawSongCurveArea(p, i, j, dLineW, bAlwaysSmoothed, bPixelCentre, nCurrDiscrPitch, nCursorX, nHighlightW,
                          x0 - 1, x1 + 2, sett);
        i = j + 1;
    }
}

template <class T>
void CSongCurvePainter<T>::drawSongCurveArea(QPainter* p, int nFirst, int nLast, double dLineW, bool bAlwaysSmoothed,
                                             bool bPixelCentre, int nCurrDiscrPitch, int nCursorX, int nHighlightW,
                                             int nClipLeft, int nClipRight, const CDisplaySettings& sett)
{
    if (sett.discrPitch)
        drawSemitoneBands(p, nFirst, nLast, nCurrDiscrPitch, nCursorX, nHighlightW, nClipLeft, nClipRight,
                          bPixelCentre, sett);
    if (!sett.songCurve || sett.songCurveIntens <= 0)
        return;
    const int nAlpha = SongCurvePaint::intensAlpha(sett.songCurveIntens, 255);
    QColor colThin = COL_SONG_CURVE_THIN, colThick = COL_SONG_CURVE;
    colThin.setAlpha(nAlpha);
    colThick.setAlpha(nAlpha);
    // Pass 0 is the thin line, pass 1 the thick one on top.
    bool bPass0 = true, bPass0Smoothed = true, bPass1Smoothed = false;
    if (sett.songCurveSmooth == CDisplaySettings::SMOOTH_THICK) {
        bPass0Smoothed = false;
        bPass1Smoothed = true;
    } else if (sett.songCurveSmooth != CDisplaySettings::SMOOTH_THIN) {
        bPass0 = bAlwaysSmoothed;
    }
    if (bPass0)
        drawCurvePass(p, nFirst, nLast, bPass0Smoothed, dLineW * 0.5, colThin);
    drawCurvePass(p, nFirst, nLast, bPass1Smoothed, dLineW, colThick);
}

template <class T>
void CSongCurvePainter<T>::drawSemitoneBands(QPainter* p, int nFirst, int nLast, int nCurrDiscrPitch, int nCursorX,
                                             int nHighlightW, int nClipLeft, int nClipRight, bool bPixelCentre,
                                             const CDisplaySettings& sett)
{
    CKernel* pK = g_pKernel;
    const CSongDoc* pDoc = pK->getDoc();
    const bool bFree = pDoc->m_nPractMode == CSongDoc::MODE_FREE;
    const double tFirst = pK->songSampleIndToTime(nFirst);
    const double tLast = pK->songSampleIndToTime(nLast);
    const int px0 = int(m_pHost->timeToPixX(tFirst));
    const int px1 = int(m_pHost->timeToPixX(tLast));
    const int nCols = px1 - px0 + 1;
    if (nCols <= 0)
        return;
    std::vector<int> vPitch(size_t(nCols), 0);
    std::vector<double> vRating(bFree ? size_t(nCols) : 0, 0.0);
    for (int c = 0; c < nCols; c++) {
        const double t = std::max(tFirst, std::min(tLast, m_pHost->pixXToTime(px0 + c)));
        CSongSample sam;
        pK->getInterpolSongSample(t, sam, false, -1, -1);
        vPitch[size_t(c)] = sam.m_nCurrDiscrPitch;
        if (bFree)
            vRating[size_t(c)] = pDoc->m_ratingSett.getSamRatingForModeFree(sam);
    }

    const int nH = m_pHost->height();
    const int nAlpha = SongCurvePaint::intensAlpha(sett.discrPitchIntens, 210);
    const QColor colFrame(0, 0, 0, nAlpha);
    QPen penLine(QColor(0, 0, 0, 80), 1.0, Qt::CustomDashLine, Qt::FlatCap, Qt::BevelJoin);
    penLine.setDashPattern({4.0, 2.0});
    const int nAxis0 = RND(m_pHost->timeToPixX(0));
    int c0 = 0;
    for (int c = 1; c <= nCols; c++) {
        if (c < nCols && vPitch[size_t(c)] == vPitch[size_t(c0)])
            continue;
        const int nPitch = vPitch[size_t(c0)];
        const int N = px0 + c0, Rr = px0 + c;
        const int nRunC0 = c0;
        c0 = c;
        int y0 = 0, y1 = 0;
        m_pHost->getDiscrPitchPixYArea(nPitch, y0, y1);
        if (!(y0 < y1 && y1 > 0 && y0 < nH))
            continue;
        if (bFree) {
            SongCurvePaint::fillIncl(p, N, y0 - 1, Rr - 1, y0, colFrame);
            SongCurvePaint::fillIncl(p, N, y1 - 1, Rr - 1, y1, colFrame);
            if (nClipLeft < N && N < nClipRight)
                SongCurvePaint::fillIncl(p, N - 1, y0, N, y1 - 1, colFrame);
            if (nClipLeft < Rr && Rr < nClipRight)
                SongCurvePaint::fillIncl(p, Rr - 1, y0, Rr, y1 - 1, colFrame);
            const bool bHighlight = nHighlightW >= 1 && nPitch == nCurrDiscrPitch;
            m_vRow.resize(size_t(Rr - N));
            for (int x = N; x < Rr; x++) {
                const QRgb col = getRatingColor(vRating[size_t(nRunC0 + x - N)], sett.discrPitchRating);
                const int a = bHighlight ? getHighlightAlpha(nAlpha, x, nCursorX, nHighlightW) : nAlpha;
                m_vRow[size_t(x - N)] = qPremultiply(qRgba(qRed(col), qGreen(col), qBlue(col), a));
            }
            drawBandImage(p, N, y0, y1 - y0);
        }
        // The dashed centre line; its dashes stay fixed to the time axis.
        double yc = m_pHost->pitchToPixY(nPitch);
        if (bPixelCentre)
            yc = std::trunc(yc) + 0.5;
        if (yc < y0 || yc > y1)
            continue;
        penLine.setDashOffset(modPos(N - nAxis0, 6));
        Pen pen(p, penLine);
        p->drawLine(QPointF(N, yc), QPointF(Rr, yc));
    }
}

template <class T>
void CSongCurvePainter<T>::drawCurvePass(QPainter* p, int nFirst, int nLast, bool bSmoothed, double dWidth,
                                         const QColor& col)
{
    CKernel* pK = g_pKernel;
    const std::vector<CSongSample>& vSam = pK->getDoc()->getRec()->m_vSongSamples;
    const int px0 = int(m_pHost->timeToPixX(pK->songSampleIndToTime(nFirst)));
    const int px1 = int(m_pHost->timeToPixX(pK->songSampleIndToTime(nLast)));
    const int nCols = px1 - px0 + 1;
    if (nCols <= 0)
        return;
    m_vCols.assign(size_t(nCols), CColumnExt{false, 0, 0, 0, 0});
    for (int i = nFirst; i <= nLast; i++) {
        const CSongSample& sam = vSam[size_t(i)];
        const float fPitch = bSmoothed ? sam.m_fSmPitch : sam.m_fCorrPitch;
        if (!std::isfinite(fPitch))
            continue;
        const double x = m_pHost->timeToPixX(pK->songSampleIndToTime(i));
        const double y = m_pHost->pitchToPixY(fPitch);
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
    // extent and joined to the previous one.
    Pen pen(p, NO_PEN);
    Brush brush(p, QBrush(col));
    const double h = dWidth * 0.5;
    QPointF prev(0, 0);
    bool bFirst = true;
    for (const CColumnExt& col : m_vCols) {
        if (!col.bHas)
            continue;
        const QPointF ptMin(col.xMin, col.yMin), ptMax(col.xMax, col.yMax);
        QPointF a, b;
        if (bFirst) {
            bFirst = false;
            a = ptMin;
            b = ptMax;
            if (nCols > 1 && col.yMin == col.yMax) {
                prev = ptMin;
                continue;
            }
        } else {
            const double yp = prev.y();
            b = (col.yMax - yp > yp - col.yMin) ? ptMax : ptMin;
            if (col.yMin < yp && yp < b.y())
                a = ptMin;
            else if (b.y() < yp && yp < col.yMax)
                a = ptMax;
            else
                a = prev;
        }
        SongCurvePaint::drawSegment(p, a, b, h);
        prev = b;
    }
}

template <class T>
void CSongCurvePainter<T>::paintSpecToneRatings(QPainter* p, int x0, int x1, bool bMarkCurr, double dCursorTime,
                                                int y0, int y1)
{
    CKernel* pK = g_pKernel;
    const CSongDoc* pDoc = pK->getDoc();
    if (pDoc->m_nPractMode != CSongDoc::MODE_SPEC)
        return;
    int k0 = 0, k1 = 0;
    if (!getVisibleSpTones(x0, x1, k0, k1))
        return;

    AntiAlias aa(p, true);
    Pen pen(p, NO_PEN);
    Brush brush(p, NO_BRUSH);
    Opacity opacity(p, p->opacity());

    const int nMark = bMarkCurr ? pDoc->getSpToneFromTime(dCursorTime) : -1;
    const QColor colFrame(0, 0, 0, 128);
    const QPen penArrow(QColor(64, 64, 64, 255), 1.0);
    const double dInset = (y1 - y0) * 0.15;
    for (int k = k0; k < k1; k++) {
        const int H = int(m_pHost->timeToPixX(pDoc->m_vSpToneStart[size_t(k)]));
        const int I = int(m_pHost->timeToPixX(pDoc->m_vSpToneEnd[size_t(k)]));
        const int l = std::max(H, x0), r = std::min(I, x1 + 1);
        CSpToneRating rating;
        if (k < pK->getNumSpToneRatings())
            pK->getSpToneRating(k, rating);
        if (r > l) {
            QColor col = !rating.m_bRated ? QColor(255, 255, 255)
                                          : (rating.m_dRating <= 0.5 ? COL_RATING_OK : COL_RATING_NOK);
            col.setAlpha(k == nMark ? 160 : 80);
            SongCurvePaint::fillIncl(p, l, y0, r - 1, y1 - 1, col);
        }
        SongCurvePaint::fillIncl(p, H, y0 - 1, I - 1, y0, colFrame);
        SongCurvePaint::fillIncl(p, H, y1 - 1, I - 1, y1, colFrame);
        SongCurvePaint::fillIncl(p, H - 1, y0, H, y1 - 1, colFrame);
        SongCurvePaint::fillIncl(p, I - 1, y0, I, y1 - 1, colFrame);
        if (!rating.m_bRated || rating.m_dRating <= 0.5 || I - H < 16)
            continue;
        // The arrow points the way the tone must move: down when sung too high.
        AntiAlias aaArrow(p, false);
        Pen pA(p, penArrow);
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
void CSongCurvePainter<T>::paintCursorCircle(QPainter* p, double dCursorTime, int nCursorX, double dRadius,
                                             const CDisplaySettings* pSett)
{
    CKernel* pK = g_pKernel;
    const CDisplaySettings& sett = getSett(pSett);
    if (!sett.songCurve || sett.songCurveIntens == 0)
        return;
    CSongSample sam;
    pK->getInterpolSongSample(dCursorTime, sam, false, -1, -1);
    if (!sam.m_bValid)
        return;
    const double dPitch = sett.songCurveSmooth == CDisplaySettings::SMOOTH_THICK ? sam.m_fSmPitch : sam.m_fCorrPitch;
    if (!std::isfinite(dPitch))
        return;
    const QPointF c(nCursorX + 0.5, m_pHost->pitchToPixY(dPitch));

    AntiAlias aa(p, true);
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
