/*
 * Draws a level bar with a draggable threshold marker through one routine, called by the widget
 * and by an opaque child over its inside. A resize fixes the pixel rectangle that painting, hit
 * testing and dragging share. A new level repaints the child alone; a threshold change repaints
 * the whole widget, because the arrow heads lie outside the child. Hovering arms the marker, a
 * left press starts the drag and further moves store the threshold.
 */
#include "LevelWidget.h"

#include "Graphics.h"
#include "NumTools.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
const QColor COL_FRAME(128, 128, 128);
const QColor COL_SHADOW(64, 64, 64);
const QColor COL_LEVEL0(255, 160, 160);
const QColor COL_LEVEL1(255, 0, 0);

double clamp01(double x)
{
    // The argument order matters for NaN: min hands it through and max then gives 0.0.
    return std::max(0.0, std::min(x, 1.0));
}
} // namespace

// The meter's inside: the meter's own drawing, shifted to this child.
// Opaque (the white meter covers it), and mouse events go to the meter.
class CLevelBar : public QWidget
{
public:
    explicit CLevelBar(LevelWidget* pMeter)
        : QWidget(pMeter)
        , m_pMeter(pMeter)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.translate(-pos());
        m_pMeter->paintMeter(&p);
    }

private:
    const LevelWidget* m_pMeter;
};

LevelWidget::LevelWidget(QWidget* pParent)
    : QWidget(pParent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Moves must arrive with no button down, since a press grabs the marker only once a move has
    // set drag state 1.
    setMouseTracking(true);
    m_pBar = new CLevelBar(this);
}

int LevelWidget::levelPx() const
{
    return getAreaInd(m_nLeft, m_nRight, m_dLevel);
}

void LevelWidget::setLevel(double dLevel)
{
    const int nOld = levelPx();
    m_dLevel = clamp01(dLevel);
    if (levelPx() != nOld)
        m_pBar->update();
}

void LevelWidget::storeThreshold(double dThr)
{
    const double dOld = m_dThreshold;
    m_dThreshold = clamp01(dThr);
    update();
    // Sent after the value is stored and only on a change, so a slot that sets the same threshold
    // again causes no endless loop.
    if (m_dThreshold != dOld)
        emit si_thrChanged(m_dThreshold);
}

void LevelWidget::setThreshold(double dThr)
{
    storeThreshold(dThr);
}

void LevelWidget::setThresholdVisible(bool bVis)
{
    m_bThrVisible = bVis;
    if (!bVis)
        m_nDragState = 0;
    update();
}

int LevelWidget::thresholdPx() const
{
    // The range ends one column before the level's, which leaves room for the dark edge on the
    // marker's right.
    return getAreaInd(m_nLeft, m_nRight - 1, m_dThreshold);
}

void LevelWidget::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    // The margin c holds the arrow heads: 120 by 30 pixels give c = 5, rows 5 to 24, columns 4 to
    // 114 and a child of 109 by 18.
    const int c = RND(height() * 0.18);
    m_nTop = c;
    m_nBottom = std::max(c + 1, height() - 1 - c);
    m_nLeft = std::max(0, c - 1);
    m_nRight = std::max(m_nLeft + 2, width() - 2 - m_nLeft);
    // Inside the frame, whose lines are the columns m_nLeft, m_nRight and
    // the rows m_nTop, m_nBottom.
    m_pBar->setGeometry(m_nLeft + 1, m_nTop + 1, std::max(0, m_nRight - m_nLeft - 1),
                        std::max(0, m_nBottom - m_nTop - 1));
}

void LevelWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintMeter(&p);
}

void LevelWidget::paintMeter(QPainter* pPainter) const
{
    QPainter& p = *pPainter;
    AntiAlias aa(&p, true);
    Pen pen(&p, COL_FRAME, 1);
    Brush brush(&p, QBrush(Qt::white));
    p.drawRect(QRectF(QPointF(m_nLeft + 0.5, m_nTop + 0.5), QPointF(m_nRight + 0.5, m_nBottom + 0.5)));

    const int lx = levelPx();
    // Spans the widget rather than the filled part, so a column keeps its colour whatever the
    // level.
    QLinearGradient grad(0, 0, width(), 0);
    grad.setColorAt(0, COL_LEVEL0);
    grad.setColorAt(1, COL_LEVEL1);
    brush.set(QBrush(grad));
    p.drawRect(QRectF(QPointF(m_nLeft + 0.5, m_nTop + 0.5), QPointF(lx + 0.5, m_nBottom + 0.5)));
    brush.done();

    if (!m_bThrVisible)
        return;
    // A line through the meter with an arrow head above and below, each
    // growing one pixel per side per row, and a dark edge on its right.
    const int t = thresholdPx();
    // The dark pass comes first and its arrow rows reach two pixels further right; the second pass
    // covers the rest of them.
    for (int nPass = 0; nPass < 2; ++nPass) {
        const bool bShadow = nPass == 0;
        pen.set(bShadow ? COL_SHADOW : COL_FRAME, 1);
        const double xLine = bShadow ? t + 1.5 : t + 0.5;
        const int nExtra = bShadow ? 2 : 0;
        drawLineD(&p, xLine, m_nTop + 0.5, xLine, m_nBottom + 0.5);
        for (int i = 0; i < m_nTop; ++i) {
            const double xa = t - i + 0.5 - 0.01;
            const double xb = t + nExtra + i + 0.5 + 0.01;
            const double yAbove = m_nTop - 1 - i + 0.5;
            const double yBelow = m_nBottom + 1 + i + 0.5;
            drawLineD(&p, xa, yAbove, xb, yAbove);
            drawLineD(&p, xa, yBelow, xb, yBelow);
        }
    }
}

void LevelWidget::mouseMoveEvent(QMouseEvent* pEvent)
{
    const int x = RND(pEvent->localPos().x());
    const int y = RND(pEvent->localPos().y());
    if (m_nDragState == 2) {
        storeThreshold(getAreaF(m_nLeft, m_nRight - 1, x + m_nGrabOffset));
        return;
    }
    bool bOver = false;
    if (m_bThrVisible) {
        const int d = std::abs(thresholdPx() - x);
        // Above and below the bar the arrow heads are wider than the line, so the reach grows to
        // m_nTop pixels.
        if (y > m_nTop && y < m_nBottom)
            bOver = d < 3;
        else
            bOver = d < 3 || d <= m_nTop;
    }
    m_nDragState = bOver ? 1 : 0;
    setCursor(bOver ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void LevelWidget::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton || m_nDragState != 1)
        return;
    // Keeps the marker from jumping to the mouse: marker at 50 and press at 52 give -2, so a move
    // to 60 asks for pixel 58.
    m_nGrabOffset = thresholdPx() - RND(pEvent->localPos().x());
    m_nDragState = 2;
}

void LevelWidget::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && m_nDragState == 2)
        m_nDragState = 1;
}
