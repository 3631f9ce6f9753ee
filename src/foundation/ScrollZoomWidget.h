#pragma once
// ScrollZoomWidget: a thin bar beside a data view that chooses which window
// x1..x2 of a total value range x0..x3 the view shows, and so the view's
// zoom (view pixels per value unit over pixelB view pixels). It draws the
// owner's overview picture of the whole range, mark areas, cursor lines and
// the window; dragging the window scrolls, dragging an edge zooms, a click
// beside it pages. x3 < x0 (a reversed range) is allowed; the window is
// always ordered like the range. Every change of the window emits si_update.
// GUI thread only.

#include "PixelScale.h"

#include <QColor>
#include <QPen>
#include <QPixmap>
#include <QWidget>

#include <vector>

class QPainter;
class QPropertyAnimation;

class ScrollZoomWidget : public QWidget
{
    Q_OBJECT
    // Driven by the scroll animation of setX1Anim.
    Q_PROPERTY(double x1 READ x1 WRITE setX1)

public:
    explicit ScrollZoomWidget(QWidget* pParent = nullptr);
    ~ScrollZoomWidget() override;

    // ---- Reading ----
    double x0() const { return m_dX0; }
    double x3() const { return m_dX3; }
    double x1() const { return m_dX1; }
    double x2() const { return m_dX2; }
    double x12() const { return (m_dX1 + m_dX2) * 0.5; }
    double zoomF() const;       // pixelB / |x2 - x1|, always positive
    double zoomFSigned() const; // pixelB / (x2 - x1)
    int pixelB() const { return m_nPixelB; }
    double maxZoomF() const { return m_dMaxZoomF; }
    double scrollPageF() const { return m_dScrollPageF; }
    Qt::Orientation orientation() const { return m_orientation; }
    bool isFunnelMode() const { return m_bFunnelMode; }
    int funnelPx0() const { return m_nFunnelPx0; }
    int funnelPx1() const { return m_nFunnelPx1; }
    bool isAnimRunning() const;
    // Program-clock seconds of the user's last page click or drag release;
    // while a drag runs, the current time (stored as well).
    double getLastManControlTime();

    // ---- Changing the window (each ends with si_update when it moved) ----
    // ERR when x0 == x3; same ends: nothing; new ends: always si_update.
    void setTotalX(double dX0, double dX3, bool bKeepCentre);
    // Keeps the zoom; px below 1 counts as 1; always si_update on a change.
    void setPixelB(int nPx, bool bKeepCentre);
    // ERR when z <= 0; narrows a window zoomed beyond z.
    void setMaxZoomF(double dZ, bool bKeepCentre);
    // zoom 0 shows up to x3 (setScrollZoom) or the whole range (the others).
    void setScrollZoom(double dX1, double dZoom);
    void setScrollZoom12(double dCentre, double dZoom);
    void setZoomF(double dZoom); // at most maxZoomF, about the centre
    void setScrollZoomArea(double a, double b, bool bKeepCentre);
    void setX1(double dX); // scrolls, width kept
    // Scrolls with an ease-in-out animation of dSecs; moves at once when the
    // target is at most one view pixel away.
    void setX1Anim(double dX, double dSecs);
    void stopAnim();
    void setScrollPageF(double dF); // clamped to [0, 1]; 0: no page clicks

    // ---- Geometry and decoration (repaint only) ----
    void setOrientation(Qt::Orientation o);
    // Drops the overview picture and asks the owner for a new one.
    void forceNewBackground();
    // For a bar that is often hidden: its overview pictures are nStripW
    // thick across the bar, and each is asked for when the bar next paints,
    // not at every change. 0 (the default): asked for at once.
    void setBackgroundOnPaint(int nStripW);
    void setFunnelMode(bool bOn);
    // Extent of the served view along the bar, in bar pixels.
    void setFunnelArea(int nPx0, int nPx1);
    void setLightening(bool bScrollHighlight, bool bZoomHighlight);

    // Cursor lines; ids grow from 1. Unknown ids are fatal.
    int addCursor(double dPos, const QPen& pen);
    void removeCursor(int nId);
    void setCursorPos(int nId, double dPos);
    double cursorPos(int nId) const;
    void setCursorPen(int nId, const QPen& pen);
    QPen cursorPen(int nId) const;

    // Mark areas a..b (drawn only when a < b); ids grow from 1.
    int addMarkArea(double a, double b, const QColor& col);
    void removeMarkArea(int nId);
    void setMarkAreaPos(int nId, double a, double b);
    void getMarkAreaPos(int nId, double& a, double& b) const;
    void setMarkAreaCol(int nId, const QColor& col);
    QColor markAreaCol(int nId) const;

    // One arrow head: base 10 pixels across at `along`, tip 5 pixels further
    // (forward) or back, on the centre line `across`.
    static void drawArrow(QPainter* pPainter, double dAlong, double dAcross, bool bVertical, bool bForward,
                          const QColor& col);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void si_update();
    // Answer with a new heap pixmap exactly nLength long along the bar
    // (pixel i shows the value at the bar's pixel i); the bar owns it.
    // Leave it null for an empty strip.
    void si_getBackgrPixmap(int nLength, QPixmap*& pPixmap);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void enterEvent(QEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    bool isReversed() const { return m_dX3 < m_dX0; }
    int funnelW() const { return m_bFunnelMode ? m_nFunnelW : 0; }
    void adaptSizePolicy();
    // Keeps the window inside the range and within the zoom limit.
    void restrictX1X2(bool bKeepCentre);
    // Recomputes, repaints and signals when x1 or x2 differ from the old ones.
    void endChange(double dOldX1, double dOldX2);
    void announce();
    void makeBackground();
    void setStripW(int nStripW);
    void recalcGraphValues();
    void updateDragMode(int nAlong, int nAcross);
    void posAlongAcross(const QMouseEvent* pEvent, int& nAlong, int& nAcross) const;
    int cursorIndex(int nId, const char* szFunc) const;
    int markIndex(int nId, const char* szFunc) const;
    void markPixels(double a, double b, int& nPa, int& nPb) const;

    const int m_nMargin = 3;
    const int m_nDefStripW = 25;
    const int m_nFunnelW = 15;
    const int m_nMinWinPx = 15;

    double m_dX0 = 0.0;
    double m_dX3 = 300.0;
    int m_nPixelB = 100;
    double m_dMaxZoomF = 1000.0;
    double m_dX1 = 0.0;
    double m_dX2 = 300.0;
    double m_dScrollPageF = 0.9;
    double m_dLastManControlTime = 0.0;
    Qt::Orientation m_orientation = Qt::Horizontal;
    bool m_bFunnelMode = false;
    int m_nFunnelPx0 = -1;
    int m_nFunnelPx1 = -1;
    int m_nStripW = 25;
    QPixmap* m_pBackgr = nullptr;
    int m_nOnPaintStripW = 0;
    bool m_bBackgrDue = false;

    std::vector<int> m_cursorIds;
    std::vector<double> m_cursorPos;
    std::vector<QPen> m_cursorPens;
    std::vector<int> m_cursorDrawnPx;

    std::vector<int> m_markIds;
    std::vector<double> m_markA;
    std::vector<double> m_markB;
    std::vector<QColor> m_markCols;
    std::vector<int> m_markDrawnPa;
    std::vector<int> m_markDrawnPb;

    bool m_bScrollLight = false;
    bool m_bZoomLight = false;

    int m_nLength = 2;
    CPixelScale m_scale;
    int m_nPx1 = 0;
    int m_nPx2 = 1;
    double m_dOverviewPxPerUnit = 1.0;

    bool m_bHover = false;
    int m_nDragMode = -1; // -1 none, 0 window, 1 start edge, 2 end edge
    bool m_bDragging = false;
    int m_nPressPos = 0;
    double m_dDragX1 = 0.0;
    double m_dDragX2 = 0.0;
    QPropertyAnimation* m_pAnim = nullptr;
};
