/*
 * Shows a keyboard strip with a marked pitch range and octave labels, and lets the mouse drag
 * either end of the marking. The child Claviature supplies key geometry, while the ranges and the
 * drag state live here. Calls to setMarkArea and drags both pass through restrict, after which
 * adaptClav hands range and colours to the child, and the signals go out last, when the fields
 * already agree. A drag needs a mouse move first, which stores the opposite end as the fixed one;
 * the press then starts it and the release ends it.
 */
#include "PitchAreaWidget.h"

#include "Claviature.h"
#include "Err.h"
#include "NumTools.h"
#include "PitchTools.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// Black keys never adjoin, so one semitone down or up by this amount lands on a white key: 61
// becomes 60 or 62.
int black(int nPitch)
{
    return isToneBlackKey(nPitch) ? 1 : 0;
}

} // namespace

PitchAreaWidget::PitchAreaWidget(QWidget* pParent)
    : QWidget(pParent)
    , m_pClav(new Claviature(this))
{
    // Without tracking, moves would arrive only with a button held, and the end under the mouse
    // would be unknown at the press.
    setMouseTracking(true);
    m_pClav->setOctavSepColor(QColor(0, 0, 255, 255));
    m_pClav->setAttribute(Qt::WA_OpaquePaintEvent); // the keys cover their strip
    // Every mouse event reaches the strip, which does the dragging.
    m_pClav->setAttribute(Qt::WA_TransparentForMouseEvents);
    adaptClav();
}

void PitchAreaWidget::restrict(int a, int b, int& lo, int& hi) const
{
    lo = std::max(std::min(a, m_nClavPitch1), m_nClavPitch0);
    // Using lo as the floor collapses a reversed or outside range to one key: in 48..72, 80..90
    // gives 72..72. Widening below cannot leave the keyboard, as its ends are white: 61..66 gives
    // 60..67.
    hi = std::max(std::min(b, m_nClavPitch1), lo);
    lo -= black(lo);
    hi += black(hi);
}

void PitchAreaWidget::setClavArea(int nPitch0, int nPitch1)
{
    if (nPitch1 < nPitch0)
        ERR("PitchAreaWidget::setClavArea - Invalid pitch range");
    if (isToneBlackKey(nPitch0) || isToneBlackKey(nPitch1))
        ERR("PitchAreaWidget::setClavArea - Invalid pitch values, must be white keys");
    if (nPitch0 == m_nClavPitch0 && nPitch1 == m_nClavPitch1)
        return;
    m_nClavPitch0 = nPitch0;
    m_nClavPitch1 = nPitch1;
    // Fitted before adaptClav, which colours the keys from both ranges. Only the fields change
    // here; the signal waits until the end.
    const bool bMarkChanged = restrictMarkArea();
    m_bDrag = false;
    updateGeometry();
    adaptClav();
    update();
    emit si_clavAreaChanged(m_nClavPitch0, m_nClavPitch1);
    if (bMarkChanged)
        emit si_markAreaChanged(m_nMarkPitch0, m_nMarkPitch1);
}

bool PitchAreaWidget::restrictMarkArea()
{
    int lo, hi;
    restrict(m_nMarkPitch0, m_nMarkPitch1, lo, hi);
    if (lo == m_nMarkPitch0 && hi == m_nMarkPitch1)
        return false;
    m_nMarkPitch0 = lo;
    m_nMarkPitch1 = hi;
    return true;
}

void PitchAreaWidget::setMarkArea(int nPitch0, int nPitch1)
{
    int lo, hi;
    restrict(nPitch0, nPitch1, lo, hi);
    // Compared after fitting, so mouse moves within one key neither repaint nor emit.
    if (lo == m_nMarkPitch0 && hi == m_nMarkPitch1)
        return;
    m_nMarkPitch0 = lo;
    m_nMarkPitch1 = hi;
    adaptClav();
    update();
    emit si_markAreaChanged(lo, hi);
}

void PitchAreaWidget::adaptClav()
{
    m_pClav->setPitches(m_nClavPitch0, m_nClavPitch1);
    std::vector<QColor> cols;
    // One colour per semitone, black keys included, with index 0 standing for m_nClavPitch0.
    cols.reserve(size_t(m_nClavPitch1 - m_nClavPitch0 + 1));
    for (int p = m_nClavPitch0; p <= m_nClavPitch1; p++) {
        const bool bMarked = !isToneBlackKey(p) && p >= m_nMarkPitch0 && p <= m_nMarkPitch1;
        cols.push_back(bMarked ? QColor(0, 0, 255, 90) : QColor(Qt::transparent));
    }
    m_pClav->setAllKeyColors(cols);
}

QSize PitchAreaWidget::sizeHint() const
{
    const int w = 6 * (m_nClavPitch1 - m_nClavPitch0) + 6;
    return QSize(w, RND(0.1 * w));
}

QSize PitchAreaWidget::minimumSizeHint() const
{
    const int w = 4 * (m_nClavPitch1 - m_nClavPitch0) + 4;
    return QSize(w, RND(0.1 * w));
}

void PitchAreaWidget::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    m_pClav->setGeometry(0, 0, width(), RND(0.65 * height()));
}

void PitchAreaWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int W = width(), H = height(), K = m_pClav->height();
    const int n = m_nClavPitch1 - m_nClavPitch0 + 1;
    const int nPx = std::max(1, std::min(RND(0.7 * (H - K)), RND((W / n) * 4.0)));
    QFont font("Arial");
    font.setPixelSize(nPx);
    QFont fontItalic(font);
    fontItalic.setItalic(true);

    int p0 = m_nClavPitch0 + 1;
    // For 21 this gives 33 / 12 * 12 = 24. A C at either end of the keyboard gets no label: 48
    // gives 60, and the loop stops below the upper end.
    p0 = ((p0 + 11) / 12) * 12; // the first C at or above c0 + 1 (pitches are never negative here)
    for (int c = p0; c < m_nClavPitch1; c += 12) {
        const QRectF key = m_pClav->getKeyRect(c, false);
        const QRectF rect(m_pClav->x() + key.left(), K, key.width(), H - K);
        const int o = getToneOctave(c);
        const QString sText = tr("C%1").arg(o);
        const QFont& f = o == 4 ? fontItalic : font;
        const int w = QFontMetrics(f).horizontalAdvance(sText);
        const int centre = int(rect.center().x());
        if (centre - w / 2 < 5 || W - 5 < centre + w / 2)
            continue;
        p.setFont(f);
        p.setPen(o == 4 ? QColor(255, 0, 0) : QColor(0, 0, 0));
        p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, sText);
    }
}

void PitchAreaWidget::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint pos = pEvent->pos();
    const int nPitch = m_pClav->getPitchFromPos(pos.x(), pos.y());
    // The fixed end is chosen only before a drag; during one it stays, so the mouse may cross it.
    // With 60 fixed, 66 marks 60..67 and 58 marks 57..60.
    if (!m_bDrag) {
        if (nPitch == m_nMarkPitch1)
            m_nDragPitch = m_nMarkPitch0;
        else if (nPitch == m_nMarkPitch0)
            m_nDragPitch = m_nMarkPitch1;
        else
            m_nDragPitch = INT_MIN;
    }
    setCursor(m_nDragPitch != INT_MIN ? Qt::SizeHorCursor : Qt::ArrowCursor);
    if (m_bDrag && nPitch != INT_MIN) {
        const int lo = std::min(m_nDragPitch, nPitch), hi = std::max(m_nDragPitch, nPitch);
        setMarkArea(lo - black(lo), hi + black(hi));
    }
}

void PitchAreaWidget::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && !m_bDrag && m_nDragPitch != INT_MIN)
        m_bDrag = true;
}

void PitchAreaWidget::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        m_bDrag = false;
}
