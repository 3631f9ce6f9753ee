#pragma once
// MagnifierWidget: the content of the magnifier dock, a square magnified
// copy of the practice plane around the cursor with a zoom of its own for
// each axis, seen through a circular lens. Its horizontal centre is the
// play cursor while sound plays or records, else the listening cursor; its
// vertical centre glides after the sung or target pitch, 5 % of the way with
// every update that moves or zooms it, and stays where it is when the
// updates stop. It always draws with the free-practice display settings.
//
// Axes: time (s) to the right at m_dZoomX pixels per second around the
// centre time, pitch (MIDI) upwards at m_nZoomY pixels per semitone around
// the centre pitch. The zooms come from the document's view values and go
// back there only through getDocGuiValues. The paint reads the kernel once,
// into a CPaintState, and its steps draw only what that hands them. GUI
// thread only.

#include "Kernel.h"
#include "SongCurvePainter.h"
#include "StripForKeys.h"

#include <QWidget>

class CFrameUpdate;
class CGuiHub;
class CSongDocGuiValues;
class QPixmap;
class QSlider;
class QToolButton;

class MagnifierWidget : public QWidget, public IStripForKeys
{
    Q_OBJECT

public:
    // What one paint draws, gathered once per paint (paintState()).
    struct CPaintState
    {
        CSongCurveScene sc; // document, ratings, free-practice settings, axes
        CKernel::SoundState state = CKernel::SOUND_OFF;
        bool bArea = false;    // a practice area exists
        double dPlayStart = 0; // seconds
    };

    explicit MagnifierWidget(CGuiHub* pHub, QWidget* pParent = nullptr); // the hub outlives it
    ~MagnifierWidget() override;

    // ---- Host conversions of the curve painter (no rounding inside) ----
    double timeToPixX(double t) const;
    double pixXToTime(double x) const;
    double pitchToPixY(double p) const;
    double pixYToPitch(double y) const;
    double linePosToPixY(int nPos) const;
    // The first row of a semitone and the row below it, on the keyboard
    // picture's rows at the current pitch centre and zoom.
    void getDiscrPitchPixYArea(int nPitch, int& y0, int& y1) const;

    // Writes both zooms into the view values (the practice mode is not used).
    void getDocGuiValues(CSongDocGuiValues& values, int nMode) const;

    // ---- State, for the coordinator and for tests ----
    double getZoomX() const { return m_dZoomX; }
    int getZoomY() const { return m_nZoomY; }
    double getTime0() const { return m_dTime0; }
    double getPitch0() const { return m_dPitch0; }
    bool isFollowPlay() const { return m_bFollowPlay; }
    QRect getSquare() const { return QRect(m_nSquareX, m_nSquareY, m_nSquareSize, m_nSquareSize); }
    QPoint getCentre() const { return QPoint(m_nCentreX, m_nCentreY); }
    QToolButton* zoomOutButton(int nAxis) const { return m_pZoomOutBut[nAxis]; }
    QToolButton* zoomInButton(int nAxis) const { return m_pZoomInBut[nAxis]; }
    QSlider* zoomSlider(int nAxis) const { return m_pZoomSlider[nAxis]; }

    QSize sizeHint() const override { return QSize(220, 220); }
    QSize minimumSizeHint() const override { return QSize(100, 100); }

public slots:
    void on_update();
    void on_songSampleUpdate(int nSample0, int nSample1);
    void on_recogSettUpdate();
    void on_ratingSettUpdate();
    void on_displaySettUpdate();
    void on_playCursorUpdate(double dPos);
    void on_playStartUpdate(double dPos);
    void on_mouseCursorUpdate(double dPos);
    void on_clavMarkPitchUpdate();
    void on_areaUpdate(double dTime0, double dTime1);
    void on_soundStateUpdate(CKernel::SoundState state);
    void on_showAlwaysSmoothedCurve(bool bAlwaysSmoothed);

    // The hover strip (IStripForKeys).
    bool showStripForKeys() override;

protected slots:
    void on_zoomBut();
    void on_zoomSlider();
    void on_focusChanged();

protected:
    void wheelEvent(QWheelEvent* pEvent) override;
    void enterEvent(QEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // Zooms of the view values, limited to the sliders' ranges (a stored
    // zoom is a divisor and may be anything).
    void takeZooms();
    void showControls(bool bShow);
    // Takes the target pitch at the centre time and moves the centre 5 % of
    // the way to it, and at once to within 40 % of the side; no target
    // leaves the centre where it is.
    void adaptPitch0();
    // The one-octave keyboard picture, rebuilt when the pitch zoom or the
    // background intensities changed.
    void updateBackgrPixmap(const CDisplaySettings& sett);
    // Where the tiles of that picture start (pixels) and the pitch of the
    // octave tile around the centre, for the current pitch centre and zoom.
    int backgrOffsetY() const;
    int backgrOctBase() const;
    // Paint steps, in their order (the layers of the lens).
    CPaintState paintState() const; // the one place of the paint that reads the kernel
    void drawBackground(QPainter* p, const CPaintState& P);
    void drawArea(QPainter* p, const CPaintState& P);
    void drawStaffLines(QPainter* p, const CPaintState& P);
    void drawCursors(QPainter* p, const CPaintState& P);
    void drawLens(QPainter* p);

public:
    // Sizes (pixels) and ranges of the sliders
    const int m_nBackgrTileW = 30;
    const int m_nCursorHighlightW = 30;
    const int m_nCursorCircleR = 6;
    static constexpr int ZOOM_X_MIN = 40, ZOOM_X_MAX = 1000;
    static constexpr int ZOOM_Y_MIN = 5, ZOOM_Y_MAX = 200;

private:
    CGuiHub* m_pHub;                                    // not owned
    QToolButton* m_pZoomOutBut[2] = {nullptr, nullptr}; // [0] time, [1] pitch; children
    QToolButton* m_pZoomInBut[2] = {nullptr, nullptr};
    QSlider* m_pZoomSlider[2] = {nullptr, nullptr};
    int m_nSquareX = 0, m_nSquareY = 0, m_nSquareSize = 1;
    int m_nCentreX = 0, m_nCentreY = 0;
    double m_dZoomX = 250.0; // pixels per second
    int m_nZoomY = 50;       // pixels per semitone
    bool m_bFollowPlay = false;
    double m_dTime0 = 0.0;              // centre time (s)
    double m_dPitch0 = 60.0;            // centre pitch
    QPixmap* m_pBackgrPixmap = nullptr; // owned; one octave, B at the top
    int m_nBackgrIntens = -1, m_nBackgrOctSep = -1;
    int m_nWheelDelta = 0;
    CSongCurvePainter<MagnifierWidget>* m_pCurvePainter = nullptr; // owned
    CFrameUpdate* m_pFrameUpdate = nullptr;                        // child; the repaints while sound runs
    bool m_bAlwaysSmoothed = false;
    bool m_bMouseIn = false;
};
