// MagnifierWidget: controls, zooms, the pitch centre and the
// paint event, layer by layer, under the lens.

#include "MagnifierWidget.h"

#include "Claviature.h"
#include "FrameUpdate.h"
#include "GlobalConst.h"
#include "Graphics.h"
#include "GuiHub.h"
#include "KeyTools.h"
#include "LazyIcon.h"
#include "NumTools.h"
#include "SongCurvePainter.h"
#include "SongDoc.h"
#include "SongDocGuiValues.h"
#include "SongRecording.h"
#include "StaffPitch.h"
#include "WidgetTools.h"

#include <QApplication>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The lens takes its display settings from free mode, whatever practice mode the document is in.
const CDisplaySettings& freeSett()
{
    return g_pKernel->getDoc()->m_displaySett[CSongDoc::MODE_FREE];
}

bool isPlayingOrRecording(CKernel::SoundState state)
{
    return state == CKernel::SOUND_PLAY || state == CKernel::SOUND_RECORD;
}

} // namespace

MagnifierWidget::MagnifierWidget(CGuiHub* pHub, QWidget* pParent)
    : QWidget(pParent)
    , m_pHub(pHub)
{
    const QString sShift = getKeyModifierName(Qt::SHIFT), sCtrl = getKeyModifierName(Qt::CTRL);
    setToolTip(tr("Lupe.\nZoom: Mausrad (+ %1/%2).\nDie Ansicht der Lupe entspricht den\nEinstellungen im FREIEN "
                  "Übemodus.")
                   .arg(sShift, sCtrl));
    setStatusTip(tr("Lupe. Zoom: Mausrad (+ %1/%2).").arg(sShift, sCtrl));

    const QString sOutTip[2] = {tr("Verkleinern (Zeitachse)"), tr("Verkleinern (Tonhöhenachse)")};
    const QString sInTip[2] = {tr("Vergrößern (Zeitachse)"), tr("Vergrößern (Tonhöhenachse)")};
    const QString sSliderTip[2] = {tr("Lupen-Zoom (Zeitachse)"), tr("Lupen-Zoom (Tonhöhenachse)")};
    // Axis 0 is time with a horizontal slider, axis 1 is pitch with a vertical one; the arrays of
    // buttons, sliders and tips share this index.
    for (int nAxis = 0; nAxis < 2; nAxis++) {
        m_pZoomOutBut[nAxis] = new QToolButton(this);
        m_pZoomOutBut[nAxis]->setIcon(lazyIcon(":/gui/icons/zoomOut.png"));
        m_pZoomInBut[nAxis] = new QToolButton(this);
        m_pZoomInBut[nAxis]->setIcon(lazyIcon(":/gui/icons/zoomIn.png"));
        m_pZoomSlider[nAxis] = new QSlider(nAxis == 0 ? Qt::Horizontal : Qt::Vertical, this);
        // The range is set before valueChanged is connected, so a value clamped by it doesn't
        // reach on_zoomSlider during construction.
        if (nAxis == 0)
            m_pZoomSlider[0]->setRange(ZOOM_X_MIN, ZOOM_X_MAX);
        else
            m_pZoomSlider[1]->setRange(ZOOM_Y_MIN, ZOOM_Y_MAX);
        m_pZoomOutBut[nAxis]->setToolTip(sOutTip[nAxis]);
        m_pZoomOutBut[nAxis]->setStatusTip(sOutTip[nAxis]);
        m_pZoomInBut[nAxis]->setToolTip(sInTip[nAxis]);
        m_pZoomInBut[nAxis]->setStatusTip(sInTip[nAxis]);
        m_pZoomSlider[nAxis]->setToolTip(sSliderTip[nAxis]);
        m_pZoomSlider[nAxis]->setStatusTip(sSliderTip[nAxis]);
        connect(m_pZoomOutBut[nAxis], &QToolButton::clicked, this, &MagnifierWidget::on_zoomBut);
        connect(m_pZoomInBut[nAxis], &QToolButton::clicked, this, &MagnifierWidget::on_zoomBut);
        connect(m_pZoomSlider[nAxis], &QSlider::valueChanged, this, &MagnifierWidget::on_zoomSlider);
    }
    m_dTime0 = g_pKernel->getMouseCursor();
    // Needs both sliders to exist, since it sets their values.
    takeZooms();
    showControls(false);
    // The controls stay while one has the focus; they hide when it leaves.
    connect(qApp, &QApplication::focusChanged, this, &MagnifierWidget::on_focusChanged);

    m_pCurvePainter = new CSongCurvePainter<MagnifierWidget>(this);
    m_pFrameUpdate = new CFrameUpdate(this);
}

MagnifierWidget::~MagnifierWidget()
{
    delete m_pBackgrPixmap;
    delete m_pCurvePainter;
    m_pHub->widgetDestroyed(this);
}

// ---- Conversions ----

double MagnifierWidget::timeToPixX(double t) const
{
    // Linear around the centre, where the 0.5 aims at the middle of the pixel: with m_dZoomX 250,
    // a time 0.1 after m_dTime0 lies 25 pixels to the right. pixXToTime is the exact inverse, so
    // both must change together, along with the axes in paintState.
    return (t - m_dTime0) * m_dZoomX + m_nCentreX + 0.5;
}

double MagnifierWidget::pixXToTime(double x) const
{
    return (x - (m_nCentreX + 0.5)) / m_dZoomX + m_dTime0;
}

double MagnifierWidget::pitchToPixY(double p) const
{
    // Pixel rows grow downwards while pitch grows upwards, hence the minus: at m_nZoomY 20, a
    // pitch one higher lies 20 pixels further up.
    return m_nCentreY + 0.5 - (p - m_dPitch0) * m_nZoomY;
}

double MagnifierWidget::pixYToPitch(double y) const
{
    return m_dPitch0 - (y - (m_nCentreY + 0.5)) / m_nZoomY;
}

double MagnifierWidget::linePosToPixY(int nPos) const
{
    return pitchToPixY(g_pKernel->linePosToPitch(nPos));
}

void MagnifierWidget::getDiscrPitchPixYArea(int nPitch, int& y0, int& y1) const
{
    // Counts rows from the top of the background tile, whose first row is tone 11 of the octave.
    // For m_dPitch0 64 (octave base 60, remainder 4) and zoom 20, pitch 64 is row 7, 140 pixels
    // below an offset of about 150 above the centre; the 20 pixel band thus straddles the centre
    // line.
    y0 = (11 - nPitch + backgrOctBase()) * m_nZoomY + backgrOffsetY();
    y1 = y0 + m_nZoomY;
}

int MagnifierWidget::backgrOffsetY() const
{
    // Rounded to a whole pixel; the tiled picture and the marked pitches both use this offset and
    // so stay aligned.
    return RND(m_nCentreY + 0.5 - m_nZoomY * (11.5 - fmodPos(m_dPitch0, 12)));
}

int MagnifierWidget::backgrOctBase() const
{
    return int(fmodLeft(m_dPitch0, 12));
}

void MagnifierWidget::getDocGuiValues(CSongDocGuiValues& values, int) const
{
    // The same two fields that takeZooms reads back from the document.
    values.m_dMagnXZoom = m_dZoomX;
    values.m_nMagnYZoom = m_nZoomY;
}

// ---- Update slots ----

void MagnifierWidget::on_update()
{
    // Zoom and time come first because adaptPitch0 uses both: the time to find the target pitch,
    // the zoom for the permitted distance from it.
    takeZooms();
    m_dTime0 = g_pKernel->getMouseCursor();
    adaptPitch0();
    update();
}

// While sound runs the analysis and the play cursor each ask for a repaint
// about a hundred times a second: gathered per screen frame.
void MagnifierWidget::on_songSampleUpdate(int, int)
{
    if (m_bFollowPlay)
        m_pFrameUpdate->request();
    else
        update();
}

void MagnifierWidget::on_recogSettUpdate()
{
    update();
}

void MagnifierWidget::on_ratingSettUpdate()
{
    update();
}

void MagnifierWidget::on_displaySettUpdate()
{
    update();
}

void MagnifierWidget::on_playCursorUpdate(double dPos)
{
    // While following, only the play cursor moves the centre; on_mouseCursorUpdate has the
    // opposite test, so the two never compete for m_dTime0.
    if (!m_bFollowPlay)
        return;
    m_dTime0 = dPos;
    adaptPitch0();
    m_pFrameUpdate->request();
}

void MagnifierWidget::on_playStartUpdate(double)
{
    update();
}

void MagnifierWidget::on_mouseCursorUpdate(double dPos)
{
    if (m_bFollowPlay)
        return;
    m_dTime0 = dPos;
    adaptPitch0();
    update();
}

void MagnifierWidget::on_clavMarkPitchUpdate()
{
    update();
}

void MagnifierWidget::on_areaUpdate(double, double)
{
    update();
}

void MagnifierWidget::on_soundStateUpdate(CKernel::SoundState state)
{
    m_bFollowPlay = isPlayingOrRecording(state);
    // Jumps to the cursor that now leads at once, without waiting for its next move.
    m_dTime0 = m_bFollowPlay ? g_pKernel->getPlayCursor() : g_pKernel->getMouseCursor();
    adaptPitch0();
    update();
}

void MagnifierWidget::on_showAlwaysSmoothedCurve(bool bAlwaysSmoothed)
{
    m_bAlwaysSmoothed = bAlwaysSmoothed;
    update();
}

// ---- Zoom ----

void MagnifierWidget::takeZooms()
{
    const CSongDocGuiValues& gv = g_pKernel->getDoc()->m_guiValues;
    // Clamping alone would turn a NaN into ZOOM_X_MAX, as every comparison with NaN is false.
    const double dX = std::isfinite(gv.m_dMagnXZoom) ? gv.m_dMagnXZoom : 250.0;
    m_dZoomX = std::max(double(ZOOM_X_MIN), std::min(double(ZOOM_X_MAX), dX));
    m_nZoomY = std::max(ZOOM_Y_MIN, std::min(ZOOM_Y_MAX, gv.m_nMagnYZoom));
    // Without the blockers, setting the first slider would run on_zoomSlider, which would
    // overwrite m_nZoomY with the old value of the second slider and m_dZoomX with its rounded
    // value.
    const QSignalBlocker b0(m_pZoomSlider[0]), b1(m_pZoomSlider[1]);
    m_pZoomSlider[0]->setValue(RND(m_dZoomX));
    m_pZoomSlider[1]->setValue(m_nZoomY);
}

// Only moves the slider; its range limits the result, and valueChanged carries the new zoom on to
// on_zoomSlider. The steps are factors, so 100 goes to 120 and back to 100.
void MagnifierWidget::on_zoomBut()
{
    for (int nAxis = 0; nAxis < 2; nAxis++) {
        QSlider* pSlider = m_pZoomSlider[nAxis];
        if (sender() == m_pZoomInBut[nAxis])
            pSlider->setValue(RND(pSlider->value() * 1.2));
        else if (sender() == m_pZoomOutBut[nAxis])
            pSlider->setValue(RND(pSlider->value() / 1.2));
    }
}

void MagnifierWidget::on_zoomSlider()
{
    m_dZoomX = m_pZoomSlider[0]->value();
    m_nZoomY = m_pZoomSlider[1]->value();
    adaptPitch0();
    update();
}

void MagnifierWidget::wheelEvent(QWheelEvent* pEvent)
{
    pEvent->accept();
    // Fine-grained wheels and touchpads send less than a notch of 120 at a time, so the deltas are
    // summed: three of 40 make one step. What exceeds whole steps is dropped, so 150 also gives
    // one step.
    m_nWheelDelta += pEvent->angleDelta().y();
    if (m_nWheelDelta > -120 && m_nWheelDelta < 120)
        return;
    const int nSteps = m_nWheelDelta / 120;
    m_nWheelDelta = 0;
    // Negative steps give a factor below 1, so turning back zooms out by the same ratio.
    const double f = std::pow(1.1, nSteps);
    const Qt::KeyboardModifiers mods = pEvent->modifiers();
    // Shift zooms time only, Ctrl pitch only, no modifier both; with both keys down Shift wins.
    const bool bShift = mods & Qt::ShiftModifier;
    const bool bCtrl = !bShift && (mods & Qt::ControlModifier);
    if (!bCtrl)
        m_pZoomSlider[0]->setValue(RND(m_pZoomSlider[0]->value() * f));
    if (!bShift)
        m_pZoomSlider[1]->setValue(RND(m_pZoomSlider[1]->value() * f));
}

// ---- Pitch centre ----

void MagnifierWidget::adaptPitch0()
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const int i = g_pKernel->timeToSongSampleInd(m_dTime0);
    double dTarget = 0.0;
    if (pDoc->m_nPractMode == CSongDoc::MODE_SPEC) {
        const int nTone = pDoc->getSpToneFromSongSampleIndex(i, nullptr);
        if (nTone < 0 || nTone >= int(pDoc->m_vSpTonePitch.size()))
            return;
        dTarget = pDoc->m_vSpTonePitch[size_t(nTone)];
    } else {
        const CSongRecording* pRec = pDoc->getRec();
        const bool bValid =
            pRec && i >= 0 && i < int(pRec->m_vSongSamples.size()) && pRec->m_vSongSamples[size_t(i)].m_bValid;
        if (!bValid)
            return;
        const CSongSample& s = pRec->m_vSongSamples[size_t(i)];
        // Follows whichever pitch free mode displays, the curve or the discrete one.
        dTarget = freeSett().songCurve ? s.m_fCorrPitch : s.m_nCurrDiscrPitch;
    }
    // A glide by 5 % per update, the target always within 40 % of the side
    // from the centre.
    const double dMaxDist = 0.4 * m_nSquareSize / m_nZoomY;
    m_dPitch0 = 0.05 * dTarget + 0.95 * m_dPitch0;
    m_dPitch0 = std::max(dTarget - dMaxDist, std::min(dTarget + dMaxDist, m_dPitch0));
}

// ---- Layout and hover ----

void MagnifierWidget::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    const int W = width(), H = height();
    // At least 1, so the square never becomes empty, even in a widget without area.
    const int S = std::max(1, std::min(W, H));
    // The square is centred horizontally but sits at the top; paintEvent fills what is left below
    // it.
    const int x0 = (W - S) / 2, y0 = 0;
    m_nSquareX = x0;
    m_nSquareY = y0;
    m_nSquareSize = S;
    m_nCentreX = x0 + RND(S * 0.5);
    m_nCentreY = y0 + RND(S * 0.5);
    const int g = m_pZoomOutBut[0]->sizeHint().width();
    // A QRect built from two corner points includes both, hence the -1 at the right and lower
    // ends. With x0 0, S 300 and g 20, the time strip is 0..19, 20..259 and 260..279; the pitch
    // strip occupies columns 280..299, and the corner where the two would meet stays free.
    auto place = [](QWidget* w, int xa, int ya, int xb, int yb) {
        w->setGeometry(QRect(QPoint(xa, ya), QPoint(xb, yb)));
    };
    place(m_pZoomOutBut[0], x0, y0 + S - g, x0 + g - 1, y0 + S - 1);
    place(m_pZoomSlider[0], x0 + g, y0 + S - g, x0 + S - 2 * g - 1, y0 + S - 1);
    place(m_pZoomInBut[0], x0 + S - 2 * g, y0 + S - g, x0 + S - g - 1, y0 + S - 1);
    place(m_pZoomInBut[1], x0 + S - g, y0, x0 + S - 1, y0 + g - 1);
    place(m_pZoomSlider[1], x0 + S - g, y0 + g, x0 + S - 1, y0 + S - 2 * g - 1);
    place(m_pZoomOutBut[1], x0 + S - g, y0 + S - 2 * g, x0 + S - 1, y0 + S - g - 1);
    // The permitted distance from the target depends on the size of the square.
    adaptPitch0();
}

void MagnifierWidget::showControls(bool bShow)
{
    for (int nAxis = 0; nAxis < 2; nAxis++) {
        m_pZoomOutBut[nAxis]->setVisible(bShow);
        m_pZoomInBut[nAxis]->setVisible(bShow);
        m_pZoomSlider[nAxis]->setVisible(bShow);
    }
}

void MagnifierWidget::enterEvent(QEvent* pEvent)
{
    QWidget::enterEvent(pEvent);
    m_bMouseIn = true;
    showControls(true);
}

// Returns true only if the controls were hidden and have now been shown. The first slider stands
// for all six controls, because showControls switches them together. isHidden tells their own
// state, whereas isVisible would also be false under a hidden parent.
bool MagnifierWidget::showStripForKeys()
{
    if (!m_pZoomSlider[0]->isHidden())
        return false;
    showControls(true);
    return true;
}

void MagnifierWidget::leaveEvent(QEvent* pEvent)
{
    QWidget::leaveEvent(pEvent);
    // Cleared before the call, which would otherwise leave the controls showing.
    m_bMouseIn = false;
    on_focusChanged();
}

void MagnifierWidget::on_focusChanged()
{
    // Reached from leaveEvent and from focus changes anywhere in the application, so it first
    // checks that the mouse is out and the controls are showing.
    if (!m_bMouseIn && !m_pZoomSlider[0]->isHidden() && !isStripInUse(this))
        showControls(false);
}

// ---- Painting ----

void MagnifierWidget::updateBackgrPixmap(const CDisplaySettings& sett)
{
    // A disabled keyboard counts as intensity 0, so switching it off changes the cached values and
    // yields a plain white tile.
    const int nIntens = sett.backgrClav ? std::max(0, std::min(100, sett.backgrClavIntens)) : 0;
    const int nOctSep = sett.backgrClav ? std::max(0, std::min(100, sett.backgrClavOctSep)) : 0;
    const int z = m_nZoomY;
    if (m_pBackgrPixmap && m_pBackgrPixmap->height() == 12 * z && nIntens == m_nBackgrIntens &&
        nOctSep == m_nBackgrOctSep)
        return;
    delete m_pBackgrPixmap;
    m_pBackgrPixmap = new QPixmap(m_nBackgrTileW, 12 * z);
    m_pBackgrPixmap->fill(Qt::white);
    if (sett.backgrClav && (nIntens != 0 || nOctSep != 0)) {
        // One octave of a vertical keyboard over 59..72, B at the top: the
        // rows of 71 down to 60.
        Claviature clav;
        clav.setOrientation(Qt::Vertical);
        clav.setPianoRollMode(true);
        clav.setPitches(59, 72);
        clav.resize(m_nBackgrTileW, 14 * z);
        // The grab skips the top row, pitch 72, and ends above the row of 59: at z 20 it takes 240
        // of the 280 pixels, from 20 on.
        const QPixmap keys = clav.grab(QRect(0, z, m_nBackgrTileW, 12 * z));
        QPainter p(m_pBackgrPixmap);
        p.drawPixmap(0, 0, keys);
        // A white veil fades the keys: intensity 0 gives alpha 255, which hides them, 50 gives 80,
        // and from 63 up it stays at 35.
        p.fillRect(m_pBackgrPixmap->rect(), QColor(255, 255, 255, 255 - std::min(220, RND(nIntens / 100.0 * 350))));
        if (nOctSep > 0) {
            std::vector<double> vPos, vWidth;
            clav.getOctavSepLines(vPos, vWidth);
            // The separators are drawn after the veil, so their strength depends on nOctSep alone.
            AntiAlias aa(&p, true);
            QColor col = COL_BACKGR_OCT_SEP;
            col.setAlpha(RND(nOctSep / 100.0 * 255));
            for (size_t i = 0; i < vPos.size(); i++) {
                // Turns positions counted from the bottom edge into rows of the tile: 14 rows of
                // height less the one the grab skipped. At z 20, position 20 becomes 240, the
                // lower edge of the tile.
                const double y = 13.0 * z - vPos[i];
                Pen pen(&p, col, vWidth[i]);
                drawLineD(&p, 0, y, m_nBackgrTileW, y);
            }
        }
    }
    // The clamped values are stored, as the comparison at the top uses clamped ones too.
    m_nBackgrIntens = nIntens;
    m_nBackgrOctSep = nOctSep;
}

// Gathers what the layers share so that they all draw from the same values. The pointers refer to
// the kernel's own objects, so the state is meant for one paint only.
MagnifierWidget::CPaintState MagnifierWidget::paintState() const
{
    CPaintState P;
    P.sc.pDoc = g_pKernel->getDoc();
    P.sc.pRatings = &g_pKernel->getSpToneRatings();
    P.sc.pSett = &freeSett();
    P.sc.x = CPixAxis{m_dTime0, m_dZoomX, m_nCentreX + 0.5};
    // The negative scale makes this axis agree with pitchToPixY.
    P.sc.y = CPixAxis{m_dPitch0, -double(m_nZoomY), m_nCentreY + 0.5};
    P.state = g_pKernel->getSoundState();
    P.bArea = g_pKernel->areaExists();
    P.dPlayStart = g_pKernel->getPlayStart();
    return P;
}

// 1, 2: the keyboard picture tiled over the square, one octave a tile;
// 3: the marked keyboard pitches (free practice).
void MagnifierWidget::drawBackground(QPainter* p, const CPaintState& P)
{
    const int x0 = m_nSquareX, S = m_nSquareSize;
    const int z = m_nZoomY;
    // Has to run before the brush, which dereferences the pixmap.
    updateBackgrPixmap(*P.sc.pSett);
    {
        QBrush brush(*m_pBackgrPixmap);
        // A pixmap brush repeats in both directions, so moving its origin is enough to continue
        // the octave above and below.
        brush.setTransform(QTransform::fromTranslate(0, backgrOffsetY()));
        p->fillRect(QRect(x0, m_nSquareY, S, S), brush);
    }
    const CSongDoc* pDoc = P.sc.pDoc;
    if (pDoc->m_nPractMode == CSongDoc::MODE_FREE && z > 0) {
        for (int nPitch : pDoc->m_vClavMarkPitches) {
            int ya = 0, yb = 0;
            getDiscrPitchPixYArea(nPitch, ya, yb);
            p->fillRect(QRect(x0, ya, S, yb - ya), COL_CLAV_MARK_PITCH);
        }
    }
}

// 4: the marked area.
void MagnifierWidget::drawArea(QPainter* p, const CPaintState& P)
{
    if (!P.bArea)
        return;
    const int x0 = m_nSquareX, y0 = m_nSquareY, S = m_nSquareSize;
    const CSongDoc* pDoc = P.sc.pDoc;
    const int nMode = pDoc->m_nPractMode;
    const int xe = int(timeToPixX(pDoc->m_dAreaEnd[nMode]));
    const int xs = int(timeToPixX(pDoc->m_dAreaStart[nMode]));
    // Skips an area that lies entirely to the left or right of the square.
    if (xe >= x0 && xs < x0 + S) {
        // An end far outside is pulled in to just beyond the square, which keeps the coordinates
        // small; its border line then falls outside the square, where the lens rim covers it.
        const int xs2 = std::max(xs, x0 - 5), xe2 = std::min(xe, x0 + S + 4);
        p->fillRect(QRect(xs2, y0, xe2 - xs2 + 1, S), COL_AREA);
        Pen pen(p, QColor(0, 0, 0, 128), 1);
        drawLineD(p, xs2 + 0.5, y0, xs2 + 0.5, y0 + S);
        drawLineD(p, xe2 + 0.5, y0, xe2 + 0.5, y0 + S);
    }
}

// 5: the staff lines.
void MagnifierWidget::drawStaffLines(QPainter* p, const CPaintState& P)
{
    const CDisplaySettings& sett = *P.sc.pSett;
    if (!sett.score || sett.scoreLineIntens <= 0)
        return;
    const int x0 = m_nSquareX, S = m_nSquareSize;
    auto lineY = [&](int nPos) { return pitchToPixY(staffLinePitch(*P.sc.pDoc, nPos)); };
    Opacity op(p, std::min(100, sett.scoreLineIntens) / 100.0);
    // Positions 0 and 2 are neighbouring lines, so the stroke grows with the zoom: a spacing of 40
    // pixels gives about 3.3.
    Pen pen(p, COL_SCORE, (lineY(0) - lineY(2)) * 0.08203125);
    for (int nPos = -4; nPos <= 4; nPos += 2) {
        const double y = lineY(nPos);
        drawLineD(p, x0, y, x0 + S, y);
    }
}

// 7: the last play start; 8, 9: the cursor line and circle.
void MagnifierWidget::drawCursors(QPainter* p, const CPaintState& P)
{
    const int y0 = m_nSquareY, S = m_nSquareSize;
    const bool bRec = P.state == CKernel::SOUND_RECORD;
    {
        QPen pen(QBrush(bRec ? COL_RECORD_CURSOR : COL_PLAY_CURSOR), 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
        pen.setCosmetic(true);
        Pen guard(p, pen);
        // Cut to a whole pixel plus a half, so the antialiased line fills one column instead of
        // blurring over two.
        const double x = int(m_nCentreX + 0.5 + (P.dPlayStart - m_dTime0) * m_dZoomX) + 0.5;
        drawLineD(p, x, y0, x, y0 + S);
    }
    {
        // The colour tells which cursor the centre follows; the line itself stays in the middle
        // while the picture moves beneath it.
        const QColor col = m_bFollowPlay ? (bRec ? COL_RECORD_CURSOR : COL_PLAY_CURSOR) : COL_MOUSE_CURSOR;
        Pen pen(p, col, 1);
        drawLineD(p, m_nCentreX + 0.5, y0, m_nCentreX + 0.5, y0 + S);
    }
    m_pCurvePainter->paintCursorCircle(p, P.sc, m_dTime0, m_nCentreX, m_nCursorCircleR);
}

// 10: the lens, fading into a light blue rim over the corners.
void MagnifierWidget::drawLens(QPainter* p)
{
    const int x0 = m_nSquareX, y0 = m_nSquareY, S = m_nSquareSize;
    const double X = x0 + S / 2.0, Y = y0 + S / 2.0;
    // Reaches past the corners of the widget's upper part, so the rim also covers the strips
    // beside the square. For x0 50 and S 300 the centre is (200, 150), giving R = 250 + 5.
    const double R = std::sqrt(X * X + Y * Y) + 5;
    // The edge of the square as a fraction of R, since gradient stops run from 0 to 1. In that
    // example r is 150 / 255, about 0.59: clear up to 127.5 pixels from the centre, opaque from
    // 150 on.
    const double r = (S / 2.0) / R;
    QRadialGradient grad(QPointF(X, Y), R);
    grad.setColorAt(0, Qt::transparent);
    grad.setColorAt(0.85 * r, Qt::transparent);
    grad.setColorAt(r, QColor(200, 200, 255));
    grad.setColorAt(1, QColor(200, 200, 255));
    Pen pen(p, NO_PEN);
    Brush brush(p, QBrush(grad));
    p->drawEllipse(QPointF(X, Y), R, R);
}

void MagnifierWidget::paintEvent(QPaintEvent* pEvent)
{
    const int W = width(), H = height();
    if (W * H == 0)
        return;
    const int x0 = m_nSquareX, y0 = m_nSquareY, S = m_nSquareSize;
    const CPaintState P = paintState();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Each layer paints over the ones before it, so the order of these calls is part of the
    // picture.
    drawBackground(&p, P);
    drawArea(&p, P);
    drawStaffLines(&p, P);

    // 6: target tones and the sung curve over the repainted columns.
    const QRect rEvent = pEvent->rect();
    // Limited to the square, but 10 pixels wider than the exposed part on each side, so that
    // shapes reaching across its edge are drawn too.
    const int xa = std::max(x0, rEvent.left() - 10), xb = std::min(x0 + S, rEvent.right() + 10);
    m_pCurvePainter->paintSpecTones(&p, P.sc, xa, xb, m_dTime0, m_nCentreX, m_nCursorHighlightW);
    m_pCurvePainter->paintSongCurve(&p, P.sc, xa, xb, m_nZoomY, m_bAlwaysSmoothed, false, m_dTime0, m_nCentreX,
                                    m_nCursorHighlightW);
    drawCursors(&p, P);
    // Must follow the picture layers, as its rim hides whatever they drew outside the circle. The
    // rim also runs below the square, which the fill after it paints over.
    drawLens(&p);

    // 11: below a square narrower than the widget is tall.
    if (H > y0 + S)
        p.fillRect(QRect(0, y0 + S, W, H - y0 - S), palette().window());
}
