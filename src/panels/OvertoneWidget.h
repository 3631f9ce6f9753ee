#pragma once
// OvertoneWidget: the overtone panel (dock "Obertöne"). From top to bottom:
// the control strip (shown while the mouse is over the panel) holding the
// panel's own x bar, the kHz ruler, the spectrum view of the partials at the
// cursor and the playable keyboard ruler (keyboard id 1). All share one
// horizontal axis, linear in frequency (Hz) or in pitch (MIDI), whose
// visible window the x bar holds; every child spans the panel's width less
// its two margins, and pixel 0 is the left edge of the rulers and the view.
//
// The panel's settings (axis kind, ruler mix, brightness, anti-flicker,
// zooms and the window of each axis kind) are view values: they come from
// the document's CSongDocGuiValues in on_update and go back only through
// getDocGuiValues, never through a kernel commit. GUI thread only.
//
//   OvertoneWidget.cpp      settings, axis, update slots, ruler table, wheel, hover
//   OvertoneControl.cpp     control strip and kHz ruler
//   OvertoneView.cpp        the spectrum view
//   OvertoneClavScale.cpp   the keyboard ruler

#include "Kernel.h"
#include "MusicNote.h"
#include "StripForKeys.h"

#include <QFont>
#include <QWidget>

#include <vector>

class CFrameUpdate;
class Claviature;
class CGuiHub;
class CSongDocGuiValues;
class OvertoneClavScale;
class OvertoneControl;
class OvertoneFrqScale;
class OvertoneView;
class QPixmap;
class QTimer;
class ScrollZoomWidget;

class OvertoneWidget : public QWidget, public IStripForKeys
{
    Q_OBJECT

public:
    explicit OvertoneWidget(CGuiHub* pHub, QWidget* pParent = nullptr); // the hub outlives it
    ~OvertoneWidget() override;

    // Settings into the view values; the x bar's window into the document's
    // stored window of the current axis kind (nMode is not used).
    void getDocGuiValues(CSongDocGuiValues& values, int nMode);

    // ---- The axis (pixel 0 at the left edge of the rulers and the view) ----
    double pitchToPixX(double dPitch) const;
    double frqToPixX(double dFrq) const;
    double pixXToFrq(double x) const;
    double pixXToPitch(double x) const;
    // Lays a keyboard out along the axis from y nY, nHeight high.
    void setupClav(Claviature* pClav, int nY, int nHeight) const;

    // ---- Settings and state, for the children and tests ----
    bool isExpanded() const { return m_bExpanded; }
    bool isAxisPitch() const { return m_bAxisPitch; }   // axis kind 1
    int getScaleMix() const { return m_nScaleMix; }     // -2 .. 2
    int getBrightness() const { return m_nBrightness; } // 0 .. 100
    bool isAntiFlicker() const { return m_bAntiFlicker; }
    double getYZoom() const { return m_dYZoom; }
    void setYZoom(double d) { m_dYZoom = d; }
    bool isFollowPlay() const { return m_bFollowPlay; }
    int getCurrDiscrPitch() const { return m_nCurrDiscrPitch; }
    double getLowestPitch() const { return m_dPitch0; }
    double getHighestPitch() const { return m_dPitch1; }
    double getLowestFrq() const { return m_dFrq0; }
    double getHighestFrq() const { return m_dFrq1; }
    const QFont& getRulerFont() const { return m_rulerFont; }
    const std::vector<int>& getTickLevels() const { return m_vTickLevel; }
    const std::vector<double>& getTickPositions() const { return m_vTickPos; }
    const std::vector<double>& getTickValues() const { return m_vTickValue; }
    int getLabelDecimals() const { return m_nLabelDecimals; }
    ScrollZoomWidget* xScrZ() const { return m_pXScrZ; }
    OvertoneControl* getControl() const { return m_pControl; }
    OvertoneFrqScale* getFrqScale() const { return m_pFrqScale; }
    OvertoneView* getView() const { return m_pView; }
    OvertoneClavScale* getClavScale() const { return m_pClavScale; }
    CGuiHub* getHub() const { return m_pHub; }

    // Controls into the settings (the strip's and the view's).
    void setFromControls(bool bExpanded, bool bAxisPitch, int nScaleMix, int nBrightness, bool bAntiFlicker);

    // The hints leave the control strip out: it shows only while the mouse
    // is over the panel and takes its room from the view, so that a dock
    // following the hints keeps its height, and the window its layout.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    const int m_nMarginL = 5, m_nMarginR = 5;

public slots:
    void on_update();
    void on_songSampleUpdate(int nSample0, int nSample1);
    void on_recogSettUpdate();
    void on_clavSettUpdate(int nClavID);
    void on_playCursorUpdate(double dPos);
    void on_mouseCursorUpdate(double dPos);
    void on_clavMarkPitchUpdate();
    void on_soundStateUpdate(CKernel::SoundState state);
    void on_clavReset(int nClavID);
    void on_currDiscretePitchUpdate(int nPitch, int nRating, CMusicNote score);

    // The hover strip (IStripForKeys).
    bool showStripForKeys() override;

protected slots:
    void on_controlsChanged();
    void on_xScrollZoomUpdate();
    void on_getXScrZBackgrPixmap(int b, QPixmap*& pPixmap);
    void on_timer();

protected:
    void wheelEvent(QWheelEvent* pEvent) override;
    void enterEvent(QEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void setAreaConsts();   // the axis range from the displayed pitches
    void takeSettings();    // the settings from the document's view values
    void adaptXScrollZ();   // the x bar from the stored window of the axis kind
    void calcFScale();      // the kHz ruler's table
    void adaptVisibility(); // which rulers show
    void saveXScrollZ();    // the x bar's window into the document
    void showControls(bool bShow);
    QSize withoutControls(QSize size, bool bMinimum) const; // a hint of the layout less the strip
    void redrawAll();                                       // ruler table and repaint, keyboard layout, view

    CGuiHub* m_pHub; // not owned
    double m_dFrq0 = 20.0, m_dPitch0 = 20.5, m_dFrq1 = 11025.0, m_dPitch1 = 124.0;
    int m_nDisplPitchLow = 21, m_nDisplPitchHigh = 108;
    bool m_bExpanded = false;
    bool m_bAxisPitch = false;
    int m_nScaleMix = 0;
    int m_nBrightness = 60;
    bool m_bAntiFlicker = true;
    double m_dYZoom = 5.0;
    QFont m_rulerFont;
    std::vector<int> m_vTickLevel;    // per column: -1 none, 0 main, 1 help
    std::vector<double> m_vTickPos;   // exact x of the tick
    std::vector<double> m_vTickValue; // kHz of main ticks
    int m_nLabelDecimals = 0;
    bool m_bFollowPlay = false;
    bool m_bMouseInside = false, m_bControlsShown = false;
    int m_nCurrDiscrPitch;                // INT_MIN none
    ScrollZoomWidget* m_pXScrZ = nullptr; // children
    OvertoneControl* m_pControl = nullptr;
    CFrameUpdate* m_pFrameUpdate = nullptr; // the view's repaints while sound runs
    OvertoneFrqScale* m_pFrqScale = nullptr;
    OvertoneView* m_pView = nullptr;
    OvertoneClavScale* m_pClavScale = nullptr;
    QTimer* m_pTimer = nullptr;
};
