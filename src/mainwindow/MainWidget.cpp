/*
 * Builds the central widget's views and bars from the document and the sound configuration, and
 * turns wheel events into scrolling or zooming. The constructor stores the widgets in CGui,
 * through which the handlers here reach them later. A wheel event picks its axis by the widget
 * under the mouse; routeWheel lets MainWindow::wheelAction apply the modifiers and then moves the
 * time or the pitch bar. A resize updates keyboard strip and staff head and reports a changed view
 * height to CGui.
 */
#include "MainWidget.h"

#include "ActionWidget.h"
#include "ClavWidget.h"
#include "ConfigSound.h"
#include "GlobalConst.h"
#include "Gui.h"
#include "KeyTools.h"
#include "MainWindow.h"
#include "NoteWidget.h"
#include "ScaleWidget.h"
#include "ScrollZoomWidget.h"
#include "SmallWidgets.h"
#include "SongDoc.h"
#include "SoundBar.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

// Needs g_pGui, its main window, the kernel and a document to exist already. The pointers are
// filled in step by step, so code called from here may rely only on widgets created further up.
MainWidget::MainWidget()
{
    CGui* g = g_pGui;
    g->m_pMainWidget = this;
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const int m = pDoc->m_nPractMode;
    const QString sTip = QCoreApplication::translate("Global", "Scrollen: Balken ziehen.  Zoom: Ränder des Balkens "
                                                               "ziehen (auch mit %1).")
                             .arg(getKeyModifierName(Qt::CTRL));

    ScrollZoomWidget* x = g->m_pXScrZ = new ScrollZoomWidget;
    x->setObjectName("xScrZWidget");
    x->setStatusTip(sTip);
    x->addActions(g->m_pMainWindow->getXScrZContextActions());
    x->setContextMenuPolicy(Qt::ActionsContextMenu);
    x->setOrientation(Qt::Horizontal);
    x->setFunnelMode(true);
    x->setMaxZoomF(500, false);
    // Start and play cursor share a colour, so the dashes tell them apart. The returned numbers
    // are kept because setCursorPos needs them to address a cursor.
    g->m_nXScrZPlayStart =
        x->addCursor(0, QPen(QBrush(COL_PLAY_CURSOR), 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    g->m_nXScrZMouseCursor = x->addCursor(0, QPen(COL_MOUSE_CURSOR));
    g->m_nXScrZPlayCursor = x->addCursor(0, QPen(COL_PLAY_CURSOR));
    g->m_nXScrZArea = x->addMarkArea(0, 0, COL_AREA);
    x->setTotalX(0, pDoc->m_dDocDur[m], false);
    x->setScrollZoom(pDoc->m_guiValues.m_dXScroll[m], pDoc->m_guiValues.m_dXZoom[m]);
    x->setCursorPos(g->m_nXScrZPlayStart, g_pKernel->getPlayStart());
    x->setCursorPos(g->m_nXScrZMouseCursor, g_pKernel->getMouseCursor());
    x->setCursorPos(g->m_nXScrZPlayCursor, g_pKernel->getPlayCursor());
    x->setMarkAreaPos(g->m_nXScrZArea, pDoc->m_dAreaStart[m], pDoc->m_dAreaEnd[m]);

    ScrollZoomWidget* y = g->m_pYScrZ = new ScrollZoomWidget;
    y->setObjectName("yScrZWidget");
    y->setStatusTip(sTip);
    y->setOrientation(Qt::Vertical);
    y->setFunnelMode(true);
    y->setMaxZoomF(100, true);
    int nLow, nHigh;
    ActionWidget::normDisplRange(pDoc->m_recogSett.m_nDisplPitchLow, pDoc->m_recogSett.m_nDisplPitchHigh, nLow, nHigh);
    // The pitch range runs from high to low, with half a step added at both ends so that the
    // outermost pitches keep their full width: 48 to 72 becomes 72.5 down to 47.5, which is 25
    // steps.
    y->setTotalX(nHigh + 0.5, nLow - 0.5, true);
    y->setScrollZoom12(pDoc->m_guiValues.m_dYPos[m], pDoc->m_guiValues.m_dYZoom[m]);

    g->m_pActionWidget = new ActionWidget(g);
    g->m_pScaleWidget = new ScaleWidget(g);
    g->m_pScaleWidget->setObjectName("scaleWidget");
    g->m_pClavWidget = new ClavWidget(g);
    g->m_pClavWidget->setObjectName("clavWidget");
    g->m_pNoteWidget = new NoteWidget(g);
    g->m_pNoteWidget->setObjectName("noteWidget");
    const CConfigSound* pConfig = g_pKernel->getConfigSound();
    g->m_pSoundBar = new SoundBar(g_pKernel->getRecogSettManag(), g);
    g->m_pSoundBar->setWaveInThr(pConfig->m_dWaveInThreshold);
    // Must follow the assignment of m_pSoundBar, as it returns at once while that is null.
    g->adaptSoundBarTempoAndRecog();
    g->m_pSoundBar->setWaveOutVol(pConfig->m_nWaveOutVol);
    g->m_pSoundBar->setMidiOutVol(pConfig->m_nMidiOutVol);

    // Only column 2 and row 0 stretch, so extra room goes to the practice view. The time ruler
    // sits in the same column and thus keeps the view's width. setLayout makes the widgets
    // children of this one, which then owns them.
    QGridLayout* l = new QGridLayout;
    l->setContentsMargins(5, 5, 5, 2);
    l->setHorizontalSpacing(0);
    l->setVerticalSpacing(0);
    l->setColumnStretch(2, 1);
    l->setRowStretch(0, 1);
    l->addWidget(g->m_pNoteWidget, 0, 0);
    l->addWidget(g->m_pSpacerNote = new SpacerWidget(2, 0), 0, 1);
    l->addWidget(g->m_pActionWidget, 0, 2);
    l->addWidget(new SpacerWidget(2, 0), 0, 3);
    l->addWidget(g->m_pClavWidget, 0, 4);
    l->addWidget(g->m_pSpacerClav = new SpacerWidget(2, 0), 0, 5);
    l->addWidget(y, 0, 6);
    l->addWidget(new SpacerWidget(0, 2), 1, 0, 1, 7);
    l->addWidget(g->m_pScaleWidget, 2, 2);
    l->addWidget(g->m_pSpacerScale = new SpacerWidget(0, 2), 3, 0, 1, 7);
    l->addWidget(x, 4, 0, 1, 7);
    l->addWidget(new SpacerWidget(0, 2), 5, 0, 1, 7);
    l->addWidget(g->m_pSoundBar, 6, 0, 1, 7);
    setLayout(l);
}

MainWidget::~MainWidget()
{
    // The coordinator may be gone before this widget. The pointers are cleared here, before the
    // QWidget destructor deletes the children, so that nobody reaches a dying bar through them.
    if (!g_pGui)
        return;
    g_pGui->m_pMainWidget = nullptr;
    g_pGui->m_pYScrZ = nullptr;
    g_pGui->m_pXScrZ = nullptr;
}

// Shift swaps the axis and Ctrl selects zooming. One notch of 120 gives the factor 1.1 with Ctrl,
// and a notch back gives 1/1.1, which undoes it. Without Ctrl the same notch gives -0.05, a
// twentieth of the visible extent backwards.
void MainWindow::wheelAction(bool bTimeAxis, Qt::KeyboardModifiers mods, int nDelta, bool& bTime, bool& bZoom,
                             double& dAmount)
{
    bTime = (mods & Qt::ShiftModifier) ? !bTimeAxis : bTimeAxis;
    bZoom = (mods & Qt::ControlModifier) != 0;
    // A zoom factor, or the scroll as a share of the window's extent.
    dAmount = bZoom ? std::pow(1.1, nDelta / 120.0) : (nDelta / 120.0) * -0.05;
}

bool MainWidget::routeWheel(bool bTimeWidget, Qt::KeyboardModifiers mods, int nDelta)
{
    bool bTime, bZoom;
    double d;
    MainWindow::wheelAction(bTimeWidget, mods, nDelta, bTime, bZoom, d);
    ScrollZoomWidget* pBar = bTime ? g_pGui->m_pXScrZ : g_pGui->m_pYScrZ;
    if (!pBar)
        return false;
    // Zooming multiplies the present factor, while scrolling shifts the start by a share of what
    // is visible: from 10 to 30, one notch up moves x1 to 10 - 0.05 * 20 = 9.
    if (bZoom)
        pBar->setZoomF(pBar->zoomF() * d);
    else
        pBar->setX1(pBar->x1() + d * (pBar->x2() - pBar->x1()));
    // After a move along the time axis another time lies under a resting mouse; a pitch move
    // leaves it as it was.
    if (bTime && g_pGui->m_pActionWidget)
        g_pGui->m_pActionWidget->on_adaptMouseCursor();
    return true;
}

namespace {

// The delta of the axis that moved more: a horizontal wheel or a tilted one
// moves the bars as the vertical wheel does.
int wheelDelta(const QWheelEvent* pEvent)
{
    // On a tie the vertical delta wins. A delta of x = 120 and y = -15 gives 120, with its sign
    // kept.
    const QPoint d = pEvent->angleDelta();
    return std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y();
}

} // namespace

void MainWidget::wheelEvent(QWheelEvent* pEvent)
{
    const CGui* g = g_pGui;
    auto under = [](QWidget* w) { return w && w->underMouse(); };
    int nAxis = -1; // 0 time, 1 pitch
    if (under(g->m_pActionWidget) || under(g->m_pScaleWidget))
        nAxis = 0;
    else if (under(g->m_pClavWidget) || under(g->m_pNoteWidget))
        nAxis = 1;
    else if (under(g->m_pXScrZ))
        nAxis = 0;
    else if (under(g->m_pYScrZ))
        nAxis = 1;
    // Over the sound bar or a gap no axis applies; ignoring the event lets Qt offer it to the
    // parent widget.
    if (nAxis < 0) {
        pEvent->ignore();
        return;
    }
    // The result is not used: over one of these widgets the event counts as handled even if the
    // bar is missing.
    routeWheel(nAxis == 0, QGuiApplication::keyboardModifiers(), wheelDelta(pEvent));
    pEvent->accept();
}

void MainWidget::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    if (g_pGui && g_pGui->m_pClavWidget)
        g_pGui->m_pClavWidget->on_scrollZoomUpdate();
    if (g_pGui && g_pGui->m_pNoteWidget)
        g_pGui->m_pNoteWidget->on_scrollZoomUpdate();
    // A lower view keeps the staff head's signs whole (docks shown beside
    // or below it, a lower window); a higher one gets back what that took.
    if (g_pGui && g_pGui->m_pActionWidget) {
        const int h = g_pGui->m_pActionWidget->height();
        // Shrinking from 400 to 340 passes 60. At the first resize the stored height is still -1,
        // which counts as growing, so nothing is taken then. The new height is stored only after
        // both comparisons.
        if (m_nViewHeight > h)
            g_pGui->keepStaffSignsInView(m_nViewHeight - h);
        else if (m_nViewHeight < h)
            g_pGui->giveBackStaffSignsFit();
        m_nViewHeight = h;
    }
}
