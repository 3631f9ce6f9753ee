/*
 * Paints a fraction as a bar with a text over it. The preferred width follows from the item count
 * alone, so a new fraction needs only a repaint, while a new count also tells the layout. The text
 * is fitted to the real width at each paint.
 */
#include "CompletenessWidget.h"

#include "Graphics.h"
#include "NumTools.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

CompletenessWidget::CompletenessWidget(QWidget* pParent)
    : QWidget(pParent)
{
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setWeight(75);
    m_font.setPixelSize(13);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    adaptMaxWidgetW();
}

QString CompletenessWidget::getComplString(double dCompl, int nTotalCount)
{
    // NaN and infinity cannot be rounded to an integer, so they read as 0.
    if (!std::isfinite(dCompl))
        dCompl = 0.0;
    if (nTotalCount != 0)
        return tr("Komplett: %1 / %2").arg(RND(nTotalCount * dCompl)).arg(nTotalCount);
    return tr("Komplett: %1 %").arg(RND(dCompl * 100));
}

void CompletenessWidget::setCompl(double dCompl)
{
    // NaN is unequal even to itself, so setting it repaints each time.
    if (dCompl == m_dCompl && !std::isnan(dCompl))
        return;
    m_dCompl = dCompl;
    update();
}

void CompletenessWidget::setTotalCount(int nTotalCount)
{
    if (nTotalCount == m_nTotalCount)
        return;
    m_nTotalCount = nTotalCount;
    adaptMaxWidgetW();
    update();
}

void CompletenessWidget::adaptMaxWidgetW()
{
    // Measured for the finished state, such as "100 / 100", so the widget keeps its preferred
    // width while the fraction grows.
    m_nMaxWidgetW = QFontMetrics(m_font).horizontalAdvance(getComplString(1.0, m_nTotalCount)) + 2 * MARGIN;
    updateGeometry();
}

QSize CompletenessWidget::sizeHint() const
{
    return QSize(m_nMaxWidgetW, HEIGHT);
}

// May be narrower than the text: 2 * 8 + 50 = 66 pixels.
QSize CompletenessWidget::minimumSizeHint() const
{
    return QSize(2 * MARGIN + 50, HEIGHT);
}

void CompletenessWidget::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter p(this);
    AntiAlias aa(&p, true);
    Pen pen(&p, QColor(128, 128, 128), 1);
    Brush brush(&p, QBrush(Qt::white));
    // The half pixel puts the one-pixel frame on pixel centres, so antialiasing does not smear it
    // over two rows.
    const QRectF r(0.5, 0.5, width() - 1, height() - 1);
    p.drawRect(r);

    // A value from outside may be anything: the bar stays inside the frame.
    const double f = std::isnan(m_dCompl) ? 0.0 : std::min(1.0, std::max(0.0, m_dCompl));
    QLinearGradient grad(0, 0, width(), 0);
    grad.setColorAt(0, QColor(0, 0, 100, 40));
    grad.setColorAt(1, QColor(0, 0, 100, 80));
    brush.set(QBrush(grad));
    p.drawRect(QRectF(0.5, 0.5, getAreaInd(0, width() - 1, f), height() - 1));

    const QString sText = getComplString(m_dCompl, m_nTotalCount);
    // Scaled on a copy, as m_font remains the measure for the preferred width.
    QFont font = m_font;
    scaleFontToFitWidth(font, sText, width() - 2 * MARGIN, 13, 1);
    pen.set(Qt::black, 1);
    Font fontGuard(&p, font);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, sText);
}
