/*
 * Paints the black background and keeps the video widget, if there is one, inside the margin
 * whenever the canvas is resized.
 */
#include "VideoCanvas.h"

#include "VideoPlugin.h"

#include <QPainter>

VideoCanvas::VideoCanvas(QWidget* pParent)
    : QWidget(pParent)
{
    m_pVideoWidget = newVideoWidget(this, m_sVideoError);
}

void VideoCanvas::setVideoSize(const QSize& size)
{
    m_videoSize = size;
    // Tells the parent layout that sizeHint has changed; without it the old size would stay.
    updateGeometry();
}

QSize VideoCanvas::sizeHint() const
{
    return m_videoSize + QSize(2 * m_nMargin, 2 * m_nMargin);
}

QSize VideoCanvas::minimumSizeHint() const
{
    return QSize(150, 100);
}

void VideoCanvas::resizeEvent(QResizeEvent*)
{
    // Clamped at 0, so a canvas narrower than both margins gives no negative size.
    const int w = qMax(0, width() - 2 * m_nMargin);
    const int h = qMax(0, height() - 2 * m_nMargin);
    if (m_pVideoWidget)
        m_pVideoWidget->setGeometry(m_nMargin, m_nMargin, w, h);
}

void VideoCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}
