/*
 * Drawing helpers without state of their own: colour mixing, font sizing, baseline placement and
 * paths with rounded corners. The font functions change the font passed in, and calcRoundedPath
 * first works out how far each corner is cut and then joins the cuts with lines and arcs.
 */
#include "Graphics.h"

#include "NumTools.h"

#include <QFontMetrics>
#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {
double clamp01(double f)
{
    return std::min(1.0, std::max(0.0, f));
}
} // namespace

// f = 0 gives c1 and f = 1 gives c2, values outside are clamped. The alpha of both colours is
// ignored in favour of nAlpha.
QColor getMixRGBColor(double f, const QColor& c1, const QColor& c2, int nAlpha)
{
    f = clamp01(f);
    QColor col = QColor::fromRgbF(c1.redF() * (1 - f) + c2.redF() * f, c1.greenF() * (1 - f) + c2.greenF() * f,
                                  c1.blueF() * (1 - f) + c2.blueF() * f);
    col.setAlpha(nAlpha);
    return col;
}

QColor getMixARGBColor(double f, const QColor& c1, const QColor& c2)
{
    f = clamp01(f);
    const double a = c1.alphaF() * (1 - f) + c2.alphaF() * f;
    // The colours are weighted by their opacity, so a transparent colour does not tint the mix:
    // halfway from opaque red to fully transparent blue, a is 0.5 and w is 0, which gives red at
    // half opacity. With a = 0 the plain f avoids a division by zero.
    const double w = a > 0 ? c2.alphaF() * f / a : f;
    return QColor::fromRgbF(c1.redF() * (1 - w) + c2.redF() * w, c1.greenF() * (1 - w) + c2.greenF() * w,
                            c1.blueF() * (1 - w) + c2.blueF() * w, a);
}

void drawLineD(QPainter* pPainter, double x1, double y1, double x2, double y2)
{
    pPainter->drawLine(QLineF(x1, y1, x2, y2));
}

void scaleFontSize(QFont& font, double f)
{
    // A font whose size was set in pixels reports a negative point size; it is scaled in pixels
    // and kept at 1 or more.
    if (font.pointSizeF() >= 0)
        font.setPointSizeF(font.pointSizeF() * f);
    else
        font.setPixelSize(std::max(1, RND(font.pixelSize() * f)));
}

// y is the middle, top or bottom of the line according to a, and the baseline itself if none of
// these flags is set. Centred at y = 50 with height 20 and descent 4, the baseline is 50 + 10 - 4
// - 1 = 55.
double getBaseLineYForAlignment(double y, const QFontMetricsF& fm, Qt::Alignment a)
{
    if (a & Qt::AlignVCenter)
        return y + fm.height() * 0.5 - fm.descent() - 1;
    if (a & Qt::AlignTop)
        return y + fm.ascent();
    if (a & Qt::AlignBottom)
        return y - fm.descent() - 1;
    return y;
}

namespace {
// Leaves the font at nPx; scaleFontToFitWidth relies on this for its result.
int advanceAtPx(QFont& font, const QString& sText, int nPx)
{
    font.setPixelSize(nPx);
    return QFontMetrics(font).horizontalAdvance(sText);
}
} // namespace

bool scaleFontToFitWidth(QFont& font, const QString& sText, int nWidth, int nMaxPx, int nMinPx)
{
    // Every pixel size measured loads a font engine of its own (a quarter of
    // a millisecond the first time), so the search starts at the size the
    // largest one's width gives in proportion and steps from there: two or
    // three sizes instead of every size down from the largest. The advance
    // never shrinks as the size grows, so this finds the same size.
    nMinPx = std::max(1, nMinPx);
    const int nTop = std::max(nMaxPx, nMinPx);
    const int nTopW = advanceAtPx(font, sText, nTop);
    if (nTopW <= nWidth)
        return true;
    int nPx = nMinPx;
    // If the text is 200 wide at 40 px and 100 is allowed, the search starts at 20 px. It stays
    // below nTop, which has already proved too wide.
    if (nTopW > 0 && nWidth > 0)
        nPx = std::max(nMinPx, std::min(nTop - 1, int(double(nTop) * nWidth / nTopW)));
    if (advanceAtPx(font, sText, nPx) <= nWidth) {
        while (nPx + 1 < nTop && advanceAtPx(font, sText, nPx + 1) <= nWidth)
            ++nPx;
        // The last size tried may have been too wide and is still set in the font.
        font.setPixelSize(nPx);
        return true;
    }
    while (nPx > nMinPx) {
        if (advanceAtPx(font, sText, --nPx) <= nWidth)
            return true;
    }
    // Nothing fits: the font stays at nMinPx.
    return false;
}

namespace {

double manhattan(const QPointF& p)
{
    return std::fabs(p.x()) + std::fabs(p.y());
}

QPointF clampPoint(const QPointF& p, double r)
{
    return QPointF(std::min(r, std::max(-r, p.x())), std::min(r, std::max(-r, p.y())));
}

// Start angle and sweep of the quarter circle from the direction of a and the
// sign of b.
void cornerAngles(const QPointF& a, const QPointF& b, double& dStart, double& dSweep)
{
    const double ax = a.x(), ay = a.y();
    // Qt counts angles counterclockwise from three o'clock while y grows downwards. Coming from
    // the left and turning down, the arc starts at the circle's top, 90, and sweeps -90 to its
    // right side.
    if (ax < -std::fabs(ay)) { // left
        dStart = b.y() < 0 ? 270 : 90;
        dSweep = b.y() < 0 ? 90 : -90;
    } else if (ax > std::fabs(ay)) { // right
        dStart = b.y() < 0 ? 270 : 90;
        dSweep = b.y() < 0 ? -90 : 90;
    } else if (ay < -std::fabs(ax)) { // up
        dStart = b.x() < 0 ? 0 : 180;
        dSweep = b.x() < 0 ? -90 : 90;
    } else { // down
        dStart = b.x() < 0 ? 0 : 180;
        dSweep = b.x() < 0 ? 90 : -90;
    }
}

} // namespace

QPainterPath calcRoundedPath(const QVector<QPointF>& points, double dRadius, bool bClosed)
{
    QPainterPath path;
    const int n = points.size();
    if (n < 2)
        return path;
    QVector<QPointF> va(n), vb(n);
    for (int i = 0; i < n; ++i) {
        // The ends of an open line keep zero offsets, so the path starts and stops exactly on
        // them.
        if (!bClosed && (i == 0 || i == n - 1))
            continue;
        const QPointF& p = points[i];
        // Both vectors reach only to the middle of their segment, so the arcs of neighbouring
        // corners cannot overlap.
        QPointF a = (points[(i + n - 1) % n] + p) / 2 - p;
        QPointF b = (points[(i + 1) % n] + p) / 2 - p;
        // The shorter half limits the radius: for (0,0), (10,0), (10,40) and radius 8 the halves
        // are 5 and 20, so r is 5 and the cuts lie at (5,0) and (10,5).
        const double r = std::min(dRadius, std::min(manhattan(a), manhattan(b)));
        va[i] = clampPoint(a, r);
        vb[i] = clampPoint(b, r);
    }
    path.moveTo(points[0] + vb[0]);
    // A closed path goes on to j = n, which is point 0 again, to round the corner it started
    // behind.
    for (int j = 1; j <= n; ++j) {
        if (j == n && !bClosed)
            break;
        const int h = j % n;
        const QPointF a = va[h], b = vb[h];
        path.lineTo(points[h] + a);
        // No cut here, as at an open end, with radius 0 or at a doubled point: the corner stays
        // sharp.
        if (std::fabs(a.x()) <= 1e-12 && std::fabs(a.y()) <= 1e-12)
            continue;
        const double dSide = 2 * (std::fabs(a.x()) + std::fabs(a.y()));
        // The centre of the circle; in the example above (5,5), with a square of side 10 around
        // it.
        const QPointF c = points[h] + a + b;
        double dStart = 0, dSweep = 0;
        cornerAngles(a, b, dStart, dSweep);
        path.arcTo(QRectF(c.x() - dSide / 2, c.y() - dSide / 2, dSide, dSide), dStart, dSweep);
    }
    if (bClosed)
        path.closeSubpath();
    return path;
}
