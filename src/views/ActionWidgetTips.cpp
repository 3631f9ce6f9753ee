// ActionWidget: what the view says about what lies under the mouse (status
// texts and tooltips), and the accidental menu of a target tone.

#include "ActionWidget.h"

#include "GlobalConst.h"
#include "Graphics.h"
#include "KeyTools.h"
#include "NumTools.h"
#include "PitchTools.h"
#include "SongDoc.h"

#include <QAction>
#include <QHelpEvent>
#include <QToolTip>

namespace {

// The tone tooltips' hints accompany the first two different tones of each
// kind in a run; shared by every view of the process.
struct CToolTipHints
{
    int nLastTone[2] = {-1, -1}; // kinds 4 and 5
    int nLastKind = -1;
    int nCount[2] = {0, 0};
};

// The static is created at the first call and lives until the process ends, so the counts carry
// over between views.
CToolTipHints& hints()
{
    static CToolTipHints s_hints;
    return s_hints;
}

} // namespace

void ActionWidget::resetToolTipHints()
{
    // The counts return to 0 and the last tones to -1, so even the tone hinted at last counts as
    // new.
    hints() = CToolTipHints();
}

QString ActionWidget::getStatusText(int nKind) const
{
    // The hint about dragging a range is left out while a course locks tone ranges.
    const bool bSuffix = !isCourseLock(&CCourseSpecialBehav::m_bNoToneRange);
    const QString sSuffix =
        bSuffix ? tr(" Klicken und ziehen, um einen Übebereich mit mehreren Tönen aufzuziehen.") : QString();
    switch (nKind) {
    case HOVER_PLAY_CURSOR:
        return tr("Play-Cursor. Bewegen durch Linksklick auf neue Stelle.");
    case HOVER_PLAY_START:
        return tr("Letzter Vorspielanfang. Zurück-Knopf in der Sound-Leiste springt dorthin zurück.");
    case HOVER_MARK_PITCH:
        return tr("Markierung zum Üben einzelner Töne. Veränderbar durch Klick auf Klaviatur (rechts).");
    case HOVER_PAGE_TURN:
        return tr("Umblättermarke. Ziehen mit Maustaste. Linke Bildhälfte -> kontinuierliches Mitscrollen.");
    case HOVER_SP_TONE:
        return tr("Klicken, um den Ton vorzuspielen.") + sSuffix;
    case HOVER_SP_TONE_RATING:
        return tr("Bewertungsleiste Töne.") + sSuffix;
    default:
        break;
    }
    // Reached by every kind without a text of its own: general help on scrolling and zooming.
    const QString sShift = getKeyModifierName(Qt::SHIFT), sCtrl = getKeyModifierName(Qt::CTRL);
    return tr("Scrollen: R-Maustaste; (%1 +) Mausrad.  Zoom: %2 + R-Maustaste; %2 + (%3 +) Mausrad.")
        .arg(sShift, sCtrl, sShift);
}

// The rich tooltip of the tone under the mouse: its name, its rating and,
// for the first tones, how to mark several of them.
bool ActionWidget::showToneToolTip(int nKind, const QPoint& globalPos)
{
    // Checked first, because m_nMouseSpTone is used below as an index without a further test.
    const bool bOver = nKind == HOVER_SP_TONE ? isMouseOverCurrSpTone() : isMouseOverCurrSpToneRating();
    if (!bOver)
        return false;
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const int k = m_nMouseSpTone;
    const bool bInternat = g_pKernel->useInternatTones();
    QString sName;
    // The spelled note of the tone's first chord is preferred, as it tells fis from ges. Without a
    // usable chord, or if that is a rest, the name comes from the pitch alone.
    const int c = pDoc->m_vSpToneChordFirst[size_t(k)];
    if (c >= 0 && c <= pDoc->m_vSpToneChordLast[size_t(k)] && c < int(pDoc->m_vSpChords.size()) &&
        !pDoc->m_vSpChords[size_t(c)].isRest()) {
        const CMusicNote& note = pDoc->m_vSpChords[size_t(c)].m_notes[0];
        sName = getNoteString(bInternat, modPos(note.m_nStep - 60, 7), note.m_nAlter);
    }
    if (sName.isEmpty())
        sName = getToneNameShort(bInternat, getOctaveTone(pDoc->m_vSpTonePitch[size_t(k)]));

    QString sText = QString("<p style='white-space:pre'><b>%1</b>").arg(sName);
    CSpToneRating rating;
    // A tone beyond the known ratings keeps the default rating.
    if (k < g_pKernel->getNumSpToneRatings())
        g_pKernel->getSpToneRating(k, rating);
    if (rating.m_bRated) {
        const QString sOk = getMixRGBColor(0.5, COL_RATING_OK, Qt::black, 255).name();
        const QString sBad = getMixRGBColor(0.2, COL_RATING_NOK, Qt::black, 255).name();
        sText += "<br>";
        // 0.5 still counts as ok, the same limit as for the two note colours in the score.
        if (rating.m_dRating <= 0.5)
            sText += QString("<font color=%1><b>%2</b></font>").arg(sOk, tr("ok"));
        else
            sText += QString("<font color=%1><b>%2</b></font>")
                         .arg(sBad, rating.m_dDeviation > 0 ? tr("zu hoch") : tr("zu tief"));
        // The deviation is in semitones, shown as signed cents: 0.35 reads +35.
        sText += tr(" (%1 Cent)").arg(QString::asprintf("%+d", RND(rating.m_dDeviation * 100)));
    }

    const bool bToneLock = isCourseLock(&CCourseSpecialBehav::m_bNoToneRange);
    CToolTipHints& h = hints();
    const int nK = nKind == HOVER_SP_TONE ? 0 : 1;
    // Has to be worked out before the last tone and kind are updated below.
    const bool bNewPlace = h.nLastKind != nKind || h.nLastTone[nK] != k;
    // Resting on one tone counts once, but only the last tone is remembered: going from A to B and
    // back to A makes three, and the hint is gone. Under a course lock nothing is counted, so the
    // hints are still available later.
    if (h.nLastTone[nK] != k) {
        if (!bToneLock)
            h.nCount[nK]++;
        h.nLastTone[nK] = k;
    }
    h.nLastKind = nKind;
    if (h.nCount[nK] <= 2 && !bToneLock) {
        if (nKind == HOVER_SP_TONE) {
            sText += tr("<br>Klicken und ziehen Sie, um einen Übebereich<br>mit mehreren Tönen zu markieren.");
            if (!pDoc->m_bScoreFile)
                sText += tr("<br>R-Maustaste: Alteration festlegen (fis/ges).");
        } else {
            sText += tr("<br>Klicken und ziehen, um einen Übebereich mit mehreren Tönen zu markieren.");
        }
    }
    sText += "</p>";
    // Qt leaves a tip where it is if its text does not change, and two tones can have the same
    // text. Showing a blank first makes the tip move to the new tone.
    if (bNewPlace)
        QToolTip::showText(globalPos, " ", this);
    QToolTip::showText(globalPos, sText, this);
    return true;
}

// Handles tooltip requests itself and passes all other events to QWidget. Plain texts are
// collected in sText and shown at the end; the tone kinds show their own rich tip and return
// early.
bool ActionWidget::event(QEvent* pEvent)
{
    if (pEvent->type() != QEvent::ToolTip)
        return QWidget::event(pEvent);
    QHelpEvent* pHelp = static_cast<QHelpEvent*>(pEvent);
    QString sText;
    switch (m_nHoverKind) {
    case HOVER_PLAY_CURSOR:
        sText = tr("Play-Cursor.\nBewegen durch Linksklick auf neue Stelle.");
        break;
    case HOVER_PLAY_START:
        sText = tr("Letzter Vorspielanfang.\nZurück-Knopf in der Sound-Leiste verwenden, um hierhin zu springen.");
        break;
    case HOVER_MARK_PITCH:
        sText = tr("Markierung zum Üben einzelner Töne.\nMarkieren Sie einen Ton durch Klick auf die Klaviatur "
                   "(rechts),\nund versuchen Sie dann, ihn nachzusingen.\nSie können auch mehrere Töne "
                   "gleichzeitig markieren\n(Haltepedal: %1-Taste).\nLöschen durch erneuten Klick auf die "
                   "gleiche Klaviertaste.")
                    .arg(getKeyModifierName(Qt::CTRL));
        break;
    case HOVER_PAGE_TURN:
        sText = tr("Umblättermarke.\nZiehen Sie diese an die Stelle, an der beim Vorspielen umgeblättert\nwerden "
                   "soll.\nWenn sich die Marke in der linken Bildhälfte befindet, wird nicht\numgeblättert, "
                   "sondern kontinuierlich mitgescrollt (wobei der Cursor\nan der Markenposition fixiert wird).");
        break;
    case HOVER_SP_TONE:
    case HOVER_SP_TONE_RATING:
        if (showToneToolTip(m_nHoverKind, pHelp->globalPos()))
            return true;
        break;
    default:
        break;
    }
    // No text means nothing to explain here, or the mouse has left the tone. The old tip is
    // removed and the event ignored, so that a parent widget may answer it.
    if (sText.isEmpty()) {
        QToolTip::hideText();
        pEvent->ignore();
    } else {
        QToolTip::showText(pHelp->globalPos(), sText, this);
    }
    return true;
}

void ActionWidget::on_spToneAlt()
{
    const QAction* pAct = qobject_cast<QAction*>(sender());
    const CSongDoc* pDoc = g_pKernel->getDoc();
    // sender() is null when this is not called through a signal, and the tone under the mouse must
    // have an entry in the settings list.
    if (!pAct || m_nMouseSpTone < 0 || m_nMouseSpTone >= int(pDoc->m_vSpToneScoreSett.size()))
        return;
    // Changes a copy and hands it to the kernel, since the document is only readable here. The
    // menu action carries the spelling as its data.
    CToneScoreSettings sett = pDoc->m_vSpToneScoreSett[size_t(m_nMouseSpTone)];
    sett.m_nSpelling = short(pAct->data().toInt());
    g_pKernel->changeSpToneSett(m_nMouseSpTone, sett);
}
