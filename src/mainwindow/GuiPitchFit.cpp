// The pitch axis framed to the template: the target tones, the notation
// and the staff head's signs whole and centred after an import or a
// transposition, and the staff head's signs kept whole while the view is
// lower than the fit had it.

#include "Gui.h"

#include "ActionWidget.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "ScrollZoomWidget.h"
#include "SongDoc.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <numeric>
namespace {

const double SIGN_MARGIN_PX = 2; // room above and below the staff head's signs

// The staff head's clef, octave mark and key as drawn (null when it is
// hidden).
QRectF staffSigns(const NoteWidget* pNote)
{
    if (!pNote || !pNote->isVisible())
        return QRectF();
    return pNote->signsBox();
}

// The pixels that the staff head's control strip keeps free of signs
// below them.
double controlsBelowPx(const NoteWidget* pNote)
{
    return pNote->getControl()->height() + 4;
}

// What the fit frames, in pitch (the highest of the staff with its signs
// and of the notes, the lowest of everything), and the pixels kept free
// above and below them at any zoom.
struct CFitExtent
{
    double dHighNotes, dHighStaff, dLow;
    double dBelowPx, dAboveStaffPx, dAboveNotesPx;
};

CFitExtent fitExtent(const CSongDoc& doc, ActionWidget* pAction, const NoteWidget* pNote,
                     const ScrollZoomWidget* pYScrZ)
{
    const std::vector<int>& v = doc.m_vSpTonePitch;
    const double dZoom = pYScrZ->zoomF();
    const CDisplaySettings& sett = doc.m_displaySett[CSongDoc::MODE_SPEC];
    double dHighNotes = *std::max_element(v.begin(), v.end()) + 1.0;
    double dHighStaff = dHighNotes;
    double dLow = *std::min_element(v.begin(), v.end()) - 1.0;
    double dBelowPx = 20, dAboveStaffPx = 0;
    int nPosLow = 0, nPosHigh = 0;
    if (sett.score) {
        // The treble clef reaches two spaces above the staff; the octave
        // mark of an octave clef lies below it. A note head reaches a step
        // beyond its own position.
        dHighStaff = std::max(dHighStaff, g_pKernel->linePosToPitch(8));
        dLow = std::min(dLow, g_pKernel->linePosToPitch(-12));
        if (ActionWidget::notationPosRange(doc, nPosLow, nPosHigh)) {
            dHighNotes = std::max(dHighNotes, g_pKernel->linePosToPitch(nPosHigh + 1));
            dLow = std::min(dLow, g_pKernel->linePosToPitch(nPosLow - 1));
        }
    }
    // The staff head's own signs as its font draws them: their height in
    // pitch follows the zoom with the staff.
    const QRectF rcSigns = staffSigns(pNote);
    if (!rcSigns.isNull()) {
        dHighStaff = std::max(dHighStaff, pYScrZ->x1() - rcSigns.top() / dZoom);
        dLow = std::min(dLow, pYScrZ->x1() - rcSigns.bottom() / dZoom);
        dAboveStaffPx = SIGN_MARGIN_PX;
    }
    const int nBarNumbersPx = pAction->barNumberBandPx(doc);
    const double dAboveNotesPx = nBarNumbersPx > 0 ? nBarNumbersPx + SIGN_MARGIN_PX : dAboveStaffPx;
    if (sett.lyrics && doc.m_bHasLyrics) {
        dLow = std::min(dLow, pAction->getLyricsY0Pitch());
        dBelowPx += 1.4 * pAction->getLyricsPixelSize();
    }
    if (pNote && pNote->isVisible())
        dBelowPx = std::max(dBelowPx, controlsBelowPx(pNote));
    return CFitExtent{dHighNotes, dHighStaff, dLow, dBelowPx, dAboveStaffPx, dAboveNotesPx};
}

} // namespace

void CGui::scrollSpTonesYToFit()
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    if (pDoc->m_nPractMode != 1 || pDoc->m_vSpTonePitch.empty() || !m_pYScrZ)
        return;
    const std::vector<int>& v = pDoc->m_vSpTonePitch;
    const double m = std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    const double dZoom = m_pYScrZ->zoomF();
    if (!m_pActionWidget || dZoom <= 0) {
        m_pYScrZ->setX1Anim(m - (m_pYScrZ->x2() - m_pYScrZ->x1()) / 2, 0.5);
        return;
    }
    // The tones with their note heads, the staff with the staff head's
    // signs (clef, octave mark, key) beside it, and the lyrics band below
    // are shown whole and centred: scrolled there, and zoomed out from the
    // zoom the fit starts from (below) as far as the view's height needs.
    // The tones and note heads stay below the bar numbers, which cover the
    // view's top.
    // The band keeps its pixel height at any zoom; below it a margin stays
    // clear of the rating bar, at least as high as the staff head's
    // control strip, which covers the staff head's bottom.
    m_pActionWidget->adaptLyricsY0Pitch();
    const CFitExtent ext = fitExtent(*pDoc, m_pActionWidget, m_pNoteWidget, m_pYScrZ);
    const double dLow = ext.dLow, dBelowPx = ext.dBelowPx;
    const double dPx = dZoom * std::abs(m_pYScrZ->x2() - m_pYScrZ->x1());

    // A fit that zoomed out to make room starts the next fit from the zoom
    // it started from, unless the singer zoomed since: the view frames the
    // same tones the same way whatever fits came before, so a transposition
    // and its way back leave the view as the import framed it.
    const bool bOwnZoom = m_dFitBaseZoom > 0 && std::abs(dZoom - m_dFitLeftZoom) <= 1e-9 * dZoom;
    const double dStartZoom = bOwnZoom ? m_dFitBaseZoom : dZoom;
    struct CTop
    {
        double dPitch, dMarginPx;
    };
    const CTop tops[2] = {{ext.dHighStaff, ext.dAboveStaffPx}, {ext.dHighNotes, ext.dAboveNotesPx}};
    double z = dStartZoom;
    for (const CTop& t : tops) {
        const double dRoomPx = dPx - t.dMarginPx - dBelowPx;
        if (t.dPitch > dLow && dRoomPx > 0)
            z = std::min(z, dRoomPx / (t.dPitch - dLow));
    }
    // The pitch axis runs downwards from x1 at the top: the lowest x1 that
    // keeps every top in view, and half of the room left above it.
    double dTop = -HUGE_VAL;
    for (const CTop& t : tops)
        dTop = std::max(dTop, t.dPitch + t.dMarginPx / z);
    const double dBottom = dLow - dBelowPx / z;
    const double dX1 = dTop + (dPx / z - (dTop - dBottom)) / 2;
    if (z != dZoom)
        m_pYScrZ->setScrollZoom(dX1, z);
    else
        m_pYScrZ->setX1Anim(dX1, 0.5);
    m_dFitBaseZoom = dStartZoom;
    m_dFitLeftZoom = m_pYScrZ->zoomF();
}

void CGui::keepStaffSignsInView(int nShrunkPx)
{
    if (nShrunkPx <= 0 || !m_pYScrZ || m_pYScrZ->isAnimRunning())
        return;
    if (m_pitchBeforeFit.bKept) {
        fitFromBeforeFit();
        return;
    }
    const QRectF rc = staffSigns(m_pNoteWidget);
    const double dZoom = m_pYScrZ->zoomF();
    const double dPx = dZoom * std::abs(m_pYScrZ->x2() - m_pYScrZ->x1());
    // Before, the view reached nShrunkPx / 2 further up and down.
    const double dHalf = nShrunkPx / 2.0;
    if (rc.isNull() || dZoom <= 0 || rc.top() + dHalf < 0 || rc.bottom() + dHalf > dPx + nShrunkPx)
        return;
    const CPitchBeforeFit before{true, m_pYScrZ->x12(), dZoom, m_pYScrZ->pixelB() + nShrunkPx};
    QScopedValueRollback<bool> own(m_bFittingPitch, true);
    if (fitStaffSigns())
        m_pitchBeforeFit = before;
}

void CGui::giveBackStaffSignsFit()
{
    if (m_pitchBeforeFit.bKept && m_pYScrZ && !m_pYScrZ->isAnimRunning())
        fitFromBeforeFit();
}

void CGui::fitFromBeforeFit()
{
    QScopedValueRollback<bool> own(m_bFittingPitch, true);
    const CPitchBeforeFit before = m_pitchBeforeFit;
    m_pYScrZ->setScrollZoom12(before.dCentre, before.dZoom);
    // The view as high as it was before: the window as it was, and
    // nothing more to give back. Lower: fitted as if shrunk in one step.
    if (m_pYScrZ->pixelB() >= before.nViewPx)
        m_pitchBeforeFit = CPitchBeforeFit();
    else
        fitStaffSigns();
}

bool CGui::fitStaffSigns()
{
    const QRectF rc = staffSigns(m_pNoteWidget);
    const double dZoom = m_pYScrZ->zoomF();
    if (rc.isNull() || dZoom <= 0)
        return false;
    const double dPx = dZoom * std::abs(m_pYScrZ->x2() - m_pYScrZ->x1());
    const double dTopPx = SIGN_MARGIN_PX, dBottomPx = dPx - controlsBelowPx(m_pNoteWidget);
    if (rc.top() >= dTopPx && rc.bottom() <= dBottomPx)
        return false;
    const double x1 = m_pYScrZ->x1();
    const double dHigh = x1 - rc.top() / dZoom, dLow = x1 - rc.bottom() / dZoom;
    if (rc.height() <= dBottomPx - dTopPx) {
        // Scrolled as little as brings them whole into view.
        const double dShiftPx = rc.top() < dTopPx ? rc.top() - dTopPx : rc.bottom() - dBottomPx;
        m_pYScrZ->setX1(x1 - dShiftPx / dZoom);
    } else if (dBottomPx - dTopPx > 1) {
        const double z = (dBottomPx - dTopPx) / (dHigh - dLow);
        m_pYScrZ->setScrollZoom(dHigh + dTopPx / z, z);
    } else {
        return false;
    }
    return true;
}

void CGui::on_pitchAxisUpdate()
{
    // The window moved at an unchanged length: scrolled or zoomed by the
    // user or by a fit to the tones, so what the fit for a lower view took
    // is no longer given back. A new length is the view's resize.
    if (!m_bFittingPitch && m_pYScrZ->pixelB() == m_nPitchAxisPx)
        m_pitchBeforeFit = CPitchBeforeFit();
    m_nPitchAxisPx = m_pYScrZ->pixelB();
}
