// The kernel's notifications, relayed to the widgets that show the change,
// in a fixed order; every widget pointer is tested first (it is null before
// the main window exists and after it is gone). Most slots end by
// recomputing the current discrete pitch, which reaches the panels only when
// it changed.

#include "Gui.h"

#include "ActionWidget.h"
#include "ClavWidget.h"
#include "Clock.h"
#include "ConfigSound.h"
#include "CourseConst.h"
#include "CourseManager.h"
#include "CourseSpecialBehav.h"
#include "DisplayWidget.h"
#include "GlobalConst.h"
#include "MagnifierWidget.h"
#include "MainWindow.h"
#include "MusicChord.h"
#include "NoteWidget.h"
#include "OvertoneWidget.h"
#include "PitchWidget.h"
#include "ScaleWidget.h"
#include "ScrollZoomWidget.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "SongSample.h"
#include "SoundBar.h"
#include "SoundWidget.h"
#include "UnaskedWindow.h"

#include <QMessageBox>

namespace {

// The displayed pitch range as the views normalise it.
void displRange(const CSongDoc* pDoc, int& nLow, int& nHigh)
{
    // Both the full document update and the recognition settings update take the range from here.
    // This matters because the second compares its result with the range that the first gave to
    // the pitch bar.
    ActionWidget::normDisplRange(pDoc->m_recogSett.m_nDisplPitchLow, pDoc->m_recogSett.m_nDisplPitchHigh, nLow, nHigh);
}

} // namespace

void CGui::on_configSoundUpdate()
{
    if (!m_pSoundBar)
        return;
    const CConfigSound* c = g_pKernel->getConfigSound();
    m_pSoundBar->setWaveInThr(c->m_dWaveInThreshold);
    m_pSoundBar->setWaveOutVol(c->m_nWaveOutVol);
    m_pSoundBar->setMidiOutVol(c->m_nMidiOutVol);
}

void CGui::on_docModified()
{
    if (m_pMainWindow)
        m_pMainWindow->on_modified();
}

// The full refresh: each widget that exists gets its general update, and both scroll bars are set
// up anew without asking what changed. Values that the document keeps per practice mode are read
// at index m, so a change of mode brings in that mode's duration, scroll position, zoom and marked
// area.
void CGui::on_docUpdate()
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const int m = pDoc->m_nPractMode;
    if (m_pMainWindow)
        m_pMainWindow->on_update();
    adaptSoundBarTempoAndRecog();
    if (m_pXScrZ) {
        m_pXScrZ->setTotalX(0, pDoc->m_dDocDur[m], false);
        m_pXScrZ->setScrollZoom(pDoc->m_guiValues.m_dXScroll[m], pDoc->m_guiValues.m_dXZoom[m]);
        m_pXScrZ->forceNewBackground();
        // This notification carries no times, so the three cursor positions are fetched from the
        // kernel. The first argument tells the bar which of its cursors is meant.
        m_pXScrZ->setCursorPos(m_nXScrZPlayCursor, g_pKernel->getPlayCursor());
        m_pXScrZ->setCursorPos(m_nXScrZPlayStart, g_pKernel->getPlayStart());
        m_pXScrZ->setCursorPos(m_nXScrZMouseCursor, g_pKernel->getMouseCursor());
        m_pXScrZ->setMarkAreaPos(m_nXScrZArea, pDoc->m_dAreaStart[m], pDoc->m_dAreaEnd[m]);
    }
    if (m_pYScrZ) {
        int nLow, nHigh;
        displRange(pDoc, nLow, nHigh);
        // Half a semitone is added at either end, so that the outermost pitches get a full row and
        // not half of one. The high end goes in first: a displayed range of 40 to 60 is passed as
        // 60.5 and 39.5.
        m_pYScrZ->setTotalX(nHigh + 0.5, nLow - 0.5, true);
        m_pYScrZ->setScrollZoom12(pDoc->m_guiValues.m_dYPos[m], pDoc->m_guiValues.m_dYZoom[m]);
        m_pYScrZ->forceNewBackground();
    }
    if (m_pActionWidget)
        m_pActionWidget->on_update();
    if (m_pScaleWidget)
        m_pScaleWidget->on_update();
    if (m_pClavWidget)
        m_pClavWidget->on_update();
    if (m_pNoteWidget)
        m_pNoteWidget->on_update();
    if (m_pMagnifierWidget)
        m_pMagnifierWidget->on_update();
    if (m_pPitchWidget)
        m_pPitchWidget->on_update();
    if (m_pDisplayWidget)
        m_pDisplayWidget->_on_update();
    if (m_pSoundWidget)
        m_pSoundWidget->on_update();
    if (m_pOvertoneWidget)
        m_pOvertoneWidget->on_update();
    // Comes last, when the widgets have already taken over the new document. If pitch, rating and
    // note come out as before, the panels hear nothing more from this call.
    updateCurrectDiscretePitch();
}

void CGui::on_docSongSampleUpdate(int nSample0, int nSample1)
{
    if (m_pMainWindow)
        m_pMainWindow->on_songSampleUpdate(nSample0, nSample1);
    if (m_pActionWidget)
        m_pActionWidget->on_songSampleUpdate(nSample0, nSample1);
    if (m_pNoteWidget)
        m_pNoteWidget->on_songSampleUpdate(nSample0, nSample1);
    if (m_pMagnifierWidget)
        m_pMagnifierWidget->on_songSampleUpdate(nSample0, nSample1);
    if (m_pPitchWidget)
        m_pPitchWidget->on_songSampleUpdate(nSample0, nSample1);
    if (m_pOvertoneWidget)
        m_pOvertoneWidget->on_songSampleUpdate(nSample0, nSample1);

    // Free practice draws the sung semitones into the time bar's strip:
    // while recording at most ten times a second.
    if (m_pXScrZ && g_pKernel->getDoc()->m_nPractMode == 0 && m_xScrZShowState == XSCRZ_TONES) {
        // New samples keep arriving during a recording, and each renewal redraws the background of
        // the whole strip, so only this state is slowed down.
        if (g_pKernel->getSoundState() == CKernel::SOUND_RECORD) {
            const double now = getTickSecs();
            // A negative time means that no interval has begun. The first update then only starts
            // the clock and draws nothing. With a start at 10.00, an update at 10.05 is passed
            // over, while one at 10.12 redraws the strip and starts the next interval at 10.12.
            if (m_dLastOverviewRenewal < 0)
                m_dLastOverviewRenewal = now;
            else if (now > m_dLastOverviewRenewal + 0.1) {
                m_dLastOverviewRenewal = now;
                m_pXScrZ->forceNewBackground();
            }
        } else {
            // Without a running recording each change is drawn at once, so the strip does not stay
            // behind by an update that fell inside the tenth of a second.
            m_pXScrZ->forceNewBackground();
        }
    }
    updateCurrectDiscretePitch();
}

void CGui::on_docRecogSettUpdate()
{
    adaptSoundBarTempoAndRecog();
    if (m_pYScrZ) {
        int nLow, nHigh;
        displRange(g_pKernel->getDoc(), nLow, nHigh);
        // Most recognition settings leave the displayed range alone, so the bar is touched only if
        // one of its ends differs. Comparing doubles exactly is sound here, because a whole number
        // plus or minus 0.5 has an exact representation. Scroll and zoom are not set again, unlike
        // in the full document update.
        if (m_pYScrZ->x0() != nHigh + 0.5 || m_pYScrZ->x3() != nLow - 0.5) {
            m_pYScrZ->setTotalX(nHigh + 0.5, nLow - 0.5, true);
            m_pYScrZ->forceNewBackground();
        }
    }
    if (m_pActionWidget)
        m_pActionWidget->on_recogSettUpdate();
    if (m_pClavWidget)
        m_pClavWidget->on_recogSettUpdate();
    if (m_pMagnifierWidget)
        m_pMagnifierWidget->on_recogSettUpdate();
    if (m_pPitchWidget)
        m_pPitchWidget->on_recogSettUpdate();
    if (m_pOvertoneWidget)
        m_pOvertoneWidget->on_recogSettUpdate();
    updateCurrectDiscretePitch();
}

void CGui::on_docRatingSettUpdate()
{
    if (m_pActionWidget)
        m_pActionWidget->on_ratingSettUpdate();
    // The strip shows rated semitones only in free practice and only in its tone view. In any
    // other case new rating settings change nothing in it and the redraw is spared.
    if (m_pXScrZ && g_pKernel->getDoc()->m_nPractMode == 0 && m_xScrZShowState == XSCRZ_TONES)
        m_pXScrZ->forceNewBackground();
    if (m_pMagnifierWidget)
        m_pMagnifierWidget->on_ratingSettUpdate();
    if (m_pPitchWidget)
        m_pPitchWidget->on_ratingSettUpdate();
    updateCurrectDiscretePitch();
}

void CGui::on_docDisplaySettUpdate()
{
    if (m_pDisplayWidget)
        m_pDisplayWidget->_on_displaySettUpdate();
    if (m_pActionWidget)
        m_pActionWidget->on_displaySettUpdate();
    if (m_pXScrZ && g_pKernel->getDoc()->m_nPractMode == 0 && m_xScrZShowState == XSCRZ_TONES)
        m_pXScrZ->forceNewBackground();
    if (m_pClavWidget)
        m_pClavWidget->on_displaySettUpdate();
    if (m_pNoteWidget)
        m_pNoteWidget->on_displaySettUpdate();
    if (m_pMagnifierWidget)
        m_pMagnifierWidget->on_displaySettUpdate();
    if (m_pPitchWidget)
        m_pPitchWidget->on_displaySettUpdate();
    updateCurrectDiscretePitch();
}

void CGui::on_docSoundSettUpdate()
{
    if (m_pMainWindow)
        m_pMainWindow->on_soundSettUpdate();
    adaptSoundBarTempoAndRecog();
    if (m_pSoundWidget)
        m_pSoundWidget->on_soundSettUpdate();
    if (m_pActionWidget)
        m_pActionWidget->on_soundSettUpdate();
}

void CGui::on_docNoteSettUpdate()
{
    if (m_pNoteWidget)
        m_pNoteWidget->on_noteSettUpdate();
    if (m_pMainWindow)
        m_pMainWindow->on_noteSettUpdate();
    if (m_pActionWidget)
        m_pActionWidget->on_noteSettUpdate();
    updateCurrectDiscretePitch();
}

void CGui::on_docClavSettUpdate(int nClavID)
{
    if (m_pClavWidget)
        m_pClavWidget->on_clavSettUpdate(nClavID);
    if (m_pOvertoneWidget)
        m_pOvertoneWidget->on_clavSettUpdate(nClavID);
}

void CGui::on_recOctUpdate(int nOct, bool bOctAuto, bool bFromAuto)
{
    if (m_pMainWindow)
        m_pMainWindow->on_recOctUpdate(nOct, bOctAuto, bFromAuto);
}

// Only one tone has a new rating, but the strip has no partial redraw here, so its whole
// background is renewed. The practice mode is not asked: mode 1, whose given tones
// updateCurrectDiscretePitch looks up, must get the redraw too.
void CGui::on_spToneRatingUpdate(int nInd)
{
    if (m_pMainWindow)
        m_pMainWindow->on_spToneRatingUpdate(nInd);
    if (m_pActionWidget)
        m_pActionWidget->on_spToneRatingUpdate(nInd);
    if (m_pXScrZ && m_xScrZShowState == XSCRZ_TONES)
        m_pXScrZ->forceNewBackground();
}

void CGui::on_playCursorUpdate(double t)
{
    if (m_pMainWindow)
        m_pMainWindow->on_playCursorUpdate(t);
    if (m_pActionWidget)
        m_pActionWidget->on_playCursorUpdate(t);
    if (m_pScaleWidget)
        m_pScaleWidget->on_playCursorUpdate(t);
    if (m_pNoteWidget)
        m_pNoteWidget->on_playCursorUpdate(t);
    if (m_pXScrZ)
        m_pXScrZ->setCursorPos(m_nXScrZPlayCursor, t);
    if (m_pMagnifierWidget)
        m_pMagnifierWidget->on_playCursorUpdate(t);
    if (m_pPitchWidget)
        m_pPitchWidget->on_playCursorUpdate(t);
    if (m_pOvertoneWidget)
        m_pOvertoneWidget->on_playCursorUpdate(t);
    // Has an effect mainly during playback and recording. In the other states the current pitch is
    // taken at the mouse cursor, which this slot does not move.
    updateCurrectDiscretePitch();
}

// Does not recompute the current pitch, since that is read at the play cursor or the mouse cursor
// and never at the play start.
void CGui::on_playStartUpdate(double t)
{
    if (m_pActionWidget)
        m_pActionWidget->on_playStartUpdate(t);
    if (m_pScaleWidget)
        m_pScaleWidget->on_playStartUpdate(t);
    if (m_pXScrZ)
        m_pXScrZ->setCursorPos(m_nXScrZPlayStart, t);
    if (m_pMagnifierWidget)
        m_pMagnifierWidget->on_playStartUpdate(t);
}

void CGui::on_mouseCursorUpdate(double t)
{
    if (m_pMainWindow)
        m_pMainWindow->on_mouseCursorUpdate(t);
    if (m_pActionWidget)
        m_pActionWidget->on_mouseCursorUpdate(t);
    if (m_pScaleWidget)
        m_pScaleWidget->on_mouseCursorUpdate(t);
    if (m_pNoteWidget)
        m_pNoteWidget->on_mouseCursorUpdate(t);
    if (m_pXScrZ)
        m_pXScrZ->setCursorPos(m_nXScrZMouseCursor, t);
    if (m_pMagnifierWidget)
        m_pMagnifierWidget->on_mouseCursorUpdate(t);
    if (m_pPitchWidget)
        m_pPitchWidget->on_mouseCursorUpdate(t);
    if (m_pOvertoneWidget)
        m_pOvertoneWidget->on_mouseCursorUpdate(t);
    // The counterpart to the play cursor: during playback and recording the pitch follows the play
    // cursor, and moving the mouse then leaves it as it is.
    updateCurrectDiscretePitch();
}

void CGui::on_clavMarkPitchUpdate()
{
    if (m_pActionWidget)
        m_pActionWidget->on_clavMarkPitchUpdate();
    if (m_pMagnifierWidget)
        m_pMagnifierWidget->on_clavMarkPitchUpdate();
    if (m_pOvertoneWidget)
        m_pOvertoneWidget->on_clavMarkPitchUpdate();
}

void CGui::on_areaUpdate(double t0, double t1)
{
    if (m_pActionWidget)
        m_pActionWidget->on_areaUpdate(t0, t1);
    if (m_pScaleWidget)
        m_pScaleWidget->on_areaUpdate(t0, t1);
    if (m_pXScrZ) {
        const CSongDoc* pDoc = g_pKernel->getDoc();
        const int m = pDoc->m_nPractMode;
        // The time bar takes the area from the document's entry for the current practice mode, as
        // in the full update, while the other widgets get the times passed in.
        m_pXScrZ->setMarkAreaPos(m_nXScrZArea, pDoc->m_dAreaStart[m], pDoc->m_dAreaEnd[m]);
    }
    if (m_pMagnifierWidget)
        m_pMagnifierWidget->on_areaUpdate(t0, t1);
}

// The pens depend on the sound state and on m_bMouseCursorSupr, so this has to run again whenever
// one of the two changes.
void CGui::setTimeBarCursorPens(CKernel::SoundState s)
{
    if (!m_pXScrZ)
        return;
    const QColor col = s == CKernel::SOUND_RECORD ? COL_RECORD_CURSOR : COL_PLAY_CURSOR;
    // Width 0 makes a cosmetic pen, one pixel wide at any scale. The dashes tell the start mark
    // from the play cursor, which has the same colour.
    QPen penStart(QBrush(col), 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    m_pXScrZ->setCursorPen(m_nXScrZPlayCursor, QPen(col));
    m_pXScrZ->setCursorPen(m_nXScrZPlayStart, penStart);
    // The mouse cursor is hidden by a transparent pen and not removed. Its position goes on being
    // updated, so it reappears in the right place once a visible pen is set.
    const bool bHideMouse = s == CKernel::SOUND_RECORD || m_bMouseCursorSupr;
    m_pXScrZ->setCursorPen(m_nXScrZMouseCursor, bHideMouse ? QPen(Qt::transparent) : QPen(COL_MOUSE_CURSOR));
}

void CGui::on_soundStateUpdate(CKernel::SoundState s)
{
    if (m_pSoundBar)
        m_pSoundBar->setSoundState(s);
    if (m_pMainWindow)
        m_pMainWindow->on_soundStateUpdate(s);
    if (m_pActionWidget)
        m_pActionWidget->on_soundStateUpdate(s);
    if (m_pScaleWidget)
        m_pScaleWidget->on_soundStateUpdate(s);
    // The time bar has no sound state slot of its own, so its share of the change is done here.
    setTimeBarCursorPens(s);
    if (m_pNoteWidget)
        m_pNoteWidget->on_soundStateUpdate(s);
    if (m_pMagnifierWidget)
        m_pMagnifierWidget->on_soundStateUpdate(s);
    if (m_pPitchWidget)
        m_pPitchWidget->on_soundStateUpdate(s);
    if (m_pOvertoneWidget)
        m_pOvertoneWidget->on_soundStateUpdate(s);
    // Needed even if no cursor moved: starting or stopping switches the time at which the pitch is
    // read between the mouse cursor and the play cursor.
    updateCurrectDiscretePitch();

    // A course exercise may put the cursor back to the start after a take
    // in which nothing valid was sung.
    const CSongDoc* pDoc = g_pKernel->getDoc();
    // Acts only on the step from playing or recording to off. A repeated notification of off finds
    // off as the last state too and leaves the cursor where the user may have put it since.
    if (pDoc->m_nPractMode == 1 && g_pKernel->getCourseBehav().m_bStartToneOnly && s == CKernel::SOUND_OFF &&
        !pDoc->m_bExPassed && (m_lastSoundState == CKernel::SOUND_PLAY || m_lastSoundState == CKernel::SOUND_RECORD)) {
        const CSongRecording* pRec = pDoc->getRec();
        if (pRec && !pRec->hasTake()) {
            // The view is scrolled back only if it does not begin at zero already, which avoids an
            // animation without movement.
            if (m_pXScrZ && m_pXScrZ->x1() != 0.0)
                m_pXScrZ->setX1Anim(0.0, 0.5);
            g_pKernel->setPlayCursor(0.0);
        }
    }
    // Must stay behind the test above, which needs the state before this change. Set earlier, it
    // would equal s, and the return to the start would never happen.
    m_lastSoundState = s;
}

void CGui::on_waveInLevelUpdate(double dLevel)
{
    if (m_pSoundBar)
        m_pSoundBar->setWaveInLevel(dLevel);
}

void CGui::on_clavReset(int nClavID)
{
    if (m_pClavWidget)
        m_pClavWidget->on_clavReset(nClavID);
    if (m_pOvertoneWidget)
        m_pOvertoneWidget->on_clavReset(nClavID);
}

void CGui::on_exPassed()
{
    if (m_pDisplayWidget)
        m_pDisplayWidget->_on_exPassed();
    const CCourseManager* pCm = g_pKernel->getCourseManager();
    // The order of the tests matters: the open exercise is asked for only after it is known that
    // there is a course manager and that an exercise is open.
    if (pCm && pCm->isOpenEx() && pCm->getOpenEx().m_sCourse == COURSE_VARREL) {
        // The rating's finding when a recording ends, also at the piece's
        // end by itself: the box waits for a click.
        showUnaskedMessage(
            m_pMainWindow, QMessageBox::Information, tr("Blatt-Sing-Kurs"),
            tr("<h2><i><font color=blue>Herzlichen Glückwunsch, alles richtig!</font></i></h2><p>Es wurden nun zum "
               "Vergleich die Halbtonkästchen eingeblendet, und beim Vorspielen hören Sie auch die Solltöne.</p>"));
    }
}

// Works out three values for the current time: pitch, rating and note. The rating is -1 for none,
// 0 for a value up to 0.5 and 1 above that. The result is compared with the one last sent, so the
// slots may call this as often as they like.
void CGui::updateCurrectDiscretePitch()
{
    CKernel* k = g_pKernel;
    const CSongDoc* pDoc = k->getDoc();
    const CKernel::SoundState st = k->getSoundState();
    const double t =
        (st == CKernel::SOUND_PLAY || st == CKernel::SOUND_RECORD) ? k->getPlayCursor() : k->getMouseCursor();
    CSongSample sam;
    k->getInterpolSongSample(t, sam, false, -1, -1);

    // These defaults stand if there is no tone at this time or no valid sample. They are sent like
    // any other result, which is how the panels learn that a pitch has ended.
    int nPitch = NO_PITCH, nRating = -1;
    CMusicNote note;
    if (pDoc->m_nPractMode == 1) {
        const int nTone = pDoc->getSpToneFromTime(t);
        if (nTone >= 0) {
            // In mode 1 the pitch is that of the given tone, whatever was sung. The sample only
            // enters the rating.
            nPitch = pDoc->m_vSpTonePitch[size_t(nTone)];
            const double r =
                pDoc->m_ratingSett.getSamRatingForModeSpec(sam, nPitch, pDoc->getSpToneSoftTolF(nTone), nullptr);
            // A negative value means that there is no rating and must be caught first, as it would
            // otherwise pass for 0. So -1 gives -1, 0.5 gives 0 and 0.6 gives 1.
            nRating = r < 0 ? -1 : (r <= 0.5 ? 0 : 1);
            const int nChord = pDoc->m_vSpToneChordFirst[size_t(nTone)];
            // The tone has a range of chords, from first to last. A first index beyond the last,
            // such as 5 and 4, means an empty range. The note then stays at its default, as it
            // does for a chord without notes.
            if (nChord >= 0 && nChord <= pDoc->m_vSpToneChordLast[size_t(nTone)] &&
                size_t(nChord) < pDoc->m_vSpChords.size() && !pDoc->m_vSpChords[size_t(nChord)].m_notes.empty()) {
                note = pDoc->m_vSpChords[size_t(nChord)].m_notes.front();
                // Changes the local copy only; the document's chord keeps its own index.
                note.m_nToneIndex = 1;
            }
        }
    } else if (sam.m_bValid) {
        nPitch = sam.m_nCurrDiscrPitch;
        nRating = pDoc->m_ratingSett.getSamRatingForModeFree(sam) <= 0.5 ? 0 : 1;
    }
    // An overriding pitch replaces the computed one. Rating and note belonged to the replaced
    // pitch and are cleared: a computed 60 rated 0 under an override of 62 is sent as 62, -1 and
    // an empty note. If both pitches agree, rating and note are kept.
    if (m_nOverwrittenPitch != NO_PITCH && m_nOverwrittenPitch != nPitch) {
        nPitch = m_nOverwrittenPitch;
        nRating = -1;
        note = CMusicNote();
    }
    if (nPitch == m_nCurrPitch && nRating == m_nCurrRating && CMusicNote::compare(note, m_currNote, true))
        return;
    // Stored before the widgets are told, so that a call coming back here from one of them
    // compares with the new values and does not send the same change again.
    m_nCurrPitch = nPitch;
    m_nCurrRating = nRating;
    m_currNote = note;
    if (m_pMainWindow)
        m_pMainWindow->on_currDiscretePitchUpdate(nPitch, nRating, note);
    if (m_pClavWidget)
        m_pClavWidget->on_currDiscretePitchUpdate(nPitch, nRating, note);
    if (m_pNoteWidget)
        m_pNoteWidget->on_currDiscretePitchUpdate(nPitch, nRating, note);
    if (m_pPitchWidget)
        m_pPitchWidget->on_currDiscretePitchUpdate(nPitch, nRating, note);
    if (m_pOvertoneWidget)
        m_pOvertoneWidget->on_currDiscretePitchUpdate(nPitch, nRating, note);
}
