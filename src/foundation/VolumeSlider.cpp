/*
 * Paints a coloured wedge and lets QSlider draw its handle over it, so that range, keys and mouse
 * remain those of the base class. The setters change only what is painted or the size hints, and
 * each asks for just the update it needs.
 */
#include "VolumeSlider.h"

#include "Graphics.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

VolumeSlider::VolumeSlider(QWidget* pParent)
    : QSlider(Qt::Horizontal, pParent)
{
    // The groove is fully transparent, or the base class would cover the wedge painted before it.
    setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { margin: 0px 0px; border: 0px; background: rgba(0,0,0, 0);}"
                       "QSlider::handle:horizontal { margin: 0px 0px; border: 1px solid rgb(64,64,64); "
                       "background: rgba(200,200,200, 128); width: 6px; border-radius: 2px;}"));
}

void VolumeSlider::setNumAreas(int n)
{
    if (n == m_nNumAreas)
        return;
    m_nNumAreas = n;
    update();
}

void VolumeSlider::enableMinWidth(bool bOn)
{
    if (bOn == m_bMinWidth)
        return;
    m_bMinWidth = bOn;
    // The layout asks for the size hints again only after this call.
    updateGeometry();
}

QSize VolumeSlider::sizeHint() const
{
    QSize s = QSlider::sizeHint();
    s.setWidth(m_bMinWidth ? m_nNarrowW : m_nNormalW);
    return s;
}

QSize VolumeSlider::minimumSizeHint() const
{
    QSize s = QSlider::minimumSizeHint();
    // Narrow in both modes, so a crowded layout may shrink even a normal slider to this width.
    s.setWidth(m_nNarrowW);
    return s;
}

void VolumeSlider::paintEvent(QPaintEvent* pEvent)
{
    {
        // The block ends this painter before QSlider::paintEvent paints on the same widget.
        QPainter p(this);
        AntiAlias aa(&p, true);
        const int W = width();
        const int H = height();
        QColor colLight(120, 220, 255);
        QColor colDark(0, 180, 255);
        if (!isEnabled()) {
            colLight = getMixRGBColor(0.9, colLight, QColor(180, 180, 180), 255);
            colDark = getMixRGBColor(0.9, colDark, QColor(180, 180, 180), 255);
        }
        QLinearGradient grad(0, 0, W, 0);
        grad.setColorAt(0, colLight);
        grad.setColorAt(1, colDark);
        Pen pen(&p, NO_PEN);
        Brush brush(&p, QBrush(grad));
        QPolygonF wedge;
        wedge << QPointF(0, H - 3) << QPointF(W, 3) << QPointF(W, H - 3);
        p.drawPolygon(wedge, Qt::OddEvenFill);
        brush.done();
        if (m_nNumAreas > 1) {
            pen.set(palette().color(QPalette::Window), 1);
            const int n = m_nNumAreas;
            for (int i = 1; i < n; ++i) {
                // Whole pixel plus a half, so a line one pixel wide stays sharp. With W = 70, H =
                // 20, n = 4 and i = 1, x is 17.5 and the line runs from 13.5, on the wedge's
                // slope, down to 17.
                const double x = int(W * double(i) / n) + 0.5;
                drawLineD(&p, x, (H - 3) - (double(i) / n) * (H - 6), x, H - 3);
            }
        }
    }
    QSlider::paintEvent(pEvent);
    if (hasFocus()) {
        // The wedge draws no focus of its own: a frame shows the keys' stop.
        QPainter p(this);
        Pen pen(&p, palette().color(QPalette::Highlight), 1);
        // Half a pixel inwards keeps the whole frame inside the widget.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
