// PitchWidget: sizes, the dial with its tolerance ring and needle, the
// display band, hovering; PitchControlWidget: the tolerance strip.

#include "PitchWidget.h"

#include "Clock.h"
#include "CourseSpecialBehav.h"
#include "FrameUpdate.h"
#include "GlobalConst.h"
#include "Graphics.h"
#include "GuiHub.h"
#include "MusicString.h"
#include "NumTools.h"
#include "PitchTools.h"
#include "RatingSettings.h"
#include "SmallWidgets.h"
#include "SongDoc.h"
#include "SongSample.h"
#include "WheelGuard.h"
#include "WidgetTools.h"

#include <QConicalGradient>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const QColor COL_TEXT(0, 0, 255);

// The result indexes the settings kept per mode, such as m_nTolCent and m_displaySett: 1 for
// MODE_SPEC, 0 for anything else.
int currMode()
{
    return g_pKernel->getDoc()->m_nPractMode == CSongDoc::MODE_SPEC ? 1 : 0;
}

// The tolerance drawn (semitones): with a template widened by the shown
// soft-tolerance factor.
double shownTol(int nMode, int nTolCent, double dSoftTolF)
{
    // 50 cents with a factor of 1.5 give 0.75 semitones in mode 1, but 0.5 in mode 0, where the
    // factor is ignored.
    return nTolCent / 100.0 * (nMode == 1 ? dSoftTolF : 1.0);
}

// Half range of the dial (semitones) for the tolerance drawn tw: +-50 cents
// in free practice, with a template wide enough for the wrong zones.
double dialHalfRange(int nMode, double tw)
{
    // The floor of 0.5 keeps the fixed scale from -50 to +50 cents on the dial even for a small
    // tolerance.
    return nMode == 1 ? std::max(0.5, CRatingSettings::TOL_F * tw) : 0.5;
}

// Text placed at a point by the alignment, single line, unclipped.
void drawTextAt(QPainter* p, double x, double y, const QString& s, Qt::Alignment align)
{
    // The rectangle is empty, so the alignment decides which side of the text touches the point:
    // AlignRight, for instance, puts the text to the left of it.
    p->drawText(QRectF(x, y, 0, 0), int(align) | Qt::TextDontClip | Qt::TextSingleLine, s);
}

// QFont rejects pixel sizes of zero or less, which a very small widget would otherwise produce by
// rounding.
QFont arialPx(int nPx)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, nPx));
    return font;
}

} // namespace

// ======== PitchControlWidget ========

PitchControlWidget::PitchControlWidget(QWidget* pParent)
    : QWidget(pParent)
{
    QLabel* pLbTol = new QLabel(tr("&Toleranz:"));
    m_pCbTol = new QComboBoxX;
    m_pCbTol->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QLabel* pLbPM = new QLabel(tr("+/-"));
    m_pSbTol = new QSpinBox;
    m_pSbTol->setSuffix(tr(" Cent"));
    m_pSbTol->setKeyboardTracking(false); // a typed value applies whole, when confirmed
    pLbTol->setBuddy(m_pSbTol);
    m_pSlTol = new QSlider(Qt::Horizontal);
    m_pSlTol->setMinimumWidth(30);
    guardSliderWheel(m_pSlTol); // the tolerance rates the take

    QVBoxLayout* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(3, 5, 3, 5);
    pLayout->setSpacing(5);
    QHBoxLayout* pRow1 = new QHBoxLayout;
    pRow1->addWidget(pLbTol);
    pRow1->addWidget(m_pCbTol);
    pRow1->addStretch();
    QHBoxLayout* pRow2 = new QHBoxLayout;
    pRow2->addWidget(pLbPM);
    pRow2->addWidget(m_pSbTol);
    pRow2->addWidget(m_pSlTol);
    // The labels and controls were created without a parent; joining the layout installed on this
    // widget makes it their owner.
    pLayout->addLayout(pRow1);
    pLayout->addLayout(pRow2);

    const QString sTip =
        tr("Legt die Abweichung (+/- in Cent) fest, innerhalb derer ein Ton als ok (grün) bewertet wird.\nDiese "
           "Bewertung und die Anzeige des Messgeräts richten sich nach der geglätteten Tonhöhenkurve,\ndie im Fenster "
           "'Anzeige' unter 'Tonhöhenkurve' sichtbar gemacht werden kann.\nDie Stärke der Glättung ist einstellbar in "
           "der Sound-Leiste unter 'Optimierung Erkennung'.\nBeim Üben mit Vorlage kann die Toleranz bei kurzen Tönen "
           "aufgeweicht werden, ebenfalls\neinstellbar in der Sound-Leiste unter 'Optimierung Erkennung'.");
    const QString sStatus = tr("Abweichung (+/- in Cent) für Bewertung eines Tons. Bewertung aufgrund der "
                               "geglätteten Tonhöhenkurve.");
    for (QWidget* w : std::initializer_list<QWidget*>{pLbTol, m_pCbTol, pLbPM, m_pSbTol, m_pSlTol}) {
        w->setToolTip(sTip);
        w->setStatusTip(sStatus);
    }
    connect(m_pCbTol, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PitchControlWidget::on_tolEntryChanged);
    connect(m_pSbTol, QOverload<int>::of(&QSpinBox::valueChanged), this, &PitchControlWidget::on_tolValueChanged);
    connect(m_pSlTol, &QSlider::valueChanged, this, &PitchControlWidget::on_tolValueChanged);
    adaptControls();
}

// Copies the document's tolerance for the current mode into the three controls. Their signals are
// blocked, because clearing and refilling the combo box or moving a range would otherwise commit
// passing values to the document. The controls are not linked to one another: a change in one goes
// through commitTol, and the others follow when this method runs again.
void PitchControlWidget::adaptControls()
{
    const int m = currMode();
    const int nTol = g_pKernel->getDoc()->m_ratingSett.m_nTolCent[m];
    {
        const QSignalBlocker block(m_pCbTol);
        m_pCbTol->clear();
        std::vector<int> vTol;
        CRatingSettings::getStdTolValues(vTol, m);
        for (int n : vTol)
            m_pCbTol->addItem(CRatingSettings::getStdTolName(n), n);
        setCurrentData(m_pCbTol, nTol, true);
    }
    // The range has to be set before the value. Qt clamps a value to the range in force, so after
    // a mode change a tolerance above the old maximum would be cut.
    const QSignalBlocker blockSb(m_pSbTol), blockSl(m_pSlTol);
    m_pSbTol->setRange(1, CRatingSettings::getMaxTolCent(m));
    m_pSbTol->setValue(nTol);
    m_pSlTol->setRange(1, CRatingSettings::getMaxTolCent(m));
    m_pSlTol->setValue(nTol);
}

void PitchControlWidget::enableControls()
{
    setEnabled(PitchWidget::isControlEnabled());
}

bool PitchControlWidget::isComboOpen() const
{
    return m_pCbTol->isOpen();
}

// Changes a copy of the whole settings, in the entry of the current mode alone, and hands it to
// the kernel instead of writing to the document directly. The other mode keeps its tolerance.
void PitchControlWidget::commitTol(int nCents)
{
    CRatingSettings sett = g_pKernel->getDoc()->m_ratingSett;
    sett.m_nTolCent[currMode()] = nCents;
    g_pKernel->changeDocRatingSett(sett);
}

void PitchControlWidget::on_tolEntryChanged()
{
    // The default of -1 stands for a combo box without a current entry, for which nothing is
    // committed.
    const int n = getCurrentData(m_pCbTol, -1).toInt();
    if (n >= 0)
        commitTol(n);
}

void PitchControlWidget::on_tolValueChanged(int nValue)
{
    commitTol(nValue);
}

void PitchControlWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int W = width(), H = height();
    QLinearGradient grad(0, 0, W, 0);
    grad.setColorAt(0, QColor(230, 230, 180));
    grad.setColorAt(1, QColor(200, 200, 190));
    p.fillRect(rect(), grad);
    Pen pen(&p, Qt::gray, 1);
    drawLineD(&p, 0, 0.5, W, 0.5);
    drawLineD(&p, 0, H - 0.5, W, H - 0.5);
}

// ======== PitchWidget ========

PitchWidget::PitchWidget(CGuiHub* pHub, QWidget* pParent)
    : QWidget(pParent)
    , m_pHub(pHub)
{
    // The meter repaints with every analysis step; it paints its own
    // background so that the dock under it need not repaint too.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A stop of Tab and Shift+Tab that hands on to its strip.
    setFocusPolicy(Qt::TabFocus);
    m_pFrameUpdate = new CFrameUpdate(this);
    m_pControl = new PitchControlWidget(this);
    // Hidden explicitly, as Qt would otherwise show the child together with the meter. Whether the
    // strip is hidden also decides if the display band is painted.
    m_pControl->hide();
    const QString sTip = tr("Tonhöhe und Bewertung.\nDie Anzeige richtet sich nach der geglätteten Tonhöhenkurve "
                            "(sichtbar,\nwährend die Maus in diesem Fenster; kann dauerhaft sichtbar gemacht\nwerden "
                            "im Fenster 'Anzeige' unter 'Tonhöhenkurve').\nDie Stärke der Glättung ist einstellbar "
                            "in der Sound-Leiste unter\n'Optimierung Erkennung'.");
    const QString sStatus = tr("Tonhöhe und Bewertung. Verwendet wird die geglättete Tonhöhe.");
    for (QWidget* w : std::initializer_list<QWidget*>{this, m_pControl}) {
        w->setToolTip(sTip);
        w->setStatusTip(sStatus);
    }
    m_pControl->enableControls();
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(m_pFrameUpdate->frameMs()); // the needle glides frame by frame
    connect(m_pTimer, &QTimer::timeout, this, &PitchWidget::on_timer);
}

PitchWidget::~PitchWidget()
{
    // The hub is still called here, so it must outlive this widget.
    m_pHub->widgetDestroyed(this);
}

// The tolerance cannot be changed during a recording in either mode. The course's lock counts in
// mode 1 only.
bool PitchWidget::isControlEnabled()
{
    if (g_pKernel->getSoundState() == CKernel::SOUND_RECORD)
        return false;
    return !(currMode() == 1 && g_pKernel->getCourseBehav().m_bLockTolerance);
}

// ---- Sizes ----

QSize PitchWidget::sizeHint() const
{
    // The strip lies over the display band below the dial, so the height must hold the whole meter
    // and also the dial plus the strip, whichever is taller.
    const int w = std::max(220, m_pControl->minimumSizeHint().width());
    const int h = std::max(RND(m_dMeterHF * w), RND(m_dMeasureHF * w) + m_pControl->sizeHint().height());
    return QSize(w, h);
}

QSize PitchWidget::minimumSizeHint() const
{
    // The strip's height is left out here. If the widget gets this small, resizeEvent moves the
    // strip up over the dial.
    const int w = std::max(100, m_pControl->minimumSizeHint().width());
    return QSize(w, RND(m_dMeterHF * w));
}

// Equal minimum and maximum force the surrounding layout to this height for the present width. The
// limits are lifted again after 100 ms, so the user can resize the widget later; with this widget
// as the timer's context, nothing fires once it is destroyed.
void PitchWidget::adaptHeight()
{
    const int W = width();
    const int h = std::max(RND(m_dMeterHF * W), RND(m_dMeasureHF * W) + m_pControl->sizeHint().height());
    setMinimumHeight(h);
    setMaximumHeight(h);
    QTimer::singleShot(100, this, &PitchWidget::resetMinMaxHeight);
}

void PitchWidget::resetMinMaxHeight()
{
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
}

void PitchWidget::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    const int W = width(), H = height();
    // The meter keeps its ratio of height to width and is limited by whichever side is short. If
    // the ratio were 0.5, a widget of 300 x 100 would get a meter of 200 x 100 with m_nX0 = 50,
    // centred across and aligned to the top.
    if (H < RND(m_dMeterHF * W)) {
        m_nH = H;
        m_nB = RND(H / m_dMeterHF);
    } else {
        m_nB = W;
        m_nH = RND(m_dMeterHF * W);
    }
    m_nX0 = (W - m_nB) / 2;
    m_nY0 = 0;
    const int sh = m_pControl->sizeHint().height();
    // The strip starts right under the dial, but moves up when its lower edge would leave the
    // widget. It is never narrower than its minimum, so in a very narrow widget its right part is
    // cut off.
    m_pControl->setGeometry(0, std::min(H - sh, RND(m_dMeasureHF * m_nB)),
                            std::max(W, m_pControl->minimumSizeHint().width()), sh);
}

// ---- Update slots ----

void PitchWidget::on_update()
{
    // The update slots wake the timer because a new pitch, tolerance or cursor position can give
    // the needle or the factor a new target after they have come to rest.
    wake();
    update();
    m_pControl->adaptControls();
    m_pControl->enableControls();
}

void PitchWidget::on_songSampleUpdate(int, int)
{
    wake();
    m_pFrameUpdate->request();
}

void PitchWidget::on_recogSettUpdate()
{
    wake();
    update();
}

void PitchWidget::on_ratingSettUpdate()
{
    wake();
    update();
    m_pControl->adaptControls();
}

void PitchWidget::on_displaySettUpdate()
{
    wake();
    update();
}

void PitchWidget::on_playCursorUpdate(double)
{
    // During playback and recording cursorTime reads the play cursor, otherwise the mouse cursor.
    // Each of the two cursor slots ignores moves of the cursor that is not in use.
    if (!m_bPlayCursor)
        return;
    wake();
    m_pFrameUpdate->request();
}

void PitchWidget::on_mouseCursorUpdate(double)
{
    if (m_bPlayCursor)
        return;
    wake();
    update();
}

void PitchWidget::on_soundStateUpdate(CKernel::SoundState state)
{
    // Set before anything else, since it selects the cursor whose time the tone, the factor and
    // the deviation are taken from.
    m_bPlayCursor = state == CKernel::SOUND_PLAY || state == CKernel::SOUND_RECORD;
    wake();
    update();
    m_pControl->enableControls();
}

void PitchWidget::on_currDiscretePitchUpdate(int, int, CMusicNote)
{
    wake();
    m_pFrameUpdate->request();
}

// ---- Hover ----

void PitchWidget::hideControl()
{
    // The repaint brings back the display band, which is left out while the strip is open. The
    // signal takes back the one sent when the strip was opened.
    m_pControl->hide();
    update();
    emit si_showAlwaysSmoothedCurve(false);
}

void PitchWidget::enterEvent(QEvent* pEvent)
{
    QWidget::enterEvent(pEvent);
    m_bMouseIn = true;
    wake();
    m_pControl->show();
    update();
    emit si_showAlwaysSmoothedCurve(true);
}

// Opens the strip without the mouse and returns true only if it was hidden before. m_bMouseIn
// stays as it is, so with the mouse outside, the next timer step closes the strip again unless the
// combo box is open or isStripInUse holds by then.
bool PitchWidget::showStripForKeys()
{
    if (!m_pControl->isHidden())
        return false;
    wake();
    m_pControl->show();
    update();
    emit si_showAlwaysSmoothedCurve(true);
    return true;
}

void PitchWidget::leaveEvent(QEvent* pEvent)
{
    QWidget::leaveEvent(pEvent);
    m_bMouseIn = false;
    // An open combo list is a window of its own, so moving into it can leave this widget; hiding
    // the strip then would take the list away. on_timer makes up for the hiding put off here.
    if (m_pControl->isComboOpen() || isStripInUse(m_pControl))
        return;
    hideControl();
}

void PitchWidget::on_timer()
{
    // Closes a strip that leaveEvent had to leave open, once neither the list nor isStripInUse
    // holds it any longer.
    if (!m_bMouseIn && !m_pControl->isHidden() && !m_pControl->isComboOpen() && !isStripInUse(m_pControl))
        hideControl();
    const double now = getTickSecs();
    // A clock that steps back counts as no time passed. After a rest, wake has renewed
    // m_dLastStepTime, so the pause does not count as one huge step that would make the needle
    // jump.
    const double dt = std::max(0.0, now - m_dLastStepTime);
    m_dLastStepTime = now;
    const double dSoftTolF = m_dSoftTolF, dNeedle = m_dNeedle, dOpacity = m_dShortToneOpacity;
    advanceSoftTol(dt);
    advanceNeedle(dt); // after the factor: it sets the dial's range
    if (m_dSoftTolF != dSoftTolF || m_dNeedle != dNeedle || m_dShortToneOpacity != dOpacity)
        update();
    // An open strip keeps the timer running even with everything at rest, because the check above
    // is what closes it after the mouse has gone.
    if (m_pControl->isHidden() && isAtRest())
        m_pTimer->stop(); // until an update slot or the mouse wakes it
}

void PitchWidget::wake()
{
    // Starting a running QTimer again would restart its interval, and a dense row of updates could
    // then keep putting off the next step.
    if (m_pTimer->isActive())
        return;
    // At rest the steps stopped; the next one counts from now, as the
    // running timer's would have (a first step ever counts from the start).
    if (m_dLastStepTime > 0)
        m_dLastStepTime = getTickSecs();
    m_pTimer->start();
}

// True when a further step would change nothing. The values compared must be the end values of
// advanceSoftTol and advanceNeedle; if they differ, the timer runs on for good or stops too early.
// Exact comparison works because both methods finish by assigning the target itself. Outside mode
// 1 the factor is not moved, so it is not checked either.
bool PitchWidget::isAtRest() const
{
    const double J = softTolTarget();
    if (currMode() == 1 && m_dSoftTolF != std::max(1.0, J))
        return false;
    if (m_dShortToneOpacity != (J > 1 ? 1.0 : 0.0))
        return false;
    double v = 0.0;
    return !needleTarget(v) || v == m_dNeedle;
}

// A result of 1.0 means no widening. It is returned outside mode 1 and wherever no tone of the
// template lies at the cursor.
double PitchWidget::softTolTarget() const
{
    if (currMode() != 1)
        return 1.0;
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const int nTone = pDoc->getSpToneFromTime(cursorTime());
    return nTone >= 0 ? pDoc->getSpToneSoftTolF(nTone) : 1.0;
}

// The soft-tolerance factor moves toward the current tone's at 1 per second,
// and the "short tone" note fades in and out at the same pace.
void PitchWidget::advanceSoftTol(double dt)
{
    const double J = softTolTarget();
    // From 1.0 to 1.5 the factor takes half a second, and min and max keep a long step from
    // overshooting. Outside mode 1 it keeps its last value, which shownTol ignores, while the note
    // fades out because the target is 1.0.
    if (currMode() == 1) {
        if (J > m_dSoftTolF)
            m_dSoftTolF = std::min(J, m_dSoftTolF + dt);
        else if (J < m_dSoftTolF)
            m_dSoftTolF = std::max(J, m_dSoftTolF - dt);
        m_dSoftTolF = std::max(1.0, m_dSoftTolF);
    }
    m_dShortToneOpacity = std::max(0.0, std::min(1.0, m_dShortToneOpacity + (J > 1 ? dt : -dt)));
}

// The needle glides after the deviation shown, pinned at the ends of the
// dial: 0.95 of the way left per 10 ms; within 0.2 cents it jumps. Without a
// deviation it stays.
void PitchWidget::advanceNeedle(double dt)
{
    double v = 0.0;
    if (!needleTarget(v))
        return;
    // The power makes the glide independent of the frame rate: a step of 20 ms leaves 0.95 * 0.95
    // = 0.9025 of the way, just as two steps of 10 ms do.
    const double z = std::pow(0.95, dt / 0.01);
    // Without the jump at the end the needle would only creep nearer, and isAtRest would hardly
    // ever let the timer stop.
    if (std::fabs(v - m_dNeedle) >= 0.002)
        v = m_dNeedle * z + (1 - z) * v;
    m_dNeedle = v;
}

// Returns false and leaves v untouched when there is no deviation. Otherwise v is in semitones and
// limited to the dial: 80 cents on a half range of 0.5 give 0.5. The range depends on m_dSoftTolF,
// so the target may move while the factor does.
bool PitchWidget::needleTarget(double& v) const
{
    int nPitch = INT_MIN, nRating = -1;
    CMusicNote note;
    m_pHub->getCurrDiscretePitch(nPitch, nRating, note);
    const int nCentDif = getCentDif(nPitch, nRating);
    if (nCentDif == INT_MIN)
        return false;
    const double R = getHalfRange();
    v = std::max(-R, std::min(R, nCentDif / 100.0));
    return true;
}

// ---- Painting ----

double PitchWidget::getHalfRange() const
{
    // Uses the same two helpers as drawMeasure, so the needle is pinned exactly where the drawn
    // dial ends.
    const int nMode = currMode();
    return dialHalfRange(nMode, shownTol(nMode, g_pKernel->getDoc()->m_ratingSett.m_nTolCent[nMode], m_dSoftTolF));
}

double PitchWidget::cursorTime() const
{
    return m_bPlayCursor ? g_pKernel->getPlayCursor() : g_pKernel->getMouseCursor();
}

// The deviation in cents of the smoothed pitch at the cursor from nPitch, not from the nearest
// semitone: 69.12 against 69 gives 12. INT_MIN means that there is none, which includes a negative
// rating.
int PitchWidget::getCentDif(int nPitch, int nRating) const
{
    if (nPitch == INT_MIN || nRating < 0)
        return INT_MIN;
    CSongSample sample;
    g_pKernel->getInterpolSongSample(cursorTime(), sample, false, -1, -1);
    // A valid sample may still lack a smoothed pitch (NaN): no deviation then.
    const double d = (double(sample.m_fSmPitch) - nPitch) * 100;
    // The upper bound keeps the rounded result within the range of int.
    if (!sample.m_bValid || !std::isfinite(d) || std::fabs(d) > 1e6)
        return INT_MIN;
    return RND(d);
}

// Gathered once per paint, so that dial and display band show the same pitch and deviation. pSett
// points into the document and is meant for this one paint, not for keeping.
PitchWidget::CPaintState PitchWidget::paintState() const
{
    CPaintState P;
    const CSongDoc* pDoc = g_pKernel->getDoc();
    P.nMode = currMode();
    P.nTolCent = pDoc->m_ratingSett.m_nTolCent[P.nMode];
    P.pSett = &pDoc->m_displaySett[P.nMode];
    P.bInternat = g_pKernel->useInternatTones();
    CMusicNote note;
    m_pHub->getCurrDiscretePitch(P.nPitch, P.nRating, note);
    P.nCentDif = getCentDif(P.nPitch, P.nRating);
    return P;
}

void PitchWidget::paintEvent(QPaintEvent* pEvent)
{
    QPainter p(this);
    // With WA_OpaquePaintEvent Qt does not erase the background, so the exposed area must be
    // filled even when the meter has no size and nothing else is drawn.
    p.fillRect(pEvent->rect(), palette().window());
    if (m_nB * m_nH == 0)
        return;
    p.setRenderHint(QPainter::Antialiasing, true);
    const int hd = RND(m_dMeasureHF * m_nB);
    const CPaintState P = paintState();
    drawMeasure(&p, P, m_nX0, m_nY0, m_nB, hd);
    // The band would be hidden behind the strip for the most part, so plain background is enough
    // around it.
    if (!m_pControl->isHidden())
        p.fillRect(QRect(0, m_nY0 + hd, width(), m_nH - hd), palette().brush(QPalette::Window));
    else
        drawDisplay(&p, P, m_nX0, m_nY0 + hd, m_nB, m_nH - hd);
}

// Angles count clockwise from straight up, and k scales the radius. The cosine is subtracted
// because y grows downwards on the screen: angle 0 gives the point k * r above the centre.
QPointF PitchWidget::CDial::point(double v, double k) const
{
    const double a = angle(v) * M_PI / 180;
    return QPointF(cx + k * r * std::sin(a), cy - k * r * std::cos(a));
}

void PitchWidget::drawMeasure(QPainter* pG, const CPaintState& P, int x0, int y0, int b, int h) const
{
    const int nMode = P.nMode;
    const double tol = P.nTolCent / 100.0;

    // The soft-tolerance factor as the timer has moved it.
    const double F = nMode == 1 ? m_dSoftTolF : 1.0;
    const double tw = shownTol(nMode, P.nTolCent, m_dSoftTolF);
    CDial D;
    D.x0 = x0, D.y0 = y0, D.b = b, D.h = h;
    D.R = dialHalfRange(nMode, tw);

    {
        QLinearGradient grad(0, y0, width(), y0 + h);
        grad.setColorAt(0, QColor(255, 255, 200));
        grad.setColorAt(1, QColor(230, 230, 220));
        pG->fillRect(QRectF(0, y0, width(), h), grad);
    }

    D.r = 0.4 * b;
    // The added half puts the centre in the middle of a pixel. It lies half the meter's width
    // below the top, and with a radius of 0.4 * b the scale has 0.1 * b above it for the labels.
    D.cx = int(x0 + 0.5 * b) + 0.5, D.cy = y0 + int(0.5 * b) + 0.5;
    drawScale(pG, D);
    drawTolRing(pG, P, D, tw);

    // The unwidened tolerance while a short tone widens it.
    if (F > 1) {
        QPen pen(QBrush(Qt::black), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::BevelJoin);
        pen.setDashPattern({1, 1});
        Pen guard(pG, pen);
        for (double v : {-tol, tol}) {
            const QPointF a = D.point(v, 0.8), e = D.point(v, 0.7);
            drawLineD(pG, a.x(), a.y(), e.x(), e.y());
        }
    }
    drawNeedle(pG, D, P.nCentDif);
    drawShortToneNote(pG, D);
}

// Scale ticks every 5 cents, or every 10 when they would crowd, and the labels.
void PitchWidget::drawScale(QPainter* pG, const CDial& D) const
{
    const double R = D.R, r = D.r;
    const int x0 = D.x0, y0 = D.y0, b = D.b;
    // Measures the arc of 5 cents in pixels. With R = 0.5 it spans 6 degrees: a radius of 80 gives
    // about 8.4 pixels and keeps the fine step, a radius of 35 gives about 3.7 and doubles it. N
    // becomes 10 or 5 accordingly.
    const double s = (0.05 / R) * 60 * M_PI / 180 * r < 4 ? 0.1 : 0.05;
    const int N = RND(0.5 / s);
    for (int i = -N; i <= N; i++) {
        // The main ticks are those at -50, 0 and +50 cents. Medium ticks, at the multiples of 10
        // cents, exist only with the fine step.
        const bool bMain = i % N == 0;
        const bool bMid = !bMain && i % 2 == 0 && N >= 10;
        Pen pen(pG, bMain ? QColor(64, 64, 64) : QColor(128, 128, 128), bMain ? 3 : (bMid ? 2 : 1));
        const QPointF a = D.point(i * s, 1.0), e = D.point(i * s, bMain || bMid ? 0.9 : 0.95);
        drawLineD(pG, a.x(), a.y(), e.x(), e.y());
    }

    Font font(pG, arialPx(RND(0.06 * b)));
    Pen pen(pG, COL_TEXT, 1);
    const char* szLabel[3] = {"-50", "0", "+50"};
    const Qt::Alignment align[3] = {Qt::AlignRight | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignBottom,
                                    Qt::AlignLeft | Qt::AlignVCenter};
    for (int i = -1; i <= 1; i++) {
        // The labels stand at half a semitone even when the dial reaches further, and the two
        // outer ones are pushed away from the ticks.
        const QPointF pt = D.point(0.5 * i, 1.05) + QPointF(0.04 * r * i, 0);
        drawTextAt(pG, pt.x(), pt.y(), QString::fromLatin1(szLabel[i + 1]), align[i + 1]);
    }
    drawTextAt(pG, x0 + 0.04 * b, y0 + 0.04 * b, tr("Cent"), Qt::AlignLeft | Qt::AlignTop);
}

// The tolerance ring (tolerance tw in semitones): wrong zones left and right,
// the middle zone; the zone of the sung deviation highlighted.
void PitchWidget::drawTolRing(QPainter* pG, const CPaintState& P, const CDial& D, double tw) const
{
    const double R = D.R, r = D.r, cx = D.cx, cy = D.cy;
    const CDisplaySettings& sett = *P.pSett;
    const bool bGradient = sett.discrPitch && sett.discrPitchRating == CDisplaySettings::RATING_GRADIENT;
    // Positions in the conical gradient are fractions of a full turn, starting at the top. With R
    // = 0.5 and tw = 0.25 the tolerance ends at 30 degrees, so w1 is 30 / 360 = 0.083. The limit
    // of 0.5 keeps w and its mirror 1 - w from crossing.
    const double w1 = std::min(0.5, (60 * tw / R) / 360),
                 w2 = std::min(0.5, (60 * CRatingSettings::TOL_F * tw / R) / 360);
    const QColor mid = getMixRGBColor(0.5, COL_RATING_OK, COL_RATING_NOK, 255);
    const QRectF rOut(cx - 0.8 * r, cy - 0.8 * r, 1.6 * r, 1.6 * r), rIn(cx - 0.7 * r, cy - 0.7 * r, 1.4 * r, 1.4 * r);
    // Segment 0 is too low, 1 too high and 2 within the tolerance.
    const double from[3] = {-R, tw, -tw}, to[3] = {-tw, R, tw};
    int nHigh = -1; // highlighted segment
    // The rating chooses the middle zone, not the distance drawn; the sign of the deviation
    // matters only for the other two.
    if (P.nCentDif != INT_MIN)
        nHigh = P.nRating == 0 ? 2 : (P.nCentDif >= 0 ? 1 : 0);
    Pen pen(pG, QColor(64, 64, 64), 1);
    for (int k = 0; k < 3; k++) {
        const double a0 = D.angle(from[k]), a1 = D.angle(to[k]);
        QPainterPath path;
        // Qt counts arc angles anticlockwise from three o'clock, the dial clockwise from the top,
        // hence 90 - a. The path follows the outer arc forwards and the inner one back, and
        // closing it adds the last straight edge.
        path.arcMoveTo(rOut, 90 - a0);
        path.arcTo(rOut, 90 - a0, -(a1 - a0));
        path.arcTo(rIn, 90 - a1, a1 - a0);
        path.closeSubpath();
        const bool bHigh = k == nHigh;
        QBrush brush;
        if (bGradient) {
            auto fade = [bHigh](const QColor& c) { return bHigh ? c : getMixRGBColor(0.5, c, Qt::white, 255); };
            QConicalGradient grad(QPointF(cx, cy), 90);
            grad.setColorAt(0, fade(COL_RATING_OK));
            grad.setColorAt(w1, fade(mid));
            grad.setColorAt(w2, fade(COL_RATING_NOK));
            grad.setColorAt(1 - w2, fade(COL_RATING_NOK));
            grad.setColorAt(1 - w1, fade(mid));
            grad.setColorAt(1, fade(COL_RATING_OK));
            brush = QBrush(grad);
        } else {
            const QColor c = k == 2 ? COL_RATING_OK : COL_RATING_NOK;
            brush = QBrush(bHigh ? c : getMixRGBColor(0.7, c, Qt::white, 255));
        }
        Brush guard(pG, brush);
        pG->drawPath(path);
    }
}

// The needle where the timer has moved it, while there is a deviation.
void PitchWidget::drawNeedle(QPainter* pG, const CDial& D, int nCentDif) const
{
    if (nCentDif == INT_MIN)
        return;
    const double R = D.R;
    // Limited once more, because the tolerance and with it the range may have changed since the
    // last timer step.
    const QPointF a = D.point(std::max(-R, std::min(R, m_dNeedle)), 1.0);
    Pen pen(pG, COL_TEXT, 1);
    drawLineD(pG, a.x(), a.y(), D.cx, D.cy);
}

// "Short tone" note, fading in and out with the factor.
void PitchWidget::drawShortToneNote(QPainter* pG, const CDial& D) const
{
    if (m_dShortToneOpacity <= 0)
        return;
    const int y0 = D.y0, b = D.b;
    const double cx = D.cx;
    Opacity op(pG, m_dShortToneOpacity);
    const QFont font = arialPx(RND(0.06 * b));
    Font fontGuard(pG, font);
    const QString sText = tr("Kurzer Ton: Größere Toleranz");
    const QFontMetricsF fm(font);
    const double yc = y0 + 0.38 * b;
    const double hw = 0.02 * b + fm.horizontalAdvance(sText) / 2, hh = 0.01 * b + fm.height() / 2;
    // Edges are moved to pixel middles so the one-pixel frame stays sharp: 40.7 becomes 40.5.
    const QRectF box(QPointF(int(cx - hw) + 0.5, int(yc - hh) + 0.5), QPointF(int(cx + hw) + 0.5, int(yc + hh) + 0.5));
    Pen pen(pG, QColor(64, 64, 64), 1);
    Brush brush(pG, QBrush(QColor(255, 255, 0, 128)));
    pG->drawRect(box);
    pen.set(COL_TEXT, 1);
    pG->drawText(box, Qt::AlignCenter | Qt::TextDontClip, sText);
}

void PitchWidget::drawDisplay(QPainter* pG, const CPaintState& P, int x0, int y0, int b, int h) const
{
    const int nDiscrPitch = P.nPitch, nCentDif = P.nCentDif;
    {
        QLinearGradient grad(0, y0, width(), y0);
        grad.setColorAt(0, QColor(255, 255, 200));
        grad.setColorAt(1, QColor(230, 230, 220));
        pG->fillRect(QRectF(0, y0, width(), h), grad);
        Pen pen(pG, Qt::gray, 1);
        drawLineD(pG, 0, y0 + 0.5, width(), y0 + 0.5);
        drawLineD(pG, 0, y0 + h - 0.5, width(), y0 + h - 0.5);
    }
    const QFont fontLarge = arialPx(RND(0.5 * h)), fontSmall = arialPx(RND(0.4 * h));
    Pen pen(pG, COL_TEXT, 1);
    // The pitch and its deviation are tested separately: a pitch with a negative rating or without
    // a smoothed value shows its name and octave but no number.
    if (nDiscrPitch != INT_MIN) {
        QString sName = getToneNameShort(P.bInternat, getOctaveTone(nDiscrPitch));
        sName.replace(QLatin1String("/"), QLatin1String(" / "));
        CMusicString ms;
        ms.init(fontLarge);
        ms.draw(pG, x0 + 0.02 * b, y0 + 0.5 * h, sName, Qt::AlignLeft | Qt::AlignVCenter);
        Font font(pG, fontSmall);
        pG->drawText(QRectF(x0, y0, 0.98 * b, h), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     tr("Okt: %1").arg(getToneOctave(nDiscrPitch)));
    }
    if (nCentDif != INT_MIN) {
        Font font(pG, fontLarge);
        // The sign is printed for positive values too, so 12 appears as +12 and zero as +0.
        pG->drawText(QRectF(x0, y0, b, h), Qt::AlignCenter | Qt::TextSingleLine, QString::asprintf("%+d", nCentDif));
    }
}
