#pragma once
// ActionZoomWidget: the zoom handle in the main practice view's top left
// corner: a magnifying glass that grows, while the mouse is over it, into a
// panel with four buttons zooming the time axis or the pitch axis in or out
// by 10 %. Its clicks do not reach the view underneath. GUI thread only.

#include "GuiHub.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QWidget>

class QPixmap;
class QPropertyAnimation;
class QToolButton;

class ActionZoomWidget : public QWidget
{
    Q_OBJECT
    // 0 collapsed .. 1 expanded; driven by the enter and leave animations.
    Q_PROPERTY(double expandFactor READ expandFactor WRITE setExpandFactor)

public:
    ActionZoomWidget(QWidget* pParent, CGuiHub* pHub); // the hub outlives the handle
    ~ActionZoomWidget() override;

    double expandFactor() const { return m_dExpandFactor; }
    // Limited to 0..1; resizes; the buttons show only at exactly 1.
    void setExpandFactor(double f);
    QRect getExpandPixmRect(double f) const;                  // the picture's place
    QSize getExpandSize(double f) const;                      // the handle's size
    QToolButton* getButton(int i) const { return m_pBut[i]; } // time out, pitch out, time in, pitch in

protected slots:
    void on_butZoom();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void enterEvent(QEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    void animateTo(double f);

    const int m_nMargin = 5;
    const int m_nSpacing = 3;
    int m_nPixmSize0 = 28; // collapsed picture
    int m_nPixmSize1 = 55; // expanded picture
    int m_nButW = 0, m_nButH = 0;
    const QColor m_colBackgr0{255, 255, 255, 0}, m_colBackgr1{255, 255, 255, 200};
    const QColor m_colFrame0{160, 160, 160, 0}, m_colFrame1{160, 160, 160, 255};
    QPixmap* m_pPixmap = nullptr;          // owned
    QPropertyAnimation* m_pAnim = nullptr; // owned, null when none
    double m_dExpandFactor = -1.0;
    QToolButton* m_pBut[4] = {};
    CGuiHub* m_pHub; // not owned
};
