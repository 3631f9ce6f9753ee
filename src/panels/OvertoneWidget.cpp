// OvertoneWidget: construction, settings to and from the document, the
// axis and its conversions, update slots, the kHz ruler's table, the x
// bar's overview picture, the wheel and the hover controls.

#include "OvertoneWidget.h"

#include "Claviature.h"
#include "FrameUpdate.h"
#include "GlobalConst.h"
#include "GuiHub.h"
#include "KeyTools.h"
#include "NumTools.h"
#include "OvertoneClavScale.h"
#include "OvertoneControl.h"
#include "OvertoneView.h"
#include "PitchTools.h"
#include "PixelScale.h"
#include "ScrollZoomWidget.h"
#include "SongDoc.h"
#include "SongDocGuiValues.h"
#include "WidgetTools.h"

#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Index 0 belongs to the frequency axis and 1 to the pitch axis, as in the document's m_dOtXScroll
// and m_dOtXZoom. With the defaults, 600 pixels span 6000 Hz or 60 semitones.
const double MAX_ZOOM[2] = {1.0, 100.0}; // pixels per Hz, per semitone
const double DEF_X_SCROLL[2] = {1.0, 48.0};
const double DEF_X_ZOOM[2] = {0.1, 10.0};
const double DEF_Y_ZOOM = 5.0;
const int X_BAR_STRIP_H = 18; // the x bar's keyboard picture

// A zoom read from a file divides; it must be finite and above 0.
double normZoom(double d, double dDefault)
{
    // Infinity would pass the test d > 0, so it needs isfinite. A stored 0 or NaN gives the
    // default as well.
    return std::isfinite(d) && d > 0 ? d : dDefault;
}

// childAt returns the innermost widget, so the parents are climbed until pWidget turns up. A null
// pChild, as between two children, gives false.
bool isInside(const QWidget* pChild, const QWidget* pWidget)
{
    for (const QWidget* w = pChild; w; w = w->parentWidget()) {
        if (w == pWidget)
            return true;
    }
    return false;
}

} // namespace

OvertoneWidget::OvertoneWidget(CGuiHub* pHub, QWidget* pParent)
    : QWidget(pParent)
    , m_pHub(pHub)
    , m_nCurrDiscrPitch(INT_MIN)
{
    // The axis range and the settings come first: the children are built with a pointer to this
    // panel, and adaptXScrollZ and calcFScale below work from both.
    setAreaConsts();
    takeSettings();
    m_rulerFont.setPixelSize(11);
    m_pXScrZ = new ScrollZoomWidget;
    m_pControl = new OvertoneControl(this, m_pXScrZ);
    m_pFrqScale = new OvertoneFrqScale(this);
    m_pClavScale = new OvertoneClavScale(this);
    m_pView = new OvertoneView(this);
    m_pFrameUpdate = new CFrameUpdate(m_pView);

    const QString sCtrl = getKeyModifierName(Qt::CTRL), sShift = getKeyModifierName(Qt::SHIFT);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pControl, m_pView}) {
        w->setToolTip(tr("Obertöne.\nZoom y-Achse: Mausrad. Zoom x-Achse: %1 + Mausrad.\nScrollen x-Achse: %2 + "
                         "Mausrad.")
                          .arg(sCtrl, sShift));
        w->setStatusTip(tr("Obertöne. Zoom y-Achse: Mausrad. Zoom x-Achse: %1 + Mausrad. Scrollen x-Achse: %2 + "
                           "Mausrad.")
                            .arg(sCtrl, sShift));
    }
    m_pFrqScale->setToolTip(tr("Frequenzskala.\nScrollen x-Achse: Mausrad. Zoom x-Achse: %1 + Mausrad.\nZoom "
                               "y-Achse: %2 + Mausrad.")
                                .arg(sCtrl, sShift));
    m_pFrqScale->setStatusTip(tr("Frequenzskala. Scrollen x-Achse: Mausrad. Zoom x-Achse: %1 + Mausrad. Zoom "
                                 "y-Achse: %2 + Mausrad.")
                                  .arg(sCtrl, sShift));
    m_pControl->hide();

    connect(m_pControl, &OvertoneControl::si_controlsChanged, this, &OvertoneWidget::on_controlsChanged);
    connect(m_pView, &OvertoneView::si_controlsChanged, this, &OvertoneWidget::on_controlsChanged);
    connect(m_pXScrZ, &ScrollZoomWidget::si_update, this, &OvertoneWidget::on_xScrollZoomUpdate);
    connect(m_pXScrZ, &ScrollZoomWidget::si_getBackgrPixmap, this, &OvertoneWidget::on_getXScrZBackgrPixmap);
    // The bar shows with the controls only, under the mouse: its keyboard
    // picture is drawn then, not at every change of range or while building.
    m_pXScrZ->setBackgroundOnPaint(X_BAR_STRIP_H);

    QVBoxLayout* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(m_nMarginL, 3, m_nMarginR, 3);
    pLayout->setSpacing(2);
    pLayout->addWidget(m_pControl);
    pLayout->addWidget(m_pFrqScale);
    pLayout->addWidget(m_pView);
    pLayout->addWidget(m_pClavScale);

    // The x bar gets its range and window before calcFScale, which reads x1 and the zoom from it.
    adaptXScrollZ();
    calcFScale();
    adaptVisibility();
    // Runs while the controls show, to catch a leave missed while a pop-up was open.
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(200);
    connect(m_pTimer, &QTimer::timeout, this, &OvertoneWidget::on_timer);
}

OvertoneWidget::~OvertoneWidget()
{
    m_pHub->widgetDestroyed(this);
}

// ---- Settings ----

void OvertoneWidget::setAreaConsts()
{
    // The axis starts half a semitone below the lowest displayed key, at that key's left edge: key
    // 21 gives 20.5. It ends at the pitch of 11025 Hz whatever the highest displayed pitch is;
    // that one serves only to notice changes and to shade the overview picture. The maximum keeps
    // the range at least one semitone wide: with key 127 the axis starts at 126.5 and ends no
    // lower than 127.5.
    const CRecogSettings& recog = g_pKernel->getDoc()->m_recogSett;
    m_nDisplPitchLow = recog.m_nDisplPitchLow;
    m_nDisplPitchHigh = recog.m_nDisplPitchHigh;
    const int pMin = std::max(0, std::min(127, m_nDisplPitchLow));
    m_dPitch0 = pMin - 0.5;
    m_dFrq0 = g_pKernel->pitchToFrq(pMin - 0.5);
    m_dPitch1 = std::max(g_pKernel->frqToPitch(11025), pMin + 0.5);
    m_dFrq1 = g_pKernel->pitchToFrq(m_dPitch1);
}

// Values out of range are clamped, so a stored mix of 5 counts as 2. The x window is not read here
// but in adaptXScrollZ, which needs the axis kind set here.
void OvertoneWidget::takeSettings()
{
    const CSongDocGuiValues& gv = g_pKernel->getDoc()->m_guiValues;
    m_bExpanded = gv.m_bOtExpanded;
    m_bAxisPitch = gv.m_nOtAxis != 0;
    m_nScaleMix = std::max(-2, std::min(2, gv.m_nOtScaleMix));
    m_nBrightness = std::max(0, std::min(100, gv.m_nOtBrightness));
    m_bAntiFlicker = gv.m_bOtAntiFlicker;
    m_dYZoom = normZoom(gv.m_dOtYZoom, DEF_Y_ZOOM);
}

// Stores the values without the clamping of takeSettings, so the caller must keep to the ranges.
// Visibility, x bar and repaint are left to the caller too; on_controlsChanged sees to them.
void OvertoneWidget::setFromControls(bool bExpanded, bool bAxisPitch, int nScaleMix, int nBrightness, bool bAntiFlicker)
{
    m_bExpanded = bExpanded;
    m_bAxisPitch = bAxisPitch;
    m_nScaleMix = nScaleMix;
    m_nBrightness = nBrightness;
    m_bAntiFlicker = bAntiFlicker;
}

// m_bAxisPitch picks the slot that is written. Called after the flag has changed, this would
// overwrite the other axis kind's window with values in the wrong unit.
void OvertoneWidget::saveXScrollZ()
{
    CSongDocGuiValues& gv = g_pKernel->getDoc()->m_guiValues;
    const int k = m_bAxisPitch ? 1 : 0;
    gv.m_dOtXScroll[k] = m_pXScrZ->x1();
    gv.m_dOtXZoom[k] = normZoom(m_pXScrZ->zoomF(), DEF_X_ZOOM[k]);
}

void OvertoneWidget::getDocGuiValues(CSongDocGuiValues& values, int)
{
    // The bar holds just the window of the current axis kind; the other one exists in the document
    // alone. So the current one is stored there first, and then both are copied, unless values is
    // the document's own object.
    saveXScrollZ();
    const CSongDocGuiValues& gv = g_pKernel->getDoc()->m_guiValues;
    if (&values != &gv) {
        for (int k = 0; k < 2; k++) {
            values.m_dOtXScroll[k] = gv.m_dOtXScroll[k];
            values.m_dOtXZoom[k] = gv.m_dOtXZoom[k];
        }
    }
    values.m_bOtExpanded = m_bExpanded;
    values.m_nOtAxis = m_bAxisPitch ? 1 : 0;
    values.m_nOtScaleMix = m_nScaleMix;
    values.m_nOtBrightness = m_nBrightness;
    values.m_bOtAntiFlicker = m_bAntiFlicker;
    values.m_dOtYZoom = m_dYZoom;
}

void OvertoneWidget::adaptXScrollZ()
{
    const CSongDocGuiValues& gv = g_pKernel->getDoc()->m_guiValues;
    const int k = m_bAxisPitch ? 1 : 0;
    {
        // The callers recompute what depends on the window.
        const QSignalBlocker block(m_pXScrZ);
        // The range is set in the unit of the axis kind, and range and zoom limit go in before the
        // window that has to fit them.
        if (m_bAxisPitch)
            m_pXScrZ->setTotalX(m_dPitch0, m_dPitch1, false);
        else
            m_pXScrZ->setTotalX(m_dFrq0, m_dFrq1, false);
        m_pXScrZ->setMaxZoomF(MAX_ZOOM[k], false);
        const double x1 = std::isfinite(gv.m_dOtXScroll[k]) ? gv.m_dOtXScroll[k] : DEF_X_SCROLL[k];
        m_pXScrZ->setScrollZoom(x1, normZoom(gv.m_dOtXZoom[k], DEF_X_ZOOM[k]));
    }
    // The overview picture depends on range and axis kind, so a cached one no longer fits.
    m_pXScrZ->forceNewBackground();
}

void OvertoneWidget::adaptVisibility()
{
    // Mix 2 leaves the keyboard ruler alone, -2 the kHz ruler alone; the values between show both.
    m_pFrqScale->setVisible(m_nScaleMix != 2);
    m_pClavScale->setVisible(m_nScaleMix != -2);
}

void OvertoneWidget::redrawAll()
{
    // The tick table must be new before the ruler paints from it. The view drops its background
    // and takes the sample, which also lays the picture out for the new axis, before its repaint.
    calcFScale();
    m_pFrqScale->update();
    m_pClavScale->adaptClav();
    m_pView->invalidateBackground();
    m_pView->takeSample();
    m_pView->update();
}

// ---- Update slots ----

void OvertoneWidget::on_update()
{
    // Range and settings are read before the controls, the visibility and the x bar are adapted to
    // them. The bar's present window is not saved first, so the one stored in the document wins.
    setAreaConsts();
    takeSettings();
    m_pControl->adaptControls();
    m_pView->adaptControls();
    adaptVisibility();
    adaptXScrollZ();
    calcFScale();
    m_pFrqScale->update();
    m_pClavScale->adaptClav();
    m_pClavScale->adaptConfigElems();
    m_pClavScale->adaptClavView();
    m_pView->invalidateBackground();
    m_pView->takeSample();
    m_pView->update();
}

void OvertoneWidget::on_songSampleUpdate(int, int)
{
    // The sample is taken at each call, while the repaint goes through m_pFrameUpdate instead of a
    // direct update(), as also for the moving play cursor.
    m_pView->takeSample();
    m_pFrameUpdate->request();
}

void OvertoneWidget::on_recogSettUpdate()
{
    const CRecogSettings& recog = g_pKernel->getDoc()->m_recogSett;
    // Other recognition settings do not touch the axis, so an unchanged pitch range costs no
    // rebuild.
    if (recog.m_nDisplPitchLow == m_nDisplPitchLow && recog.m_nDisplPitchHigh == m_nDisplPitchHigh)
        return;
    setAreaConsts();
    adaptXScrollZ();
    redrawAll();
}

void OvertoneWidget::on_clavSettUpdate(int nClavID)
{
    if (nClavID != m_pClavScale->getClavID())
        return;
    m_pClavScale->adaptConfigElems();
    m_pClavScale->adaptClavView();
}

void OvertoneWidget::on_playCursorUpdate(double)
{
    // This slot and on_mouseCursorUpdate test m_bFollowPlay in opposite ways, so just one of the
    // two cursors drives the view at a time.
    if (m_bFollowPlay) {
        m_pView->takeSample();
        m_pFrameUpdate->request();
    }
}

void OvertoneWidget::on_mouseCursorUpdate(double)
{
    if (!m_bFollowPlay) {
        m_pView->takeSample();
        m_pView->update();
    }
}

void OvertoneWidget::on_clavMarkPitchUpdate()
{
    // The marks belong to the laid-out picture. takeSample would also advance the anti-flicker
    // glide, though no new sample has come.
    m_pView->adaptPicture();
    m_pView->update();
}

void OvertoneWidget::on_soundStateUpdate(CKernel::SoundState state)
{
    // Set before takeSample, which chooses the cursor by this flag. In states other than play and
    // record the listening cursor counts.
    m_bFollowPlay = state == CKernel::SOUND_PLAY || state == CKernel::SOUND_RECORD;
    m_pView->takeSample();
    m_pView->update();
}

void OvertoneWidget::on_clavReset(int nClavID)
{
    if (nClavID == m_pClavScale->getClavID())
        m_pClavScale->resetPlay();
}

void OvertoneWidget::on_currDiscretePitchUpdate(int nPitch, int, CMusicNote)
{
    // The start value INT_MIN means no pitch, so a first call with no pitch changes nothing
    // either.
    if (nPitch == m_nCurrDiscrPitch)
        return;
    m_nCurrDiscrPitch = nPitch;
    m_pClavScale->adaptClavDiscrPitch();
}

// ---- Own slots ----

void OvertoneWidget::on_controlsChanged()
{
    saveXScrollZ(); // the window of the axis kind in force until now
    // The slot serves the signals of both children, so both are read whichever one sent it.
    m_pControl->takeFromControls();
    m_pView->takeFromControls();
    m_pControl->adaptControls(); // the second row and the icon
    adaptVisibility();
    // If the axis kind changed, this loads the window last stored for the new kind; otherwise it
    // gives back the window saved above.
    adaptXScrollZ();
    redrawAll();
}

void OvertoneWidget::on_xScrollZoomUpdate()
{
    redrawAll();
}

// leaveEvent keeps the strip while a pop-up is open or the strip is in use, and no second leave
// follows when that ends. This poll then hides it at the next tick.
void OvertoneWidget::on_timer()
{
    // The strip is the control row and the view's zoom controls: the focus
    // on either keeps it.
    if (!m_bMouseInside && m_bControlsShown && !m_pControl->isComboOpen() && !m_pClavScale->isContextOpen() &&
        !isStripInUse(m_pControl) && !isStripInUse(m_pView))
        showControls(false);
}

void OvertoneWidget::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    {
        // Blocked so that the new width does not already trigger on_xScrollZoomUpdate, which is
        // called once below. A panel of 600 pixels gives the bar 590.
        const QSignalBlocker block(m_pXScrZ);
        m_pXScrZ->setPixelB(std::max(0, width() - m_nMarginL - m_nMarginR), false);
    }
    m_pClavScale->adaptClav();
    on_xScrollZoomUpdate();
}

// ---- Axis ----

double OvertoneWidget::pitchToPixX(double dPitch) const
{
    // x1 is in the unit of the axis kind. With x1 = 48 and zoom 10, pitch 60 lies at pixel 120; on
    // the frequency axis with x1 = 1 and zoom 0.1, 440 Hz lies at 43.9.
    const double x1 = m_pXScrZ->x1(), z = m_pXScrZ->zoomF();
    return m_bAxisPitch ? (dPitch - x1) * z : (g_pKernel->pitchToFrq(dPitch) - x1) * z;
}

double OvertoneWidget::frqToPixX(double dFrq) const
{
    const double x1 = m_pXScrZ->x1(), z = m_pXScrZ->zoomF();
    return m_bAxisPitch ? (g_pKernel->frqToPitch(dFrq) - x1) * z : (dFrq - x1) * z;
}

double OvertoneWidget::pixXToFrq(double x) const
{
    const double v = m_pXScrZ->x1() + x / m_pXScrZ->zoomF();
    // Left of 0 Hz the linear axis would give negative values, which have no pitch. With x1 = 1
    // and zoom 0.1, pixel -20 would be -199 Hz and becomes 0.001; pixXToPitch relies on this.
    return m_bAxisPitch ? g_pKernel->pitchToFrq(v) : std::max(v, 0.001);
}

double OvertoneWidget::pixXToPitch(double x) const
{
    return m_bAxisPitch ? m_pXScrZ->x1() + x / m_pXScrZ->zoomF() : g_pKernel->frqToPitch(pixXToFrq(x));
}

void OvertoneWidget::setupClav(Claviature* pClav, int nY, int nHeight) const
{
    pClav->setLogMode(!m_bAxisPitch);
    // A black key at either end is replaced by its outer white neighbour, so the keyboard ends in
    // whole keys: a lowest key of 22 makes it start at 21.
    int lo = int(std::floor(m_dPitch0 + 0.5));
    if (isToneBlackKey(lo))
        lo--;
    int hi = int(std::ceil(m_dPitch1 - 0.5));
    if (isToneBlackKey(hi))
        hi++;
    if (lo != pClav->minPitch() || hi != pClav->maxPitch())
        pClav->setPitches(lo, hi);
    const int nLeft = RND(pitchToPixX(lo - 0.5)), nRight = RND(pitchToPixX(hi + 0.5));
    // The keyboard is laid out beyond the visible window where its keys go further, and covers at
    // least pixels 0 to pixelB() - 1. QRect takes its corner points inclusively, hence the -1 here
    // and for the height.
    const int x0 = std::min(nLeft, 0), x1 = std::max(nRight, m_pXScrZ->pixelB()) - 1;
    pClav->setGeometry(QRect(QPoint(x0, nY), QPoint(x1, nY + nHeight - 1)));
}

// ---- The kHz ruler's table ----

void OvertoneWidget::calcFScale()
{
    // The old table may stay while the ruler is hidden: the slots that change the mix call this
    // again afterwards.
    if (m_nScaleMix == 2)
        return;
    const int n = width() - m_nMarginL - m_nMarginR;
    const size_t nCols = size_t(std::max(n, 0));
    // One entry per pixel column, cleared before the early returns below, so that these leave an
    // empty ruler and not old ticks.
    m_vTickLevel.assign(nCols, -1);
    m_vTickPos.assign(nCols, 0.0);
    m_vTickValue.assign(nCols, 0.0);
    m_nLabelDecimals = 0;
    if (n <= 0)
        return;
    const double wL = QFontMetricsF(m_rulerFont).horizontalAdvance(QStringLiteral("00.00 kHz"));
    const double fL = pixXToFrq(0), fR = pixXToFrq(n);
    int L = n;
    if (m_bAxisPitch) {
        // On the pitch axis frequency grows exponentially with x, but CPixelScale is linear. So it
        // gets a virtual length L whose pixels per Hz match those between 20 % and 30 % of the
        // width. Example: with 600 pixels from 10 to 10240 Hz, these 60 pixels run from 40 to 80
        // Hz, so L = 10230 * 60 / 40 = 15345.
        const double dDensity = pixXToFrq(0.3 * n) - pixXToFrq(0.2 * n);
        const double dL = dDensity > 0 ? (fR - fL) * (0.1 * n) / dDensity : 0;
        // The limit keeps the conversion to int from overflowing; L = 0 ends in the return below.
        L = std::isfinite(dL) && dL < 1e7 ? RND(dL) : 0;
    }
    // Written as a negation so that NaN at either edge also returns.
    if (L < 1 || !(fR > fL))
        return;
    CPixelScale scale;
    scale.init(0, L, fL / 1000, fR / 1000);
    std::vector<int> vPix, vLevel;
    std::vector<double> vValue, vExact;
    int nMantissa = 1;
    scale.calcScaleLines(true, true, true, -2, 1, 10, RND(wL + 45), vPix, vLevel, vValue, m_nLabelDecimals, nMantissa,
                         &vExact);
    const double x1 = m_pXScrZ->x1(), z = m_pXScrZ->zoomF();
    for (size_t i = 0; i < vPix.size(); i++) {
        // Pixels of the virtual scale mean nothing on the pitch axis, so x is computed anew from
        // the tick's value in kHz. On the frequency axis L equals n and the exact positions hold
        // as they are.
        const double x = m_bAxisPitch ? (g_pKernel->frqToPitch(vValue[i] * 1000) - x1) * z : vExact[i];
        // int() cuts towards zero, so -0.4 would land in column 0; that is why x itself is tested
        // for being negative.
        const int c = int(x);
        if (x < 0 || c >= n)
            continue;
        // A main tick takes its column even from a help tick, while a help tick only fills an
        // empty one. The result does not depend on which of them comes first.
        if (vLevel[i] == 0) {
            m_vTickLevel[size_t(c)] = 0;
            m_vTickPos[size_t(c)] = x;
            m_vTickValue[size_t(c)] = vValue[i];
        } else if (vLevel[i] == 1 && m_vTickLevel[size_t(c)] < 0) {
            m_vTickLevel[size_t(c)] = 1;
            m_vTickPos[size_t(c)] = x;
        }
    }
}

// ---- The x bar's overview picture ----

void OvertoneWidget::on_getXScrZBackgrPixmap(int b, QPixmap*& pPixmap)
{
    // Stays null for a bar without width. Otherwise the picture is allocated below and handed out
    // through the reference; this class keeps no pointer to it.
    pPixmap = nullptr;
    if (b <= 0)
        return;
    const int nLen = b;
    int lo = 0, hi = 0, nSize = 0, nOffset = 0;
    // Yields the key range, the full keyboard width nSize and the offset at which the axis begins
    // in it. A temporary keyboard of that size is rendered, and nLen pixels from the offset are
    // cut out.
    Claviature::getConfigForScale(m_dPitch0, m_dPitch1, nLen, !m_bAxisPitch, lo, hi, nSize, nOffset);
    Claviature clav;
    clav.setPitches(lo, hi);
    clav.setLogMode(!m_bAxisPitch);
    clav.setKeyColor(60, COL_CLAV_SCROLL_C4);
    clav.resize(nSize, X_BAR_STRIP_H);
    pPixmap = new QPixmap(clav.grab(QRect(nOffset, 0, nLen, X_BAR_STRIP_H)));
    QPainter p(pPixmap);
    p.fillRect(QRect(0, 0, nLen, X_BAR_STRIP_H), QColor(255, 255, 255, 150));
    // The conditions make sure that the key above the highest displayed one lies within lo to hi
    // before its rectangle is asked for. From its left edge on, a second white layer is laid: one
    // layer leaves about 41 % of the colour, two about 17 %.
    if (m_nDisplPitchHigh < hi && m_nDisplPitchHigh + 1 >= lo) {
        const int x = int(clav.getKeyRect(m_nDisplPitchHigh + 1, false).left() - nOffset);
        if (x < nLen) {
            // The edge may lie left of the picture; then the shading starts at column 0.
            const int xs = std::max(0, x);
            p.fillRect(QRect(xs, 1, nLen - xs, 17), QColor(255, 255, 255, 150));
            p.setPen(QPen(QColor(0, 0, 0, 64), 1));
            p.drawLine(QPointF(x + 0.5, 1), QPointF(x + 0.5, 18));
        }
    }
}

// ---- Wheel and hover ----

void OvertoneWidget::wheelEvent(QWheelEvent* pEvent)
{
    pEvent->accept();
    // One notch of a usual wheel is 120 units, so d is 1 per notch; finer devices give fractions,
    // which the formulas below take as they are.
    const double d = pEvent->angleDelta().y() / 120.0;
    const Qt::KeyboardModifiers mods = pEvent->modifiers();
    if (mods & Qt::ControlModifier) {
        m_pXScrZ->setZoomF(m_pXScrZ->zoomF() * std::pow(1.1, d));
        return;
    }
    const QWidget* pUnder = childAt(pEvent->position().toPoint());
    const bool bRuler = isInside(pUnder, m_pFrqScale) || isInside(pUnder, m_pClavScale) || isInside(pUnder, m_pXScrZ);
    const bool bShift = mods & Qt::ShiftModifier;
    // The rulers and the x bar scroll by default and the rest zooms the y axis; Shift swaps the
    // two. Ctrl was handled before and zooms the x axis everywhere.
    if (bRuler != bShift) {
        const double x1 = m_pXScrZ->x1(), x2 = m_pXScrZ->x2();
        // One notch moves the window by 5 % of its width, upwards to the left: 1000 to 7000
        // becomes 700 to 6700 if the bar's limits allow it.
        m_pXScrZ->setX1(x1 - 0.05 * d * (x2 - x1));
        return;
    }
    const double dZoom = m_dYZoom * std::pow(1.1, d);
    // A step that would overflow or sink to 0 is dropped and the old zoom stays. A notch up takes
    // 5.0 to 5.5.
    if (std::isfinite(dZoom) && dZoom > 0)
        m_dYZoom = dZoom;
    m_pView->adaptControls();
    // The sample and the background do not depend on the y zoom, so a new layout is enough.
    m_pView->adaptPicture();
    m_pView->update();
}

void OvertoneWidget::showControls(bool bShow)
{
    // Flag, control row, the view's zoom controls and the poll timer change together here; showing
    // one of them alone would leave on_timer with a wrong state.
    m_bControlsShown = bShow;
    m_pControl->setVisible(bShow);
    m_pView->switchControls(bShow);
    runTimer(m_pTimer, bShow);
}

QSize OvertoneWidget::withoutControls(QSize size, bool bMinimum) const
{
    const QLayoutItem* pItem = layout()->itemAt(layout()->indexOf(m_pControl));
    // A hidden row is an empty layout item and already missing from the hint. A visible one is
    // taken off with one spacing: a row of 24 with spacing 2 lowers the hint by 26.
    if (size.isValid() && !pItem->isEmpty())
        size.rheight() -= (bMinimum ? pItem->minimumSize() : pItem->sizeHint()).height() + layout()->spacing();
    return size;
}

QSize OvertoneWidget::sizeHint() const
{
    return withoutControls(QWidget::sizeHint(), false);
}

QSize OvertoneWidget::minimumSizeHint() const
{
    return withoutControls(QWidget::minimumSizeHint(), true);
}

void OvertoneWidget::enterEvent(QEvent* pEvent)
{
    QWidget::enterEvent(pEvent);
    m_bMouseInside = true;
    showControls(true);
}

bool OvertoneWidget::showStripForKeys()
{
    // Returns true only if this call brought the strip up. m_bMouseInside stays as it is, so with
    // the mouse elsewhere on_timer hides the strip again unless it is in use or a pop-up is open.
    if (m_bControlsShown)
        return false;
    showControls(true);
    return true;
}

void OvertoneWidget::leaveEvent(QEvent* pEvent)
{
    QWidget::leaveEvent(pEvent);
    // Cleared even if the strip stays, since on_timer hides it later only when the mouse counts as
    // outside.
    m_bMouseInside = false;
    if (!m_pControl->isComboOpen() && !m_pClavScale->isContextOpen() && !isStripInUse(m_pControl) &&
        !isStripInUse(m_pView))
        showControls(false);
}
