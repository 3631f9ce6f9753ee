// ActionWidget: construction, axes, update slots, the current target tone
// and the following of the play cursor and of the sung pitch.

#include "ActionWidget.h"

#include "ActionAreaWidget.h"
#include "ActionZoomWidget.h"
#include "Alteration.h"
#include "Claviature.h"
#include "Clock.h"
#include "FrameUpdate.h"
#include "GlobalConst.h"
#include "MusicChord.h"
#include "MusicClef.h"
#include "NumTools.h"
#include "PitchTools.h"
#include "ScrollZoomWidget.h"
#include "SmallWidgets.h"
#include "SongCurvePainter.h"
#include "SongDoc.h"
#include "StaffPitch.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Indexed by getMode(): 0 for free practice, 1 with a template. Each value is a fraction of the
// view width.
const double DEF_PAGE_TURN_F[2] = {0.7, 0.6};
const int LOWEST_PITCH = 21, HIGHEST_PITCH = 108;
const double MAN_CONTROL_PAUSE = 2.0; // seconds without following after the user scrolled

// A stored page-turn mark, limited to the range its drag allows.
double readPageTurnF(const QSettings& sett, int nMode)
{
    bool bOk = false;
    const double f = sett.value(GLOB_SETT_KEY_PAGE_TURN_F.arg(nMode), DEF_PAGE_TURN_F[nMode]).toDouble(&bOk);
    // The finiteness test is needed besides bOk, because a stored text such as "nan" can convert
    // successfully and would then spoil the comparisons below.
    if (!bOk || !std::isfinite(f))
        return DEF_PAGE_TURN_F[nMode];
    return std::max(0.1, std::min(1.0, f));
}

} // namespace

ActionWidget::ActionWidget(CGuiHub* pHub)
    : m_pHub(pHub)
{
    // Every paint covers its region (the background tiles first), so the
    // central widget and the window under it need not repaint with each strip.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The window's focus home: a click here takes the keys from a control
    // back to the window's commands.
    setFocusPolicy(Qt::ClickFocus);
    m_pZoomWidget = new ActionZoomWidget(this, pHub);
    // The zoom widget is placed by hand and stays out of the layout, which holds just the two
    // bottom strips.
    m_pZoomWidget->move(3, 3);

    // Both strips sit at the bottom edge across the whole width, the spacer
    // of the rating bar lowest.
    m_pAreaWidget = new ActionAreaWidget(this);
    m_pRatingBarSpacer = new SpacerWidget(0, m_nRatingBarH, this);
    QVBoxLayout* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addStretch();
    pLayout->addWidget(m_pAreaWidget);
    pLayout->addWidget(m_pRatingBarSpacer);

    m_pMenuAlter = new QMenu(this);
    m_pActAlterGlobal = m_pMenuAlter->addAction(tr("&Global"));
    m_pActAlterGlobal->setStatusTip(
        tr("Alteration gemäß der globalen Einstellung -> Fenster 'Notenzeilenkopf', Knopf 'Mehr'"));
    // All three actions share one slot; the data value 0, 1 or -1 tells them apart.
    m_pActAlterGlobal->setData(0);
    m_pMenuAlter->addSeparator();
    m_pActAlterSharp = m_pMenuAlter->addAction(CAlteration::getAlterIcon(true, false), tr("&Erhöhung"));
    m_pActAlterSharp->setStatusTip(tr("Alteration: als Erhöhung"));
    m_pActAlterSharp->setData(1);
    m_pActAlterFlat = m_pMenuAlter->addAction(CAlteration::getAlterIcon(false, false), tr("E&rniedrigung"));
    m_pActAlterFlat->setStatusTip(tr("Alteration: als Erniedrigung"));
    m_pActAlterFlat->setData(-1);
    for (QAction* pAct : {m_pActAlterGlobal, m_pActAlterSharp, m_pActAlterFlat}) {
        pAct->setCheckable(true);
        connect(pAct, &QAction::triggered, this, &ActionWidget::on_spToneAlt);
    }

    m_pBackgrClav = new Claviature(this);
    m_pBackgrClav->setOrientation(Qt::Vertical);
    m_pBackgrClav->setPianoRollMode(true);
    // This keyboard stays hidden with an empty geometry. It serves as a source of key rectangles,
    // from which getPitchRows() takes the pixel rows of a pitch.
    m_pBackgrClav->setGeometry(QRect());
    m_pBackgrClav->hide();

    // Must follow the creation of the background keyboard, which receives the pitch range here,
    // and precede adaptLyricsY0Pitch(), which falls back on that range when the song has no tones.
    adoptDisplayRange();
    m_pCurvePainter = new CSongCurvePainter<ActionWidget>(this);
    adaptLyricsY0Pitch();

    const QSettings sett;
    for (int nMode = 0; nMode < 2; nMode++)
        m_dPageTurnF[nMode] = readPageTurnF(sett, nMode);

    adaptPlayMouseCursorX(true, true);
    // No repaint is asked for here: while sound runs, requestRepaint() goes through
    // m_pFrameUpdate, which is created last.
    adaptCurrSpTone(false);

    m_pZoomPixmap = new QPixmap(":/gui/images/zoom.png");
    m_pPageTurnPixmap = new QPixmap(":/gui/images/pageTurn.png");

    m_pZoomWidget->setVisible(m_bShowZoomWidget);
    adaptSpToneRatingsBar();
    setMouseTracking(true);

    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &ActionWidget::on_timer);
    // Twenty times a second, for the scrolling that must go on while the mouse rests.
    m_pTimer->start(50);
    m_pFrameUpdate = new CFrameUpdate(this);
}

// Stores the page-turn marks under the keys the constructor reads. The pixmaps have no Qt parent
// and are deleted by hand, while child widgets, menu and timer go with the base class. The hub is
// called last and so must outlive this widget.
ActionWidget::~ActionWidget()
{
    QSettings sett;
    for (int nMode = 0; nMode < 2; nMode++)
        sett.setValue(GLOB_SETT_KEY_PAGE_TURN_F.arg(nMode), m_dPageTurnF[nMode]);
    delete m_pBackgrPixmap;
    delete m_pCurvePainter;
    delete m_pZoomPixmap;
    delete m_pPageTurnPixmap;
    m_pHub->widgetDestroyed(this);
}

// ---- Axes ----

ScrollZoomWidget* ActionWidget::xScrZ() const
{
    return m_pHub->xScrZ();
}

ScrollZoomWidget* ActionWidget::yScrZ() const
{
    return m_pHub->yScrZ();
}

// x1() is the time at the left edge and zoomF() the pixels per second: with x1 = 10 and a zoom of
// 100, t = 12.5 lies at pixel 250. pixXToTime() is the exact reverse.
double ActionWidget::timeToPixX(double t) const
{
    const ScrollZoomWidget* X = xScrZ();
    return (t - X->x1()) * X->zoomF();
}

double ActionWidget::pixXToTime(double x) const
{
    const ScrollZoomWidget* X = xScrZ();
    return x / X->zoomF() + X->x1();
}

// Pitch grows upwards but pixels grow downwards, so here x1() is the pitch at the top edge: with
// x1 = 72 and a zoom of 10, pitch 60 lies at y = 120.
double ActionWidget::pitchToPixY(double p) const
{
    const ScrollZoomWidget* Y = yScrZ();
    return (Y->x1() - p) * Y->zoomF();
}

double ActionWidget::pixYToPitch(double y) const
{
    const ScrollZoomWidget* Y = yScrZ();
    return Y->x1() - y / Y->zoomF();
}

double ActionWidget::linePosToPixY(int nPos) const
{
    return pitchToPixY(g_pKernel->linePosToPitch(nPos));
}

// Takes the staff from the document in the paint state, where the overload above asks the kernel.
double ActionWidget::linePosToPixY(const CPaintState& P, int nPos) const
{
    return pitchToPixY(staffLinePitch(P.doc(), nPos));
}

bool ActionWidget::getPitchRows(int nPitch, int& y0, int& y1) const
{
    y0 = y1 = 0;
    // After a change of range the background pixmap is null, and until a new one exists there are
    // no rows to report; y0 and y1 are then both 0.
    if (!m_pBackgrPixmap || !m_pBackgrClav->isValidPitch(nPitch))
        return false;
    QRectF r = m_pBackgrClav->getKeyRect(nPitch, true);
    r.translate(0, -double(m_nBackgrScrollY));
    y0 = RND(r.top());
    // Top and bottom are rounded separately, so neighbouring rows meet without a gap: a key from
    // 10.4 to 17.7 fills rows 10 to 18, and the next one starts at 18.
    y1 = RND(r.top() + r.height());
    return y1 > y0;
}

void ActionWidget::getDiscrPitchPixYArea(int nPitch, int& y0, int& y1) const
{
    getPitchRows(nPitch, y0, y1);
}

void ActionWidget::getSpToneRatingPixYArea(int& y0, int& y1) const
{
    // With a bar 20 pixels high in a view of 500, the ratings take rows 484 to 497.
    y0 = height() + 4 - m_nRatingBarH;
    y1 = height() - 3;
}

bool ActionWidget::isRatingBarVisible() const
{
    // isHidden() tells whether the spacer itself was hidden. isVisible() would also be false while
    // a parent is not shown yet.
    return !m_pRatingBarSpacer->isHidden();
}

// The height left above the two bottom strips, in which adaptYScroll() keeps the pitch.
int ActionWidget::getReducedHeight() const
{
    int h = height();
    if (!m_pAreaWidget->isHidden())
        h -= m_pAreaWidget->height();
    if (isRatingBarVisible())
        h -= m_nRatingBarH;
    return std::max(0, h);
}

double ActionWidget::getRewindCursorF() const
{
    const double f = m_dPageTurnF[getMode()];
    // A mark at or beyond the threshold means page turning, where the cursor starts a new page at
    // a tenth of the width; followPlayCursor() uses the same 0.1.
    return f < m_dPageTurnThr ? f : 0.1;
}

bool ActionWidget::isMouseActionActive() const
{
    return m_bAreaDrag || m_bToneDrag || m_bPageTurnDrag || m_nDragMode >= 0;
}

int ActionWidget::getMode() const
{
    return g_pKernel->getDoc()->m_nPractMode == CSongDoc::MODE_SPEC ? 1 : 0;
}

const CDisplaySettings& ActionWidget::getDisplaySett() const
{
    return g_pKernel->getDoc()->m_displaySett[getMode()];
}

bool ActionWidget::isPlayingOrRecording() const
{
    const CKernel::SoundState s = g_pKernel->getSoundState();
    return s == CKernel::SOUND_PLAY || s == CKernel::SOUND_RECORD;
}

// ---- What the paint draws ----

ActionWidget::CPaintState ActionWidget::paintState() const
{
    // Gathers in one place what a paint needs. Document, ratings and settings are held as
    // pointers, not copies, so the state must not outlive them.
    CPaintState P;
    P.nMode = getMode();
    P.sc.pDoc = g_pKernel->getDoc();
    P.sc.pRatings = &g_pKernel->getSpToneRatings();
    P.sc.pSett = &getDisplaySett();
    const ScrollZoomWidget* X = xScrZ();
    const ScrollZoomWidget* Y = yScrZ();
    P.sc.x = CPixAxis{X->x1(), X->zoomF(), 0.0};
    // The negative factor turns the axis: (p - x1) * -zoom equals the (x1 - p) * zoom of
    // pitchToPixY().
    P.sc.y = CPixAxis{Y->x1(), -Y->zoomF(), 0.0};
    P.sc.nGeneration = m_nSceneGeneration;
    P.state = g_pKernel->getSoundState();
    P.bArea = g_pKernel->areaExists();
    P.dPlayCursor = g_pKernel->getPlayCursor();
    P.dMouseCursor = g_pKernel->getMouseCursor();
    P.dPlayStart = g_pKernel->getPlayStart();
    P.bMouseCursorSupr = m_pHub->isMouseCursorSupr();
    return P;
}

void ActionWidget::getChordGraphicArea(int nChord, double& x0, double& x1) const
{
    getChordGraphicArea(*g_pKernel->getDoc(), nChord, x0, x1);
}

ActionWidget::CChordLayout ActionWidget::getChordLayout(int nChord) const
{
    return getChordLayout(paintState(), nChord);
}

void ActionWidget::getLyricsLayout(int x0, int x1, std::vector<CSyllLayout>& out) const
{
    getLyricsLayout(paintState(), x0, x1, out);
}

int ActionWidget::getLyricsPixelSize() const
{
    return getLyricsPixelSize(getDisplaySett());
}

// Finds the pitch below which the lyrics are placed: under the lowest target tone and, if the
// template mode shows the score, also under the staff and its lowest notes. The settings of the
// template mode are read even while free practice is active.
void ActionWidget::adaptLyricsY0Pitch()
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    if (pDoc->m_vSpTonePitch.empty()) {
        m_dLyricsY0Pitch = (m_nDisplPitchMin + m_nDisplPitchMax) / 2.0;
        return;
    }
    double dBase = *std::min_element(pDoc->m_vSpTonePitch.begin(), pDoc->m_vSpTonePitch.end()) - 1.5;
    if (pDoc->m_displaySett[CSongDoc::MODE_SPEC].score) {
        const double p0 = g_pKernel->linePosToPitch(0);
        const double q = g_pKernel->linePosToPitch(2) - p0;
        // q is the pitch span of two line positions. With p0 = 64 and q = 3.5 this limit is 64 -
        // 12.25 - 1 = 50.75, so a lowest tone of 60, which alone would give 58.5, does not decide.
        dBase = std::min(dBase, p0 - 3.5 * q - 1);
        int nLowest = INT_MAX;
        for (const CMusicChord& chord : pDoc->m_vSpChords) {
            if (!chord.isRest())
                nLowest = std::min(nLowest, pDoc->m_noteSett.m_clef.getPitchLinePos(chord.m_notes[0].m_nStep));
        }
        // Without a chord that sounds, nLowest keeps its start value and there is nothing to
        // clear. Otherwise, with p0 = 64 and q = 3.5, a note at position -6 gives 64 - 9 * 1.75 -
        // 0.2 = 48.05, below the staff's own limit.
        if (nLowest != INT_MAX)
            dBase = std::min(dBase, p0 + (nLowest - 3) * q / 2 - 0.2);
    }
    m_dLyricsY0Pitch = dBase;
}

// ---- Display range ----

void ActionWidget::normDisplRange(int nLow, int nHigh, int& nMin, int& nMax)
{
    // Both limits are brought into the allowed range, and a high limit below the low one is raised
    // to it, so at least one pitch remains. Black keys at the ends then widen the range by one.
    nMin = std::max(LOWEST_PITCH, std::min(nLow, HIGHEST_PITCH));
    nMax = std::max(nMin, std::min(nHigh, HIGHEST_PITCH));
    if (isToneBlackKey(nMin))
        nMin--;
    if (isToneBlackKey(nMax))
        nMax++;
}

void ActionWidget::adoptDisplayRange()
{
    const CRecogSettings& recog = g_pKernel->getDoc()->m_recogSett;
    normDisplRange(recog.m_nDisplPitchLow, recog.m_nDisplPitchHigh, m_nDisplPitchMin, m_nDisplPitchMax);
    m_nDisplPitchCount = m_nDisplPitchMax - m_nDisplPitchMin + 1;
    // Half a semitone is added at both ends so that the outermost rows show in full: 48 to 72
    // gives 25 pitches from 47.5 to 72.5.
    m_dDisplPitchLow = m_nDisplPitchMin - 0.5;
    m_dDisplPitchHigh = m_nDisplPitchMax + 0.5;
    m_pBackgrClav->setPitches(m_nDisplPitchMin, m_nDisplPitchMax);
    // The pixmap was made for the old range. The null pointer marks it as missing, which
    // getPitchRows() checks.
    delete m_pBackgrPixmap;
    m_pBackgrPixmap = nullptr;
}

void ActionWidget::adaptLayout()
{
    adoptDisplayRange();
}

// ---- Cursors and the current tone ----

void ActionWidget::adaptPlayMouseCursorX(bool bPlay, bool bMouse)
{
    // Kept as a whole pixel, so that the cursor slots can skip a move that stays within one pixel.
    if (bPlay)
        m_nPlayCursorX = int(timeToPixX(g_pKernel->getPlayCursor()));
    if (bMouse)
        m_nMouseCursorX = int(timeToPixX(g_pKernel->getMouseCursor()));
}

void ActionWidget::adaptCurrSpTone(bool bRepaint)
{
    const int nOld = m_nCurrSpTone;
    const CSongDoc* pDoc = g_pKernel->getDoc();
    if (getMode() == 1) {
        const double dMouse = g_pKernel->getMouseCursor();
        // While sound plays or is recorded the current tone follows the play cursor, otherwise the
        // mouse. In free practice there are no target tones and both indices are -1.
        m_nCurrSpTone = pDoc->getSpToneFromTime(isPlayingOrRecording() ? g_pKernel->getPlayCursor() : dMouse);
        m_nMouseSpTone = pDoc->getSpToneFromTime(dMouse);
    } else {
        m_nCurrSpTone = m_nMouseSpTone = -1;
    }
    if (!bRepaint || nOld == m_nCurrSpTone)
        return;
    if (nOld >= 0)
        requestRepaint(getSpToneAreaRect(nOld));
    if (m_nCurrSpTone >= 0)
        requestRepaint(getSpToneAreaRect(m_nCurrSpTone));
}

// Gives a band of full height around everything drawn for one tone: the tone itself and, where
// shown, its chords and its syllable, which may start earlier or end later. A bad index or a band
// outside the view gives an empty rectangle.
QRect ActionWidget::getSpToneAreaRect(int nInd) const
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    if (nInd < 0 || nInd >= int(pDoc->m_vSpToneStart.size()))
        return QRect();
    double t0 = pDoc->m_vSpToneStart[size_t(nInd)];
    double t1 = pDoc->m_vSpToneEnd[size_t(nInd)];
    const CDisplaySettings& sett = getDisplaySett();
    if (getMode() == 1 && sett.score) {
        const int c0 = pDoc->m_vSpToneChordFirst[size_t(nInd)];
        const int c1 = pDoc->m_vSpToneChordLast[size_t(nInd)];
        if (c0 >= 0 && c0 <= c1 && c1 < int(pDoc->m_vSpChords.size())) {
            // Chord times are in rhythm time, so the end is start plus duration there and is
            // turned into seconds by the tempo map below.
            const double r1 =
                pDoc->m_vSpChordStart[size_t(c1)] + pDoc->m_vSpChords[size_t(c1)].getRhythmDur(true).getD();
            t0 = std::min(t0, pDoc->m_tempoMap.rhythmT2Time(pDoc->m_vSpChordStart[size_t(c0)]));
            t1 = std::max(t1, pDoc->m_tempoMap.rhythmT2Time(r1));
        }
    }
    const int nSyll = size_t(nInd) < pDoc->m_vSpToneSyllable.size() ? pDoc->m_vSpToneSyllable[size_t(nInd)] : -1;
    if (sett.lyrics && nSyll >= 0 && nSyll < int(pDoc->m_vSyllStart.size())) {
        t0 = std::min(t0, pDoc->m_vSyllStart[size_t(nSyll)]);
        t1 = std::max(t1, pDoc->m_vSyllEnd[size_t(nSyll)]);
    }
    const int xs = int(timeToPixX(t0)) - 5;
    const int nEnd = int(timeToPixX(t1));
    // The band reaches 4 pixels past its end, so an end at -4 still touches column 0 while one at
    // -5 does not.
    if (nEnd < -4 || xs >= width())
        return QRect();
    return QRect(QPoint(xs, 0), QPoint(nEnd + 4, height() - 1));
}

void ActionWidget::adaptSpToneRatingsBar()
{
    // The spacer lies in the layout under the area bar, so showing it also pushes that bar up.
    m_pRatingBarSpacer->setVisible(getMode() == 1 && m_bShowSpToneRatings);
}

// A moved cursor repaints the columns between its old and new pixel with a
// margin, so that triangles, circle and highlights are renewed.
void ActionWidget::repaintStrip(int nOldX, int nNewX)
{
    // With the smallest margin of 60, a cursor going from 300 to 302 repaints columns 240 to 362.
    const int m = std::max(m_nCursorRepaintMargin + 1, 60);
    const int x0 = std::min(nOldX, nNewX) - m, x1 = std::max(nOldX, nNewX) + m;
    requestRepaint(QRect(QPoint(x0, 0), QPoint(x1, height() - 1)));
}

// While sound runs, the analysis and the play cursor ask for repaints about
// a hundred times a second each: they are gathered per screen frame. Other
// changes (the mouse, the user's commands) repaint at once.
void ActionWidget::requestRepaint(const QRect& r)
{
    if (isPlayingOrRecording())
        m_pFrameUpdate->request(r.intersected(rect()));
    else
        update(r);
}

// ---- Update slots ----

void ActionWidget::on_update()
{
    // The number goes into the paint state and marks that the drawn content changed. Slots for
    // mere cursor moves or scrolling leave it as it is.
    ++m_nSceneGeneration;
    const CRecogSettings& recog = g_pKernel->getDoc()->m_recogSett;
    int nMin = 0, nMax = 0;
    normDisplRange(recog.m_nDisplPitchLow, recog.m_nDisplPitchHigh, nMin, nMax);
    // Adopted just on a real change, because it throws away the background pixmap.
    if (nMin != m_nDisplPitchMin || nMax != m_nDisplPitchMax)
        adoptDisplayRange();
    adaptLyricsY0Pitch();
    adaptPlayMouseCursorX(true, true);
    adaptCurrSpTone(false);
    m_pAreaWidget->adapt();
    adaptSpToneRatingsBar();
    update();
}

void ActionWidget::on_songSampleUpdate(int nSample0, int nSample1)
{
    ++m_nSceneGeneration;
    // Widened by one sample on both sides, so that what joins the changed samples to their
    // neighbours is repainted too.
    const double t0 = g_pKernel->songSampleIndToTime(nSample0 - 1);
    const double t1 = g_pKernel->songSampleIndToTime(nSample1 + 1);
    const int m = std::max(m_nCursorRepaintMargin + 1, 10);
    const int nRight = int(timeToPixX(t1)) + m;
    const int nLeft = int(timeToPixX(t0)) - m;
    if (nRight < 0 || nLeft >= width())
        return;
    requestRepaint(QRect(QPoint(std::max(nLeft, 0), 0), QPoint(std::min(width(), nRight) - 1, height() - 1)));
}

void ActionWidget::on_recogSettUpdate()
{
    ++m_nSceneGeneration;
    const CRecogSettings& recog = g_pKernel->getDoc()->m_recogSett;
    int nMin = 0, nMax = 0;
    normDisplRange(recog.m_nDisplPitchLow, recog.m_nDisplPitchHigh, nMin, nMax);
    if (nMin != m_nDisplPitchMin || nMax != m_nDisplPitchMax) {
        adoptDisplayRange();
        adaptLyricsY0Pitch();
    }
    update();
}

void ActionWidget::on_ratingSettUpdate()
{
    ++m_nSceneGeneration;
    update();
}

void ActionWidget::on_displaySettUpdate()
{
    ++m_nSceneGeneration;
    // The place of the lyrics depends on whether the score is shown.
    adaptLyricsY0Pitch();
    update();
}

void ActionWidget::on_soundSettUpdate()
{
    // This also runs after an edit in the bar itself; adapt() blocks the signals, so the edit is
    // not committed a second time.
    m_pAreaWidget->adapt();
}

void ActionWidget::on_noteSettUpdate()
{}

void ActionWidget::on_scrollZoomUpdate()
{
    // The cursors keep their times but land on other pixels. With stale pixels, the next cursor
    // move would repaint the wrong strip.
    adaptPlayMouseCursorX(true, true);
    requestRepaint(rect());
}

void ActionWidget::on_spToneRatingUpdate(int nInd)
{
    ++m_nSceneGeneration;
    // With neither form of rating on display there is nothing to repaint, yet the generation has
    // been raised for later paints.
    if (getDisplaySett().scoreRating == CDisplaySettings::RATING_NONE && !m_bShowSpToneRatings)
        return;
    // A negative index stands for all tones.
    if (nInd < 0)
        update();
    else
        requestRepaint(getSpToneAreaRect(nInd));
}

void ActionWidget::on_playCursorUpdate(double dPos)
{
    // The old pixel must be saved before the update, since the strip has to cover both places. A
    // move within one pixel ends here, without any following.
    const int nOld = m_nPlayCursorX;
    adaptPlayMouseCursorX(true, false);
    if (m_nPlayCursorX == nOld)
        return;
    repaintStrip(nOld, m_nPlayCursorX);
    adaptCurrSpTone(true);
    followPlayCursor(dPos);
}

void ActionWidget::on_playStartUpdate(double)
{
    update();
}

void ActionWidget::on_mouseCursorUpdate(double dPos)
{
    const int nOld = m_nMouseCursorX;
    adaptPlayMouseCursorX(false, true);
    if (m_nMouseCursorX == nOld)
        return;
    repaintStrip(nOld, m_nMouseCursorX);
    adaptCurrSpTone(true);
    if (g_pKernel->getSoundState() == CKernel::SOUND_MOUSE)
        adaptYScroll(dPos);
}

void ActionWidget::on_clavMarkPitchUpdate()
{
    update();
}

void ActionWidget::on_areaUpdate(double, double)
{
    ++m_nSceneGeneration;
    update();
    m_pAreaWidget->adapt();
}

void ActionWidget::on_soundStateUpdate(CKernel::SoundState state)
{
    ++m_nSceneGeneration;
    // Ends a page turn that is still running, so the view does not slide on after the sound.
    if (state == CKernel::SOUND_OFF)
        xScrZ()->stopAnim();
    adaptCurrSpTone(false);
    update();
    m_pAreaWidget->adapt();
    // followPlayCursor() hides the mouse cursor during playback, so any other state must bring it
    // back.
    if (state != CKernel::SOUND_PLAY)
        m_pHub->setMouseCursorSupr(false);
}

void ActionWidget::on_mouseCursorSuprUpdate(bool)
{
    update();
}

void ActionWidget::on_adaptMouseCursor()
{
    // Repeats the last mouse position, because what lies under a resting mouse may have changed.
    if (m_bMouseInside)
        handleMouseMove(m_nMouseX, m_nMouseY);
}

void ActionWidget::on_showAlwaysSmoothedCurve(bool bShow)
{
    m_bAlwaysSmoothed = bShow;
    update();
}

void ActionWidget::on_showZoomWidget(bool bShow)
{
    m_bShowZoomWidget = bShow;
    m_pZoomWidget->setVisible(bShow);
}

void ActionWidget::on_showSpToneRatings(bool bShow)
{
    m_bShowSpToneRatings = bShow;
    adaptSpToneRatingsBar();
    update();
}

// ---- Following ----

void ActionWidget::followPlayCursor(double dPos)
{
    if (!isPlayingOrRecording())
        return;
    const int nMode = getMode();
    const int W = width();
    ScrollZoomWidget* X = xScrZ();
    if (W > 20 && !m_bAreaDrag && !m_bToneDrag && m_nDragMode < 0) {
        const double f = m_dPageTurnF[nMode];
        const bool bPageTurn = f >= m_dPageTurnThr;
        const int nMark = RND(W * f);
        // In page turning the cursor runs freely from the left edge to the mark. In continuous
        // scrolling both limits are the mark, so a cursor one pixel off already calls for a move.
        const int nLow = bPageTurn ? 0 : nMark;
        const double dZoom = X->zoomF();
        double a = 0, b = 0;
        g_pKernel->getSoundInterestArea(a, b);
        const double dDur = g_pKernel->getDoc()->m_dDocDur[nMode];
        // The range of interest gets 10 pixels of air at both ends, limited to the document. If it
        // is wholly in view, the view stays still.
        a = std::max(0.0, std::min(dDur, a - 10 / dZoom));
        b = std::max(0.0, std::min(dDur, b + 10 / dZoom));
        const double x1 = X->x1(), x2 = X->x2();
        const double dNow = getTickSecs();
        if ((m_nPlayCursorX < nLow || m_nPlayCursorX > nMark) && !(a >= x1 && b <= x2) &&
            dNow - X->getLastManControlTime() > MAN_CONTROL_PAUSE && !X->isAnimRunning()) {
            double dStart = 0;
            if (bPageTurn)
                dStart = g_pKernel->getFuturePlayCursor(1.0) - 0.1 * W / dZoom;
            else
                dStart = dPos - (nMark + int((m_nPlayCursorX - nMark) * 0.95) + 0.5) / dZoom;
            const double dSpan = x2 - x1;
            const double dWanted = dStart;
            // A range that fits is brought in by its nearer end: for 2 to 6 s and a span of 5 s, a
            // view starting at 3 goes to 2, and one starting at 0 goes to 1. A longer range just
            // limits the wanted start.
            if (dSpan >= b - a)
                dStart = x1 > a ? a : b - dSpan;
            else
                dStart = std::min(std::max(dStart, a), b - dSpan);
            if (bPageTurn) {
                X->setX1Anim(dStart, 1.0);
            } else {
                // When the limits changed the wanted start, the jump could be large, so a tenth of
                // the way is taken per step: from 10 towards 12 gives 10.2. Within half a pixel
                // the target is set directly.
                if (dStart != dWanted && std::fabs(dStart - x1) > 0.5 / dZoom)
                    dStart = 0.9 * x1 + 0.1 * dStart;
                X->setX1(dStart);
                // The view moved under a resting mouse, which sends no event of its own.
                if (m_bMouseInside)
                    handleMouseMove(m_nMouseX, m_nMouseY);
            }
        }
    }
    adaptYScroll(dPos);
    // After a second without mouse movement the mouse cursor is suppressed, but during playback
    // alone, not while recording or during a drag.
    if (g_pKernel->getSoundState() == CKernel::SOUND_PLAY && m_dLastMouseMoveTime + 1.0 < getTickSecs() &&
        !isMouseActionActive())
        m_pHub->setMouseCursorSupr(true);
}

void ActionWidget::adaptYScroll(double dTime)
{
    const int h = getReducedHeight();
    if (h <= 20 || m_nDragMode >= 0)
        return;
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const int i = g_pKernel->timeToSongSampleInd(dTime);
    double p = 0;
    if (getMode() == 1) {
        // A time outside the song, a place without a target tone or an invalid sample gives no
        // pitch to follow, and the view stays where it is.
        if (i < 0 || i >= int(pDoc->m_vSongSampleSpTone.size()))
            return;
        const int nTone = pDoc->getSpToneFromSongSampleIndex(i, nullptr);
        if (nTone < 0)
            return;
        p = pDoc->m_vSpTonePitch[size_t(nTone)];
    } else {
        const std::vector<CSongSample>& v = pDoc->getRec()->m_vSongSamples;
        if (i < 0 || i >= int(v.size()) || !v[size_t(i)].m_bValid)
            return;
        // Follows what is on display: the exact pitch when the song curve is shown, otherwise the
        // discrete one.
        p = getDisplaySett().songCurve ? v[size_t(i)].m_fCorrPitch : v[size_t(i)].m_nCurrDiscrPitch;
    }
    const double y = pitchToPixY(p);
    // The middle 60 percent is a rest zone, so small changes of pitch do not move the view.
    if (y >= 0.2 * h && y <= 0.8 * h)
        return;
    ScrollZoomWidget* Y = yScrZ();
    const double dLastMan = std::max(xScrZ()->getLastManControlTime(), Y->getLastManControlTime());
    if (Y->isAnimRunning() || getTickSecs() - dLastMan <= MAN_CONTROL_PAUSE)
        return;
    const double dEdge = y < 0.2 * h ? 0.2 * h : 0.8 * h;
    // The target puts the pitch on the nearer edge of the rest zone, approached by a tenth per
    // call. With h = 500, a zoom of 10 and x1 = 65, pitch 60 lies at y = 50; the edge is 100, the
    // target 60 + 10 = 70, and the next x1 is 65.5.
    const double dTarget = p + dEdge / Y->zoomF();
    Y->setX1(0.9 * Y->x1() + 0.1 * dTarget);
}

void ActionWidget::on_timer()
{
    // A mouse held still during a drag sends no events, so the timer keeps the scrolling going.
    // Area and tone drags come first; other drag modes are set up again at the last mouse
    // position.
    if (m_bAreaDrag || m_bToneDrag)
        doAreaAutoXScroll();
    else if (m_nDragMode >= 0)
        initDragMode(m_nMouseX, m_nMouseY);
    // Scrolling by the mouse sound waits until no drag is active, so the two do not move the view
    // against each other.
    if (!isMouseActionActive() && g_pKernel->getSoundState() == CKernel::SOUND_MOUSE && !g_pKernel->isSoundMuting())
        doMouseAutoXScroll();
}
