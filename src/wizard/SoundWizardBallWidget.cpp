#include "SoundWizardBallWidget.h"

#include "Graphics.h"
#include "NumTools.h"

#include <QPainter>

#include <cmath>

namespace {
const double TOP_Y = 10.5; // the ball's highest centre
const double BORDER = 0.5 + SoundWizardBallWidget::RADIUS;
} // namespace

SoundWizardBallWidget::SoundWizardBallWidget(QWidget* pParent)
    : QWidget(pParent)
{
    // The keys of the figure C, D, E, D: left, middle, right, middle, left.
    m_xPath.init({11.0, 50.0, 89.0, 50.0, 11.0});
}

void SoundWizardBallWidget::setProgress(double dProgress)
{
    if (dProgress == m_dProgress)
        return;
    m_dProgress = dProgress;
    update();
}

QPointF SoundWizardBallWidget::ballCentre() const
{
    const double dW = width(), dH = height();
    // A NaN rests like a negative value.
    if (!(m_dProgress >= 0.0))
        return QPointF(dW * 0.5, dH * 0.5);
    const double dBottom = dH - BORDER;
    const double f = fmodPos(m_dProgress, 1.0);
    // Slow near the top, quick near the bottom; x moves evenly.
    const double t = std::pow(2.0 * std::fabs(f - 0.5), 1.5);
    return QPointF(m_xPath.getValue(m_dProgress), interpValue(TOP_Y, dBottom, t));
}

void SoundWizardBallWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    AntiAlias aa(&painter, true);
    const QPointF c = ballCentre();
    Pen pen(&painter, QPen(QColor(64, 64, 64), 1.0, Qt::SolidLine));
    Brush brush(&painter, QBrush(QColor(255, 64, 64)));
    painter.drawEllipse(QRectF(c.x() - RADIUS, c.y() - RADIUS, 2 * RADIUS, 2 * RADIUS));
}
