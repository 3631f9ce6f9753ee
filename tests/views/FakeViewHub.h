/*
 * Ties the kernel in g_pKernel and the two scroll bars to the views under test by direct signal
 * connections, so a change in either reaches a view without passing through code here. Only the
 * cursor suppression goes through a callback, which looks up the attached views when it runs. A
 * kernel with its document must exist before the hub is built, since the bars take their ranges
 * from it. A view is then created and handed to attach, and setWindow picks the visible part.
 */
#pragma once
// The coordinator's stand-in (FakeGuiHub.h) set up for the practice views:
// the two scroll-and-zoom bars set up as the central widget sets them up,
// the kernel's notifications relayed to the attached views (as CGui does),
// the bars' update signals connected, and the listening cursor's
// suppression relayed to them.

#include "ActionWidget.h"
#include "FakeGuiHub.h"
#include "Kernel.h"
#include "ScaleWidget.h"
#include "ScrollZoomWidget.h"
#include "SongDoc.h"

#include <QObject>
#include <QPointer>

// QObject is a base so that attach can call connect unqualified; with no signals or slots of its
// own the class does without Q_OBJECT.
class CFakeViewHub : public QObject, public CFakeGuiHub
{
public:
    // These turn null by themselves when a view is destroyed, so the hub may outlive its views.
    QPointer<ActionWidget> m_pAction;
    QPointer<ScaleWidget> m_pScale;

    CFakeViewHub()
    {
        m_xBar.setFunnelMode(true);
        m_xBar.setMaxZoomF(500, false);
        m_yBar.setFunnelMode(true);
        m_yBar.setMaxZoomF(100, false);
        adaptBars();
        // Installed before any view is attached, which works because the pointers are read at each
        // call.
        onMouseCursorSupr = [this](bool bSuppress) {
            if (m_pAction)
                m_pAction->on_mouseCursorSuprUpdate(bSuppress);
            if (m_pScale)
                m_pScale->on_mouseCursorSuprUpdate(bSuppress);
        };
    }

    // Total ranges from the document, as the coordinator sets them.
    void adaptBars()
    {
        // Reads the document once: after a change of practice mode, duration or display range the
        // bars keep the old totals until this runs again or a new hub is made.
        const CSongDoc* pDoc = g_pKernel->getDoc();
        m_xBar.setTotalX(0, pDoc->m_dDocDur[pDoc->m_nPractMode], false);
        int nLow = 21, nHigh = 108;
        // Fits the range to white keys, for example 61..70 becomes 60..71.
        ActionWidget::normDisplRange(pDoc->m_recogSett.m_nDisplPitchLow, pDoc->m_recogSett.m_nDisplPitchHigh, nLow,
                                     nHigh);
        // Half a semitone more at each end shows the outermost keys in full: 21..108 gives 108.5
        // down to 20.5. The high pitch comes first because the bar starts at the top.
        m_yBar.setTotalX(nHigh + 0.5, nLow - 0.5, true);
    }
    // Shows t0..t1 and the pitches p0 (bottom) .. p1 (top).
    void setWindow(double t0, double t1, double p0, double p1)
    {
        m_xBar.setScrollZoomArea(t0, t1, false);
        // Swapped for the same reason: pitches 50..70 make the bar start at 70.
        m_yBar.setScrollZoomArea(p1, p0, false);
    }

    // Call it once per view, as a second call would connect everything twice and run each slot
    // twice per signal. The connections belong to the kernel current at this moment and end with
    // either side.
    void attach(ActionWidget* pView)
    {
        m_pAction = pView;
        CKernel* k = g_pKernel;
        connect(k, &CKernel::si_docUpdate, pView, &ActionWidget::on_update);
        connect(k, &CKernel::si_docSongSampleUpdate, pView, &ActionWidget::on_songSampleUpdate);
        connect(k, &CKernel::si_docRecogSettUpdate, pView, &ActionWidget::on_recogSettUpdate);
        connect(k, &CKernel::si_docRatingSettUpdate, pView, &ActionWidget::on_ratingSettUpdate);
        connect(k, &CKernel::si_docDisplaySettUpdate, pView, &ActionWidget::on_displaySettUpdate);
        connect(k, &CKernel::si_docSoundSettUpdate, pView, &ActionWidget::on_soundSettUpdate);
        connect(k, &CKernel::si_docNoteSettUpdate, pView, &ActionWidget::on_noteSettUpdate);
        connect(k, &CKernel::si_spToneRatingUpdate, pView, &ActionWidget::on_spToneRatingUpdate);
        connect(k, &CKernel::si_playCursorUpdate, pView, &ActionWidget::on_playCursorUpdate);
        connect(k, &CKernel::si_playStartUpdate, pView, &ActionWidget::on_playStartUpdate);
        connect(k, &CKernel::si_mouseCursorUpdate, pView, &ActionWidget::on_mouseCursorUpdate);
        connect(k, &CKernel::si_clavMarkPitchUpdate, pView, &ActionWidget::on_clavMarkPitchUpdate);
        connect(k, &CKernel::si_areaUpdate, pView, &ActionWidget::on_areaUpdate);
        connect(k, &CKernel::si_soundStateUpdate, pView, &ActionWidget::on_soundStateUpdate);
        connect(&m_xBar, &ScrollZoomWidget::si_update, pView, &ActionWidget::on_scrollZoomUpdate);
        connect(&m_yBar, &ScrollZoomWidget::si_update, pView, &ActionWidget::on_scrollZoomUpdate);
    }
    void attach(ScaleWidget* pView)
    {
        m_pScale = pView;
        CKernel* k = g_pKernel;
        connect(k, &CKernel::si_docUpdate, pView, &ScaleWidget::on_update);
        connect(k, &CKernel::si_playCursorUpdate, pView, &ScaleWidget::on_playCursorUpdate);
        connect(k, &CKernel::si_playStartUpdate, pView, &ScaleWidget::on_playStartUpdate);
        connect(k, &CKernel::si_mouseCursorUpdate, pView, &ScaleWidget::on_mouseCursorUpdate);
        connect(k, &CKernel::si_areaUpdate, pView, &ScaleWidget::on_areaUpdate);
        connect(k, &CKernel::si_soundStateUpdate, pView, &ScaleWidget::on_soundStateUpdate);
        // Only the time bar is connected, so scrolling in pitch does not reach this view.
        connect(&m_xBar, &ScrollZoomWidget::si_update, pView, &ScaleWidget::on_scrollZoomUpdate);
    }
};
