/*
 * Draws a small zoom picture that unfolds into a panel with four buttons. One number, the expand
 * factor, fixes the size, the picture's rectangle, the colours and whether the buttons show. Enter
 * and leave start an animation that writes this factor through setExpandFactor, which resizes and
 * repaints. A click multiplies the zoom of one of the hub's two scroll bars. The geometry
 * functions use the picture and button sizes, so the constructor measures both before it calls
 * them.
 */
#include "ActionZoomWidget.h"

#include "Graphics.h"
#include "KeyTools.h"
#include "LazyIcon.h"
#include "NumTools.h"
#include "ScrollZoomWidget.h"

#include <QPainter>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QToolButton>

namespace {

// Indices into m_pBut; they must keep the order of the table in the constructor.
enum { BUT_TIME_OUT = 0, BUT_PITCH_OUT = 1, BUT_TIME_IN = 2, BUT_PITCH_IN = 3 };

} // namespace

ActionZoomWidget::ActionZoomWidget(QWidget* pParent, CGuiHub* pHub)
    : QWidget(pParent)
    , m_pHub(pHub)
{
    setAttribute(Qt::WA_NoMousePropagation);
    m_pPixmap = new QPixmap(":/gui/images/zoom.png");
    m_nPixmSize0 = RND(0.5 * m_pPixmap->width());
    m_nPixmSize1 = m_pPixmap->width();
    const QString sCtrl = getKeyModifierName(Qt::CTRL), sShift = getKeyModifierName(Qt::SHIFT);
    setStatusTip(tr("Zoom - auch durch %1 + R-Maustaste oder %1 + (%2 +) Mausrad").arg(sCtrl, sShift));

    const struct
    {
        const char* szIcon;
        QString sText;
    } buttons[4] = {
        {":/gui/icons/zoomOut.png", tr("Verkleinern (Zeitachse)")},
        {":/gui/icons/zoomOut.png", tr("Verkleinern (Tonhöhenachse)")},
        {":/gui/icons/zoomIn.png", tr("Vergrößern (Zeitachse)")},
        {":/gui/icons/zoomIn.png", tr("Vergrößern (Tonhöhenachse)")},
    };
    for (int i = 0; i < 4; i++) {
        QToolButton* pBut = new QToolButton(this);
        pBut->setIcon(lazyIcon(buttons[i].szIcon));
        pBut->setToolTip(buttons[i].sText);
        pBut->setStatusTip(buttons[i].sText);
        connect(pBut, &QToolButton::clicked, this, &ActionZoomWidget::on_butZoom);
        m_pBut[i] = pBut;
    }
    // One size hint serves all four buttons, and it must be known before getExpandPixmRect and
    // getExpandSize are called below.
    const QSize butSize = m_pBut[0]->sizeHint();
    m_nButW = butSize.width();
    m_nButH = butSize.height();
    for (QToolButton* pBut : m_pBut)
        pBut->resize(butSize);

    // The buttons are placed once, for factor 1, because they are hidden at every other factor.
    const QRect r1 = getExpandPixmRect(1);
    const QSize size1 = getExpandSize(1);
    const int cx = (r1.left() + r1.right()) / 2, cy = (r1.top() + r1.bottom()) / 2;
    m_pBut[BUT_TIME_OUT]->move(m_nMargin, cy - m_nButH / 2);
    m_pBut[BUT_TIME_IN]->move(size1.width() - m_nMargin - m_nButW, cy - m_nButH / 2);
    m_pBut[BUT_PITCH_IN]->move(cx - m_nButW / 2, m_nMargin);
    m_pBut[BUT_PITCH_OUT]->move(cx - m_nButW / 2, size1.height() - m_nMargin - m_nButH);

    // A value outside 0..1, so that setExpandFactor(0) does not return early as unchanged but sets
    // the first size and hides the buttons.
    m_dExpandFactor = -1;
    setExpandFactor(0);
}

ActionZoomWidget::~ActionZoomWidget()
{
    // The animation is created without a parent, so nothing else deletes it.
    delete m_pAnim;
    delete m_pPixmap;
}

QRect ActionZoomWidget::getExpandPixmRect(double f) const
{
    const int nLeft = RND(interpValue(m_nMargin, m_nMargin + m_nButW + m_nSpacing, f));
    const int nTop = RND(interpValue(m_nMargin, m_nMargin + m_nButH + m_nSpacing, f));
    const int s = RND(interpValue(m_nPixmSize0, m_nPixmSize1, f));
    return QRect(nLeft, nTop, s, s);
}

QSize ActionZoomWidget::getExpandSize(double f) const
{
    const QRect r0 = getExpandPixmRect(0), r1 = getExpandPixmRect(1);
    // QRect::right() is left + width - 1, hence the + 1. With a 28 pixel picture the collapsed
    // width is 32 + 5 + 1 = 38, which is the picture and two margins.
    const int w = RND(interpValue(r0.right() + m_nMargin + 1, r1.right() + m_nSpacing + 1 + m_nButW + m_nMargin, f));
    const int h = RND(interpValue(r0.bottom() + m_nMargin + 1, r1.bottom() + m_nSpacing + m_nMargin + m_nButH + 1, f));
    return QSize(w, h);
}

void ActionZoomWidget::setExpandFactor(double f)
{
    f = std::max(0.0, std::min(1.0, f));
    // The exact comparison also drops repeated values after limiting, such as 1.2 following 1.0.
    if (f == m_dExpandFactor)
        return;
    m_dExpandFactor = f;
    resize(getExpandSize(f));
    for (QToolButton* pBut : m_pBut)
        pBut->setVisible(f == 1.0);
    update();
}

void ActionZoomWidget::on_butZoom()
{
    // Outside a signal call sender() is null and matches no button; i then ends at 4 and nothing
    // is zoomed.
    int i = 0;
    while (i < 4 && m_pBut[i] != sender())
        i++;
    if (i == 4)
        return;
    ScrollZoomWidget* pBar = (i == BUT_PITCH_OUT || i == BUT_PITCH_IN) ? m_pHub->yScrZ() : m_pHub->xScrZ();
    // The factors are reciprocal: a zoom of 50 goes to about 45.45 and with the next click in back
    // to 50, unless the bar limits it.
    const double f = (i == BUT_TIME_OUT || i == BUT_PITCH_OUT) ? 1 / 1.1 : 1.1;
    pBar->setZoomF(pBar->zoomF() * f);
}

void ActionZoomWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double f = m_dExpandFactor;
    {
        Pen pen(&p, getMixARGBColor(f, m_colFrame0, m_colFrame1), 1);
        Brush brush(&p, QBrush(getMixARGBColor(f, m_colBackgr0, m_colBackgr1)));
        // The half pixel inset centres the one pixel frame on the outermost pixels; otherwise
        // antialiasing would spread it over two rows.
        p.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
    }
    AntiAliasPixm smooth(&p, true);
    p.drawPixmap(getExpandPixmRect(f), *m_pPixmap);
}

void ActionZoomWidget::animateTo(double f)
{
    // Deleting a running animation stops it, so two never write the factor at once. The new one
    // starts at the current factor: leaving at 0.4 runs from 0.4 to 0 without a jump, still in 300
    // ms.
    delete m_pAnim;
    m_pAnim = new QPropertyAnimation(this, "expandFactor");
    m_pAnim->setDuration(300);
    m_pAnim->setStartValue(m_dExpandFactor);
    m_pAnim->setEndValue(f);
    m_pAnim->start();
}

void ActionZoomWidget::enterEvent(QEvent* pEvent)
{
    QWidget::enterEvent(pEvent);
    animateTo(1.0);
    m_pHub->xScrZ()->setLightening(false, true);
    m_pHub->yScrZ()->setLightening(false, true);
    // The lock is taken here and released in leaveEvent, so the two handlers must stay paired.
    m_pHub->lockNoteWidth(true);
}

void ActionZoomWidget::leaveEvent(QEvent* pEvent)
{
    QWidget::leaveEvent(pEvent);
    animateTo(0.0);
    m_pHub->xScrZ()->setLightening(false, false);
    m_pHub->yScrZ()->setLightening(false, false);
    m_pHub->lockNoteWidth(false);
}
