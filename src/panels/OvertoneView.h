#pragma once
// OvertoneView: the middle of the overtone panel. For the analysed sample
// at the play cursor (playing, recording) or the listening cursor it draws
// one line per partial at k·f0, the octave partials 2, 4, 8 ... in another
// colour, and a filled spline envelope through the partials' heights, over
// a cached background of keyboard stripes and frequency lines. The vertical
// axis shows square roots of the overtone values scaled by the panel's y
// zoom. With anti-flicker on, the shown sample follows new samples with an
// exponential lag (0.95 of the old picture per 10 ms), repainted every
// 100 ms until it no longer moves. GUI thread only.

#include "SongSample.h"

#include <QWidget>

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

private:
    void buildBackground();
    void drawPartials(QPainter* p, int w, int h);
    // The sample drawn last stands where target would be drawn.
    bool isSettled(const CSongSample& target) const;

    OvertoneWidget* m_pWidget;           // the owner
    QToolButton* m_pBuZoomOut = nullptr; // children
    QToolButton* m_pBuZoomIn = nullptr;
    QSlider* m_pSlZoom = nullptr;
    QPixmap* m_pBackgr = nullptr;  // owned; null: to be rebuilt
    Claviature* m_pClav = nullptr; // hidden child, renders the key stripes
    CSongSample m_shown;           // the sample drawn last
    double m_dLastPaintTime = 0.0; // program clock
    QTimer* m_pTimer = nullptr;    // child
};
