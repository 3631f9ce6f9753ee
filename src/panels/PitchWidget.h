#pragma once
// PitchWidget: the content of the dock "Tonhöhe und Bewertung", a dial of
// cents with a needle showing how far the smoothed sung pitch lies from the
// current discrete pitch, the rating tolerance as coloured ring segments and
// a display band with tone name, octave and deviation. While the mouse is
// over it, the tolerance strip (PitchControlWidget) covers the display band
// and edits the rating tolerance of the current practice mode.
//
// The meter keeps no document data: every paint reads the document, the
// cursors (play cursor while playing or recording, else the listening
// cursor) and the coordinator's current discrete pitch afresh, once, into a
// CPaintState that the drawing steps get handed. What moves over time, the
// needle gliding after the deviation, the shown soft-tolerance factor and
// the short-tone note's opacity, moves in the timer's steps (one a screen
// frame) by the program clock, so the meter moves alike however often Qt
// paints it; a paint only draws. The timer runs while something moves or
// the strip shows; every update slot wakes it. GUI thread only.

#include "Kernel.h"
#include "MusicNote.h"
#include "StripForKeys.h"

#include <QPointF>
#include <QWidget>

#include <climits>

class CDisplaySettings;
class CFrameUpdate;
class CGuiHub;
class PitchControlWidget;
class QComboBoxX;
class QSlider;
class QSpinBox;
class QTimer;

// The tolerance strip: a combo of the standard tolerances, a spin box and a
// slider in cents, committed through CKernel::changeDocRatingSett.
class PitchControlWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PitchControlWidget(QWidget* pParent = nullptr);

    void adaptControls();  // from the document, signals blocked
    void enableControls(); // disabled while recording or locked by a course
    bool isComboOpen() const;

    QComboBoxX* tolCombo() const { return m_pCbTol; }
    QSpinBox* tolSpinBox() const { return m_pSbTol; }
    QSlider* tolSlider() const { return m_pSlTol; }

protected slots:
    void on_tolEntryChanged();
    void on_tolValueChanged(int nValue);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void commitTol(int nCents);

    QComboBoxX* m_pCbTol = nullptr;
    QSpinBox* m_pSbTol = nullptr;
    QSlider* m_pSlTol = nullptr;
};

class PitchWidget : public QWidget, public IStripForKeys
{
    Q_OBJECT

public:
    explicit PitchWidget(CGuiHub* pHub, QWidget* pParent = nullptr); // the hub outlives it
    ~PitchWidget() override;

    // Takes the height that fits the current width once, then lets the dock
    // be resized again (100 ms later).
    void adaptHeight();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The hover strip (IStripForKeys).
    bool showStripForKeys() override;

    // ---- State, for tests ----
    PitchControlWidget* getControl() const { return m_pControl; }
    QRect getMeterRect() const { return QRect(m_nX0, m_nY0, m_nB, m_nH); }
    double getNeedle() const { return m_dNeedle; }
    double getSoftTolF() const { return m_dSoftTolF; }
    double getShortToneOpacity() const { return m_dShortToneOpacity; }
    bool isPlayCursor() const { return m_bPlayCursor; }
    // Half range of the dial in semitones, as the next painting draws it.
    double getHalfRange() const;
    // The deviation in cents shown now (INT_MIN none), as a painting finds it.
    int getCentDif(int nPitch, int nRating) const;
    // The enabled state of the tolerance strip.
    static bool isControlEnabled();

    const double m_dMeterHF = 0.62;
    const double m_dMeasureHF = 0.45;

public slots:
    void on_update();
    void on_songSampleUpdate(int nSample0, int nSample1);
    void on_recogSettUpdate();
    void on_ratingSettUpdate();
    void on_displaySettUpdate();
    void on_playCursorUpdate(double dPos);
    void on_mouseCursorUpdate(double dPos);
    void on_soundStateUpdate(CKernel::SoundState state);
    void on_currDiscretePitchUpdate(int nPitch, int nRating, CMusicNote score);

signals:
    void si_showAlwaysSmoothedCurve(bool bAlwaysSmoothed);

protected slots:
    void on_timer();
    void resetMinMaxHeight();

protected:
    void enterEvent(QEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // What one paint draws, gathered once per paint (paintState()).
    struct CPaintState
    {
        int nMode = 0;                           // practice mode: 0 free, 1 with a template
        int nTolCent = 0;                        // the rating tolerance of nMode
        const CDisplaySettings* pSett = nullptr; // of nMode
        bool bInternat = false;                  // international tone names
        int nPitch = INT_MIN, nRating = -1;      // the current discrete pitch (INT_MIN none)
        int nCentDif = INT_MIN;                  // the deviation shown (INT_MIN none)
    };
    // The dial's geometry shared by the steps of drawMeasure.
    struct CDial
    {
        int x0 = 0, y0 = 0, b = 0, h = 0; // the measure's box
        double R = 0.5;                   // half range, semitones
        double r = 0;                     // radius, pixels
        double cx = 0, cy = 0;
        double angle(double v) const { return v / R * 60.0; } // degrees clockwise from up
        QPointF point(double v, double k) const;              // at k radii
    };
    CPaintState paintState() const;
    double cursorTime() const;
    void hideControl();
    // The timer's steps, dt seconds after the last one.
    void advanceSoftTol(double dt);
    void advanceNeedle(double dt);
    // Where the steps lead: the current tone's soft-tolerance factor (1
    // without one), and the needle's place (false without a deviation).
    double softTolTarget() const;
    bool needleTarget(double& v) const;
    bool isAtRest() const; // a step would move nothing
    void wake();           // starts the timer's steps when they rest
    // The drawing steps change nothing of the meter.
    void drawMeasure(QPainter* pG, const CPaintState& P, int x0, int y0, int b, int h) const;
    void drawScale(QPainter* pG, const CDial& D) const;
    void drawTolRing(QPainter* pG, const CPaintState& P, const CDial& D, double tw) const;
    void drawNeedle(QPainter* pG, const CDial& D, int nCentDif) const;
    void drawShortToneNote(QPainter* pG, const CDial& D) const;
    void drawDisplay(QPainter* pG, const CPaintState& P, int x0, int y0, int b, int h) const;

    CGuiHub* m_pHub;                          // not owned
    PitchControlWidget* m_pControl = nullptr; // child
    CFrameUpdate* m_pFrameUpdate = nullptr;   // child; the repaints while sound runs
    int m_nX0 = 0, m_nY0 = 0, m_nB = 0, m_nH = 0;
    bool m_bPlayCursor = false;
    bool m_bMouseIn = false;
    double m_dSoftTolF = 1.0;
    double m_dNeedle = 0.0; // semitones
    double m_dShortToneOpacity = 0.0;
    double m_dLastStepTime = 0.0; // program clock, the timer's last step
    QTimer* m_pTimer = nullptr;   // child
};
