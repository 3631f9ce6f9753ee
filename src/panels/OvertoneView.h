#pragma once
// OvertoneView: the middle of the overtone panel. For the analysed sample
// at the play cursor (playing, recording) or the listening cursor it draws
// one line per partial at k·f0, the octave partials 2, 4, 8 ... in another
// colour, and a filled spline envelope through the partials' heights, over
// a cached background of keyboard stripes and frequency lines. The vertical
// axis shows square roots of the overtone values scaled by the panel's y
// zoom. With anti-flicker on, the shown sample follows new samples with an
// exponential lag (0.95 of the old picture per 10 ms), stepped every
// 100 ms until it no longer moves. The panel's update slots take the sample
// (takeSample) or lay out the picture anew (adaptPicture); the paint draws
// what they laid out. GUI thread only.

#include "SongSample.h"

#include <QPainterPath>
#include <QRect>
#include <QWidget>

#include <vector>

class Claviature;
class OvertoneWidget;
class QPixmap;
class QSlider;
class QTimer;
class QToolButton;

class OvertoneView : public QWidget
{
    Q_OBJECT

public:
    explicit OvertoneView(OvertoneWidget* pWidget);
    ~OvertoneView() override;

    void adaptControls();    // the y-zoom slider from the panel's y zoom
    void takeFromControls(); // the panel's y zoom from the slider
    void switchControls(bool bShow);
    void invalidateBackground();
    // One step of the shown sample towards the sample at the cursor (the
    // play cursor while following play, else the listening cursor), then
    // adaptPicture; the caller repaints.
    void takeSample();
    // The marks, envelope and partials of the shown sample for the current
    // axes, size and document; the caller repaints.
    void adaptPicture();
    bool hasBackground() const { return m_pBackgr != nullptr; }
    // y of a square root of an overtone value.
    double amplTrToPixY(double v) const;

    QSlider* zoomSlider() const { return m_pSlZoom; }
    QToolButton* zoomInButton() const { return m_pBuZoomIn; }
    QToolButton* zoomOutButton() const { return m_pBuZoomOut; }
    const CSongSample& shownSample() const { return m_shown; }

    QSize sizeHint() const override { return QSize(600, 200); }
    QSize minimumSizeHint() const override { return QSize(100, 80); }

signals:
    void si_controlsChanged();

protected slots:
    void on_zoomBut();
    void on_timer();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override; // a glide left while hidden goes on

private:
    void buildBackground();
    void drawPartials(QPainter* p);
    // The sample drawn last stands where target would be drawn.
    bool isSettled(const CSongSample& target) const;

    OvertoneWidget* m_pWidget;           // the owner
    QToolButton* m_pBuZoomOut = nullptr; // children
    QToolButton* m_pBuZoomIn = nullptr;
    QSlider* m_pSlZoom = nullptr;
    QPixmap* m_pBackgr = nullptr;  // owned; null: to be rebuilt
    Claviature* m_pClav = nullptr; // hidden child, renders the key stripes
    CSongSample m_shown;           // the sample drawn
    double m_dLastStepTime = 0.0;  // program clock, the last step of takeSample
    // What the paint draws over the background: the marked keys' columns,
    // the envelope (empty: none) and each partial's line top and octave kind.
    struct CPartial
    {
        double x = 0, y = 0;
        bool bOct = false;
    };
    std::vector<QRect> m_vMarks;
    QPainterPath m_envelope;
    std::vector<CPartial> m_vPartials;
    QTimer* m_pTimer = nullptr; // child
};
