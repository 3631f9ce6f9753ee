// OvertoneView: zoom controls, the cached background, the anti-flicker and
// the partials with their envelope.

#include "OvertoneView.h"

#include "Claviature.h"
#include "Clock.h"
#include "GlobalConst.h"
#include "Graphics.h"
#include "Interpol.h"
#include "LazyIcon.h"
#include "NumTools.h"
#include "OvertoneWidget.h"
#include "SongDoc.h"
#include "WidgetTools.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The square root of an overtone value; values that cannot be drawn count 0.
double amplTr(float f)
{
    const double a = f;
    // The root lifts weak partials: 0.01 becomes 0.1, while 1 stays 1. NaN fails both tests and
    // gives 0.
    return std::isfinite(a) && a > 0 ? std::sqrt(a) : 0.0;
}

} // namespace

OvertoneView::OvertoneView(OvertoneWidget* pWidget)
    : QWidget(pWidget)
    , m_pWidget(pWidget)
{
    // Every paint starts with the whole opaque background, so that the
    // panel and the dock under it need not repaint with each analysis step.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_pBuZoomOut = new QToolButton(this);
    m_pBuZoomOut->setIcon(lazyIcon(":/gui/icons/zoomOut.png"));
    m_pBuZoomIn = new QToolButton(this);
    m_pBuZoomIn->setIcon(lazyIcon(":/gui/icons/zoomIn.png"));
    m_pSlZoom = new QSlider(Qt::Vertical, this);
    // The slider holds 100 times the root of the y zoom, so 1 to 1000 covers zooms from 0.0001 to
    // 100, with 100 meaning zoom 1.
    m_pSlZoom->setRange(1, 1000);
    for (QToolButton* pBu : {m_pBuZoomOut, m_pBuZoomIn}) {
        // Holding a button down repeats clicked, so the zoom keeps stepping.
        pBu->setAutoRepeat(true);
        connect(pBu, &QToolButton::clicked, this, &OvertoneView::on_zoomBut);
    }
    m_pBuZoomOut->setToolTip(tr("Verkleinern (y-Achse)"));
    m_pBuZoomOut->setStatusTip(tr("Verkleinern (y-Achse)"));
    m_pBuZoomIn->setToolTip(tr("Vergrößern (y-Achse)"));
    m_pBuZoomIn->setStatusTip(tr("Vergrößern (y-Achse)"));
    m_pSlZoom->setToolTip(tr("Zoom (y-Achse)"));
    m_pSlZoom->setStatusTip(tr("Zoom (y-Achse)"));
    adaptControls();
    connect(m_pSlZoom, &QSlider::valueChanged, this, &OvertoneView::si_controlsChanged);
    switchControls(false);

    // This keyboard is never shown; buildBackground lays it out and grabs its picture for the key
    // stripes.
    m_pClav = new Claviature(this);
    m_pClav->setPianoRollMode(true);
    m_pClav->setGeometry(QRect());
    m_pClav->hide();

    // Runs while the anti-flicker's glide has a way to go (started by the
    // step that finds it so).
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(100);
    connect(m_pTimer, &QTimer::timeout, this, &OvertoneView::on_timer);
}

OvertoneView::~OvertoneView()
{
    delete m_pBackgr;
}

void OvertoneView::adaptControls()
{
    const QSignalBlocker block(this);
    const double z = m_pWidget->getYZoom();
    // Inverse of takeFromControls: zoom 4 gives 200. The clamp keeps the product within int range
    // before rounding, and the slider then limits it to its own range.
    m_pSlZoom->setValue(RND(std::sqrt(std::max(0.0, std::min(1e6, z))) * 100));
}

void OvertoneView::takeFromControls()
{
    const double v = m_pSlZoom->value() / 100.0;
    m_pWidget->setYZoom(v * v);
}

void OvertoneView::switchControls(bool bShow)
{
    m_pBuZoomOut->setVisible(bShow);
    m_pBuZoomIn->setVisible(bShow);
    m_pSlZoom->setVisible(bShow);
}

void OvertoneView::on_zoomBut()
{
    // Going through the slider limits the value and emits si_controlsChanged if it changed. From
    // 100 the plus button leads to 120, so the zoom goes from 1 to 1.44.
    m_pSlZoom->setValue(m_pSlZoom->value() + (sender() == m_pBuZoomIn ? 20 : -20));
}

void OvertoneView::invalidateBackground()
{
    // buildBackground compares nothing but the size, so any other change to the ruler table, the
    // mix or the brightness must come through here to show. No repaint is requested; the next
    // paint builds the picture anew.
    delete m_pBackgr;
    m_pBackgr = nullptr;
}

double OvertoneView::amplTrToPixY(double v) const
{
    const double h = height();
    // Zero lies on the bottom edge and y grows downwards. With h = 200 and zoom 1, a value of 0.5
    // lands at 100; at zoom 4 it lands at -200, above the view, so users of the result have to
    // clamp it.
    return h - m_pWidget->getYZoom() * h * v;
}

void OvertoneView::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    const int w = width(), h = height();
    const int s = m_pBuZoomOut->sizeHint().width();
    // A QRect made from two points includes both corners, hence the - 1. The slider fills the
    // column between the two square buttons.
    m_pBuZoomIn->setGeometry(QRect(QPoint(w - s, 0), QPoint(w - 1, s - 1)));
    m_pBuZoomOut->setGeometry(QRect(QPoint(w - s, h - s), QPoint(w - 1, h - 1)));
    m_pSlZoom->setGeometry(QRect(QPoint(w - s, s), QPoint(w - 1, h - s - 1)));
    // Marks, envelope and partials are stored in pixels, so they must follow the new size; the
    // sample itself stays.
    adaptPicture();
}

void OvertoneView::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    // The glide timer stops while the view is hidden, so what is stored may be out of date by now.
    takeSample();
}

void OvertoneView::on_timer()
{
    if (!isVisible() || !m_pWidget->isAntiFlicker()) {
        m_pTimer->stop(); // showing it, or switching the anti-flicker on, takes the sample anew
        return;
    }
    // takeSample may also have run from elsewhere; a step less than 50 ms old makes this tick
    // unnecessary.
    if (getTickSecs() - m_dLastStepTime > 0.05) {
        takeSample();
        update();
    }
}

bool OvertoneView::isSettled(const CSongSample& target) const
{
    if (!m_shown.m_bValid || !target.m_bValid)
        return m_shown.m_bValid == target.m_bValid; // an invalid one draws nothing
    const size_t n = m_shown.m_vOtAmpl.size();
    if (n != target.m_vOtAmpl.size())
        return false;
    // Closer than a thousandth of a pixel: the glide would not change the
    // picture (a hundredth still shifts antialiased edges by a few levels).
    const double dTol = 0.001;
    const double fa = g_pKernel->pitchToFrq(m_shown.m_fCorrPitch), fb = g_pKernel->pitchToFrq(target.m_fCorrPitch);
    const double xa = m_pWidget->frqToPixX((n + 1) * fa), xb = m_pWidget->frqToPixX((n + 1) * fb);
    // If both ends are not finite, adaptPicture draws no partials for either, so there is nothing
    // to compare. If just one is, the negated test counts that as movement.
    if ((std::isfinite(xa) || std::isfinite(xb)) && !(std::fabs(xa - xb) < dTol))
        return false; // the last partial moves farthest
    for (size_t k = 0; k < n; k++) {
        // Comparing pixels makes the test depend on the zoom. In a view 200 high, a root
        // difference of 0.000001 is 0.0002 pixels at zoom 1 and counts as still, but 0.02 at zoom
        // 100 and does not.
        const double ya = amplTrToPixY(amplTr(m_shown.m_vOtAmpl[k]));
        const double yb = amplTrToPixY(amplTr(target.m_vOtAmpl[k]));
        if (!(std::fabs(ya - yb) < dTol))
            return false;
    }
    return true;
}

// ---- Background ----

void OvertoneView::buildBackground()
{
    const int w = width(), h = height();
    if (m_pBackgr && m_pBackgr->size() == size())
        return;
    // Drawn into a picture of its own and kept only when done: grabbing the
    // keyboard below can paint this view again, which builds (and keeps) a
    // background of its own meanwhile.
    auto pNew = std::make_unique<QPixmap>(w, h);
    pNew->fill(Qt::white);
    QPainter p(pNew.get());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(font());
    const int nMix = m_pWidget->getScaleMix();
    const int b = m_pWidget->getBrightness();

    if (nMix >= 0) {
        // The keyboard's 30-pixel strip repeated downwards as key stripes.
        m_pWidget->setupClav(m_pClav, 0, 30);
        // grab() takes the keyboard's own coordinates. If its left edge lies at -120, column 120
        // of the keyboard is column 0 of the view.
        const QPixmap keys = m_pClav->grab(QRect(-m_pClav->x(), 0, w, 30));
        p.fillRect(QRect(0, 0, w, h), QBrush(keys));
        if (nMix >= 1) {
            // A white veil dims the keys: its alpha is 255 at brightness 0, which hides them, and
            // 190 at brightness 100.
            p.fillRect(QRect(0, 0, w, h), QColor(255, 255, 255, 255 - RND(b / 100.0 * 65)));
        } else {
            QLinearGradient grad(0, 0, 0, h);
            grad.setColorAt(0, QColor(255, 255, 255, 255));
            // In the middle position the keys come in towards the bottom, where the veil's alpha
            // falls to 150 at full brightness, while the tick lines below fade out in the same
            // direction.
            grad.setColorAt(1, QColor(255, 255, 255, 255 - RND(b / 100.0 * 105)));
            p.fillRect(QRect(0, 0, w, h), grad);
        }
    }

    const std::vector<int>& vLevel = m_pWidget->getTickLevels();
    const std::vector<double>& vPos = m_pWidget->getTickPositions();
    if (nMix <= 0 && int(vLevel.size()) == w) {
        Opacity op(&p, b / 100.0);
        double dPrev = -100;
        for (int c = 0; c < w; c++) {
            if (vLevel[size_t(c)] < 0)
                continue;
            // The same rounding as in OvertoneFrqScale::paintEvent, so the lines meet the ruler's
            // ticks.
            const double x = vPos[size_t(c)] > dPrev + 5 ? c + 0.5 : vPos[size_t(c)];
            dPrev = vPos[size_t(c)];
            const QColor col = vLevel[size_t(c)] == 0 ? QColor(64, 64, 64) : QColor(180, 180, 180);
            const QRectF r(x - 0.5, 0, 1, h);
            if (nMix == 0) {
                QLinearGradient grad(0, 0, 0, h);
                grad.setColorAt(0, col);
                grad.setColorAt(1, QColor(col.red(), col.green(), col.blue(), 0));
                p.fillRect(r, grad);
            } else {
                p.fillRect(r, col);
            }
        }
    }
    p.end();
    // A nested paint may have stored a background since the check at the top, so the old one is
    // deleted only now.
    delete m_pBackgr;
    m_pBackgr = pNew.release();
}

// ---- What the paint draws ----

void OvertoneView::takeSample()
{
    const double t = m_pWidget->isFollowPlay() ? g_pKernel->getPlayCursor() : g_pKernel->getMouseCursor();
    CSongSample sample;
    g_pKernel->getInterpolSongSample(t, sample, true, -1, -1);
    const double now = getTickSecs();
    if (m_pWidget->isAntiFlicker() && m_shown.m_bValid) {
        // interpolate writes its output while it reads its inputs: copy first.
        const CSongSample prev = m_shown;
        // The exponent makes the glide independent of how often steps come: 100 ms give 0.95^10 =
        // 0.60, and two steps of 50 ms give 0.77 * 0.77, the same. m_dLastStepTime must therefore
        // be updated after this line.
        interpolate(sample, prev, std::pow(0.95, (now - m_dLastStepTime) / 0.01), m_shown, true);
    } else {
        m_shown = sample;
    }
    m_dLastStepTime = now;
    // A glide that no longer moves the picture ends on the sample itself.
    const bool bSettled = isSettled(sample);
    if (bSettled)
        m_shown = sample;
    runTimer(m_pTimer, m_pWidget->isAntiFlicker() && !bSettled);
    adaptPicture();
}

void OvertoneView::adaptPicture()
{
    const int w = width(), h = height();
    // Emptying everything first means that an early return below leaves no stale envelope or
    // partials behind.
    m_vMarks.clear();
    m_envelope = QPainterPath();
    m_vPartials.clear();
    if (w * h == 0)
        return;
    const CSongDoc* pDoc = g_pKernel->getDoc();
    if (pDoc->m_nPractMode == CSongDoc::MODE_FREE) {
        for (int nPitch : pDoc->m_vClavMarkPitches) {
            const int x0 = int(m_pWidget->pitchToPixX(nPitch - 0.5));
            const int x1 = int(m_pWidget->pitchToPixX(nPitch + 0.5));
            // A mark reaches half a semitone to either side of its pitch and is at least one pixel
            // wide, however far the view is zoomed out.
            m_vMarks.push_back(QRect(x0, 0, std::max(x0 + 1, x1) - x0, h));
        }
    }

    const int n = int(m_shown.m_vOtAmpl.size());
    if (!m_shown.m_bValid || n <= 0 || !std::isfinite(m_shown.m_fCorrPitch))
        return;
    const double f0 = g_pKernel->pitchToFrq(m_shown.m_fCorrPitch);
    if (!(f0 > 0) || !std::isfinite(f0))
        return;
    const double dStart = m_pWidget->frqToPixX(f0), dEnd = m_pWidget->frqToPixX((n + 1) * f0);
    // The limit of 1e8 keeps the rounding below within int range.
    if (!std::isfinite(dStart) || !std::isfinite(dEnd) || std::fabs(dStart) > 1e8 || std::fabs(dEnd) > 1e8)
        return;
    const int xStart = RND(dStart), xEnd = RND(dEnd);
    if (!(xEnd > 0 && xStart < w && xEnd > xStart))
        return;
    const int xa = std::max(xStart, 0), xb = std::min(xEnd, w);

    // One value more than there are partials: the final 0 brings the envelope down to the baseline
    // at (n + 1) * f0, where xEnd lies.
    std::vector<double> v(size_t(n) + 1, 0.0);
    for (int k = 0; k < n; k++)
        v[size_t(k)] = amplTr(m_shown.m_vOtAmpl[size_t(k)]);
    CInterSpline spline;
    spline.init(v);

    // The envelope, one point per pixel column.
    for (int x = xa; x <= xb; x++) {
        const double f = m_pWidget->pixXToFrq(x);
        // Turns a frequency into a position between spline points: f0 gives 0, the first partial,
        // and 2.5 * f0 gives 1.5, midway between the second and third. The max stops rounding at
        // the left end from making it negative.
        const double u = std::max(f, f0) / f0 - 1;
        const double y = std::max(0.0, std::min(double(h), amplTrToPixY(spline.getValue(u))));
        if (x == xa)
            m_envelope.moveTo(x, y);
        else
            m_envelope.lineTo(x, y);
    }
    m_envelope.lineTo(xb, h);
    m_envelope.lineTo(xa, h);
    m_envelope.closeSubpath();

    for (int k = 1; k <= n; k++) {
        const double x = m_pWidget->frqToPixX(k * f0);
        // The margin of 5 is the radius of the dots in drawPartials, so a dot that is partly in
        // range is kept.
        if (x < xa - 5 || x > xb + 5)
            continue;
        // Powers of two are octaves of the fundamental; k > 1 leaves out the fundamental, since 1
        // is 2 to the power 0.
        const bool bOct = k > 1 && testIntPot(2, k);
        // A partial far above the view is held at -10, where drawPartials leaves out the dot but
        // still draws the line up to the top edge.
        const double y = std::max(-10.0, std::min(double(h), amplTrToPixY(v[size_t(k - 1)])));
        m_vPartials.push_back(CPartial{x, y, bOct});
    }
}

// ---- Paint ----

void OvertoneView::paintEvent(QPaintEvent*)
{
    const int w = width(), h = height();
    if (w * h == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Must come before drawPixmap, which dereferences m_pBackgr; after invalidateBackground that
    // pointer is null.
    buildBackground();
    p.drawPixmap(0, 0, *m_pBackgr);
    for (const QRect& rc : m_vMarks)
        p.fillRect(rc, COL_CLAV_MARK_PITCH);
    drawPartials(&p);
}

void OvertoneView::drawPartials(QPainter* p)
{
    const int h = height();
    if (!m_envelope.isEmpty()) {
        Pen pen(p, NO_PEN);
        Brush brush(p, QBrush(QColor(128, 0, 255, 100)));
        p->drawPath(m_envelope);
    }
    for (const CPartial& P : m_vPartials) {
        {
            Pen pen(p, P.bOct ? QColor(128, 0, 64) : QColor(0, 0, 255), 1);
            drawLineD(p, P.x, h, P.x, P.y);
        }
        // Down to -5 the lower rim of a dot with radius 5 can still touch the view; higher up
        // there is nothing to see.
        if (P.y >= -5) {
            Pen pen(p, QColor(0, 0, 0, 128), 1);
            Brush brush(p, QBrush(P.bOct ? QColor(255, 0, 128, 170) : QColor(0, 0, 255, 170)));
            p->drawEllipse(QPointF(P.x, P.y), 5, 5);
        }
    }
}
