// ClavWidget: construction, fitting the keyboard to the pitch axis, the
// recognition-range marks, the current pitch's key, playing and hovering.

#include "ClavWidget.h"

#include "ActionWidget.h"
#include "ClavMenus.h"
#include "Claviature.h"
#include "Clock.h"
#include "GlobalConst.h"
#include "Graphics.h"
#include "GuiHub.h"
#include "KeyTools.h"
#include "NumTools.h"
#include "PitchTools.h"
#include "ScrollZoomWidget.h"
#include "SongDoc.h"
#include "WidgetTools.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

// The keyboard is not part of the layout, which holds only the two button rows with a stretch
// between them. on_scrollZoomUpdate places the keyboard by hand, so it can reach beyond the strip
// while the rows stay at the edges.
ClavWidget::ClavWidget(CGuiHub* pHub, QWidget* pParent)
    : QWidget(pParent)
    , m_pHub(pHub)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    m_pClav = new Claviature(this);
    // Each of its paints fills its whole rectangle first: the window behind
    // it need not repaint when a key changes colour while recording.
    m_pClav->setAttribute(Qt::WA_OpaquePaintEvent);
    m_pClav->setOrientation(Qt::Vertical);
    // Needs the keyboard created above, as it compares and sets its pitches.
    adaptRange();
    // The callback is a static function; the pointer given here comes back as its context.
    m_pClav->setPaintCallback(this, &ClavWidget::paintRecogRange);
    m_pClav->setPlayMode(Claviature::PLAY_PEDAL);
    connect(m_pClav, &Claviature::si_keyPressed, this, &ClavWidget::on_keyPressed);
    connect(m_pClav, &Claviature::si_keyReleased, this, &ClavWidget::on_keyReleased);
    m_pClav->setStatusMode(Claviature::STATUS_NAME | Claviature::STATUS_MIDI | Claviature::STATUS_PEDAL);
    m_pClav->setStatusBar(m_pHub->statusBar());
    m_pClav->setToneNamesInternat(g_pKernel->useInternatTones());
    // The keyboard stays empty until the first on_scrollZoomUpdate gives it a place.
    m_pClav->setGeometry(QRect());

    m_pMenus = new CClavMenus(m_nClavID, this);
    m_pTopRow = new QWidget(this);
    QHBoxLayout* pTop = new QHBoxLayout(m_pTopRow);
    pTop->setContentsMargins(2, 2, 2, 2);
    pTop->setSpacing(0);
    pTop->addStretch();
    pTop->addWidget(m_pMenus->volButton());
    pTop->addWidget(m_pMenus->instrButton());
    m_pBottomRow = new QWidget(this);
    QHBoxLayout* pBottom = new QHBoxLayout(m_pBottomRow);
    pBottom->setContentsMargins(2, 2, 2, 2);
    pBottom->setSpacing(0);
    pBottom->addStretch();
    pBottom->addWidget(m_pMenus->viewButton());
    // CClavMenus hides its buttons explicitly, and Qt does not show such children along with their
    // parent. Once shown here, they follow the visibility of the row the layout has put them in.
    for (QPushButton* pBu : {m_pMenus->volButton(), m_pMenus->instrButton(), m_pMenus->viewButton()})
        pBu->show();
    QVBoxLayout* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pTopRow);
    pLayout->addStretch();
    pLayout->addWidget(m_pBottomRow);
    m_pTopRow->raise();
    m_pBottomRow->raise();
    m_pTopRow->hide();
    m_pBottomRow->hide();

    adaptControls();
    // Runs while the buttons show, to catch a leave missed while a menu was open.
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(200);
    connect(m_pTimer, &QTimer::timeout, this, &ClavWidget::on_timer);
}

ClavWidget::~ClavWidget()
{
    // The hub calls this strip's slots, so it has to hear of the end while it still holds the
    // pointer.
    m_pHub->widgetDestroyed(this);
}

QSize ClavWidget::sizeHint() const
{
    // Both values are 0 before the first on_scrollZoomUpdate. The horizontal policy is Fixed, so
    // the hint's width is the width the layout gives the strip.
    return QSize(m_nWidth, m_nClavHeight);
}

// ---- Update slots ----

void ClavWidget::on_update()
{
    // The range comes first: the geometry depends on the number of pitches that adaptRange sets.
    adaptRange();
    on_scrollZoomUpdate();
    m_pClav->update();
    adaptClavKey();
    adaptControls();
}

void ClavWidget::on_recogSettUpdate()
{
    // The same order as in on_update, but the menus do not depend on the recognition settings and
    // are left alone.
    adaptRange();
    on_scrollZoomUpdate();
    m_pClav->update();
    adaptClavKey();
}

void ClavWidget::on_displaySettUpdate()
{
    // The display settings decide whether the key takes a rating colour.
    adaptClavKey();
}

void ClavWidget::on_clavSettUpdate(int nClavID)
{
    if (nClavID == m_nClavID)
        adaptControls();
}

void ClavWidget::on_clavReset(int nClavID)
{
    if (nClavID == m_nClavID)
        m_pClav->resetPlay();
}

void ClavWidget::on_currDiscretePitchUpdate(int, int, CMusicNote)
{
    // The arguments are not used; adaptClavKey asks the hub, which also knows a pitch overwritten
    // by a played key.
    adaptClavKey();
}

void ClavWidget::adaptRange()
{
    const CRecogSettings& recog = g_pKernel->getDoc()->m_recogSett;
    // Copies for getNoRecogRects, so the marks keep to the range of the last update even if the
    // document changes before the next one.
    m_nRecogLow = recog.m_nRecogPitchLow;
    m_nRecogHigh = recog.m_nRecogPitchHigh;
    int nMin = 21, nMax = 108;
    ActionWidget::normDisplRange(recog.m_nDisplPitchLow, recog.m_nDisplPitchHigh, nMin, nMax);
    // setPitches is called only for a real change of the displayed range.
    if (nMin != m_pClav->minPitch() || nMax != m_pClav->maxPitch())
        m_pClav->setPitches(nMin, nMax);
}

void ClavWidget::adaptControls()
{
    m_pMenus->adaptConfigElems();
    m_pMenus->adaptClavView(m_pClav);
}

// ---- Geometry ----

void ClavWidget::on_scrollZoomUpdate()
{
    const ScrollZoomWidget* Y = m_pHub->yScrZ();
    // The zoom serves as pixels per semitone: 88 keys at zoom 8 make a keyboard 704 pixels high.
    const double z = Y->zoomF();
    const int n = m_pClav->numPitches();
    m_nClavHeight = RND(n * z);
    // The width follows the key proportions but takes at most 11 % of the central widget, 110 of
    // 1000 pixels. The button rows are applied afterwards and win over that limit, so the buttons
    // always fit.
    int w = std::min(RND(Claviature::getIdealKeyWHFactor() * z), RND(0.11 * m_pHub->getCentralWidgetWidth()));
    w = std::max(w, std::max(m_pTopRow->sizeHint().width(), m_pBottomRow->sizeHint().width()));
    m_nClavX = 0;
    // The difference, in semitones, becomes pixels: -10 at zoom 8 puts the keyboard's top at -80,
    // and the strip cuts off what lies above it.
    m_nClavY = RND((Y->x1() - Y->x0()) * z);
    m_pClav->setGeometry(m_nClavX, m_nClavY, w, m_nClavHeight);
    // Plain scrolling moves only the keyboard; the surrounding layout is asked to work again only
    // when the width changes.
    if (w != m_nWidth) {
        m_nWidth = w;
        updateGeometry();
    }
}

// ---- Recognition-range marks ----

void ClavWidget::getNoRecogRects(QRectF& rLow, QRectF& rHigh) const
{
    // Both results start empty, so a mark whose condition fails below is simply not drawn.
    rLow = rHigh = QRectF();
    const int nMin = m_pClav->minPitch(), nMax = m_pClav->maxPitch();
    const int r0 = m_nRecogLow, r1 = m_nRecogHigh;
    const double W = m_pClav->width();
    // The marks cover the right fifth of the keys: at a width of 50 they start at 40.
    const double x0 = RND(0.8 * W);
    // A recognised end outside the keyboard has no key to start from: no mark.
    if (nMin < r0 && r0 <= nMax) {
        // High pitches lie at the top. With keys from 21 and recognition from 40, the mark runs
        // from the lower edge of key 40 to the lower edge of key 21 and so covers 21 to 39. If
        // both are equal there is nothing to mark.
        const double y0 = m_pClav->getKeyRect(r0, false).bottom();
        const double y1 = m_pClav->getKeyRect(nMin, false).bottom();
        rLow = QRectF(QPointF(x0, y0), QPointF(W, y1));
    }
    if (nMin <= r1 && r1 < nMax) {
        // The counterpart at the top: with keys up to 108 and recognition up to 84, it covers 85
        // to 108.
        const double y0 = m_pClav->getKeyRect(nMax, false).top();
        const double y1 = m_pClav->getKeyRect(r1, false).top();
        rHigh = QRectF(QPointF(x0, y0), QPointF(W, y1));
    }
}

void ClavWidget::paintRecogRange(void* pContext, Claviature*, QPainter* pPainter, const QRect&)
{
    // The context is the strip itself, as passed to setPaintCallback in the constructor.
    const ClavWidget* pThis = static_cast<const ClavWidget*>(pContext);
    QRectF rLow, rHigh;
    pThis->getNoRecogRects(rLow, rHigh);
    AntiAlias aa(pPainter, true);
    for (const QRectF& r : {rLow, rHigh}) {
        if (!r.isEmpty())
            pPainter->fillRect(r, COL_CLAV_NO_RECOG);
    }
}

// ---- The current discrete pitch ----

QColor ClavWidget::getKeyColor(const QColor& col, bool bBlack)
{
    // Black keys get the colour mixed half with white and less transparent, so that it stands out
    // from the dark key: pure red becomes roughly (255, 128, 128) with alpha 200. White keys shine
    // through the plain colour at alpha 100.
    if (bBlack) {
        QColor c = getMixRGBColor(0.5, col, Qt::white, 255);
        c.setAlpha(200);
        return c;
    }
    QColor c = col;
    c.setAlpha(100);
    return c;
}

void ClavWidget::adaptClavKey()
{
    // INT_MIN means no pitch and -1 no rating; both stand unless the hub fills them in.
    int nPitch = INT_MIN, nRating = -1;
    CMusicNote note;
    m_pHub->getCurrDiscretePitch(nPitch, nRating, note);
    if (nPitch == INT_MIN) {
        // Without a current pitch the coloured key is taken back, or the last one would stay
        // marked.
        m_pClav->setAloneKeyColor(INT_MIN, Qt::transparent);
        return;
    }
    const CSongDoc* pDoc = g_pKernel->getDoc();
    // The display settings are kept per practice mode, so the current mode selects the record.
    const CDisplaySettings& sett = pDoc->m_displaySett[pDoc->m_nPractMode];
    QColor col = COL_DISCR_PITCH;
    // A rating colour needs a rating of 0 or more. It is suppressed only when the discrete pitch
    // is displayed with its rating set to none; with that display off, the key still shows the
    // rating. 0 gives the OK colour, any higher value the other one.
    if (nRating >= 0 && !(sett.discrPitch && sett.discrPitchRating == CDisplaySettings::RATING_NONE))
        col = nRating == 0 ? COL_RATING_OK : COL_RATING_NOK;
    m_pClav->setAloneKeyColor(nPitch, getKeyColor(col, isToneBlackKey(nPitch)));
}

// ---- Playing ----

void ClavWidget::on_keyPressed(int nPitch)
{
    // A played key goes two ways: to the kernel under this keyboard's id, and to the hub, where it
    // replaces the current discrete pitch.
    g_pKernel->clavKeyPressed(m_nClavID, nPitch);
    m_pHub->overwriteCurrDiscretePitch(nPitch);
}

void ClavWidget::on_keyReleased(int nPitch)
{
    g_pKernel->clavKeyReleased(m_nClavID, nPitch);
    // INT_MIN, the mark for no pitch, ends the replacement made by on_keyPressed.
    m_pHub->overwriteCurrDiscretePitch(INT_MIN);
}

void ClavWidget::hideEvent(QHideEvent* pEvent)
{
    QWidget::hideEvent(pEvent);
    // A key may still be held when the strip disappears, and its release may then not arrive, so
    // the kernel is told to reset this keyboard.
    g_pKernel->clavReset(m_nClavID);
}

// ---- Hover ----

void ClavWidget::showButtons(bool bShow)
{
    // The flag, both rows and the timer change together here; setting one alone would leave the
    // timer idle while the buttons show.
    m_bButtonsShown = bShow;
    m_pTopRow->setVisible(bShow);
    m_pBottomRow->setVisible(bShow);
    runTimer(m_pTimer, bShow);
}

void ClavWidget::enterEvent(QEvent* pEvent)
{
    QWidget::enterEvent(pEvent);
    m_bMouseInside = true;
    showButtons(true);
    const double now = getTickSecs();
    // The pedal hint appears at the first entry and at further ones within the hint period, which
    // is not extended: after a first entry at 100 s, one at 104 s shows it and one at 106 s does
    // not. An open menu is not covered by it.
    if ((m_dFirstEntryTime == 0 || now - m_dFirstEntryTime < m_dHintPeriod) && !m_pMenus->isMenuOpen()) {
        const QPoint pos(5, m_pTopRow->geometry().bottom());
        QToolTip::showText(mapToGlobal(pos), tr("Halte-Pedal: %1-Taste").arg(getKeyModifierName(Qt::CTRL)), this);
    }
    if (m_dFirstEntryTime == 0)
        m_dFirstEntryTime = now;
}

// Returns true only if this call made the rows appear, so the caller can tell its own showing from
// one by the mouse. With the mouse outside, on_timer hides them again unless a menu is open or a
// row is in use.
bool ClavWidget::showStripForKeys()
{
    if (m_bButtonsShown)
        return false;
    showButtons(true);
    return true;
}

void ClavWidget::leaveEvent(QEvent* pEvent)
{
    QWidget::leaveEvent(pEvent);
    m_bMouseInside = false;
    // If a menu or a row in use holds the buttons now, on_timer hides them later, as no second
    // leave event will come.
    if (!m_pMenus->isMenuOpen() && !isStripInUse(m_pTopRow) && !isStripInUse(m_pBottomRow))
        showButtons(false);
}

void ClavWidget::on_timer()
{
    if (!m_bMouseInside && m_bButtonsShown && !m_pMenus->isMenuOpen() && !isStripInUse(m_pTopRow) &&
        !isStripInUse(m_pBottomRow))
        showButtons(false);
}

bool ClavWidget::event(QEvent* pEvent)
{
    // Before the first entry and during the hint period the base class handles the event, so that
    // the code below does not hide the pedal hint.
    if (pEvent->type() != QEvent::ToolTip || m_dFirstEntryTime == 0 ||
        getTickSecs() - m_dFirstEntryTime < m_dHintPeriod)
        return QWidget::event(pEvent);
    const QHelpEvent* pHelp = static_cast<QHelpEvent*>(pEvent);
    // The event's position is relative to the strip, but the keyboard is shifted inside it by
    // scrolling.
    const QPoint pos = m_pClav->mapFrom(this, pHelp->pos());
    const int nPitch = m_pClav->getPitchFromPos(pos.x(), pos.y());
    const CRecogSettings& recog = g_pKernel->getDoc()->m_recogSett;
    if (nPitch != INT_MIN && (nPitch < recog.m_nRecogPitchLow || nPitch > recog.m_nRecogPitchHigh)) {
        QToolTip::showText(pHelp->globalPos(), tr("Tonhöhe außerhalb des Erkennungsbereichs.\nEinstellbar unter "
                                                  "'Optimierung Erkennung' in der Sound-Leiste."));
    } else {
        // Over a recognised key or no key, an earlier tip must go. Ignoring the event while
        // returning true is Qt's way to show none without passing it to the base class.
        QToolTip::hideText();
        pEvent->ignore();
    }
    return true;
}
