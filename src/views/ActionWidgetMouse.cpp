// ActionWidget: the mouse. The listening cursor follows it; a left click
// places the play cursor, a left drag marks a practice area on the plane or
// over target tones (and previews a tone), the page-turn mark is dragged, a
// right drag scrolls (zooms with Control or Shift); the 50 ms timer scrolls
// automatically at the edges. The view takes no key presses: the modifiers
// only change what the mouse does.

#include "ActionWidget.h"

#include "Clock.h"
#include "GlobalConst.h"
#include "KeyTools.h"
#include "NumTools.h"
#include "ScrollZoomWidget.h"
#include "SongDoc.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

QPoint eventPos(const QMouseEvent* pEvent)
{
    return QPoint(RND(pEvent->localPos().x()), RND(pEvent->localPos().y()));
}

} // namespace

// Asks for the modifiers at the moment of the call, which lets a drag notice Control or Shift
// going down or up between two mouse moves.
Qt::KeyboardModifiers ActionWidget::queryModifiers() const
{
    return queryKeyboardModifiersX();
}

// A course lock holds only in practice with a template until the exercise
// is passed.
bool ActionWidget::isCourseLock(bool CCourseSpecialBehav::*pSwitch) const
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    if (getMode() != 1 || pDoc->m_bExPassed)
        return false;
    const CCourseSpecialBehav behav = g_pKernel->getCourseBehav();
    // The caller names the switch by a member pointer, so the mode and pass conditions above stay
    // the same for every lock.
    return behav.*pSwitch;
}

// ---- Hover ----

bool ActionWidget::isMouseOverCurrSpTone() const
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    // Only the height is tested below; the horizontal part lies in the tone index. The index is
    // checked against the present tone list before it is used.
    const int k = m_nMouseSpTone;
    if (k < 0 || k >= int(pDoc->m_vSpTonePitch.size()) || g_pKernel->getSoundState() == CKernel::SOUND_RECORD ||
        m_nMouseY >= getReducedHeight())
        return false;
    int r0 = 0, r1 = 0;
    bool bRows = getPitchRows(pDoc->m_vSpTonePitch[size_t(k)], r0, r1);
    const int c = pDoc->m_vSpToneChordFirst[size_t(k)];
    // A first chord after the last means that the tone has no chord, so no note head is added to
    // the sensitive rows.
    if (pDoc->m_displaySett[CSongDoc::MODE_SPEC].score && c >= 0 && c <= pDoc->m_vSpToneChordLast[size_t(k)] &&
        c < int(pDoc->m_vSpChords.size()) && !pDoc->m_vSpChords[size_t(c)].isRest()) {
        const CMusicNote& note = pDoc->m_vSpChords[size_t(c)].m_notes[0];
        const double yN = linePosToPixY(pDoc->m_noteSett.m_clef.getPitchLinePos(note.m_nStep));
        // Half the distance between line positions 0 and 2: a note at y = 100 with a distance of
        // 12 covers rows 94 to 105.
        const double dHalf = (linePosToPixY(0) - linePosToPixY(2)) / 2;
        const int h0 = int(yN - dHalf), h1 = int(yN + dHalf); // rows h0 .. h1 - 1
        if (bRows) {
            // The rows of the pitch and of the note head are joined, including a gap between them:
            // 80 to 90 and 94 to 106 become 80 to 106.
            r0 = std::min(r0, h0);
            r1 = std::max(r1, h1);
        } else {
            r0 = h0;
            r1 = h1;
            bRows = true;
        }
    }
    return bRows && m_nMouseY >= r0 && m_nMouseY < r1;
}

bool ActionWidget::isMouseOverCurrSpToneRating() const
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const int H = height();
    // These are the rows in which the paint event draws the tone ratings, so both places must
    // change together.
    return m_nMouseSpTone >= 0 && m_nMouseSpTone < int(pDoc->m_vSpTonePitch.size()) &&
           g_pKernel->getSoundState() != CKernel::SOUND_RECORD && isRatingBarVisible() && m_nMouseY >= H - 17 &&
           m_nMouseY < H - 3;
}

// The first match wins, so the order sets the priority: where play cursor and play start lie
// together, the play cursor is reported. Marked pitches count only in mode 0.
int ActionWidget::findHoverKind(int x, int y) const
{
    const int nRh = getReducedHeight();
    const int nMark = RND(width() * m_dPageTurnF[getMode()]);
    const int pw = m_pPageTurnPixmap->width(), ph = m_pPageTurnPixmap->height();
    // Only the lower right quarter of the picture reacts. Its right edge lies on the mark: with a
    // width of 40 and the mark at 500, columns 480 to 499 count.
    if (x >= nMark - pw / 2 && x <= nMark - 1 && y >= nRh - ph / 2 && y <= nRh - 1)
        return HOVER_PAGE_TURN;
    if (isMouseOverCurrSpTone())
        return HOVER_SP_TONE;
    if (isMouseOverCurrSpToneRating())
        return HOVER_SP_TONE_RATING;
    if (std::abs(x - m_nPlayCursorX) <= 5)
        return HOVER_PLAY_CURSOR;
    if (std::abs(x - int(timeToPixX(g_pKernel->getPlayStart()))) <= 5)
        return HOVER_PLAY_START;
    if (getMode() == 0) {
        for (int nPitch : g_pKernel->getDoc()->m_vClavMarkPitches) {
            int y0 = 0, y1 = 0;
            if (getPitchRows(nPitch, y0, y1) && y >= y0 && y < y1)
                return HOVER_MARK_PITCH;
        }
    }
    return HOVER_NONE;
}

void ActionWidget::setHoverCursor(int nKind)
{
    if (nKind == HOVER_PAGE_TURN)
        setCursor(Qt::SizeHorCursor);
    else if (nKind == HOVER_SP_TONE || nKind == HOVER_SP_TONE_RATING)
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(Qt::ArrowCursor);
}

// ---- Moves ----

void ActionWidget::mouseMoveEvent(QMouseEvent* pEvent)
{
    m_dLastMouseMoveTime = getTickSecs();
    m_pHub->setMouseCursorSupr(false);
    const QPoint pos = eventPos(pEvent);
    handleMouseMove(pos.x(), pos.y());
}

// Serves real moves and also calls with the stored position after a scroll, press or release, when
// the mouse rests but the plane or the state has changed. The order matters: position and
// listening cursor first, then running drags, then the hover kind.
void ActionWidget::handleMouseMove(int x, int y)
{
    m_nMouseX = x;
    m_nMouseY = y;
    // Also during area drags, so that the material under the mouse sounds in
    // listening mode; the notification renews the cursor and the tone there.
    if (m_nDragMode < 0 && !m_bPageTurnDrag)
        g_pKernel->setMouseCursor(pixXToTime(x + 0.5));
    if (m_bAreaDrag)
        execAreaDrag(x);
    // Must follow the setMouseCursor call, whose notification renews the tone index; before it,
    // the range would end at the previous tone.
    if (m_bToneDrag)
        execAreaRatDrag(m_nMouseSpTone);
    if (m_nDragMode >= 0) {
        // Called on each move so that pressing or releasing a modifier switches between scrolling
        // and zooming within one drag.
        initDragMode(x, y);
        ScrollZoomWidget* X = xScrZ();
        ScrollZoomWidget* Y = yScrZ();
        if (m_nDragMode == 0) {
            // The plane follows the mouse like a sheet being pulled.
            X->setX1(m_dDragX1 - (x - m_nDragX0) / m_dDragZoomX);
            // Positions are computed from the start of the drag, not from the last move, so
            // rounding does not add up. The sign differs from the time axis because pixel rows
            // count downwards and pitch upwards.
            Y->setX1(m_dDragY1 + (y - m_nDragY0) / m_dDragZoomY);
        } else {
            // 70 pixels halve or double the span about the point under the
            // mouse at the start of the mode.
            const double fx = std::pow(2.0, (m_nDragX0 - x) / 70.0);
            const double fy = std::pow(2.0, (y - m_nDragY0) / 70.0);
            // The factor scales the visible span, so its lower limit keeps the zoom within the
            // maximum: zoom 100 with a maximum of 400 allows no factor below 0.25. Limiting the
            // factor instead of the ends keeps the point under the mouse in place.
            const double ex = std::max(m_dDragZoomX / X->maxZoomF(), fx);
            const double ey = std::max(m_dDragZoomY / Y->maxZoomF(), fy);
            // Both ends move towards or away from the held time: a span of 10 to 20 held at 14
            // becomes 12 to 17 with factor 0.5.
            X->setScrollZoomArea(m_dDragTime - (m_dDragTime - m_dDragX1) * ex,
                                 m_dDragTime + (m_dDragX2 - m_dDragTime) * ex, false);
            Y->setScrollZoomArea(m_dDragPitch - (m_dDragPitch - m_dDragY1) * ey,
                                 m_dDragPitch + (m_dDragY2 - m_dDragPitch) * ey, false);
        }
    }
    if (m_bPageTurnDrag) {
        // The shift is a fraction of the width added to the starting value: 100 pixels in a view
        // of 1000 add 0.1. The minimum of 1 avoids a division by zero.
        const double f = (x - m_nPageTurnDragX) / double(std::max(width(), 1)) + m_dPageTurnDragF;
        m_dPageTurnF[getMode()] = std::max(0.1, std::min(1.0, f));
        update();
    }
    // The hover kind stays frozen during a drag. A change needs a repaint because the page-turn
    // mark is drawn more strongly under the mouse.
    if (!isMouseActionActive()) {
        const int nKind = findHoverKind(x, y);
        if (nKind != m_nHoverKind)
            update();
        m_nHoverKind = nKind;
        setHoverCursor(nKind);
    }
    m_pHub->showStatusText(getStatusText(m_nHoverKind));
}

// Takes the current view and mouse position as the new starting point when a drag begins or its
// mode changes, so the view continues from where it is without a jump. With an unchanged mode it
// returns early and keeps the starting values.
void ActionWidget::initDragMode(int x, int y)
{
    const Qt::KeyboardModifiers mods = queryModifiers();
    const int nMode = (mods & (Qt::ControlModifier | Qt::ShiftModifier)) ? 1 : 0;
    if (nMode == m_nDragMode)
        return;
    m_nDragMode = nMode;
    ScrollZoomWidget* X = xScrZ();
    ScrollZoomWidget* Y = yScrZ();
    m_nDragX0 = x;
    m_nDragY0 = y;
    m_dDragX1 = X->x1();
    m_dDragX2 = X->x2();
    m_dDragY1 = Y->x1();
    m_dDragY2 = Y->x2();
    m_dDragZoomX = X->zoomF();
    m_dDragZoomY = Y->zoomF();
    // Time and pitch under the mouse, the fixed point for zooming: x = 200 at 100 pixels per unit
    // with a left edge of 3 gives 5.
    m_dDragTime = x / m_dDragZoomX + m_dDragX1; // the pixel's left edge
    m_dDragPitch = m_dDragY1 - y / m_dDragZoomY;
    update();
    X->setLightening(nMode == 0, nMode == 1);
    Y->setLightening(nMode == 0, nMode == 1);
}

// ---- Presses ----

void ActionWidget::mousePressEvent(QMouseEvent* pEvent)
{
    // A second button pressed during a drag is ignored, so only one action runs at a time.
    if (isMouseActionActive())
        return;
    const QPoint pos = eventPos(pEvent);
    // Renews position, tone and hover kind first, since the decisions below read them and the last
    // move may have been before a scroll.
    handleMouseMove(pos.x(), pos.y());
    const Qt::MouseButton button = pEvent->button();
    const CKernel::SoundState state = g_pKernel->getSoundState();
    const bool bRec = state == CKernel::SOUND_RECORD;
    const int nKind = m_nHoverKind;
    const CSongDoc* pDoc = g_pKernel->getDoc();

    // When one of these conditions fails, for example during playback, a right press on a tone
    // goes on to start a scrolling drag below.
    if (button == Qt::RightButton && nKind == HOVER_SP_TONE && state != CKernel::SOUND_PLAY && !bRec &&
        !pDoc->m_bScoreFile) {
        const int nChoice = pDoc->m_vSpToneScoreSett[size_t(m_nMouseSpTone)].m_nSpelling;
        m_pActAlterGlobal->setChecked(nChoice == 0);
        m_pActAlterSharp->setChecked(nChoice == 1);
        m_pActAlterFlat->setChecked(nChoice == -1);
        m_pMenuAlter->exec(pEvent->globalPos());
        return;
    }
    if (button == Qt::LeftButton && nKind == HOVER_PAGE_TURN) {
        m_nPageTurnDragX = pos.x();
        m_dPageTurnDragF = m_dPageTurnF[getMode()];
        m_bPageTurnDrag = true;
        update();
        return;
    }
    if (button == Qt::LeftButton) {
        // The page-turn mark is handled above this test, so it can still be dragged while
        // recording.
        if (bRec)
            return;
        if (nKind == HOVER_SP_TONE || nKind == HOVER_SP_TONE_RATING)
            pressLeftOnTone(nKind, pEvent->modifiers());
        else
            pressLeftOnPlane(pos.x(), pEvent->modifiers());
        return;
    }
    if (button == Qt::RightButton) {
        // Stays locked for the whole drag; mouseReleaseEvent unlocks it.
        m_pHub->lockNoteWidth(true);
        initDragMode(pos.x(), pos.y());
        setCursor(Qt::ClosedHandCursor);
    }
}

void ActionWidget::pressLeftOnPlane(int x, Qt::KeyboardModifiers mods)
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const int nMode = getMode();
    const bool bArea = g_pKernel->areaExists();
    if (bArea && (mods & Qt::ControlModifier)) {
        // An end before the start stands for no area.
        g_pKernel->setArea(0, -1);
        return;
    }
    const double t = pixXToTime(x + 0.5);
    if (mods & Qt::ShiftModifier) {
        if (!bArea)
            return;
        // Extend the area from its other end.
        const double a0 = pDoc->m_dAreaStart[nMode], a1 = pDoc->m_dAreaEnd[nMode];
        // The end farther from the mouse stays fixed: with an area of 2 to 6, a press at 5 anchors
        // at 2 and leaves 2 to 5.
        m_dAreaDragAnchor = std::abs(t - a1) < std::abs(t - a0) ? a0 : a1;
        // Marks the drag as moved at once, so that even a small change takes effect and the
        // release does not place the play cursor.
        m_bAreaDragMoved = true;
    } else {
        m_dAreaDragAnchor = t;
        m_bAreaDragMoved = false;
    }
    m_bAreaDrag = true;
    // Remembers that this press started the listening mode; the release then stops only sound that
    // was started here.
    m_bAreaDragMouseMode = g_pKernel->getSoundState() == CKernel::SOUND_OFF;
    if (m_bAreaDragMouseMode)
        g_pKernel->setSoundState(CKernel::SOUND_MOUSE);
    execAreaDrag(x);
}

void ActionWidget::pressLeftOnTone(int nKind, Qt::KeyboardModifiers mods)
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const int nMode = getMode();
    const int k = m_nMouseSpTone;
    if (k < 0 || k >= int(pDoc->m_vSpToneStart.size()))
        return;
    const bool bArea = g_pKernel->areaExists();
    const double a0 = pDoc->m_dAreaStart[nMode], a1 = pDoc->m_dAreaEnd[nMode];
    // The exact comparison works on the same tone times that execAreaRatDrag hands to setArea.
    if (bArea && ((mods & Qt::ControlModifier) ||
                  (a0 == pDoc->m_vSpToneStart[size_t(k)] && a1 == pDoc->m_vSpToneEnd[size_t(k)]))) {
        g_pKernel->setArea(0, -1); // a click on a tone that alone is marked unmarks it
        return;
    }
    int nAnchor = k;
    if (mods & Qt::ShiftModifier) {
        if (!bArea)
            return;
        const double t = pixXToTime(m_nMouseX + 0.5);
        // Shift keeps the far end of the area and looks for the tone there. With tones 1-2, 2-3
        // and 3-4 and an area of 1 to 3, a press at 3.5 is nearer the end, so the tone starting at
        // 1 becomes the anchor and the area grows to 1 to 4.
        const bool bNearStart = std::abs(t - a0) < std::abs(t - a1);
        const std::vector<double>& v = bNearStart ? pDoc->m_vSpToneEnd : pDoc->m_vSpToneStart;
        const double dTarget = bNearStart ? a1 : a0;
        double dBest = -1;
        for (int i = 0; i < int(v.size()); i++) {
            const double d = std::abs(v[size_t(i)] - dTarget);
            if (dBest < 0 || d < dBest) {
                dBest = d;
                nAnchor = i;
            }
        }
    }
    m_nToneDragAnchor = nAnchor;
    m_bToneDrag = true;

    const bool bToneLock = isCourseLock(&CCourseSpecialBehav::m_bNoToneRange);
    const bool bPassLock = isCourseLock(&CCourseSpecialBehav::m_bStartToneOnly);
    if (!(nKind == HOVER_SP_TONE && bToneLock && bPassLock))
        setCursor(Qt::SizeHorCursor);
    // Stops running sound, so that the pressed tone can be previewed below even if something was
    // playing.
    if (bToneLock)
        g_pKernel->setSoundState(CKernel::SOUND_OFF);
    m_bTonePreview = false;
    if (g_pKernel->getSoundState() == CKernel::SOUND_OFF) {
        // Saved before any change and for ratings as well, because releaseToneDrag writes these
        // settings back after every preview.
        m_soundSettSaved = pDoc->m_soundSett;
        if (nKind == HOVER_SP_TONE) {
            // The tone alone: no recording, accompaniment or metronome.
            CSoundSettings sett = m_soundSettSaved;
            sett.m_bRecSound[CSongDoc::MODE_SPEC] = false;
            sett.m_bSpecSound = true;
            // Raises a low volume to 100 and leaves a higher one alone: 60 becomes 100, 120 stays.
            sett.m_nSpecVol = std::max(100, sett.m_nSpecVol);
            sett.m_bAccSound = false;
            sett.m_bMetrSound = false;
            g_pKernel->changeDocSoundSett(sett);
        }
        // Settings and tone are chosen before the sound starts, so the preview begins with them.
        g_pKernel->setSoundOnlySpecTone(k);
        g_pKernel->setSoundState(CKernel::SOUND_MOUSE);
        m_bTonePreview = true;
    }
    // Marks the pressed tone at once, without waiting for a move.
    execAreaRatDrag(k);
}

// Sets the area between anchor and mouse, kept within the document. Up to 4 pixels the press may
// still be a click: from column 100, column 103 does nothing, 105 opens an area, and a return to
// 103 then closes it.
void ActionWidget::execAreaDrag(int x)
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const int nMode = getMode();
    const double t = std::max(0.0, std::min(pDoc->m_dDocDur[nMode], pixXToTime(x + 0.5)));
    const double lo = std::min(t, m_dAreaDragAnchor);
    double hi = std::max(t, m_dAreaDragAnchor);
    const int d = int(timeToPixX(hi)) - int(timeToPixX(lo));
    if (d > 4)
        m_bAreaDragMoved = true;
    else if (m_bAreaDragMoved)
        hi = lo; // back at the anchor: the area shrinks to nothing
    else
        return; // may still be a click
    // Tested only after the moved flag is set, so a locked drag does nothing but is not taken for
    // a click on release either.
    if (isCourseLock(&CCourseSpecialBehav::m_bNoAreaDrag))
        return;
    g_pKernel->setArea(lo, hi);
}

void ActionWidget::execAreaRatDrag(int nTone)
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const int nTones = int(pDoc->m_vSpToneStart.size());
    // Between tones the index is negative, and the range then stays as it was.
    if (nTone < 0 || nTone >= nTones || m_nToneDragAnchor < 0 || m_nToneDragAnchor >= nTones)
        return;
    if (isCourseLock(&CCourseSpecialBehav::m_bNoToneRange))
        return;
    // Dragging may go either way: anchor 5 and mouse tone 2 mark from the start of tone 2 to the
    // end of tone 5.
    const int a = std::min(nTone, m_nToneDragAnchor), b = std::max(nTone, m_nToneDragAnchor);
    g_pKernel->setArea(pDoc->m_vSpToneStart[size_t(a)], pDoc->m_vSpToneEnd[size_t(b)]);
}

// ---- Releases ----

void ActionWidget::releaseToneDrag()
{
    // Undoes the preview in a fixed order: the sound stops before the saved settings return, so
    // they are not heard on the previewed tone.
    if (m_bTonePreview) {
        g_pKernel->setSoundState(CKernel::SOUND_OFF);
        g_pKernel->changeDocSoundSett(m_soundSettSaved);
        g_pKernel->setSoundOnlySpecTone(0);
        m_bTonePreview = false;
    }
    m_bToneDrag = false;
    setCursor(Qt::ArrowCursor);
}

// Ends the action that belongs to the released button; releasing another button leaves a running
// drag alone.
void ActionWidget::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const Qt::MouseButton button = pEvent->button();
    const CSongDoc* pDoc = g_pKernel->getDoc();
    if (button == Qt::LeftButton && m_bPageTurnDrag) {
        // Cleared before handleMouseMove, which renews the hover kind only when no action is
        // running.
        m_bPageTurnDrag = false;
        update();
        handleMouseMove(m_nMouseX, m_nMouseY);
        return;
    }
    if (button == Qt::LeftButton && m_bAreaDrag) {
        if (m_bAreaDragMouseMode)
            g_pKernel->setSoundState(CKernel::SOUND_OFF);
        m_bAreaDrag = false;
        m_bAreaDragMouseMode = false;
        // A plain click places the play cursor; an unpassed exercise with the
        // pass lock lets it do so only once something has been sung.
        if (!m_bAreaDragMoved && g_pKernel->getSoundState() != CKernel::SOUND_RECORD &&
            (getMode() == 0 || !isCourseLock(&CCourseSpecialBehav::m_bStartToneOnly) || pDoc->getRec()->hasTake() ||
             pDoc->m_bExPassed))
            g_pKernel->setPlayCursor(m_dAreaDragAnchor);
        return;
    }
    if (button == Qt::LeftButton && m_bToneDrag) {
        releaseToneDrag();
        return;
    }
    if (button == Qt::RightButton && m_nDragMode >= 0) {
        // Must be reset before the handleMouseMove call below, or that call would go on dragging
        // and leave the hover cursor unset.
        m_nDragMode = -1;
        setCursor(Qt::ArrowCursor);
        update();
        xScrZ()->setLightening(false, false);
        yScrZ()->setLightening(false, false);
        handleMouseMove(m_nMouseX, m_nMouseY);
        m_pHub->lockNoteWidth(false);
        return;
    }
    // The middle button switches listening: on goes to off, off or playing goes to listening, and
    // a recording is left alone.
    if (button == Qt::MiddleButton && !isMouseActionActive()) {
        const CKernel::SoundState state = g_pKernel->getSoundState();
        if (state == CKernel::SOUND_MOUSE)
            m_pHub->on_soundStateRequest(CKernel::SOUND_OFF);
        else if (state != CKernel::SOUND_RECORD)
            m_pHub->on_soundStateRequest(CKernel::SOUND_MOUSE);
    }
}

// The first click of a double click has placed the play cursor: a double
// click plays from there, or stops the sound.
void ActionWidget::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // Qt sends this event in place of the second press. Running the release code first ends an
    // action of this button that is still marked as running.
    mouseReleaseEvent(pEvent);
    if (isMouseActionActive() || pEvent->button() != Qt::LeftButton)
        return;
    // Any state other than off, recording included, leads to a request to stop.
    m_pHub->on_soundStateRequest(g_pKernel->getSoundState() == CKernel::SOUND_OFF ? CKernel::SOUND_PLAY
                                                                                  : CKernel::SOUND_OFF);
}

void ActionWidget::enterEvent(QEvent* pEvent)
{
    QWidget::enterEvent(pEvent);
    m_bMouseInside = true;
    if (g_pKernel->getSoundState() == CKernel::SOUND_MOUSE)
        g_pKernel->setSoundMuting(false);
}

void ActionWidget::leaveEvent(QEvent* pEvent)
{
    QWidget::leaveEvent(pEvent);
    m_bMouseInside = false;
    // Listening is only muted while the mouse is outside; the state stays SOUND_MOUSE, so
    // enterEvent can simply let it sound again.
    if (g_pKernel->getSoundState() == CKernel::SOUND_MOUSE)
        g_pKernel->setSoundMuting(true);
}

// ---- Automatic scrolling (50 ms timer) ----

void ActionWidget::doAreaAutoXScroll()
{
    const int x = m_nMouseX;
    ScrollZoomWidget* X = xScrZ();
    if ((x >= 0 && x < width()) || X->isAnimRunning())
        return;
    // Pixels beyond the edge, with sign: in a view of 800, column 799 is still inside, 800 gives 1
    // and -1 gives -1.
    const int e = x < 0 ? x : x - width() + 1;
    // Scrolls by half that distance per call, so 20 pixels outside move the plane by 10. Dividing
    // by the zoom turns pixels into time.
    X->setX1(X->x1() + e * 0.5 / X->zoomF());
    // The plane has moved under a resting mouse, so the stored position is handled again to carry
    // the drag along.
    handleMouseMove(m_nMouseX, m_nMouseY);
}

void ActionWidget::doMouseAutoXScroll()
{
    const int W = width();
    // A narrow view would consist almost wholly of the two edge zones and scroll nearly
    // everywhere.
    if (W <= 90)
        return;
    const int x = m_nMouseX;
    int d = 0;
    if (x <= 29)
        d = x - 30;
    else if (x >= W - 29)
        d = x - (W - 30);
    else
        return;
    ScrollZoomWidget* X = xScrZ();
    if (X->isAnimRunning())
        return;
    // Speed grows with the square of the depth in the zone, and the sign is put back afterwards: d
    // = 15 gives 0.025, d = -30 gives -0.1. The step is in time units, so on screen it grows with
    // the zoom.
    const double dShift = (d / 30.0) * (d / 30.0) * 0.1 * (d < 0 ? -1 : 1);
    X->setX1(X->x1() + dShift);
    handleMouseMove(m_nMouseX, m_nMouseY);
}
