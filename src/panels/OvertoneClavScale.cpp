// OvertoneClavScale: the overtone panel's playable keyboard ruler.

#include "OvertoneClavScale.h"

#include "ClavMenus.h"
#include "Claviature.h"
#include "Graphics.h"
#include "GuiHub.h"
#include "Kernel.h"
#include "NumTools.h"
#include "OvertoneWidget.h"
#include "PitchTools.h"
#include "SongDoc.h"
#include "WidgetTools.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

// Keeps a playable keyboard in line with the panel's axis and tints the keys of the current
// discrete pitch's partials. Key presses and releases go to the kernel under this ruler's keyboard
// id and also to the hub as the current discrete pitch, which adaptClavDiscrPitch reads back
// through the panel to colour the keys. adaptClav lays the keyboard out first and then recolours
// it. The veil is painted over the keys by a callback from the keyboard. The mouse-inside flag,
// the buttons-shown flag and a polling timer together decide when the button strip goes away.
const int OvertoneClavScale::PARTIAL_OFFSETS[8] = {0, 12, 19, 24, 28, 31, 34, 36};

OvertoneClavScale::OvertoneClavScale(OvertoneWidget* pWidget)
    : QWidget(pWidget)
    , m_pWidget(pWidget)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pClav = new Claviature(this);
    m_pClav->setAttribute(Qt::WA_OpaquePaintEvent); // the keys cover the ruler
    // The callback is a static function, so the ruler passes itself along as the context pointer.
    m_pClav->setPaintCallback(this, &OvertoneClavScale::paintCallback);
    m_pClav->setPlayMode(Claviature::PLAY_PEDAL);
    m_pClav->setStatusMode(Claviature::STATUS_NAME | Claviature::STATUS_MIDI | Claviature::STATUS_PEDAL);
    m_pClav->setStatusBar(pWidget->getHub()->statusBar());
    m_pClav->setToneNamesInternat(g_pKernel->useInternatTones());
    m_pClav->setGeometry(QRect());
    connect(m_pClav, &Claviature::si_keyPressed, this, &OvertoneClavScale::on_keyPressed);
    connect(m_pClav, &Claviature::si_keyReleased, this, &OvertoneClavScale::on_keyReleased);

    m_pMenus = new CClavMenus(m_nClavID, this);
    m_pButtonStrip = new QWidget(this);
    QHBoxLayout* pStrip = new QHBoxLayout(m_pButtonStrip);
    pStrip->setContentsMargins(2, 2, 2, 2);
    pStrip->setSpacing(0);
    // Putting a button into the strip changes its parent, which hides it in Qt, hence the explicit
    // show(). From then on the strip's visibility covers all three.
    for (QPushButton* pBu : {m_pMenus->volButton(), m_pMenus->instrButton(), m_pMenus->viewButton()}) {
        pStrip->addWidget(pBu);
        pBu->show();
    }
    QHBoxLayout* pRow = new QHBoxLayout;
    pRow->setContentsMargins(0, 0, 0, 0);
    pRow->addStretch();
    pRow->addWidget(m_pButtonStrip);
    QVBoxLayout* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addLayout(pRow);
    pLayout->addStretch();
    // The strip and the keyboard are overlapping siblings, so the strip must be on top to be seen
    // and clicked.
    m_pButtonStrip->raise();
    m_pButtonStrip->hide();

    adaptConfigElems();
    adaptClavView();
    // Runs while the buttons show, to catch a leave missed while a menu was open.
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(200);
    connect(m_pTimer, &QTimer::timeout, this, &OvertoneClavScale::on_timer);
}

void OvertoneClavScale::adaptClav()
{
    // The keyboard takes 13 percent of the panel's height, at most 40 pixels, but never less than
    // the buttons need. A panel 200 pixels high gives 26, unless the strip's hint is larger.
    const int h = std::max(m_pButtonStrip->sizeHint().height(), std::min(RND(0.13 * m_pWidget->height()), 40));
    m_pWidget->setupClav(m_pClav, 0, h);
    adaptClavDiscrPitch();
    // sizeHint() returns m_nHeight, so the layout is asked to run again just when that value has
    // changed.
    if (h != m_nHeight) {
        m_nHeight = h;
        updateGeometry();
    }
}

void OvertoneClavScale::adaptConfigElems()
{
    m_pMenus->adaptConfigElems();
}

void OvertoneClavScale::adaptClavView()
{
    m_pMenus->adaptClavView(m_pClav);
}

QColor OvertoneClavScale::getPartialColor(int nPartial, bool bBlack)
{
    const bool bOct = nPartial == 2 || nPartial == 4 || nPartial == 8;
    const QColor col = bOct ? QColor(255, 0, 128) : QColor(0, 0, 255);
    if (bBlack)
        return getMixRGBColor(0.3, col, Qt::white, 200);
    QColor c = col;
    c.setAlpha(130);
    return c;
}

void OvertoneClavScale::adaptClavDiscrPitch()
{
    // The list covers the whole keyboard and starts out transparent, so marks of an earlier pitch
    // vanish even when there is no current one.
    std::vector<QColor> cols(size_t(m_pClav->numPitches()), QColor(Qt::transparent));
    const int p = m_pWidget->getCurrDiscrPitch();
    if (p != INT_MIN) {
        for (int i = 0; i < 8; i++) {
            // Offsets are rounded semitones above the fundamental: partial 3 lies 12 * log2(3) =
            // 19.02 above it, so 19. For pitch 60 the marks fall on 60, 72, 79, 84, 88, 91, 94 and
            // 96; those beyond the keyboard are dropped.
            const int nKey = p + PARTIAL_OFFSETS[i];
            if (m_pClav->isValidPitch(nKey))
                cols[size_t(nKey - m_pClav->minPitch())] = getPartialColor(i + 1, isToneBlackKey(nKey));
        }
    }
    m_pClav->setAllKeyColors(cols);
}

void OvertoneClavScale::resetPlay()
{
    m_pClav->resetPlay();
}

bool OvertoneClavScale::isContextOpen() const
{
    return m_pMenus->isMenuOpen();
}

// ---- The veil above the displayed range ----

QRectF OvertoneClavScale::getVeilRect() const
{
    const int nHigh = g_pKernel->getDoc()->m_recogSett.m_nDisplPitchHigh;
    // After this test nHigh + 1 is a key of the keyboard. With a limit of 96 and a top key of 108
    // the veil runs from key 97 to key 108.
    if (nHigh >= m_pClav->maxPitch() || nHigh + 1 < m_pClav->minPitch())
        return QRectF();
    const double x0 = int(m_pClav->getKeyRect(nHigh + 1, false).left());
    const double x1 = int(m_pClav->getKeyRect(m_pClav->maxPitch(), false).right());
    return QRectF(QPointF(x0, 1), QPointF(x1, m_pClav->height()));
}

void OvertoneClavScale::paintCallback(void* pContext, Claviature*, QPainter* pPainter, const QRect& rect)
{
    const OvertoneClavScale* pThis = static_cast<const OvertoneClavScale*>(pContext);
    const QRectF rVeil = pThis->getVeilRect();
    if (rVeil.isEmpty())
        return;
    const QRectF r = rVeil.intersected(QRectF(rect.left(), rVeil.top(), rect.width(), rVeil.height()));
    if (r.isEmpty())
        return;
    AntiAlias aa(pPainter, true);
    pPainter->fillRect(r, QColor(255, 255, 255, 180));
    // QRect::right() is left + width - 1, so the + 1 also accepts an edge lying exactly on the
    // border of the repainted area.
    if (rVeil.left() >= rect.left() && rVeil.left() <= rect.right() + 1) {
        Pen pen(pPainter, QColor(0, 0, 0, 128), 1);
        drawLineD(pPainter, rVeil.left() + 0.5, 1, rVeil.left() + 0.5, pThis->m_pClav->height());
    }
}

// ---- Playing ----

void OvertoneClavScale::on_keyPressed(int nPitch)
{
    g_pKernel->clavKeyPressed(m_nClavID, nPitch);
    m_pWidget->getHub()->overwriteCurrDiscretePitch(nPitch);
}

void OvertoneClavScale::on_keyReleased(int nPitch)
{
    g_pKernel->clavKeyReleased(m_nClavID, nPitch);
    m_pWidget->getHub()->overwriteCurrDiscretePitch(INT_MIN);
}

void OvertoneClavScale::hideEvent(QHideEvent* pEvent)
{
    QWidget::hideEvent(pEvent);
    // A key held while the ruler disappears may not report its release, so the kernel is told to
    // reset this keyboard.
    g_pKernel->clavReset(m_nClavID);
}

// ---- Hover ----

void OvertoneClavScale::showButtons(bool bShow)
{
    m_bButtonsShown = bShow;
    m_pButtonStrip->setVisible(bShow);
    runTimer(m_pTimer, bShow);
}

void OvertoneClavScale::enterEvent(QEvent* pEvent)
{
    QWidget::enterEvent(pEvent);
    m_bMouseInside = true;
    showButtons(true);
}

bool OvertoneClavScale::showStripForKeys()
{
    // True tells the caller that this call made the strip appear. With the mouse outside, the
    // timer hides it again on a later tick unless a menu is open or the strip is in use.
    if (m_bButtonsShown)
        return false;
    showButtons(true);
    return true;
}

void OvertoneClavScale::leaveEvent(QEvent* pEvent)
{
    QWidget::leaveEvent(pEvent);
    m_bMouseInside = false;
    // With a menu open or the strip in use the buttons stay, and on_timer hides them once neither
    // holds.
    if (!m_pMenus->isMenuOpen() && !isStripInUse(m_pButtonStrip))
        showButtons(false);
}

void OvertoneClavScale::on_timer()
{
    if (!m_bMouseInside && m_bButtonsShown && !m_pMenus->isMenuOpen() && !isStripInUse(m_pButtonStrip))
        showButtons(false);
}
