// The window model, the setters and the mouse of ScrollZoomWidget; its
// painting, cursors and mark areas are in ScrollZoomWidgetPaint.cpp.
#include "ScrollZoomWidget.h"

#include "Clock.h"
#include "Err.h"
#include "KeyTools.h"
#include "NumTools.h"

#include <QMouseEvent>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

// Keeps a window of values inside a total range and turns mouse input along a bar into scrolling
// and zooming of it. A setter writes new ends, lets restrictX1X2 correct them and finishes in
// endChange or announce, which bring the pixel positions up to date before the owner is told.
// Pointer moves outside a drag choose the drag mode from those pixels; a press freezes the window,
// and later moves are worked out from that frozen state. Page clicks take the animated way, whose
// steps come back through setX1. Signed widths and factors let one formula serve both directions
// of the range.
ScrollZoomWidget::ScrollZoomWidget(QWidget* pParent)
    : QWidget(pParent)
{
    setMouseTracking(true);
    adaptSizePolicy();
    recalcGraphValues();
}

ScrollZoomWidget::~ScrollZoomWidget()
{
    // Either pointer may be null, which delete accepts. The animation is also a child of this
    // widget; deleting it here takes it off the child list, so QObject does not free it again.
    delete m_pBackgr;
    delete m_pAnim;
}

// ---- Reading ----

double ScrollZoomWidget::zoomF() const
{
    return m_nPixelB / std::abs(m_dX2 - m_dX1);
}

double ScrollZoomWidget::zoomFSigned() const
{
    return m_nPixelB / (m_dX2 - m_dX1);
}

bool ScrollZoomWidget::isAnimRunning() const
{
    // A finished animation stays allocated, so the pointer alone does not tell whether the bar is
    // still moving.
    return m_pAnim && m_pAnim->state() == QAbstractAnimation::Running;
}

double ScrollZoomWidget::getLastManControlTime()
{
    // A drag counts as continuous use: asking during one moves the stored time forward, which is
    // why this getter is not const.
    if (m_bDragging)
        m_dLastManControlTime = getTickSecs();
    return m_dLastManControlTime;
}

// ---- Window model ----

void ScrollZoomWidget::restrictX1X2(bool bKeepCentre)
{
    const bool bRev = isReversed();
    const double dTot = std::abs(m_dX3 - m_dX0);
    const double w = std::abs(m_dX2 - m_dX1);
    const double dMinW = m_nPixelB / m_dMaxZoomF;
    // The width is settled before the position, since the shifts below can only fit a window no
    // wider than the range. The range wins over the zoom limit: 100 view pixels and a limit of 10
    // give a least width of 10, but in a range of 4 it becomes 4.
    const double w2 = std::min(std::max(w, dMinW), dTot);
    if (w2 != w) {
        if (bKeepCentre) {
            const double c = (m_dX1 + m_dX2) * 0.5;
            m_dX1 = bRev ? c + w2 / 2 : c - w2 / 2;
            m_dX2 = bRev ? c - w2 / 2 : c + w2 / 2;
        } else {
            m_dX2 = bRev ? m_dX1 - w2 : m_dX1 + w2;
        }
    }
    // The window is shifted as a whole so that its width survives: in a range 0..300, 250..350
    // becomes 200..300. The clamps after the shifts catch rounding that could leave an end just
    // outside.
    if (!bRev) {
        if (m_dX1 < m_dX0) {
            const double d = m_dX0 - m_dX1;
            m_dX1 += d;
            m_dX2 += d;
        }
        if (m_dX2 > m_dX3) {
            const double d = m_dX2 - m_dX3;
            m_dX1 -= d;
            m_dX2 -= d;
        }
        m_dX1 = std::max(m_dX1, m_dX0);
        m_dX2 = std::min(m_dX2, m_dX3);
    } else {
        if (m_dX1 > m_dX0) {
            const double d = m_dX1 - m_dX0;
            m_dX1 -= d;
            m_dX2 -= d;
        }
        if (m_dX2 < m_dX3) {
            const double d = m_dX3 - m_dX2;
            m_dX1 += d;
            m_dX2 += d;
        }
        m_dX1 = std::min(m_dX1, m_dX0);
        m_dX2 = std::max(m_dX2, m_dX3);
    }
}

void ScrollZoomWidget::announce()
{
    // The pixel positions come first, because a slot of si_update may read or change the bar and
    // the repaint draws from them.
    recalcGraphValues();
    update();
    emit si_update();
}

void ScrollZoomWidget::endChange(double dOldX1, double dOldX2)
{
    // The ends are compared after the restriction, so a scroll pushed against the end of the range
    // stays silent.
    if (m_dX1 == dOldX1 && m_dX2 == dOldX2)
        return;
    announce();
}

void ScrollZoomWidget::setTotalX(double dX0, double dX3, bool bKeepCentre)
{
    if (dX0 == dX3)
        ERR("ScrollZoomWidget::setTotalX - Invalid range");
    if (dX0 == m_dX0 && dX3 == m_dX3)
        return;
    m_dX0 = dX0;
    m_dX3 = dX3;
    // A window ordered against the new range is turned round first, so that
    // the restriction sees its true width and centre.
    if ((m_dX2 - m_dX1) * (m_dX3 - m_dX0) < 0)
        std::swap(m_dX1, m_dX2);
    restrictX1X2(bKeepCentre);
    // Signalled even when the window kept its ends, since the scale beneath it has changed.
    announce();
}

void ScrollZoomWidget::setPixelB(int nPx, bool bKeepCentre)
{
    nPx = std::max(1, nPx);
    if (nPx == m_nPixelB)
        return;
    // Taken before m_nPixelB changes, and signed so that x2 lands on the right side in a reversed
    // range. 100 pixels over 0..100 are zoom 1; 200 pixels then give 0..200, or -50..150 about the
    // centre, which the restriction shifts to 0..200 in a range 0..300.
    const double z = m_nPixelB / (m_dX2 - m_dX1);
    m_nPixelB = nPx;
    if (bKeepCentre) {
        const double c = x12();
        m_dX1 = c - (nPx * 0.5) / z;
        m_dX2 = c + (nPx * 0.5) / z;
    } else {
        m_dX2 = m_dX1 + nPx / z;
    }
    restrictX1X2(bKeepCentre);
    announce();
}

void ScrollZoomWidget::setMaxZoomF(double dZ, bool bKeepCentre)
{
    if (dZ <= 0)
        ERR("ScrollZoomWidget::setMaxZoomF - Invalid value");
    if (dZ == m_dMaxZoomF)
        return;
    m_dMaxZoomF = dZ;
    // A window already within the new limit stays as it is and nothing is signalled; the limit
    // then acts on later changes through restrictX1X2.
    if (zoomF() <= dZ)
        return;
    const double dOld1 = m_dX1, dOld2 = m_dX2;
    const double zs = isReversed() ? -dZ : dZ;
    if (bKeepCentre) {
        const double c = x12();
        m_dX1 = c - m_nPixelB * 0.5 / zs;
        m_dX2 = c + m_nPixelB * 0.5 / zs;
    } else {
        m_dX1 = m_dX0;
        m_dX2 = m_dX0 + m_nPixelB / zs;
    }
    restrictX1X2(bKeepCentre);
    endChange(dOld1, dOld2);
}

void ScrollZoomWidget::setScrollZoom(double dX1, double dZoom)
{
    const double dOld1 = m_dX1, dOld2 = m_dX2;
    m_dX1 = dX1;
    if (dZoom == 0) {
        m_dX2 = m_dX3;
    } else {
        // The zoom is given without a sign; it takes the sign of the range here, so that x2
        // follows x1 in the range's order.
        const double zs = isReversed() ? -dZoom : dZoom;
        m_dX2 = dX1 + m_nPixelB / zs;
    }
    // With 100 view pixels at zoom 1, x1 = 280 in a range 0..300 first gives 280..380 and ends as
    // 200..300: the zoom is kept, the requested start is not.
    restrictX1X2(false);
    endChange(dOld1, dOld2);
}

void ScrollZoomWidget::setScrollZoom12(double dCentre, double dZoom)
{
    const double dOld1 = m_dX1, dOld2 = m_dX2;
    if (dZoom == 0) {
        m_dX1 = m_dX0;
        m_dX2 = m_dX3;
    } else {
        const double zs = isReversed() ? -dZoom : dZoom;
        m_dX1 = dCentre - m_nPixelB * 0.5 / zs;
        m_dX2 = dCentre + m_nPixelB * 0.5 / zs;
    }
    restrictX1X2(true);
    endChange(dOld1, dOld2);
}

void ScrollZoomWidget::setZoomF(double dZoom)
{
    // Zoom 0 passes the minimum unchanged and so still shows the whole range.
    setScrollZoom12(x12(), std::min(dZoom, m_dMaxZoomF));
}

void ScrollZoomWidget::setScrollZoomArea(double a, double b, bool bKeepCentre)
{
    const double dOld1 = m_dX1, dOld2 = m_dX2;
    m_dX1 = a;
    m_dX2 = b;
    // A window given against the range's order is the same window.
    if ((m_dX2 - m_dX1) * (m_dX3 - m_dX0) < 0)
        std::swap(m_dX1, m_dX2);
    restrictX1X2(bKeepCentre);
    endChange(dOld1, dOld2);
}

void ScrollZoomWidget::setX1(double dX)
{
    const double dOld1 = m_dX1, dOld2 = m_dX2;
    // x2 goes first because the width is read from the old x1. The animation writes its x1
    // property through this method, so a call of stopAnim here would end a scroll at its first
    // step.
    m_dX2 = dX + (m_dX2 - m_dX1);
    m_dX1 = dX;
    restrictX1X2(false);
    endChange(dOld1, dOld2);
}

void ScrollZoomWidget::setX1Anim(double dX, double dSecs)
{
    stopAnim();
    const double w = m_dX2 - m_dX1;
    // The target is clamped here and not left to setX1, or the animation would spend part of its
    // time pushing against the end of the range. w has the sign of the range: for 300..0 and a
    // window 100 wide it is -100, and x1 may lie from 300 down to 100.
    if (!isReversed())
        dX = std::max(m_dX0, std::min(dX, m_dX3 - w));
    else
        dX = std::min(m_dX0, std::max(dX, m_dX3 - w));
    const double dZoom = m_nPixelB / std::abs(w);
    // The distance is measured in view pixels: 100 pixels over 200 values are zoom 0.5, so a
    // scroll of 2 values or less is done at once.
    if (std::abs(dZoom * dX - dZoom * m_dX1) <= 1) {
        setX1(dX);
        return;
    }
    m_pAnim = new QPropertyAnimation(this, "x1");
    m_pAnim->setDuration(std::max(0, RND(dSecs * 1000)));
    m_pAnim->setStartValue(m_dX1);
    m_pAnim->setEndValue(dX);
    m_pAnim->setEasingCurve(QEasingCurve::InOutQuad);
    // Kept after its end so that m_pAnim remains a valid pointer until stopAnim or the destructor
    // lets go of it.
    m_pAnim->start(QAbstractAnimation::KeepWhenStopped);
}

void ScrollZoomWidget::stopAnim()
{
    if (!m_pAnim)
        return;
    // An owner may restart the scroll from its si_update slot, that is from
    // within a step of this very animation: stop it now, free it later.
    m_pAnim->stop();
    m_pAnim->deleteLater();
    m_pAnim = nullptr;
}

void ScrollZoomWidget::setScrollPageF(double dF)
{
    m_dScrollPageF = std::max(0.0, std::min(dF, 1.0));
}

// ---- Geometry ----

void ScrollZoomWidget::adaptSizePolicy()
{
    if (m_orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void ScrollZoomWidget::setOrientation(Qt::Orientation o)
{
    m_orientation = o;
    adaptSizePolicy();
    // The length now runs along the other side; it must be current before a picture of that length
    // is requested.
    recalcGraphValues();
    forceNewBackground();
    updateGeometry();
    update();
}

void ScrollZoomWidget::forceNewBackground()
{
    delete m_pBackgr;
    m_pBackgr = nullptr;
    if (m_nOnPaintStripW > 0) {
        // The strip takes its announced thickness now, so the size hints are right before a
        // picture exists. paintEvent sees the flag and fetches the picture.
        m_bBackgrDue = true;
        setStripW(m_nOnPaintStripW);
    } else {
        makeBackground();
    }
    update();
}

void ScrollZoomWidget::setBackgroundOnPaint(int nStripW)
{
    m_nOnPaintStripW = std::max(0, nStripW);
    forceNewBackground();
}

void ScrollZoomWidget::makeBackground()
{
    m_bBackgrDue = false;
    delete m_pBackgr;
    m_pBackgr = nullptr;
    QPixmap* pPixmap = nullptr;
    // The slot fills pPixmap through the reference, so it must have run when emit returns, as a
    // direct connection ensures. Without an answer the strip stays empty at its default thickness.
    emit si_getBackgrPixmap(m_nLength, pPixmap);
    m_pBackgr = pPixmap;
    const bool bHor = m_orientation == Qt::Horizontal;
    if (m_pBackgr && bHor && m_pBackgr->width() != m_nLength)
        ERR("ScrollZoomWidget::forceNewBackground - Pixmap has invalid width");
    if (m_pBackgr && !bHor && m_pBackgr->height() != m_nLength)
        ERR("ScrollZoomWidget::forceNewBackground - Pixmap has invalid height");
    setStripW(m_pBackgr ? (bHor ? m_pBackgr->height() : m_pBackgr->width()) : m_nDefStripW);
}

void ScrollZoomWidget::setStripW(int nStripW)
{
    if (nStripW != m_nStripW) {
        m_nStripW = nStripW;
        // Layouts ask for the size hint again after this call; a new picture of the same thickness
        // costs no layout pass.
        updateGeometry();
    }
}

void ScrollZoomWidget::setFunnelMode(bool bOn)
{
    m_bFunnelMode = bOn;
    updateGeometry();
    update();
}

void ScrollZoomWidget::setFunnelArea(int nPx0, int nPx1)
{
    m_nFunnelPx0 = nPx0;
    m_nFunnelPx1 = nPx1;
    if (m_bFunnelMode)
        update();
}

void ScrollZoomWidget::setLightening(bool bScrollHighlight, bool bZoomHighlight)
{
    if (bScrollHighlight == m_bScrollLight && bZoomHighlight == m_bZoomLight)
        return;
    m_bScrollLight = bScrollHighlight;
    m_bZoomLight = bZoomHighlight;
    update();
}

QSize ScrollZoomWidget::sizeHint() const
{
    // With the default strip this is 3 + 25 + 3 = 31 pixels across the bar, or 46 with the funnel.
    const int t = 2 * m_nMargin + m_nStripW + funnelW();
    return m_orientation == Qt::Horizontal ? QSize(0, t) : QSize(t, 0);
}

QSize ScrollZoomWidget::minimumSizeHint() const
{
    const int t = 2 * m_nMargin + m_nStripW + funnelW();
    return m_orientation == Qt::Horizontal ? QSize(100, t) : QSize(t, 100);
}

void ScrollZoomWidget::recalcGraphValues()
{
    // At least 2, so that the scale spans two different pixels even while the widget has no size.
    m_nLength = std::max(2, m_orientation == Qt::Horizontal ? width() : height());
    m_scale.init(0, m_nLength - 1, m_dX0, m_dX3);
    m_nPx1 = m_scale.dToPix(m_dX1);
    m_nPx2 = m_scale.dToPix(m_dX2);
    const int n = m_nPx2 - m_nPx1 + 1;
    // A narrow window is widened on the bar only, to stay visible and easy to grab; x1 and x2 keep
    // their values. Pixels 100..104 become 95..109, while 0..4 becomes -5..9 and, once clamped,
    // 0..14.
    if (n < m_nMinWinPx) {
        const int d = m_nMinWinPx - n;
        m_nPx1 -= d / 2;
        m_nPx2 += (d + 1) / 2;
        m_nPx1 = std::max(0, std::min(m_nPx1, m_nLength - m_nMinWinPx));
        m_nPx2 = std::min(m_nLength - 1, std::max(m_nPx2, m_nMinWinPx - 1));
    }
    // Negative for a reversed range, which gives drags the right sign: 600 pixels over 300..0 are
    // -2 per unit, so a drag of 20 pixels means -10.
    m_dOverviewPxPerUnit = m_nLength / (m_dX3 - m_dX0);
}

void ScrollZoomWidget::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    recalcGraphValues();
    forceNewBackground();
}

// ---- Mouse ----

void ScrollZoomWidget::posAlongAcross(const QMouseEvent* pEvent, int& nAlong, int& nAcross) const
{
    const int x = RND(pEvent->localPos().x());
    const int y = RND(pEvent->localPos().y());
    nAlong = m_orientation == Qt::Horizontal ? x : y;
    nAcross = m_orientation == Qt::Horizontal ? y : x;
}

void ScrollZoomWidget::updateDragMode(int nAlong, int nAcross)
{
    m_nDragMode = -1;
    if (nAcross < funnelW()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // Each edge can be grabbed from two pixels before it to two pixels after it. If both are in
    // reach the nearer one wins, and the start edge on a tie.
    const double d1 = std::abs(m_nPx1 - 0.1 - nAlong);
    const double d2 = std::abs(m_nPx2 + 0.1 - nAlong);
    const bool bHit1 = d1 <= 2.5;
    const bool bHit2 = d2 <= 2.5;
    if (bHit2 && (!bHit1 || d1 > d2))
        m_nDragMode = 2;
    else if (bHit1)
        m_nDragMode = 1;
    if (m_nDragMode > 0)
        setCursor(m_orientation == Qt::Horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    else if (nAlong >= m_nPx1 && nAlong <= m_nPx2) {
        m_nDragMode = 0;
        setCursor(Qt::ClosedHandCursor);
    } else
        setCursor(Qt::ArrowCursor);
}

void ScrollZoomWidget::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    int nAlong, nAcross;
    posAlongAcross(pEvent, nAlong, nAcross);
    // The mode comes from the last move event, which mouse tracking delivers without a pressed
    // button. The ends at the press are kept because each move is computed from them: rounding and
    // clamping do not add up, and moving the pointer back brings the window back.
    if (m_nDragMode >= 0) {
        if (!m_bDragging) {
            m_nPressPos = nAlong;
            m_dDragX1 = m_dX1;
            m_dDragX2 = m_dX2;
            m_bDragging = true;
        }
        return;
    }
    if (nAcross < funnelW() || m_dScrollPageF <= 0)
        return;
    // Signed like the window, so a click before it leads towards x0 in either direction. A window
    // 100..200 with factor 0.9 moves by 90, and a strip of 10 values stays in view.
    const double dPage = m_dScrollPageF * (m_dX2 - m_dX1);
    if (nAlong < m_nPx1) {
        setX1Anim(m_dX1 - dPage, 0.3);
        m_dLastManControlTime = getTickSecs();
    } else if (nAlong > m_nPx2) {
        setX1Anim(m_dX1 + dPage, 0.3);
        m_dLastManControlTime = getTickSecs();
    }
}

void ScrollZoomWidget::mouseMoveEvent(QMouseEvent* pEvent)
{
    int nAlong, nAcross;
    posAlongAcross(pEvent, nAlong, nAcross);
    if (!m_bDragging) {
        updateDragMode(nAlong, nAcross);
        return;
    }
    const double dOld1 = m_dX1, dOld2 = m_dX2;
    const double dDelta = (nAlong - m_nPressPos) / m_dOverviewPxPerUnit;
    if (m_nDragMode == 0) {
        m_dX1 = m_dDragX1 + dDelta;
        m_dX2 = m_dDragX2 + dDelta;
        restrictX1X2(false);
        endChange(dOld1, dOld2);
        return;
    }
    const bool bRev = isReversed();
    const double dMinW = m_nPixelB / m_dMaxZoomF;
    // The keys are read at each move, so they may change during a drag; both edges restart from
    // the press, which puts back the one that had moved along.
    if (queryKeyboardModifiersX() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        // Only the grabbed edge moves.
        m_dX1 = m_dDragX1;
        m_dX2 = m_dDragX2;
        if (m_nDragMode == 1) {
            m_dX1 = m_dDragX1 + dDelta;
            // The inner limit stops the edge at the least width, so the two cannot cross; the
            // outer one stops it at the range and has the last word.
            m_dX1 = bRev ? std::min(m_dX0, std::max(m_dX1, m_dX2 + dMinW))
                         : std::max(m_dX0, std::min(m_dX1, m_dX2 - dMinW));
        } else {
            m_dX2 = m_dDragX2 + dDelta;
            m_dX2 = bRev ? std::max(m_dX3, std::min(m_dX2, m_dX1 - dMinW))
                         : std::min(m_dX3, std::max(m_dX2, m_dX1 + dMinW));
        }
    } else {
        // Both edges move about the centre at the start of the drag.
        const double c = (m_dDragX1 + m_dDragX2) / 2;
        const double d = m_nDragMode == 1 ? dDelta : -dDelta;
        m_dX1 = m_dDragX1 + d;
        m_dX2 = m_dDragX2 - d;
        if (!bRev) {
            // Each edge is clamped for itself, so one may wait at the end of the range while the
            // other goes on: 50..150 in 0..300, with the end edge dragged by 80, gives 0..230.
            m_dX1 = std::max(m_dX0, std::min(m_dX1, c - dMinW / 2));
            m_dX2 = std::min(m_dX3, std::max(m_dX2, c + dMinW / 2));
        } else {
            m_dX1 = std::min(m_dX0, std::max(m_dX1, c + dMinW / 2));
            m_dX2 = std::max(m_dX3, std::min(m_dX2, c - dMinW / 2));
        }
    }
    endChange(dOld1, dOld2);
}

void ScrollZoomWidget::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton || !m_bDragging)
        return;
    m_dLastManControlTime = getTickSecs();
    // The drag ends first; then the mode is chosen anew, because the window has moved under the
    // pointer and the next press relies on it.
    m_bDragging = false;
    int nAlong, nAcross;
    posAlongAcross(pEvent, nAlong, nAcross);
    updateDragMode(nAlong, nAcross);
}

void ScrollZoomWidget::enterEvent(QEvent*)
{
    m_bHover = true;
    update();
}

void ScrollZoomWidget::leaveEvent(QEvent*)
{
    m_bHover = false;
    update();
}
