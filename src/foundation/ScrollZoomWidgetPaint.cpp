// ScrollZoomWidget: cursor lines, mark areas and painting.
#include "ScrollZoomWidget.h"

#include "Err.h"
#include "Graphics.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <climits>

namespace {

// Stores the cursor lines and mark areas laid over the bar and paints the whole widget. Each kind
// lives in parallel vectors sharing one index, so adding or removing an item must touch all
// vectors of its kind. Painting notes the pixels at which each item was drawn, and the position
// setters ask for a repaint only when an item would now land elsewhere. The layers run from the
// picture at the bottom through marks, window, cursors and funnel to the arrows, and translucent
// fills let the lower ones show through.
const QColor COL_OUTLINE(0, 0, 0, 64);
const QColor COL_WIN_OUTLINE(0, 0, 0, 128);
const QColor COL_WIN_FILL(0, 0, 255, 50);
const QColor COL_WIN_FILL_LIGHT(0, 128, 255, 50);
const QColor COL_FUNNEL0(230, 230, 230, 230);
const QColor COL_FUNNEL1(0, 0, 255, 100);
const QColor COL_ARROW(0, 0, 255, 200);

int nextId(const std::vector<int>& ids)
{
    // One more than the largest id in use: after 2 is removed from 1, 2, 3 the next id is 4, but
    // after 3 is removed it is 3 again.
    return ids.empty() ? 1 : *std::max_element(ids.begin(), ids.end()) + 1;
}

int indexOf(const std::vector<int>& ids, int nId)
{
    const auto it = std::find(ids.begin(), ids.end(), nId);
    return it == ids.end() ? -1 : int(it - ids.begin());
}

} // namespace

// ---- Cursors ----

int ScrollZoomWidget::cursorIndex(int nId, const char* szFunc) const
{
    const int i = indexOf(m_cursorIds, nId);
    // The calling method's name goes into the message, since callers use the result as an index
    // directly.
    if (i < 0)
        ERR(QStringLiteral("ScrollZoomWidget::%1 - Invalid ID").arg(QLatin1String(szFunc)));
    return i;
}

int ScrollZoomWidget::addCursor(double dPos, const QPen& pen)
{
    const int nId = nextId(m_cursorIds);
    m_cursorIds.push_back(nId);
    m_cursorPos.push_back(dPos);
    m_cursorPens.push_back(pen);
    // Stands for "not drawn yet": a real position will not match it, so a move before the first
    // paint still asks for a repaint.
    m_cursorDrawnPx.push_back(INT_MIN);
    update();
    return nId;
}

void ScrollZoomWidget::removeCursor(int nId)
{
    const int i = cursorIndex(nId, "removeCursor");
    m_cursorIds.erase(m_cursorIds.begin() + i);
    m_cursorPos.erase(m_cursorPos.begin() + i);
    m_cursorPens.erase(m_cursorPens.begin() + i);
    m_cursorDrawnPx.erase(m_cursorDrawnPx.begin() + i);
    update();
}

void ScrollZoomWidget::setCursorPos(int nId, double dPos)
{
    const int i = cursorIndex(nId, "setCursorPos");
    m_cursorPos[size_t(i)] = dPos;
    // Compared with the pixel last painted, not with the last position. On a 300 pixel bar over
    // 0..3000 a pixel covers about ten units, so many small moves cost no repaint.
    if (m_scale.dToPix(dPos) != m_cursorDrawnPx[size_t(i)])
        update();
}

double ScrollZoomWidget::cursorPos(int nId) const
{
    return m_cursorPos[size_t(cursorIndex(nId, "cursorPos"))];
}

void ScrollZoomWidget::setCursorPen(int nId, const QPen& pen)
{
    const int i = cursorIndex(nId, "setCursorPen");
    if (m_cursorPens[size_t(i)] == pen)
        return;
    m_cursorPens[size_t(i)] = pen;
    update();
}

QPen ScrollZoomWidget::cursorPen(int nId) const
{
    return m_cursorPens[size_t(cursorIndex(nId, "cursorPen"))];
}

// ---- Mark areas ----

int ScrollZoomWidget::markIndex(int nId, const char* szFunc) const
{
    const int i = indexOf(m_markIds, nId);
    if (i < 0)
        ERR(QStringLiteral("ScrollZoomWidget::%1 - Invalid ID").arg(QLatin1String(szFunc)));
    return i;
}

void ScrollZoomWidget::markPixels(double a, double b, int& nPa, int& nPb) const
{
    // An area that is not drawn gets the pair 0, -1, which setMarkAreaPos can compare like real
    // pixels: one that stays hidden causes no repaint.
    if (a < b) {
        nPa = m_scale.dToPix(a);
        nPb = m_scale.dToPix(b);
    } else {
        nPa = 0;
        nPb = -1;
    }
}

int ScrollZoomWidget::addMarkArea(double a, double b, const QColor& col)
{
    const int nId = nextId(m_markIds);
    m_markIds.push_back(nId);
    m_markA.push_back(a);
    m_markB.push_back(b);
    m_markCols.push_back(col);
    m_markDrawnPa.push_back(INT_MIN);
    m_markDrawnPb.push_back(INT_MIN);
    update();
    return nId;
}

void ScrollZoomWidget::removeMarkArea(int nId)
{
    const size_t i = size_t(markIndex(nId, "removeMarkArea"));
    m_markIds.erase(m_markIds.begin() + i);
    m_markA.erase(m_markA.begin() + i);
    m_markB.erase(m_markB.begin() + i);
    m_markCols.erase(m_markCols.begin() + i);
    m_markDrawnPa.erase(m_markDrawnPa.begin() + i);
    m_markDrawnPb.erase(m_markDrawnPb.begin() + i);
    update();
}

void ScrollZoomWidget::setMarkAreaPos(int nId, double a, double b)
{
    const size_t i = size_t(markIndex(nId, "setMarkAreaPos"));
    m_markA[i] = a;
    m_markB[i] = b;
    int nPa, nPb;
    markPixels(a, b, nPa, nPb);
    if (nPa != m_markDrawnPa[i] || nPb != m_markDrawnPb[i])
        update();
}

void ScrollZoomWidget::getMarkAreaPos(int nId, double& a, double& b) const
{
    const size_t i = size_t(markIndex(nId, "getMarkAreaPos"));
    a = m_markA[i];
    b = m_markB[i];
}

void ScrollZoomWidget::setMarkAreaCol(int nId, const QColor& col)
{
    const size_t i = size_t(markIndex(nId, "setMarkAreaCol"));
    if (m_markCols[i] == col)
        return;
    m_markCols[i] = col;
    update();
}

QColor ScrollZoomWidget::markAreaCol(int nId) const
{
    return m_markCols[size_t(markIndex(nId, "markAreaCol"))];
}

// ---- Painting ----

void ScrollZoomWidget::drawArrow(QPainter* pPainter, double dAlong, double dAcross, bool bVertical, bool bForward,
                                 const QColor& col)
{
    AntiAlias aa(pPainter, true);
    Pen pen(pPainter, NO_PEN);
    Brush brush(pPainter, QBrush(col));
    // The base lies at dAlong and the tip 5 pixels on: forward from 100 it is at 105, backward at
    // 95.
    const double dTip = bForward ? dAlong + 5 : dAlong - 5;
    QPolygonF tri;
    if (!bVertical)
        tri << QPointF(dAlong, dAcross - 5) << QPointF(dAlong, dAcross + 5) << QPointF(dTip, dAcross);
    else
        tri << QPointF(dAcross - 5, dAlong) << QPointF(dAcross + 5, dAlong) << QPointF(dAcross, dTip);
    pPainter->drawPolygon(tri);
}

void ScrollZoomWidget::paintEvent(QPaintEvent*)
{
    // Done before the painter opens and the strip's thickness is read, because the signal runs the
    // owner's code and its picture may change that thickness.
    if (m_bBackgrDue)
        makeBackground();
    QPainter p(this);
    AntiAlias aa(&p, true);
    const bool bVert = m_orientation == Qt::Vertical;
    const int f = funnelW();
    const int s = f + m_nMargin;
    const int t = m_nStripW;
    const int nAcrossExt = bVert ? width() : height();

    // Drawn before the axes are swapped, since the owner's picture already has the bar's
    // orientation.
    if (m_pBackgr)
        p.drawPixmap(bVert ? QPoint(s, 0) : QPoint(0, s), *m_pBackgr);

    // Everything else is drawn along x and across y; a vertical bar swaps them.
    p.save();
    // This matrix exchanges the coordinates: the point (10, 3) lands at (3, 10).
    if (bVert)
        p.setTransform(QTransform(0, 1, 1, 0, 0, 0));
    {
        Pen pen(&p, COL_OUTLINE, 1);
        Brush brush(&p, QBrush());
        for (size_t i = 0; i < m_markIds.size(); ++i) {
            int nPa, nPb;
            markPixels(m_markA[i], m_markB[i], nPa, nPb);
            // Noted for hidden areas too, or their next move would be compared with the pixels of
            // an earlier paint.
            m_markDrawnPa[i] = nPa;
            m_markDrawnPb[i] = nPb;
            if (!(m_markA[i] < m_markB[i]))
                continue;
            brush.set(QBrush(m_markCols[i]));
            // The half pixel puts the one pixel outline on pixel centres, where antialiasing
            // leaves it sharp. A width of nPb - nPa then covers both end pixels.
            p.drawRect(QRectF(nPa + 0.5, s + 0.5, nPb - nPa, t - 1));
        }
    }
    {
        Pen pen(&p, COL_WIN_OUTLINE, 1);
        const bool bLight = m_bHover || m_bScrollLight || m_bZoomLight;
        Brush brush(&p, QBrush(bLight ? COL_WIN_FILL_LIGHT : COL_WIN_FILL));
        // The window box spans everything below the funnel, margins included, and so stands out
        // beyond the strip.
        p.drawRect(QRectF(m_nPx1 + 0.5, f + 0.5, m_nPx2 - m_nPx1, nAcrossExt - f - 1));
    }
    for (size_t i = 0; i < m_cursorIds.size(); ++i) {
        const int pc = m_scale.dToPix(m_cursorPos[i]);
        m_cursorDrawnPx[i] = pc;
        Pen pen(&p, m_cursorPens[i]);
        drawLineD(&p, pc + 0.5, s + 0.5, pc + 0.5, s + t - 0.5);
    }
    if (m_bFunnelMode) {
        const double fx0 = std::max(0, m_nFunnelPx0);
        // A negative start, the default, makes the funnel begin over the whole length of the bar.
        const double fx1 = m_nFunnelPx0 < 0 ? m_nLength : m_nFunnelPx1;
        QLinearGradient grad(0, 0, 0, f);
        grad.setColorAt(0, COL_FUNNEL0);
        grad.setColorAt(1, COL_FUNNEL1);
        Pen pen(&p, NO_PEN);
        Brush brush(&p, QBrush(grad));
        QPolygonF poly;
        // The funnel narrows or widens from the view's extent at the outer edge to the window's
        // pixels; the + 1 takes in the whole last pixel.
        poly << QPointF(fx0, 0) << QPointF(fx1, 0) << QPointF(m_nPx2 + 1, f) << QPointF(m_nPx1, f);
        p.drawPolygon(poly, Qt::OddEvenFill);
    }
    // The swap ends here because drawArrow exchanges the coordinates itself for a vertical bar.
    p.restore();

    if (!(m_bHover || m_bScrollLight || m_bZoomLight))
        return;
    const int w = m_nPx2 - m_nPx1;
    // The whole-number division finds the middle pixel: with s = 3 and t = 25 it is 3 + 12, and
    // its centre 15.5.
    const double m = s + t / 2 + 0.5;
    const double c = (m_nPx1 + m_nPx2) / 2 + 0.5;
    // The scroll arrows need room inside the window. Below 40 pixels they are left out, and a
    // scroll highlight shows the outer arrows instead.
    if ((m_bHover || m_bScrollLight) && w >= 40) {
        drawArrow(&p, c - 1, m, bVert, false, COL_ARROW);
        drawArrow(&p, c + 1, m, bVert, true, COL_ARROW);
    }
    if (m_bHover || m_bZoomLight || (m_bScrollLight && w < 40)) {
        drawArrow(&p, m_nPx1 + 0.5 - 2, m, bVert, false, COL_ARROW);
        drawArrow(&p, m_nPx2 + 0.5 + 2, m, bVert, true, COL_ARROW);
        // On a wide window each edge gets a second arrow pointing inwards, so that the pair shows
        // both ways the edge can be dragged.
        if (w >= 40) {
            drawArrow(&p, m_nPx1 + 0.5 + 2, m, bVert, true, COL_ARROW);
            drawArrow(&p, m_nPx2 + 0.5 - 2, m, bVert, false, COL_ARROW);
        }
    }
}
